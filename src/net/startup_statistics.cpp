#include "net/startup_statistics.h"

#include <windows.h>

#include "net/client_identity.h"
#include "net/http_get.h"
#include "net/stat_request.h"
#include "net/text_codec.h"
#include "settings/conf_file.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace net {
namespace {

std::wstring ConfText(const char* key)
{
    return Widen(settings::ReadConfString(key), CP_THREAD_ACP);
}

}  // namespace

void SendStatEvent(std::wstring event)
{
    StatFacts facts;
    facts.version = Narrow(ConfText(settings::kVersion), CP_UTF8);
    facts.event = Narrow(event, CP_UTF8);
    facts.channel = Narrow(ConfText(settings::kChannel), CP_UTF8);
    facts.uid = Narrow(GetClientUid(), CP_UTF8);
    facts.osName = GetOsName();
    const std::string server = settings::ReadConfAddress(settings::kStatServer, settings::kDefaultStatServer);
    std::wstring ignored;
    HttpGet(Widen(StatEventUrl(server, facts), CP_THREAD_ACP), ignored);
}

void SendStartupEvents()
{
    SendStatEvent(Widen(kEventActiveToday, CP_UTF8));
    const std::wstring version = ConfText(settings::kVersion);
    if (const char* event = VersionEventFor(ToU16(settings::ReportedVersion()), ToU16(version))) {
        SendStatEvent(Widen(event, CP_UTF8));
        settings::KeepReportedVersion(version);
    }
}

}  // namespace net
