// One small RAII class per kind of GDI handle. Nothing in a handler frees a
// DC, object or selection by hand.
#pragma once
#include <windows.h>

#include "framework/handle.h"

namespace fw {

// A window's DC from Get (GetDC or GetWindowDC), released at scope end.
template <HDC(WINAPI* Get)(HWND)>
class WindowDCOf {
public:
    explicit WindowDCOf(HWND hwnd) : hwnd_(hwnd), dc_(Get(hwnd)) {}
    ~WindowDCOf() { if (dc_) ::ReleaseDC(hwnd_, dc_); }
    WindowDCOf(const WindowDCOf&) = delete;
    WindowDCOf& operator=(const WindowDCOf&) = delete;
    explicit operator bool() const { return dc_ != nullptr; }
    operator HDC() const { return dc_; }
private:
    HWND hwnd_;
    HDC dc_;
};

// The client area's DC; a null window gives the screen's.
class ClientDC : public WindowDCOf<::GetDC> {
public:
    explicit ClientDC(HWND hwnd = nullptr) : WindowDCOf(hwnd) {}
};
using ScreenDC = ClientDC;
// The whole window, non-client area included.
using WindowDC = WindowDCOf<::GetWindowDC>;

class PaintDC {
public:
    explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &ps_)) {}
    ~PaintDC() { ::EndPaint(hwnd_, &ps_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    operator HDC() const { return dc_; }
    const PAINTSTRUCT& paint() const { return ps_; }
private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// CreateCompatibleDC ... DeleteDC. Movable so that widgets can keep one as a
// member that starts empty.
class MemoryDC : public UniqueHandle<HDC, ::DeleteDC> {
public:
    MemoryDC() = default;
    explicit MemoryDC(HDC compatibleWith) : UniqueHandle(::CreateCompatibleDC(compatibleWith)) {}
};

// A GDI object owned until destruction (DeleteObject). T is HBITMAP, HRGN,
// HBRUSH, HFONT, HPEN.
template <class T>
using GdiObject = UniqueHandle<T, ::DeleteObject>;

using Bitmap = GdiObject<HBITMAP>;
using Region = GdiObject<HRGN>;
using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;

// Selects an object into a DC and puts the previous one back at scope end.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~Selection() { if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
private:
    HDC dc_;
    HGDIOBJ previous_;
};

// 32-bit pixels of `size`, the top row first: the order GDI+ and the
// program's own pixel loops read and write them in.
inline BITMAPINFO TopDownBitmapInfo(SIZE size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A DIB section of such pixels (all zero), *bits pointing at them; null
// when no memory is left.
inline HBITMAP CreateTopDownDib(HDC reference, SIZE size, void** bits)
{
    const BITMAPINFO info = TopDownBitmapInfo(size);
    *bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(reference, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    if (dib && !*bits) {
        ::DeleteObject(dib);
        return nullptr;
    }
    return dib;
}

// Size of a bitmap in pixels (0 x 0 for a null or invalid handle).
inline SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace fw
