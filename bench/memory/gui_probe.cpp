// Looks at and drives a running Lumivane from another process, for the
// memory benchmark:
//   gui_probe counts EXE_NAME
// prints, for the first process running EXE_NAME, its GDI and USER object
// counts as GetGuiResources gives them (after OpenProcess with
// PROCESS_QUERY_INFORMATION) with the last error of each call, and the
// number of windows it owns (top-level and child), as
//   pid=P gdi=G gdi_error=E user=U user_error=E windows=W
//   gui_probe drive EXE_NAME COUNT
// makes COUNT level changes on the program's panel the ways a user does:
// every other one a wheel notch on the panel (shown on the tip and applied,
// not saved), the others an arrow key on the slider (applied and saved). The
// direction turns every 20 changes, so the level swings inside its range
// and every change is a real one. Prints the saved level before, at the
// first turn (after the first keys forward) and after:
//   changes=N pos_before=A pos_turn=T pos_after=B
// Exit code 64 for a malformed call, 2 when the program or its panel is
// not found.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "process_windows.h"
#include "settings/keys.h"

namespace {

constexpr int kSliderId = 1007;  // the panel's level slider
constexpr int kSwing = 20;       // changes in one direction before turning
constexpr DWORD kPaceMs = 5;     // a change at a time, as fast as a key repeats
constexpr DWORD kSendTimeoutMs = 5000;
constexpr DWORD kSettleMs = 1000;

DWORD ProcessOf(const std::wstring& exe)
{
    for (HWND hwnd : probe::WindowsOf(exe)) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        return pid;
    }
    return 0;
}

BOOL CALLBACK CountWindow(HWND, LPARAM param)
{
    ++*reinterpret_cast<int*>(param);
    return TRUE;
}

int WindowCount(const std::wstring& exe)
{
    int count = 0;
    for (HWND hwnd : probe::WindowsOf(exe)) {
        ++count;
        ::EnumChildWindows(hwnd, &CountWindow, reinterpret_cast<LPARAM>(&count));
    }
    return count;
}

int Counts(const std::wstring& exe)
{
    const DWORD pid = ProcessOf(exe);
    HANDLE process = pid ? ::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid) : nullptr;
    if (!process) {
        std::printf("pid=%lu open_error=%lu\n", pid, ::GetLastError());
        return 2;
    }
    ::SetLastError(0);
    const DWORD gdi = ::GetGuiResources(process, GR_GDIOBJECTS);
    const DWORD gdiError = ::GetLastError();
    ::SetLastError(0);
    const DWORD user = ::GetGuiResources(process, GR_USEROBJECTS);
    const DWORD userError = ::GetLastError();
    ::CloseHandle(process);
    std::printf("pid=%lu gdi=%lu gdi_error=%lu user=%lu user_error=%lu windows=%d\n", pid, gdi, gdiError, user,
                userError, WindowCount(exe));
    return 0;
}

// HKCU\Software\<key>\Lumivane\Config "Pos"; -1 when there is none.
long SavedLevel()
{
    const std::wstring key = std::wstring(L"Software\\") + settings::kRegistryKey + L"\\Lumivane\\" +
                             settings::kProfileSection;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), settings::kPos, RRF_RT_REG_DWORD, nullptr, &value,
                       &size) != ERROR_SUCCESS)
        return -1;
    return static_cast<long>(value);
}

HWND PanelOf(const std::wstring& exe)
{
    for (HWND hwnd : probe::WindowsOf(exe))
        if (::GetDlgItem(hwnd, kSliderId)) return hwnd;
    return nullptr;
}

int Drive(const std::wstring& exe, int count)
{
    HWND panel = PanelOf(exe);
    HWND slider = panel ? ::GetDlgItem(panel, kSliderId) : nullptr;
    if (!slider) {
        std::printf("no panel\n");
        return 2;
    }
    const long before = SavedLevel();
    long turn = -1;
    for (int i = 0; i < count; ++i) {
        if (i == kSwing) {
            ::Sleep(kSettleMs);
            turn = SavedLevel();
        }
        const bool forward = (i / kSwing) % 2 == 0;
        if (i % 2 == 0) {
            const WORD delta = static_cast<WORD>(forward ? WHEEL_DELTA : -WHEEL_DELTA);
            ::PostMessageW(panel, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
        } else {
            ::PostMessageW(slider, WM_KEYDOWN, forward ? VK_RIGHT : VK_LEFT, 0);
        }
        // Returns once the program has taken its sent messages, so the
        // posted change ahead of it is being handled, not queued up.
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(panel, WM_NULL, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &ignored);
        ::Sleep(kPaceMs);
    }
    ::Sleep(kSettleMs);  // the last changes and the tip's redraws are over
    std::printf("changes=%d pos_before=%ld pos_turn=%ld pos_after=%ld\n", count, before, turn, SavedLevel());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"counts") == 0) return Counts(argv[2]);
    if (argc == 4 && std::wcscmp(argv[1], L"drive") == 0) {
        const int count = static_cast<int>(std::wcstol(argv[3], nullptr, 10));
        if (count > 0) return Drive(argv[2], count);
    }
    std::fprintf(stderr, "usage: gui_probe counts EXE_NAME | gui_probe drive EXE_NAME COUNT\n");
    return 64;
}
