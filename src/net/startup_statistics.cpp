#include "net/startup_statistics.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "framework/thread.h"
#include "net/client_identity.h"
#include "net/http_get.h"
#include "net/stat_request.h"
#include "net/text_codec.h"
#include "settings/conf_file.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace net {
namespace {

using Urls = std::vector<std::wstring>;

std::wstring ConfText(const char* key)
{
    return Widen(settings::ReadConfString(key), CP_THREAD_ACP);
}

std::wstring StatUrl(const std::wstring& event)
{
    StatFacts facts;
    facts.version = Narrow(ConfText(settings::kVersion), CP_UTF8);
    facts.event = Narrow(event, CP_UTF8);
    facts.channel = Narrow(ConfText(settings::kChannel), CP_UTF8);
    facts.uid = Narrow(GetClientUid(), CP_UTF8);
    facts.osName = GetOsName();
    const std::string server = settings::ReadConfAddress(settings::kStatServer, settings::kDefaultStatServer);
    return Widen(StatEventUrl(server, facts), CP_THREAD_ACP);
}

void Send(const std::wstring& url)
{
    std::wstring ignored;
    HttpGet(url, ignored);
}

// One request after the other, so that the server sees them in order.
DWORD WINAPI SendThread(void* param)
{
    const std::unique_ptr<Urls> urls(static_cast<Urls*>(param));
    // A failure of one request (no memory, say) must not take the process
    // with it; the events are then lost, as with a server that is down.
    try {
        for (const std::wstring& url : *urls) Send(url);
    } catch (...) {
    }
    return 0;
}

}  // namespace

void SendStatEvent(std::wstring event)
{
    Send(StatUrl(event));
}

fw::KernelHandle SendStartupEvents()
{
    auto urls = std::make_unique<Urls>();
    urls->push_back(StatUrl(Widen(kEventActiveToday, CP_UTF8)));
    const std::wstring version = ConfText(settings::kVersion);
    if (const char* event = VersionEventFor(ToU16(settings::ReportedVersion()), ToU16(version))) {
        urls->push_back(StatUrl(Widen(event, CP_UTF8)));
        settings::KeepReportedVersion(version);
    }
    fw::KernelHandle thread = fw::StartNamedThread(kStartupEventsThread, SendThread, urls.get());
    Urls* handedOver = urls.release();
    if (!thread) SendThread(handedOver);
    return thread;
}

}  // namespace net
