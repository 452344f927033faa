/*
 * Maps between slider positions and thumb-centre pixels with a linear scale over the track, the
 * pixels between the margins less one thumb width. Sizes are widened to double before subtracting,
 * and results return to int through Saturate, which clamps and truncates.
 */
#include "widgets/slider_geometry.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace widgets {
namespace {

// Pixels the thumb's centre can travel; differences are taken in double so
// that extreme ranges cannot overflow.
double TrackLength(const SliderGeometry& g)
{
    return static_cast<double>(g.width) - g.rightMargin - g.thumbWidth - g.leftMargin;
}

double RangeLength(const SliderGeometry& g)
{
    return static_cast<double>(g.maximum) - g.minimum;
}

bool HasTrack(const SliderGeometry& g)
{
    return RangeLength(g) > 0 && TrackLength(g) > 0;
}

int Saturate(double value)
{
    // NaN maps to 0; other values are clamped to the int range, then truncated toward zero.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::trunc(value));
}

int TrackStart(const SliderGeometry& g)
{
    return g.leftMargin + g.thumbWidth / 2;
}

}  // namespace

int PositionToPixel(const SliderGeometry& g, int position)
{
    if (!HasTrack(g)) return TrackStart(g);
    // Example: range 0 to 100, width 120, thumb 10, margins 5: track 100, so position 50 gives
    // offset 50 and centre 5 + 50 + 5 = 60.
    const double offset = (static_cast<double>(position) - g.minimum) / RangeLength(g) * TrackLength(g);
    return Saturate(static_cast<double>(g.leftMargin) + std::trunc(offset) + g.thumbWidth / 2);
}

int PixelToPosition(const SliderGeometry& g, int x)
{
    if (!HasTrack(g)) return g.minimum;
    // The inverse of PositionToPixel: with the same geometry x = 60 gives along 50 and position
    // 50.
    const double along = static_cast<double>(x) - g.thumbWidth / 2 - g.leftMargin;
    return Saturate(along / TrackLength(g) * RangeLength(g) + g.minimum);
}

int ClampPosition(const SliderGeometry& g, int position)
{
    if (position > g.maximum) position = g.maximum;
    if (position < g.minimum) position = g.minimum;
    return position;
}

int ClampThumbCentre(const SliderGeometry& g, int x)
{
    if (x < TrackStart(g)) x = TrackStart(g);
    const int trackEnd = g.width - g.rightMargin - g.thumbWidth / 2;
    if (x > trackEnd) x = trackEnd;
    return x;
}

int GrabOffset(const SliderGeometry& g, int position, int x)
{
    const long long d = static_cast<long long>(x) - PositionToPixel(g, position);
    // With a thumb 10 wide, a press 4 pixels right of the centre gives 4; one 6 pixels away gives
    // 0.
    return std::llabs(d) <= g.thumbWidth / 2 ? static_cast<int>(d) : 0;
}

int PositionAfterStep(const SliderGeometry& g, int position, int pageSize, SliderStep step)
{
    // Steps saturate rather than wrap around the int range.
    const auto add = [](int a, long long b) { return Saturate(static_cast<double>(a + b)); };
    switch (step) {
    case SliderStep::PageBack:    return add(position, -static_cast<long long>(pageSize));
    case SliderStep::PageForward: return add(position, pageSize);
    case SliderStep::ToMaximum:   return g.maximum;
    case SliderStep::ToMinimum:   return g.minimum;
    case SliderStep::LineBack:    return add(position, -1);
    case SliderStep::LineForward: return add(position, 1);
    }
    return position;
}

}  // namespace widgets
