// A level state over fake displays, driven by one-line steps, with a model
// of the panel that carries out the effects the way the program does. The
// step table and the randomised sequences both use it, so a failing random
// sequence prints as steps that can be pasted into the table.
//
// Steps (displays are named by one letter):
//   start P [S]    start with "Pos" P (and the schedule's level S)
//   tick | fade    one fade tick | ticks until the fade is over
//   drag L | release L | wheel L   a hand level from the knob (release saves)
//   hot D          a hotkey step of D (+10 / -10)
//   off            Alt+End
//   sched L | schedoff              the schedule's level | schedule turned off
//   pause | resume                  the one-hour pause starts | ends
//   full XY | full -                the displays a full-screen program fills
//   displays XY                     the displays present now
//   putback | check                 the ramps may have been reset | read and compare
//   ending | goeson | exit          the session may end | goes on | Exit
//   fail X | mend X                 writes to X fail (locked desktop) | work again
//   limit X L                       X refuses rows above level L from now on
//   tamper X                        another program sets a ramp of its own on X
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filter/level_state.h"

namespace level_rig {

struct FakeDisplay {
    GammaRamp original{};  // what the display shows when it is plugged in
    GammaRamp shown{};
    uint16_t weakestBlue = 0;  // ramps whose last blue entry is below it are refused
    bool present = true;
    bool failing = false;
    bool tampered = false;
    int writes = 0;
    int badWrites = 0;  // flat, zero or inverted ramps sent
};

struct FakePort : RampPort {
    std::map<std::wstring, FakeDisplay> displays;

    bool ReadRamp(const std::wstring& device, GammaRamp& ramp) override;
    bool WriteRamp(const std::wstring& device, const GammaRamp& ramp) override;
};

// The panel and the profile as the program keeps them.
struct PanelModel {
    std::optional<int> knob;
    std::optional<int> tip;
    std::optional<int> pos;
    std::vector<int> saves;
    std::vector<int> balloons;
    int handLevels = 0;
};

class Rig {
public:
    // Displays "A" (identity) and "B" (a dimmer one) are plugged in.
    Rig();

    // Runs one step; false with `error` set for a step it does not know.
    bool Step(const std::string& step, std::string& error);
    // Every step of a script separated by ';'. Fails the test on a bad step.
    void Run(const std::string& script);

    // "row N", "base", "other" (neither: a ramp not ours) or "absent".
    std::string Shows(char display) const;
    // The row a display's own table holds for `level`.
    GammaRamp Row(char display, int level) const;

    FakePort port;
    CLevelState state{port};
    PanelModel panel;
    std::optional<LevelEffects> last;
    bool started = false;

private:
    mutable std::map<char, std::unique_ptr<OwnRampTable>> m_tables;
};

std::wstring Device(char display);

// Checks what must hold after every step; empty when all holds, otherwise
// what failed. `step` is the step just run; the displays had taken
// `writesBefore` writes before it, and the state had ended or not.
std::string BrokenInvariant(const Rig& rig, const std::string& step, int writesBefore, bool endedBefore);

}  // namespace level_rig
