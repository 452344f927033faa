/*
 * Converts between byte strings and wide text in a given code page with two calls each: the first
 * sizes the result, the second fills it.
 */
#include "net/text_codec.h"

namespace net {

std::wstring Widen(std::string_view bytes, UINT codePage)
{
    // Empty input returns early, since a zero length would make the sizing call fail.
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    std::wstring text(::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), static_cast<int>(text.size()));
    return text;
}

std::string Narrow(std::wstring_view text, UINT codePage)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string bytes(::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                          nullptr);
    return bytes;
}

}  // namespace net
