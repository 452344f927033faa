// How the client describes itself: the OS name for a reported version and
// the text form of a GUID.
#pragma once
#include <cstdint>
#include <string>

namespace net {

// One of the fixed names the statistics server knows, "other" for any version
// it does not list. "Widnows10" is spelt as the server expects it.
const char* OsNameFor(std::uint32_t major, std::uint32_t minor);

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX": upper-case hex, no braces.
std::string FormatGuidText(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                           const unsigned char (&data4)[8]);

}  // namespace net
