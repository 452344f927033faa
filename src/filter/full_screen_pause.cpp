#include "filter/full_screen_pause.h"

#include <string>
#include <vector>

#include "filter/full_screen.h"
#include "filter/gamma_adjustment.h"

namespace {

constexpr UINT kCheckPeriodMs = 1000;
constexpr UINT kSettleMs = 500;

// One watch per process: the WinEvent callback carries no context.
CFullScreenPause* g_pActive = nullptr;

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

void CFullScreenPause::Start(HWND owner)
{
    m_owner = owner;
    g_pActive = this;
    // Out of context: the callbacks run on this thread's message loop.
    const auto hook = [](DWORD event) {
        return Hook(::SetWinEventHook(event, event, nullptr, &CFullScreenPause::OnWinEvent, 0, 0,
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

void CFullScreenPause::Stop()
{
    if (!m_owner) return;
    m_foregroundHook.reset();
    m_minimizeHook.reset();
    m_destroyHook.reset();
    m_createHook.reset();
    ::KillTimer(m_owner, kTimerFullScreenCheck);
    ::KillTimer(m_owner, kTimerFullScreenSettle);
    // A paused display stays paused: the watch stops as the program ends,
    // and the program in front keeps its display.
    m_pausedWindow = nullptr;
    if (g_pActive == this) g_pActive = nullptr;
    m_owner = nullptr;
}

bool CFullScreenPause::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result)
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

void CALLBACK CFullScreenPause::OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                                           LONG child, DWORD, DWORD)
{
    if (g_pActive && object == OBJID_WINDOW && child == CHILDID_SELF)
        g_pActive->OnWindowEvent(event, window);
}

void CFullScreenPause::OnWindowEvent(DWORD event, HWND window)
{
    switch (event) {
    case EVENT_SYSTEM_MINIMIZESTART:
    case EVENT_OBJECT_DESTROY:
        // Told while the window may still be in front: its going is enough.
        if (window == m_pausedWindow) Resume();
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

void CFullScreenPause::CheckForeground()
{
    const HWND front = ::GetForegroundWindow();
    const std::vector<std::wstring> filled = DisplaysFilledBy(front);
    PauseFilterOn(filled);
    const HWND paused = filled.empty() ? nullptr : front;
    // Set once per pause: setting it again would restart its period, and a
    // stream of events could then hold it off.
    if (!paused || m_bForegroundEventsSeen)
        ::KillTimer(m_owner, kTimerFullScreenCheck);
    else if (!m_pausedWindow)
        ::SetTimer(m_owner, kTimerFullScreenCheck, kCheckPeriodMs, nullptr);
    m_pausedWindow = paused;
}

void CFullScreenPause::Resume()
{
    PauseFilterOn({});
    m_pausedWindow = nullptr;
    ::KillTimer(m_owner, kTimerFullScreenCheck);
}
