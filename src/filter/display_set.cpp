#include "filter/display_set.h"

#include <algorithm>
#include <utility>

namespace {

bool IsFlat(const uint16_t (&channel)[256])
{
    return std::all_of(std::begin(channel), std::end(channel),
                       [&](uint16_t value) { return value == channel[0]; });
}

bool Send(DisplayRamps& display, int level, RampPort& port)
{
    const GammaRamp& row = display.table->rows[level];
    return IsSendableRamp(row) && port.WriteRamp(display.device, row);
}

void Tally(ApplyOutcome& outcome, int asked, int applied)
{
    if (applied < asked) outcome.refused = true;
    outcome.applied = outcome.applied < 0 ? applied : std::min(outcome.applied, applied);
}

}  // namespace

bool IsSendableRamp(const GammaRamp& ramp)
{
    return !IsFlat(ramp.red) && !IsFlat(ramp.green) && !IsFlat(ramp.blue);
}

bool SameRampShown(const GammaRamp& shown, const GammaRamp& set)
{
    const auto high = [](uint16_t a, uint16_t b) { return (a >> 8) == (b >> 8); };
    return std::equal(std::begin(shown.red), std::end(shown.red), std::begin(set.red), high) &&
           std::equal(std::begin(shown.green), std::end(shown.green), std::begin(set.green), high) &&
           std::equal(std::begin(shown.blue), std::end(shown.blue), std::begin(set.blue), high);
}

void CDisplaySet::Update(const std::vector<std::wstring>& devices, RampPort& port)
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
        DisplayRamps fresh;
        fresh.device = device;
        if (!port.ReadRamp(device, fresh.base) || !IsSendableRamp(fresh.base))
            continue;
        fresh.table = std::make_unique<OwnRampTable>();
        BuildRampTable(fresh.base, fresh.table->rows);
        present.push_back(std::move(fresh));
    }
    m_displays = std::move(present);
}

int CDisplaySet::ApplyTo(DisplayRamps& display, int level, RampPort& port)
{
    level = std::min(level, display.strongestAccepted);
    if (level < kMinFilterLevel)
        return -1;
    if (Send(display, level, port)) {
        display.levelSet = level;
        return level;
    }
    // Refused: the display takes weaker rows only. Halving the interval
    // between the strongest row taken and the weakest refused finds the limit
    // in at most seven writes.
    int accepted = kMinFilterLevel - 1, refused = level, lastSent = -1;
    while (refused - accepted > 1) {
        const int middle = accepted + (refused - accepted) / 2;
        if (Send(display, middle, port)) accepted = lastSent = middle;
        else refused = middle;
    }
    display.strongestAccepted = accepted;
    if (accepted >= kMinFilterLevel && lastSent != accepted)
        Send(display, accepted, port);
    display.levelSet = accepted;
    return accepted;
}

ApplyOutcome CDisplaySet::Apply(int level, RampPort& port)
{
    level = std::clamp(level, kMinFilterLevel, kMaxFilterLevel);
    m_requested = level;
    ApplyOutcome outcome;
    for (DisplayRamps& display : m_displays) {
        if (!display.paused) Tally(outcome, level, ApplyTo(display, level, port));
    }
    return outcome;
}

ApplyOutcome CDisplaySet::Reapply(RampPort& port)
{
    if (m_requested < kMinFilterLevel)
        return {};
    return Apply(m_requested, port);
}

void CDisplaySet::Restore(RampPort& port)
{
    m_requested = -1;
    for (DisplayRamps& display : m_displays) {
        if (display.paused) continue;
        port.WriteRamp(display.device, display.base);
        display.levelSet = -1;
    }
}

ApplyOutcome CDisplaySet::Pause(const std::vector<std::wstring>& devices, RampPort& port)
{
    ApplyOutcome outcome;
    for (DisplayRamps& display : m_displays) {
        const bool pause = std::find(devices.begin(), devices.end(), display.device) != devices.end();
        if (pause == display.paused) continue;
        display.paused = pause;
        if (pause) {
            if (display.levelSet >= kMinFilterLevel) port.WriteRamp(display.device, display.base);
            display.levelSet = -1;
        } else if (m_requested >= kMinFilterLevel) {
            Tally(outcome, m_requested, ApplyTo(display, m_requested, port));
        }
    }
    return outcome;
}

bool CDisplaySet::Reassert(RampPort& port)
{
    bool rewritten = false;
    for (DisplayRamps& display : m_displays) {
        if (display.levelSet < kMinFilterLevel)
            continue;
        GammaRamp shown{};
        const GammaRamp& row = display.table->rows[display.levelSet];
        if (!port.ReadRamp(display.device, shown) || SameRampShown(shown, row))
            continue;
        rewritten = port.WriteRamp(display.device, row) || rewritten;
    }
    return rewritten;
}
