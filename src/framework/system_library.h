// DLLs of the system that the loader does not know (it would look for them
// in the program's own folder first) are not imported: they are loaded by
// their full path in the system folder at first use, so a DLL of the same
// name planted beside the exe or in the current folder is never loaded.
#pragma once
#include <windows.h>

namespace fw {

// fileName ("wininet.dll") from the system folder; nullptr when it cannot be
// loaded. Each call takes one more reference, so callers keep what they get.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

// A function of such a DLL, or nullptr.
template <typename Function>
Function SystemFunction(HMODULE module, const char* name)
{
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace fw
