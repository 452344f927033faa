// Percent coding on any bytes: the update description's decoding (the byte
// rule under PercentDecodeUtf8; the UTF-8 step is the platform's) and the
// encoding of query values.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "net/percent_coding.h"

using fuzz::IsEncodedForm;
using fuzz::IsUnreserved;
using net::PercentDecodeBytes;
using net::PercentEncode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string plain = input.ConsumeRandomLengthString(256);
    const std::string rest = input.ConsumeRemainingBytesAsString();

    // Decoding: each escape takes three bytes to one, and without a "%"
    // nothing changes.
    const std::string decoded = PercentDecodeBytes(rest);
    FUZZ_CHECK(decoded.size() <= rest.size() && (rest.size() - decoded.size()) % 2 == 0);
    if (rest.find('%') == std::string::npos) FUZZ_CHECK(decoded == rest);

    // Encoding: nothing but the unreserved bytes and escapes, two more bytes
    // per escape, and decoding gives back every byte (zero and high ones too).
    const std::string encoded = PercentEncode(plain);
    FUZZ_CHECK(IsEncodedForm(encoded));
    const auto reserved =
        static_cast<std::size_t>(std::count_if(plain.begin(), plain.end(), [](char c) { return !IsUnreserved(c); }));
    FUZZ_CHECK(encoded.size() == plain.size() + 2 * reserved);
    FUZZ_CHECK(PercentDecodeBytes(encoded) == plain);

    // Escapes never reach across: what follows an encoded text decodes as it
    // would alone.
    FUZZ_CHECK(PercentDecodeBytes(encoded + rest) == plain + decoded);
    return 0;
}
