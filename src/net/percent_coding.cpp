/*
 * Encodes each byte outside the unreserved set as a percent escape and decodes well-formed escapes
 * back to bytes; both work byte by byte and share the two helpers.
 */
#include "net/percent_coding.h"

namespace net {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string PercentEncode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // The cast keeps bytes above 0x7F positive, so the high and low nibbles index the digit
        // table, e.g. 0xE9 gives %E9.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0x0F];
        }
    }
    return out;
}

std::string PercentDecodeBytes(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Both hex digits must lie inside the view; a cut or malformed escape such as %G1 falls
        // through and its % is copied as is.
        if (bytes[i] == '%' && i + 2 < bytes.size()) {
            const int high = HexValue(bytes[i + 1]), low = HexValue(bytes[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += bytes[i];
    }
    return out;
}

}  // namespace net
