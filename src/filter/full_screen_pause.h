// Leaves a display untinted while the foreground window fills it (a game, a
// video, a slide show) and tints it again when that window leaves the front,
// is minimised or closes; the other displays keep the filter. Turned on in
// conf.ini (fullscreenPause). The owning window routes its messages through
// OnMessage().
//
// Event-driven. Windows tells other processes of foreground changes,
// minimising and destroying (WinEvents, out of context). Wine tells them of
// created windows only, and has no shell hook window: there a new top-level
// window, or one of ours losing the foreground, makes us look, and while a
// display is paused a slow check notices the window going.
#pragma once

#include <windows.h>

#include "framework/handle.h"

class CFullScreenPause {
public:
    // While a display is paused on a platform that sends no foreground
    // events to other processes (Wine), the foreground is looked at again
    // on this timer; it runs at no other time.
    static constexpr UINT_PTR kTimerFullScreenCheck = 1101;
    // Once, shortly after a top-level window was created there: a program
    // creates its window first and brings it to the front after.
    static constexpr UINT_PTR kTimerFullScreenSettle = 1102;

    void Start(HWND owner);
    void Stop();
    ~CFullScreenPause() { Stop(); }

    // True when the message was one of the pause's; `result` is then what
    // the window procedure returns.
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

private:
    using Hook = fw::UniqueHandle<HWINEVENTHOOK, ::UnhookWinEvent>;
    static void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD);
    void OnWindowEvent(DWORD event, HWND window);
    void CheckForeground();
    void Resume();

    HWND m_owner = nullptr;
    Hook m_foregroundHook, m_minimizeHook, m_createHook, m_destroyHook;
    // The full-screen window in front, null while no display is paused.
    HWND m_pausedWindow = nullptr;
    // Set by the first foreground event from another process: from then on
    // events alone tell of every change.
    bool m_bForegroundEventsSeen = false;
};
