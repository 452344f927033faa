// What a start reports and how the request looks on the wire.
#include <gtest/gtest.h>

#include <string>

#include "net/client_facts.h"
#include "net/stat_request.h"

namespace {

// Compares the two versions as exact text. An empty first argument gives first-active whatever the
// second is, equal texts give no event, and any other difference gives an update, including case,
// a trailing space or a lower version.
TEST(VersionEventFor, FirstStartUpdateOrNothing)
{
    struct Case {
        // current is the first argument and version the second. An empty second argument with a
        // non-empty first gives nullptr, so nothing is reported.
        const char16_t* current;
        const char16_t* version;
        const char* event;
    };
    const Case kCases[] = {
        {u"", u"2.1.0", net::kEventFirstActive},
        {u"", u"", net::kEventFirstActive},  // no version: a first start every time
        {u"2.1.0", u"2.1.0", nullptr},
        {u"2.1.0", u"2.2.0", net::kEventActiveUpdate},
        {u"2.2.0", u"2.1.0", net::kEventActiveUpdate},  // down counts as well
        {u"2.1.0", u"", nullptr},  // conf.ini lost its version: no update, nothing stored
        {u"2.1.0b", u"2.1.0B", net::kEventActiveUpdate},  // case counts
        {u"2.1.0 ", u"2.1.0", net::kEventActiveUpdate},   // so does a trailing space
    };
    for (const Case& c : kCases) {
        const char* event = net::VersionEventFor(c.current, c.version);
        // EXPECT_STREQ treats two null pointers as equal, so the nullptr rows check that no event
        // is returned.
        EXPECT_STREQ(event, c.event);
    }
}

// Builds the facts in member order. The fourth member is always the same identifier text, so every
// URL below carries it as ic.
net::StatFacts Facts(std::string version, std::string event, std::string channel, std::string osName)
{
    return {std::move(version), std::move(event), std::move(channel), "9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3",
            std::move(osName)};
}

TEST(StatEventUrl, KeysInOrderWithEveryValueEncoded)
{
    // The keys come in a fixed order: an, av, mc, c, ic, cln, clp and clv, with clm last. clv and
    // clm both carry the OS name, cln is empty and clp is always "windows".
    EXPECT_EQ(net::StatEventUrl("http://203.0.113.7:8081", Facts("2.1.0", "active_today", "web", "Windows 7")),
              "http://203.0.113.7:8081/data/collect/submit?an=lumidesk&av=2.1.0&mc=active_today&c=web"
              "&ic=9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3&cln=&clp=windows&clv=Windows%207&clm=Windows%207");
}

TEST(StatEventUrl, ValuesCannotAddOrChangeKeys)
{
    // Every value is percent-encoded, so the '&' and '=' in the version become %26 and %3D and
    // stay inside av. The channel's UTF-8 bytes and its space and '#' become %XX escapes.
    const std::string url =
        net::StatEventUrl("http://127.0.0.1:9/", Facts("1.0&mc=forged", "first_active", u8"官网 #1", "Widnows10"));
    EXPECT_EQ(url,
              "http://127.0.0.1:9/data/collect/submit?an=lumidesk&av=1.0%26mc%3Dforged&mc=first_active"
              "&c=%E5%AE%98%E7%BD%91%20%231&ic=9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3&cln=&clp=windows"
              "&clv=Widnows10&clm=Widnows10");
}

TEST(StatEventUrl, EmptyFactsKeepTheirKeys)
{
    // Empty values still write their key, as "av=" and "c=".
    EXPECT_EQ(net::StatEventUrl("http://h:1", Facts("", "first_active", "", "other")),
              "http://h:1/data/collect/submit?an=lumidesk&av=&mc=first_active&c="
              "&ic=9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3&cln=&clp=windows&clv=other&clm=other");
}

// Any minor version under major 10 gives the same name. Pairs not in the list, such as 6.4, 5.0 or
// 11.0, give "other".
TEST(OsNameFor, NamesTheListedVersionsOnly)
{
    struct Case {
        unsigned major, minor;
        const char* name;
    };
    const Case kCases[] = {
        {10, 0, "Widnows10"}, {10, 7, "Widnows10"},     {6, 0, "Windows Vista"}, {6, 1, "Windows 7"},
        {6, 2, "Windows 8"},  {6, 3, "Windows 8.1"},    {5, 1, "Windows XP"},    {5, 2, "Windows Server"},
        {6, 4, "other"},      {5, 0, "other"},          {0, 0, "other"},         {11, 0, "other"},
    };
    for (const Case& c : kCases) EXPECT_STREQ(net::OsNameFor(c.major, c.minor), c.name) << c.major << '.' << c.minor;
}

TEST(FormatGuidText, UpperCaseFieldsInOrderWithoutBraces)
{
    // The three numbers print as 8, 4 and 4 upper-case hex digits. Bytes 0 and 1 form the fourth
    // group, and bytes 2 to 7 the fifth.
    const unsigned char bytes[8] = {0xA6, 0xB7, 0xC8, 0xD9, 0xE0, 0xF1, 0xA2, 0xB3};
    EXPECT_EQ(net::FormatGuidText(0x9b2e6f4a, 0x1c3d, 0x4e5f, bytes), "9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3");
    const unsigned char zeros[8] = {0, 0, 0, 0, 0, 0, 0, 0x0F};
    // Each field is zero-padded to its width, so 0x1 prints as 00000001.
    EXPECT_EQ(net::FormatGuidText(0x1, 0x2, 0x3, zeros), "00000001-0002-0003-0000-00000000000F");
}

}  // namespace
