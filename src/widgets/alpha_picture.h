// A picture with alpha in the form GDI blends: a top-down 32-bit DIB section
// whose colours are premultiplied by alpha, drawn with GdiAlphaBlend. The
// image button composes its looks from it, so that the panel's first paint
// at 100 % needs neither GDI+ nor a PNG decoder.
#pragma once
#include <windows.h>

#include "framework/gdi.h"

namespace Gdiplus {
class Bitmap;
}

namespace widgets {

class AlphaPicture {
public:
    AlphaPicture() = default;
    AlphaPicture(AlphaPicture&&) = default;
    AlphaPicture& operator=(AlphaPicture&&) = default;

    // Picture resource `id`, drawn `artScale` times its size at 96 DPI, at
    // its size at `dpi`. A 32-bit bitmap resource (fourth byte alpha) at its
    // own size is copied as it is; a PNG, or a bitmap to scale, goes through
    // GDI+. Empty when the resource is missing, not a picture, or a bitmap
    // of fewer than 32 bits.
    static AlphaPicture FromResource(UINT id, int artScale, int dpi);

    explicit operator bool() const { return static_cast<bool>(bitmap_); }
    SIZE Size() const { return size_; }

    // The same picture with red, green and blue raised to 1.05 c + 5 % of
    // full (capped at full); alpha unchanged.
    AlphaPicture Brightened() const;

    // Blends the picture over what `dc` holds, its top-left corner at `at`.
    void Draw(HDC dc, POINT at) const;

private:
    bool Create(SIZE size);
    // The section's pixels at its size; or, into a picture made by Create,
    // a GDI+ bitmap's at the same size or scaled to the picture's.
    bool CopyPremultiplied(const DIBSECTION& section);
    bool ConvertFrom(Gdiplus::Bitmap& from);
    bool ScaleFrom(Gdiplus::Bitmap& from);

    fw::Bitmap bitmap_;
    DWORD* bits_ = nullptr;  // size_.cx * size_.cy pixels, top row first
    SIZE size_{0, 0};
};

}  // namespace widgets
