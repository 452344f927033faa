// Reading this test executable's own resources (it links the program's
// resource object, so it carries exactly what Lumivane.exe carries).
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/gdi.h"

namespace restest {

inline HMODULE Module() { return ::GetModuleHandleW(nullptr); }

// The raw bytes of a resource, empty when it is missing.
inline std::string ResourceBytes(LPCWSTR type, LPCWSTR name)
{
    HRSRC info = ::FindResourceW(Module(), name, type);
    if (!info) return {};
    HGLOBAL data = ::LoadResource(Module(), info);
    const void* bytes = data ? ::LockResource(data) : nullptr;
    if (!bytes) return {};
    return std::string(static_cast<const char*>(bytes), ::SizeofResource(Module(), info));
}

// A bitmap read back as the program loads it (LoadBitmapW, a device bitmap),
// converted to top-down 32-bit pixels.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> bgra;
    COLORREF At(int x, int y) const
    {
        std::uint32_t v = bgra[static_cast<size_t>(y) * width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

inline Pixels ReadBitmap(int id)
{
    Pixels out;
    fw::Bitmap bitmap(::LoadBitmapW(Module(), MAKEINTRESOURCEW(id)));
    SIZE size = fw::BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) return out;
    BITMAPINFO info = fw::TopDownBitmapInfo(size);
    out.bgra.resize(static_cast<size_t>(size.cx) * size.cy);
    fw::ScreenDC screen;
    if (::GetDIBits(screen, bitmap, 0, size.cy, out.bgra.data(), &info, DIB_RGB_COLORS) != size.cy) {
        out.bgra.clear();
        return out;
    }
    out.width = size.cx;
    out.height = size.cy;
    return out;
}

// The size and bit depth stored in the resource, through a DIB section
// (a device bitmap would report the screen's depth instead).
struct BitmapFormat {
    LONG width = 0;
    LONG height = 0;
    WORD bitsPerPixel = 0;
};

inline BitmapFormat ReadBitmapFormat(int id)
{
    fw::Bitmap dib(static_cast<HBITMAP>(::LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_BITMAP,
                                                     0, 0, LR_CREATEDIBSECTION)));
    DIBSECTION section{};
    if (!dib || ::GetObjectW(dib, sizeof section, &section) != sizeof section) return {};
    return {section.dsBm.bmWidth, section.dsBm.bmHeight, section.dsBm.bmBitsPixel};
}

struct WindowDeleter {
    void operator()(HWND hwnd) const { ::DestroyWindow(hwnd); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

}  // namespace restest
