/*
 * Holds the process-wide App pointer and the resource module, runs the InitInstance and
 * ExitInstance pair, and reads and writes per-user profile values under HKEY_CURRENT_USER. Every
 * profile call builds its key path with SectionKeyPath. While no registry key is set, a read
 * returns its default or nothing and a write fails, without touching the registry.
 */
#include "framework/app.h"

#include "framework/handle.h"
#include "framework/window.h"

namespace fw {
namespace {
App* g_app = nullptr;
HINSTANCE g_resourceModule = nullptr;
}

App::App() : appName_(ModuleBaseName())
{
    g_app = this;
}

App::~App()
{
    // The pointer is cleared only if it still points here, so destroying an older App cannot erase
    // a newer one.
    if (g_app == this) g_app = nullptr;
}

App* App::Instance()
{
    return g_app;
}

HINSTANCE App::ResourceModule()
{
    // Before Run, the executable's own module serves.
    return g_resourceModule ? g_resourceModule : ::GetModuleHandleW(nullptr);
}

int App::Run(HINSTANCE instance)
{
    g_resourceModule = instance;
    // InitInstance's result is not checked: ExitInstance always follows and gives the exit code.
    InitInstance();
    // A dialog-based program has run its whole life inside InitInstance.
    return ExitInstance();
}

void App::SetRegistryKey(const wchar_t* key)
{
    registryKey_ = key ? key : L"";
}

std::wstring App::SectionKeyPath(const wchar_t* section) const
{
    // With key "Key" and name "prog", section "Display" gives Software\Key\prog\Display.
    return L"Software\\" + registryKey_ + L"\\" + appName_ + L"\\" + section;
}

int App::GetProfileInt(const wchar_t* section, const wchar_t* key, int defaultValue) const
{
    DWORD value = 0, type = 0, size = sizeof value;
    if (registryKey_.empty() ||
        ::RegGetValueW(HKEY_CURRENT_USER, SectionKeyPath(section).c_str(), key, RRF_RT_REG_DWORD, &type, &value,
                       &size) != ERROR_SUCCESS)
        return defaultValue;
    // The DWORD is reinterpreted, so 0xFFFFFFFF, which WriteProfileInt stores for -1, reads back
    // as -1.
    return static_cast<int>(value);
}

bool App::WriteProfileValue(const wchar_t* section, const wchar_t* key, DWORD type, const void* data,
                            DWORD bytes) const
{
    RegKey k;
    // RegCreateKeyExW opens the section's key, or creates it along with any missing parent keys.
    return !registryKey_.empty() &&
           ::RegCreateKeyExW(HKEY_CURRENT_USER, SectionKeyPath(section).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                             nullptr, k.put(), nullptr) == ERROR_SUCCESS &&
           ::RegSetValueExW(k, key, 0, type, static_cast<const BYTE*>(data), bytes) == ERROR_SUCCESS;
}

bool App::WriteProfileInt(const wchar_t* section, const wchar_t* key, int value) const
{
    const DWORD data = static_cast<DWORD>(value);
    return WriteProfileValue(section, key, REG_DWORD, &data, sizeof data);
}

std::wstring App::GetProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) const
{
    const std::wstring path = SectionKeyPath(section);
    DWORD bytes = 0;
    // The value is read twice: the first read only sizes the buffer and the second fills it. If
    // the value grows or disappears between them, the default comes back.
    if (registryKey_.empty() ||
        ::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), key, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS)
        return defaultValue ? defaultValue : L"";
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), key, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) !=
        ERROR_SUCCESS)
        return defaultValue ? defaultValue : L"";
    // The byte count includes the terminator, so the text is cut at its first null.
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
}

bool App::WriteProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* value) const
{
    // The terminator is stored with the text, as REG_SZ expects.
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    return WriteProfileValue(section, key, REG_SZ, value, bytes);
}

std::vector<unsigned char> App::GetProfileBinary(const wchar_t* section, const wchar_t* key) const
{
    const std::wstring path = SectionKeyPath(section);
    DWORD bytes = 0;
    if (registryKey_.empty() ||
        ::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), key, RRF_RT_REG_BINARY, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS)
        return {};
    std::vector<unsigned char> value(bytes);
    if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), key, RRF_RT_REG_BINARY, nullptr, value.data(), &bytes) !=
        ERROR_SUCCESS)
        return {};
    // The second read may return fewer bytes than the first announced.
    value.resize(bytes);
    return value;
}

bool App::WriteProfileBinary(const wchar_t* section, const wchar_t* key, const void* data, DWORD bytes) const
{
    return WriteProfileValue(section, key, REG_BINARY, data, bytes);
}

HWND App::MainWindow() const
{
    return mainWindow_ ? mainWindow_->hwnd() : nullptr;
}

std::wstring ModuleBaseName()
{
    // Long enough for any path the system hands out, so the name is never cut.
    std::wstring name(32768, L'\0');
    // A failed call returns 0 and leaves the name empty.
    name.resize(::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind(L'.');
    // The extension is removed only when the dot is past the first character: C:\Tools\app.v2.exe
    // gives app.v2, while .profile stays whole.
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace fw
