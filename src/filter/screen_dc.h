// The screen's device context for the length of one gamma call.
// (Kept here until the framework offers a shared one.)
#pragma once

#include <windows.h>

class ScreenDC {
public:
    ScreenDC() : m_hDC(::GetDC(nullptr)) {}
    ~ScreenDC()
    {
        if (m_hDC)
            ::ReleaseDC(nullptr, m_hDC);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;

    explicit operator bool() const { return m_hDC != nullptr; }
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
};
