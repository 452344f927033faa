// Percent coding and the version order, on the texts servers and
// installations actually send.
#include <gtest/gtest.h>

#include <string>

#include "net/percent_coding.h"
#include "net/version_order.h"

namespace {

// A '%' decodes only when two hex digits of either case follow it. Otherwise the '%' is copied and
// scanning resumes at the next byte, so "%%41" keeps the first '%' and decodes "%41" to "A". A '+'
// stays a '+'.
TEST(PercentDecodeBytes, DecodesOnlyCompleteEscapes)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case kCases[] = {
        {"%E7%89%88%E6%9C%AC", u8"版本"},
        {"%e7%89%88%e6%9c%ac", u8"版本"},  // lower-case hex digits too
        {"100%", "100%"},
        {"a+b", "a+b"},
        {"%4", "%4"},
        {"ab%4", "ab%4"},  // "%" among the last two bytes
        {"%ZZ", "%ZZ"},
        {"%4G%41", "%4GA"},
        {"%%41", "%A"},
        {"%41%", "A%"},
        {"", ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(net::PercentDecodeBytes(c.in), c.out) << c.in;
}

TEST(PercentDecodeBytes, KeepsZeroAndHighBytes)
{
    // %00 yields a zero byte inside the result. The expected string is built with length 3 because
    // the literal alone would stop at that byte.
    EXPECT_EQ(net::PercentDecodeBytes("a%00b"), std::string("a\0b", 3));
    // Raw bytes above 0x7F that are not escapes pass through unchanged.
    EXPECT_EQ(net::PercentDecodeBytes("\xB0\xE6%20"), "\xB0\xE6 ");
}

TEST(PercentEncode, LeavesOnlyUnreservedCharacters)
{
    // Only letters, digits and "-._~" stay as they are. Every other byte, including '%', '+' and
    // '/', becomes %XX with upper-case digits.
    EXPECT_EQ(net::PercentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(net::PercentEncode("Windows 7"), "Windows%207");
    EXPECT_EQ(net::PercentEncode("1&mc=x#y?z/%+"), "1%26mc%3Dx%23y%3Fz%2F%25%2B");
    EXPECT_EQ(net::PercentEncode(u8"版本"), "%E7%89%88%E6%9C%AC");
    EXPECT_EQ(net::PercentEncode(std::string("\0\x7F\xFF", 3)), "%00%7F%FF");
    // What the server decodes is what was encoded.
    const std::string text = "2.1 beta&c=x %ZZ 100%";
    // Because every '%' is encoded, a stray "%ZZ" or a trailing "100%" comes back unchanged after
    // decoding.
    EXPECT_EQ(net::PercentDecodeBytes(net::PercentEncode(text)), text);
}

// Runs of digits compare as numbers of any length with leading zeros ignored, letters compare
// without case, and other code units compare by value. A text that is a prefix of another sorts
// first.
TEST(VersionOrder, DigitRunsCompareAsNumbersAndLettersIgnoreCase)
{
    struct Case {
        const char16_t* server;
        const char16_t* installed;
        int order;
    };
    const Case kCases[] = {
        {u"1.2.0", u"1.1.9", 1},
        {u"1.0.10", u"1.0.9", 1},
        {u"1.0.9", u"1.0.10", -1},
        {u"2.0A", u"2.0a", 0},
        {u"2.0b", u"2.0A", 1},
        {u"1.01", u"1.1", 0},
        {u"1.0", u"1.0.0", -1},  // a prefix sorts first
        {u"10", u"9", 1},
        {u"100000000000000000000001", u"100000000000000000000000", 1},  // no overflow
        {u"1.0", u"", 1},
        {u"", u"", 0},
        {u"V2", u"v10", -1},
        {u"1.0-rc", u"1.0.1", -1},  // '-' before '.' in code unit order
        {u"版本2", u"版本10", -1},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(net::CompareVersions(c.server, c.installed), c.order);
        // Swapping the arguments must negate the order.
        EXPECT_EQ(net::CompareVersions(c.installed, c.server), -c.order);
        // VersionSortsAfter holds exactly when the order is 1.
        EXPECT_EQ(net::VersionSortsAfter(c.server, c.installed), c.order > 0);
    }
}

// An empty version never sorts after anything, not even another empty one.
TEST(VersionOrder, EmptyNeverSortsAfter)
{
    for (const char16_t* installed : {u"", u"0", u"1.0", u" ", u"\xFFFF"})
        EXPECT_FALSE(net::VersionSortsAfter(u"", installed));
}

}  // namespace
