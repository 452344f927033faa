// Keeps a Wine session's desktop open for as long as it runs.
//   desktop_keeper
// Wine closes the desktop (and its explorer.exe) a few seconds after the last
// program on it ends; the next program then starts a new explorer.exe, which
// inherits that program's output handles. A test runner that waits for the
// end of a test's output then waits for the explorer too, some seconds a
// test. The test sessions start this once, with its output in a log file.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The first call into the window manager connects the process to the
    // desktop; from then on the desktop has a user until the process ends.
    ::GetDesktopWindow();
    ::Sleep(INFINITE);
    return 0;
}
