#include "tray/auto_start.h"

#include <windows.h>

#include <string>
#include <string_view>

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

// Unquoted, a path with a space would start "C:\My.exe" first at logon.
void WriteUserRunValue(const std::wstring& path)
{
    fw::RegKey key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS)
        return;
    const std::wstring command = L"\"" + path + L"\"";
    const DWORD bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    ::RegSetValueExW(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()), bytes);
}

void DeleteUserRunValue()
{
    fw::RegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS)
        ::RegDeleteValueW(key, kRunValue);
}

std::wstring_view Trimmed(std::wstring_view text)
{
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos) return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// The command starts exactly this path, quoted or not, letters in any case.
bool StartsThisPath(std::wstring_view command, const std::wstring& path)
{
    command = Trimmed(command);
    if (command.size() >= 2 && command.front() == L'"' && command.back() == L'"')
        command = command.substr(1, command.size() - 2);
    return ::CompareStringOrdinal(command.data(), static_cast<int>(command.size()), path.data(),
                                  static_cast<int>(path.size()), TRUE) == CSTR_EQUAL;
}

// An earlier version wrote the machine-wide key when it could: every user of
// the machine then started a file from one user's folder. That value goes
// when it starts this executable and this user may delete it; another
// product's value, or one naming another copy, stays.
void DeleteMachineRunValueOf(const std::wstring& path)
{
    fw::RegKey key;
    if (path.empty() ||
        ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.put()) != ERROR_SUCCESS)
        return;
    wchar_t command[2 * MAX_PATH] = {};
    DWORD bytes = sizeof command - sizeof(wchar_t);
    // A REG_EXPAND_SZ value comes back expanded.
    if (::RegGetValueW(key, nullptr, kRunValue, RRF_RT_REG_SZ, nullptr, command, &bytes) == ERROR_SUCCESS &&
        StartsThisPath(command, path))
        ::RegDeleteValueW(key, kRunValue);
}

}  // namespace

int EnableAutoStart()
{
    const std::wstring path = ExecutablePath();
    if (!path.empty()) WriteUserRunValue(path);
    DeleteMachineRunValueOf(path);
    settings::WriteConfValue(settings::kAutoStart, kOn);
    return 0;
}

int DisableAutoStart()
{
    DeleteUserRunValue();
    DeleteMachineRunValueOf(ExecutablePath());
    settings::WriteConfValue(settings::kAutoStart, kOff);
    return 0;
}

bool AutoStartWanted()
{
    return settings::ReadConfString(settings::kAutoStart) != kOff;
}

}  // namespace tray
