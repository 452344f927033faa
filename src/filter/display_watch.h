// Keeps the filter on the displays after the events that reset gamma ramps:
// a display configuration change, power resume, the display waking up,
// session unlock, another program coming to the foreground and, when asked
// for in conf.ini (gammaCheck), a periodic check. The owning window routes
// its messages through OnMessage().
#pragma once

#include <windows.h>

#include "framework/handle.h"

class CScreenFilter;

class CDisplayWatch {
public:
    // The periodic check's timer on the owner window.
    static constexpr UINT_PTR kTimerGammaCheck = 1001;

    // Registers for the notifications on `owner`, which go to `filter`;
    // `checkSeconds` 0 is no periodic check.
    void Start(HWND owner, int checkSeconds, CScreenFilter& filter);
    void Stop();
    ~CDisplayWatch() { Stop(); }

    // True when the message was one of the watch's; `result` is then what
    // the window procedure returns.
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

private:
    static void CALLBACK OnForegroundChange(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD);

    HWND m_owner = nullptr;
    CScreenFilter* m_filter = nullptr;
    fw::UniqueHandle<HPOWERNOTIFY, ::UnregisterPowerSettingNotification> m_displayState;
    fw::UniqueHandle<HWINEVENTHOOK, ::UnhookWinEvent> m_foregroundHook;
    bool m_bSessionWatched = false;
};
