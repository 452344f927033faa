// The displays the filter tints, one entry per display: its device name, the
// base ramp captured when it was first seen, its own table of 101 rows, what
// it shows now and the strongest level it accepts. Portable: the platform's
// reads and writes come through a RampPort, so that tests can fake displays.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filter/kept_base.h"
#include "filter/ramp_table.h"

// How the set reaches the displays. An empty device name is the whole
// screen, used when the platform names no display.
class RampPort {
public:
    virtual ~RampPort() = default;
    virtual bool ReadRamp(const std::wstring& device, GammaRamp& ramp) = 0;
    // False when the ramp did not reach the display: the display refused it
    // or could not be written at all (a locked desktop, a display turned off).
    virtual bool WriteRamp(const std::wstring& device, const GammaRamp& ramp) = 0;
};

// False for a ramp with a flat or falling channel (every entry equal, all
// zero among them, or an inverted channel): displays refuse it or turn
// black or unreadable with it, so it is never sent nor kept as a base.
bool IsSendableRamp(const GammaRamp& ramp);

// Displays keep 8 bits per entry on some drivers: ramps are the same when
// every entry's high byte is.
bool SameRampShown(const GammaRamp& shown, const GammaRamp& set);

// A table on the heap: 101 rows are 150 KiB.
struct OwnRampTable {
    RampTable rows;
};

// What a display shows, besides a row of its table.
constexpr int kShowsBase = -1;
// A write failed, or another program may have set a ramp of its own.
constexpr int kShowsUnknown = -2;

struct DisplayRamps {
    std::wstring device;
    GammaRamp base{};
    std::unique_ptr<OwnRampTable> table;
    // Levels above it were refused; known only after a refusal.
    int strongestAccepted = kMaxFilterLevel;
    // The row on the display, kShowsBase or kShowsUnknown.
    int shown = kShowsBase;
    // A full-screen program in front has this display: it got its base and
    // is left to that program.
    bool givenToFullScreen = false;
};

class CDisplaySet {
public:
    // Brings the set in line with the displays now present. A display seen
    // for the first time gets its base and its table: the base `store` kept
    // from an earlier run when the display shows it or our tint of it,
    // otherwise the ramp it shows, which is then kept (ChooseBase). A known
    // display keeps the base of its first sight (it now shows our own tint);
    // displays no longer present are dropped. The configuration changed, so
    // every strongest accepted level is forgotten.
    void Update(const std::vector<std::wstring>& devices, RampPort& port, BaseStore* store = nullptr);

    std::vector<DisplayRamps>& Displays() { return m_displays; }
    const std::vector<DisplayRamps>& Displays() const { return m_displays; }

private:
    std::vector<DisplayRamps> m_displays;
};

// Puts `wanted` (a row, or kShowsBase) on `display` and records what it then
// shows. A display that turns the row down but takes a weaker one in the
// same attempt refuses the level: it gets the strongest row it takes, which
// is returned and kept as its limit. When it takes no row at all the write
// failed, which is no refusal: the display shows kShowsUnknown and keeps its
// limit, so that it gets the wanted row at the next chance.
std::optional<int> PutOnDisplay(DisplayRamps& display, int wanted, RampPort& port);
