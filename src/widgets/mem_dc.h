// CCMemDC: an off-screen surface over a target DC and a rectangle. Drawing
// goes into a memory DC in the target's own logical coordinates; the whole
// rectangle reaches the target in one blit when the object is destroyed, so
// a control is never seen half drawn.
#pragma once
#include <windows.h>

#include <optional>

#include "framework/gdi.h"

namespace widgets {

class CCMemDC {
public:
    // Covers `rect`, or the target's clip box when `rect` is (0, 0, 0, 0).
    // The bitmap starts undefined: the user covers it before it is copied.
    CCMemDC(HDC target, RECT rect);
    // Covers `*rect`, or the target's clip box when `rect` is null, with the
    // target's mapping mode and extents; starts filled with the target's
    // background colour.
    CCMemDC(HDC target, const RECT* rect);
    ~CCMemDC();
    CCMemDC(const CCMemDC&) = delete;
    CCMemDC& operator=(const CCMemDC&) = delete;

    operator HDC() const { return dc_; }
    HDC GetSafeHdc() const { return dc_; }
    // The covered area in the target's logical coordinates.
    const RECT& Rect() const { return rect_; }

private:
    HDC target_;
    RECT rect_;
    fw::MemoryDC dc_;
    fw::Bitmap bitmap_;
    std::optional<fw::Selection> selected_;  // destroyed first: the bitmap leaves the DC
};

}  // namespace widgets
