#include "filter/full_screen_watch.h"

#include <string>
#include <vector>

#include "filter/full_screen.h"
#include "filter/gamma_adjustment.h"

namespace {

constexpr UINT kCheckPeriodMs = 1000;
constexpr UINT kSettleMs = 500;

// One watch per process: the WinEvent callback carries no context.
CFullScreenWatch* g_pActive = nullptr;

struct Coverage {
    ForegroundWindow window;
    std::vector<std::wstring> devices;
};

BOOL CALLBACK AddCoveredMonitor(HMONITOR monitor, HDC, RECT*, LPARAM param)
{
    auto* coverage = reinterpret_cast<Coverage*>(param);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& m = info.rcMonitor;
    if (CoversDisplay(coverage->window, ScreenRect{m.left, m.top, m.right, m.bottom}))
        coverage->devices.push_back(info.szDevice);
    return TRUE;
}

// The displays `window` fills; none while it is hidden or minimised.
std::vector<std::wstring> DisplaysFilledBy(HWND window)
{
    if (!window || !::IsWindowVisible(window) || ::IsIconic(window)) return {};
    RECT client{};
    if (!::GetClientRect(window, &client)) return {};
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    wchar_t className[256] = L"";
    ::GetClassNameW(window, className, static_cast<int>(std::size(className)));
    Coverage coverage{{{client.left, client.top, client.right, client.bottom}, className}, {}};
    ::EnumDisplayMonitors(nullptr, nullptr, &AddCoveredMonitor, reinterpret_cast<LPARAM>(&coverage));
    return coverage.devices;
}

}  // namespace

void CFullScreenWatch::Start(HWND owner, CScreenFilter& filter)
{
    m_owner = owner;
    m_filter = &filter;
    g_pActive = this;
    // Out of context: the callbacks run on this thread's message loop.
    const auto hook = [](DWORD event) {
        return Hook(::SetWinEventHook(event, event, nullptr, &CFullScreenWatch::OnWinEvent, 0, 0,
                                      WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
    };
    m_foregroundHook = hook(EVENT_SYSTEM_FOREGROUND);
    m_minimizeHook = hook(EVENT_SYSTEM_MINIMIZESTART);
    m_destroyHook = hook(EVENT_OBJECT_DESTROY);
    // Wine tells other processes of created windows but not of foreground
    // changes: a new window is the hint that the foreground may change.
    m_createHook = hook(EVENT_OBJECT_CREATE);
    CheckForeground();
}

void CFullScreenWatch::Stop()
{
    if (!m_owner) return;
    m_foregroundHook.reset();
    m_minimizeHook.reset();
    m_destroyHook.reset();
    m_createHook.reset();
    m_locationHook.reset();
    m_locationProcess = 0;
    m_front = nullptr;
    ::KillTimer(m_owner, kTimerFullScreenCheck);
    ::KillTimer(m_owner, kTimerFullScreenSettle);
    // A display given to a full-screen window stays so: the watch stops as the program ends,
    // and the program in front keeps its display.
    m_fullScreenWindow = nullptr;
    if (g_pActive == this) g_pActive = nullptr;
    m_owner = nullptr;
}

bool CFullScreenWatch::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result)
{
    if (!m_owner) return false;
    switch (msg) {
    case WM_TIMER:
        if (wp == kTimerFullScreenSettle) ::KillTimer(m_owner, kTimerFullScreenSettle);
        else if (wp != kTimerFullScreenCheck) return false;
        CheckForeground();
        result = 0;
        return true;
    case WM_ACTIVATEAPP:
        // Another program comes to the front while one of ours was there.
        // Default handling goes on.
        if (!wp) CheckForeground();
        return false;
    }
    return false;
}

void CALLBACK CFullScreenWatch::OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                                           LONG child, DWORD, DWORD)
{
    if (g_pActive && object == OBJID_WINDOW && child == CHILDID_SELF)
        g_pActive->OnWindowEvent(event, window);
}

void CFullScreenWatch::OnWindowEvent(DWORD event, HWND window)
{
    switch (event) {
    case EVENT_OBJECT_LOCATIONCHANGE:
        // Only the front window's own moves; its children move with it.
        if (window != m_front) return;
        break;
    case EVENT_SYSTEM_MINIMIZESTART:
    case EVENT_OBJECT_DESTROY:
        // Told while the window may still be in front: its going is enough.
        if (window == m_fullScreenWindow) Resume();
        return;
    case EVENT_SYSTEM_FOREGROUND:
        if (!m_bForegroundEventsSeen) {
            m_bForegroundEventsSeen = true;
            m_createHook.reset();
            ::KillTimer(m_owner, kTimerFullScreenSettle);
        }
        break;
    case EVENT_OBJECT_CREATE:
        if (::GetAncestor(window, GA_ROOT) != window) return;
        ::SetTimer(m_owner, kTimerFullScreenSettle, kSettleMs, nullptr);
        break;
    }
    CheckForeground();
}

void CFullScreenWatch::CheckForeground()
{
    const HWND front = ::GetForegroundWindow();
    WatchLocationOf(front);
    const std::vector<std::wstring> filled = DisplaysFilledBy(front);
    m_filter->State().GiveToFullScreen(filled);
    const HWND fullScreen = filled.empty() ? nullptr : front;
    // Set once per full-screen window: setting it again would restart its
    // period, and a stream of events could then hold it off.
    if (!fullScreen || m_bForegroundEventsSeen)
        ::KillTimer(m_owner, kTimerFullScreenCheck);
    else if (!m_fullScreenWindow)
        ::SetTimer(m_owner, kTimerFullScreenCheck, kCheckPeriodMs, nullptr);
    m_fullScreenWindow = fullScreen;
}

// One hook on the process in front, kept while it stays there: its window
// events reach us without any polling, and nothing runs while it is still.
void CFullScreenWatch::WatchLocationOf(HWND front)
{
    m_front = front;
    DWORD process = 0;
    if (front) ::GetWindowThreadProcessId(front, &process);
    if (process == ::GetCurrentProcessId()) process = 0;
    if (process == m_locationProcess) return;
    m_locationProcess = process;
    m_locationHook.reset(process ? ::SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE,
                                                     nullptr, &CFullScreenWatch::OnWinEvent, process, 0,
                                                     WINEVENT_OUTOFCONTEXT)
                                 : nullptr);
}

void CFullScreenWatch::Resume()
{
    m_filter->State().GiveToFullScreen({});
    m_fullScreenWindow = nullptr;
    ::KillTimer(m_owner, kTimerFullScreenCheck);
}
