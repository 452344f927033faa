// The control panel and the tip in real windows: slider keys, notifications
// and the wheel become a level that the tip shows, the display carries (read
// back with GetDeviceGammaRamp) and the profile keeps or not.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "gdiplus_environment.h"
#include "panel/level_mapping.h"
#include "panel_fixture.h"

namespace {

constexpr wchar_t kTestKey[] = L"应用程序向导生成的本地应用程序-面板测试";

using lumi_test::Pump;

struct TipState {
    std::wstring percent;
    int iconX, iconY, level;
    bool hidden;
};

void ExpectTip(const Form2& tip, const TipState& expected)
{
    EXPECT_EQ(tip.m_strPercent, expected.percent);
    EXPECT_EQ(tip.m_nIconX, expected.iconX);
    EXPECT_EQ(tip.m_nIconY, expected.iconY);
    EXPECT_EQ(tip.m_nLevel, expected.level);
    EXPECT_EQ(tip.m_bHidden, expected.hidden);
}

class PanelTest : public lumi_test::PanelFixture {
protected:
    PanelTest() : PanelFixture(kTestKey) {}
};

TEST_F(PanelTest, NoUsableSavedLevelStoresFortyAndShowsItsAngle)
{
    const std::optional<int> kSaved[] = {std::nullopt, 0, -5};
    for (const std::optional<int>& saved : kSaved) {
        SCOPED_TRACE(saved ? std::to_string(*saved) : "missing");
        TearDown();
        SetUp();
        if (saved) SetSavedPos(*saved);
        Start();
        EXPECT_EQ(SavedPos(), 40);
        EXPECT_EQ(form1->KnobAngle(), -27);
        EXPECT_TRUE(form1->FadeRunning());
        // The knob is set without any notification: the tip keeps its start.
        Pump(100);
        EXPECT_TRUE(form2->m_bHidden);
    }
}

TEST_F(PanelTest, SavedLevelFadesIn)
{
    SetSavedPos(60);
    Start();
    EXPECT_EQ(form1->KnobAngle(), 27);
    FinishFade();
    ExpectDisplayAtLevel(60);
    EXPECT_EQ(SavedPos(), 60);
}

TEST_F(PanelTest, KeysShowApplyAndSave)
{
    struct Case {
        WPARAM key;
        TipState tip;
    };
    // From the start angle -27 (level 40).
    const Case kCases[] = {
        {VK_END, {L"100%", 284, 215, 100, false}},
        {VK_HOME, {L"0%", 115, 215, 0, false}},
        {VK_PRIOR, {L"32%", 112, 49, 32, false}},   // -47 degrees
        {VK_RIGHT, {L"40%", 147, 23, 40, false}},   // -26 degrees
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        Start();
        FinishFade();
        ::SendMessageW(Slider(), WM_KEYDOWN, c.key, 0);
        Pump();
        ExpectTip(*form2, c.tip);
        EXPECT_EQ(SavedPos(), c.tip.level);
        ExpectDisplayAtLevel(c.tip.level);
    }
}

TEST_F(PanelTest, MovingShowsAndAppliesButOnlyMovedSaves)
{
    Start();
    FinishFade();
    ::SendMessageW(Slider(), WM_KEYDOWN, VK_END, 0);  // saves 100
    Pump();
    ::PostMessageW(*form1, WM_SLIDER_MOVING, IDC_LEVEL_SLIDER, 0);
    Pump();
    ExpectTip(*form2, {L"100%", 284, 215, 100, false});
    EXPECT_EQ(SavedPos(), 100);

    // A drag's notifications carry the position; the panel reads the knob.
    ::SendMessageW(Slider(), WM_KEYDOWN, VK_HOME, 0);
    Pump();
    SetSavedPos(77);
    ::PostMessageW(*form1, WM_SLIDER_MOVING, IDC_LEVEL_SLIDER, 12345);
    Pump();
    EXPECT_EQ(form2->m_nLevel, 0);
    EXPECT_EQ(SavedPos(), 77);
    ::PostMessageW(*form1, WM_SLIDER_MOVED, IDC_LEVEL_SLIDER, 12345);
    Pump();
    EXPECT_EQ(SavedPos(), 0);
    ExpectDisplayAtLevel(0);
}

TEST_F(PanelTest, WheelStepsByFiveWithoutSaving)
{
    Start();
    FinishFade();
    struct Step {
        short delta;
        int angle;
        int level;
    };
    // Only the sign of the delta counts.
    const Step kSteps[] = {{-120, -32, 38}, {-1, -37, 36}, {120, -32, 38}, {480, -27, 40}, {240, -22, 41}};
    for (const Step& s : kSteps) {
        ::SendMessageW(*form1, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(s.delta)), 0);
        Pump();
        EXPECT_EQ(form1->KnobAngle(), s.angle) << s.delta;
        EXPECT_EQ(form2->m_nLevel, s.level) << s.delta;
        EXPECT_FALSE(form2->m_bHidden);
        ExpectDisplayAtLevel(s.level);
        EXPECT_EQ(SavedPos(), 40);
    }
}

TEST_F(PanelTest, WheelStopsAtTheEnds)
{
    Start();
    FinishFade();
    ::SendMessageW(Slider(), WM_KEYDOWN, VK_END, 0);
    Pump();
    ::SendMessageW(*form1, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    Pump();
    EXPECT_EQ(form1->KnobAngle(), 135);
    EXPECT_EQ(form2->m_nLevel, 100);
}

TEST_F(PanelTest, TipStaysUntil800msAfterTheLastChange)
{
    Start();
    FinishFade();
    for (int change = 0; change < 3; ++change) {
        ::SendMessageW(*form1, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        Pump(300);
        ASSERT_FALSE(form2->m_bHidden) << "change " << change;
    }
    Pump(300);  // 600 ms after the last change
    EXPECT_FALSE(form2->m_bHidden);
    for (int i = 0; i < 40 && !form2->m_bHidden; ++i) Pump(50);
    EXPECT_TRUE(form2->m_bHidden);
    const DWORD* pixels = form2->Pixels();
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < Form2::kSize.cx * Form2::kSize.cy; ++i)
        ASSERT_EQ(pixels[i], 0u) << "pixel " << i % Form2::kSize.cx << "," << i / Form2::kSize.cx;
}

// A level set by hand during the start-up fade ends it: the next ticks
// neither overwrite it nor flicker back to the fade's own level.
TEST_F(PanelTest, AHandLevelDuringTheFadeEndsIt)
{
    SetSavedPos(80);
    Start();
    Pump(450);  // two ticks: the fade stands low
    ASSERT_TRUE(form1->FadeRunning());
    ::SendMessageW(*form1, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    Pump();
    EXPECT_FALSE(form1->FadeRunning());
    const int wheeled = panel::LevelFromAngle(form1->KnobAngle());
    Pump(1000);  // five more ticks' time
    ExpectDisplayAtLevel(wheeled);
    EXPECT_EQ(SavedPos(), 80);  // the wheel saves nothing
}

// Alt+End "off", then the pause and its end: the level fades back in and the
// filter is on, so one Alt+End turns it off again and one turns it on with
// the knob at the level shown.
TEST_F(PanelTest, OffThenThePauseLeavesTheFilterOnAndOneAltEndTogglesIt)
{
    constexpr WPARAM kAltEnd = 3;
    SetSavedPos(60);
    Start();
    FinishFade();
    ::SendMessageW(*form1, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);  // unsaved
    Pump();
    ::SendMessageW(*form1, WM_HOTKEY, kAltEnd, 0);
    ExpectBaseRamp();
    EXPECT_EQ(form2->m_nLevel, 0);
    form1->TogglePause();
    form1->TogglePause();
    FinishFade();
    const int level = form1->Level();
    ExpectDisplayAtLevel(level);
    ::SendMessageW(*form1, WM_HOTKEY, kAltEnd, 0);
    ExpectBaseRamp();
    ::SendMessageW(*form1, WM_HOTKEY, kAltEnd, 0);
    Pump();
    ExpectDisplayAtLevel(60);
    EXPECT_EQ(form1->KnobAngle(), panel::AngleFromLevel(60));
    EXPECT_EQ(form2->m_nLevel, 60);
}

// Every write failing (a locked desktop, a display turned off) is no
// refusal: no notice, nothing held back; the level arrives when the display
// can be written again and an event asks for it.
TEST_F(PanelTest, FailedWritesAreNoRefusalAndTheLevelArrivesLater)
{
    SetSavedPos(50);
    Start();
    FinishFade();
    SetRampWriteCheckForTesting([](const GammaRamp&) { return false; });
    ::SendMessageW(Slider(), WM_KEYDOWN, VK_END, 0);
    Pump();
    ExpectDisplayAtLevel(50);
    SetRampWriteCheckForTesting({});
    for (const DisplayRamps& d : form1->Filter().State().Displays()) EXPECT_EQ(d.strongestAccepted, 100);
    form1->Filter().State().PutBack();  // the session is unlocked
    ExpectDisplayAtLevel(100);
}

}  // namespace
