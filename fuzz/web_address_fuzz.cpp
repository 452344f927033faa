// What may be opened or followed, whatever a server or conf.ini sends: only
// web addresses, never from https down to http, the update page only when
// https or on the update server's own host (whatever userinfo, port or
// separators try to hide), site pages as one argument, and offer texts
// that fit a box.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "net/update_reply.h"
#include "net/web_address.h"

namespace {

using net::WebScheme;

// Only A to Z change, so scheme and host comparisons ignore letter case and leave every other
// UTF-16 unit as it is.
std::u16string Lower(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    return out;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// A host name as DNS writes it: letters, digits, '-' and '.', at least one.
std::u16string PlainHost(FuzzedDataProvider& input)
{
    // The trailing capitals make hosts that differ from the server's only in case, and '-' and '.'
    // may fall anywhere, first and last included.
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789-.ABCXYZ";
    std::u16string host;
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 12);
    for (std::size_t i = 0; i < length; ++i)
        host += static_cast<char16_t>(kAlphabet[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kAlphabet - 2)]);
    return host;
}

void CheckScheme(std::u16string_view address)
{
    const std::u16string lower = Lower(address);
    const WebScheme scheme = net::SchemeOf(address);
    FUZZ_CHECK((scheme == WebScheme::kHttp) == StartsWith(lower, u"http://"));
    FUZZ_CHECK((scheme == WebScheme::kHttps) == StartsWith(lower, u"https://"));

    const std::u16string host = net::HostOf(address);
    if (scheme == WebScheme::kOther) FUZZ_CHECK(host.empty());
    // The host carries no path, query, fragment or userinfo separator, comes back lowered, and
    // appears in the lowered address.
    FUZZ_CHECK(host.find_first_of(u"/\\?#@") == std::u16string::npos);
    FUZZ_CHECK(Lower(host) == host);
    FUZZ_CHECK(lower.find(host) != std::u16string::npos);
    // A colon is allowed only in a bracketed host, so a port such as ":8080" must have been cut
    // off.
    if (!host.empty() && host.front() != u'[') FUZZ_CHECK(host.find(u':') == std::u16string::npos);
}

// A redirect is followed only to an http or https address with a host, never from https down to
// http, and any https target with a host must be followed whatever the source.
void CheckRedirect(std::u16string_view from, std::u16string_view to)
{
    const bool follow = net::MayFollowRedirect(from, to);
    const WebScheme source = net::SchemeOf(from), target = net::SchemeOf(to);
    if (follow) {
        FUZZ_CHECK(target != WebScheme::kOther);
        FUZZ_CHECK(!net::HostOf(to).empty());
        FUZZ_CHECK(!(source == WebScheme::kHttps && target == WebScheme::kHttp));
    }
    // Up to https is always fine.
    if (target == WebScheme::kHttps && !net::HostOf(to).empty()) FUZZ_CHECK(follow);
}

void CheckUpdatePage(std::u16string_view page, std::u16string_view server)
{
    if (!net::MayOpenUpdatePage(page, server)) {
        if (!page.empty()) FUZZ_CHECK(!net::DownloadPageParameters(page, server));
        return;
    }
    const std::u16string host = net::HostOf(page);
    FUZZ_CHECK(!host.empty());
    // Plain http is opened only when the page's host equals the server's as HostOf reads both, so
    // ports and userinfo do not count.
    FUZZ_CHECK(net::SchemeOf(page) == WebScheme::kHttps || host == net::HostOf(server));
    FUZZ_CHECK(net::DownloadPageParameters(page, server).has_value());
}

// The browser goes to the host after the userinfo: an http page is opened
// exactly when that host is the update server's.
void CheckDisguisedHost(FuzzedDataProvider& input, const std::u16string& disguise)
{
    const std::u16string serverHost = PlainHost(input);
    const std::u16string target = input.ConsumeBool() ? serverHost : PlainHost(input);
    std::u16string userinfo;
    for (const char16_t c : disguise)
        if (std::u16string_view(u"/\\?#").find(c) == std::u16string_view::npos) userinfo += c;
    const std::u16string page = u"http://" + userinfo + u"@" + target + u"/setup.exe";
    // The server address carries port 8080 and the page none, so equal hosts must still match;
    // hosts compare without case.
    FUZZ_CHECK(net::MayOpenUpdatePage(page, u"http://" + serverHost + u":8080/") ==
               (Lower(target) == Lower(serverHost)));
}

void CheckSitePage(std::u16string_view address)
{
    const auto opened = net::SitePageAddress(address);
    if (!opened) {
        FUZZ_CHECK(net::HostOf(address).empty());
        return;
    }
    FUZZ_CHECK(net::SchemeOf(*opened) == net::SchemeOf(address));
    std::size_t escaped = 0;
    for (const char16_t c : address) escaped += (c <= 0x20 || c == u'"' || c == 0x7F) ? 1 : 0;
    FUZZ_CHECK(opened->size() == address.size() + 2 * escaped);
    for (const char16_t c : *opened) FUZZ_CHECK(c > 0x20 && c != u'"' && c != 0x7F);
}

// Text within kMaxOfferUnits units and kMaxOfferLines lines stays as it is; longer text becomes a
// prefix within both limits plus one ellipsis unit.
void CheckOfferText(std::u16string_view text)
{
    const std::u16string capped = net::CapOfferText(text);
    std::size_t lines = 1;
    // Line breaks plus one, so an empty text counts as one line.
    for (const char16_t c : text) lines += c == u'\n' ? 1 : 0;
    if (text.size() <= net::kMaxOfferUnits && lines <= net::kMaxOfferLines) {
        FUZZ_CHECK(capped == text);
        return;
    }
    FUZZ_CHECK(!capped.empty() && capped.back() == u'\u2026');
    const std::u16string_view kept = std::u16string_view(capped).substr(0, capped.size() - 1);
    FUZZ_CHECK(kept.size() <= net::kMaxOfferUnits);
    FUZZ_CHECK(StartsWith(text, kept));
    std::size_t keptLines = 1;
    for (const char16_t c : kept) keptLines += c == u'\n' ? 1 : 0;
    FUZZ_CHECK(keptLines <= net::kMaxOfferLines);
    // The kept prefix never ends on a high surrogate, so the cut never separates a surrogate pair.
    if (!kept.empty()) FUZZ_CHECK(!(kept.back() >= 0xD800 && kept.back() <= 0xDBFF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::u16string from = fuzz::U16FromBytes(input.ConsumeRandomLengthString(128));
    const std::u16string to = fuzz::U16FromBytes(input.ConsumeRandomLengthString(128));
    const std::u16string server = fuzz::U16FromBytes(input.ConsumeRandomLengthString(64));
    // The server address goes through the scheme and site-page checks too, not only the
    // update-page one.
    for (const std::u16string* address : {&from, &to, &server}) {
        CheckScheme(*address);
        CheckSitePage(*address);
    }
    CheckRedirect(from, to);
    CheckUpdatePage(to, server);
    CheckDisguisedHost(input, from);

    // Offer texts of any UTF-16 units, surrogates and line breaks included.
    std::u16string text;
    // Repeating the tail up to 400 times lets short inputs reach texts past the unit and line
    // limits.
    const std::size_t repeat = input.ConsumeIntegralInRange<std::size_t>(1, 400);
    const std::string units = input.ConsumeRemainingBytesAsString();
    // Bytes pair up high byte first into UTF-16 units; an odd last byte is ignored.
    for (std::size_t r = 0; r < repeat; ++r)
        for (std::size_t i = 0; i + 1 < units.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(units[i]) << 8 |
                                          static_cast<unsigned char>(units[i + 1]));
    CheckOfferText(text);
    return 0;
}
