// Built into a test copy of Lumivane.exe, never into the shipped one: with
// LUMIVANE_TEST_REFUSE_BLUE_BELOW set to a number, every display refuses the
// ramps whose last blue entry lies below it, as a driver refuses ramps it
// finds too strong. Unset, the displays alone decide.
#include <windows.h>

#include <cwchar>

#include "filter/gamma_adjustment.h"

namespace {

constexpr wchar_t kRefuseBlueBelowVariable[] = L"LUMIVANE_TEST_REFUSE_BLUE_BELOW";

bool InstallRefusal()
{
    wchar_t text[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(kRefuseBlueBelowVariable, text, ARRAYSIZE(text));
    if (length == 0 || length >= ARRAYSIZE(text)) return false;
    wchar_t* end = nullptr;
    const unsigned long weakestBlue = std::wcstoul(text, &end, 10);
    if (*end != L'\0' || weakestBlue > 0xFFFF) return false;
    SetRampWriteCheckForTesting([weakestBlue](const GammaRamp& ramp) { return ramp.blue[255] >= weakestBlue; });
    return true;
}

const bool g_installed = InstallRefusal();

}  // namespace
