// Without a ramp table (the capture never succeeded) no ramp may reach the
// display, not even a kept base. One process, one story: nothing here may
// capture.
#include <gtest/gtest.h>

#include "display_ramp.h"
#include "filter/gamma_adjustment.h"

namespace {

// Something other than identity, so that a stray write of any ramp shows.
GammaRamp DistinctRamp()
{
    RampTable table{};
    BuildRampTable(IdentityRamp(), table);
    return table[70];
}

TEST(NoRampTable, NothingReachesTheDisplayAndTheInstanceStillExists)
{
    ASSERT_EQ(CGammaAdjustment::Existing(), nullptr);
    const GammaRamp before = DistinctRamp();
    WriteDisplayRamp(before);

    ApplyFilterLevel(40);
    CGammaAdjustment* const instance = CGammaAdjustment::Existing();
    EXPECT_NE(instance, nullptr);

    // Building before any base is kept, as after a failed capture, builds
    // nothing; so a base that the display would accept, kept afterwards with
    // no table built from it, still never reaches the display.
    BuildRampTable();
    EXPECT_FALSE(IsRampTableBuilt());
    ASSERT_TRUE(KeepBaseRamp(IdentityRamp()));
    for (int level : {0, 1, 40, 100})
        ApplyFilterLevel(level);
    RestoreBaseRamp();

    EXPECT_FALSE(IsRampTableBuilt());
    EXPECT_EQ(RampDifference(ReadDisplayRamp(), before), "");
    EXPECT_EQ(&CGammaAdjustment::Instance(), instance);
    WriteDisplayRamp(IdentityRamp());
}

}  // namespace
