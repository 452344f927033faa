// Values read from conf.ini and the profile, and the executable's path: the
// settings file's place, the ramp check period and the hotkey step must give
// a defined result for any text or number a user or a broken file supplies.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "filter/filter_options.h"
#include "filter/ramp_table.h"
#include "fuzz_check.h"
#include "settings/conf_path.h"

namespace {

void CheckFolder(const std::u16string& exePath)
{
    const std::size_t length = settings::FolderLength(exePath);
    FUZZ_CHECK(length <= exePath.size());
    FUZZ_CHECK(length == 0 || exePath[length - 1] == u'\\');
    FUZZ_CHECK(exePath.find(u'\\', length) == std::u16string::npos);
}

void CheckConfPath(const std::string& folder)
{
    const auto path = settings::ConfPathIn(folder);
    const bool fits = folder.size() + settings::kConfFileName.size() < settings::kPathBufferSize;
    FUZZ_CHECK(path.has_value() == fits);
    if (path) FUZZ_CHECK(*path == folder + std::string(settings::kConfFileName));
}

// A plain number of up to nine digits counts, up to an hour; anything else is
// no check at all.
void CheckGammaCheck(const std::string& text)
{
    const int seconds = GammaCheckSeconds(text);
    FUZZ_CHECK(seconds >= 0 && seconds <= kMaxGammaCheckSeconds);
    const bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digitsOnly) FUZZ_CHECK(seconds == 0);
    if (digitsOnly && text.size() <= 9) {
        long value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        FUZZ_CHECK(seconds == std::min<long>(value, kMaxGammaCheckSeconds));
    }
}

// The level a step starts from is the one on the display: a saved level above
// the range shows as its top. A step stays in range, never goes the wrong way,
// moves unless the level is already at that end, and is never longer than asked.
void CheckStep(int level, int delta)
{
    const int shown = std::clamp(level, kMinFilterLevel, kMaxFilterLevel);
    const int stepped = SteppedLevel(level, delta);
    FUZZ_CHECK(stepped >= kMinFilterLevel && stepped <= kMaxFilterLevel);
    const long long moved = static_cast<long long>(stepped) - shown;
    FUZZ_CHECK(fuzz::Sign(static_cast<int>(moved)) == fuzz::Sign(delta) || moved == 0);
    FUZZ_CHECK(moved != 0 || delta == 0 || shown == (delta > 0 ? kMaxFilterLevel : kMinFilterLevel));
    FUZZ_CHECK(std::llabs(moved) <= std::llabs(static_cast<long long>(delta)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    CheckStep(input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>());
    CheckFolder(fuzz::U16FromBytes(input.ConsumeRandomLengthString(300)));
    CheckConfPath(input.ConsumeRandomLengthString(300));
    CheckGammaCheck(input.ConsumeRemainingBytesAsString());
    return 0;
}
