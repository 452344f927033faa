// Stands in for a DLL planted beside a program under the name of a system
// DLL (copied there as wininet.dll, for instance). A process that loads it
// appends its file name to dll-loads.txt beside it. It exports nothing.
#include <windows.h>

#include <cstdio>
#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(self, path, MAX_PATH);
    const std::wstring own(path, n);
    const std::wstring folder = own.substr(0, own.rfind(L'\\') + 1);
    if (FILE* log = ::_wfopen((folder + L"dll-loads.txt").c_str(), L"ab")) {
        std::fwprintf(log, L"%ls\n", own.substr(folder.size()).c_str());
        std::fclose(log);
    }
    return TRUE;
}
