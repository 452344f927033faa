/*
 * Implements the level rig. A fake port's displays can be absent, failing or limited, and each
 * write is counted. Rig::Step reads a verb and its arguments, calls the matching CLevelState
 * method, and applies the returned LevelEffects to the PanelModel. Steps that change only the
 * displays (fail, mend, limit, tamper) return early and leave `last` empty. Run feeds a
 * ';'-separated script through Step. BrokenInvariant is then checked against the rig after a step,
 * using the write count and ended flag taken before it.
 */
#include "level_rig.h"

#include <gtest/gtest.h>

#include "test_ramps.h"

#include <sstream>

namespace level_rig {
namespace {

std::vector<std::wstring> Devices(const std::string& letters)
{
    std::vector<std::wstring> devices;
    // "-" stands for no displays at all; otherwise each letter is one device.
    if (letters == "-") return devices;
    for (char c : letters) devices.push_back(Device(c));
    return devices;
}

// Steps that change the displays, not the state: the state gets its next
// chance with the next event.
bool EnvironmentStep(const std::string& step)
{
    // rfind(verb, 0) == 0 tests that the step starts with the verb.
    for (const char* verb : {"fail", "mend", "limit", "tamper"})
        if (step.rfind(verb, 0) == 0) return true;
    return false;
}

}  // namespace

std::wstring Device(char display)
{
    // The letter becomes the last character of the name, which the "displays" step and
    // BrokenInvariant read back with back().
    return std::wstring(L"\\\\.\\DISPLAY") + static_cast<wchar_t>(display);
}

bool FakePort::ReadRamp(const std::wstring& device, GammaRamp& ramp)
{
    auto it = displays.find(device);
    // An unplugged display cannot be read.
    if (it == displays.end() || !it->second.present) return false;
    ramp = it->second.shown;
    return true;
}

bool FakePort::WriteRamp(const std::wstring& device, const GammaRamp& ramp)
{
    auto it = displays.find(device);
    // A write to an unplugged display fails and is not counted.
    if (it == displays.end() || !it->second.present) return false;
    FakeDisplay& d = it->second;
    ++d.writes;
    // Checked before the refusal, so a flat, zero or inverted ramp is counted even when the write
    // then fails.
    if (!IsSendableRamp(ramp)) ++d.badWrites;
    // A refused or failing write leaves `shown` as it was.
    if (d.failing || ramp.blue[255] < d.weakestBlue) return false;
    d.shown = ramp;
    // Our accepted write replaces another program's ramp.
    d.tampered = false;
    return true;
}

Rig::Rig()
{
    port.displays[Device('A')].original = port.displays[Device('A')].shown = ScaledIdentity(1.0);
    port.displays[Device('B')].original = port.displays[Device('B')].shown = ScaledIdentity(0.8);
}

GammaRamp Rig::Row(char display, int level) const
{
    // Each letter's table is built once, from that display's original ramp, and then reused.
    auto& table = m_tables[display];
    if (!table) {
        table = std::make_unique<OwnRampTable>();
        BuildRampTable(port.displays.at(Device(display)).original, table->rows);
    }
    return table->rows[level];
}

std::string Rig::Shows(char display) const
{
    const FakeDisplay& d = port.displays.at(Device(display));
    if (!d.present) return "absent";
    // Base is checked first; rows from kMinFilterLevel + 1 upward are checked next, and the first
    // match wins.
    if (Same(d.shown, d.original)) return "base";
    for (int level = kMinFilterLevel + 1; level <= kMaxFilterLevel; ++level)
        if (Same(d.shown, Row(display, level))) return "row " + std::to_string(level);
    return "other";
}

bool Rig::Step(const std::string& step, std::string& error)
{
    std::istringstream in(step);
    std::string verb, arg;
    in >> verb >> arg;
    // std::stoi throws on text that does not start with a number.
    const auto number = [&](const std::string& text) { return std::stoi(text); };
    LevelEffects effects;
    // Cleared first, so the early-returning environment steps leave no effects from an earlier
    // step.
    last.reset();
    if (verb == "start") {
        std::string scheduled;
        in >> scheduled;
        std::vector<std::wstring> present;
        // Start sees only the displays that are present.
        for (const auto& [device, d] : port.displays)
            if (d.present) present.push_back(device);
        effects = state.Start(present, number(arg),
                              scheduled.empty() ? std::nullopt : std::optional<int>(number(scheduled)));
        if (effects.save) panel.pos = effects.save;
        else panel.pos = number(arg);
        started = true;
    } else if (verb == "tick") {
        effects = state.FadeTick();
    } else if (verb == "fade") {
        effects = state.FadeTick();
        // One tick always runs; then at most 200 more while the fade goes on.
        for (int i = 0; i < 200 && state.Fading(); ++i) effects = state.FadeTick();
    } else if (verb == "drag" || verb == "wheel" || verb == "release") {
        effects = state.HandLevel(number(arg), verb == "release");
        // The knob follows the hand, clamped to the level range, unless the state has ended.
        if (!state.Ended()) panel.knob = std::clamp(number(arg), kMinFilterLevel, kMaxFilterLevel);
    } else if (verb == "hot") {
        effects = state.HotkeyStep(number(arg));
    } else if (verb == "off") {
        effects = state.ToggleOff();
    } else if (verb == "sched") {
        effects = state.ScheduleLevel(number(arg));
    } else if (verb == "schedoff") {
        effects = state.ScheduleOff();
    } else if (verb == "pause") {
        effects = state.StartPause();
    } else if (verb == "resume") {
        effects = state.EndPause();
    } else if (verb == "full") {
        effects = state.GiveToFullScreen(Devices(arg));
    } else if (verb == "displays") {
        for (auto& [device, d] : port.displays) {
            // A display is present when the letter ending its device name appears in the argument.
            const bool present = arg.find(static_cast<char>(device.back())) != std::string::npos;
            // A display plugged in again shows its own ramp.
            if (present && !d.present) d.shown = d.original;
            d.present = present;
        }
        effects = state.DisplaysChanged(Devices(arg));
    } else if (verb == "putback") {
        effects = state.PutBack();
    } else if (verb == "check") {
        effects = state.Check();
    } else if (verb == "ending") {
        effects = state.SessionEnding();
    } else if (verb == "goeson") {
        effects = state.SessionGoesOn();
    } else if (verb == "exit") {
        effects = state.Exit();
    } else if (verb == "fail" || verb == "mend") {
        port.displays.at(Device(arg[0])).failing = verb == "fail";
        return true;
    } else if (verb == "limit") {
        std::string level;
        in >> level;
        // Weaker rows end in a higher blue entry, so the blue end of row L becomes the floor and
        // every stronger row is refused.
        port.displays.at(Device(arg[0])).weakestBlue = Row(arg[0], number(level)).blue[255];
        return true;
    } else if (verb == "tamper") {
        FakeDisplay& d = port.displays.at(Device(arg[0]));
        // An absent display cannot be tampered with.
        if (d.present) {
            d.shown = ScaledIdentity(0.55);
            d.tampered = true;
        }
        return true;
    } else {
        error = "unknown step '" + step + "'";
        return false;
    }
    // The effects are applied to the panel the way the program applies them.
    last = effects;
    if (effects.knobMoves) panel.knob = state.Knob();
    // Any tip change, whether shown or updated, refreshes its content from the state.
    if (effects.tip != LevelEffects::Tip::Unchanged) panel.tip = state.TipLevel();
    if (effects.save) {
        panel.saves.push_back(*effects.save);
        if (verb != "start") panel.pos = effects.save;
    }
    // Each refusal becomes a balloon naming the level reached.
    if (effects.refused) panel.balloons.push_back(*effects.refused);
    if (effects.handLevel) ++panel.handLevels;
    return true;
}

void Rig::Run(const std::string& script)
{
    std::istringstream in(script);
    std::string step;
    // Steps are split on ';', so no step text can contain one.
    while (std::getline(in, step, ';')) {
        const auto first = step.find_first_not_of(' ');
        // Blank steps are skipped; leading spaces are trimmed so verbs match.
        if (first == std::string::npos) continue;
        step = step.substr(first);
        std::string error;
        // ASSERT_TRUE returns from Run, so the steps after an unknown one are not run.
        ASSERT_TRUE(Step(step, error)) << error;
    }
}

std::string BrokenInvariant(const Rig& rig, const std::string& step, int writesBefore, bool endedBefore)
{
    const CLevelState& state = rig.state;
    std::ostringstream broken;
    int writes = 0;
    for (const auto& [device, d] : rig.port.displays) {
        writes += d.writes;
        // badWrites only grows, so once it is set, it is reported after every later step.
        if (d.badWrites) broken << "a flat, zero or inverted ramp was sent; ";
    }
    if (endedBefore && writes != writesBefore) broken << "a ramp was written after Exit; ";
    // After Exit, only the write count and bad ramps are checked.
    if (endedBefore) return broken.str();  // the displays are no longer ours
    for (const DisplayRamps& known : state.Displays()) {
        const char letter = static_cast<char>(known.device.back());
        const FakeDisplay& d = rig.port.displays.at(known.device);
        // Absent displays, displays given to a full-screen program and displays another program
        // has tampered with are not held to the state's record.
        if (!d.present || known.givenToFullScreen || d.tampered) continue;
        // The state's record is what the display shows.
        if (known.shown == kShowsBase && !Same(d.shown, known.base))
            broken << letter << ": recorded as base, shows " << rig.Shows(letter) << "; ";
        if (known.shown >= kMinFilterLevel && !Same(d.shown, known.table->rows[known.shown]))
            broken << letter << ": recorded as row " << known.shown << ", shows " << rig.Shows(letter) << "; ";
        // A display that can be written shows what the state wants of it.
        const int wanted = state.Wanted();
        // The target is capped at what the display accepts. For example, wanted 90 with
        // strongestAccepted 62 gives 62.
        const int target = wanted == kShowsBase ? kShowsBase : std::min(wanted, known.strongestAccepted);
        // Failing displays, an ended state and environment steps are exempt, because the state
        // only acts on its next event.
        if (!d.failing && known.shown != target && !state.Ended() && !EnvironmentStep(step))
            broken << letter << ": shows " << known.shown << " where the state wants " << target << "; ";
        // Never a refusal concluded that the display did not make.
        int limit = kMinFilterLevel - 1;
        for (int level = kMinFilterLevel; level <= kMaxFilterLevel; ++level)
            if (known.table->rows[level].blue[255] >= d.weakestBlue) limit = level;
        if (known.strongestAccepted < limit)
            broken << letter << ": takes up to " << limit << " but is held to " << known.strongestAccepted << "; ";
        // After exit or ending, every display that can still be written must show its base.
        if ((step == "exit" || step == "ending") && !d.failing && !Same(d.shown, known.base))
            broken << letter << ": not on its own ramp at the end; ";
    }
    if (rig.started && !state.Ended()) {
        if (rig.panel.knob != state.Knob()) broken << "the knob is not at the level; ";
        // The panel's tip is checked only once one has been shown.
        if (rig.panel.tip && *rig.panel.tip != state.TipLevel()) broken << "the tip's content is stale; ";
    }
    for (int level : rig.panel.balloons)
        if (level < kMinFilterLevel) broken << "a balloon tells of level " << level << "; ";
    if (rig.last && rig.last->save) {
        // Only release, hot and start steps may save "Pos".
        const bool settles = step.rfind("release", 0) == 0 || step.rfind("hot", 0) == 0 || step.rfind("start", 0) == 0;
        if (!settles) broken << "\"Pos\" written by '" << step << "'; ";
    }
    return broken.str();
}

}  // namespace level_rig
