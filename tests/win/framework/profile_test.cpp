// The application profile: values live at HKCU\Software\<key>\<app>\<section>
// with the stated registry types.
#include <windows.h>

#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/handle.h"

namespace {

// A non-ASCII key name, so the registry paths go through wide characters.
constexpr wchar_t kKey[] = L"应用程序向导生成的本地应用程序-测试";

class ProfileTest : public ::testing::Test {
protected:
    // Clean runs before SetRegistryKey and after each test, so every test starts with no stored
    // values.
    void SetUp() override { Clean(); app.SetRegistryKey(kKey); }
    void TearDown() override { Clean(); }
    static void Clean() { ::RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kKey).c_str()); }

    // Reads a value straight from the registry, with its type.
    static DWORD RawType(const wchar_t* value)
    {
        // Built apart from the app, as the path the values are expected under.
        const std::wstring path = std::wstring(L"Software\\") + kKey + L"\\" + fw::ModuleBaseName() + L"\\Config";
        DWORD type = 0;
        // Asks only for the type; a missing key or value reads as REG_NONE.
        if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), value, RRF_RT_ANY, &type, nullptr, nullptr) !=
            ERROR_SUCCESS)
            return REG_NONE;
        return type;
    }

    fw::App app;
};

TEST_F(ProfileTest, AppNameIsTheExecutableBaseName)
{
    EXPECT_EQ(app.AppName(), L"framework_win_tests");
    EXPECT_EQ(app.SectionKeyPath(L"Config"),
              std::wstring(L"Software\\") + kKey + L"\\framework_win_tests\\Config");
}

TEST_F(ProfileTest, MissingValuesReadAsTheDefault)
{
    EXPECT_EQ(app.GetProfileInt(L"Config", L"Pos", 0), 0);
    EXPECT_EQ(app.GetProfileInt(L"Config", L"Pos", 40), 40);
    EXPECT_EQ(app.GetProfileString(L"Config", L"UID"), L"");
}

TEST_F(ProfileTest, IntegersRoundTripAsDwords)
{
    // Negative and largest values are included: -5 must come back as -5 after being stored as a
    // DWORD.
    for (int value : {0, 1, 40, 100, 101, -5, 0x7FFFFFFF}) {
        ASSERT_TRUE(app.WriteProfileInt(L"Config", L"Pos", value));
        EXPECT_EQ(app.GetProfileInt(L"Config", L"Pos", 99), value);
    }
    // Checks the type left by the last write.
    EXPECT_EQ(RawType(L"Pos"), static_cast<DWORD>(REG_DWORD));
}

TEST_F(ProfileTest, StringsRoundTripAsRegSz)
{
    for (const wchar_t* value : {L"9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3", L"版本 2.1", L"", L"x"}) {
        ASSERT_TRUE(app.WriteProfileString(L"Config", L"UID", value));
        EXPECT_EQ(app.GetProfileString(L"Config", L"UID"), value);
    }
    EXPECT_EQ(RawType(L"UID"), static_cast<DWORD>(REG_SZ));
}

// A string under an int's name and a DWORD under a string's name both read back as if absent.
TEST_F(ProfileTest, AValueOfTheWrongTypeReadsAsMissing)
{
    ASSERT_TRUE(app.WriteProfileString(L"Config", L"Pos", L"40"));
    EXPECT_EQ(app.GetProfileInt(L"Config", L"Pos", 0), 0);
    ASSERT_TRUE(app.WriteProfileInt(L"Config", L"UID", 7));
    EXPECT_EQ(app.GetProfileString(L"Config", L"UID"), L"");
}

// This test has no fixture: without a registry key nothing is written, and reads give the default.
TEST(ProfileWithoutKey, NothingIsStoredBeforeSetRegistryKey)
{
    fw::App app;
    EXPECT_FALSE(app.WriteProfileInt(L"Config", L"Pos", 3));
    EXPECT_EQ(app.GetProfileInt(L"Config", L"Pos", 0), 0);
}

}  // namespace
