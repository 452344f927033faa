// Form1, the control panel: a pill-shaped, always-on-top window at the
// bottom-right of the screen with the logo button, the level slider and the
// articles button. It owns the screen filter and its level state, which it
// starts when the host calls Start, once the panel is on screen (capture,
// ramp tables, the fade of the saved level, the hotkeys). Slider, keys,
// wheel, the hotkeys (Alt+PgUp/PgDn/End, from anywhere), the night
// schedule's timer and the tray menu's pause become events of the level
// state; the panel carries out what each event asks of the knob, the tip
// (Form2), the profile and the timers, whoever sent it.
#pragma once
#include <windows.h>

#include "filter/gamma_adjustment.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "panel/kept_bases.h"
#include "schedule/night_schedule.h"
#include "schedule/one_hour_pause.h"
#include "widgets/bitmap_slider.h"
#include "widgets/image_button.h"

// Posted to the main window the first time in a run a display refuses a
// level; WPARAM is the level it took instead.
constexpr UINT WM_RAMP_REFUSED = WM_USER + 102;

class Form1 : public fw::Dialog {
public:
    // The tip's content disappears this long after the last level change.
    static constexpr UINT_PTR kTimerTipHide = 101;
    static constexpr UINT kTipHideMs = 800;

    Form1();

    // The filter and the fade, and the hotkeys.
    // Before it, the level state ignores every event.
    void Start();

    // The filter the host and the watchers send their events to.
    CScreenFilter& Filter() { return m_filter; }

    // The knob's angle (-135..135), for the host and the tests.
    int KnobAngle() const { return m_slider.GetPos(); }
    bool FadeRunning() const { return m_filter.State().Fading(); }
    // The level chosen (the knob's), also while paused or off.
    int Level() const { return m_filter.State().Knob(); }

    // The keyboard focus to the knob (the panel opened from the keyboard).
    void FocusKnob() { ::SetFocus(m_slider); }

    // The tray menu's night schedule and one-hour pause.
    bool ScheduleOn() const { return m_schedule.On(); }
    void ToggleSchedule();
    bool Paused() const { return m_filter.State().Paused(); }
    void TogglePause();

protected:
    void DoDataExchange() override;
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // A modeless panel is hidden, never ended.
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void LayOut();
    SIZE PanelSize() const;
    void PlaceAtBottomRight();
    void FollowPanel();
    void ConfigureSlider();
    void StartScreenFilter();
    void RegisterHotkeys();

    // What an event of the level state asks for.
    void OnLevelEffects(const LevelEffects& effects);
    void UpdateTip(LevelEffects::Tip tip);
    void FollowFadeTimer();

    LRESULT OnEraseBkgnd(HDC dc);
    void OnTimer(UINT_PTR id);
    void OnScheduleTimer();
    void OnPauseTimer();
    void OnClockJump();
    void OnTipHideTimer();
    void OnLButtonDown();
    LRESULT OnDpiChanged(int dpi, const RECT* suggested);
    void OnMouseWheel(short delta);
    LRESULT OnSliderMoved(bool settled);
    void OnHotKey(WPARAM id);

    fw::Bitmap m_bmpMask;
    fw::Bitmap m_bmpSkin;
    // The DPI of the display the panel is laid out for.
    int m_nDpi = 96;
    CProfileBaseStore m_baseStore;
    CScreenFilter m_filter{&m_baseStore};
    bool m_bFadeTimer = false;
    schedule::CNightSchedule m_schedule;
    schedule::CPause m_pause;
    widgets::CCGdipButton m_btnHome;
    widgets::CCGdipButton m_btnArticles;
    widgets::CBitmapSlider m_slider;
};
