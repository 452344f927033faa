// Whether the foreground window fills a display, so that the display is left
// to it untinted (a game, a video, a slide show). Portable: the Win32 side
// hands over the window's geometry and class.
#pragma once

#include <string>

// Screen coordinates in pixels; right and bottom lie outside the rectangle.
struct ScreenRect {
    long left = 0, top = 0, right = 0, bottom = 0;
};

struct ForegroundWindow {
    // The client area in screen coordinates. A maximised window's frame
    // overhangs its monitor while its title bar and the taskbar stay in
    // view; the client area of a full-screen window is the whole monitor.
    ScreenRect client;
    std::wstring className;
};

// The desktop, the taskbars, their thumbnails and the task switchers: shell
// windows that fill a display or come to the front without being a program
// the user watches. Class names compare without regard to case.
bool IsShellWindowClass(const std::wstring& className);

// True when `window` covers `monitor` entirely and is not a shell window.
// A window spanning two monitors covers each one it fills.
bool CoversDisplay(const ForegroundWindow& window, const ScreenRect& monitor);
