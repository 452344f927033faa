#include "framework/thread.h"

namespace fw {
namespace {

struct Start {
    const wchar_t* name;
    LPTHREAD_START_ROUTINE proc;
    void* param;
    HANDLE named;
};

void NameThisThread(const wchar_t* name)
{
    using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return;
    // Through a plain function pointer type, which any other one may be cast to.
    const auto describe = reinterpret_cast<SetThreadDescriptionFn>(
        reinterpret_cast<void (*)()>(::GetProcAddress(kernel, "SetThreadDescription")));
    // Named from the thread itself: Wine gives the name to the Linux thread
    // only once that thread runs.
    if (describe) describe(::GetCurrentThread(), name);
}

DWORD WINAPI NamedThread(void* param)
{
    // A copy: the starter's goes away once it is told.
    const Start start = *static_cast<const Start*>(param);
    NameThisThread(start.name);
    ::SetEvent(start.named);
    return start.proc(start.param);
}

}  // namespace

KernelHandle StartNamedThread(const wchar_t* name, LPTHREAD_START_ROUTINE proc, void* param)
{
    const KernelHandle named(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!named) return KernelHandle(::CreateThread(nullptr, 0, proc, param, 0, nullptr));
    Start start{name, proc, param, named};
    KernelHandle thread(::CreateThread(nullptr, 0, NamedThread, &start, 0, nullptr));
    if (thread) ::WaitForSingleObject(named, INFINITE);
    return thread;
}

}  // namespace fw
