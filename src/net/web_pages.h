// Pages opened for the user: the product site's pages with the user's own
// handler of web addresses, the update offer's page with the browser
// "IEXPLORE" started by its full path.
#pragma once
#include <string>

namespace net {

// Hands address to the shell when it is an http or https address with a
// host; anything else (a program, a file: address, a share) is not opened.
void OpenWebPage(const std::wstring& address);

// Where "IEXPLORE" is: the machine's App Paths entry when it names an
// existing file by its full path, else iexplore.exe in the system folder.
// Never a file of the program's own folder or of the current folder.
std::wstring BrowserPath();

// Starts the browser found by BrowserPath, maximised, with these
// parameters (none when empty).
void StartBrowser(const std::wstring& parameters);

}  // namespace net
