/*
 * Keeps a copy of every display's base ramp in static storage and writes it back when the process
 * crashes or ends on an uncaught C++ exception. KeepBasesForCrash fills whichever of two copies is
 * not published, then publishes its index with a release store. RestoreKeptBases acquires that
 * index and reads only the copy it names.
 */
#include "filter/crash_restore.h"

#include <windows.h>

#include <atomic>
#include <type_traits>
#include <cstdlib>
#include <exception>

namespace {

constexpr size_t kMaxDisplays = 16;

struct CrashBase {
    wchar_t device[CCHDEVICENAME];
    GammaRamp base;
};

// Two copies: the GUI thread fills the one not published, then publishes
// it, so a crash on another thread never reads a half-written copy.
struct CrashBases {
    CrashBase displays[kMaxDisplays];
    size_t count;
};
CrashBases g_copies[2];
std::atomic<int> g_published{-1};
std::atomic<bool> g_restored{false};
static_assert(std::is_trivially_destructible_v<CrashBases> && std::is_trivially_destructible_v<std::atomic<int>>,
              "the crash copy must outlive every destructor run at exit");

LONG WINAPI RestoreOnCrash(EXCEPTION_POINTERS*)
{
    RestoreKeptBases();
    return EXCEPTION_CONTINUE_SEARCH;
}

[[noreturn]] void RestoreOnTerminate()
{
    RestoreKeptBases();
    std::abort();
}

}  // namespace

void KeepBasesForCrash(const std::vector<DisplayRamps>& displays)
{
    // Both -1 (nothing published yet) and 1 lead to filling copy 0, and 0 leads to 1, so the copy
    // being filled is never the one currently published.
    const int next = g_published.load(std::memory_order_acquire) == 0 ? 1 : 0;
    CrashBases& copy = g_copies[next];
    copy.count = 0;
    for (const DisplayRamps& display : displays) {
        // Displays past the sixteenth, and names that leave no room for the terminating null, are
        // left out rather than cut short.
        if (copy.count == kMaxDisplays || display.device.size() >= CCHDEVICENAME) continue;
        CrashBase& kept = copy.displays[copy.count++];
        display.device.copy(kept.device, display.device.size());
        kept.device[display.device.size()] = L'\0';
        kept.base = display.base;
    }
    g_published.store(next, std::memory_order_release);
}

void RestoreBaseRampOnCrash()
{
    ::SetUnhandledExceptionFilter(&RestoreOnCrash);
    std::set_terminate(&RestoreOnTerminate);
}

void RestoreKeptBases()
{
    const int published = g_published.load(std::memory_order_acquire);
    // exchange returns the earlier flag, so a second call, from the other handler or another
    // thread, returns without writing anything.
    if (published < 0 || g_restored.exchange(true)) return;
    const CrashBases& copy = g_copies[published];
    for (size_t i = 0; i < copy.count; ++i) {
        const CrashBase& kept = copy.displays[i];
        // An empty kept name stands for the whole screen, so the DC is then created with no device
        // name.
        HDC dc = ::CreateDCW(L"DISPLAY", kept.device[0] ? kept.device : nullptr, nullptr, nullptr);
        if (!dc) continue;
        ::SetDeviceGammaRamp(dc, const_cast<GammaRamp*>(&kept.base));
        ::DeleteDC(dc);
    }
}
