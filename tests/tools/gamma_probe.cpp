// Drives the screen filter's real Win32 code so that tests can watch the
// display's gamma ramp from outside Wine.
//
//   gamma_probe [--fail-capture] STEP...
//
// It first captures the base ramp and builds the table the way the panel
// does (--fail-capture: as if the capture had failed, so nothing is built),
// printing "capture=0|1" and "table=0|1", then runs the steps in order:
//   apply=N    ApplyFilterLevel(N)
//   restore    RestoreBaseRamp()
//   fade=N     the start-up fade towards saved level N on a real 200 ms
//              timer; prints "tick=K level=L|-" per tick, then "finished=K"
//   pause      prints "pause" and waits for a line on standard input, so a
//              test can read the ramp at that moment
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

void Pause()
{
    std::printf("pause\n");
    std::fflush(stdout);
    char line[16];
    std::fgets(line, sizeof line, stdin);
}

struct Step {
    enum Kind { kApply, kRestore, kFade, kPause } kind;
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
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const bool failCapture = argc > 1 && std::strcmp(argv[1], "--fail-capture") == 0;
    // Every step is checked before any runs: a bad command line changes nothing.
    std::vector<Step> steps;
    for (int i = failCapture ? 2 : 1; i < argc; ++i) {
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
    std::printf("capture=%d\ntable=%d\n", captured ? 1 : 0, IsRampTableBuilt() ? 1 : 0);
    std::fflush(stdout);

    for (const Step& step : steps)
        RunStep(step);
    return 0;
}
