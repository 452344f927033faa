#include "net/update_reply.h"

#include <json/reader.h>

#include <exception>

#include "net/percent_coding.h"
#include "net/stat_request.h"
#include "net/web_address.h"

namespace net {
namespace {

constexpr char kLatestVersionPath[] = "/pc/lastVersion?rd=";

std::string MemberText(const Json::Value& root, const char* name)
{
    const Json::Value& member = root[name];
    return member.isString() ? member.asString() : std::string();
}

// Inside the quotes a '"' would end the argument early and a control
// character could end the line: both travel percent-encoded, as a browser
// would send them anyway. Backslashes before the closing quote are doubled so
// that they stay backslashes.
std::u16string QuoteArgument(std::u16string_view page)
{
    constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out = u"\"";
    for (const char16_t c : page) {
        if (c == u'"' || c < 0x20 || c == 0x7F) {
            out += u'%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += c;
        }
    }
    std::size_t backslashes = 0;
    while (backslashes < out.size() - 1 && out[out.size() - 1 - backslashes] == u'\\') ++backslashes;
    out.append(backslashes, u'\\');
    out += u'"';
    return out;
}

}  // namespace

std::string UpdateCheckUrl(std::string_view server, std::string_view nonce)
{
    return JoinServerPath(server, kLatestVersionPath + PercentEncode(nonce));
}

std::optional<UpdateReply> ReadUpdateReply(const Json::Value& root)
{
    if (!root.isObject() && !root.isNull()) return std::nullopt;
    return UpdateReply{MemberText(root, "newVersion"), MemberText(root, "newVersionDesc"),
                       MemberText(root, "newVersionUrl")};
}

std::optional<UpdateReply> ParseUpdateReply(const std::string& document)
{
    Json::Reader reader;
    Json::Value root;
    try {
        if (!reader.parse(document, root)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;  // nesting deeper than the parser's limit
    }
    return ReadUpdateReply(root);
}

std::optional<std::u16string> BrowserParametersFor(std::u16string_view page)
{
    if (page.empty()) return std::u16string();
    if (SchemeOf(page) == WebScheme::kOther) return std::nullopt;
    return QuoteArgument(page);
}

std::optional<std::u16string> DownloadPageParameters(std::u16string_view page, std::u16string_view updateServer)
{
    if (!page.empty() && !MayOpenUpdatePage(page, updateServer)) return std::nullopt;
    return BrowserParametersFor(page);
}

}  // namespace net
