/*
 * Integer DPI arithmetic for 96 DPI layouts. Each function first passes the DPI through UsableDpi
 * and then works relative to 96.
 */
#include "widgets/dpi_scale.h"

#include <cstdlib>

namespace widgets {
namespace {

constexpr int kLowestDpi = 48;
constexpr int kHighestDpi = 960;
constexpr float kPointsPerInch = 72.0f;

}  // namespace

int UsableDpi(int dpi)
{
    return dpi < kLowestDpi || dpi > kHighestDpi ? kBaseDpi : dpi;
}

int ScaleForDpi(int value, int dpi)
{
    const long long product = static_cast<long long>(value) * UsableDpi(dpi);
    const long long half = kBaseDpi / 2;
    // Rounds half away from zero: 2 at 120 DPI is 240, giving (240 + 48) / 96 = 3, and -2 gives
    // -3.
    const long long rounded = (std::llabs(product) + half) / kBaseDpi;
    return static_cast<int>(product < 0 ? -rounded : rounded);
}

float PointsToPixels(float points, int dpi)
{
    return points * static_cast<float>(UsableDpi(dpi)) / kPointsPerInch;
}

Box ScaleBox(const Box& box, int dpi)
{
    const int left = ScaleForDpi(box.x, dpi);
    const int top = ScaleForDpi(box.y, dpi);
    return Box{left, top, ScaleForDpi(box.x + box.width, dpi) - left, ScaleForDpi(box.y + box.height, dpi) - top};
}

int ArtScaleForDpi(int dpi, int maxScale)
{
    // At 144 DPI with maxScale 2, 96 < 144 gives 2; at 96 DPI the scale stays 1.
    int scale = 1;
    while (scale < maxScale && scale * kBaseDpi < UsableDpi(dpi)) ++scale;
    return scale;
}

}  // namespace widgets
