// Under Wine, on a display with a gamma ramp: the cost of a level change
// against bare SetDeviceGammaRamp calls of the same rows, one per display on
// a DC held open for each, over many levels, in one run. Prints both times
// and their ratio.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "filter/gamma_adjustment.h"
#include "filter/ramp_table.h"
#include "framework/gdi.h"

namespace {

constexpr int kRounds = 7;
constexpr int kLevelsPerRound = 2 * kMaxFilterLevel;  // up and down the table

int LevelAt(int i)
{
    const int k = i % kLevelsPerRound;
    return k <= kMaxFilterLevel ? k : kLevelsPerRound - k;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return double(to.QuadPart - from.QuadPart) / double(freq.QuadPart);
}

template <class Body>
double TimeRound(Body body)
{
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kLevelsPerRound; ++i)
        body(LevelAt(i));
    QueryPerformanceCounter(&end);
    return Seconds(start, end) / kLevelsPerRound;
}

using DisplayDC = fw::UniqueHandle<HDC, ::DeleteDC>;

BOOL CALLBACK AddDisplayDC(HMONITOR monitor, HDC, RECT*, LPARAM dcs)
{
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<DisplayDC>*>(dcs)->emplace_back(
            CreateDCW(L"DISPLAY", info.szDevice, nullptr, nullptr));
    return TRUE;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    CScreenFilter filter;
    filter.Start(40, std::nullopt);
    CLevelState& state = filter.State();
    if (state.Displays().empty()) {
        std::fprintf(stderr, "apply_bench: the display has no gamma ramp\n");
        return 2;
    }
    const RampTable& rows = state.Displays().front().table->rows;
    std::vector<DisplayDC> dcs;
    EnumDisplayMonitors(nullptr, nullptr, &AddDisplayDC, reinterpret_cast<LPARAM>(&dcs));
    std::vector<double> apply, bare;
    // Interleaved rounds, so that drift in the X server hits both alike.
    for (int round = 0; round < kRounds; ++round) {
        apply.push_back(TimeRound([&state](int level) { state.HandLevel(level, false); }));
        bare.push_back(TimeRound([&dcs, &rows](int level) {
            for (const DisplayDC& dc : dcs)
                ::SetDeviceGammaRamp(dc, const_cast<GammaRamp*>(&rows[level]));
        }));
    }
    state.Exit();
    const double a = Median(apply), b = Median(bare);
    std::printf("%zu display(s): level change %.1f us, bare SetDeviceGammaRamp per display %.1f us, "
                "ratio %.3f\n", dcs.size(), a * 1e6, b * 1e6, a / b);
    return 0;
}
