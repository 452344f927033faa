/*
 * Reads and writes the per-user profile values through the application object's profile calls;
 * each call looks up the instance afresh and falls back to a default when there is none.
 */
#include "settings/profile.h"

#include "framework/app.h"
#include "settings/keys.h"

namespace settings {
namespace {

std::wstring ReadText(const wchar_t* key)
{
    // Without an application object this reads as empty text.
    const fw::App* app = fw::App::Instance();
    return app ? app->GetProfileString(kProfileSection, key) : std::wstring();
}

void WriteText(const wchar_t* key, const std::wstring& value)
{
    if (const fw::App* app = fw::App::Instance()) app->WriteProfileString(kProfileSection, key, value.c_str());
}

}  // namespace

int SavedLevel()
{
    const fw::App* app = fw::App::Instance();
    // 0 is also what comes back when the key was never written.
    return app ? app->GetProfileInt(kProfileSection, kPos, 0) : 0;
}

void SaveLevel(int level)
{
    if (const fw::App* app = fw::App::Instance()) app->WriteProfileInt(kProfileSection, kPos, level);
}

std::wstring ClientUid()
{
    return ReadText(kUid);
}

void KeepClientUid(const std::wstring& uid)
{
    WriteText(kUid, uid);
}

std::wstring ReportedVersion()
{
    return ReadText(kCurrentVersion);
}

void KeepReportedVersion(const std::wstring& version)
{
    WriteText(kCurrentVersion, version);
}

std::vector<unsigned char> KeptBase(const std::wstring& monitor)
{
    const fw::App* app = fw::App::Instance();
    // Each monitor has its own value: the prefix "Base:" followed by the monitor's identity
    // string.
    return app ? app->GetProfileBinary(kProfileSection, (kBasePrefix + monitor).c_str())
               : std::vector<unsigned char>();
}

void KeepBase(const std::wstring& monitor, const std::vector<unsigned char>& bytes)
{
    // The byte count is narrowed to DWORD, the type the profile call takes.
    if (const fw::App* app = fw::App::Instance())
        app->WriteProfileBinary(kProfileSection, (kBasePrefix + monitor).c_str(), bytes.data(),
                                static_cast<DWORD>(bytes.size()));
}

}  // namespace settings
