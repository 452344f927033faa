// Start with Windows, observed in the registry and in conf.ini beside this
// test program, as the next logon and the next start would find them.
#include "tray/auto_start.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/handle.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"lumivane";
constexpr wchar_t kReadOnlyMachine[] = L"Software\\Lumivane-test-readonly-machine";

std::optional<std::wstring> RunValue(HKEY root)
{
    wchar_t data[1024];
    DWORD bytes = sizeof data;
    if (::RegGetValueW(root, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, data, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(data);
}

void SetRunValue(HKEY root, const wchar_t* path)
{
    ASSERT_EQ(::RegSetKeyValueW(root, kRunKey, kRunValue, REG_SZ, path,
                                static_cast<DWORD>((wcslen(path) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

std::wstring ThisExecutable()
{
    wchar_t path[MAX_PATH];
    return std::wstring(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
}

std::string AutoStartSetting()
{
    return settings::ReadConfString(settings::kAutoStart);
}

class AutoStartTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kRunKey, kRunValue);
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue);
        settings::WriteConfValue(settings::kAutoStart, nullptr);
    }
};

TEST_F(AutoStartTest, EnableWritesTheExecutablesPathMachineWide)
{
    EXPECT_EQ(tray::EnableAutoStart(), 0);
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), ThisExecutable());
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), std::nullopt);
    EXPECT_EQ(AutoStartSetting(), "1");
}

TEST_F(AutoStartTest, EnableRewritesAPathLeftByAnotherCopy)
{
    SetRunValue(HKEY_LOCAL_MACHINE, L"C:\\old place\\Lumivane.exe");
    tray::EnableAutoStart();
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), ThisExecutable());
}

TEST_F(AutoStartTest, DisableDeletesTheValueFromBothKeys)
{
    SetRunValue(HKEY_LOCAL_MACHINE, L"C:\\a\\Lumivane.exe");
    SetRunValue(HKEY_CURRENT_USER, L"C:\\b\\Lumivane.exe");
    EXPECT_EQ(tray::DisableAutoStart(), 0);
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), std::nullopt);
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), std::nullopt);
    EXPECT_EQ(AutoStartSetting(), "0");
    // Nothing to delete is no failure.
    EXPECT_EQ(tray::DisableAutoStart(), 0);
    EXPECT_EQ(AutoStartSetting(), "0");
}

// A user who may not write the machine-wide key still gets auto-start, from
// the per-user key. HKEY_LOCAL_MACHINE is mapped onto a key opened for
// reading only, below which no Run key can be opened for writing.
TEST_F(AutoStartTest, WithoutMachineWideAccessThePerUserKeyIsUsed)
{
    fw::RegKey readOnly;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kReadOnlyMachine, 0, nullptr, 0, KEY_READ, nullptr,
                                readOnly.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegOverridePredefKey(HKEY_LOCAL_MACHINE, readOnly), ERROR_SUCCESS);
    tray::EnableAutoStart();
    const std::optional<std::wstring> machineWide = RunValue(HKEY_LOCAL_MACHINE);
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kReadOnlyMachine);

    EXPECT_EQ(machineWide, std::nullopt);
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), std::nullopt);
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), ThisExecutable());
    EXPECT_EQ(AutoStartSetting(), "1");
}

TEST_F(AutoStartTest, OnlyZeroTurnsItOff)
{
    struct Case { const char* stored; bool wanted; };
    constexpr Case kCases[] = {{nullptr, true}, {"1", true}, {"yes", true}, {"", true}, {"0", false}, {"00", true}};
    for (auto [stored, wanted] : kCases) {
        settings::WriteConfValue(settings::kAutoStart, stored);
        EXPECT_EQ(tray::AutoStartWanted(), wanted) << (stored ? stored : "(missing)");
    }
}

}  // namespace
