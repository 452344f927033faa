#include "widgets/mask_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widgets {
// For comparing lists of runs in the tests.
bool operator==(const MaskRun& a, const MaskRun& b)
{
    return a.left == b.left && a.right == b.right && a.y == b.y;
}
}  // namespace widgets

namespace {

using widgets::MaskRun;

// One row per string: '.' black, 'w' white, 'g' grey, 'a' black with a
// non-zero top byte (not part of the colour).
std::vector<uint32_t> Picture(const std::vector<std::string>& rows)
{
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (char c : row)
            pixels.push_back(c == 'w' ? 0x00FFFFFFu : c == 'g' ? 0x00808080u : c == 'a' ? 0xFF000000u : 0u);
    return pixels;
}

std::vector<MaskRun> Runs(const std::vector<std::string>& rows)
{
    const std::vector<uint32_t> pixels = Picture(rows);
    return widgets::MaskRuns(pixels.data(), static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
}

TEST(MaskRuns, RowsOfRunsBetweenExactBlack)
{
    struct Case {
        std::vector<std::string> rows;
        std::vector<MaskRun> runs;
    };
    const Case kCases[] = {
        {{"...."}, {}},
        {{"wwww"}, {{0, 4, 0}}},
        {{".ww.", "w..w"}, {{1, 3, 0}, {0, 1, 1}, {3, 4, 1}}},
        {{"..gw", "...."}, {{2, 4, 0}}},     // grey is inside; a run may end at the right edge
        {{"wawa"}, {{0, 1, 0}, {2, 3, 0}}},  // the top byte does not make black inside
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rows[0]);
        EXPECT_EQ(Runs(c.rows), c.runs);
    }
}

TEST(MaskRuns, NoPictureNoRuns)
{
    const uint32_t white = 0xFFFFFF;
    EXPECT_TRUE(widgets::MaskRuns(nullptr, 4, 4).empty());
    EXPECT_TRUE(widgets::MaskRuns(&white, 0, 1).empty());
    EXPECT_TRUE(widgets::MaskRuns(&white, 1, -1).empty());
}

}  // namespace
