#include <windows.h>

#include "app/lumivane_app.h"

namespace {

// From here on DLLs come from the system folder only, never from the
// program's folder or the current one; the DLLs the loader does not know are
// delay-loaded so that this holds for them too. Windows 7 has the call only
// with its loader update: it is looked up rather than imported, and without
// it at least the current folder leaves the search.
void LimitDllSearchToTheSystemFolder()
{
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) ::SetDllDirectoryW(L"");
}

}  // namespace

// Constructed before wWinMain, as the one application object of the process.
CLumivaneApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    LimitDllSearchToTheSystemFolder();
    return theApp.Run(instance);
}
