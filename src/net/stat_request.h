// The statistics requests: which version event a start reports, and the
// request URL for one event.
#pragma once
#include <string>
#include <string_view>

namespace net {

constexpr char kEventActiveToday[] = "active_today";
constexpr char kEventFirstActive[] = "first_active";
constexpr char kEventActiveUpdate[] = "active_update";

// The event that follows "active_today" for the version last reported and the
// installed one (exact comparison), or nullptr when there is none. An empty
// installed version never replaces one reported before.
const char* VersionEventFor(std::u16string_view currentVersion, std::u16string_view version);

// The client facts of one request, as UTF-8.
struct StatFacts {
    std::string version;
    std::string event;
    std::string channel;
    std::string uid;
    std::string osName;
};

// server (scheme://host:port, one trailing "/" allowed) followed by the
// collect path and its query, every value percent-encoded.
std::string StatEventUrl(std::string_view server, const StatFacts& facts);

// server followed by pathAndQuery (which starts with "/"); one trailing "/"
// of server is dropped so that the two never make "//".
std::string JoinServerPath(std::string_view server, std::string_view pathAndQuery);

}  // namespace net
