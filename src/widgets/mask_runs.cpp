/*
 * Scans each row left to right and records every maximal stretch of pixels whose low 24 bits are
 * non-zero as one run, right end exclusive.
 */
#include "widgets/mask_runs.h"

#include <cstddef>

namespace widgets {
namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;

}  // namespace

std::vector<MaskRun> MaskRuns(const uint32_t* pixels, int width, int height)
{
    std::vector<MaskRun> runs;
    if (!pixels || width <= 0 || height <= 0) return runs;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width;) {
            if ((row[x] & kColourBits) == 0) { ++x; continue; }
            const int start = x;
            while (x < width && (row[x] & kColourBits) != 0) ++x;
            // Example: a row 0, 5, 7, 0 gives {1, 3, y}.
            runs.push_back(MaskRun{start, x, y});
        }
    }
    return runs;
}

}  // namespace widgets
