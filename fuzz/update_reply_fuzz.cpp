// The update server's reply, whatever it holds: reading it never throws or
// crashes, every well-formed object reply is read with exactly its string
// members, and a download page reaches the browser only as one argument of
// an http or https address.
#include <json/reader.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "net/update_reply.h"

namespace {

// Shallower than the reply parser's own limit, so that whatever this strict
// reader accepts the program's reader accepts too.
constexpr int kStrictDepth = 500;
const char* const kMembers[] = {"newVersion", "newVersionDesc", "newVersionUrl"};

// JsonCpp's strict reader takes a value with a leading '+' ("+12"), which
// JSON has no room for and the program's reader refuses: such a document is
// not well-formed JSON.
bool HasPlusSignedValue(const std::string& document)
{
    bool inString = false, escaped = false;
    char previous = '\0';  // the last byte outside strings and white space
    for (const char c : document) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '+' && (previous == '\0' || previous == ':' || previous == ',' || previous == '[')) return true;
        inString = c == '"';
        previous = c;
    }
    return false;
}

// A second reading of the document with JsonCpp's strict settings: nothing
// unless it is well-formed JSON by the letter.
std::optional<Json::Value> StrictParse(const std::string& document)
{
    if (HasPlusSignedValue(document)) return std::nullopt;
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder.settings_["strictRoot"] = false;
    builder.settings_["stackLimit"] = kStrictDepth;
    // A byte-order mark is no part of a JSON text sent over the network, and
    // the reply reaches the parser through code-page conversions that would
    // not keep one anyway.
    builder.settings_["skipBom"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    try {
        if (!reader->parse(document.data(), document.data() + document.size(), &root, nullptr)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return root;
}

void CheckAgainstStrictReading(const std::string& document, const std::optional<net::UpdateReply>& reply)
{
    const std::optional<Json::Value> root = StrictParse(document);
    if (!root) return;
    FUZZ_CHECK(reply.has_value() == (root->isObject() || root->isNull()));
    if (!reply) return;
    const std::string* read[] = {&reply->newVersion, &reply->newVersionDesc, &reply->newVersionUrl};
    for (std::size_t i = 0; i < std::size(kMembers); ++i) {
        const Json::Value& member = (*root)[kMembers[i]];
        FUZZ_CHECK(*read[i] == (member.isString() ? member.asString() : std::string()));
    }
}

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// The arguments a program started with `parameters` sees, by the rules the
// C runtime and CommandLineToArgvW share for backslashes and quotes.
std::vector<std::u16string> SplitArguments(const std::u16string& parameters)
{
    std::vector<std::u16string> arguments;
    std::u16string current;
    bool inArgument = false, quoted = false;
    for (std::size_t i = 0; i < parameters.size();) {
        const char16_t c = parameters[i];
        if (c == u'\\') {
            std::size_t n = 0;
            while (i < parameters.size() && parameters[i] == u'\\') ++n, ++i;
            const bool beforeQuote = i < parameters.size() && parameters[i] == u'"';
            current.append(beforeQuote ? n / 2 : n, u'\\');
            if (beforeQuote && n % 2 == 1) current += u'"', ++i;
            inArgument = true;
        } else if (c == u'"') {
            quoted = !quoted, inArgument = true, ++i;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (inArgument) arguments.push_back(current), current.clear(), inArgument = false;
            ++i;
        } else {
            current += c, inArgument = true, ++i;
        }
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

bool HasWebScheme(const std::u16string& page)
{
    std::u16string lower;
    for (const char16_t c : page.substr(0, 8))
        lower += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    return lower.rfind(u"http://", 0) == 0 || lower.rfind(u"https://", 0) == 0;
}

void CheckBrowserParameters(const std::u16string& page)
{
    const std::optional<std::u16string> parameters = net::BrowserParametersFor(page);
    if (page.empty()) {
        FUZZ_CHECK(parameters && parameters->empty());
        return;
    }
    FUZZ_CHECK(parameters.has_value() == HasWebScheme(page));
    if (!parameters) return;

    // The browser gets the address as one argument: quotes and control
    // characters inside it travel as escapes, everything else unchanged.
    std::u16string expected;
    for (const char16_t c : page) {
        if (c == u'"' || IsControl(c)) {
            constexpr char16_t kHex[] = u"0123456789ABCDEF";
            expected += {u'%', kHex[c >> 4], kHex[c & 0x0F]};
        } else {
            expected += c;
        }
    }
    const std::vector<std::u16string> arguments = SplitArguments(*parameters);
    FUZZ_CHECK(arguments.size() == 1);
    FUZZ_CHECK(arguments[0] == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string document(reinterpret_cast<const char*>(data), size);
    const std::optional<net::UpdateReply> reply = net::ParseUpdateReply(document);
    CheckAgainstStrictReading(document, reply);

    CheckBrowserParameters(fuzz::U16FromBytes(document));
    if (reply) CheckBrowserParameters(fuzz::U16FromBytes(reply->newVersionUrl));
    return 0;
}
