/*
 * Stores a display's own ramp as a fixed-size record and decides, the first time a display is
 * seen, which ramp is its base. ChooseBase compares what the display shows with a decoded record
 * through WithinDriverRounding, both directly and against every row BuildRampTable derives from
 * that record.
 */
#include "filter/kept_base.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "filter/display_set.h"

namespace {

constexpr unsigned char kTag[4] = {'L', 'V', 'B', '1'};
constexpr size_t kTimeBytes = 8;
constexpr size_t kEntries = 3 * 256;
// 4 + 8 + 768 × 2 = 1,548 bytes; decoding accepts no other length.
constexpr size_t kEncodedSize = sizeof kTag + kTimeBytes + kEntries * 2;
// One step of a driver that keeps 8 bits of each 16-bit entry.
constexpr int kRounding = 257;

// Both overloads hand out the red array; the loops walk all 768 entries from red on through green
// and blue, in the order GammaRamp declares them.
const uint16_t* Entries(const GammaRamp& ramp)
{
    return ramp.red;
}

uint16_t* Entries(GammaRamp& ramp)
{
    return ramp.red;
}

}  // namespace

std::vector<unsigned char> EncodeKeptBase(const KeptBase& kept)
{
    std::vector<unsigned char> bytes(std::begin(kTag), std::end(kTag));
    const auto time = static_cast<uint64_t>(kept.capturedAt);
    for (size_t i = 0; i < kTimeBytes; ++i) bytes.push_back(static_cast<unsigned char>(time >> (8 * i)));
    const uint16_t* entries = Entries(kept.ramp);
    for (size_t i = 0; i < kEntries; ++i) {
        // Low byte first: 0x1234 is stored as 0x34, 0x12.
        bytes.push_back(static_cast<unsigned char>(entries[i] & 0xFF));
        bytes.push_back(static_cast<unsigned char>(entries[i] >> 8));
    }
    return bytes;
}

std::optional<KeptBase> DecodeKeptBase(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() != kEncodedSize || !std::equal(std::begin(kTag), std::end(kTag), bytes.begin()))
        return std::nullopt;
    KeptBase kept;
    uint64_t time = 0;
    for (size_t i = 0; i < kTimeBytes; ++i) time |= static_cast<uint64_t>(bytes[sizeof kTag + i]) << (8 * i);
    kept.capturedAt = static_cast<int64_t>(time);
    uint16_t* entries = Entries(kept.ramp);
    const unsigned char* data = bytes.data() + sizeof kTag + kTimeBytes;
    for (size_t i = 0; i < kEntries; ++i)
        entries[i] = static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    if (!IsSendableRamp(kept.ramp)) return std::nullopt;
    return kept;
}

bool WithinDriverRounding(const GammaRamp& a, const GammaRamp& b)
{
    const uint16_t* x = Entries(a);
    const uint16_t* y = Entries(b);
    for (size_t i = 0; i < kEntries; ++i)
        if (std::abs(static_cast<int>(x[i]) - static_cast<int>(y[i])) > kRounding) return false;
    return true;
}

std::optional<BaseChoice> ChooseBase(const std::optional<GammaRamp>& current, const std::optional<KeptBase>& kept)
{
    if (!current) return std::nullopt;
    const bool usable = IsSendableRamp(*current);
    if (kept) {
        if (!usable) return BaseChoice{kept->ramp, false, true};
        if (WithinDriverRounding(*current, kept->ramp)) return BaseChoice{kept->ramp, false, false};
        // The display may show one of our rows of the kept base, as after a forced kill, so the
        // 101 rows are built on the heap and each is compared. Row 0 equals the base, which was
        // already tested above.
        auto table = std::make_unique<OwnRampTable>();
        BuildRampTable(kept->ramp, table->rows);
        for (const GammaRamp& row : table->rows)
            if (WithinDriverRounding(*current, row)) return BaseChoice{kept->ramp, false, true};
    }
    // Either nothing was kept or nothing matched, so a usable current ramp becomes the base and
    // goes to the profile.
    if (!usable) return std::nullopt;
    return BaseChoice{*current, true, false};
}
