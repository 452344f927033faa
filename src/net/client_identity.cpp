#include "net/client_identity.h"

#include <windows.h>
#include <objbase.h>

#include "framework/app.h"
#include "net/client_facts.h"
#include "net/text_codec.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace net {
namespace {

// CoInitialize ... CoUninitialize for one scope; a thread already in another
// apartment keeps it, and GUIDs are made all the same.
class ComScope {
public:
    ComScope() : initialized_(SUCCEEDED(::CoInitialize(nullptr))) {}
    ~ComScope() { if (initialized_) ::CoUninitialize(); }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
private:
    bool initialized_;
};

// The structure's size as the version call has always expected it.
constexpr DWORD kVersionInfoSize = 276;
static_assert(sizeof(OSVERSIONINFOW) == kVersionInfoSize);

}  // namespace

std::string NewGuidText()
{
    const ComScope com;
    GUID guid;
    if (FAILED(::CoCreateGuid(&guid))) return {};
    return FormatGuidText(guid.Data1, guid.Data2, guid.Data3, guid.Data4);
}

std::wstring GetClientUid()
{
    std::wstring uid = settings::ClientUid();
    if (uid.empty()) {
        uid = Widen(NewGuidText(), CP_THREAD_ACP);
        settings::KeepClientUid(uid);
    }
    return uid;
}

std::string GetOsName()
{
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = kVersionInfoSize;
    ::GetVersionExW(&info);  // on failure the zeroed numbers name "other"
    return OsNameFor(info.dwMajorVersion, info.dwMinorVersion);
}

}  // namespace net
