// Sends a message to every top-level window of the processes running an
// executable, as the shell or the session manager would: a registered
// message by name (e.g. "TaskbarCreated") or a plain number (22 for
// WM_ENDSESSION), with an optional wParam and lParam; --post posts it
// instead, as the system posts power and session events.
//   message_probe [--post] EXE_NAME MESSAGE [WPARAM [LPARAM]]
// Prints "sent N" with the number of windows reached.
//   message_probe --display-change
// Sets the registry's display modes again, so that Wine reads the display
// configuration afresh and sends every window a real WM_DISPLAYCHANGE;
// prints "changed R" with ChangeDisplaySettingsExW's result.
//   message_probe --hold-alt-end SECONDS
// Holds the hotkey Alt+End for SECONDS, as another program may; prints
// "held 1|0" when it has registered it or failed to.
//   message_probe --forget-icon EXE_NAME ICON_ID
// Makes the notification area drop icon ICON_ID of every top-level window of
// EXE_NAME, as a shell that crashed and started again has lost them; prints
// "forgot N" with the number of icons dropped.
// Exit code 64 for a malformed call.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "process_windows.h"


int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wcscmp(argv[1], L"--display-change") == 0) {
        std::printf("changed %ld\n", ::ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr));
        return 0;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"--hold-alt-end") == 0) {
        std::printf("held %d\n", ::RegisterHotKey(nullptr, 1, MOD_ALT, VK_END) ? 1 : 0);
        std::fflush(stdout);
        ::Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) * 1000);
        return 0;
    }
    if (argc == 4 && std::wcscmp(argv[1], L"--forget-icon") == 0) {
        int forgot = 0;
        for (HWND hwnd : probe::WindowsOf(argv[2])) {
            NOTIFYICONDATAW icon{};
            icon.cbSize = sizeof icon;
            icon.hWnd = hwnd;
            icon.uID = static_cast<UINT>(std::wcstoul(argv[3], nullptr, 0));
            forgot += ::Shell_NotifyIconW(NIM_DELETE, &icon) != 0;
        }
        std::printf("forgot %d\n", forgot);
        return 0;
    }
    const bool post = argc > 1 && std::wcscmp(argv[1], L"--post") == 0;
    if (post) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: message_probe [--post] EXE_NAME MESSAGE [WPARAM [LPARAM]] | --display-change\n");
        return 64;
    }
    wchar_t* end = nullptr;
    UINT message = static_cast<UINT>(std::wcstoul(argv[2], &end, 0));
    if (*end != L'\0') message = ::RegisterWindowMessageW(argv[2]);
    const WPARAM wp = argc >= 4 ? static_cast<WPARAM>(std::wcstoul(argv[3], nullptr, 0)) : 0;
    const LPARAM lp = argc == 5 ? static_cast<LPARAM>(std::wcstoul(argv[4], nullptr, 0)) : 0;

    int sent = 0;
    for (HWND hwnd : probe::WindowsOf(argv[1])) {
        DWORD_PTR result = 0;
        sent += post ? ::PostMessageW(hwnd, message, wp, lp) != 0
                     : ::SendMessageTimeoutW(hwnd, message, wp, lp, SMTO_ABORTIFHUNG, 5000, &result) != 0;
    }
    std::printf("sent %d\n", sent);
    return 0;
}
