// Runs the calling thread's messages the way a message loop would, for the
// Windows tests that drive real windows without one.
#pragma once
#include <windows.h>

namespace lumi_test {

// Runs every message waiting for this thread, then keeps doing so for `ms`.
inline void Pump(DWORD ms = 0)
{
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (ms) ::Sleep(5);
    } while (::GetTickCount() - start < ms);
}

}  // namespace lumi_test
