// The level's one owner, driven by sequences of events over fake displays:
// one row per rule, then many thousands of random sequences checked after
// every event.
#include "filter/level_state.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "level_rig.h"

namespace {

using level_rig::Rig;

// Joins the values with commas and no separator at either end, so {50, 60} becomes "50,60" and an
// empty list becomes "", which is what an expectation such as "saves=" is compared against.
std::string List(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

// What a rig shows, by the names the table's expectations use.
std::map<std::string, std::string> Observed(const Rig& rig)
{
    // An unset value shows as "-", so an expectation can tell "no value" apart from a value of 0.
    const auto optional = [](const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; };
    // Display A is looked up with at(), which throws if the port holds no entry for it; only its
    // write count is used here.
    const auto& a = rig.port.displays.at(level_rig::Device('A'));
    // Every name an expectation may use must appear in this map, or the ASSERT in EventSequences
    // stops the test on that name.
    return {
        {"A", rig.Shows('A')},
        {"B", rig.Shows('B')},
        {"knob", optional(rig.panel.knob)},
        {"tip", optional(rig.panel.tip)},
        {"pos", optional(rig.panel.pos)},
        {"saves", List(rig.panel.saves)},
        {"balloons", List(rig.panel.balloons)},
        {"off", rig.state.Off() ? "1" : "0"},
        {"paused", rig.state.Paused() ? "1" : "0"},
        {"fading", rig.state.Fading() ? "1" : "0"},
        {"writesA", std::to_string(a.writes)},
    };
}

// One row of the table: a rule, the script that shows it, and the observations that must hold
// afterwards.
struct Case {
    const char* rule;
    // A script for Rig::Run, with steps separated by "; ", for example "start 40; fade; drag 70".
    const char* steps;
    const char* expected;  // "name=value" pairs separated by '|'
};

// Each row lists only the observations its rule is about, and any observation it does not list may
// take any value. "A=base" means display A shows its own ramp, "A=row 40" means it shows the row
// for level 40, and "saves=" means nothing was saved.
const Case kCases[] = {
    {"the saved level fades in on every display", "start 60; fade",
     "A=row 60|B=row 60|knob=60|saves=|fading=0"},
    {"no saved level: 40 is saved and fades in", "start 0; fade", "A=row 40|knob=40|saves=40|pos=40"},
    {"the fade's first tick writes nothing", "start 40; tick", "A=base|writesA=0|fading=1"},
    {"the fade's second tick writes its first step", "start 40; tick; tick", "A=row 2"},
    {"a saved level above 100 applies 100 and stays saved", "start 250; fade", "A=row 100|knob=100|saves=|pos=250"},
    {"a drag applies without saving", "start 40; fade; drag 70", "A=row 70|tip=70|saves="},
    {"letting go saves", "start 40; fade; drag 70; release 72", "A=row 72|saves=72|pos=72"},
    {"level 0 shows the display's own ramp", "start 40; fade; release 0", "A=base|B=base|saves=0"},
    {"a wheel notch in the fade ends it", "start 60; tick; tick; tick; wheel 20; tick; tick",
     "A=row 20|fading=0|knob=20|saves="},
    {"a drag in the fade ends it", "start 60; tick; tick; drag 80; tick; tick", "A=row 80|fading=0"},
    {"a hotkey step in the fade ends it", "start 60; tick; tick; hot -10; tick", "A=row 50|knob=50|saves=50"},
    {"hotkeys step from the level and save", "start 40; fade; hot 10; hot 10", "A=row 60|knob=60|tip=60|saves=50,60"},
    {"hotkeys stop at 100", "start 95; fade; hot 10", "A=row 100|saves=100"},
    {"off shows the own ramps and 0 % and saves nothing", "start 40; fade; release 70; drag 50; off",
     "A=base|B=base|knob=50|tip=0|off=1|saves=70"},
    {"on brings the saved level back, knob and tip too", "start 40; fade; release 70; drag 50; off; off",
     "A=row 70|knob=70|tip=70|off=0"},
    {"off, then the pause: its end fades the level in and leaves the filter on",
     "start 40; fade; off; pause; resume; fade", "A=row 40|off=0|paused=0"},
    {"off, then the pause and its end: one Alt+End turns it off", "start 40; fade; off; pause; resume; fade; off",
     "A=base|off=1"},
    {"off, then the pause and its end: a cancelled session end puts the level back",
     "start 40; fade; off; pause; resume; fade; ending; goeson", "A=row 40"},
    {"the pause shows the own ramps", "start 40; fade; pause", "A=base|B=base|paused=1|knob=40"},
    {"the pause's end fades in from the own ramps", "start 40; fade; pause; resume; tick", "A=base|fading=1"},
    {"the pause's end reaches the level", "start 40; fade; pause; resume; fade", "A=row 40|fading=0"},
    {"a hand level ends the pause", "start 40; fade; pause; drag 30", "A=row 30|paused=0"},
    {"the schedule's level at start fades in", "start 40 60; fade", "A=row 60|knob=60|pos=40"},
    {"the schedule moves knob, tip and displays", "start 40; fade; sched 20", "A=row 20|knob=20|tip=20|saves="},
    {"the schedule's level waits for the pause", "start 40; fade; pause; sched 70", "A=base|knob=70"},
    {"and comes with the fade after it", "start 40; fade; pause; sched 70; resume; fade", "A=row 70"},
    {"the schedule turned off brings the saved level back", "start 40; fade; sched 70; schedoff",
     "A=row 40|knob=40|tip=40"},
    {"the schedule turns the filter back on", "start 40; fade; off; sched 60", "A=row 60|off=0|tip=60"},
    {"a failed write is no refusal: no balloon", "start 40; fade; fail A; release 80",
     "A=row 40|B=row 80|balloons="},
    {"a failed write: the display gets its level when put back", "start 40; fade; fail A; release 80; mend A; putback",
     "A=row 80"},
    {"a failed write: the display gets its level at the next check",
     "start 40; fade; fail A; release 80; mend A; check", "A=row 80"},
    {"a failed write: the display gets the next level", "start 40; fade; fail A; release 80; mend A; drag 70",
     "A=row 70"},
    {"a display locked at start gets the fade when unlocked", "fail A; start 40; fade; mend A; putback",
     "A=row 40|balloons="},
    {"a refusal gives the strongest row taken and a balloon", "limit A 60; start 40; fade; release 90",
     "A=row 60|B=row 90|balloons=60"},
    {"the balloon comes once", "limit A 60; start 40; fade; release 90; release 95", "A=row 60|balloons=60"},
    {"weaker rows still reach a display that refused", "limit A 60; start 40; fade; release 90; release 30",
     "A=row 30"},
    {"a display change forgets the refusal", "limit A 60; start 40; fade; release 90; limit A 100; displays AB",
     "A=row 90"},
    {"an unplugged display is forgotten", "start 40; fade; displays A", "A=row 40|B=absent"},
    {"a display plugged in gets the level", "start 40; fade; displays A; displays AB", "B=row 40"},
    {"a full-screen display gets its own ramp", "start 40; fade; full A", "A=base|B=row 40"},
    {"and keeps it through level changes", "start 40; fade; full A; release 70; putback; check",
     "A=base|B=row 70"},
    {"and is left to the program in front", "start 40; fade; full A; tamper A; putback; check", "A=other"},
    {"and gets the level back when the program leaves", "start 40; fade; full A; release 70; tamper A; full -",
     "A=row 70"},
    {"a reset ramp is noticed and our row put back", "start 40; fade; tamper A; check", "A=row 40|B=row 40"},
    {"a display event puts the rows back", "start 40; fade; tamper A; putback", "A=row 40"},
    {"while off, another program's ramp is left alone", "start 40; fade; off; tamper A; check; putback",
     "A=other"},
    {"the session's end gives every display its own ramp", "start 40; fade; ending", "A=base|B=base"},
    {"a session that goes on gets the level back", "start 40; fade; ending; goeson", "A=row 40|B=row 40"},
    {"a paused session end that goes on stays paused", "start 40; fade; pause; ending; goeson", "A=base"},
    {"Exit gives every display its own ramp", "start 40; fade; release 70; exit", "A=base|B=base"},
    {"Exit with nothing applied still writes the own ramp", "start 40; exit", "A=base|writesA=1"},
    {"nothing is written after Exit", "start 40; fade; exit; release 70; sched 50; putback; displays AB; tick",
     "A=base|B=base|saves="},
    {"Exit during the fade ends it", "start 40; tick; tick; exit; tick", "A=base"},
    {"no display captured: nothing is ever written", "displays -; start 40; fade; release 70; exit",
     "writesA=0"},
};

// Each row runs on a fresh Rig, so no row sees state left behind by another.
TEST(LevelState, EventSequences)
{
    for (const Case& c : kCases) {
        // Any failure in this iteration carries the rule and its script in its message.
        SCOPED_TRACE(std::string(c.rule) + ": " + c.steps);
        Rig rig;
        rig.Run(c.steps);
        // The snapshot is taken once, after the whole script has run, so only the end state is
        // checked.
        const std::map<std::string, std::string> observed = Observed(rig);
        std::istringstream expected(c.expected);
        std::string pair;
        // Splits the expectation on '|' into "name=value" pieces, for example "A=row 60" and
        // "knob=60".
        while (std::getline(expected, pair, '|')) {
            // The name is the text before the first '='. A piece with no '=' makes find return
            // npos, so the whole piece becomes the name.
            const std::string name = pair.substr(0, pair.find('='));
            // An unknown name, such as a typo in the table, stops the test here instead of going
            // unchecked.
            ASSERT_TRUE(observed.count(name)) << "no observation named " << name;
            // Values are compared as text, so "saves=50,60" must match List's output exactly.
            EXPECT_EQ(observed.at(name), pair.substr(pair.find('=') + 1)) << name;
        }
    }
}

// -- random sequences ---------------------------------------------------

std::string RandomStep(std::mt19937& random)
{
    // Picks uniformly by index, so an option listed twice is twice as likely. For example, "AB" is
    // picked 2 times in 5 for displays, and "mend A" 2 times in 5 among the fail and mend steps.
    const auto pick = [&](std::initializer_list<const char*> options) {
        return std::string(options.begin()[std::uniform_int_distribution<size_t>(0, options.size() - 1)(random)]);
    };
    // A level from 0 to 100 inclusive, as text.
    const auto level = [&] { return std::to_string(std::uniform_int_distribution<int>(0, 100)(random)); };
    // There are 22 outcomes, 0 to 21. Outcomes 18, 20 and 21 fall to default, so "tick" comes from
    // 5 of the 22, the most of any step.
    switch (std::uniform_int_distribution<int>(0, 21)(random)) {
    case 0: case 1: return "tick";
    case 2: return "fade";
    case 3: return "drag " + level();
    case 4: return "release " + level();
    case 5: return "wheel " + level();
    case 6: return "hot " + pick({"10", "-10"});
    case 7: return "off";
    case 8: return "sched " + level();
    case 9: return "schedoff";
    case 10: return pick({"pause", "resume"});
    case 11: return "full " + pick({"-", "A", "B", "AB"});
    case 12: return "displays " + pick({"A", "B", "AB", "AB", "-"});
    case 13: return pick({"putback", "check"});
    case 14: return pick({"ending", "goeson"});
    case 15: return "exit";
    // Failing and mending together take 2 of the 22 outcomes, so displays break and recover in the
    // middle of sequences.
    case 16: case 17: return pick({"fail A", "fail B", "mend A", "mend B", "mend A"});
    case 19: return "tamper " + pick({"A", "B"});
    default: return "tick";
    }
}

// Builds a sequence of 0 to 2 random steps that happen before start, then an optional limit per
// display, then start, then 1 to 40 more steps.
std::vector<std::string> RandomSequence(std::mt19937& random)
{
    std::vector<std::string> steps;
    // Steps placed before "start" exercise events that arrive before any level exists.
    for (int i = std::uniform_int_distribution<int>(0, 2)(random); i > 0; --i) steps.push_back(RandomStep(random));
    // What a display refuses is its own, fixed for the run.
    for (const char* display : {"A", "B"})
        if (random() % 3 == 0)
            steps.push_back(std::string("limit ") + display + " " +
                            std::to_string(std::uniform_int_distribution<int>(0, 100)(random)));
    // The saved levels include one below 0, 0 itself and 250, the edges that the table's start
    // rows cover.
    const char* saved[] = {"-5", "0", "1", "19", "40", "55", "100", "250"};
    std::string start = std::string("start ") + saved[std::uniform_int_distribution<int>(0, 7)(random)];
    // In one start of three, a second number follows the saved level, the schedule's level, as in
    // "start 40 60".
    if (random() % 3 == 0) start += " " + std::to_string(std::uniform_int_distribution<int>(0, 100)(random));
    steps.push_back(start);
    // Between 1 and 40 steps after start, so the longest sequence has 2 + 2 + 1 + 40 = 45 steps.
    for (int i = std::uniform_int_distribution<int>(1, 40)(random); i > 0; --i) steps.push_back(RandomStep(random));
    return steps;
}

// The first broken invariant of a sequence, with the step that broke it.
std::string FirstBreak(const std::vector<std::string>& steps)
{
    // A fresh Rig makes the result depend only on the steps, which Shortest relies on when it
    // re-runs smaller copies.
    Rig rig;
    for (const std::string& step : steps) {
        // The write total and the ended flag are taken before the step, so BrokenInvariant can
        // judge the step against the state it started from.
        int writes = 0;
        for (const auto& entry : rig.port.displays) writes += entry.second.writes;
        const bool ended = rig.state.Ended();
        std::string error;
        // A step the rig cannot carry out returns its error text, which counts as a break just as
        // a broken invariant does.
        if (!rig.Step(step, error)) return error;
        const std::string broken = level_rig::BrokenInvariant(rig, step, writes, ended);
        if (!broken.empty()) return "after '" + step + "': " + broken;
    }
    // An empty string means every step kept every invariant.
    return {};
}

// Drops steps one at a time while the sequence still breaks something.
std::vector<std::string> Shortest(std::vector<std::string> steps)
{
    // Repeats passes until a whole pass removes nothing, and each removal restarts the scan at the
    // first step. The result is a sequence from which no single step can be dropped without the
    // break going away, though it is not always the shortest possible one.
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (size_t i = 0; i < steps.size(); ++i) {
            std::vector<std::string> fewer = steps;
            // The cast is needed because iterator arithmetic takes a signed difference.
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            // Any break counts here, not only the one the full sequence produced.
            if (!FirstBreak(fewer).empty()) {
                steps = std::move(fewer);
                shorter = true;
                break;
            }
        }
    }
    return steps;
}

TEST(LevelState, RandomSequencesKeepEveryInvariant)
{
    // 4000 sequences are run on each run of the test.
    constexpr unsigned kSequences = 4000;
    // The seed differs on every run and is printed on failure, so a failing run can be repeated by
    // fixing it.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    for (unsigned n = 0; n < kSequences; ++n) {
        const std::vector<std::string> steps = RandomSequence(random);
        if (FirstBreak(steps).empty()) continue;
        const std::vector<std::string> shortest = Shortest(steps);
        std::string script;
        for (const std::string& step : shortest) script += (script.empty() ? "" : "; ") + step;
        // FAIL returns from the test at the first failing sequence. The script is joined with "; "
        // in Run's form, so it can be pasted into a table row, and it is followed by the break it
        // causes.
        FAIL() << "seed " << seed << ", sequence " << n << "; shortest: " << script << "\n" << FirstBreak(shortest);
    }
}

}  // namespace
