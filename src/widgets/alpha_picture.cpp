#include "widgets/alpha_picture.h"

#include <gdiplus.h>

#include <algorithm>

#include "widgets/dpi_scale.h"
#include "widgets/gdiplus_bitmap.h"

namespace widgets {
namespace {

constexpr DWORD kFull = 255;

SIZE DrawnSize(SIZE own, int artScale, int dpi)
{
    return SIZE{ScaleForDpi(own.cx / artScale, dpi), ScaleForDpi(own.cy / artScale, dpi)};
}

bool operator==(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

DWORD Channel(DWORD pixel, int shift) { return pixel >> shift & 0xFF; }

// Applies `perChannel(colour, alpha)` to blue, green and red; alpha stays.
template <typename PerChannel>
DWORD MapColours(DWORD pixel, PerChannel perChannel)
{
    const DWORD alpha = Channel(pixel, 24);
    return alpha << 24 | perChannel(Channel(pixel, 16), alpha) << 16 | perChannel(Channel(pixel, 8), alpha) << 8 |
           perChannel(Channel(pixel, 0), alpha);
}

}  // namespace

bool AlphaPicture::Create(SIZE size)
{
    void* bits = nullptr;
    bitmap_.reset(fw::CreateTopDownDib(nullptr, size, &bits));
    if (!bitmap_) return false;
    bits_ = static_cast<DWORD*>(bits);
    size_ = size;
    return true;
}

AlphaPicture AlphaPicture::FromResource(UINT id, int artScale, int dpi)
{
    AlphaPicture picture;
    if (::FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_BITMAP)) {
        fw::Bitmap dib(static_cast<HBITMAP>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        DIBSECTION section{};
        if (!dib || ::GetObjectW(dib, sizeof section, &section) != sizeof section ||
            section.dsBm.bmBitsPixel != 32 || !section.dsBm.bmBits)
            return picture;
        const SIZE own{section.dsBm.bmWidth, section.dsBm.bmHeight};
        // At its own size the bitmap only needs its colours premultiplied.
        if (DrawnSize(own, artScale, dpi) == own) {
            if (!picture.Create(own)) return picture;
            const bool bottomUp = section.dsBmih.biHeight > 0;
            const auto* rows = static_cast<const BYTE*>(section.dsBm.bmBits);
            for (int y = 0; y < own.cy; ++y) {
                const auto* from = reinterpret_cast<const DWORD*>(
                    rows + static_cast<size_t>(bottomUp ? own.cy - 1 - y : y) * section.dsBm.bmWidthBytes);
                std::transform(from, from + own.cx, picture.bits_ + static_cast<size_t>(y) * own.cx, [](DWORD p) {
                    return MapColours(p, [](DWORD c, DWORD a) { return (c * a + kFull / 2) / kFull; });
                });
            }
            return picture;
        }
    }

    CGdiPlusBitmapResource source;
    if (!source.LoadFromResource(id)) return picture;
    Gdiplus::Bitmap& from = *source.Get();
    const SIZE own{static_cast<LONG>(from.GetWidth()), static_cast<LONG>(from.GetHeight())};
    const SIZE drawn = DrawnSize(own, artScale, dpi);
    if (drawn.cx <= 0 || drawn.cy <= 0 || !picture.Create(drawn)) return AlphaPicture();
    if (drawn == own) {
        // GDI+ converts straight into the section, pixel for pixel.
        Gdiplus::Rect all(0, 0, own.cx, own.cy);
        Gdiplus::BitmapData into{};
        into.Width = static_cast<UINT>(own.cx);
        into.Height = static_cast<UINT>(own.cy);
        into.Stride = own.cx * 4;
        into.PixelFormat = PixelFormat32bppPARGB;
        into.Scan0 = picture.bits_;
        if (from.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                          PixelFormat32bppPARGB, &into) != Gdiplus::Ok)
            return AlphaPicture();
        from.UnlockBits(&into);
        return picture;
    }
    Gdiplus::Bitmap target(drawn.cx, drawn.cy, drawn.cx * 4, PixelFormat32bppPARGB,
                           reinterpret_cast<BYTE*>(picture.bits_));
    Gdiplus::Graphics graphics(&target);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    if (graphics.DrawImage(&from, Gdiplus::Rect(0, 0, drawn.cx, drawn.cy), 0, 0, own.cx, own.cy,
                           Gdiplus::UnitPixel) != Gdiplus::Ok)
        return AlphaPicture();
    graphics.Flush(Gdiplus::FlushIntentionSync);
    return picture;
}

// On premultiplied colours: (1.05 c + 0.05) a, capped at a.
AlphaPicture AlphaPicture::Brightened() const
{
    AlphaPicture bright;
    if (!bitmap_ || !bright.Create(size_)) return bright;
    std::transform(bits_, bits_ + static_cast<size_t>(size_.cx) * size_.cy, bright.bits_, [](DWORD p) {
        return MapColours(p, [](DWORD c, DWORD a) { return std::min(a, (105 * c + 5 * a + 50) / 100); });
    });
    return bright;
}

void AlphaPicture::Draw(HDC dc, POINT at) const
{
    if (!bitmap_) return;
    fw::MemoryDC source(dc);
    fw::Selection selected(source, bitmap_);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(kFull), AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, at.x, at.y, size_.cx, size_.cy, source, 0, 0, size_.cx, size_.cy, blend);
}

}  // namespace widgets
