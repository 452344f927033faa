// The top-level windows of the processes running a given executable, found
// by the image name of each window's process, for the probes that observe
// or drive the program from outside.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace probe {

inline std::wstring ImageName(DWORD pid)
{
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return {};
    wchar_t path[MAX_PATH * 4];
    DWORD size = static_cast<DWORD>(std::size(path));
    std::wstring name;
    if (::QueryFullProcessImageNameW(process, 0, path, &size)) {
        name.assign(path, size);
        const size_t slash = name.find_last_of(L"\\/");
        if (slash != std::wstring::npos) name.erase(0, slash + 1);
    }
    ::CloseHandle(process);
    return name;
}

struct WindowSearch {
    std::wstring exe;
    std::vector<HWND> found;
};

inline BOOL CALLBACK CollectWindowOf(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (::lstrcmpiW(ImageName(pid).c_str(), search->exe.c_str()) == 0) search->found.push_back(hwnd);
    return TRUE;
}

// In z-order, as EnumWindows gives them.
inline std::vector<HWND> WindowsOf(const std::wstring& exeName)
{
    WindowSearch search{exeName, {}};
    ::EnumWindows(&CollectWindowOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace probe
