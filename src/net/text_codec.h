// Code-page conversions between the narrow texts of files, replies and URLs
// and the program's wide text, and the hand-over to the portable net code.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace net {

std::wstring Widen(std::string_view bytes, UINT codePage);
std::string Narrow(std::wstring_view text, UINT codePage);

// wchar_t is a UTF-16 code unit here, as char16_t is everywhere.
inline std::u16string ToU16(std::wstring_view text) { return {text.begin(), text.end()}; }
inline std::wstring FromU16(std::u16string_view text) { return {text.begin(), text.end()}; }

}  // namespace net
