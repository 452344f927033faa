#include "tray/lumivane_dlg.h"

#include <windowsx.h>

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>

#include "filter/filter_options.h"
#include "framework/app.h"
#include "framework/resource_language.h"
#include "framework/visual_styles.h"
#include "net/startup_statistics.h"
#include "net/update_check.h"
#include "net/web_pages.h"
#include "panel/form1.h"
#include "panel/form2.h"
#include "resource.h"
#include "settings/conf_file.h"
#include "settings/keys.h"
#include "settings/site_address.h"
#include "tray/about_dlg.h"
#include "tray/auto_start.h"
#include "tray/exit_message.h"
#include "tray/warning_text.h"
#include "widgets/dpi.h"
#include "widgets/shaped_window.h"

namespace {

constexpr wchar_t kTrayTip[] = L"Lumivane";
constexpr wchar_t kRefusedTitle[] = L"Lumivane";
constexpr char kArticlePath[] = "/a/lumivane/2016/0111/49.html";
constexpr char kDismissed[] = "1";
constexpr char kNotDismissed[] = "0";
constexpr UINT kSysCommandMask = 0xFFF0;
// Where the popup appears the first time, from the screen's bottom-right.
constexpr int kPopupFromRight = 50;
constexpr int kPopupFromBottom = 40;
// Where the popup's controls sit at 96 DPI, in pixels from its corner.
constexpr struct {
    int id;
    widgets::Box box;
} kPopupControls[] = {{IDC_POPUP_CLOSE, {205, 0, 37, 39}}, {IDC_WARNING_TEXT, tray::kWarningTextBox}};

}  // namespace

CLumivaneDlg::CLumivaneDlg() : fw::Dialog(IDD_LUMIVANE_DIALOG) {}

void CLumivaneDlg::DoDataExchange()
{
    m_btnClose.SubclassDlgItem(hwnd(), IDC_POPUP_CLOSE);
    m_stcWarning.SubclassDlgItem(hwnd(), IDC_WARNING_TEXT);
}

// The program's first window: the panel, shown and painted before the host
// itself is made. Until the host exists it has no owner, so it is a tool
// window (no taskbar button meanwhile).
void CLumivaneDlg::ShowPanel()
{
    if (m_pForm1) return;
    m_pForm1 = new Form1;
    m_pForm1->Create(IDD_FORM1);
    ::ShowWindow(*m_pForm1, SW_SHOWNORMAL);
    ::RedrawWindow(*m_pForm1, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL CLumivaneDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    // The panel then belongs to the host, as the tip does: it goes with it.
    ShowPanel();
    ::SetWindowLongPtrW(*m_pForm1, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hwnd()));

    // Loaded here, after the panel: the start does not wait for it.
    m_hIcon = ::LoadIconW(fw::App::ResourceModule(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    AddAboutItem();
    ::SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    m_menuTray.reset(fw::LoadLocalizedMenu(IDR_MENU_TRAY));
    m_uExitRequest = ::RegisterWindowMessageW(kExitMessageName);

    // No taskbar button: the host lives in the notification area.
    const LONG exStyle = ::GetWindowLongW(hwnd(), GWL_EXSTYLE);
    ::SetWindowLongW(hwnd(), GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);

    ShapeAsPopup();
    const std::string shown = settings::ReadConfString(settings::kMshow);
    if (shown == kDismissed) m_nPopupDismissed = 1;
    else if (shown == kNotDismissed) m_nPopupDismissed = 0;

    // Out of sight while keeping its visible state.
    ::MoveWindow(hwnd(), 0, 0, 0, 0, TRUE);
    ::PostMessageW(hwnd(), WM_PANEL_SHOWN, 0, 0);
    return TRUE;
}

// Posted after the panel's first paint, so that its window reaches the
// screen before this runs: the network, the tip, the filter with its fade,
// the tray icon and the watchers come after it. The usage events and the
// update check start first, each on a thread of its own, so that nothing
// else of the start delays them; once the tip's window is shown, both have
// begun.
void CLumivaneDlg::OnPanelShown()
{
    net::SendStartupEvents();
    StartUpdateCheck();
    m_pForm2 = new Form2;
    m_pForm2->Create(IDD_FORM2);
    g_pForm2 = m_pForm2;
    m_pForm1->Start();
    AddTrayIcon();
    WatchDisplays();
    ApplyAutoStart();
    ::SetTimer(hwnd(), kTimerAutoHide, kAutoHideMs, nullptr);
}

void CLumivaneDlg::ShowAboutBox()
{
    const fw::VisualStyles themed(fw::App::ResourceModule(), IDR_VISUAL_STYLES);
    CAboutDlg().DoModal();
}

void CLumivaneDlg::AddAboutItem()
{
    HMENU system = ::GetSystemMenu(hwnd(), FALSE);
    const std::wstring text = fw::LoadText(IDS_ABOUTBOX);
    if (!system || text.empty()) return;
    ::AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(system, MF_STRING, IDM_ABOUTBOX, text.c_str());
}

// conf.ini is the authority: the Run value is rewritten or deleted at every
// start, so a moved executable or a hand-edited setting takes effect.
void CLumivaneDlg::ApplyAutoStart()
{
    m_bAutoStart = tray::AutoStartWanted();
    if (m_bAutoStart) tray::EnableAutoStart();
    else tray::DisableAutoStart();
}

void CLumivaneDlg::AddTrayIcon()
{
    m_trayIcon.Add(hwnd(), kTrayIconId, WM_TRAYNOTIFY, m_hIcon, kTrayTip);
}

void CLumivaneDlg::ShapeAsPopup()
{
    widgets::KeepOwnLayoutOnDpiChange(hwnd());
    m_nDpi = widgets::DpiOfWindow(hwnd());
    LayOutPopup();
    ::SendDlgItemMessageW(hwnd(), IDC_WARNING_TEXT, WM_SETFONT, reinterpret_cast<WPARAM>(m_hWarningFont), TRUE);
    ::SetDlgItemTextW(hwnd(), IDC_WARNING_TEXT, fw::LoadText(IDS_WARNING_TEXT).c_str());
    ::GetWindowRect(hwnd(), &m_rcPopup);
}

// Everything of the popup the DPI decides: its outline and skin, the close
// button's and the text's places, the text's font.
void CLumivaneDlg::LayOutPopup()
{
    m_bmpMask.reset(widgets::LoadBitmapForDpi(IDB_POPUP_MASK, m_nDpi, widgets::BitmapUse::Mask));
    m_bmpSkin.reset(widgets::LoadBitmapForDpi(IDB_POPUP_SKIN, m_nDpi));
    {
        fw::WindowDC dc(hwnd());
        widgets::SetRegionFromMask(m_bmpMask, dc, hwnd(), m_nDpi);
    }
    for (const auto& control : kPopupControls) widgets::PlaceChild(hwnd(), control.id, control.box, m_nDpi);
    m_btnClose.SetDpi(m_nDpi);
    const HFONT previous = m_hWarningFont;
    m_hWarningFont = tray::CreateWarningFont(m_nDpi);
    if (previous) {
        ::SendDlgItemMessageW(hwnd(), IDC_WARNING_TEXT, WM_SETFONT, reinterpret_cast<WPARAM>(m_hWarningFont), TRUE);
        ::DeleteObject(previous);
    }
}

// The host moved to a display of another DPI, or the panel took it along:
// the popup is laid out again and keeps its place. Until it is first shown
// it stays out of sight, at no size.
void CLumivaneDlg::OnDpiChanged(int dpi, const RECT* suggested)
{
    RECT before{};
    ::GetWindowRect(hwnd(), &before);
    m_nDpi = widgets::UsableDpi(dpi);
    LayOutPopup();
    ::GetWindowRect(hwnd(), &m_rcPopup);
    const RECT& kept = m_bPopupPlaced ? m_rcPopup : before;
    const POINT at = suggested ? POINT{suggested->left, suggested->top} : POINT{before.left, before.top};
    ::SetWindowPos(hwnd(), nullptr, at.x, at.y, kept.right - kept.left, kept.bottom - kept.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

// Ramps that Windows or another program resets get the level back; a
// display that refuses a level is told of in a balloon.
void CLumivaneDlg::WatchDisplays()
{
    CScreenFilter& filter = m_pForm1->Filter();
    m_displayWatch.Start(hwnd(), GammaCheckSeconds(settings::ReadConfString(settings::kGammaCheck)), filter);
    if (FullScreenWatchWanted(settings::ReadConfString(settings::kFullScreenPause)))
        m_fullScreenWatch.Start(hwnd(), filter);
}

// The update check runs on a thread of its own; it shares nothing with this
// thread and nobody waits for it.
void CLumivaneDlg::StartUpdateCheck()
{
    net::StartUpdateCheck();
}

bool CLumivaneDlg::OnCommand(UINT id, UINT code, HWND control)
{
    switch (id) {
    case IDC_POPUP_CLOSE:
        if (code == BN_CLICKED) ClosePopupForGood();
        return true;
    case IDC_WARNING_TEXT:
        if (code == STN_CLICKED) OpenArticle();
        return true;
    case ID_TRAY_EXIT:      Exit();
    case ID_TRAY_AUTOSTART: ToggleAutoStart(); return true;
    case ID_TRAY_SCHEDULE:  m_pForm1->ToggleSchedule(); return true;
    case ID_TRAY_PAUSE:     m_pForm1->TogglePause(); return true;
    }
    return fw::Dialog::OnCommand(id, code, control);
}

bool CLumivaneDlg::OnUpdateCommand(const fw::CmdUI& ui)
{
    switch (ui.id()) {
    case ID_TRAY_AUTOSTART: ui.SetCheck(m_bAutoStart != FALSE); return true;
    case ID_TRAY_SCHEDULE:  ui.SetCheck(m_pForm1->ScheduleOn()); return true;
    case ID_TRAY_PAUSE:     ui.SetCheck(m_pForm1->Paused()); return true;
    }
    return false;
}

void CLumivaneDlg::OnOK()
{
    ::ShowWindow(hwnd(), SW_HIDE);
}

void CLumivaneDlg::OnCancel()
{
    ::ShowWindow(hwnd(), SW_HIDE);
}

LRESULT CLumivaneDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (m_trayIcon.OnShellRestart(msg)) return 0;
    if (msg == m_uExitRequest && msg != 0) {
        // The setup or the uninstaller asks us to end. Posted, so that its
        // broadcast gets its answer before this process goes away.
        ::PostMessageW(hwnd(), WM_COMMAND, ID_TRAY_EXIT, 0);
        return 0;
    }
    LRESULT watched = 0;
    if (m_fullScreenWatch.OnMessage(msg, wp, lp, watched)) return watched;
    if (m_displayWatch.OnMessage(msg, wp, lp, watched)) return watched;
    switch (msg) {
    case WM_TRAYNOTIFY:     return OnTrayNotify(wp, lp);
    case WM_TIMER:
        if (wp == kTimerAutoHide) OnAutoHideTimer();
        break;
    case WM_SYSCOMMAND:
        if ((wp & kSysCommandMask) == IDM_ABOUTBOX) { ShowAboutBox(); return 0; }
        break;
    case WM_QUERYDRAGICON:  return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_ERASEBKGND:     return widgets::PaintSkin(reinterpret_cast<HDC>(wp), hwnd(), m_bmpSkin.get());
    case WM_DPICHANGED:     OnDpiChanged(LOWORD(wp), reinterpret_cast<const RECT*>(lp)); return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: return OnCtlColor(reinterpret_cast<HDC>(wp));
    case WM_NCHITTEST:      return widgets::BodyAsCaption(fw::Dialog::WindowProc(msg, wp, lp));
    case WM_RAMP_REFUSED:   ShowRefusedBalloon(static_cast<int>(wp)); return 0;
    case WM_PANEL_SHOWN:    OnPanelShown(); return 0;
    case WM_QUERYENDSESSION: Level().SessionEnding(); return TRUE;
    case WM_ENDSESSION:     OnEndSession(wp != FALSE); return 0;
    case WM_DESTROY:
        m_fullScreenWatch.Stop();
        m_displayWatch.Stop();
        m_trayIcon.Remove();
        break;
    }
    return fw::Dialog::WindowProc(msg, wp, lp);
}

// A left click shows the panel, a right click the menu, as ever. From the
// keyboard (Win+B, the arrows), Enter or Space shows the panel with the knob
// focused, and Shift+F10 or the menu key the menu. A version 4 shell sends
// WM_CONTEXTMENU for a right click too: the menu then opens on that alone.
LRESULT CLumivaneDlg::OnTrayNotify(WPARAM wp, LPARAM lp)
{
    UINT id = 0, event = 0;
    m_trayIcon.Decode(wp, lp, &id, &event);
    if (id != kTrayIconId) return 0;
    switch (event) {
    case WM_LBUTTONUP: ShowPanelAndPopup(); break;
    case WM_RBUTTONUP:
        if (!m_trayIcon.Version4()) ShowTrayMenu();
        break;
    case WM_CONTEXTMENU: ShowTrayMenu(POINT{GET_X_LPARAM(wp), GET_Y_LPARAM(wp)}); break;
    case NIN_KEYSELECT:
        ShowPanelAndPopup();
        m_pForm1->FocusKnob();
        break;
    }
    return 1;
}

void CLumivaneDlg::ShowPanelAndPopup()
{
    ::SetTimer(hwnd(), kTimerAutoHide, kAutoHideMs, nullptr);
    ::ShowWindow(*m_pForm1, SW_SHOWNORMAL);
    ::SetForegroundWindow(*m_pForm1);
    if (m_nPopupDismissed == 1) return;
    // Placed once per run: a popup the user dragged elsewhere stays there.
    if (!m_bPopupPlaced) {
        const int w = m_rcPopup.right - m_rcPopup.left, h = m_rcPopup.bottom - m_rcPopup.top;
        const int x = ::GetSystemMetrics(SM_CXSCREEN) - w - widgets::ScaleForDpi(kPopupFromRight, m_nDpi);
        const int y = ::GetSystemMetrics(SM_CYSCREEN) - h - widgets::ScaleForDpi(kPopupFromBottom, m_nDpi);
        ::SetWindowPos(hwnd(), HWND_TOPMOST, x, y, w, h, SWP_HIDEWINDOW);
        m_btnClose.SetImageResource(IDR_PNG_CLOSE);
        m_bPopupPlaced = TRUE;
    }
    ::ShowWindow(hwnd(), SW_SHOWNORMAL);
}

void CLumivaneDlg::ShowTrayMenu(std::optional<POINT> anchor)
{
    POINT cursor{};
    if (anchor) cursor = *anchor;
    else ::GetCursorPos(&cursor);
    // Only a menu whose owner is in the foreground closes when the user
    // clicks elsewhere.
    ::SetForegroundWindow(hwnd());
    HMENU menu = ::GetSubMenu(m_menuTray, 0);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_VERTICAL, cursor.x, cursor.y, 0,
                     fw::App::Instance()->MainWindow(), nullptr);
    ::PostMessageW(hwnd(), WM_NULL, 0, 0);
}

// None of the program's windows in the foreground: the user has turned to
// something else. The timer stops, so a hidden program does not wake up.
void CLumivaneDlg::OnAutoHideTimer()
{
    const HWND foreground = ::GetForegroundWindow();
    if (foreground == hwnd() || foreground == m_pForm1->hwnd() || foreground == m_pForm2->hwnd()) return;
    ::KillTimer(hwnd(), kTimerAutoHide);
    ::ShowWindow(hwnd(), SW_HIDE);
    ::ShowWindow(*m_pForm1, SW_HIDE);
}

LRESULT CLumivaneDlg::OnCtlColor(HDC dc)
{
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
}

void CLumivaneDlg::ClosePopupForGood()
{
    m_nPopupDismissed = 1;
    settings::WriteConfValue(settings::kMshow, kDismissed);
    ::ShowWindow(hwnd(), SW_HIDE);
}

void CLumivaneDlg::OpenArticle()
{
    net::OpenWebPage(settings::SitePage(kArticlePath));
}

void CLumivaneDlg::ToggleAutoStart()
{
    m_bAutoStart = !m_bAutoStart;
    if (m_bAutoStart) tray::EnableAutoStart();
    else tray::DisableAutoStart();
}

void CLumivaneDlg::Exit()
{
    Level().Exit();
    m_trayIcon.Remove();
    std::exit(0);
}

// The session ends: the displays get their own ramps back, so that the next
// start does not capture our tint, and the dialog ends in order. The query
// restored them already; a session that goes on gets the level back.
void CLumivaneDlg::OnEndSession(bool ending)
{
    if (!ending) {
        Level().SessionGoesOn();
        return;
    }
    Level().Exit();
    ::EndDialog(hwnd(), IDCANCEL);
}

void CLumivaneDlg::ShowRefusedBalloon(int appliedLevel)
{
    wchar_t text[128] = {};
    ::swprintf(text, ARRAYSIZE(text), fw::LoadText(IDS_RAMP_REFUSED).c_str(), appliedLevel);
    m_trayIcon.ShowBalloon(kRefusedTitle, text);
}

CLevelState& CLumivaneDlg::Level()
{
    return m_pForm1->Filter().State();
}
