// A response body arriving in reads of any size: what is kept is always the
// first bytes sent, all of them up to the cap and never more, and the cut is
// reported from the read that crossed it on.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "net/http_body.h"

namespace {

constexpr int kMaxReads = 16;
constexpr std::size_t kSmallReadBytes = 4096;

// A read of `size` bytes repeating `pattern` (zero bytes included), built by
// doubling so that reads of a megabyte stay cheap.
std::string ReadOf(std::string pattern, std::size_t size)
{
    if (pattern.empty()) pattern.assign(1, '\0');
    while (pattern.size() < size) pattern += pattern;
    pattern.resize(size);
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    net::HttpBody body;
    std::string sent;
    for (int n = 0; n < kMaxReads && input.remaining_bytes() > 0; ++n) {
        // Mostly reads of a few bytes, some of up to the whole cap, so that
        // short inputs reach it.
        const std::size_t most = input.ConsumeIntegralInRange(0, 3) == 0 ? net::kMaxBodyBytes : kSmallReadBytes;
        const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, most);
        const std::string read = ReadOf(input.ConsumeRandomLengthString(16), length);

        const std::size_t before = body.bytes().size();
        const bool kept = body.Append(read.data(), read.size());
        sent += read;
        const bool over = sent.size() > net::kMaxBodyBytes;
        FUZZ_CHECK(kept == !over);
        FUZZ_CHECK(body.cut() == over);
        FUZZ_CHECK(body.bytes().size() == std::min(sent.size(), net::kMaxBodyBytes));
        // What came before was checked after its own read.
        const std::size_t added = body.bytes().size() - before;
        FUZZ_CHECK(body.bytes().compare(before, added, sent, before, added) == 0);
        if (over) sent.resize(net::kMaxBodyBytes + 1);  // keeps memory flat; the cut is already known
    }
    return 0;
}
