#include "filter/full_screen.h"

#include <algorithm>
#include <iterator>

namespace {

// The program manager and its wallpaper layer, the desktop window itself,
// the taskbars of the main and the other displays, their thumbnails and
// overflow area, and the task switchers.
constexpr const wchar_t* kShellClasses[] = {
    L"Progman",          L"WorkerW",         L"#32769",
    L"Shell_TrayWnd",    L"Shell_SecondaryTrayWnd",
    L"TaskListThumbnailWnd", L"TaskListOverlayWnd", L"NotifyIconOverflowWindow",
    L"MultitaskingViewFrame", L"TaskSwitcherWnd", L"ForegroundStaging",
    L"XamlExplorerHostIslandWindow",
};

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool SameClass(const std::wstring& a, const wchar_t* b)
{
    const std::wstring other(b);
    return std::equal(a.begin(), a.end(), other.begin(), other.end(),
                      [](wchar_t x, wchar_t y) { return AsciiLower(x) == AsciiLower(y); });
}

bool IsEmpty(const ScreenRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

bool IsShellWindowClass(const std::wstring& className)
{
    return std::any_of(std::begin(kShellClasses), std::end(kShellClasses),
                       [&](const wchar_t* shell) { return SameClass(className, shell); });
}

bool CoversDisplay(const ForegroundWindow& window, const ScreenRect& monitor)
{
    const ScreenRect& c = window.client;
    return !IsEmpty(monitor) && c.left <= monitor.left && c.top <= monitor.top &&
           c.right >= monitor.right && c.bottom >= monitor.bottom &&
           !IsShellWindowClass(window.className);
}
