// How a layout made for 96 DPI (100 %) becomes the layout at a display's
// DPI: lengths and places scale by dpi / 96, rounded to the nearest pixel.
// Boxes scale by their edges, so boxes that touch at 96 DPI still touch.
// Plain arithmetic shared by the windows and their tests.
#pragma once

namespace widgets {

constexpr int kBaseDpi = 96;

// The DPI to lay out for: a reported value outside 48..960 (none, garbage)
// counts as 96, so a window never collapses or explodes.
int UsableDpi(int dpi);

// value x dpi / 96 rounded half away from zero; exact at 96 DPI.
int ScaleForDpi(int value, int dpi);
// A font size in points as pixels of em height at the DPI.
float PointsToPixels(float points, int dpi);

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// The box whose edges are the scaled edges of `box`.
Box ScaleBox(const Box& box, int dpi);

// Which of the pictures made at 1x, 2x, ... (up to maxScale) a window at
// the DPI draws from: the smallest one at least as large as the drawn
// size, or the largest there is.
int ArtScaleForDpi(int dpi, int maxScale);

}  // namespace widgets
