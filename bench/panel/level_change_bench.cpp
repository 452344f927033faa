// Under Wine, on a display with a gamma ramp: one level change of the panel
// (wheel notification -> tip redraw -> ramp write) and its two parts, against
// two floors measured in the same run: a bare SetDeviceGammaRamp on a DC held
// open, and a bare UpdateLayeredWindow of a ready 420 x 279 surface. Rounds
// are interleaved so that drift in the X server hits every measure alike.
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "filter/gamma_adjustment.h"
#include "filter/ramp_table.h"
#include "framework/app.h"
#include "framework/gdi.h"
#include "panel/form1.h"
#include "panel/form2.h"
#include "panel/level_mapping.h"
#include "resource.h"

namespace {

constexpr wchar_t kBenchKey[] = L"Lumivane-bench";
constexpr int kRounds = 7;
constexpr int kChangesPerRound = 40;

double Now()
{
    LARGE_INTEGER count, freq;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&freq);
    return double(count.QuadPart) / double(freq.QuadPart);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Microseconds per call, the median of kRounds rounds of kChangesPerRound.
struct Measure {
    const char* name;
    std::function<void(int)> body;
    std::vector<double> rounds;

    void Round()
    {
        const double start = Now();
        for (int i = 0; i < kChangesPerRound; ++i) body(i);
        rounds.push_back((Now() - start) / kChangesPerRound * 1e6);
    }
    double Median() const
    {
        std::vector<double> v = rounds;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

// Knob angles that walk up and down the whole range.
int AngleAt(int i)
{
    const int k = (i * 7) % 540;
    return (k <= 270 ? k : 540 - k) - 135;
}

// A ready surface: a 420 x 279 DIB holding a copy of one frame of the tip.
struct ReadySurface {
    fw::MemoryDC dc{nullptr};
    fw::Bitmap dib;
    HGDIOBJ previous = nullptr;
    explicit ReadySurface(const DWORD* frame)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = Form2::kSize.cx;
        info.bmiHeader.biHeight = -Form2::kSize.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        dib.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        auto* p = static_cast<DWORD*>(bits);
        std::copy_n(frame, Form2::kSize.cx * Form2::kSize.cy, p);
        previous = ::SelectObject(dc, dib);
    }
    ~ReadySurface() { ::SelectObject(dc, previous); }
};

}  // namespace

int main()
{
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &gdiplusInput, nullptr);
    fw::App app;
    app.SetRegistryKey(kBenchKey);
    app.WriteProfileInt(L"Config", L"Pos", 40);

    auto* form1 = new Form1;
    auto* form2 = new Form2;
    form1->Create(IDD_FORM1);
    form2->Create(IDD_FORM2);
    g_pForm2 = form2;
    ::ShowWindow(*form1, SW_SHOWNORMAL);
    form1->Start();  // as the host does once the panel is shown
    CLevelState& state = form1->Filter().State();
    if (state.Displays().empty()) {
        std::fprintf(stderr, "level_change_bench: the display has no gamma ramp\n");
        return 2;
    }
    // Let the start-up fade end so that only the measured calls write ramps.
    for (int i = 0; i < 60 && form1->FadeRunning(); ++i) {
        Pump();
        ::Sleep(100);
    }

    fw::ScreenDC screen;
    const auto panelObserver = state.Observer();
    ::SendMessageW(*form1, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    Pump();
    ReadySurface ready(form2->Pixels());
    HWND tip = *form2;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 254, AC_SRC_ALPHA};

    Measure measures[] = {
        {"level change (wheel -> tip -> ramp)", [&](int i) {
             ::SendMessageW(*form1, WM_MOUSEWHEEL, MAKEWPARAM(0, (i / 20) % 2 ? 120 : static_cast<WORD>(-120)), 0);
             Pump();
         }, {}},
        {"  tip redraw", [&](int i) {
             const int angle = AngleAt(i);
             const int level = panel::LevelFromAngle(angle);
             const panel::IconPosition icon = panel::IconPositionForAngle(angle);
             form2->m_strPercent = std::to_wstring(level) + L"%";
             form2->m_nIconX = icon.x;
             form2->m_nIconY = icon.y;
             form2->m_nLevel = level;
             form2->m_bHidden = false;
             form2->Redraw(100);
         }, {}},
        // The level state's decision and its writes alone: without the
        // panel listening, which would redraw the tip too.
        {"  ramp write (level state)", [&](int i) {
             state.SetObserver(nullptr);
             state.HandLevel(panel::LevelFromAngle(AngleAt(i)), false);
             state.SetObserver(panelObserver);
         }, {}},
        {"floor: bare UpdateLayeredWindow", [&](int) {
             RECT r{};
             ::GetWindowRect(tip, &r);
             POINT destination{r.left, r.top}, source{0, 0};
             SIZE size = Form2::kSize;
             fw::ClientDC windowDC(tip);
             ::UpdateLayeredWindow(tip, windowDC, &destination, &size, ready.dc, &source, 0, &blend, ULW_ALPHA);
         }, {}},
        {"floor: bare SetDeviceGammaRamp", [&](int i) {
             const RampTable& rows = state.Displays().front().table->rows;
             ::SetDeviceGammaRamp(screen, const_cast<GammaRamp*>(&rows[panel::LevelFromAngle(AngleAt(i))]));
         }, {}},
    };
    for (int round = 0; round < kRounds; ++round)
        for (Measure& m : measures) m.Round();
    state.Exit();
    app.WriteProfileInt(L"Config", L"Pos", 40);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kBenchKey).c_str());

    for (const Measure& m : measures) std::printf("%-40s %9.1f us\n", m.name, m.Median());
    const double tipRatio = measures[1].Median() / measures[3].Median();
    const double rampRatio = measures[2].Median() / measures[4].Median();
    std::printf("tip redraw / bare UpdateLayeredWindow   = %.2f (target <= 1.2)\n", tipRatio);
    std::printf("ramp write / bare SetDeviceGammaRamp    = %.2f (target <= 1.5)\n", rampRatio);
    return 0;
}
