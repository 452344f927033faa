#include "settings/profile.h"

#include "framework/app.h"
#include "settings/keys.h"

namespace settings {
namespace {

std::wstring ReadText(const wchar_t* key)
{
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

}  // namespace settings
