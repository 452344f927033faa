#include "filter/display_set.h"

#include <algorithm>
#include <utility>

namespace {

using Channel = uint16_t[256];

bool IsFlat(const Channel& channel)
{
    return std::all_of(std::begin(channel), std::end(channel),
                       [&](uint16_t value) { return value == channel[0]; });
}

bool Rises(const Channel& channel)
{
    return !IsFlat(channel) && channel[255] > channel[0];
}

bool Send(DisplayRamps& display, int level, RampPort& port)
{
    const GammaRamp& row = display.table->rows[level];
    return IsSendableRamp(row) && port.WriteRamp(display.device, row);
}

}  // namespace

bool IsSendableRamp(const GammaRamp& ramp)
{
    return Rises(ramp.red) && Rises(ramp.green) && Rises(ramp.blue);
}

bool SameRampShown(const GammaRamp& shown, const GammaRamp& set)
{
    const auto high = [](uint16_t a, uint16_t b) { return (a >> 8) == (b >> 8); };
    return std::equal(std::begin(shown.red), std::end(shown.red), std::begin(set.red), high) &&
           std::equal(std::begin(shown.green), std::end(shown.green), std::begin(set.green), high) &&
           std::equal(std::begin(shown.blue), std::end(shown.blue), std::begin(set.blue), high);
}

void CDisplaySet::Update(const std::vector<std::wstring>& devices, RampPort& port, BaseStore* store)
{
    std::vector<DisplayRamps> present;
    for (const std::wstring& device : devices) {
        auto known = std::find_if(m_displays.begin(), m_displays.end(),
                                  [&](const DisplayRamps& d) { return d.device == device; });
        if (known != m_displays.end()) {
            known->strongestAccepted = kMaxFilterLevel;
            present.push_back(std::move(*known));
            continue;
        }
        // A display whose ramp cannot be read, or whose ramp could not be
        // sent back, is left alone; the next update tries again.
        GammaRamp current{};
        const bool read = port.ReadRamp(device, current);
        const std::optional<KeptBase> kept = store ? DecodeKeptBase(store->Load(device)) : std::nullopt;
        const std::optional<BaseChoice> choice = ChooseBase(read ? std::optional(current) : std::nullopt, kept);
        if (!choice) continue;
        if (choice->keep && store) store->Save(device, EncodeKeptBase({choice->base, store->Now()}));
        DisplayRamps fresh;
        fresh.device = device;
        fresh.base = choice->base;
        // Our tint of the kept base is on the display: it is not the base.
        if (choice->tinted) fresh.shown = kShowsUnknown;
        fresh.table = std::make_unique<OwnRampTable>();
        BuildRampTable(fresh.base, fresh.table->rows);
        present.push_back(std::move(fresh));
    }
    m_displays = std::move(present);
}

std::optional<int> PutOnDisplay(DisplayRamps& display, int wanted, RampPort& port)
{
    if (wanted == kShowsBase) {
        display.shown = port.WriteRamp(display.device, display.base) ? kShowsBase : kShowsUnknown;
        return std::nullopt;
    }
    wanted = std::clamp(wanted, kMinFilterLevel, display.strongestAccepted);
    if (Send(display, wanted, port)) {
        display.shown = wanted;
        return std::nullopt;
    }
    // Halving the interval between the strongest row taken and the weakest
    // turned down finds the limit in at most seven writes. A row turned down
    // leaves the display as it was, so it ends on the strongest row taken.
    int accepted = kMinFilterLevel - 1, turnedDown = wanted;
    while (turnedDown - accepted > 1) {
        const int middle = accepted + (turnedDown - accepted) / 2;
        (Send(display, middle, port) ? accepted : turnedDown) = middle;
    }
    if (accepted < kMinFilterLevel) {
        display.shown = kShowsUnknown;
        return std::nullopt;
    }
    display.strongestAccepted = accepted;
    display.shown = accepted;
    return accepted;
}
