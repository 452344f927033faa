#include "settings/conf_file.h"

#include <windows.h>

#include "settings/keys.h"

namespace settings {
namespace {

// At most 255 of the 260 bytes are offered to the module-path call; a path
// that fills them may have been cut and is not trusted.
constexpr DWORD kModulePathChars = 255;
constexpr DWORD kValueChars = 255;

std::optional<std::string> ConfPath()
{
    char exe[kPathBufferSize] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, exe, kModulePathChars);
    if (n == 0 || n >= kModulePathChars) return std::nullopt;
    return ConfPathFor(std::string_view(exe, n));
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
