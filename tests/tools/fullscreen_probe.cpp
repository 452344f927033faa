// A borderless window filling one display and brought to the front, as a
// game or a video player in full screen would.
//   fullscreen_probe [DISPLAY_NUMBER] [--short] [--announce]
// DISPLAY_NUMBER picks \\.\DISPLAYn (default 1); --short leaves the window
// one pixel short of the display's right edge; --announce tells of the
// window coming to the front, being minimised and destroyed with the
// WinEvents Windows sends to other processes (Wine sends none). Prints
//   window device=NAME rect=L,T,R,B foreground=0|1
// then obeys one command a line on stdin: "minimize", "restore",
// "shrink" (one pixel short of the display's right edge), "grow" (the whole
// display again, as a browser's F11 does), "close" (or the end of input: the
// window is destroyed and the probe ends). With --announce, moves and size
// changes are told as well. Each command is answered with "done COMMAND".
// Exit code 64 for a malformed call, 65 when there is no such display.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <thread>

namespace {

constexpr wchar_t kClassName[] = L"LumitestFullScreen";
constexpr UINT WM_PROBE_COMMAND = WM_APP + 1;
enum Command : WPARAM { kMinimize, kRestore, kShrink, kGrow, kClose };
constexpr struct {
    const char* name;
    Command command;
} kCommands[] = {{"minimize", kMinimize}, {"restore", kRestore}, {"shrink", kShrink}, {"grow", kGrow}};

bool g_announce = false;
RECT g_display{};

void Announce(DWORD event, HWND window)
{
    if (g_announce) ::NotifyWinEvent(event, window, OBJID_WINDOW, CHILDID_SELF);
}

void BringToFront(HWND window)
{
    ::SetForegroundWindow(window);
    Announce(EVENT_SYSTEM_FOREGROUND, window);
}

struct Target {
    std::wstring device;
    RECT rect{};
};

BOOL CALLBACK FindMonitor(HMONITOR monitor, HDC, RECT*, LPARAM param)
{
    auto* target = reinterpret_cast<Target*>(param);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(monitor, &info) && target->device == info.szDevice) {
        target->rect = info.rcMonitor;
        return FALSE;
    }
    return TRUE;
}

void Report(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PROBE_COMMAND:
        switch (wp) {
        case kMinimize:
            Announce(EVENT_SYSTEM_MINIMIZESTART, hwnd);
            ::ShowWindow(hwnd, SW_MINIMIZE);
            Report("done minimize");
            break;
        case kRestore:
            ::ShowWindow(hwnd, SW_RESTORE);
            BringToFront(hwnd);
            Report("done restore");
            break;
        case kShrink:
        case kGrow: {
            const RECT& r = g_display;
            const int shortBy = wp == kShrink ? 1 : 0;
            ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left - shortBy, r.bottom - r.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            Announce(EVENT_OBJECT_LOCATIONCHANGE, hwnd);
            Report(wp == kShrink ? "done shrink" : "done grow");
            break;
        }
        case kClose: ::DestroyWindow(hwnd); break;
        }
        return 0;
    case WM_DESTROY:
        Announce(EVENT_OBJECT_DESTROY, hwnd);
        Report("done close");
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void ReadCommands(HWND window)
{
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (std::strcmp(line, "close") == 0) break;
        for (const auto& known : kCommands)
            if (std::strcmp(line, known.name) == 0) ::PostMessageW(window, WM_PROBE_COMMAND, known.command, 0);
    }
    ::PostMessageW(window, WM_PROBE_COMMAND, kClose, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    Target target{L"\\\\.\\DISPLAY1", {}};
    bool oneShort = false;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--short") == 0) oneShort = true;
        else if (std::wcscmp(argv[i], L"--announce") == 0) g_announce = true;
        else if (std::iswdigit(argv[i][0])) target.device = std::wstring(L"\\\\.\\DISPLAY") + argv[i];
        else {
            std::fprintf(stderr, "usage: fullscreen_probe [DISPLAY_NUMBER] [--short] [--announce]\n");
            return 64;
        }
    }
    ::EnumDisplayMonitors(nullptr, nullptr, &FindMonitor, reinterpret_cast<LPARAM>(&target));
    g_display = target.rect;
    RECT r = target.rect;
    if (r.right <= r.left) return 65;
    if (oneShort) --r.right;

    WNDCLASSW wc{};
    wc.lpfnWndProc = &ProbeProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(0, kClassName, L"full screen", WS_POPUP | WS_VISIBLE, r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance,
                                    nullptr);
    if (!window) return 1;
    BringToFront(window);
    std::printf("window device=%ls rect=%ld,%ld,%ld,%ld foreground=%d\n", target.device.c_str(), r.left,
                r.top, r.right, r.bottom, ::GetForegroundWindow() == window ? 1 : 0);
    std::fflush(stdout);

    std::thread(ReadCommands, window).detach();
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    return 0;
}
