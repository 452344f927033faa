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

// The per-user and machine-wide Run keys share this subkey path; only the root differs, so each
// helper takes the root as a parameter.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"lumivane";
// Created under HKEY_CURRENT_USER with read access only and mapped over HKEY_LOCAL_MACHINE, to
// give a machine root with no Run key and no write access.
constexpr wchar_t kReadOnlyMachine[] = L"Software\\Lumivane-test-readonly-machine";

// Any failure gives nullopt: a missing key or value, a type other than REG_SZ, or data too large
// for the 1024-character buffer, so tests use nullopt to mean "no usable value".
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
    // The byte count includes the terminating null, as REG_SZ data needs.
    ASSERT_EQ(::RegSetKeyValueW(root, kRunKey, kRunValue, REG_SZ, path,
                                static_cast<DWORD>((wcslen(path) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

std::wstring ThisExecutable()
{
    wchar_t path[MAX_PATH];
    // GetModuleFileNameW returns the characters copied without the null, so the string holds
    // exactly the path.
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
    // Both Run values and the conf key are removed before and after each test; deleting something
    // absent fails quietly, so Clean works from any state.
    static void Clean()
    {
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kRunKey, kRunValue);
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue);
        // A null value removes the key, the case OnlyZeroTurnsItOff reports as missing.
        settings::WriteConfValue(settings::kAutoStart, nullptr);
    }
};

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// The result differs from the real path only in letter case, a form the machine-wide cleanup must
// still recognise.
std::wstring InCapitals(std::wstring path)
{
    ::CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

TEST_F(AutoStartTest, EnableWritesTheQuotedPathForThisUserOnly)
{
    // 0 is the success result; the value goes to HKEY_CURRENT_USER only and conf.ini records "1".
    EXPECT_EQ(tray::EnableAutoStart(), 0);
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), Quoted(ThisExecutable()));
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), std::nullopt);
    EXPECT_EQ(AutoStartSetting(), "1");
}

TEST_F(AutoStartTest, EnableRewritesAPathLeftByAnotherCopy)
{
    SetRunValue(HKEY_CURRENT_USER, L"C:\\old place\\Lumivane.exe");
    tray::EnableAutoStart();
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), Quoted(ThisExecutable()));
}

// A machine-wide value goes, both ways, when it starts this executable in
// any of the forms an earlier version or a hand wrote; one that starts
// anything else is left alone.
TEST_F(AutoStartTest, AMachineWideValueThatStartsThisExecutableGoes)
{
    struct Case {
        std::wstring value;
        bool ours;
    };
    const std::wstring self = ThisExecutable();
    // Quoted, padded with spaces and upper-cased paths count as this executable; an added
    // argument, a suffix, another path or an empty value do not.
    const Case kCases[] = {
        {self, true},
        {Quoted(self), true},
        {L"  " + Quoted(self) + L" ", true},
        {InCapitals(self), true},
        {L"C:\\Other Product\\Lumivane.exe", false},
        {Quoted(self) + L" /minimized", false},
        {self + L".bak", false},
        {L"", false},
    };
    for (const Case& c : kCases) {
        for (const bool enable : {true, false}) {
            // The value is written again before every call, because a call that removes it would
            // leave nothing for the other direction to check.
            SetRunValue(HKEY_LOCAL_MACHINE, c.value.c_str());
            enable ? tray::EnableAutoStart() : tray::DisableAutoStart();
            // Values naming this executable must be gone after either call; all others must be
            // left exactly as written. The message narrows each wide character to one byte just to
            // print it.
            EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), c.ours ? std::nullopt : std::optional<std::wstring>(c.value))
                << "[" << std::string(c.value.begin(), c.value.end()) << "] enable=" << enable;
        }
    }
}

TEST_F(AutoStartTest, DisableDeletesThePerUserValue)
{
    SetRunValue(HKEY_CURRENT_USER, L"C:\\b\\Lumivane.exe");
    EXPECT_EQ(tray::DisableAutoStart(), 0);
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), std::nullopt);
    EXPECT_EQ(AutoStartSetting(), "0");
    // Nothing to delete is no failure.
    EXPECT_EQ(tray::DisableAutoStart(), 0);
    EXPECT_EQ(AutoStartSetting(), "0");
}

// A machine without a machine-wide Run key it could open (HKEY_LOCAL_MACHINE
// mapped onto an empty key) still gets the per-user value, and none is made
// machine-wide.
TEST_F(AutoStartTest, WithoutAMachineWideRunKeyThePerUserOneIsStillWritten)
{
    fw::RegKey empty;
    // KEY_READ on a fresh, empty key means the override below has no Run subkey and refuses
    // writes.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kReadOnlyMachine, 0, nullptr, 0, KEY_READ, nullptr, empty.put(),
                                nullptr),
              ERROR_SUCCESS);
    // This redirects HKEY_LOCAL_MACHINE for this process only, so both EnableAutoStart and
    // RunValue see the empty key.
    ASSERT_EQ(::RegOverridePredefKey(HKEY_LOCAL_MACHINE, empty), ERROR_SUCCESS);
    const int enabled = tray::EnableAutoStart();
    // Read while the override is still active, so it checks what EnableAutoStart saw rather than
    // the real machine key.
    const std::optional<std::wstring> machineWide = RunValue(HKEY_LOCAL_MACHINE);
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kReadOnlyMachine);

    // Checked only after the override is undone and the key deleted, so a failing expectation
    // leaves the real registry mapping in place for later tests.
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(machineWide, std::nullopt);
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), Quoted(ThisExecutable()));
    EXPECT_EQ(AutoStartSetting(), "1");
}

TEST_F(AutoStartTest, OnlyZeroTurnsItOff)
{
    struct Case { const char* stored; bool wanted; };
    // Only the exact string "0" turns autostart off; a missing key, an empty value, "00" and any
    // other text all count as wanted.
    constexpr Case kCases[] = {{nullptr, true}, {"1", true}, {"yes", true}, {"", true}, {"0", false}, {"00", true}};
    for (auto [stored, wanted] : kCases) {
        settings::WriteConfValue(settings::kAutoStart, stored);
        EXPECT_EQ(tray::AutoStartWanted(), wanted) << (stored ? stored : "(missing)");
    }
}

}  // namespace
