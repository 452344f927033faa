#include "framework/thread.h"

namespace fw {

KernelHandle StartNamedThread(const wchar_t* name, LPTHREAD_START_ROUTINE proc, void* param)
{
    KernelHandle thread(::CreateThread(nullptr, 0, proc, param, CREATE_SUSPENDED, nullptr));
    if (!thread) return thread;
    using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    if (const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll")) {
        // Through a plain function pointer type, which any other one may be cast to.
        const auto describe = reinterpret_cast<SetThreadDescriptionFn>(
            reinterpret_cast<void (*)()>(::GetProcAddress(kernel, "SetThreadDescription")));
        if (describe) describe(thread, name);
    }
    ::ResumeThread(thread);
    return thread;
}

}  // namespace fw
