// WinINet's functions as the fetch uses them, from wininet.dll in the system
// folder, loaded at the first request (see framework/system_library.h): the
// program does not import the DLL, so a copy beside the exe is never used.
#pragma once
#include <windows.h>
#include <wininet.h>

namespace net {

struct WinInet {
    decltype(&::InternetOpenW) InternetOpenW;
    decltype(&::InternetConnectW) InternetConnectW;
    decltype(&::InternetCloseHandle) InternetCloseHandle;
    decltype(&::InternetSetOptionW) InternetSetOptionW;
    decltype(&::InternetCanonicalizeUrlW) InternetCanonicalizeUrlW;
    decltype(&::InternetCrackUrlW) InternetCrackUrlW;
    decltype(&::InternetCombineUrlW) InternetCombineUrlW;
    decltype(&::InternetQueryDataAvailable) InternetQueryDataAvailable;
    decltype(&::InternetReadFile) InternetReadFile;
    decltype(&::HttpOpenRequestW) HttpOpenRequestW;
    decltype(&::HttpSendRequestW) HttpSendRequestW;
    decltype(&::HttpQueryInfoW) HttpQueryInfoW;
};

// Every member set, or nullptr when the DLL or one of them is missing.
const WinInet* Inet();

}  // namespace net
