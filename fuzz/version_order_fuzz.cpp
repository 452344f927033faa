// The version order decides whether an update is offered: on any texts it
// must be a consistent order, or a server version could be both newer and
// older than the installed one depending on which side is asked.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "net/version_order.h"

namespace {

using fuzz::Sign;
using net::CompareVersions;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string Upper(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

// A "0" in front of every run of digits: 1.2 -> 01.02.
std::u16string WithLeadingZeros(const std::u16string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i]) && (i == 0 || !IsDigit(text[i - 1]))) out += u'0';
        out += text[i];
    }
    return out;
}

// Texts of at most 18 digits compare as the numbers they spell.
bool IsShortNumber(const std::u16string& text)
{
    return !text.empty() && text.size() <= 18 && std::all_of(text.begin(), text.end(), IsDigit);
}

std::uint64_t NumberOf(const std::u16string& text)
{
    std::uint64_t n = 0;
    for (const char16_t c : text) n = n * 10 + (c - u'0');
    return n;
}

void CheckTransitive(const std::u16string& x, const std::u16string& y, const std::u16string& z)
{
    const int xy = CompareVersions(x, y), yz = CompareVersions(y, z), xz = CompareVersions(x, z);
    if (xy <= 0 && yz <= 0) FUZZ_CHECK(xz <= 0);
    if (xy <= 0 && yz <= 0 && (xy < 0 || yz < 0)) FUZZ_CHECK(xz < 0);
    if (xy == 0) FUZZ_CHECK(Sign(xz) == Sign(yz));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::u16string a = fuzz::U16FromBytes(input.ConsumeRandomLengthString(64));
    const std::u16string b = fuzz::U16FromBytes(input.ConsumeRandomLengthString(64));
    const std::u16string c = fuzz::U16FromBytes(input.ConsumeRemainingBytesAsString());

    FUZZ_CHECK(CompareVersions(a, a) == 0);
    FUZZ_CHECK(Sign(CompareVersions(a, b)) == -Sign(CompareVersions(b, a)));
    const std::u16string* t[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) CheckTransitive(*t[i], *t[j], *t[k]);

    FUZZ_CHECK(CompareVersions(a, Upper(a)) == 0);
    FUZZ_CHECK(CompareVersions(a, WithLeadingZeros(a)) == 0);
    FUZZ_CHECK(CompareVersions(a, a + b) <= 0);  // what is added never makes a version older
    FUZZ_CHECK(!net::VersionSortsAfter(u"", a));
    if (IsShortNumber(a) && IsShortNumber(b)) {
        const std::uint64_t x = NumberOf(a), y = NumberOf(b);
        FUZZ_CHECK(Sign(CompareVersions(a, b)) == (x > y) - (x < y));
    }
    return 0;
}
