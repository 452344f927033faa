/*
 * Keeps one gamma adjustment object per process, made on the first Instance(), and a port that
 * reads and writes each display's gamma ramp through one display DC per device name, made on first
 * use. Every write first passes a check that tests can set to refuse a ramp. CScreenFilter starts
 * or refreshes its level state from the current monitors, then keeps the displays' bases for crash
 * restore.
 */
#include "filter/gamma_adjustment.h"

#include <type_traits>
#include <utility>

#include "filter/crash_restore.h"

// Any field added to CGammaAdjustment stops the build here.
static_assert(std::is_polymorphic_v<CGammaAdjustment> &&
                  sizeof(CGammaAdjustment) == sizeof(void*),
              "CGammaAdjustment holds nothing but its vtable pointer");

namespace {

CGammaAdjustment* g_pGammaAdjustment = nullptr;

// A function-local static, built on first use; while it is empty every ramp is written.
std::function<bool(const GammaRamp&)>& WriteCheck()
{
    static std::function<bool(const GammaRamp&)> accepts;
    return accepts;
}

BOOL CALLBACK AddMonitorDevice(HMONITOR monitor, HDC, RECT*, LPARAM devices)
{
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<std::wstring>*>(devices)->push_back(info.szDevice);
    return TRUE;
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

bool CDisplayRampPort::ReadRamp(const std::wstring& device, GammaRamp& ramp)
{
    HDC dc = DCFor(device);
    return dc && ::GetDeviceGammaRamp(dc, &ramp);
}

bool CDisplayRampPort::WriteRamp(const std::wstring& device, const GammaRamp& ramp)
{
    if (WriteCheck() && !WriteCheck()(ramp)) return false;
    HDC dc = DCFor(device);
    return dc && ::SetDeviceGammaRamp(dc, const_cast<GammaRamp*>(&ramp));
}

HDC CDisplayRampPort::DCFor(const std::wstring& device)
{
    auto it = m_dcs.find(device);
    if (it == m_dcs.end()) {
        // An empty name, the fallback entry of DisplayDevices(), asks for a DC on the whole
        // screen.
        const wchar_t* name = device.empty() ? nullptr : device.c_str();
        // The DC stays cached, even when CreateDCW gave none, until ForgetDCs().
        it = m_dcs.emplace(device, DisplayDC(::CreateDCW(L"DISPLAY", name, nullptr, nullptr))).first;
    }
    return it->second;
}

std::vector<std::wstring> DisplayDevices()
{
    std::vector<std::wstring> devices;
    ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitorDevice, reinterpret_cast<LPARAM>(&devices));
    if (devices.empty()) devices.emplace_back();  // the whole screen
    return devices;
}

std::wstring MonitorIdentity(const std::wstring& device)
{
    DISPLAY_DEVICEW monitor{};
    monitor.cb = sizeof monitor;
    // Without an interface name, the device name itself identifies the monitor.
    if (!device.empty() && ::EnumDisplayDevicesW(device.c_str(), 0, &monitor, EDD_GET_DEVICE_INTERFACE_NAME) &&
        monitor.DeviceID[0])
        return monitor.DeviceID;
    return device;
}

LevelEffects CScreenFilter::Start(int savedPos, std::optional<int> scheduled)
{
    CGammaAdjustment::Instance();
    const LevelEffects effects = m_state.Start(DisplayDevices(), savedPos, scheduled);
    // After m_state.Start(), so Displays() already lists the new devices.
    KeepBasesForCrash(m_state.Displays());
    return effects;
}

LevelEffects CScreenFilter::RefreshDisplays()
{
    // Dropped first: after a configuration change a device name may belong to another adapter.
    m_port.ForgetDCs();
    const LevelEffects effects = m_state.DisplaysChanged(DisplayDevices());
    KeepBasesForCrash(m_state.Displays());
    return effects;
}

void SetRampWriteCheckForTesting(std::function<bool(const GammaRamp&)> accepts)
{
    WriteCheck() = std::move(accepts);
}
