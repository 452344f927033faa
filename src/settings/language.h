// Which language the interface speaks: Chinese for a user whose Windows is
// set to any Chinese, English for everyone else, unless conf.ini names one.
#pragma once
#include <cstdint>
#include <string>

namespace settings {

enum class UiLanguage { Chinese, English };

// `confValue` is the "language" key as written ("zh" or "en", any case,
// spaces around ignored); anything else leaves the choice to
// `userUiLanguage`, the user's UI language id (GetUserDefaultUILanguage).
UiLanguage ChooseLanguage(const std::string& confValue, std::uint16_t userUiLanguage);

// The resource language id of the texts in that language: Simplified Chinese
// (0x0804) or US English (0x0409).
std::uint16_t ResourceLanguageId(UiLanguage language);

}  // namespace settings
