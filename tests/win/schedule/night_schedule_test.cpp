// The schedule's settings in conf.ini beside the running executable and its
// clock: the menu item writes only what it must, and the clock reads the
// system's time.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "conf_beside_exe.h"
#include "schedule/clock.h"
#include "schedule/night_schedule.h"
#include "schedule/one_hour_pause.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace {

using lumi_test::ConfPath;

std::string FileText()
{
    std::ifstream in(ConfPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A hidden window to own the timers.
class NightScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::DeleteFileA(ConfPath().c_str());
        owner = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner);
    }
    void TearDown() override
    {
        ::DestroyWindow(owner);
        ::DeleteFileA(ConfPath().c_str());
        schedule::SetNowForTesting(std::nullopt);
    }
    HWND owner = nullptr;
};

TEST_F(NightScheduleTest, TurningOnWritesTheDefaultsOnlyWhereNothingIsTyped)
{
    settings::WriteConfValue(settings::kNightLevel, "85");
    settings::WriteConfValue(settings::kTransition, "999");  // out of range, but typed by the user
    settings::WriteConfValue(settings::kLatitude, "39.9");
    settings::WriteConfValue(settings::kAutoStart, "0");
    schedule::CNightSchedule s;
    s.Load(owner);
    EXPECT_FALSE(s.On());
    s.TurnOn();
    EXPECT_TRUE(s.On());

    const struct {
        const char* key;
        const char* value;
    } kExpected[] = {
        {settings::kSchedule, "1"},       {settings::kNightLevel, "85"},   {settings::kTransition, "999"},
        {settings::kLatitude, "39.9"},    {settings::kLongitude, ""},      {settings::kNightStart, "21:00"},
        {settings::kNightEnd, "07:00"},   {settings::kDayLevel, "0"},      {settings::kAutoStart, "0"},
    };
    for (const auto& e : kExpected) EXPECT_EQ(settings::ReadConfString(e.key), e.value) << e.key;
    EXPECT_NE(FileText().find("longitude="), std::string::npos) << FileText();

    s.TurnOff();
    EXPECT_FALSE(s.On());
    EXPECT_EQ(settings::ReadConfString(settings::kSchedule), "0");
    EXPECT_EQ(settings::ReadConfString(settings::kNightLevel), "85");

    schedule::CNightSchedule reloaded;
    reloaded.Load(owner);
    EXPECT_FALSE(reloaded.On());
    EXPECT_FALSE(reloaded.Update().has_value());
}

// The user's "yes" is not "1": off, and left as typed.
TEST_F(NightScheduleTest, AnythingButOneIsOffAndStaysAsTyped)
{
    settings::WriteConfValue(settings::kSchedule, "yes");
    schedule::CNightSchedule s;
    s.Load(owner);
    EXPECT_FALSE(s.On());
    EXPECT_FALSE(s.Update().has_value());
    EXPECT_EQ(settings::ReadConfString(settings::kSchedule), "yes");
}

TEST_F(NightScheduleTest, HandLevelHoldsUntilTheBoundaryThenTheScheduleAnswers)
{
    settings::WriteConfValue(settings::kSchedule, "1");
    settings::WriteConfValue(settings::kLatitude, "0");
    settings::WriteConfValue(settings::kLongitude, "0");
    settings::WriteConfValue(settings::kTransition, "0");
    const schedule::Seconds noon = 1774008000;  // 2026-03-20 12:00 UTC: day on the equator at 0 degrees
    schedule::SetNowForTesting(noon);
    schedule::CNightSchedule s;
    s.Load(owner);
    EXPECT_EQ(s.Update(), 0);
    s.HoldHandLevel(30);
    EXPECT_TRUE(s.Holding());
    EXPECT_FALSE(s.Update().has_value());
    schedule::SetNowForTesting(noon + 6 * 3600 + 20 * 60);  // sunset passed at about 18:11 UTC
    EXPECT_FALSE(s.Holding());
    EXPECT_EQ(s.Update(), 60);
    // A clock set back before the hold ends it too.
    s.HoldHandLevel(30);
    schedule::SetNowForTesting(noon - 3600);
    EXPECT_FALSE(s.Holding());
}

// The hold ends at sunset itself, and from there the level moves from the
// hand level to the schedule's over the rest of the evening transition: no
// jump to the transition's first level, no drop below the hand level.
TEST_F(NightScheduleTest, AHeldLevelHandsBackGentlyFromTheBoundary)
{
    settings::WriteConfValue(settings::kSchedule, "1");
    settings::WriteConfValue(settings::kLatitude, "0");
    settings::WriteConfValue(settings::kLongitude, "0");
    settings::WriteConfValue(settings::kTransition, "30");
    const schedule::Seconds noon = 1774008000;  // sunset at about 18:11 UTC, the fade from 17:56 to 18:26
    schedule::SetNowForTesting(noon);
    schedule::CNightSchedule s;
    s.Load(owner);
    s.HoldHandLevel(50);
    std::vector<int> levels;
    for (schedule::Seconds t = noon + 5 * 3600; t <= noon + 7 * 3600; t += 60) {
        schedule::SetNowForTesting(t);
        if (const std::optional<int> level = s.Update()) levels.push_back(*level);
        else EXPECT_TRUE(levels.empty()) << "held again at " << (t - noon) / 60 << " min past noon";
    }
    // Held until the boundary, then about a quarter of an hour from 50 to 60.
    ASSERT_GE(levels.size(), 50u);
    EXPECT_LE(levels.size(), 55u);
    EXPECT_EQ(levels.front(), 50);
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GE(levels[i], levels[i - 1]) << i;
        EXPECT_LE(levels[i] - levels[i - 1], 2) << i;
    }
    EXPECT_EQ(levels.back(), 60);
    EXPECT_EQ(levels[16], 60);
}

// A clock set back never stretches the pause beyond an hour from then.
TEST_F(NightScheduleTest, PauseLastsAnHourOfTheClock)
{
    const schedule::Seconds start = 1774008000;
    const struct {
        schedule::Seconds after;
        bool over;
    } kCases[] = {{0, false}, {3599, false}, {3600, true}, {-1, false}, {-7200, false}};
    for (const auto& c : kCases) {
        schedule::SetNowForTesting(start);
        schedule::CPause pause;
        pause.Start(owner);
        EXPECT_TRUE(pause.Active());
        schedule::SetNowForTesting(start + c.after);
        EXPECT_EQ(pause.CheckEnd(), c.over) << c.after;
        EXPECT_EQ(pause.Active(), !c.over) << c.after;
        pause.Stop();
    }
    schedule::SetNowForTesting(start);
    schedule::CPause pause;
    pause.Start(owner);
    schedule::SetNowForTesting(start - 7200);
    EXPECT_FALSE(pause.CheckEnd());
    schedule::SetNowForTesting(start - 7200 + 3600);
    EXPECT_TRUE(pause.CheckEnd());
}

TEST(Clock, NowIsTheSystemTimeUnlessSetAndTheOffsetIsWhole)
{
    EXPECT_NEAR(static_cast<double>(schedule::Now()), static_cast<double>(std::time(nullptr)), 5.0);
    schedule::SetNowForTesting(1234567890);
    EXPECT_EQ(schedule::Now(), 1234567890);
    schedule::SetNowForTesting(std::nullopt);
    EXPECT_NE(schedule::Now(), 1234567890);
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = ::GetTimeZoneInformation(&zone);
    const LONG bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
    EXPECT_EQ(schedule::UtcOffsetMinutes(schedule::Now()), -bias);
}

}  // namespace
