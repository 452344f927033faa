/*
 * Exposes an owner-drawn control to MSAA clients. AccessibleHost creates one AccessibleObject on
 * the first WM_GETOBJECT for the client area and hands it out through LresultFromObject. The
 * object answers from its AccessibleSource and the window; its only child is CHILDID_SELF.
 * Disconnect clears the object's source and cuts COM's proxies, after which calls that need the
 * source fail with RPC_E_DISCONNECTED, while clients still holding references keep the object
 * alive until their last Release.
 */
#include "widgets/accessible.h"

#include "framework/resource_language.h"
#include "resource.h"

namespace widgets {
namespace {

// Only a VT_I4 variant holding CHILDID_SELF is the control; any other type or id is rejected.
bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Empty text gives S_FALSE and a null BSTR; a failed allocation gives E_OUTOFMEMORY. The caller
// frees the BSTR.
HRESULT ReturnText(const std::wstring& text, BSTR* out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// The client area of one control, with no children. Calls arrive on the
// control's own thread (the GUI thread's apartment), so the control's state
// is read without locks.
class AccessibleObject final : public IAccessible {
public:
    // Starts with one reference, the one the creating AccessibleHost releases in Disconnect.
    AccessibleObject(HWND hwnd, AccessibleSource* source) : hwnd_(hwnd), source_(source) {}
    // From here on Alive() is false, and every call that reads source_ checks it first, so the
    // source is never touched again.
    void Disconnect() { source_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        // IAccessible derives from IDispatch, so one pointer serves all three interfaces.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The last holder, host or client, deletes the object; the private destructor leaves
        // Release as the only way.
        const ULONG left = ::InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: screen readers call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!Alive()) return RPC_E_DISCONNECTED;
        // The parent is the system's standard window object for the same HWND.
        return ::AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                            reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return Alive() ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override
    {
        if (!child) return E_POINTER;
        *child = nullptr;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        const HRESULT checked = Check(child);
        if (checked != S_OK) return checked;
        return ReturnText(source_->Name(), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return OptionalText(child, &AccessibleSource::Value, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        // Description, help and keyboard shortcut all share this: S_FALSE for the control itself,
        // else the error Check gives.
        if (text) *text = nullptr;
        const HRESULT checked = Check(child);
        return checked == S_OK ? S_FALSE : checked;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role) return E_POINTER;
        ::VariantInit(role);
        const HRESULT checked = Check(child);
        if (checked != S_OK) return checked;
        role->vt = VT_I4;
        role->lVal = source_->Role();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (!state) return E_POINTER;
        ::VariantInit(state);
        const HRESULT checked = Check(child);
        if (checked != S_OK) return checked;
        // Focusable always; the other flags are read live. A hidden, disabled window gives
        // FOCUSABLE | INVISIBLE | UNAVAILABLE.
        long flags = STATE_SYSTEM_FOCUSABLE;
        if (::GetFocus() == hwnd_) flags |= STATE_SYSTEM_FOCUSED;
        if (!::IsWindowVisible(hwnd_)) flags |= STATE_SYSTEM_INVISIBLE;
        if (!::IsWindowEnabled(hwnd_)) flags |= STATE_SYSTEM_UNAVAILABLE;
        state->vt = VT_I4;
        state->lVal = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return get_accDescription(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override
    {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override
    {
        return get_accDescription(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (!focus) return E_POINTER;
        ::VariantInit(focus);
        if (!Alive()) return RPC_E_DISCONNECTED;
        // S_FALSE with VT_EMPTY tells the client that focus is elsewhere.
        if (::GetFocus() != hwnd_) return S_FALSE;
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        if (!selection) return E_POINTER;
        ::VariantInit(selection);
        return Alive() ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return OptionalText(child, &AccessibleSource::DefaultAction, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        const HRESULT checked = Check(child);
        if (checked != S_OK) return checked;
        // Only SELFLAG_TAKEFOCUS alone is accepted; combined with other flags it is rejected too.
        if (flags != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
        ::SetFocus(hwnd_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (!left || !top || !width || !height) return E_POINTER;
        const HRESULT checked = Check(child);
        if (checked != S_OK) return checked;
        RECT rect{};
        ::GetWindowRect(hwnd_, &rect);
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override
    {
        if (end) ::VariantInit(end);
        return Alive() ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override
    {
        if (!hit) return E_POINTER;
        ::VariantInit(hit);
        if (!Alive()) return RPC_E_DISCONNECTED;
        RECT rect{};
        ::GetWindowRect(hwnd_, &rect);
        // Screen coordinates; a point on the right or bottom edge falls outside, as PtInRect
        // excludes those edges.
        if (!::PtInRect(&rect, POINT{x, y})) return S_FALSE;
        hit->vt = VT_I4;
        hit->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        const HRESULT checked = Check(child);
        if (checked != S_OK) return checked;
        // A source without an action name gets no call; PushButtonSource always names one.
        if (source_->DefaultAction().empty()) return DISP_E_MEMBERNOTFOUND;
        source_->DoDefaultAction();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        const HRESULT checked = Check(child);
        if (checked != S_OK) return checked;
        // A control with no value takes none; otherwise a null BSTR arrives as empty text and the
        // source decides.
        if (source_->Value().empty()) return E_NOTIMPL;
        const std::wstring text = value ? std::wstring(value, ::SysStringLen(value)) : std::wstring();
        return source_->SetValue(text) ? S_OK : E_INVALIDARG;
    }

private:
    ~AccessibleObject() = default;

    // Both must hold: the window can be destroyed before Disconnect runs.
    bool Alive() const { return source_ && ::IsWindow(hwnd_); }
    // A text the control may not have: "no such member" then.
    HRESULT OptionalText(const VARIANT& child, std::wstring (AccessibleSource::*get)() const, BSTR* out) const
    {
        if (out) *out = nullptr;
        const HRESULT checked = Check(child);
        if (checked != S_OK) return checked;
        const std::wstring text = (source_->*get)();
        // DISP_E_MEMBERNOTFOUND, unlike ReturnText's S_FALSE, says the control has no such
        // property at all.
        return text.empty() ? DISP_E_MEMBERNOTFOUND : ReturnText(text, out);
    }
    HRESULT Check(const VARIANT& child) const
    {
        if (!Alive()) return RPC_E_DISCONNECTED;
        return IsSelf(child) ? S_OK : E_INVALIDARG;
    }

    LONG references_ = 1;
    HWND hwnd_;
    AccessibleSource* source_;
};

std::wstring PushButtonSource::Name() const
{
    return fw::LoadText(nameId_);
}

std::wstring PushButtonSource::DefaultAction() const
{
    return fw::LoadText(IDS_ACTION_PRESS);
}

void PushButtonSource::DoDefaultAction()
{
    ::PostMessageW(::GetParent(button_), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button_), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button_));
}

AccessibleHost::~AccessibleHost()
{
    // Clients are cut off before source_ is destroyed, so no object keeps pointing at it.
    Disconnect();
}

void AccessibleHost::SetSource(std::unique_ptr<AccessibleSource> source)
{
    // The old object points at the old source, so it goes first; the next WM_GETOBJECT makes a new
    // one.
    Disconnect();
    source_ = std::move(source);
}

bool AccessibleHost::OnGetObject(HWND hwnd, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // Compared as a signed LONG because OBJID_CLIENT is negative; other object ids go to default
    // handling.
    if (static_cast<LONG>(lp) != OBJID_CLIENT || !source_) return false;
    // One object per host, reused for every request until Disconnect.
    if (!object_) object_ = new AccessibleObject(hwnd, source_.get());
    *result = ::LresultFromObject(IID_IAccessible, wp, object_);
    return true;
}

void AccessibleHost::Disconnect()
{
    // Nothing to do before any client asked, or after an earlier Disconnect.
    if (!object_) return;
    // Order matters: calls in flight see a dead object first, then COM drops outside proxies, then
    // the host's own reference goes.
    object_->Disconnect();
    ::CoDisconnectObject(object_, 0);
    object_->Release();
    object_ = nullptr;
}

// The client-area id matches the object OnGetObject hands out.
void RaiseValueChange(HWND hwnd)
{
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace widgets
