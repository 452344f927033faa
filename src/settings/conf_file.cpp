#include "settings/conf_file.h"

#include <windows.h>

#include "settings/keys.h"

namespace settings {
namespace {

// The executable's path in the ANSI code page must stay below 255 bytes, as
// when it is read narrow into the 260-byte buffer with 255 offered: a path
// that fills them may have been cut and is not trusted.
constexpr std::size_t kModulePathBytes = 255;
constexpr DWORD kValueChars = 255;

std::string Ansi(const wchar_t* text, std::size_t length)
{
    if (length == 0) return {};
    const int size = static_cast<int>(length);
    std::string ansi(::WideCharToMultiByte(CP_ACP, 0, text, size, nullptr, 0, nullptr, nullptr), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, size, ansi.data(), static_cast<int>(ansi.size()), nullptr, nullptr);
    return ansi;
}

// The folder is found in the wide path and only then converted: the narrow
// path's bytes cannot be searched for a backslash in a double-byte code page.
std::optional<std::string> ConfPath()
{
    wchar_t exe[kPathBufferSize] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, exe, kPathBufferSize);
    if (n == 0 || n >= kPathBufferSize || Ansi(exe, n).size() >= kModulePathBytes) return std::nullopt;
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 on Windows");
    const std::u16string_view path(reinterpret_cast<const char16_t*>(exe), n);
    return ConfPathIn(Ansi(exe, FolderLength(path)));
}

}  // namespace

void ReadConfValue(const char* key, char (&buffer)[kConfValueBufferSize])
{
    buffer[0] = '\0';
    if (const auto path = ConfPath())
        ::GetPrivateProfileStringA(kConfSection, key, "", buffer, kValueChars, path->c_str());
}

void WriteConfValue(const char* key, const char* value)
{
    if (const auto path = ConfPath()) ::WritePrivateProfileStringA(kConfSection, key, value, path->c_str());
}

std::string ReadConfString(const char* key)
{
    char buffer[kConfValueBufferSize];
    ReadConfValue(key, buffer);
    return buffer;
}

std::string ReadConfAddress(const char* key, const char* defaultAddress)
{
    std::string value = ReadConfString(key);
    return value.empty() ? defaultAddress : value;
}

}  // namespace settings
