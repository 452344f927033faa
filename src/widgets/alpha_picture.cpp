/*
 * Builds pictures with premultiplied alpha in a 32-bit top-down DIB section and blends them onto a
 * DC. FromResource copies a 32-bit bitmap resource row by row when its drawn size equals its own;
 * otherwise it loads the resource through GDI+ and converts or scales it into a section made by
 * Create. Each fill writes into bits_, which Brightened reads and Draw blends. Any failure yields
 * an empty picture, and Draw skips an empty one.
 */
#include "widgets/alpha_picture.h"

#include <gdiplus.h>

#include <algorithm>

#include "widgets/dpi_scale.h"
#include "widgets/gdiplus_bitmap.h"

namespace widgets {
namespace {

constexpr DWORD kFull = 255;

// The art is artScale times its 96 DPI size, so the size is divided first and then scaled: a
// 64-pixel 2x picture draws at 48 at 144 DPI and at 64 at 192 DPI.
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
    // The section's memory becomes bits_; ConvertFrom and ScaleFrom write into it with a stride of
    // size.cx * 4 bytes.
    bitmap_.reset(fw::CreateTopDownDib(nullptr, size, &bits));
    if (!bitmap_) return false;
    bits_ = static_cast<DWORD*>(bits);
    size_ = size;
    return true;
}

AlphaPicture AlphaPicture::FromResource(UINT id, int artScale, int dpi)
{
    // A bitmap resource that fails the checks below gives an empty picture without trying GDI+,
    // while one needing another size falls through to it.
    if (::FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_BITMAP)) {
        fw::Bitmap dib(static_cast<HBITMAP>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        DIBSECTION section{};
        if (!dib || ::GetObjectW(dib, sizeof section, &section) != sizeof section ||
            section.dsBm.bmBitsPixel != 32 || !section.dsBm.bmBits)
            return AlphaPicture();
        const SIZE own{section.dsBm.bmWidth, section.dsBm.bmHeight};
        AlphaPicture picture;
        if (DrawnSize(own, artScale, dpi) == own)
            return picture.CopyPremultiplied(section) ? std::move(picture) : AlphaPicture();
    }

    CGdiPlusBitmapResource source;
    if (!source.LoadFromResource(id)) return AlphaPicture();
    Gdiplus::Bitmap& from = *source.Get();
    const SIZE own{static_cast<LONG>(from.GetWidth()), static_cast<LONG>(from.GetHeight())};
    const SIZE drawn = DrawnSize(own, artScale, dpi);
    AlphaPicture picture;
    if (drawn.cx <= 0 || drawn.cy <= 0 || !picture.Create(drawn)) return AlphaPicture();
    // At the same size this is a plain format conversion; otherwise it is a bicubic draw.
    const bool drawnOk = drawn == own ? picture.ConvertFrom(from) : picture.ScaleFrom(from);
    return drawnOk ? std::move(picture) : AlphaPicture();
}

// At its own size a 32-bit bitmap only needs its colours premultiplied.
bool AlphaPicture::CopyPremultiplied(const DIBSECTION& section)
{
    const SIZE own{section.dsBm.bmWidth, section.dsBm.bmHeight};
    if (!Create(own)) return false;
    // A positive biHeight marks a bottom-up bitmap, so picture row y is read from source row cy -
    // 1 - y, with rows bmWidthBytes apart.
    const bool bottomUp = section.dsBmih.biHeight > 0;
    const auto* rows = static_cast<const BYTE*>(section.dsBm.bmBits);
    for (int y = 0; y < own.cy; ++y) {
        const auto* from = reinterpret_cast<const DWORD*>(
            rows + static_cast<size_t>(bottomUp ? own.cy - 1 - y : y) * section.dsBm.bmWidthBytes);
        std::transform(from, from + own.cx, bits_ + static_cast<size_t>(y) * own.cx, [](DWORD p) {
            // Rounded c * a / 255: c 200 with alpha 128 gives (25600 + 127) / 255 = 100.
            return MapColours(p, [](DWORD c, DWORD a) { return (c * a + kFull / 2) / kFull; });
        });
    }
    return true;
}

// GDI+ converts straight into the section, pixel for pixel.
bool AlphaPicture::ConvertFrom(Gdiplus::Bitmap& from)
{
    Gdiplus::Rect all(0, 0, size_.cx, size_.cy);
    Gdiplus::BitmapData into{};
    into.Width = static_cast<UINT>(size_.cx);
    into.Height = static_cast<UINT>(size_.cy);
    into.Stride = size_.cx * 4;
    into.PixelFormat = PixelFormat32bppPARGB;
    into.Scan0 = bits_;
    // With ImageLockModeUserInputBuf, GDI+ writes the converted pixels into Scan0, which here is
    // the section itself, so unlocking straight away leaves the result in bits_.
    if (from.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                      &into) != Gdiplus::Ok)
        return false;
    from.UnlockBits(&into);
    return true;
}

bool AlphaPicture::ScaleFrom(Gdiplus::Bitmap& from)
{
    Gdiplus::Bitmap target(size_.cx, size_.cy, size_.cx * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(bits_));
    Gdiplus::Graphics graphics(&target);
    // SourceCopy replaces the target's pixels, alpha included, instead of blending over what the
    // section holds.
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    const INT width = static_cast<INT>(from.GetWidth()), height = static_cast<INT>(from.GetHeight());
    if (graphics.DrawImage(&from, Gdiplus::Rect(0, 0, size_.cx, size_.cy), 0, 0, width, height, Gdiplus::UnitPixel) !=
        Gdiplus::Ok)
        return false;
    graphics.Flush(Gdiplus::FlushIntentionSync);
    return true;
}

// On premultiplied colours: (1.05 c + 0.05) a, capped at a.
AlphaPicture AlphaPicture::Brightened() const
{
    AlphaPicture bright;
    if (!bitmap_ || !bright.Create(size_)) return bright;
    std::transform(bits_, bits_ + static_cast<size_t>(size_.cx) * size_.cy, bright.bits_, [](DWORD p) {
        // c 100 with a 200 gives (10500 + 1000 + 50) / 100 = 115; c 200 with a 200 gives 220,
        // which is capped at 200 so that no colour exceeds its alpha.
        return MapColours(p, [](DWORD c, DWORD a) { return std::min(a, (105 * c + 5 * a + 50) / 100); });
    });
    return bright;
}

void AlphaPicture::Draw(HDC dc, POINT at) const
{
    if (!bitmap_) return;
    fw::MemoryDC source(dc);
    fw::Selection selected(source, bitmap_);
    // AC_SRC_ALPHA blends by each pixel's own alpha, which GdiAlphaBlend takes as premultiplied.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(kFull), AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, at.x, at.y, size_.cx, size_.cy, source, 0, 0, size_.cx, size_.cy, blend);
}

}  // namespace widgets
