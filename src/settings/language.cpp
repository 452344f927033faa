/*
 * Picks the interface language from conf.ini's value, falling back to the user's Windows UI
 * language, and maps it to a resource language id.
 */
#include "settings/language.h"

#include <cctype>

namespace settings {
namespace {

constexpr std::uint16_t kPrimaryChinese = 0x04;  // every zh-* id: zh-CN, zh-TW, zh-HK, zh-SG, zh-MO
// The low ten bits of a language id are its primary language; 0x0804 & 0x03FF = 0x04.
constexpr std::uint16_t kPrimaryMask = 0x03FF;
constexpr std::uint16_t kChineseSimplified = 0x0804;
constexpr std::uint16_t kEnglishUs = 0x0409;

std::string Folded(const std::string& text)
{
    // Empty text, or text of blanks and tabs only, folds to empty and so leaves the choice to the
    // UI language.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    std::string folded = text.substr(first, last - first + 1);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

UiLanguage ChooseLanguage(const std::string& confValue, std::uint16_t userUiLanguage)
{
    const std::string chosen = Folded(confValue);
    if (chosen == "zh") return UiLanguage::Chinese;
    if (chosen == "en") return UiLanguage::English;
    return (userUiLanguage & kPrimaryMask) == kPrimaryChinese ? UiLanguage::Chinese : UiLanguage::English;
}

std::uint16_t ResourceLanguageId(UiLanguage language)
{
    return language == UiLanguage::Chinese ? kChineseSimplified : kEnglishUs;
}

}  // namespace settings
