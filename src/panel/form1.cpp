#include "panel/form1.h"

#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <string>

#include "filter/filter_options.h"
#include "filter/gamma_adjustment.h"
#include "filter/ramp_table.h"
#include "framework/app.h"
#include "net/startup_statistics.h"
#include "net/web_pages.h"
#include "panel/form2.h"
#include "panel/level_mapping.h"
#include "resource.h"
#include "settings/conf_file.h"
#include "settings/keys.h"
#include "settings/site_address.h"
#include "widgets/shaped_window.h"

Form1* g_pForm1 = nullptr;

namespace {

constexpr int kFromBottom = 60;
constexpr int kDefaultLevel = 40;
constexpr int kWheelStep = 5;
constexpr int kFullOpacity = 100;
// Where the tip and the host go, relative to the panel, after a drag.
constexpr POINT kTipOffset{-65, -260};
constexpr POINT kHostOffset{60, 95};
constexpr char kArticlesPath[] = "/plus/list.php?tid=5";

// Alt+PgUp / Alt+PgDn step the level, Alt+End turns the filter off and on.
constexpr int kHotkeyStronger = 1;
constexpr int kHotkeyWeaker = 2;
constexpr int kHotkeyOnOff = 3;
constexpr int kHotkeyStep = 10;
constexpr struct {
    int id;
    UINT key;
} kHotkeys[] = {{kHotkeyStronger, VK_PRIOR}, {kHotkeyWeaker, VK_NEXT}, {kHotkeyOnOff, VK_END}};

// Slider configuration: knob angles in degrees, margins in pixels.
constexpr int kSliderMarginLeft = 2;
constexpr int kSliderMarginTop = 3;
constexpr int kSliderMarginRight = 2;
constexpr int kSliderMarginBottom = 0;

int SavedLevel()
{
    return fw::App::Instance()->GetProfileInt(settings::kProfileSection, settings::kPos, 0);
}

void SaveLevel(int level)
{
    fw::App::Instance()->WriteProfileInt(settings::kProfileSection, settings::kPos, level);
}

void OpenPage(const std::wstring& url)
{
    net::OpenWebPage(url);
}

void MoveWithoutResizing(HWND hwnd, int x, int y)
{
    if (hwnd) ::SetWindowPos(hwnd, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
}

}  // namespace

Form1::Form1() : fw::Dialog(IDD_FORM1) {}

void Form1::DoDataExchange()
{
    m_btnHome.SubclassDlgItem(hwnd(), IDC_HOME);
    m_btnArticles.SubclassDlgItem(hwnd(), IDC_ARTICLES);
    m_slider.SubclassDlgItem(hwnd(), IDC_LEVEL_SLIDER);
}

BOOL Form1::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    m_bmpMask.reset(::LoadBitmapW(fw::App::ResourceModule(), MAKEINTRESOURCEW(IDB_PANEL_MASK)));
    {
        fw::ClientDC dc(hwnd());
        widgets::SetRegionFromMask(m_bmpMask, dc, hwnd());
    }
    PlaceAtBottomRight();
    m_btnHome.SetImageResource(IDR_PNG_LOGO);
    m_btnArticles.SetImageResource(IDR_PNG_ARTICLES);
    ConfigureSlider();
    StartScreenFilter();

    int level = SavedLevel();
    if (level <= 0) {
        level = kDefaultLevel;
        SaveLevel(level);
    }
    m_schedule.Load(hwnd());
    const std::optional<int> scheduled = m_schedule.Update();
    if (scheduled) level = *scheduled;
    m_nLevel = level;
    StartFade();
    m_bFadeReadsSaved = !scheduled;
    RegisterHotkeys();
    // Only the knob moves: the fade puts the level on the display, and the
    // tip stays empty until the user changes something.
    m_slider.SetPos(panel::AngleFromLevel(level));
    SendStartupUsageEvents();
    return TRUE;
}

// A combination another program holds already is left to it; the others
// still work.
void Form1::RegisterHotkeys()
{
    if (!HotkeysWanted(settings::ReadConfString(settings::kHotkeys))) return;
    for (const auto& hotkey : kHotkeys)
        ::RegisterHotKey(hwnd(), hotkey.id, MOD_ALT | MOD_NOREPEAT, hotkey.key);
}

void Form1::PlaceAtBottomRight()
{
    ::GetWindowRect(hwnd(), &m_rcWindow);
    const int w = m_rcWindow.right - m_rcWindow.left;
    const int h = m_rcWindow.bottom - m_rcWindow.top;
    const int x = ::GetSystemMetrics(SM_CXSCREEN) - w;
    const int y = ::GetSystemMetrics(SM_CYSCREEN) - h - kFromBottom;
    // The host shows the panel when it is ready.
    ::SetWindowPos(hwnd(), HWND_TOPMOST, x, y, w, h, SWP_HIDEWINDOW);
}

void Form1::ConfigureSlider()
{
    m_slider.SetChannelBitmaps(IDB_CHANNEL_NORMAL, IDB_CHANNEL_ACTIVE);
    m_slider.SetThumbBitmaps(IDB_THUMB_NORMAL, IDB_THUMB_ACTIVE);
    m_slider.SetRange(panel::kMinAngle, panel::kMaxAngle);
    m_slider.SetMargins(kSliderMarginLeft, kSliderMarginTop, kSliderMarginRight, kSliderMarginBottom);
}

void Form1::StartScreenFilter()
{
    CGammaAdjustment::Instance();
    if (CaptureBaseRamp()) BuildRampTable();
}

void Form1::StartFade()
{
    m_fade = CFadeIn{};
    m_bFadeReadsSaved = false;
    m_bFadeRunning = ::SetTimer(hwnd(), kTimerFadeIn, kFadeInPeriodMs, nullptr) != 0;
}

// The start-up usage events go out from here, on the GUI thread, while the
// panel initialises; the requests' time-outs bound the wait.
void Form1::SendStartupUsageEvents()
{
    net::SendStartupEvents();
}

bool Form1::OnCommand(UINT id, UINT code, HWND control)
{
    // The buttons also report focus changes; only a click opens a page.
    if (code != BN_CLICKED) return fw::Dialog::OnCommand(id, code, control);
    switch (id) {
    case IDC_HOME:
        if (g_pForm2) g_pForm2->Redraw(kFullOpacity);
        OpenPage(settings::SitePage(""));
        return true;
    case IDC_ARTICLES:
        if (g_pForm2) g_pForm2->Redraw(kFullOpacity);
        OpenPage(settings::SitePage(kArticlesPath));
        return true;
    }
    return fw::Dialog::OnCommand(id, code, control);
}

void Form1::OnOK()
{
    ::ShowWindow(hwnd(), SW_HIDE);
}

void Form1::OnCancel()
{
    ::ShowWindow(hwnd(), SW_HIDE);
}

LRESULT Form1::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND:    return OnEraseBkgnd(reinterpret_cast<HDC>(wp));
    case WM_TIMER:         OnTimer(static_cast<UINT_PTR>(wp)); return 0;
    case WM_LBUTTONDOWN:   OnLButtonDown(); break;
    case WM_MOUSEWHEEL:    OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wp)); break;
    case WM_SLIDER_MOVING: return OnSliderMoving();
    case WM_SLIDER_MOVED:  return OnSliderMoved();
    case WM_HOTKEY:        OnHotKey(wp); return 0;
    case WM_TIMECHANGE:    OnClockJump(); return 0;
    case WM_POWERBROADCAST:
        if (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND) OnClockJump();
        return TRUE;
    }
    return fw::Dialog::WindowProc(msg, wp, lp);
}

LRESULT Form1::OnEraseBkgnd(HDC dc)
{
    return widgets::PaintSkin(dc, hwnd(), IDB_PANEL_SKIN);
}

void Form1::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTimerFadeIn:  OnFadeTick(); break;
    case kTimerTipHide: OnTipHideTimer(); break;
    case schedule::CNightSchedule::kTimerSchedule: OnScheduleTimer(); break;
    case schedule::CPause::kTimerPauseEnd:         OnPauseTimer(); break;
    }
}

// The saved level is read on every tick, so a level the user saves while
// the fade runs becomes its target from the next tick on.
void Form1::OnFadeTick()
{
    CGammaAdjustment::Instance();
    const FadeTick tick = m_fade.Step(FadeTarget());
    if (tick.level) ApplyFilterLevel(*tick.level);
    if (tick.finished) {
        ::KillTimer(hwnd(), kTimerFadeIn);
        m_bFadeRunning = false;
    }
}

int Form1::FadeTarget() const
{
    return m_bFadeReadsSaved ? SavedLevel() : m_nLevel;
}

void Form1::OnScheduleTimer()
{
    if (const std::optional<int> level = m_schedule.Update()) FollowSchedule(*level);
}

void Form1::OnPauseTimer()
{
    if (m_pause.CheckEnd()) StartFade();
}

// The clock jumped (time zone, resume from sleep): the timers were set for
// the old time.
void Form1::OnClockJump()
{
    OnScheduleTimer();
    OnPauseTimer();
}

// The knob and the tip's content follow; the tip is not shown for it. While
// a fade runs or a pause holds, the level waits for them.
void Form1::FollowSchedule(int level)
{
    m_nLevel = level;
    m_bFilterOff = false;
    const int angle = panel::AngleFromLevel(level);
    m_slider.SetPos(angle);
    if (g_pForm2) {
        SetTipContent(level, angle);
        g_pForm2->Redraw(kFullOpacity);
    }
    if (!m_bFadeRunning && !m_pause.Active()) ApplyFilterLevel(level);
}

void Form1::ToggleSchedule()
{
    if (m_schedule.On()) {
        m_schedule.TurnOff();
        // The level chosen by hand comes back.
        const int level = std::clamp(SavedLevel(), kMinFilterLevel, kMaxFilterLevel);
        m_bFadeReadsSaved = true;
        FollowSchedule(level);
        return;
    }
    m_schedule.TurnOn();
    m_bFadeReadsSaved = false;
    if (const std::optional<int> level = m_schedule.Update()) FollowSchedule(*level);
}

// The base ramps go back for an hour; the level returns with a fade when
// the hour is over or the user chooses the item again.
void Form1::TogglePause()
{
    if (m_pause.Active()) {
        m_pause.Stop();
        StartFade();
        return;
    }
    StopFade();
    m_pause.Start(hwnd());
    RestoreBaseRamp();
}

// A level set by hand ends a pause and the fade that follows one, and holds
// against the schedule until its next sunset or sunrise.
void Form1::TakeHandLevel()
{
    m_pause.Stop();
    if (!m_bFadeReadsSaved) StopFade();
    m_schedule.HoldHandLevel();
}

void Form1::OnTipHideTimer()
{
    if (g_pForm2) {
        g_pForm2->m_bHidden = true;
        g_pForm2->Redraw(kFullOpacity);
    }
    ::KillTimer(hwnd(), kTimerTipHide);
}

// A press on the bare body moves the panel; the tip and the host follow
// once the user lets go, not during the drag.
void Form1::OnLButtonDown()
{
    widgets::DragWithMouse(hwnd());
    RECT panel{};
    ::GetWindowRect(hwnd(), &panel);
    if (g_pForm2) MoveWithoutResizing(*g_pForm2, panel.left + kTipOffset.x, panel.top + kTipOffset.y);
    MoveWithoutResizing(fw::App::Instance()->MainWindow(), panel.left + kHostOffset.x, panel.top + kHostOffset.y);
}

// Only the sign of the delta counts. The change goes through the same
// notification a drag sends, so it is shown and applied but never saved.
void Form1::OnMouseWheel(short delta)
{
    m_slider.SetPos(m_slider.GetPos() + (delta > 0 ? kWheelStep : -kWheelStep));
    ::SetTimer(hwnd(), kTimerTipHide, kTipHideMs, nullptr);
    ::PostMessageW(hwnd(), WM_SLIDER_MOVING, IDC_LEVEL_SLIDER, 0);
}

LRESULT Form1::OnSliderMoving()
{
    TakeHandLevel();
    ChangeLevel();
    return 0;
}

LRESULT Form1::OnSliderMoved()
{
    TakeHandLevel();
    SaveLevel(ChangeLevel());
    return 0;
}

void Form1::OnHotKey(WPARAM id)
{
    TakeHandLevel();
    switch (id) {
    case kHotkeyStronger: StepLevel(kHotkeyStep); break;
    case kHotkeyWeaker:   StepLevel(-kHotkeyStep); break;
    case kHotkeyOnOff:    ToggleFilter(); break;
    }
}

// Like a key on the slider: the knob moves, the tip shows the level, and
// the level is saved.
void Form1::StepLevel(int delta)
{
    const int level = SteppedLevel(m_nLevel, delta);
    const int angle = panel::AngleFromLevel(level);
    m_slider.SetPos(angle);
    ShowInTip(level, angle);
    ApplyLevel(level);
    SaveLevel(level);
}

// Off puts the base ramps back and shows 0% without saving anything; on
// brings the saved level back.
void Form1::ToggleFilter()
{
    StopFade();
    if (m_bFilterOff) {
        const int level = std::clamp(SavedLevel(), kMinFilterLevel, kMaxFilterLevel);
        ShowInTip(level, panel::AngleFromLevel(level));
        ApplyLevel(level);
        return;
    }
    ShowInTip(kMinFilterLevel, panel::kMinAngle);
    RestoreBaseRamp();
    m_bFilterOff = true;
}

void Form1::StopFade()
{
    if (!m_bFadeRunning) return;
    ::KillTimer(hwnd(), kTimerFadeIn);
    m_bFadeRunning = false;
}

void Form1::ReapplyLevel()
{
    if (!m_bFilterOff && !m_pause.Active()) ApplyFilterLevel(m_nLevel);
}

int Form1::ChangeLevel()
{
    const int angle = m_slider.GetPos();
    const int level = panel::LevelFromAngle(angle);
    ShowInTip(level, angle);
    ApplyLevel(level);
    return level;
}

void Form1::SetTipContent(int level, int angle)
{
    const panel::IconPosition icon = panel::IconPositionForAngle(angle);
    g_pForm2->m_strPercent = std::to_wstring(level) + L"%";
    g_pForm2->m_nIconX = icon.x;
    g_pForm2->m_nIconY = icon.y;
    g_pForm2->m_nLevel = level;
}

void Form1::ShowInTip(int level, int angle)
{
    if (g_pForm2) {
        SetTipContent(level, angle);
        g_pForm2->m_bHidden = false;
        g_pForm2->Redraw(kFullOpacity);
    }
    ::SetTimer(hwnd(), kTimerTipHide, kTipHideMs, nullptr);
}

void Form1::ApplyLevel(int level)
{
    m_nLevel = level;
    m_bFilterOff = false;
    ApplyFilterLevel(level);
}
