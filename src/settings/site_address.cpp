#include "settings/site_address.h"

#include <windows.h>

#include "settings/conf_file.h"
#include "settings/keys.h"

namespace settings {

std::wstring SitePage(std::string_view path)
{
    std::string address = ReadConfAddress(kSite, kDefaultSite);
    // "http://host/" and "http://host" name the same site.
    if (!path.empty() && !address.empty() && address.back() == '/') address.pop_back();
    address += path;
    // conf.ini is text in the ANSI code page.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, address.data(), static_cast<int>(address.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, address.data(), static_cast<int>(address.size()), wide.data(), n);
    return wide;
}

}  // namespace settings
