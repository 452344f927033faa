/*
 * Gives the net tests a clean registry profile and conf.ini around each test. ProfileTest deletes
 * the profile tree and conf.ini in both SetUp and TearDown. SetUp then points its application
 * object at the program's registry key, so Profile and SetProfile use the same values the net code
 * reads. IsGuidText checks the shape of a GUID text.
 */
#include <gtest/gtest.h>

#include "net_test_support.h"

#include "settings/keys.h"

namespace nettest {
namespace {

std::wstring ProfileRoot()
{
    // Builds the key Software\<kRegistryKey>\<module base name> under HKEY_CURRENT_USER; SetUp and
    // TearDown delete this whole tree.
    return std::wstring(L"Software\\") + settings::kRegistryKey + L"\\" + fw::ModuleBaseName();
}

}  // namespace

void RemoveConf()
{
    ::DeleteFileA(ConfPath().c_str());
}

void ProfileTest::SetUp()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, ProfileRoot().c_str());
    RemoveConf();
    app_.SetRegistryKey(settings::kRegistryKey);
}

void ProfileTest::TearDown()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, ProfileRoot().c_str());
    RemoveConf();
}

std::wstring ProfileTest::Profile(const wchar_t* key) const
{
    // The "<missing>" default lets a test tell an absent value from one stored as an empty string.
    return app_.GetProfileString(settings::kProfileSection, key, L"<missing>");
}

void ProfileTest::SetProfile(const wchar_t* key, const wchar_t* value) const
{
    ASSERT_TRUE(app_.WriteProfileString(settings::kProfileSection, key, value));
}

bool IsGuidText(const std::string& text)
{
    // A GUID text has 32 hex digits and 4 dashes, 36 characters in all.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Only upper-case hex passes, so a text with "a" to "f" in it is refused even with the
        // right dashes.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

}  // namespace nettest
