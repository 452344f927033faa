#include "widgets/gdiplus_session.h"

#include <windows.h>
#include <gdiplus.h>

namespace widgets {
namespace {

ULONG_PTR g_token = 0;
bool g_running = false;

}  // namespace

bool StartGdiPlus()
{
    // Started once, by whichever thread comes first; the others wait for it.
    static const bool started = [] {
        const Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback
        g_running = Gdiplus::GdiplusStartup(&g_token, &input, nullptr) == Gdiplus::Ok;
        return g_running;
    }();
    return started && g_running;  // not once it has ended
}

void EndGdiPlus()
{
    if (!g_running) return;
    Gdiplus::GdiplusShutdown(g_token);
    g_running = false;
}

}  // namespace widgets
