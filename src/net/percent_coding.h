// Percent-encoding of query values and the byte rule of the update
// description's percent-decoding. Bytes in, bytes out: code pages are the
// Win32 side's business.
#pragma once
#include <string>
#include <string_view>

namespace net {

// Every byte but A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex), so a value
// can never add or change query keys.
std::string PercentEncode(std::string_view bytes);

// Each "%" followed by two hex digits becomes the byte they name; anything
// else, "+" and a "%" among the last two bytes included, is copied unchanged.
std::string PercentDecodeBytes(std::string_view bytes);

}  // namespace net
