// Drives the screen filter's real Win32 code so that tests can watch the
// display's gamma ramp from outside Wine.
//
//   gamma_probe [--fail-capture | --refuse-above=L] STEP...
//
// It first captures the base ramp and builds the table the way the panel
// does (--fail-capture: as if the capture had failed, so nothing is built;
// --refuse-above=L: the displays refuse every row stronger than level L, as
// some drivers do), printing "capture=0|1", "table=0|1" and "displays=N",
// then runs the steps in order:
//   apply=N    ApplyFilterLevel(N)
//   restore    RestoreBaseRamp()
//   crash      installs the program's crash filter and faults
//   fade=N     the start-up fade towards saved level N on a real 200 ms
//              timer; prints "tick=K level=L|-" per tick, then "finished=K"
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
#include <string>
#include <vector>

#include "filter/fade.h"
#include "filter/gamma_adjustment.h"
#include "filter/ramp_table.h"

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

struct FadeRun {
    CFadeIn fade;
    int savedLevel = 0;
    int ticks = 0;
};

void CALLBACK OnFadeTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    auto* run = reinterpret_cast<FadeRun*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    CGammaAdjustment::Instance();
    const FadeTick tick = run->fade.Step(run->savedLevel);
    ++run->ticks;
    if (tick.level) {
        ApplyFilterLevel(*tick.level);
        std::printf("tick=%d level=%d\n", run->ticks, *tick.level);
    } else {
        std::printf("tick=%d level=-\n", run->ticks);
    }
    std::fflush(stdout);
    if (tick.finished) {
        KillTimer(hwnd, id);
        PostQuitMessage(0);
    }
}

void RunFade(int savedLevel)
{
    FadeRun run;
    run.savedLevel = savedLevel;
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"gamma_probe", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run));
    SetTimer(hwnd, kTimerFadeIn, kFadeInPeriodMs, OnFadeTimer);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    DestroyWindow(hwnd);
    std::printf("finished=%d\n", run.ticks);
}

[[noreturn]] void Crash()
{
    RestoreBaseRampOnCrash();
    std::fflush(stdout);
    *static_cast<volatile int*>(nullptr) = 0;
    std::abort();
}

void Pause()
{
    std::printf("pause\n");
    std::fflush(stdout);
    char line[16];
    std::fgets(line, sizeof line, stdin);
}

struct Step {
    enum Kind { kApply, kRestore, kFade, kPause, kCrash } kind;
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
    if (text.rfind("apply=", 0) == 0 && ParseLevel(arg + 6, level))
        return Step{Step::kApply, level};
    if (text.rfind("fade=", 0) == 0 && ParseLevel(arg + 5, level))
        return Step{Step::kFade, level};
    return std::nullopt;
}

void RunStep(const Step& step)
{
    switch (step.kind) {
    case Step::kApply: ApplyFilterLevel(step.level); break;
    case Step::kRestore: RestoreBaseRamp(); break;
    case Step::kFade: RunFade(step.level); break;
    case Step::kPause: Pause(); break;
    case Step::kCrash: Crash(); break;
    }
}

// Where the filter's notices of a refused level arrive.
constexpr UINT kRefusedNotice = WM_APP + 1;

HWND NoticeWindow()
{
    return CreateWindowExW(0, L"STATIC", L"gamma_probe notices", 0, 0, 0, 0, 0, HWND_MESSAGE,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

void PrintNotices(HWND window)
{
    int notices = 0, noticed = -1;
    MSG msg;
    while (PeekMessageW(&msg, window, kRefusedNotice, kRefusedNotice, PM_REMOVE)) {
        ++notices;
        noticed = static_cast<int>(msg.wParam);
    }
    std::printf("notices=%d\nnoticed=%d\n", notices, noticed);
}

// Displays that refuse every row stronger than `level` of their own table.
void RefuseAbove(int level)
{
    const uint16_t weakestBlue = RampTableRow(level).blue[255];
    SetRampWriteCheckForTesting([weakestBlue](const GammaRamp& ramp) { return ramp.blue[255] >= weakestBlue; });
}

}  // namespace

int main(int argc, char** argv)
{
    const bool failCapture = argc > 1 && std::strcmp(argv[1], "--fail-capture") == 0;
    std::optional<int> refuseAbove;
    int level = 0;
    if (argc > 1 && std::strncmp(argv[1], "--refuse-above=", 15) == 0) {
        if (!ParseLevel(argv[1] + 15, level)) return kUsageError;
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
    const bool captured = !failCapture && CaptureBaseRamp();
    if (captured)
        BuildRampTable();
    std::printf("capture=%d\ntable=%d\ndisplays=%d\n", captured ? 1 : 0, IsRampTableBuilt() ? 1 : 0,
                GetSystemMetrics(SM_CMONITORS));
    std::fflush(stdout);
    if (refuseAbove) RefuseAbove(*refuseAbove);
    const HWND notices = NoticeWindow();
    NotifyRefusedLevel(notices, kRefusedNotice);

    for (const Step& step : steps)
        RunStep(step);
    PrintNotices(notices);
    return 0;
}
