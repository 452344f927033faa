// A display's own ramp kept across runs, so that a start after a forced kill
// (which left our tint on the display) does not take that tint for the
// display's own colours. Portable: the profile and the monitor's identity
// are the Win32 side's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "filter/ramp_table.h"

struct KeptBase {
    GammaRamp ramp{};
    int64_t capturedAt = 0;  // seconds since 1970-01-01 UTC
};

// The stored form: a tag, the time, then the ramp, little-endian. Anything
// else (another length or tag, a flat, zero or inverted ramp) decodes to
// nothing.
std::vector<unsigned char> EncodeKeptBase(const KeptBase& kept);
std::optional<KeptBase> DecodeKeptBase(const std::vector<unsigned char>& bytes);

// Every entry within one step of an 8-bit driver (which keeps the high byte
// of each entry), so within a 10-bit driver's rounding as well.
bool WithinDriverRounding(const GammaRamp& a, const GammaRamp& b);

struct BaseChoice {
    GammaRamp base{};
    bool keep = false;   // a new base: it goes to the profile
    bool tinted = false; // the display shows one of our rows of that base (or no usable ramp)
};

// The base of a display at its first sight this run, from what it shows
// (`current`, nullopt when it could not be read) and what the profile kept:
// the kept base when the display shows it or one of our rows built from
// it; otherwise the current ramp, which is then kept. Nothing when the
// display cannot be read, or shows an unusable ramp and nothing was kept.
std::optional<BaseChoice> ChooseBase(const std::optional<GammaRamp>& current, const std::optional<KeptBase>& kept);

// Where kept bases live, by device name; the store finds the monitor behind it.
class BaseStore {
public:
    virtual ~BaseStore() = default;
    virtual std::vector<unsigned char> Load(const std::wstring& device) = 0;
    virtual void Save(const std::wstring& device, const std::vector<unsigned char>& bytes) = 0;
    virtual int64_t Now() = 0;
};
