// Lists the texts of the windows of the processes running a given executable,
// as another program reads them: each top-level window's class and caption,
// and each child control's class and text, with places and visibility.
//   window_text_probe EXE_NAME
// Output, one window per line; texts are UTF-8, percent-encoded (every byte
// but A-Z a-z 0-9 - . _ ~), so a line never holds a space or a line break:
//   window hwnd=0x1A2 rect=L,T,R,B visible=1 class=%2332770 text=%E7%89%88...
//   child parent=0x1A2 id=6 rect=L,T,R,B visible=1 class=Button text=...
// Exit code 64 for a malformed call.
#include <windows.h>

#include <cstdio>
#include <string>

#include "percent_utf8.h"
#include "process_windows.h"

namespace {

void PrintPlaceAndTexts(HWND hwnd)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    wchar_t className[256] = {};
    ::GetClassNameW(hwnd, className, 256);
    // A window of another process: the text the system keeps for it, no
    // message is sent that a busy program would have to answer.
    std::wstring text(::GetWindowTextLengthW(hwnd) + 1, L'\0');
    text.resize(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())));
    std::printf(" rect=%ld,%ld,%ld,%ld visible=%d class=%s text=%s\n", r.left, r.top, r.right, r.bottom,
                ::IsWindowVisible(hwnd) ? 1 : 0, probe::PercentUtf8(className).c_str(), probe::PercentUtf8(text).c_str());
}

BOOL CALLBACK OnChild(HWND child, LPARAM parent)
{
    if (::GetParent(child) != reinterpret_cast<HWND>(parent)) return TRUE;
    std::printf("child parent=%p id=%d", reinterpret_cast<void*>(parent), ::GetDlgCtrlID(child));
    PrintPlaceAndTexts(child);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_text_probe EXE_NAME\n");
        return 64;
    }
    for (HWND hwnd : probe::WindowsOf(argv[1])) {
        std::printf("window hwnd=%p", static_cast<void*>(hwnd));
        PrintPlaceAndTexts(hwnd);
        ::EnumChildWindows(hwnd, &OnChild, reinterpret_cast<LPARAM>(hwnd));
    }
    return 0;
}
