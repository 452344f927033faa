// The window base of the framework. A Window object is attached to an
// existing HWND by subclassing it (a window property carries `this`), so a
// dialog, a template control or any other window gets one member
// WindowProc that reads like a message map:
//
//     LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
//     {
//         switch (msg) {
//         case WM_TIMER: OnTimer(wp); return 0;
//         }
//         return Window::WindowProc(msg, wp, lp);   // the default handling
//     }
//
// Colour and owner-draw messages that a parent receives for a child are
// first offered to the child's object (OnReflectedMessage), as skinned
// controls expect; a child that answers with a non-zero result ends the
// message there, otherwise the parent handles it as usual.
#pragma once
#include <windows.h>

namespace fw {

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd() const { return hwnd_; }
    operator HWND() const { return hwnd_; }

    // Subclasses hwnd with this object. Fails when hwnd is null, this object
    // already has a window, or another object holds hwnd.
    bool Attach(HWND hwnd);
    // Takes the dialog's child `id` (the data exchange's control binding).
    bool SubclassDlgItem(HWND dialog, int id);
    void Detach();

    // The object subclassing hwnd, or null.
    static Window* FromHandle(HWND hwnd);

protected:
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    // Called right after the window is subclassed: the place for a control
    // to adjust its own styles.
    virtual void OnAttached() {}
    // Called on WM_NCDESTROY once the object has let go of its window: the
    // framework's last use of the object, which may delete itself here.
    virtual void OnDetached() {}
    // A message the parent received on this control's behalf; return true
    // with *result set to answer it here.
    virtual bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
    // The handling the window had before it was subclassed.
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);

private:
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
    static bool ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

    HWND hwnd_ = nullptr;
};

}  // namespace fw
