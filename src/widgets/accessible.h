// What the owner-drawn controls tell a screen reader: a small MSAA object
// (IAccessible) for the control's client area, answered to WM_GETOBJECT.
// The control's object says what it is and does (AccessibleSource); the
// COM object around it lives as long as a client holds it, and answers
// "disconnected" once the control is gone.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include <memory>
#include <string>

namespace widgets {

class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    virtual long Role() const = 0;  // ROLE_SYSTEM_*
    virtual std::wstring Name() const = 0;
    // The value; empty: the control has none.
    virtual std::wstring Value() const { return {}; }
    // False when the text is no value of this control.
    virtual bool SetValue(const std::wstring&) { return false; }
    // The default action's name; empty: the control has none.
    virtual std::wstring DefaultAction() const { return {}; }
    virtual void DoDefaultAction() {}
};

// A push button: its name, and "press" (posted as the button's click to its
// parent, so that a screen reader's call returns before a page opens).
class PushButtonSource : public AccessibleSource {
public:
    PushButtonSource(HWND button, UINT nameId) : button_(button), nameId_(nameId) {}
    long Role() const override { return ROLE_SYSTEM_PUSHBUTTON; }
    std::wstring Name() const override;
    std::wstring DefaultAction() const override;
    void DoDefaultAction() override;

private:
    HWND button_;
    UINT nameId_;
};

class AccessibleObject;

// Held by a control: answers WM_GETOBJECT for its client area.
class AccessibleHost {
public:
    AccessibleHost() = default;
    ~AccessibleHost();
    AccessibleHost(const AccessibleHost&) = delete;
    AccessibleHost& operator=(const AccessibleHost&) = delete;

    void SetSource(std::unique_ptr<AccessibleSource> source);
    // WM_GETOBJECT: true (and the result) for OBJID_CLIENT when a source is set.
    bool OnGetObject(HWND hwnd, WPARAM wp, LPARAM lp, LRESULT* result);
    // The control goes: clients still holding the object get errors.
    void Disconnect();

private:
    std::unique_ptr<AccessibleSource> source_;
    AccessibleObject* object_ = nullptr;
};

// Screen readers hear of a change of the control's value. (Of its focus they
// hear from the system, which raises EVENT_OBJECT_FOCUS for the client area of
// every window that gets the keyboard focus; a second one would be read twice.)
void RaiseValueChange(HWND hwnd);

}  // namespace widgets
