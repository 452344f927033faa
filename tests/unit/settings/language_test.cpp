#include "settings/language.h"

#include <gtest/gtest.h>

namespace {

using settings::UiLanguage;

TEST(ChooseLanguage, ConfKeyOverridesAndEveryChineseUiLanguageIsChinese)
{
    struct Case { const char* conf; std::uint16_t ui; UiLanguage expected; };
    const Case cases[] = {
        {"", 0x0804, UiLanguage::Chinese},      // zh-CN
        {"", 0x0404, UiLanguage::Chinese},      // zh-TW
        {"", 0x0C04, UiLanguage::Chinese},      // zh-HK
        {"", 0x1004, UiLanguage::Chinese},      // zh-SG
        {"", 0x7C04, UiLanguage::Chinese},      // zh-Hant
        {"", 0x0409, UiLanguage::English},      // en-US
        {"", 0x0411, UiLanguage::English},      // ja-JP: not Chinese though CJK
        {"", 0x0407, UiLanguage::English},      // de-DE
        {"", 0x0000, UiLanguage::English},      // neutral / unknown
        {"", 0x0C0A, UiLanguage::English},      // es-ES: its low byte is no Chinese 0x04 either
        {"en", 0x0804, UiLanguage::English},
        {" EN ", 0x0804, UiLanguage::English},
        {"zh", 0x0409, UiLanguage::Chinese},
        {"Zh\t", 0x0409, UiLanguage::Chinese},
        {"fr", 0x0804, UiLanguage::Chinese},    // an unknown value leaves the choice to Windows
        {"fr", 0x0409, UiLanguage::English},
        {"zh-CN", 0x0409, UiLanguage::English}, // only the two documented values count
        {"   ", 0x0804, UiLanguage::Chinese},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::ChooseLanguage(c.conf, c.ui), c.expected) << '"' << c.conf << "\" " << std::hex << c.ui;
}

TEST(ChooseLanguage, ResourceLanguageIds)
{
    EXPECT_EQ(settings::ResourceLanguageId(UiLanguage::Chinese), 0x0804);
    EXPECT_EQ(settings::ResourceLanguageId(UiLanguage::English), 0x0409);
}

}  // namespace
