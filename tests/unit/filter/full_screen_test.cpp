/*
 * Tests CoversDisplay, which decides whether the foreground window counts as a full-screen program
 * on one monitor. Per the cases, a client rectangle counts when it reaches every edge of the
 * monitor, and a larger rectangle counts too. The shell's own windows (desktop, wallpaper,
 * taskbars, task view) never count, and their class names are matched exactly apart from case.
 * Each case is checked against two side-by-side monitors, and a monitor with no area is never
 * covered.
 */
#include "filter/full_screen.h"

#include <gtest/gtest.h>

namespace {

// A 1920x1080 display with its taskbar along the bottom (work area
// 0,0-1920,1040) and a 1280x1024 display to its right without one.
constexpr ScreenRect kFirst{0, 0, 1920, 1080};
// The second display lies to the right of the first: 3200 - 1920 = 1280 wide and 1024 high.
constexpr ScreenRect kSecond{1920, 0, 3200, 1024};
// Maximised windows in the cases start their client area this far down, so they never reach the
// top edge.
constexpr long kCaption = 23;

TEST(FullScreen, VerdictPerDisplay)
{
    // Each case gives the expected verdict for both monitors.
    const struct {
        const char* what;
        ScreenRect client;
        const wchar_t* className;
        bool first, second;
    } kCases[] = {
        {"borderless window filling the first display", {0, 0, 1920, 1080}, L"GameWindow", true, false},
        {"borderless window filling the second display", {1920, 0, 3200, 1024}, L"VideoPlayer", false, true},
        {"client area larger than the display", {-8, -31, 1928, 1088}, L"GameWindow", true, false},
        {"maximised, taskbar in view", {0, kCaption, 1920, 1040}, L"Notepad", false, false},
        {"maximised where no taskbar is", {1920, kCaption, 3200, 1024}, L"Notepad", false, false},
        {"filling the work area only", {0, 0, 1920, 1040}, L"Slides", false, false},
        {"desktop", {0, 0, 3200, 1080}, L"Progman", false, false},
        {"desktop, other case", {0, 0, 3200, 1080}, L"PROGMAN", false, false},
        {"wallpaper layer", {0, 0, 3200, 1080}, L"WorkerW", false, false},
        {"desktop window", {0, 0, 3200, 1080}, L"#32769", false, false},
        {"taskbar", {0, 1040, 1920, 1080}, L"Shell_TrayWnd", false, false},
        {"second display's taskbar", {1920, 0, 3200, 1024}, L"Shell_SecondaryTrayWnd", false, false},
        {"taskbar thumbnail", {0, 0, 1920, 1080}, L"TaskListThumbnailWnd", false, false},
        {"task view", {0, 0, 1920, 1080}, L"MultitaskingViewFrame", false, false},
        {"a class that starts like a shell one", {0, 0, 1920, 1080}, L"Progman2", true, false},
        {"spanning both displays, filling both", {0, 0, 3200, 1080}, L"Slides", true, true},
        {"spanning both displays, filling neither", {960, 0, 2560, 1024}, L"Slides", false, false},
        {"one pixel short on the right", {0, 0, 1919, 1080}, L"GameWindow", false, false},
        {"one pixel short on the left", {1, 0, 1920, 1080}, L"GameWindow", false, false},
        {"one pixel short at the top", {1920, 1, 3200, 1024}, L"GameWindow", false, false},
        {"one pixel short at the bottom", {1920, 0, 3200, 1023}, L"GameWindow", false, false},
        {"no client area", {0, 0, 0, 0}, L"GameWindow", false, false},
    };
    // The same window is judged against each monitor separately.
    for (const auto& c : kCases) {
        const ForegroundWindow window{c.client, c.className};
        EXPECT_EQ(CoversDisplay(window, kFirst), c.first) << c.what;
        EXPECT_EQ(CoversDisplay(window, kSecond), c.second) << c.what;
    }
}

TEST(FullScreen, AnEmptyMonitorIsNeverCovered)
{
    // This rectangle contains any real monitor.
    const ForegroundWindow everywhere{{-100000, -100000, 100000, 100000}, L"GameWindow"};
    // One monitor has zero area; the other has zero width but a real height.
    for (const ScreenRect& monitor : {ScreenRect{0, 0, 0, 0}, ScreenRect{10, 10, 10, 500}})
        EXPECT_FALSE(CoversDisplay(everywhere, monitor));
    // The same window does cover a real monitor, so the false results above come from the empty
    // monitors.
    EXPECT_TRUE(CoversDisplay(everywhere, kFirst));
}

}  // namespace
