#include "filter/display_watch.h"

#include <wtsapi32.h>

#include "filter/gamma_adjustment.h"

namespace {

constexpr UINT kMsPerSecond = 1000;

// One watch per process: the WinEvent callback carries no context.
CDisplayWatch* g_pActive = nullptr;

}  // namespace

void CDisplayWatch::Start(HWND owner, int checkSeconds, CScreenFilter& filter)
{
    m_owner = owner;
    m_filter = &filter;
    g_pActive = this;
    m_displayState.reset(::RegisterPowerSettingNotification(owner, &GUID_CONSOLE_DISPLAY_STATE,
                                                            DEVICE_NOTIFY_WINDOW_HANDLE));
    m_bSessionWatched = ::WTSRegisterSessionNotification(owner, NOTIFY_FOR_THIS_SESSION) != FALSE;
    // Out of context: the callback runs on this thread's message loop, and
    // nothing runs while no window changes.
    m_foregroundHook.reset(::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                             &CDisplayWatch::OnForegroundChange, 0, 0,
                                             WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
    if (checkSeconds > 0)
        ::SetTimer(owner, kTimerGammaCheck, checkSeconds * kMsPerSecond, nullptr);
}

void CDisplayWatch::Stop()
{
    if (!m_owner) return;
    ::KillTimer(m_owner, kTimerGammaCheck);
    if (m_bSessionWatched) ::WTSUnRegisterSessionNotification(m_owner);
    m_bSessionWatched = false;
    m_displayState.reset();
    m_foregroundHook.reset();
    if (g_pActive == this) g_pActive = nullptr;
    m_owner = nullptr;
}

bool CDisplayWatch::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result)
{
    switch (msg) {
    case WM_DISPLAYCHANGE:
        m_filter->RefreshDisplays();
        result = 0;
        return true;
    case WM_POWERBROADCAST:
        // The power-setting change is the display's state, the only setting
        // registered; its data is not read: putting the level back while the
        // display goes off is one harmless write.
        if (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_POWERSETTINGCHANGE) m_filter->State().PutBack();
        result = TRUE;
        return true;
    case WM_WTSSESSION_CHANGE:
        if (wp == WTS_SESSION_UNLOCK) m_filter->State().PutBack();
        result = 0;
        return true;
    case WM_ACTIVATEAPP:
        // Another program comes to the front while one of ours was there.
        // Wine sends no foreground event to other processes; this is how a
        // game started from the panel is caught there. Default handling
        // goes on.
        if (!wp) m_filter->State().Check();
        return false;
    case WM_TIMER:
        if (wp != kTimerGammaCheck) return false;
        m_filter->State().Check();
        result = 0;
        return true;
    }
    return false;
}

void CALLBACK CDisplayWatch::OnForegroundChange(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD)
{
    // Games set their own ramp when they come to the front.
    if (g_pActive) g_pActive->m_filter->State().Check();
}
