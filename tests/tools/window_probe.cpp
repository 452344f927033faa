// Lists the windows of the processes running a given executable, as another
// program sees them: top-level windows with their place, visibility and
// extended style, and their child controls by id with screen rectangles.
//   window_probe EXE_NAME
// Output, one window per line:
//   window hwnd=0x1A2 rect=L,T,R,B visible=1 exstyle=0x80088 owner=0x1A0
//   child parent=0x1A2 id=1007 rect=L,T,R,B visible=1
//   foreground hwnd=0x1A2
// Exit code 64 for a malformed call.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "process_windows.h"

namespace {

void PrintRect(HWND hwnd)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    std::printf(" rect=%ld,%ld,%ld,%ld visible=%d", r.left, r.top, r.right, r.bottom, ::IsWindowVisible(hwnd) ? 1 : 0);
}

BOOL CALLBACK OnChild(HWND child, LPARAM parent)
{
    if (::GetParent(child) != reinterpret_cast<HWND>(parent)) return TRUE;
    std::printf("child parent=%p id=%d", reinterpret_cast<void*>(parent), ::GetDlgCtrlID(child));
    PrintRect(child);
    std::printf("\n");
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_probe EXE_NAME\n");
        return 64;
    }
    for (HWND hwnd : probe::WindowsOf(argv[1])) {
        std::printf("window hwnd=%p", static_cast<void*>(hwnd));
        PrintRect(hwnd);
        std::printf(" exstyle=0x%lx owner=%p\n", static_cast<unsigned long>(::GetWindowLongW(hwnd, GWL_EXSTYLE)),
                    static_cast<void*>(::GetWindow(hwnd, GW_OWNER)));
        ::EnumChildWindows(hwnd, &OnChild, reinterpret_cast<LPARAM>(hwnd));
    }
    std::printf("foreground hwnd=%p\n", static_cast<void*>(::GetForegroundWindow()));
    return 0;
}
