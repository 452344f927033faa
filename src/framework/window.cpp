#include "framework/window.h"

namespace fw {
namespace {

// The object a window belongs to, and the window procedure it had before;
// the second outlives the first while another subclass sits above ours.
constexpr wchar_t kObjectProperty[] = L"Lumivane.Window";
constexpr wchar_t kPreviousProperty[] = L"Lumivane.Window.Previous";

WNDPROC PreviousProc(HWND hwnd)
{
    return reinterpret_cast<WNDPROC>(::GetPropW(hwnd, kPreviousProperty));
}

}  // namespace

Window::~Window()
{
    Detach();
}

// Subclassed by hand rather than with the common controls' helpers: the
// panel's windows come before comctl32 is loaded, which the start saves.
bool Window::Attach(HWND hwnd)
{
    if (!hwnd || hwnd_ || PreviousProc(hwnd)) return false;
    if (!::SetPropW(hwnd, kObjectProperty, this)) return false;
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::SubclassProc)));
    if (!previous || !::SetPropW(hwnd, kPreviousProperty, reinterpret_cast<HANDLE>(previous))) {
        if (previous) ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemovePropW(hwnd, kObjectProperty);
        return false;
    }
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
    ::RemovePropW(hwnd_, kObjectProperty);
    // Under another subclass the procedure stays in the chain and passes
    // every message on; only the last one can step out.
    if (::GetWindowLongPtrW(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Window::SubclassProc)) {
        ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousProc(hwnd_)));
        ::RemovePropW(hwnd_, kPreviousProperty);
    }
    hwnd_ = nullptr;
}

// Another copy of the program has windows with the same property, whose
// value means nothing here.
Window* Window::FromHandle(HWND hwnd)
{
    DWORD process = 0;
    if (!hwnd || !::GetWindowThreadProcessId(hwnd, &process) || process != ::GetCurrentProcessId()) return nullptr;
    return static_cast<Window*>(::GetPropW(hwnd, kObjectProperty));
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
    return ::CallWindowProcW(PreviousProc(hwnd_), hwnd_, msg, wp, lp);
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

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Window* self = FromHandle(hwnd);
    if (!self) {
        // Detached under another subclass: only the chain is left to serve.
        const WNDPROC previous = PreviousProc(hwnd);
        if (msg == WM_NCDESTROY) ::RemovePropW(hwnd, kPreviousProperty);
        return ::CallWindowProcW(previous, hwnd, msg, wp, lp);
    }
    LRESULT reflected = 0;
    if (ReflectToChild(msg, wp, lp, &reflected)) return reflected;
    if (msg == WM_NCDESTROY) {
        const LRESULT result = self->WindowProc(msg, wp, lp);
        if (self->hwnd_ == hwnd) self->Detach();
        ::RemovePropW(hwnd, kPreviousProperty);
        // The last use of the object, which may delete itself here.
        self->OnDetached();
        return result;
    }
    return self->WindowProc(msg, wp, lp);
}

}  // namespace fw
