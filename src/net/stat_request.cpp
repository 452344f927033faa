#include "net/stat_request.h"

#include <utility>

#include "net/percent_coding.h"

namespace net {
namespace {

constexpr char kCollectPath[] = "/data/collect/submit";
constexpr char kAppId[] = "lumidesk";
constexpr char kPlatform[] = "windows";

}  // namespace

const char* VersionEventFor(std::u16string_view currentVersion, std::u16string_view version)
{
    if (currentVersion.empty()) return kEventFirstActive;
    // An empty version means a missing or damaged conf.ini, not an update:
    // the version last reported stays, so a repaired file is no update either.
    if (version.empty()) return nullptr;
    if (currentVersion != version) return kEventActiveUpdate;
    return nullptr;
}

std::string JoinServerPath(std::string_view server, std::string_view pathAndQuery)
{
    if (!server.empty() && server.back() == '/') server.remove_suffix(1);
    std::string url(server);
    url += pathAndQuery;
    return url;
}

std::string StatEventUrl(std::string_view server, const StatFacts& facts)
{
    // The server reads the keys in this order; "cln" is always sent empty and
    // "clm" repeats "clv".
    const std::pair<const char*, std::string_view> query[] = {
        {"an", kAppId},         {"av", facts.version}, {"mc", facts.event},    {"c", facts.channel},
        {"ic", facts.uid},      {"cln", ""},           {"clp", kPlatform},     {"clv", facts.osName},
        {"clm", facts.osName},
    };
    std::string pathAndQuery = kCollectPath;
    char separator = '?';
    for (const auto& [key, value] : query) {
        pathAndQuery += separator;
        pathAndQuery += key;
        pathAndQuery += '=';
        pathAndQuery += PercentEncode(value);
        separator = '&';
    }
    return JoinServerPath(server, pathAndQuery);
}

}  // namespace net
