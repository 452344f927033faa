// The settings file "conf.ini" beside the executable, section "conf", in the
// ANSI code page. Both calls build the path anew; neither reports failure.
#pragma once
#include <string>

#include "settings/conf_path.h"

namespace settings {

constexpr std::size_t kConfValueBufferSize = kPathBufferSize;  // holds at most 254 characters

// Fills buffer with the value of key; an absent file, section or key, or an
// executable path too long for the path buffer, reads as empty.
void ReadConfValue(const char* key, char (&buffer)[kConfValueBufferSize]);
// Writes key = value, creating the file and section as needed. Skipped when
// the path does not fit the path buffer.
void WriteConfValue(const char* key, const char* value);

// The value as a std::string, for callers that do not keep a buffer.
std::string ReadConfString(const char* key);
// A configured address, or the built-in default when the key is empty.
std::string ReadConfAddress(const char* key, const char* defaultAddress);

}  // namespace settings
