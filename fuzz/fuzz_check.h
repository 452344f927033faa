// What the fuzz targets share: a property check that stops the run with the
// broken property's text (libFuzzer then saves the input), the way bytes
// become UTF-16 text, and what a percent-encoded value may contain.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz {

// Every byte below 0x80 is the ASCII character; the others land in the
// fullwidth block (U+FF80..U+FFFF), above every ASCII one, as text in other
// scripts does.
inline std::u16string U16FromBytes(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text += static_cast<char16_t>(b < 0x80 ? b : 0xFF00 | b);
    }
    return text;
}

inline bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

inline bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Only unreserved bytes and complete upper-case escapes.
inline bool IsEncodedForm(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsUnreserved(text[i])) continue;
        if (text[i] != '%' || i + 2 >= text.size() || !IsUpperHex(text[i + 1]) || !IsUpperHex(text[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

inline int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace fuzz
