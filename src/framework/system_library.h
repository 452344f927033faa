// DLLs of the system that the loader does not know (it would look for them
// in the program's own folder first) are not imported: they are loaded by
// their full path in the system folder at first use, so a DLL of the same
// name planted beside the exe or in the current folder is never loaded. The
// DLLs the start does not need (GDI+, COM, the shell) are bound the same
// way, so that they are not mapped before the panel.
#pragma once
#include <windows.h>

#include <atomic>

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

// The same, looked up at the first call and kept in `slot` (threads that
// race only look it up twice). An atomic slot rather than a guarded static:
// the guard's code in each of the many functions bound this way would make
// the exe several kilobytes larger.
template <typename Function>
Function BoundFunction(std::atomic<Function>& slot, HMODULE module, const char* name)
{
    Function function = slot.load(std::memory_order_relaxed);
    if (!function) {
        function = SystemFunction<Function>(module, name);
        slot.store(function, std::memory_order_relaxed);
    }
    return function;
}

}  // namespace fw
