#include "framework/window.h"

#include <commctrl.h>

namespace fw {
namespace {
constexpr UINT_PTR kSubclassId = 0x4C554D49;  // one id for every framework window
}

Window::~Window()
{
    Detach();
}

bool Window::Attach(HWND hwnd)
{
    // SetWindowSubclass would quietly hand another object's window to this one.
    if (!hwnd || hwnd_ || FromHandle(hwnd)) return false;
    if (!::SetWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    hwnd_ = hwnd;
    OnAttached();
    return true;
}

bool Window::SubclassDlgItem(HWND dialog, int id)
{
    return Attach(::GetDlgItem(dialog, id));
}

void Window::Detach()
{
    if (!hwnd_) return;
    ::RemoveWindowSubclass(hwnd_, &Window::SubclassProc, kSubclassId);
    hwnd_ = nullptr;
}

Window* Window::FromHandle(HWND hwnd)
{
    DWORD_PTR self = 0;
    if (!hwnd || !::GetWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId, &self)) return nullptr;
    return reinterpret_cast<Window*>(self);
}

LRESULT Window::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    return Default(msg, wp, lp);
}

bool Window::OnReflectedMessage(UINT, WPARAM, LPARAM, LRESULT*)
{
    return false;
}

LRESULT Window::Default(UINT msg, WPARAM wp, LPARAM lp)
{
    return ::DefSubclassProc(hwnd_, msg, wp, lp);
}

bool Window::ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    HWND child = nullptr;
    switch (msg) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
        child = reinterpret_cast<HWND>(lp);
        break;
    case WM_DRAWITEM:
        child = reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->hwndItem;
        break;
    default:
        return false;
    }
    Window* target = FromHandle(child);
    if (!target) return false;
    *result = 0;
    return target->OnReflectedMessage(msg, wp, lp, result) && *result != 0;
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref)
{
    auto* self = reinterpret_cast<Window*>(ref);
    LRESULT reflected = 0;
    if (ReflectToChild(msg, wp, lp, &reflected)) return reflected;
    if (msg == WM_NCDESTROY) {
        const LRESULT result = self->WindowProc(msg, wp, lp);
        if (self->hwnd_ == hwnd) self->Detach();
        // The last use of the object, which may delete itself here.
        self->OnDetached();
        return result;
    }
    return self->WindowProc(msg, wp, lp);
}

}  // namespace fw
