#include "filter/ramp_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// The usual ramp of a display: entry i is i * 257, so entry 0 is 0, entry 1
// is 257 and entry 255 is 65535.
GammaRamp IdentityRamp()
{
    GammaRamp ramp{};
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 257);
    return ramp;
}

// Any 16-bit values, so that nothing relies on the base being a neat curve.
GammaRamp RandomRamp(unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> value(0, 65535);
    GammaRamp ramp{};
    for (int i = 0; i < 256; ++i) {
        ramp.red[i] = static_cast<uint16_t>(value(gen));
        ramp.green[i] = static_cast<uint16_t>(value(gen));
        ramp.blue[i] = static_cast<uint16_t>(value(gen));
    }
    return ramp;
}

struct Rgb {
    int red, green, blue;
};

Rgb At(const GammaRamp& ramp, int index)
{
    return {ramp.red[index], ramp.green[index], ramp.blue[index]};
}

struct TableTest : ::testing::Test {
    RampTable table{};
};

TEST_F(TableTest, AttenuatesKnownEntriesToTheExpectedValues)
{
    struct Case {
        int index, level;
        Rgb expected;
    };
    constexpr Case kCases[] = {
        {255, 1, {65469, 65371, 65207}},   {255, 10, {64879, 63896, 62258}},
        {255, 40, {62913, 58981, 52428}},  {255, 50, {62258, 57343, 49151}},
        {255, 100, {58981, 49151, 32767}}, {1, 1, {256, 256, 255}},
        {1, 100, {231, 192, 128}},         {255, 0, {65535, 65535, 65535}},
        // Entries where the double arithmetic, in its order, decides the cut:
        // exact fractions would give 60138 / 43690 and 5911, and computing
        // the red factor as 1 - L / 1000 would give 29811 and 5911.
        {250, 64, {60137, 53970, 43689}},  {125, 72, {29812, 26342, 20560}},
        {25, 80, {5910, 5140, 3855}},
    };
    BuildRampTable(IdentityRamp(), table);
    for (const Case& c : kCases) {
        const Rgb got = At(table[c.level], c.index);
        EXPECT_EQ(got.red, c.expected.red) << "index " << c.index << " level " << c.level;
        EXPECT_EQ(got.green, c.expected.green) << "index " << c.index << " level " << c.level;
        EXPECT_EQ(got.blue, c.expected.blue) << "index " << c.index << " level " << c.level;
    }
}

TEST_F(TableTest, ZeroStaysZeroAtEveryLevel)
{
    BuildRampTable(IdentityRamp(), table);
    for (int level = 0; level <= kMaxFilterLevel; ++level) {
        const Rgb got = At(table[level], 0);
        EXPECT_EQ(got.red + got.green + got.blue, 0) << "level " << level;
    }
}

TEST_F(TableTest, RowZeroIsTheBaseRamp)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        const GammaRamp base = RandomRamp(seed);
        BuildRampTable(base, table);
        EXPECT_EQ(std::memcmp(&table[0], &base, sizeof base), 0) << "seed " << seed;
    }
}

TEST_F(TableTest, NoEntryGrowsWithTheLevel)
{
    const GammaRamp base = RandomRamp(7);
    BuildRampTable(base, table);
    for (int level = 1; level <= kMaxFilterLevel; ++level) {
        const uint16_t* prev = table[level - 1].red;
        const uint16_t* row = table[level].red;
        for (int i = 0; i < 3 * 256; ++i)
            ASSERT_LE(row[i], prev[i]) << "level " << level << " value " << i;
    }
    // Blue keeps exactly half at level 100, cut toward zero.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(table[100].blue[i], base.blue[i] / 2) << "index " << i;
}

TEST_F(TableTest, CompoundsOnAnAlreadyAttenuatedBase)
{
    // A ramp left on the display by an earlier run becomes the new base.
    BuildRampTable(IdentityRamp(), table);
    const GammaRamp earlier = table[100];
    RampTable again{};
    BuildRampTable(earlier, again);
    EXPECT_EQ(again[100].blue[255], 16383);  // 32767 * 0.5, cut
    EXPECT_EQ(again[100].red[255], 53082);   // 58981 * 0.9 = 53082.9, cut
}

}  // namespace
