// Text for a probe's output line: UTF-8, percent-encoded (every byte but
// A-Z a-z 0-9 - . _ ~), so that it never holds a space or a line break.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

namespace probe {

inline std::string PercentUtf8(const std::wstring& text)
{
    std::string bytes(::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                            nullptr, nullptr),
                      '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, nullptr);
    std::string out;
    for (const unsigned char c : bytes) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace probe
