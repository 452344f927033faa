// The application object: one running copy per user logon, COM's apartment
// entered, the profile location fixed, then the panel shown and the host
// dialog run modally for the whole life of the program. GDI+ starts at its
// first use and ends here.
#pragma once
#include <windows.h>

#include "framework/app.h"

class CLumivaneApp : public fw::App {
protected:
    BOOL InitInstance() override;
    int ExitInstance() override;
};
