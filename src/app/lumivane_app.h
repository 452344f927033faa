// The application object: one running copy per user logon, GDI+ and the
// common controls started, the profile location fixed, then the host dialog
// run modally for the whole life of the program.
#pragma once
#include <windows.h>

#include "framework/app.h"

class CLumivaneApp : public fw::App {
protected:
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    ULONG_PTR m_gdiplusToken = 0;
};
