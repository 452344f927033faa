// Pages of the product web site: the address configured as "site" in
// conf.ini (or the built-in default), with a path, as wide text for the shell.
#pragma once
#include <string>
#include <string_view>

namespace settings {

// `path` is appended as it is ("" for the home page, "/plus/list.php?tid=5").
std::wstring SitePage(std::string_view path);

}  // namespace settings
