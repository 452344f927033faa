#include "app/lumivane_app.h"

#include <commctrl.h>
#include <gdiplus.h>

#include <cstdlib>

#include "resource.h"
#include "filter/crash_restore.h"
#include "settings/keys.h"
#include "tray/lumivane_dlg.h"

namespace {

// The digit groups are unusual but other copies of the program look for
// exactly this name; it has no namespace prefix, so it is per logon session.
constexpr wchar_t kSingleInstanceMutex[] = L"{3221377921-9F67-42e7-BE3F-73F10788a5}";

// Never closed: the mutex marks this copy as running until the process ends.
void EndIfAlreadyRunning()
{
    ::CreateMutexW(nullptr, FALSE, kSingleInstanceMutex);
    if (::GetLastError() == ERROR_ALREADY_EXISTS) std::exit(0);
}

}  // namespace

BOOL CLumivaneApp::InitInstance()
{
    EndIfAlreadyRunning();
    RestoreBaseRampOnCrash();

    Gdiplus::GdiplusStartupInput gdiplusInput;  // version 1, no debug callback
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr);

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    SetRegistryKey(settings::kRegistryKey);

    CLumivaneDlg host;
    SetMainWindow(&host);
    host.DoModal();
    SetMainWindow(nullptr);
    return FALSE;
}

int CLumivaneApp::ExitInstance()
{
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    return fw::App::ExitInstance();
}
