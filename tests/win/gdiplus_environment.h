// GDI+ starts itself at its first use; like the program at its exit, a
// Windows test program ends it after the last test. Including this header
// registers that once.
#pragma once
#include <gtest/gtest.h>

#include "widgets/gdiplus_session.h"

namespace lumi_test {

class GdiplusEnvironment : public ::testing::Environment {
public:
    void TearDown() override { widgets::EndGdiPlus(); }
};

inline ::testing::Environment* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace lumi_test
