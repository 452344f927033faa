#include "filter/gamma_adjustment.h"

#include <type_traits>

#include "filter/ramp_table.h"
#include "framework/gdi.h"

static_assert(std::is_polymorphic_v<CGammaAdjustment> &&
                  sizeof(CGammaAdjustment) == sizeof(void*),
              "CGammaAdjustment holds nothing but its vtable pointer");

namespace {

CGammaAdjustment* g_pGammaAdjustment = nullptr;

// One DC of the whole screen for the run: a level change is then a single
// call to the display driver rather than three. Made on first use.
HDC ScreenRampDC()
{
    static const fw::UniqueHandle<HDC, ::DeleteDC> dc(::CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
    return dc;
}

// The platform's result is ignored: a failed write leaves the display as it
// was and the program carries on.
void SetScreenRamp(const GammaRamp& ramp)
{
    if (HDC dc = ScreenRampDC())
        ::SetDeviceGammaRamp(dc, const_cast<GammaRamp*>(&ramp));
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
    // A failed read keeps nothing; the store keeps only the first ramp read.
    GammaRamp read{};
    HDC dc = ScreenRampDC();
    if (!dc || !::GetDeviceGammaRamp(dc, &read))
        return false;
    KeepBaseRamp(read);
    return true;
}

void ApplyFilterLevel(int level)
{
    CGammaAdjustment::Instance();
    // Without a table every row is all zero: a black screen must never be set.
    if (!IsRampTableBuilt())
        return;
    SetScreenRamp(RampTableRow(level));
}

void RestoreBaseRamp()
{
    CGammaAdjustment::Instance();
    if (!IsRampTableBuilt())
        return;
    SetScreenRamp(BaseRamp());
}
