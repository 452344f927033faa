/*
 * Binds the WinINet functions the fetch uses from wininet.dll at run time. Load fills a WinInet
 * table and reports whether every entry bound. Inet keeps the table in function-local statics, so
 * the loading happens once, and hands it out only when complete.
 */
#include "net/wininet_api.h"

#include "framework/system_library.h"

namespace net {
namespace {

// Stores whatever the lookup returns, null included, and reports whether it is usable.
template <typename Function>
bool Bind(HMODULE module, Function& function, const char* name)
{
    function = fw::SystemFunction<Function>(module, name);
    return function != nullptr;
}

WinInet Load(bool& complete)
{
    const HMODULE module = fw::LoadSystemLibrary(L"wininet.dll");
    WinInet api = {};
    // Because && stops early, the first missing function leaves it and every later entry null, and
    // complete false.
    complete = Bind(module, api.InternetOpenW, "InternetOpenW") &&
               Bind(module, api.InternetConnectW, "InternetConnectW") &&
               Bind(module, api.InternetCloseHandle, "InternetCloseHandle") &&
               Bind(module, api.InternetSetOptionW, "InternetSetOptionW") &&
               Bind(module, api.InternetCanonicalizeUrlW, "InternetCanonicalizeUrlW") &&
               Bind(module, api.InternetCrackUrlW, "InternetCrackUrlW") &&
               Bind(module, api.InternetCombineUrlW, "InternetCombineUrlW") &&
               Bind(module, api.InternetQueryDataAvailable, "InternetQueryDataAvailable") &&
               Bind(module, api.InternetReadFile, "InternetReadFile") &&
               Bind(module, api.HttpOpenRequestW, "HttpOpenRequestW") &&
               Bind(module, api.HttpSendRequestW, "HttpSendRequestW") &&
               Bind(module, api.HttpQueryInfoW, "HttpQueryInfoW");
    return api;
}

}  // namespace

const WinInet* Inet()
{
    // Loaded once, by whichever thread asks first.
    static bool complete = false;
    // C++ makes this initialization thread-safe, so threads calling at the same moment wait for
    // the one load. complete is set inside Load before api is ready.
    static const WinInet api = Load(complete);
    // A caller never receives a partly bound table.
    return complete ? &api : nullptr;
}

}  // namespace net
