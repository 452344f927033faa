#include "widgets/dpi.h"

#include <memory>

#include "framework/app.h"
#include "framework/gdi.h"
#include "widgets/gdiplus_bitmap.h"
#include "widgets/gdiplus_session.h"

namespace widgets {
namespace {

constexpr DWORD kHalfBright = 0x80;
constexpr DWORD kWhite = 0x00FFFFFF;

// Functions of newer Windows than the program needs: looked up in user32,
// which every GUI process has loaded already.
template <typename Function>
Function User32Function(const char* name)
{
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

int SystemDpi()
{
    fw::ScreenDC screen;
    return screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : kBaseDpi;
}

// Pixels darker than half are outside; the rest inside, whatever antialiased
// grey the scaling left at the edge.
void Threshold(DWORD* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const DWORD p = pixels[i];
        const DWORD bright = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3;
        pixels[i] = bright >= kHalfBright ? kWhite : 0;
    }
}

}  // namespace

unsigned ArtResourceForDpi(unsigned id, int dpi, int* artScale)
{
    *artScale = ArtScaleForDpi(dpi, kLargestArtScale);
    return *artScale == 1 ? id : id + kDoubleSizeArt;
}

int DpiOfWindow(HWND hwnd)
{
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow && hwnd ? getDpiForWindow(hwnd) : 0;
    return UsableDpi(dpi ? static_cast<int>(dpi) : SystemDpi());
}

void KeepOwnLayoutOnDpiChange(HWND dialog)
{
    // DDC_DISABLE_ALL: neither the dialog's size nor its controls' places
    // and fonts are changed by the system.
    using SetDialogDpiChangeBehaviorFn = BOOL(WINAPI*)(HWND, int, int);
    static const auto setBehaviour = User32Function<SetDialogDpiChangeBehaviorFn>("SetDialogDpiChangeBehavior");
    constexpr int kDisableAll = 0x0001;
    if (setBehaviour) setBehaviour(dialog, kDisableAll, kDisableAll);
}

void PlaceChild(HWND parent, int id, const Box& box96, int dpi, bool keepSize)
{
    const Box box = ScaleBox(box96, dpi);
    ::SetWindowPos(::GetDlgItem(parent, id), nullptr, box.x, box.y, box.width, box.height,
                   (keepSize ? SWP_NOSIZE : 0) | SWP_NOZORDER | SWP_NOACTIVATE);
}

HBITMAP ScaleBitmap(HBITMAP source, SIZE size, BitmapUse use)
{
    if (!StartGdiPlus()) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromHBITMAP(source, nullptr));
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return ScaleBitmap(picture.get(), size, use);
}

HBITMAP ScaleBitmap(Gdiplus::Bitmap* source, SIZE size, BitmapUse use)
{
    if (!source || source->GetWidth() == 0 || source->GetHeight() == 0 || size.cx <= 0 || size.cy <= 0)
        return nullptr;
    if (!StartGdiPlus()) return nullptr;
    const INT fromWidth = static_cast<INT>(source->GetWidth()), fromHeight = static_cast<INT>(source->GetHeight());
    void* bits = nullptr;
    fw::Bitmap scaled(fw::CreateTopDownDib(nullptr, size, &bits));
    if (!scaled) return nullptr;
    {
        // A new DIB section is all zero: pictures with alpha land on black,
        // as the skins and masks are made.
        Gdiplus::Bitmap target(size.cx, size.cy, size.cx * 4, PixelFormat32bppRGB, static_cast<BYTE*>(bits));
        Gdiplus::Graphics g(&target);
        if (g.GetLastStatus() != Gdiplus::Ok) return nullptr;
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        // Mirrored beyond the edges, so that the border pixels are not
        // blended with nothing.
        Gdiplus::ImageAttributes edges;
        edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        g.DrawImage(source, Gdiplus::Rect(0, 0, size.cx, size.cy), 0, 0, fromWidth, fromHeight, Gdiplus::UnitPixel,
                    &edges);
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    if (use == BitmapUse::Mask) Threshold(static_cast<DWORD*>(bits), static_cast<size_t>(size.cx) * size.cy);
    return scaled.release();
}

HBITMAP LoadBitmapForDpi(UINT id, int dpi, BitmapUse use)
{
    fw::Bitmap original(::LoadBitmapW(fw::App::ResourceModule(), MAKEINTRESOURCEW(id)));
    if (!original || UsableDpi(dpi) == kBaseDpi) return original.release();
    const SIZE size = fw::BitmapSize(original);
    const SIZE scaledSize{ScaleForDpi(size.cx, dpi), ScaleForDpi(size.cy, dpi)};
    int artScale = 1;
    const UINT artId = ArtResourceForDpi(id, dpi, &artScale);
    CGdiPlusBitmapResource large;
    if (artScale > 1 && large.LoadFromResource(artId)) {
        if (HBITMAP fromLarge = ScaleBitmap(large.Get(), scaledSize, use)) return fromLarge;
    }
    return ScaleBitmap(original, scaledSize, use);
}

}  // namespace widgets
