// GDI+ for the whole run of a Windows test program, as the application
// starts it for its whole life. Including this header registers it once.
#pragma once
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

namespace lumi_test {

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

inline ::testing::Environment* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace lumi_test
