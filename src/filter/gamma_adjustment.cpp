#include "filter/gamma_adjustment.h"

#include <cwchar>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "filter/display_set.h"
#include "framework/gdi.h"

static_assert(std::is_polymorphic_v<CGammaAdjustment> &&
                  sizeof(CGammaAdjustment) == sizeof(void*),
              "CGammaAdjustment holds nothing but its vtable pointer");

namespace {

CGammaAdjustment* g_pGammaAdjustment = nullptr;

using DisplayDC = fw::UniqueHandle<HDC, ::DeleteDC>;

// The displays through one DC each, held while the display configuration
// stays the same: a level change is then one call to the display driver per
// display. The empty name is the whole screen, used when the platform
// enumerates no display.
class CWin32RampPort : public RampPort {
public:
    bool ReadRamp(const std::wstring& device, GammaRamp& ramp) override
    {
        HDC dc = DCFor(device);
        return dc && ::GetDeviceGammaRamp(dc, &ramp);
    }

    bool WriteRamp(const std::wstring& device, const GammaRamp& ramp) override
    {
        if (m_accepts && !m_accepts(ramp)) return false;
        HDC dc = DCFor(device);
        return dc && ::SetDeviceGammaRamp(dc, const_cast<GammaRamp*>(&ramp));
    }

    void ForgetDCs() { m_dcs.clear(); }
    void SetWriteCheck(std::function<bool(const GammaRamp&)> accepts) { m_accepts = std::move(accepts); }

private:
    HDC DCFor(const std::wstring& device)
    {
        auto it = m_dcs.find(device);
        if (it == m_dcs.end()) {
            const wchar_t* name = device.empty() ? nullptr : device.c_str();
            it = m_dcs.emplace(device, DisplayDC(::CreateDCW(L"DISPLAY", name, nullptr, nullptr))).first;
        }
        return it->second;
    }

    std::map<std::wstring, DisplayDC> m_dcs;
    std::function<bool(const GammaRamp&)> m_accepts;
};

// Test seam for the whole program: with this variable set to a number, the
// displays refuse every ramp whose blue channel ends below it, as a driver
// refuses ramps it finds too strong. Unset, the displays alone decide.
constexpr wchar_t kRefuseBlueBelowVariable[] = L"LUMIVANE_TEST_REFUSE_BLUE_BELOW";

std::function<bool(const GammaRamp&)> RefusalFromEnvironment()
{
    wchar_t text[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(kRefuseBlueBelowVariable, text, ARRAYSIZE(text));
    if (length == 0 || length >= ARRAYSIZE(text)) return {};
    wchar_t* end = nullptr;
    const unsigned long weakestBlue = std::wcstoul(text, &end, 10);
    if (*end != L'\0' || weakestBlue > 0xFFFF) return {};
    return [weakestBlue](const GammaRamp& ramp) { return ramp.blue[255] >= weakestBlue; };
}

struct FilterState {
    FilterState() { port.SetWriteCheck(RefusalFromEnvironment()); }

    CWin32RampPort port;
    CDisplaySet displays;
    HWND notifyWindow = nullptr;
    UINT notifyMessage = 0;
    bool refusalNoticed = false;
};

FilterState& State()
{
    static FilterState state;
    return state;
}

BOOL CALLBACK AddMonitorDevice(HMONITOR monitor, HDC, RECT*, LPARAM devices)
{
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<std::wstring>*>(devices)->push_back(info.szDevice);
    return TRUE;
}

std::vector<std::wstring> DisplayDevices()
{
    std::vector<std::wstring> devices;
    ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitorDevice, reinterpret_cast<LPARAM>(&devices));
    if (devices.empty()) devices.emplace_back();  // the whole screen
    return devices;
}

void TellOfRefusal(const ApplyOutcome& outcome)
{
    FilterState& state = State();
    if (!outcome.refused || state.refusalNoticed || !state.notifyWindow) return;
    state.refusalNoticed = true;
    ::PostMessageW(state.notifyWindow, state.notifyMessage, static_cast<WPARAM>(outcome.applied), 0);
}

LONG WINAPI RestoreOnCrash(EXCEPTION_POINTERS*)
{
    RestoreBaseRamp();
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

CGammaAdjustment& CGammaAdjustment::Instance()
{
    if (!g_pGammaAdjustment)
        g_pGammaAdjustment = new CGammaAdjustment;
    return *g_pGammaAdjustment;
}

CGammaAdjustment* CGammaAdjustment::Existing()
{
    return g_pGammaAdjustment;
}

bool CaptureBaseRamp()
{
    CGammaAdjustment::Instance();
    FilterState& state = State();
    state.displays.Update(DisplayDevices(), state.port);
    if (state.displays.Empty())
        return false;
    KeepBaseRamp(state.displays.Displays().front().base);
    return true;
}

void ApplyFilterLevel(int level)
{
    CGammaAdjustment::Instance();
    // Without a table every row is all zero: a black screen must never be set.
    if (!IsRampTableBuilt())
        return;
    FilterState& state = State();
    TellOfRefusal(state.displays.Apply(level, state.port));
}

void RestoreBaseRamp()
{
    CGammaAdjustment::Instance();
    if (!IsRampTableBuilt())
        return;
    FilterState& state = State();
    state.displays.Restore(state.port);
}

void RestoreBaseRampOnCrash()
{
    ::SetUnhandledExceptionFilter(&RestoreOnCrash);
}

void RefreshDisplays()
{
    if (!IsRampTableBuilt())
        return;
    FilterState& state = State();
    // Device names may now stand for other outputs: the DCs are made anew.
    state.port.ForgetDCs();
    state.displays.Update(DisplayDevices(), state.port);
    TellOfRefusal(state.displays.Reapply(state.port));
}

void ReapplyFilterLevel()
{
    if (!IsRampTableBuilt())
        return;
    FilterState& state = State();
    TellOfRefusal(state.displays.Reapply(state.port));
}

bool ReassertFilterLevel()
{
    if (!IsRampTableBuilt())
        return false;
    FilterState& state = State();
    return state.displays.Reassert(state.port);
}

void PauseFilterOn(const std::vector<std::wstring>& devices)
{
    if (!IsRampTableBuilt())
        return;
    FilterState& state = State();
    TellOfRefusal(state.displays.Pause(devices, state.port));
}

void NotifyRefusedLevel(HWND window, UINT message)
{
    State().notifyWindow = window;
    State().notifyMessage = message;
}

void SetRampWriteCheckForTesting(std::function<bool(const GammaRamp&)> accepts)
{
    State().port.SetWriteCheck(std::move(accepts));
}
