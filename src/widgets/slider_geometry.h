// The bitmap slider's horizontal geometry: where the thumb's centre sits for
// a position, which position a pixel stands for, and how keys and the mouse
// are limited. Pure functions over plain data, shared by the control and its
// tests.
#pragma once

namespace widgets {

struct SliderGeometry {
    int minimum = 0;
    int maximum = 100;
    int width = 0;         // the control's width in pixels
    int thumbWidth = 0;
    int leftMargin = 0;
    int rightMargin = 0;
};

// x of the thumb's centre for a position. A geometry with no range or no
// track (maximum <= minimum, or no pixel left for the thumb to travel) puts
// the centre at the start of the track.
int PositionToPixel(const SliderGeometry& g, int position);
// Position for the thumb's centre at x; minimum for a geometry with no range
// or no track. Results beyond the int range saturate.
int PixelToPosition(const SliderGeometry& g, int x);

// Limits a position to the range: first to the maximum, then to the minimum.
int ClampPosition(const SliderGeometry& g, int position);
// Limits the thumb's centre to the track: first to its left end, then to its
// right end.
int ClampThumbCentre(const SliderGeometry& g, int x);
// Where a press at x holds the thumb, relative to its centre: the distance
// when the press is on the thumb, otherwise 0 (the thumb jumps to the press).
int GrabOffset(const SliderGeometry& g, int position, int x);

// What a handled key asks for; the result still goes through ClampPosition.
enum class SliderStep { PageBack, PageForward, ToMaximum, ToMinimum, LineBack, LineForward };
int PositionAfterStep(const SliderGeometry& g, int position, int pageSize, SliderStep step);

}  // namespace widgets
