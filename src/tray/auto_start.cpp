#include "tray/auto_start.h"

#include <windows.h>

#include <string>

#include "framework/handle.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace tray {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"lumivane";
constexpr char kOn[] = "1";
constexpr char kOff[] = "0";

// The running executable's full path; empty when it does not fit the
// platform's path limit, since a cut path would start nothing.
std::wstring ExecutablePath()
{
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::wstring(path, n);
}

bool OpenRunKey(HKEY root, fw::RegKey& key)
{
    return ::RegOpenKeyExW(root, kRunKey, 0, KEY_WRITE, key.put()) == ERROR_SUCCESS;
}

bool WriteRunValue(HKEY root, const std::wstring& path)
{
    fw::RegKey key;
    if (!OpenRunKey(root, key)) return false;
    const DWORD bytes = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
    ::RegSetValueExW(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), bytes);
    return true;
}

void DeleteRunValue(HKEY root)
{
    fw::RegKey key;
    if (OpenRunKey(root, key)) ::RegDeleteValueW(key, kRunValue);
}

}  // namespace

int EnableAutoStart()
{
    const std::wstring path = ExecutablePath();
    // An ordinary user may not write the machine-wide key; the per-user key
    // starts the program just as well for that user.
    if (!path.empty() && !WriteRunValue(HKEY_LOCAL_MACHINE, path)) WriteRunValue(HKEY_CURRENT_USER, path);
    settings::WriteConfValue(settings::kAutoStart, kOn);
    return 0;
}

int DisableAutoStart()
{
    DeleteRunValue(HKEY_LOCAL_MACHINE);
    DeleteRunValue(HKEY_CURRENT_USER);
    settings::WriteConfValue(settings::kAutoStart, kOff);
    return 0;
}

bool AutoStartWanted()
{
    return settings::ReadConfString(settings::kAutoStart) != kOff;
}

}  // namespace tray
