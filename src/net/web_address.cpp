/*
 * Decides which addresses the program may open, follow or show. SchemeOf sorts a UTF-16 address by
 * its prefix, folding only A-Z. HostOf builds on it, and the redirect rule, the update-page rule
 * and SitePageAddress all refuse an address whose host comes out empty. CapOfferText stands apart:
 * it only shortens text for display. No function keeps state.
 */
#include "net/web_address.h"

namespace net {
namespace {

constexpr std::u16string_view kHttpPrefix = u"http://";
constexpr std::u16string_view kHttpsPrefix = u"https://";
constexpr char16_t kEllipsis = u'\u2026';

char16_t Folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool StartsWithFolded(std::u16string_view text, std::u16string_view lowerPrefix)
{
    if (text.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (Folded(text[i]) != lowerPrefix[i]) return false;
    return true;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

WebScheme SchemeOf(std::u16string_view address)
{
    if (StartsWithFolded(address, kHttpPrefix)) return WebScheme::kHttp;
    if (StartsWithFolded(address, kHttpsPrefix)) return WebScheme::kHttps;
    return WebScheme::kOther;
}

std::u16string HostOf(std::u16string_view address)
{
    const WebScheme scheme = SchemeOf(address);
    if (scheme == WebScheme::kOther) return {};
    address.remove_prefix(scheme == WebScheme::kHttp ? kHttpPrefix.size() : kHttpsPrefix.size());
    // Browsers end the authority at a backslash as at a slash.
    std::u16string_view authority = address.substr(0, address.find_first_of(u"/\\?#"));
    const std::size_t at = authority.rfind(u'@');
    if (at != std::u16string_view::npos) authority.remove_prefix(at + 1);
    std::size_t end = authority.find(u':');
    // A bracketed IPv6 host holds colons of its own, so it ends after its ']' instead: "[::1]:80"
    // gives "[::1]". Without a ']' the whole authority is kept.
    if (!authority.empty() && authority.front() == u'[') {
        const std::size_t close = authority.find(u']');
        end = close == std::u16string_view::npos ? authority.size() : close + 1;
    }
    std::u16string host(authority.substr(0, end));
    for (char16_t& c : host) c = Folded(c);
    return host;
}

bool MayFollowRedirect(std::u16string_view from, std::u16string_view to)
{
    const WebScheme target = SchemeOf(to);
    if (target == WebScheme::kOther || HostOf(to).empty()) return false;
    // https to https, http to http and http to https all pass; only https to http is refused.
    return !(SchemeOf(from) == WebScheme::kHttps && target == WebScheme::kHttp);
}

bool MayOpenUpdatePage(std::u16string_view page, std::u16string_view updateServer)
{
    const std::u16string host = HostOf(page);
    if (host.empty()) return false;
    if (SchemeOf(page) == WebScheme::kHttps) return true;
    // Both hosts are folded, so a difference in case alone still matches. An update server with no
    // host yields empty text, which never equals the page's non-empty host.
    return host == HostOf(updateServer);
}

std::optional<std::u16string> SitePageAddress(std::u16string_view address)
{
    if (HostOf(address).empty()) return std::nullopt;
    constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(address.size());
    for (const char16_t c : address) {
        // The test covers space and all controls, and every such unit is at most 0x7F, so the two
        // hex digits always fit. A space becomes %20 and '"' becomes %22.
        if (c <= 0x20 || c == u'"' || c == 0x7F) {
            out += u'%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string CapOfferText(std::u16string_view text)
{
    std::size_t lines = 1;
    std::size_t end = 0;
    while (end < text.size() && end < kMaxOfferUnits) {
        if (text[end] == u'\n' && ++lines > kMaxOfferLines) break;
        ++end;
    }
    // The loop ran to the end of the text, so it already fits both limits.
    if (end == text.size()) return std::u16string(text);
    // Never between the halves of a surrogate pair, and without the line
    // breaks before the cut.
    while (end > 0 && (IsHighSurrogate(text[end - 1]) || text[end - 1] == u'\r' || text[end - 1] == u'\n')) --end;
    std::u16string capped(text.substr(0, end));
    // The ellipsis comes on top of the cut, so the result can reach kMaxOfferUnits + 1 units.
    capped += kEllipsis;
    return capped;
}

}  // namespace net
