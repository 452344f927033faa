// Leaves a display untinted while the foreground window fills it (a game, a
// video, a slide show) and tints it again when that window leaves the front,
// is minimised or closes; the other displays keep the filter. Turned on in
// conf.ini (fullscreenPause). The owning window routes its messages through
// OnMessage().
//
// Event-driven. Windows tells other processes of foreground changes,
// minimising and destroying (WinEvents, out of context), and of the moves
// and size changes of the windows of the process in front, which is watched
// for as long as it stays in front (a video leaving full screen with Esc, a
// browser's F11, a game resizing after it came to the front). Wine tells
// other processes of created windows only, and has no shell hook window:
// there a new top-level window, or one of ours losing the foreground, makes
// us look, and while a display is given to a full-screen window a slow
// check notices the window going.
#pragma once

#include <windows.h>

#include "framework/handle.h"

class CScreenFilter;

class CFullScreenWatch {
public:
    // While a display is given to a full-screen window on a platform that sends no foreground
    // events to other processes (Wine), the foreground is looked at again
    // on this timer; it runs at no other time.
    static constexpr UINT_PTR kTimerFullScreenCheck = 1101;
    // Once, shortly after a top-level window was created there: a program
    // creates its window first and brings it to the front after.
    static constexpr UINT_PTR kTimerFullScreenSettle = 1102;

    // Watches the front for `filter`; messages of the owner's come through
    // OnMessage().
    void Start(HWND owner, CScreenFilter& filter);
    void Stop();
    ~CFullScreenWatch() { Stop(); }

    // True when the message was one of the watch's; `result` is then what
    // the window procedure returns.
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

private:
    using Hook = fw::UniqueHandle<HWINEVENTHOOK, ::UnhookWinEvent>;
    static void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD);
    void OnWindowEvent(DWORD event, HWND window);
    void CheckForeground();
    void WatchLocationOf(HWND front);
    void Resume();

    HWND m_owner = nullptr;
    CScreenFilter* m_filter = nullptr;
    Hook m_foregroundHook, m_minimizeHook, m_createHook, m_destroyHook;
    // Moves and size changes of the windows of the process in front.
    Hook m_locationHook;
    DWORD m_locationProcess = 0;
    HWND m_front = nullptr;
    // The full-screen window in front, null while no display is given to one.
    HWND m_fullScreenWindow = nullptr;
    // Set by the first foreground event from another process: from then on
    // events alone tell of every change.
    bool m_bForegroundEventsSeen = false;
};
