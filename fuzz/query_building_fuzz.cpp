// Request URLs built from conf.ini, profile and OS texts: whatever those
// hold, a server that splits the query at "&" and "=" and decodes each value
// must see exactly the keys the client sends and exactly the values it meant.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "net/percent_coding.h"
#include "net/stat_request.h"
#include "net/update_reply.h"

namespace {

std::string_view WithoutOneTrailingSlash(std::string_view server)
{
    if (!server.empty() && server.back() == '/') server.remove_suffix(1);
    return server;
}

// The text after `prefix`, checking that url starts with it.
std::string_view After(std::string_view url, std::string_view prefix)
{
    FUZZ_CHECK(url.substr(0, prefix.size()) == prefix);
    return url.substr(prefix.size());
}

// key=value pairs as a server reads them, values still encoded.
std::vector<std::pair<std::string, std::string>> SplitQuery(std::string_view query)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (;;) {
        const std::string_view field = query.substr(0, query.find('&'));
        const std::size_t equals = field.find('=');
        FUZZ_CHECK(equals != std::string_view::npos);
        pairs.emplace_back(field.substr(0, equals), field.substr(equals + 1));
        if (field.size() == query.size()) return pairs;
        query.remove_prefix(field.size() + 1);
    }
}

void CheckValue(const std::string& sent, const std::string& meant)
{
    FUZZ_CHECK(fuzz::IsEncodedForm(sent));
    FUZZ_CHECK(net::PercentDecodeBytes(sent) == meant);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string server = input.ConsumeRandomLengthString(64);
    net::StatFacts facts;
    for (std::string* fact : {&facts.version, &facts.event, &facts.channel, &facts.uid, &facts.osName})
        *fact = input.ConsumeRandomLengthString(300);
    const std::string nonce = input.ConsumeRemainingBytesAsString();
    const std::string_view base = WithoutOneTrailingSlash(server);

    const std::string statUrl = net::StatEventUrl(server, facts);
    const auto pairs = SplitQuery(After(After(statUrl, base), "/data/collect/submit?"));
    const std::pair<const char*, std::string> expected[] = {
        {"an", "lumidesk"},  {"av", facts.version}, {"mc", facts.event},      {"c", facts.channel},
        {"ic", facts.uid},   {"cln", ""},           {"clp", "windows"},       {"clv", facts.osName},
        {"clm", facts.osName},
    };
    FUZZ_CHECK(pairs.size() == std::size(expected));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        FUZZ_CHECK(pairs[i].first == expected[i].first);
        CheckValue(pairs[i].second, expected[i].second);
    }

    const std::string updateUrl = net::UpdateCheckUrl(server, nonce);
    CheckValue(std::string(After(After(updateUrl, base), "/pc/lastVersion?rd=")), nonce);
    return 0;
}
