#include "net/version_order.h"

namespace net {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// The digit run starting at pos, without its leading zeros (a run of zeros
// keeps one); pos moves past the run.
std::u16string_view TakeNumber(std::u16string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    std::size_t first = start;
    while (first + 1 < pos && text[first] == u'0') ++first;
    return text.substr(first, pos - first);
}

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

int CompareVersions(std::u16string_view a, std::u16string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::u16string_view x = TakeNumber(a, i), y = TakeNumber(b, j);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int order = x.compare(y)) return Sign(order);
            continue;
        }
        const char16_t x = Fold(a[i++]), y = Fold(b[j++]);
        if (x != y) return x < y ? -1 : 1;
    }
    return (i < a.size()) - (j < b.size());
}

}  // namespace net
