// The displays' gamma ramps through GDI, and the level state over them.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "filter/level_state.h"
#include "framework/handle.h"

// The gamma adjustment object. It carries no data; code about to read or set
// the display ramp makes sure it exists first. Created on first use, never
// destroyed.
class CGammaAdjustment {
public:
    virtual ~CGammaAdjustment() = default;

    // Creates the instance when there is none yet.
    static CGammaAdjustment& Instance();
    // The instance, or null before the first ramp call.
    static CGammaAdjustment* Existing();

private:
    CGammaAdjustment() = default;
};

// The displays through one DC each, held while the display configuration
// stays the same: a level change is then one call to the display driver per
// display. The empty name is the whole screen. WriteRamp is the one place
// that sets a ramp on the hardware.
class CDisplayRampPort : public RampPort {
public:
    bool ReadRamp(const std::wstring& device, GammaRamp& ramp) override;
    bool WriteRamp(const std::wstring& device, const GammaRamp& ramp) override;
    // Device names may now stand for other outputs: the DCs are made anew.
    void ForgetDCs() { m_dcs.clear(); }

private:
    using DisplayDC = fw::UniqueHandle<HDC, ::DeleteDC>;
    HDC DCFor(const std::wstring& device);

    std::map<std::wstring, DisplayDC> m_dcs;
};

// The device names of the displays present (the whole screen when the
// platform names none).
std::vector<std::wstring> DisplayDevices();

// The identity of the monitor on a display output (its device interface
// name), so that another monitor on the same output is another display; the
// device name itself when the system names no monitor.
std::wstring MonitorIdentity(const std::wstring& device);

// The level state over the real displays. The panel owns it and starts it;
// the host and the watchers send it their events.
class CScreenFilter {
public:
    // `store` keeps each display's base across runs (none: nothing kept).
    explicit CScreenFilter(BaseStore* store = nullptr) : m_state(m_port, store) {}

    CLevelState& State() { return m_state; }
    const CLevelState& State() const { return m_state; }
    // Start-up with the displays present now (Start() of the level state).
    LevelEffects Start(int savedPos, std::optional<int> scheduled);
    // The display configuration changed (DisplaysChanged() of the level state).
    LevelEffects RefreshDisplays();

private:
    CDisplayRampPort m_port;
    CLevelState m_state;
};

// Test builds only: every ramp write first asks `accepts`, as if the display
// refused the ramps it rejects. Empty: the display alone decides.
void SetRampWriteCheckForTesting(std::function<bool(const GammaRamp&)> accepts);
