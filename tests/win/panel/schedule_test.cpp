// The night schedule and the pause in the real panel: with the clock set by
// the test, the display (read back with GetDeviceGammaRamp), the knob and
// the tip follow the schedule; a level set by hand holds until the next
// boundary; a pause puts the base ramp back until it ends or is cancelled.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "conf_beside_exe.h"
#include "panel/level_mapping.h"
#include "panel_fixture.h"
#include "schedule/clock.h"

namespace {

using schedule::Seconds;

constexpr wchar_t kTestKey[] = L"应用程序向导生成的本地应用程序-日程测试";
constexpr Seconds kMinute = 60;
constexpr Seconds kHour = 60 * kMinute;
// 2026-03-20 12:00 UTC; the night's hours are written in the local time
// of the machine's time zone, whatever it is.
constexpr Seconds kNoon = 1774008000;

using lumi_test::Pump;
using lumi_test::ConfPath;

// "HH:MM" of the local time at `t`.
std::string LocalClock(Seconds t)
{
    const Seconds local = t + schedule::UtcOffsetMinutes(t) * kMinute;
    const Seconds ofDay = ((local % (24 * kHour)) + 24 * kHour) % (24 * kHour);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / kHour),
                  static_cast<int>(ofDay % kHour / kMinute));
    return text;
}

class ScheduleTest : public lumi_test::PanelFixture {
protected:
    ScheduleTest() : PanelFixture(kTestKey) {}

    void SetUp() override
    {
        PanelFixture::SetUp();
        SetNow(kNoon);
    }

    void TearDown() override
    {
        PanelFixture::TearDown();
        schedule::SetNowForTesting(std::nullopt);
        ::DeleteFileA(ConfPath().c_str());
    }

    // A night from 20:00 to 22:00 local time of the test's day (2 hours
    // either side of noon UTC, shifted into local time), at level 70, day 10.
    static void WriteNightAroundEight(int transition)
    {
        WriteConf({{"schedule", "1"},
                   {"nightStart", LocalClock(kNoon + 8 * kHour)},
                   {"nightEnd", LocalClock(kNoon + 10 * kHour)},
                   {"nightLevel", "70"},
                   {"dayLevel", "10"},
                   {"transition", std::to_string(transition)}});
    }

    static void WriteConf(const std::map<std::string, std::string>& values)
    {
        std::ofstream conf(ConfPath(), std::ios::binary | std::ios::trunc);
        conf << "[conf]\r\n";
        for (const auto& [key, value] : values) conf << key << '=' << value << "\r\n";
    }

    // Moves the clock and tells the panel, as Windows does after a change
    // of the time or a resume.
    void SetNow(Seconds now)
    {
        schedule::SetNowForTesting(now);
        if (form1) {
            ::SendMessageW(*form1, WM_TIMECHANGE, 0, 0);
            Pump();
        }
    }

    // The display, the knob and the tip's content all show `level`.
    void ExpectFollowing(int level)
    {
        ExpectDisplayAtLevel(level);
        EXPECT_EQ(panel::LevelFromAngle(form1->KnobAngle()), panel::LevelFromAngle(panel::AngleFromLevel(level)));
        EXPECT_EQ(form1->Level(), level);
    }

};

TEST_F(ScheduleTest, StartFadesToTheScheduledLevelNotTheSavedOne)
{
    app.WriteProfileInt(settings::kProfileSection, settings::kPos, 30);
    WriteNightAroundEight(0);
    SetNow(kNoon + 9 * kHour);
    Start();
    EXPECT_EQ(form1->KnobAngle(), panel::AngleFromLevel(70));
    FinishFade();
    ExpectFollowing(70);
    EXPECT_EQ(app.GetProfileInt(settings::kProfileSection, settings::kPos, 0), 30);
}

TEST_F(ScheduleTest, DisplayKnobAndTipFollowTheTransitionsMinuteByMinute)
{
    WriteNightAroundEight(30);
    Start();
    FinishFade();
    ExpectFollowing(10);
    const struct {
        Seconds at;
        int level;
    } kSteps[] = {
        {kNoon + 8 * kHour - kMinute, 10}, {kNoon + 8 * kHour, 10},          {kNoon + 8 * kHour + 3 * kMinute, 16},
        {kNoon + 8 * kHour + 15 * kMinute, 40}, {kNoon + 8 * kHour + 30 * kMinute, 70}, {kNoon + 9 * kHour, 70},
        {kNoon + 10 * kHour + 10 * kMinute, 50}, {kNoon + 11 * kHour, 10},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE((step.at - kNoon) / kMinute);
        SetNow(step.at);
        ExpectFollowing(step.level);
        EXPECT_EQ(form2->m_nLevel, step.level);
        EXPECT_EQ(form2->m_strPercent, std::to_wstring(step.level) + L"%");
    }
    // The schedule moves the level without showing the tip.
    EXPECT_TRUE(form2->m_bHidden);
}

// The timer at the change, and the jumps of the clock Windows tells of.
TEST_F(ScheduleTest, TimerTimeChangeAndResumeEachMoveTheLevel)
{
    // Night and day by turns.
    const struct {
        UINT msg;
        WPARAM wp;
        Seconds at;
        int level;
    } kWakeUps[] = {
        {WM_TIMER, schedule::CNightSchedule::kTimerSchedule, kNoon + 8 * kHour, 70},
        {WM_TIMECHANGE, 0, kNoon + 10 * kHour + 30 * kMinute, 10},
        {WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, kNoon + 32 * kHour + 15 * kMinute, 70},
        {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, kNoon + 34 * kHour + 45 * kMinute, 10},
    };
    WriteNightAroundEight(0);
    Start();
    FinishFade();
    for (const auto& w : kWakeUps) {
        SCOPED_TRACE(testing::Message() << "message " << w.msg << ", " << w.wp);
        schedule::SetNowForTesting(w.at);
        ::SendMessageW(*form1, w.msg, w.wp, 0);
        Pump();
        ExpectFollowing(w.level);
    }
}

TEST_F(ScheduleTest, HandSetLevelHoldsUntilTheNextBoundary)
{
    WriteNightAroundEight(0);
    SetNow(kNoon + 8 * kHour + 5 * kMinute);
    Start();
    FinishFade();
    ExpectFollowing(70);
    ::SendMessageW(Slider(), WM_KEYDOWN, VK_HOME, 0);  // level 0 by hand
    Pump();
    ExpectBaseRamp();

    SetNow(kNoon + 9 * kHour + 59 * kMinute);
    ExpectBaseRamp();
    EXPECT_EQ(form1->Level(), 0);
    SetNow(kNoon + 10 * kHour);  // the night ends: the schedule takes over, gently
    ExpectBaseRamp();
    SetNow(kNoon + 10 * kHour + kMinute);
    ExpectFollowing(10);
    SetNow(kNoon + 32 * kHour);  // and goes on at the next night
    ExpectFollowing(70);
}

TEST_F(ScheduleTest, PauseRestoresTheBaseRampUntilItsHourIsOver)
{
    app.WriteProfileInt(settings::kProfileSection, settings::kPos, 60);
    Start();
    FinishFade();
    form1->TogglePause();
    Pump();
    EXPECT_TRUE(form1->Paused());
    ExpectBaseRamp();
    SetNow(kNoon + 59 * kMinute);
    EXPECT_TRUE(form1->Paused());
    ExpectBaseRamp();
    SetNow(kNoon + 60 * kMinute);
    EXPECT_FALSE(form1->Paused());
    EXPECT_TRUE(form1->FadeRunning());
    FinishFade();
    ExpectFollowing(60);
}

TEST_F(ScheduleTest, PauseEndsWhenChosenAgainOrByAHandSetLevel)
{
    app.WriteProfileInt(settings::kProfileSection, settings::kPos, 60);
    Start();
    FinishFade();

    form1->TogglePause();
    form1->TogglePause();
    EXPECT_FALSE(form1->Paused());
    FinishFade();
    ExpectFollowing(60);

    form1->TogglePause();
    ExpectBaseRamp();
    ::SendMessageW(Slider(), WM_KEYDOWN, VK_END, 0);
    Pump();
    EXPECT_FALSE(form1->Paused());
    ExpectFollowing(100);
}

TEST_F(ScheduleTest, ScheduledLevelComesBackAfterAPauseThatSpannedItsChange)
{
    WriteNightAroundEight(0);
    SetNow(kNoon + 7 * kHour + 30 * kMinute);
    Start();
    FinishFade();
    ExpectFollowing(10);
    form1->TogglePause();
    SetNow(kNoon + 8 * kHour + 10 * kMinute);  // night began during the pause
    EXPECT_TRUE(form1->Paused());
    ExpectBaseRamp();
    SetNow(kNoon + 8 * kHour + 31 * kMinute);
    FinishFade();
    ExpectFollowing(70);
}

TEST_F(ScheduleTest, TurningTheScheduleOffBringsBackTheSavedLevel)
{
    app.WriteProfileInt(settings::kProfileSection, settings::kPos, 30);
    WriteNightAroundEight(0);
    SetNow(kNoon + 9 * kHour);
    Start();
    FinishFade();
    ExpectFollowing(70);
    EXPECT_TRUE(form1->ScheduleOn());
    form1->ToggleSchedule();
    EXPECT_FALSE(form1->ScheduleOn());
    ExpectFollowing(30);
    SetNow(kNoon + 11 * kHour);  // no schedule: nothing moves
    ExpectFollowing(30);
    form1->ToggleSchedule();
    EXPECT_TRUE(form1->ScheduleOn());
    ExpectFollowing(10);
}

}  // namespace
