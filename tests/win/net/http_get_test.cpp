// The fetch against servers on the loopback address: result codes, what the
// body holds afterwards, what reaches the server, and how long a silent
// server can hold the caller.
#include <winsock2.h>  // before windows.h, for the test server

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "local_server.h"
#include "net/http_body.h"
#include "net/http_get.h"
#include "net/stat_request.h"
#include "net/text_codec.h"

namespace {

using nettest::LocalServer;
using nettest::Reply;

// Every body starts with this text, so a test sees whether the fetch appended to it or left it as
// it was.
constexpr wchar_t kKept[] = L"kept|";

// A silent server must let go well before the platform's own time-outs of
// half a minute and more.
constexpr auto kSilenceBound = std::chrono::seconds(12);

TEST(HttpGet, EmptyAndUnsplittableUrls)
{
    std::wstring body = kKept;
    // An empty URL has its own code. Text without a scheme or host, including a missing scheme, is
    // a bad URL. None of these touch the body.
    EXPECT_EQ(net::HttpGet(L"", body), net::kHttpEmptyUrl);
    for (const wchar_t* url : {L"no address at all", L"http://", L"127.0.0.1:8081/x"})
        EXPECT_EQ(net::HttpGet(url, body), net::kHttpBadUrl) << url;
    EXPECT_EQ(body, kKept);
}

TEST(HttpGet, OnlyStatus200CountsAndOtherRepliesLeaveTheBody)
{
    struct Case {
        int status;
        const char* body;
        int result;
        const wchar_t* after;
    };
    // Only 200 appends the reply's body; 201 and 204 count as a bad status, even with an empty
    // body.
    const Case kCases[] = {
        {200, "", net::kHttpOk, L"kept|"},
        {200, "reply", net::kHttpOk, L"kept|reply"},
        {204, "", net::kHttpBadStatus, L"kept|"},
        {404, "missing", net::kHttpBadStatus, L"kept|"},
        {500, "error page", net::kHttpBadStatus, L"kept|"},
        {201, "created", net::kHttpBadStatus, L"kept|"},
    };
    LocalServer server;
    for (const Case& c : kCases) {
        server.SetReply({c.status, c.body});
        std::wstring body = kKept;
        EXPECT_EQ(net::HttpGet(server.Url("/x"), body), c.result) << c.status;
        EXPECT_EQ(body, c.after) << c.status;
    }
    // One request per case: none was retried or skipped.
    EXPECT_EQ(server.Requests().size(), std::size(kCases));
}

TEST(HttpGet, TransportFailuresAreReportedAndLeaveTheBody)
{
    std::wstring body = kKept;
    EXPECT_EQ(net::HttpGet(nettest::LoopbackUrl(nettest::RefusedPort(), "/x"), body), net::kHttpTransportFailed);
    EXPECT_EQ(body, kKept);
}

TEST(HttpGet, SilentServersReleaseTheCallerWithinTheTimeOuts)
{
    // One server reads the request and never answers. The listener never accepts, though the
    // system completes the connection. Both must end as transport failures within kSilenceBound.
    LocalServer accepting({200, "", 0, /*answer=*/false});
    const nettest::SilentListener neverAccepting;
    for (const std::wstring& url : {accepting.Url("/silent"), nettest::LoopbackUrl(neverAccepting.port(), "/")}) {
        std::wstring body = kKept;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(net::HttpGet(url, body), net::kHttpTransportFailed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kSilenceBound);
        EXPECT_EQ(body, kKept);
    }
    // The accepting server saw exactly one request: the fetch does not retry after its time-out.
    EXPECT_EQ(accepting.Requests().size(), 1u);
}

TEST(HttpGet, BodyIsDecodedOnceHoweverItIsChunked)
{
    ASSERT_EQ(::GetACP(), 936u) << "the tests run in the Simplified Chinese locale";
    struct Case {
        std::string bytes;
        std::size_t chunk;
    };
    // Pieces of 1, 3, 4 or 5 bytes split multi-byte characters. Each expected text is the whole
    // byte string widened in one go with the thread's ANSI code page, the UTF-8 case included.
    const Case kCases[] = {
        {"\xB0\xE6\xB1\xBE\xB8\xFC\xD0\xC2", 1},                        // 版本更新 in the ANSI code page
        {"\xB0\xE6\xB1\xBE\xB8\xFC\xD0\xC2", 3},
        {u8"版本更新：修复了若干问题", 5},                                // 3-byte UTF-8 characters
        {std::string("before\0after\0", 13) + "\xB0\xE6", 4},  // zero bytes do not end the body
    };
    LocalServer server;
    for (const Case& c : kCases) {
        server.SetReply({200, c.bytes, c.chunk});
        std::wstring body;
        EXPECT_EQ(net::HttpGet(server.Url("/chunks"), body), net::kHttpOk);
        EXPECT_EQ(body, net::Widen(c.bytes, CP_THREAD_ACP)) << c.chunk;
    }
    // Also checked against a literal, so the expectation does not rest only on Widen.
    std::wstring body;
    server.SetReply({200, "\xB0\xE6\xB1\xBE", 1});
    net::HttpGet(server.Url("/chunks"), body);
    EXPECT_EQ(body, L"版本");
}

TEST(HttpGet, ABodyThatTricklesInIsGivenUp)
{
    // A byte every few milliseconds never trips a receive time-out; the whole
    // body would take a minute and more.
    LocalServer server({200, std::string(4000, 's'), 1});
    // With the server's 15 ms pause per byte, 4000 one-byte pieces would take about a minute.
    std::wstring body = kKept;
    EXPECT_EQ(net::HttpGet(server.Url("/slow"), body), net::kHttpTransportFailed);
    EXPECT_EQ(body, kKept);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpGet, BodyIsCutAtTheLimit)
{
    LocalServer server({200, std::string(net::kMaxBodyBytes, 'a')});
    std::wstring body;
    // A body of exactly kMaxBodyBytes single-byte characters is still accepted in full.
    EXPECT_EQ(net::HttpGet(server.Url("/exact"), body), net::kHttpOk);
    EXPECT_EQ(body.size(), net::kMaxBodyBytes);

    server.SetReply({200, std::string(net::kMaxBodyBytes + 5000, 'b')});
    body = L"<";
    // A body 5000 bytes over the limit fails, yet the body is not left as it was: it holds the
    // leading '<' and kMaxBodyBytes of the b's, one more than the limit.
    EXPECT_EQ(net::HttpGet(server.Url("/over"), body), net::kHttpTransportFailed);
    EXPECT_EQ(body.size(), net::kMaxBodyBytes + 1);
    EXPECT_EQ(body.substr(0, 2), L"<b");
}

TEST(HttpGet, TheRequestReachesTheServerAsBuilt)
{
    LocalServer server({200, "ok"});
    // The version holds '&' and '=', and another field holds UTF-8 text, so the target must reach
    // the server exactly as StatEventUrl encoded it.
    net::StatFacts facts{"2.1.0 beta&x=1", "active_today", u8"官网", "9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3",
                         "Windows 7"};
    const std::string url = net::StatEventUrl(server.Address(), facts);
    // The target is the URL with the scheme, host and port cut off.
    const std::string target = url.substr(server.Address().size());
    std::wstring body;
    // The same address twice: each request goes to the server, none is
    // answered from a cache.
    ASSERT_EQ(net::HttpGet(net::Widen(url, CP_UTF8), body), net::kHttpOk);
    ASSERT_EQ(net::HttpGet(net::Widen(url, CP_UTF8), body), net::kHttpOk);
    // Both replies were appended to the same string.
    EXPECT_EQ(body, L"okok");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.target, target);
        EXPECT_EQ(request.head.substr(0, 4), "GET ");
        EXPECT_EQ(request.Header("User-Agent"), "net_win_tests");
        EXPECT_EQ(request.Header("Host"), server.Address().substr(7));
    }
}

TEST(HttpGet, RedirectsAreFollowedAsFarAsABrowserWould)
{
    LocalServer elsewhere({200, "moved"});
    LocalServer server;
    // A 301 or 307 leads to the other server with the path and query intact. A 302 without
    // Location is a bad status, and the redirect's own page is never appended.
    const struct {
        int status;
        std::string location;
        int result;
        const wchar_t* after;
    } kCases[] = {
        {301, elsewhere.Address() + "/there?k=v", net::kHttpOk, L"kept|moved"},
        {307, elsewhere.Address() + "/there?k=v", net::kHttpOk, L"kept|moved"},
        {302, "", net::kHttpBadStatus, L"kept|"},  // no address to go to
    };
    for (const auto& c : kCases) {
        server.SetReply({c.status, "the redirect's own page", 0, true,
                         c.location.empty() ? "" : "Location: " + c.location + "\r\n"});
        std::wstring body = kKept;
        EXPECT_EQ(net::HttpGet(server.Url("/x"), body), c.result) << c.status;
        EXPECT_EQ(body, c.after) << c.status;
    }
    for (const auto& request : elsewhere.Requests()) EXPECT_EQ(request.target, "/there?k=v");

    // A server that sends the client back to itself is given up on.
    LocalServer loop({302, "", 0, true, "Location: /again\r\n"});
    std::wstring body = kKept;
    // Each /again reply redirects once more; after ten redirects the fetch stops with a bad
    // status.
    EXPECT_EQ(net::HttpGet(loop.Url("/x"), body), net::kHttpBadStatus);
    EXPECT_EQ(body, kKept);
    const auto requests = loop.Requests();
    ASSERT_EQ(requests.size(), 11u);  // the first and ten redirects
    EXPECT_EQ(requests.back().target, "/again");
}

// Other schemes would still become HTTP requests to the host and port they
// name: loopback services, the LAN.
TEST(HttpGet, AddressesOffTheWebReachNothingAsked)
{
    LocalServer target({200, "reached"});
    LocalServer server;
    const std::string hostAndPort = target.Address().substr(std::size("http://") - 1);
    // Each scheme is refused both as the address asked for and as a redirect target, and the
    // target server sees no request.
    for (const std::string scheme : {"ftp", "gopher", "file", "telnet", "res"}) {
        const std::string address = scheme + "://" + hostAndPort + "/x";
        std::wstring body = kKept;
        EXPECT_EQ(net::HttpGet(net::Widen(address, CP_UTF8), body), net::kHttpBadUrl) << address;
        server.SetReply({302, "", 0, true, "Location: " + address + "\r\n"});
        EXPECT_EQ(net::HttpGet(server.Url("/x"), body), net::kHttpBadStatus) << address;
        EXPECT_EQ(body, kKept) << address;
    }
    EXPECT_TRUE(target.Requests().empty());
}

TEST(HttpGet, NoCookieGoesBackAndNoReplyComesFromACache)
{
    LocalServer server({200, "ok", 0, true,
                        "Set-Cookie: planted=1; Path=/; Max-Age=3600\r\nCache-Control: max-age=3600\r\n"});
    std::wstring body;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(net::HttpGet(server.Url("/same"), body), net::kHttpOk);
    EXPECT_EQ(body, L"okok");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.Header("Cookie"), "") << request.head;
        EXPECT_EQ(request.Header("Pragma"), "no-cache") << request.head;
    }
}

TEST(HttpGet, AnAddressWithoutPathAsksForTheRoot)
{
    LocalServer server({200, "root"});
    std::wstring body;
    // Url("") has no slash after the port; the request line must still ask for "/".
    EXPECT_EQ(net::HttpGet(server.Url(""), body), net::kHttpOk);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/");
}

}  // namespace
