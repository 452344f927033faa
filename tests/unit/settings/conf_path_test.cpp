#include "settings/conf_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfPath, TheFolderEndsAtTheLastBackslashOfTheWidePath)
{
    struct Case { std::u16string_view exe; std::u16string_view folder; };
    const Case kCases[] = {
        {u"C:\\Program Files\\Lumivane\\Lumivane.exe", u"C:\\Program Files\\Lumivane\\"},
        {u"C:\\Lumivane.exe", u"C:\\"},
        {u"\\\\server\\share\\x\\Lumivane.exe", u"\\\\server\\share\\x\\"},
        {u"Lumivane.exe", u""},  // no folder at all: the current one
        {u"C:\\odd/dir\\a.b\\Lumivane", u"C:\\odd/dir\\a.b\\"},
        // In code page 936 these end in 0x5C; as UTF-16 they are no backslash.
        {u"C:\\謀\\誠.exe", u"C:\\謀\\"},
        {u"C:\\工具\\誠謀", u"C:\\工具\\"},
    };
    for (auto [exe, folder] : kCases)
        EXPECT_EQ(exe.substr(0, settings::FolderLength(exe)), folder) << std::string(exe.begin(), exe.end());
}

TEST(ConfPath, IsTheFolderPlusConfIni)
{
    EXPECT_EQ(settings::ConfPathIn("C:\\Program Files\\Lumivane\\"), "C:\\Program Files\\Lumivane\\conf.ini");
    EXPECT_EQ(settings::ConfPathIn("C:\\\xD6\x5C\\"), "C:\\\xD6\x5C\\conf.ini");
    EXPECT_EQ(settings::ConfPathIn(""), "conf.ini");
}

TEST(ConfPath, MustFitThePathBufferWithItsTerminator)
{
    // A folder of 251 characters gives 251 + 8 characters plus the zero: 260 bytes.
    const auto folder = [](std::size_t length) { return "C:\\" + std::string(length - 4, 'd') + "\\"; };
    ASSERT_EQ(folder(251).size(), 251u);

    const auto longest = settings::ConfPathIn(folder(251));
    ASSERT_TRUE(longest.has_value());
    EXPECT_EQ(longest->size() + 1, settings::kPathBufferSize);
    EXPECT_FALSE(settings::ConfPathIn(folder(252)).has_value());
}

}  // namespace
