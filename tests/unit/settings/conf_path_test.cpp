#include "settings/conf_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfPath, SitsBesideTheExecutable)
{
    struct Case { const char* exe; const char* conf; };
    constexpr Case kCases[] = {
        {"C:\\Program Files\\Lumivane\\Lumivane.exe", "C:\\Program Files\\Lumivane\\conf.ini"},
        {"C:\\Lumivane.exe", "C:\\conf.ini"},
        {"\\\\server\\share\\x\\Lumivane.exe", "\\\\server\\share\\x\\conf.ini"},
        {"Lumivane.exe", "conf.ini"},  // no folder at all: the current one
        {"C:\\odd/dir\\a.b\\Lumivane", "C:\\odd/dir\\a.b\\conf.ini"},
    };
    for (auto [exe, conf] : kCases) EXPECT_EQ(settings::ConfPathFor(exe), conf) << exe;
}

TEST(ConfPath, MustFitThePathBufferWithItsTerminator)
{
    // A folder of 251 characters gives 251 + 8 characters plus the zero: 260 bytes.
    const auto folder = [](std::size_t length) { return "C:\\" + std::string(length - 4, 'd') + "\\"; };
    ASSERT_EQ(folder(251).size(), 251u);

    const auto longest = settings::ConfPathFor(folder(251) + "Lumivane.exe");
    ASSERT_TRUE(longest.has_value());
    EXPECT_EQ(longest->size() + 1, settings::kPathBufferSize);
    EXPECT_FALSE(settings::ConfPathFor(folder(252) + "Lumivane.exe").has_value());
}

}  // namespace
