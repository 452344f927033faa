#include "panel/form1.h"

#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <string>

#include "filter/filter_options.h"
#include "framework/app.h"
#include "net/web_pages.h"
#include "panel/form2.h"
#include "panel/level_mapping.h"
#include "panel/level_slider_access.h"
#include "resource.h"
#include "settings/conf_file.h"
#include "settings/keys.h"
#include "settings/profile.h"
#include "settings/site_address.h"
#include "widgets/dpi.h"
#include "widgets/shaped_window.h"

namespace {

constexpr int kFromBottom = 60;
constexpr int kWheelStep = 5;
constexpr int kFullOpacity = 100;
// Where the host goes, relative to the panel, after a drag (at 96 DPI).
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

// Where the controls sit at 96 DPI, in pixels from the panel's top-left
// corner; the slider takes its size from its channel.
constexpr struct {
    int id;
    widgets::Box box;
} kControlPlaces[] = {
    {IDC_HOME, {23, 26, 59, 72}},
    {IDC_ARTICLES, {273, 26, 75, 72}},
    {IDC_LEVEL_SLIDER, {101, 39, 160, 36}},
};

// Slider configuration: knob angles in degrees, margins in pixels at 96 DPI.
constexpr int kSliderMarginLeft = 2;
constexpr int kSliderMarginTop = 3;
constexpr int kSliderMarginRight = 2;
constexpr int kSliderMarginBottom = 0;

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
    m_btnHome.SetAccessibleSource(std::make_unique<widgets::PushButtonSource>(m_btnHome, IDS_HOME_NAME));
    m_btnArticles.SetAccessibleSource(std::make_unique<widgets::PushButtonSource>(m_btnArticles, IDS_ARTICLES_NAME));
    m_slider.SetAccessibleSource(std::make_unique<panel::LevelSliderSource>(m_slider));
}

BOOL Form1::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    widgets::KeepOwnLayoutOnDpiChange(hwnd());
    m_nDpi = widgets::DpiOfWindow(hwnd());
    LayOut();
    PlaceAtBottomRight();
    // Made before its owner: no taskbar button for it meanwhile.
    ::SetWindowLongW(hwnd(), GWL_EXSTYLE, ::GetWindowLongW(hwnd(), GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    m_btnHome.SetImageResource(IDB_LOGO);
    m_btnArticles.SetImageResource(IDB_ARTICLES);
    return TRUE;
}

void Form1::Start()
{
    StartScreenFilter();
    RegisterHotkeys();
}

// The knob goes to the level without any notification: the fade puts the
// level on the displays, and the tip stays empty until something changes.
void Form1::StartScreenFilter()
{
    m_filter.State().SetObserver([this](const LevelEffects& effects) { OnLevelEffects(effects); });
    m_schedule.Load(hwnd());
    m_filter.Start(settings::SavedLevel(), m_schedule.Update());
}

// A combination another program holds already is left to it; the others
// still work.
void Form1::RegisterHotkeys()
{
    if (!HotkeysWanted(settings::ReadConfString(settings::kHotkeys))) return;
    for (const auto& hotkey : kHotkeys)
        ::RegisterHotKey(hwnd(), hotkey.id, MOD_ALT | MOD_NOREPEAT, hotkey.key);
}

// Everything the DPI decides: the outline, the skin, the controls' places
// and sizes, the pictures and the slider. The window's own size (PanelSize)
// and place are the caller's to set, in one move.
void Form1::LayOut()
{
    m_bmpMask.reset(widgets::LoadBitmapForDpi(IDB_PANEL_MASK, m_nDpi, widgets::BitmapUse::Mask));
    m_bmpSkin.reset(widgets::LoadBitmapForDpi(IDB_PANEL_SKIN, m_nDpi));
    {
        fw::ClientDC dc(hwnd());
        widgets::ShapeToMask(m_bmpMask, dc, hwnd());
    }
    for (const auto& control : kControlPlaces)
        widgets::PlaceChild(hwnd(), control.id, control.box, m_nDpi, control.id == IDC_LEVEL_SLIDER);
    m_btnHome.SetDpi(m_nDpi);
    m_btnArticles.SetDpi(m_nDpi);
    ConfigureSlider();
}

// The mask's size at the DPI; without a mask the window keeps its own.
SIZE Form1::PanelSize() const
{
    const SIZE mask = fw::BitmapSize(m_bmpMask);
    if (mask.cx > 0 && mask.cy > 0) return mask;
    RECT window{};
    ::GetWindowRect(hwnd(), &window);
    return SIZE{window.right - window.left, window.bottom - window.top};
}

void Form1::PlaceAtBottomRight()
{
    const SIZE size = PanelSize();
    const int x = ::GetSystemMetrics(SM_CXSCREEN) - size.cx;
    const int y = ::GetSystemMetrics(SM_CYSCREEN) - size.cy - widgets::ScaleForDpi(kFromBottom, m_nDpi);
    // The host shows the panel when it is ready.
    ::SetWindowPos(hwnd(), HWND_TOPMOST, x, y, size.cx, size.cy, SWP_HIDEWINDOW);
}

void Form1::ConfigureSlider()
{
    const auto scaled = [this](int pixels) { return widgets::ScaleForDpi(pixels, m_nDpi); };
    m_slider.SetDpi(m_nDpi);
    m_slider.SetChannelBitmaps(IDB_CHANNEL_NORMAL, IDB_CHANNEL_ACTIVE);
    m_slider.SetThumbBitmaps(IDB_THUMB_NORMAL, IDB_THUMB_ACTIVE);
    m_slider.SetRange(panel::kMinAngle, panel::kMaxAngle);
    m_slider.SetMargins(scaled(kSliderMarginLeft), scaled(kSliderMarginTop), scaled(kSliderMarginRight),
                        scaled(kSliderMarginBottom));
    m_slider.SetPos(m_slider.GetPos());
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
    case WM_SLIDER_MOVING: return OnSliderMoved(false);
    case WM_SLIDER_MOVED:  return OnSliderMoved(true);
    case WM_HOTKEY:        OnHotKey(wp); return 0;
    case WM_DPICHANGED:    return OnDpiChanged(LOWORD(wp), reinterpret_cast<const RECT*>(lp));
    case WM_TIMECHANGE:    OnClockJump(); return 0;
    case WM_POWERBROADCAST:
        if (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND) OnClockJump();
        return TRUE;
    }
    return fw::Dialog::WindowProc(msg, wp, lp);
}

LRESULT Form1::OnEraseBkgnd(HDC dc)
{
    return widgets::PaintSkin(dc, hwnd(), m_bmpSkin.get());
}

// The panel moved to a display of another DPI (or the user changed the
// scaling): it is laid out again at the suggested place, and the tip and
// the host follow as after a drag. Without a suggestion the panel keeps its
// top-left corner as far as it still fits on its display.
LRESULT Form1::OnDpiChanged(int dpi, const RECT* suggested)
{
    RECT panel{};
    ::GetWindowRect(hwnd(), &panel);
    m_nDpi = widgets::UsableDpi(dpi);
    LayOut();
    const SIZE size = PanelSize();
    POINT at{panel.left, panel.top};
    if (suggested) {
        at = POINT{suggested->left, suggested->top};
    } else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (::GetMonitorInfoW(::MonitorFromRect(&panel, MONITOR_DEFAULTTONEAREST), &monitor)) {
            at.x = std::max(std::min<LONG>(at.x, monitor.rcMonitor.right - size.cx), monitor.rcMonitor.left);
            at.y = std::max(std::min<LONG>(at.y, monitor.rcMonitor.bottom - size.cy), monitor.rcMonitor.top);
        }
    }
    ::SetWindowPos(hwnd(), nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (g_pForm2) g_pForm2->SetDpi(m_nDpi);
    FollowPanel();
    ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 0;
}

void Form1::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTimerFadeIn:  m_filter.State().FadeTick(); break;
    case kTimerTipHide: OnTipHideTimer(); break;
    case schedule::CNightSchedule::kTimerSchedule: OnScheduleTimer(); break;
    case schedule::CPause::kTimerPauseEnd:         OnPauseTimer(); break;
    }
}

void Form1::OnScheduleTimer()
{
    if (const std::optional<int> level = m_schedule.Update()) m_filter.State().ScheduleLevel(*level);
}

void Form1::OnPauseTimer()
{
    if (m_pause.CheckEnd()) m_filter.State().EndPause();
}

// The clock jumped (time zone, resume from sleep): the timers were set for
// the old time.
void Form1::OnClockJump()
{
    OnScheduleTimer();
    OnPauseTimer();
}

void Form1::ToggleSchedule()
{
    if (m_schedule.On()) {
        m_schedule.TurnOff();
        m_filter.State().ScheduleOff();
        return;
    }
    m_schedule.TurnOn();
    OnScheduleTimer();
}

// The displays' own ramps for an hour; the level fades back in when the
// hour is over or the user chooses the item again.
void Form1::TogglePause()
{
    if (m_filter.State().Paused()) {
        m_pause.Stop();
        m_filter.State().EndPause();
        return;
    }
    m_pause.Start(hwnd());
    m_filter.State().StartPause();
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
    FollowPanel();
}

void Form1::FollowPanel()
{
    RECT panel{};
    ::GetWindowRect(hwnd(), &panel);
    const auto scaled = [this](int pixels) { return widgets::ScaleForDpi(pixels, m_nDpi); };
    // The tip keeps the place it has beside the panel at start-up (-65, -260
    // at 96 DPI), worked out from the same scaled sizes and distances, so
    // that no rounding moves it by a pixel: right edges together, bottom
    // edges as far apart as their distances from the screen's bottom.
    if (g_pForm2) {
        RECT tip{};
        ::GetWindowRect(*g_pForm2, &tip);
        MoveWithoutResizing(*g_pForm2, panel.right - (tip.right - tip.left),
                            panel.bottom + scaled(kFromBottom) - scaled(Form2::kFromBottom) - (tip.bottom - tip.top));
    }
    if (fw::App::Instance())
        MoveWithoutResizing(fw::App::Instance()->MainWindow(), panel.left + scaled(kHostOffset.x),
                            panel.top + scaled(kHostOffset.y));
}

// Only the sign of the delta counts. The change goes through the same
// notification a drag sends, so it is shown and applied but never saved.
void Form1::OnMouseWheel(short delta)
{
    m_slider.SetPos(m_slider.GetPos() + (delta > 0 ? kWheelStep : -kWheelStep));
    ::SetTimer(hwnd(), kTimerTipHide, kTipHideMs, nullptr);
    ::PostMessageW(hwnd(), WM_SLIDER_MOVING, IDC_LEVEL_SLIDER, 0);
}

// The notifications' parameters are not read: the knob is where the user
// put it.
LRESULT Form1::OnSliderMoved(bool settled)
{
    m_filter.State().HandLevel(panel::LevelFromAngle(m_slider.GetPos()), settled);
    return 0;
}

void Form1::OnHotKey(WPARAM id)
{
    switch (id) {
    case kHotkeyStronger: m_filter.State().HotkeyStep(kHotkeyStep); break;
    case kHotkeyWeaker:   m_filter.State().HotkeyStep(-kHotkeyStep); break;
    case kHotkeyOnOff:    m_filter.State().ToggleOff(); break;
    }
}

void Form1::OnLevelEffects(const LevelEffects& effects)
{
    const CLevelState& state = m_filter.State();
    if (effects.knobMoves) m_slider.SetPos(panel::AngleFromLevel(state.Knob()));
    if (effects.knobMoves || effects.tip != LevelEffects::Tip::Unchanged) widgets::RaiseValueChange(m_slider);
    UpdateTip(effects.tip);
    if (effects.save) settings::SaveLevel(*effects.save);
    // A level set by hand holds against the schedule until its next sunset
    // or sunrise, and ends the pause's hour.
    if (effects.handLevel) m_schedule.HoldHandLevel(state.TipLevel());
    if (!state.Paused()) m_pause.Stop();
    if (effects.refused && fw::App::Instance())
        ::PostMessageW(fw::App::Instance()->MainWindow(), WM_RAMP_REFUSED, static_cast<WPARAM>(*effects.refused), 0);
    FollowFadeTimer();
}

// The tip's icon stands where the knob is when the knob shows the tip's
// level (a drag ends between the angles a level maps to), and at the
// level's own angle otherwise (off shows 0 %).
void Form1::UpdateTip(LevelEffects::Tip tip)
{
    if (tip == LevelEffects::Tip::Unchanged) return;
    if (g_pForm2) {
        const int level = m_filter.State().TipLevel();
        const int angle = !m_filter.State().Off() && panel::LevelFromAngle(m_slider.GetPos()) == level
                              ? m_slider.GetPos()
                              : panel::AngleFromLevel(level);
        const panel::IconPosition icon = panel::IconPositionForAngle(angle);
        g_pForm2->m_strPercent = std::to_wstring(level) + L"%";
        g_pForm2->m_nIconX = icon.x;
        g_pForm2->m_nIconY = icon.y;
        g_pForm2->m_nLevel = level;
        if (tip == LevelEffects::Tip::Shown) g_pForm2->m_bHidden = false;
        g_pForm2->Redraw(kFullOpacity);
    }
    if (tip == LevelEffects::Tip::Shown) ::SetTimer(hwnd(), kTimerTipHide, kTipHideMs, nullptr);
}

// The fade's timer runs exactly while the level state fades.
void Form1::FollowFadeTimer()
{
    const bool fading = m_filter.State().Fading();
    if (fading == m_bFadeTimer) return;
    if (fading) {
        m_bFadeTimer = ::SetTimer(hwnd(), kTimerFadeIn, kFadeInPeriodMs, nullptr) != 0;
    } else {
        ::KillTimer(hwnd(), kTimerFadeIn);
        m_bFadeTimer = false;
    }
}
