#include "filter/fade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A fade that never ends would tick forever; give up well past any real one.
constexpr int kTickLimit = 1000;

struct FadeRun {
    std::vector<int> applied;  // levels written, in order
    int ticks = 0;             // ticks until the fade reported the end
    bool firstTickWrote = false;
};

FadeRun RunFade(int savedLevel)
{
    CFadeIn fade;
    FadeRun run;
    while (run.ticks < kTickLimit) {
        const FadeTick tick = fade.Step(savedLevel);
        ++run.ticks;
        if (tick.level)
            run.applied.push_back(*tick.level);
        if (run.ticks == 1)
            run.firstTickWrote = tick.level.has_value();
        if (tick.finished)
            break;
    }
    return run;
}

// first, first + step, ... up to last, then `final` once more.
std::vector<int> Climb(int first, int last, int step, int final)
{
    std::vector<int> levels;
    for (int level = first; level <= last; level += step)
        levels.push_back(level);
    levels.push_back(final);
    return levels;
}

TEST(FadeIn, ClimbsToTheSavedLevelAndStops)
{
    struct Case {
        int saved;
        std::vector<int> applied;
        int ticks;
    };
    const Case kCases[] = {
        {40, Climb(2, 40, 2, 40), 22},
        {100, Climb(5, 100, 5, 100), 22},
        {30, Climb(1, 30, 1, 30), 32},
        {55, Climb(2, 54, 2, 55), 29},
        // Below 20 the twentieth is 0; the fade still advances by 1 and ends.
        {1, Climb(1, 1, 1, 1), 3},
        {10, Climb(1, 10, 1, 10), 12},
        {19, Climb(1, 19, 1, 19), 21},
        // No row above 100: a hand-edited 150 fades like 100.
        {150, Climb(5, 100, 5, 100), 22},
        {20, Climb(1, 20, 1, 20), 22},
        {21, Climb(1, 21, 1, 21), 23},
    };
    for (const Case& c : kCases) {
        const FadeRun run = RunFade(c.saved);
        EXPECT_FALSE(run.firstTickWrote) << "saved " << c.saved;
        EXPECT_EQ(run.applied, c.applied) << "saved " << c.saved;
        EXPECT_EQ(run.ticks, c.ticks) << "saved " << c.saved;
    }
}

TEST(FadeIn, NothingSavedEndsOnRowZero)
{
    // 0 or less means no level: the first tick writes nothing, the second
    // puts row 0 (the base ramp) back and ends the fade.
    for (int saved : {0, -1, -500}) {
        const FadeRun run = RunFade(saved);
        EXPECT_FALSE(run.firstTickWrote) << "saved " << saved;
        EXPECT_EQ(run.applied, std::vector<int>{0}) << "saved " << saved;
        EXPECT_EQ(run.ticks, 2) << "saved " << saved;
    }
}

TEST(FadeIn, FollowsTheSavedLevelReadOnEveryTick)
{
    struct Case {
        int before, changeAt, after;  // saved level before and once the fade stands at changeAt
        std::vector<int> appliedAfter;
    };
    const Case kCases[] = {
        {40, 30, 10, {10}},                                // lowered below the fade: ends at once
        {40, 30, 30, {30, 30}},                            // lowered to where it stands
        {40, 20, 100, Climb(20, 100, 5, 100)},             // raised: the new twentieth
        {40, 30, 35, Climb(30, 35, 1, 35)},                // 35 / 20 = 1
    };
    for (const Case& c : kCases) {
        CFadeIn fade;
        while (fade.Level() != c.changeAt) {
            ASSERT_FALSE(fade.Step(c.before).finished) << "never reached " << c.changeAt;
        }
        std::vector<int> applied;
        for (int tick = 0; tick < kTickLimit && !fade.Finished(); ++tick) {
            const FadeTick step = fade.Step(c.after);
            if (step.level)
                applied.push_back(*step.level);
        }
        EXPECT_TRUE(fade.Finished());
        EXPECT_EQ(applied, c.appliedAfter) << c.before << " -> " << c.after << " at " << c.changeAt;
    }
}

TEST(FadeIn, WritesNothingOnceOver)
{
    CFadeIn fade;
    while (!fade.Step(40).finished) {
    }
    for (int saved : {40, 70, 0}) {
        const FadeTick tick = fade.Step(saved);
        EXPECT_FALSE(tick.level.has_value()) << saved;
        EXPECT_TRUE(tick.finished) << saved;
    }
}

}  // namespace
