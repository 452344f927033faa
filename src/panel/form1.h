// Form1, the control panel: a pill-shaped, always-on-top window at the
// bottom-right of the screen with the logo button, the level slider and the
// articles button. Slider, keys, wheel and the hotkeys (Alt+PgUp/PgDn/End,
// from anywhere) become a filter level that is put on the displays, shown in
// the tip (Form2) and, when the user settles on it, saved as "Pos". Its
// initialisation also starts the screen filter: capture, ramp tables, and
// the start-up fade of the saved level.
#pragma once
#include <windows.h>

#include "filter/fade.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "schedule/night_schedule.h"
#include "widgets/bitmap_slider.h"
#include "widgets/image_button.h"

class Form1 : public fw::Dialog {
public:
    // The tip's content disappears this long after the last level change.
    static constexpr UINT_PTR kTimerTipHide = 101;
    static constexpr UINT kTipHideMs = 800;

    Form1();

    // The knob's angle (-135..135), for the host and the tests.
    int KnobAngle() const { return m_slider.GetPos(); }
    bool FadeRunning() const { return m_bFadeRunning; }
    // Puts the level shown back on the displays (after a cancelled end of
    // the session restored the base ramps); nothing while the filter is off.
    void ReapplyLevel();

    // The tray menu's night schedule and one-hour pause.
    bool ScheduleOn() const { return m_schedule.On(); }
    void ToggleSchedule();
    bool Paused() const { return m_pause.Active(); }
    void TogglePause();
    // The level last put on the displays, or shown while paused.
    int Level() const { return m_nLevel; }

protected:
    void DoDataExchange() override;
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // A modeless panel is hidden, never ended.
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void PlaceAtBottomRight();
    void ConfigureSlider();
    void StartScreenFilter();
    void StartFade();
    void SendStartupUsageEvents();
    void RegisterHotkeys();

    LRESULT OnEraseBkgnd(HDC dc);
    void OnTimer(UINT_PTR id);
    void OnFadeTick();
    int FadeTarget() const;
    void OnScheduleTimer();
    void OnPauseTimer();
    void OnClockJump();
    void FollowSchedule(int level);
    void EndPause();
    void TakeHandLevel();
    void OnTipHideTimer();
    void OnLButtonDown();
    void OnMouseWheel(short delta);
    LRESULT OnSliderMoving();
    LRESULT OnSliderMoved();
    void OnHotKey(WPARAM id);
    void StepLevel(int delta);
    void ToggleFilter();
    void StopFade();
    // The steps every level change on the slider runs; returns the level.
    int ChangeLevel();
    // Shows `level` in the tip with the icon at `angle`.
    void ShowInTip(int level, int angle);
    // The tip's text, icon and level; whether it shows is left as it is.
    void SetTipContent(int level, int angle);
    void ApplyLevel(int level);

    fw::Bitmap m_bmpMask;
    RECT m_rcWindow{};
    CFadeIn m_fade;
    bool m_bFadeRunning = false;
    // The start-up fade climbs to the saved level read on every tick; the
    // fade after a pause, and one under the schedule, to m_nLevel.
    bool m_bFadeReadsSaved = false;
    // The level last put on the displays by the user or the start-up.
    int m_nLevel = 0;
    // Turned off by the hotkey: the displays show their base ramps.
    bool m_bFilterOff = false;
    schedule::CNightSchedule m_schedule;
    schedule::CPause m_pause;
    widgets::CCGdipButton m_btnHome;
    widgets::CCGdipButton m_btnArticles;
    widgets::CBitmapSlider m_slider;
};

// The control panel, set once by the host and never cleared.
extern Form1* g_pForm1;
