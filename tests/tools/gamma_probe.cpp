// Drives the screen filter's real Win32 code so that tests can watch the
// display's gamma ramp from outside Wine.
//
//   gamma_probe [--fail-capture | --refuse-above=L] STEP...
//
// It first starts a level state over the real displays the way the panel
// does, capturing every display's base ramp and building its table
// (--fail-capture: as if no ramp could be read, so nothing is captured;
// --refuse-above=L: the displays refuse every row stronger than level L of
// their table, as some drivers do), printing "capture=0|1", "table=0|1" and
// "displays=N", then runs the steps in order:
//   apply=N    a level N from the knob
//   restore    Exit: every display's base; nothing is written after
//   crash      installs the program's crash handlers and faults
//   terminate  installs them and lets a C++ exception escape
//   fade=N     a fade towards level N on a real 200 ms timer, as after the
//              pause; prints "tick=K level=L|-" per tick, then "finished=K"
//   pause      prints "pause" and waits for a line on standard input, so a
//              test can read the ramp at that moment
// At the end it prints "notices=K" and "noticed=L": how many times the
// filter told of a refused level, and the level applied it told of (-1: none).
// Exit code 0, or 64 for a command line it does not understand.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "filter/crash_restore.h"
#include "filter/fade.h"
#include "filter/gamma_adjustment.h"
#include "filter/level_state.h"

namespace {

constexpr int kUsageError = 64;

bool ParseLevel(const char* text, int& level)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < -100000 || value > 100000)
        return false;
    level = static_cast<int>(value);
    return true;
}

// The real displays, with the failures the command line asks for.
class ProbePort : public RampPort {
public:
    bool failReads = false;
    std::optional<int> refuseAbove;

    bool ReadRamp(const std::wstring& device, GammaRamp& ramp) override
    {
        return !failReads && m_displays.ReadRamp(device, ramp);
    }
    bool WriteRamp(const std::wstring& device, const GammaRamp& ramp) override
    {
        if (refuseAbove && ramp.blue[255] < WeakestBlue(device)) return false;
        return m_displays.WriteRamp(device, ramp);
    }
    // The base the state captured, for the refusal's threshold.
    const std::vector<DisplayRamps>* captured = nullptr;

private:
    uint16_t WeakestBlue(const std::wstring& device) const
    {
        for (const DisplayRamps& d : *captured)
            if (d.device == device) return d.table->rows[*refuseAbove].blue[255];
        return 0;
    }

    CDisplayRampPort m_displays;
};

ProbePort g_port;
CLevelState g_state(g_port);
int g_notices = 0;
int g_noticed = -1;

void CALLBACK OnFadeTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    auto* ticks = reinterpret_cast<int*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    g_state.FadeTick();
    ++*ticks;
    const int level = g_state.Wanted();
    if (level >= kMinFilterLevel) std::printf("tick=%d level=%d\n", *ticks, level);
    else std::printf("tick=%d level=-\n", *ticks);
    std::fflush(stdout);
    if (!g_state.Fading()) {
        KillTimer(hwnd, id);
        PostQuitMessage(0);
    }
}

// The fade that follows the pause, towards the level the schedule asks for.
void RunFade(int target)
{
    g_state.StartPause();
    g_state.EndPause();
    g_state.ScheduleLevel(target);
    int ticks = 0;
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"gamma_probe", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&ticks));
    SetTimer(hwnd, kTimerFadeIn, kFadeInPeriodMs, OnFadeTimer);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    DestroyWindow(hwnd);
    std::printf("finished=%d\n", ticks);
}

[[noreturn]] void Crash()
{
    RestoreBaseRampOnCrash();
    std::fflush(stdout);
    *static_cast<volatile int*>(nullptr) = 0;
    std::abort();
}

[[noreturn]] void Terminate()
{
    RestoreBaseRampOnCrash();
    std::fflush(stdout);
    throw std::runtime_error("nobody catches this");
}

void Pause()
{
    std::printf("pause\n");
    std::fflush(stdout);
    char line[16];
    std::fgets(line, sizeof line, stdin);
}

struct Step {
    enum Kind { kApply, kRestore, kFade, kPause, kCrash, kTerminate } kind;
    int level;
};

std::optional<Step> ParseStep(const char* arg)
{
    const std::string text = arg;
    int level = 0;
    if (text == "restore")
        return Step{Step::kRestore, 0};
    if (text == "pause")
        return Step{Step::kPause, 0};
    if (text == "crash")
        return Step{Step::kCrash, 0};
    if (text == "terminate")
        return Step{Step::kTerminate, 0};
    if (text.rfind("apply=", 0) == 0 && ParseLevel(arg + 6, level))
        return Step{Step::kApply, level};
    if (text.rfind("fade=", 0) == 0 && ParseLevel(arg + 5, level))
        return Step{Step::kFade, level};
    return std::nullopt;
}

void RunStep(const Step& step)
{
    switch (step.kind) {
    case Step::kApply: g_state.HandLevel(step.level, false); break;
    case Step::kRestore: g_state.Exit(); break;
    case Step::kFade: RunFade(step.level); break;
    case Step::kPause: Pause(); break;
    case Step::kCrash: Crash();
    case Step::kTerminate: Terminate();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const bool failCapture = argc > 1 && std::strcmp(argv[1], "--fail-capture") == 0;
    std::optional<int> refuseAbove;
    int level = 0;
    if (argc > 1 && std::strncmp(argv[1], "--refuse-above=", 15) == 0) {
        if (!ParseLevel(argv[1] + 15, level) || level < kMinFilterLevel || level > kMaxFilterLevel)
            return kUsageError;
        refuseAbove = level;
    }
    // Every step is checked before any runs: a bad command line changes nothing.
    std::vector<Step> steps;
    for (int i = failCapture || refuseAbove ? 2 : 1; i < argc; ++i) {
        const std::optional<Step> step = ParseStep(argv[i]);
        if (!step) {
            std::fprintf(stderr, "gamma_probe: bad step '%s'\n", argv[i]);
            return kUsageError;
        }
        steps.push_back(*step);
    }

    CGammaAdjustment::Instance();
    g_port.failReads = failCapture;
    g_port.refuseAbove = refuseAbove;
    g_port.captured = &g_state.Displays();
    g_state.SetObserver([](const LevelEffects& effects) {
        if (!effects.refused) return;
        ++g_notices;
        g_noticed = *effects.refused;
    });
    g_state.Start(DisplayDevices(), CLevelState::kDefaultLevel, std::nullopt);
    KeepBasesForCrash(g_state.Displays());
    const bool captured = !g_state.Displays().empty();
    std::printf("capture=%d\ntable=%d\ndisplays=%d\n", captured ? 1 : 0, captured ? 1 : 0,
                GetSystemMetrics(SM_CMONITORS));
    std::fflush(stdout);

    for (const Step& step : steps)
        RunStep(step);
    std::printf("notices=%d\nnoticed=%d\n", g_notices, g_noticed);
    return 0;
}
