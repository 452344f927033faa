// Sends a message to every top-level window of the processes running an
// executable, as the shell or the session manager would: a registered
// message by name (e.g. "TaskbarCreated") or a plain number (22 for
// WM_ENDSESSION), with an optional wParam.
//   message_probe EXE_NAME MESSAGE [WPARAM]
// Prints "sent N" with the number of windows reached. Exit code 64 for a
// malformed call.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "process_windows.h"


int wmain(int argc, wchar_t** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: message_probe EXE_NAME MESSAGE [WPARAM]\n");
        return 64;
    }
    wchar_t* end = nullptr;
    UINT message = static_cast<UINT>(std::wcstoul(argv[2], &end, 0));
    if (*end != L'\0') message = ::RegisterWindowMessageW(argv[2]);
    const WPARAM wp = argc == 4 ? static_cast<WPARAM>(std::wcstoul(argv[3], nullptr, 0)) : 0;

    int sent = 0;
    for (HWND hwnd : probe::WindowsOf(argv[1])) {
        DWORD_PTR result = 0;
        sent += ::SendMessageTimeoutW(hwnd, message, wp, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
    }
    std::printf("sent %d\n", sent);
    return 0;
}
