// The DPI of the display a window is on, and the program's bitmaps drawn at
// it. The layout arithmetic is in dpi_scale.h.
#pragma once
#include <windows.h>
#include <gdiplus.h>

#include "widgets/dpi_scale.h"

namespace widgets {

// The picture of resource N at 200 % is "PNG" resource N + kDoubleSizeArt.
constexpr unsigned kDoubleSizeArt = 1000;
constexpr int kLargestArtScale = 2;

// Resource `id` of a picture at 100 % as the one to draw at the DPI from:
// itself up to 96 DPI, its 200 % form above. *artScale gets 1 or 2.
unsigned ArtResourceForDpi(unsigned id, int dpi, int* artScale);

// The DPI the window is laid out for: the window's own where the system
// tells it (per-monitor awareness), the system's otherwise.
int DpiOfWindow(HWND hwnd);

// The system leaves the layout of `dialog` to the program when its DPI
// changes (no automatic re-scaling of the dialog and its controls).
void KeepOwnLayoutOnDpiChange(HWND dialog);

// Puts child `id` of `parent` at `box96` (pixels from the parent's client
// corner at 96 DPI) scaled to the DPI; with keepSize only its place.
void PlaceChild(HWND parent, int id, const Box& box96, int dpi, bool keepSize = false);

// What a scaled bitmap is used for.
enum class BitmapUse {
    Picture,  // drawn: scaled with high quality
    Mask,     // a window's outline: scaled with high quality, then every
              // pixel darker than half is black (outside), the rest white
};

// Bitmap resource `id` at the DPI: at 96 DPI the resource itself, pixel for
// pixel; above, its 200 % picture scaled down to its size at the DPI (the
// 100 % one scaled up if that is missing). Null when it cannot be loaded.
HBITMAP LoadBitmapForDpi(UINT id, int dpi, BitmapUse use = BitmapUse::Picture);

// A 32-bit top-down DIB section of `size` with `source` drawn over all of it
// with high quality, over black; null when the source is empty or no memory
// is left.
HBITMAP ScaleBitmap(HBITMAP source, SIZE size, BitmapUse use);
HBITMAP ScaleBitmap(Gdiplus::Bitmap* source, SIZE size, BitmapUse use);

}  // namespace widgets
