// What may be opened or followed: schemes, hosts, redirects, the update
// offer's page and text, and the site's pages as the shell gets them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/update_reply.h"
#include "net/web_address.h"

namespace {

// What one of the rules makes of an address: the text handed on, or nothing
// when it is not opened.
struct OpenCase {
    const char16_t* address;
    // nullopt means the rule refuses the address. Otherwise this is the exact text the rule hands
    // on, and "" differs from a refusal.
    std::optional<std::u16string> opened;
};

// Templated on the callable and the array size, so any fixed table of cases fits. The optionals
// are compared whole, so a refusal and an empty text are told apart.
template <typename Rule, std::size_t N>
void ExpectOpened(Rule rule, const OpenCase (&cases)[N])
{
    for (const OpenCase& c : cases) EXPECT_EQ(rule(c.address), c.opened) ;
}

// Only http or https, in any case, at the very start of the text yields a host. The host is
// lower-cased, the port is dropped and everything up to the last '@' is skipped. The authority
// ends at the first '/', '?', '#' or '\'.
TEST(HostOf, IsTheAuthoritysHostOfWebAddressesOnly)
{
    struct Case {
        const char16_t* address;
        const char16_t* host;
    };
    const Case kCases[] = {
        {u"http://Update.Lumivane.Example/pc", u"update.lumivane.example"},
        {u"HTTPS://update.lumivane.example:8443", u"update.lumivane.example"},
        {u"http://127.0.0.1:8081", u"127.0.0.1"},
        {u"http://update.lumivane.example@evil.example/x", u"evil.example"},
        {u"http://a@b@evil.example:80/", u"evil.example"},
        {u"http://evil.example#@update.lumivane.example", u"evil.example"},
        {u"http://evil.example?@update.lumivane.example", u"evil.example"},
        {u"http://evil.example\\@update.lumivane.example/", u"evil.example"},
        {u"http://[::1]:8080/", u"[::1]"},
        {u"http://", u""},
        {u"http:///C:/payload.exe", u""},
        {u"http://\\\\server\\share\\payload.exe", u""},
        {u"ftp://update.lumivane.example/", u""},
        {u"file:///C:/payload.exe", u""},
        {u"C:\\payload.exe", u""},
        {u" http://update.lumivane.example", u""},
        {u"", u""},
    };
    for (const Case& c : kCases) EXPECT_EQ(net::HostOf(c.address), c.host);
}

// The target must be an http or https address with a non-empty host, and a redirect from https to
// http is refused. Schemes compare without case.
TEST(MayFollowRedirect, OnlyToWebAddressesAndNeverDownToHttp)
{
    struct Case {
        const char16_t* from;
        const char16_t* to;
        bool follow;
    };
    const Case kCases[] = {
        {u"http://a.example/x", u"http://b.example/y", true},
        {u"http://a.example/x", u"https://b.example/y", true},
        {u"https://a.example/x", u"HTTPS://a.example/y", true},
        {u"https://a.example/x", u"http://a.example/y", false},
        {u"HTTPS://a.example/x", u"Http://a.example/y", false},
        {u"http://a.example/x", u"ftp://127.0.0.1:21/", false},
        {u"http://a.example/x", u"gopher://127.0.0.1:25/_HELO", false},
        {u"http://a.example/x", u"file:///C:/Windows/win.ini", false},
        {u"http://a.example/x", u"http:///no-host", false},
        {u"http://a.example/x", u"", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(net::MayFollowRedirect(c.from, c.to), c.follow);
}

// Puts a web address inside double quotes as one argument. A '"', control characters and DEL
// become %XX, and a trailing backslash is doubled so it cannot escape the closing quote. An empty
// address gives empty parameters, and anything else that is not a well-formed web address is
// refused.
TEST(BrowserParametersFor, OpensOnlyWebAddressesAsOneArgument)
{
    const OpenCase kCases[] = {
        {u"http://www.lumivane.example/d", u"\"http://www.lumivane.example/d\""},
        {u"HTTPS://x.example/a b", u"\"HTTPS://x.example/a b\""},
        {u"", u""},  // the browser starts with no address
        {u"http://x/\" --evil \"", u"\"http://x/%22 --evil %22\""},
        {u"http://x/a\nb\x7F", u"\"http://x/a%0Ab%7F\""},
        {u"http://x/dir\\", u"\"http://x/dir\\\\\""},  // the closing quote stays a quote
        {u"file:///C:/Windows/System32/calc.exe", std::nullopt},
        {u"C:\\Windows\\System32\\calc.exe", std::nullopt},
        {u"javascript:alert(1)", std::nullopt},
        {u" http://x/", std::nullopt},
        {u"http:/x", std::nullopt},
        {u"ftp://x/", std::nullopt},
    };
    ExpectOpened(net::BrowserParametersFor, kCases);
}

// https is accepted on any host. http is accepted only when its host equals the update server's
// host, compared without case and ignoring the port, so both :81 and :8080 pass.
TEST(DownloadPageParameters, HttpsAnywhereHttpOnlyOnTheUpdateServersHost)
{
    const OpenCase kCases[] = {
        {u"https://downloads.example/setup.exe", u"\"https://downloads.example/setup.exe\""},
        {u"http://update.lumivane.example/get", u"\"http://update.lumivane.example/get\""},
        {u"http://update.lumivane.example:81/get", u"\"http://update.lumivane.example:81/get\""},
        {u"", u""},
        {u"http://downloads.example/setup.exe", std::nullopt},
        {u"http://update.lumivane.example@downloads.example/", std::nullopt},
        {u"http://update.lumivane.example.downloads.example/", std::nullopt},
        {u"https:///setup.exe", std::nullopt},
        {u"file:///C:/payload.exe", std::nullopt},
    };
    ExpectOpened([](std::u16string_view page) {
        return net::DownloadPageParameters(page, u"http://Update.Lumivane.Example:8080/base");
    }, kCases);
    // An update server that is not a web address has no pages of its own.
    EXPECT_FALSE(net::DownloadPageParameters(u"http://x/", u"x"));
    EXPECT_TRUE(net::DownloadPageParameters(u"https://x/", u"x"));
}

// Unlike BrowserParametersFor, no quotes are added. A space, '"' and tab become %20, %22 and %09,
// and an empty address is refused rather than passed on.
TEST(SitePageAddress, WebAddressesAsOneArgumentAndNothingElse)
{
    const OpenCase kCases[] = {
        {u"https://www.lumivane.example/plus/list.php?tid=5", u"https://www.lumivane.example/plus/list.php?tid=5"},
        {u"http://www.lumivane.test/zh", u"http://www.lumivane.test/zh"},
        {u"http://x.example/a b\"c\td", u"http://x.example/a%20b%22c%09d"},
        {u"C:\\lumitest\\payload.exe", std::nullopt},
        {u"file:///C:/lumitest/payload.exe", std::nullopt},
        {u"\\\\server\\share\\payload.exe", std::nullopt},
        {u"payload.exe", std::nullopt},
        {u"mailto:a@b.example", std::nullopt},
        {u"http:///C:/payload.exe", std::nullopt},
        {u"", std::nullopt},
    };
    ExpectOpened(net::SitePageAddress, kCases);
}

// A text within kMaxOfferUnits code units and kMaxOfferLines lines comes back unchanged. A longer
// one is cut at the limit and "…" is appended.
TEST(CapOfferText, ShortTextsStayLongOnesAreCutToWhatABoxShows)
{
    EXPECT_EQ(net::CapOfferText(u"发现新版本：1.2.0"), u"发现新版本：1.2.0");
    const std::u16string exact(net::kMaxOfferUnits, u'x');
    EXPECT_EQ(net::CapOfferText(exact), exact);

    // A text of 5 Mi units is cut to exactly kMaxOfferUnits units before the ellipsis.
    EXPECT_EQ(net::CapOfferText(std::u16string(5 * 1024 * 1024, u'x')),
              std::u16string(net::kMaxOfferUnits, u'x') + u"…");

    std::u16string lines;
    for (int i = 0; i < 100; ++i) lines += u"line\r\n";
    std::u16string expected;
    for (std::size_t i = 0; i < net::kMaxOfferLines; ++i) expected += u"line\r\n";
    // The cut drops the line break that ends the last line kept, so the ellipsis follows its text
    // directly.
    expected.resize(expected.size() - 2);
    EXPECT_EQ(net::CapOfferText(lines), expected + u"…");

    // A surrogate pair across the limit goes whole.
    std::u16string pair(net::kMaxOfferUnits - 1, u'x');
    // The two-unit character starts at index kMaxOfferUnits - 1. Keeping it would take the text
    // past the limit, so it is dropped whole along with everything after it, leaving
    // kMaxOfferUnits - 1 units.
    pair += u"\U0001F600tail";
    EXPECT_EQ(net::CapOfferText(pair), std::u16string(net::kMaxOfferUnits - 1, u'x') + u"…");
}

}  // namespace
