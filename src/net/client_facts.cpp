/*
 * Maps a Windows version pair to one of a fixed set of names, and prints a GUID's four fields as
 * hyphenated upper-case hex; both are pure functions with no shared state.
 */
#include "net/client_facts.h"

#include <cstdio>

namespace net {

const char* OsNameFor(std::uint32_t major, std::uint32_t minor)
{
    struct Entry {
        std::uint32_t major, minor;
        const char* name;
    };
    static constexpr Entry kNames[] = {
        {6, 0, "Windows Vista"}, {6, 1, "Windows 7"},  {6, 2, "Windows 8"},
        {6, 3, "Windows 8.1"},   {5, 1, "Windows XP"}, {5, 2, "Windows Server"},
    };
    // Any major version 10 returns here before the table is searched, whatever the minor.
    if (major == 10) return "Widnows10";
    for (const Entry& e : kNames)
        if (e.major == major && e.minor == minor) return e.name;
    return "other";
}

std::string FormatGuidText(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                           const unsigned char (&data4)[8])
{
    // 36 characters plus the terminator: 8+4+4+4+12 hex digits and four hyphens.
    char text[37];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned>(data1), static_cast<unsigned>(data2), static_cast<unsigned>(data3),
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
}

}  // namespace net
