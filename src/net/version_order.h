// The order of version texts that decides whether an update is offered.
#pragma once
#include <string_view>

namespace net {

// Compares code unit by code unit with A-Z folded to a-z, except that runs of
// decimal digits compare as numbers (1.0.10 after 1.0.9; 01 equals 1); a text
// that is a prefix of the other sorts first. Negative, zero or positive.
int CompareVersions(std::u16string_view a, std::u16string_view b);

// True when the server's version sorts strictly after the installed one; an
// empty server version never does.
inline bool VersionSortsAfter(std::u16string_view server, std::u16string_view installed)
{
    return CompareVersions(server, installed) > 0;
}

}  // namespace net
