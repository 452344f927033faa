// The outline of a mask picture as horizontal runs: every maximal run of
// pixels in a row that are not exactly black. Rows come top to bottom and
// runs left to right, so the list is already in the banded order a region
// is built from.
#pragma once
#include <cstdint>
#include <vector>

namespace widgets {

struct MaskRun {
    int left;
    int right;  // exclusive
    int y;
};

// `pixels` holds `height` rows of `width` 0x??RRGGBB values, top row first;
// the top byte is ignored.
std::vector<MaskRun> MaskRuns(const uint32_t* pixels, int width, int height);

}  // namespace widgets
