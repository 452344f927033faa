// What the statistics and update tests share: conf.ini beside the test
// program and the profile of the test program's application object.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "conf_beside_exe.h"
#include "framework/app.h"

namespace nettest {

using lumi_test::ConfPath;
void RemoveConf();

// An application object with the program's registry key, so that the net
// code reads and writes the real profile (of this test program's name),
// emptied before and after each test.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::wstring Profile(const wchar_t* key) const;
    void SetProfile(const wchar_t* key, const wchar_t* value) const;

    fw::App app_;
};

// Whether text has the form of a GUID text: 8-4-4-4-12 upper-case hex digits.
bool IsGuidText(const std::string& text);

// Polls condition every 20 ms for at most timeoutMs.
template <class Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        if (::GetTickCount() - start >= timeoutMs) return false;
        ::Sleep(20);
    }
    return true;
}

}  // namespace nettest
