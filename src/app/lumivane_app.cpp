#include "app/lumivane_app.h"

#include <objbase.h>

#include <cstdlib>

#include "resource.h"
#include "filter/crash_restore.h"
#include "framework/resource_language.h"
#include "settings/conf_file.h"
#include "settings/language.h"
#include "settings/keys.h"
#include "tray/lumivane_dlg.h"
#include "widgets/gdiplus_session.h"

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

// Before any window exists: every text the program shows is taken in this
// language.
void ChooseInterfaceLanguage()
{
    const settings::UiLanguage language =
        settings::ChooseLanguage(settings::ReadConfString(settings::kLanguage), ::GetUserDefaultUILanguage());
    fw::SetResourceLanguage(settings::ResourceLanguageId(language));
}

}  // namespace

BOOL CLumivaneApp::InitInstance()
{
    EndIfAlreadyRunning();
    RestoreBaseRampOnCrash();

    SetRegistryKey(settings::kRegistryKey);
    ChooseInterfaceLanguage();

    CLumivaneDlg host;
    SetMainWindow(&host);
    // The panel on screen first; the host and everything else after it.
    host.ShowPanel();
    // A single-threaded apartment: screen readers' calls on the controls'
    // accessible objects arrive through this thread's message loop, which
    // starts after it. Nothing of the panel's first paint uses COM.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    host.DoModal();
    SetMainWindow(nullptr);
    return FALSE;
}

int CLumivaneApp::ExitInstance()
{
    widgets::EndGdiPlus();
    ::CoUninitialize();
    return fw::App::ExitInstance();
}
