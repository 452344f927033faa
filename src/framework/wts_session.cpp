// The session notifications of wtsapi32.dll, defined here in place of its
// import library (the build links this wherever "wtsapi32" is named): the DLL
// is loaded from the system folder at the first call. Without it the
// notifications are simply not registered.
#include <windows.h>
#include <wtsapi32.h>

#include "framework/system_library.h"

namespace {

HMODULE Wtsapi32()
{
    static const HMODULE module = fw::LoadSystemLibrary(L"wtsapi32.dll");
    return module;
}

}  // namespace

BOOL WINAPI WTSRegisterSessionNotification(HWND hwnd, DWORD flags)
{
    using Function = BOOL(WINAPI*)(HWND, DWORD);
    static const auto function = fw::SystemFunction<Function>(Wtsapi32(), "WTSRegisterSessionNotification");
    if (!function) {
        ::SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return function(hwnd, flags);
}

BOOL WINAPI WTSUnRegisterSessionNotification(HWND hwnd)
{
    using Function = BOOL(WINAPI*)(HWND);
    static const auto function = fw::SystemFunction<Function>(Wtsapi32(), "WTSUnRegisterSessionNotification");
    return function ? function(hwnd) : FALSE;
}
