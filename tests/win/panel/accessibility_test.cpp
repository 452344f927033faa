// The panel as a screen reader in this process meets it: the slider's MSAA
// object (through AccessibleObjectFromWindow, as a client asks for it), the
// events it raises on every level change and when the knob takes the focus
// (Wine delivers win events to hooks of the raising process only), and the
// knob's focus frame, drawn in high-contrast mode only.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdiplus_environment.h"
#include "panel_fixture.h"

namespace {

constexpr wchar_t kTestKey[] = L"应用程序向导生成的本地应用程序-读屏测试";

using lumi_test::Pump;

struct Event {
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};
std::vector<Event> g_events;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    g_events.push_back({event, hwnd, object, child});
}

int Count(DWORD event, HWND hwnd)
{
    int n = 0;
    for (const Event& e : g_events)
        n += e.event == event && e.hwnd == hwnd && e.object == OBJID_CLIENT && e.child == CHILDID_SELF;
    return n;
}

class AccessibilityTest : public lumi_test::PanelFixture {
protected:
    AccessibilityTest() : PanelFixture(kTestKey) {}

    void SetUp() override
    {
        PanelFixture::SetUp();
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        g_events.clear();
        hook_ = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent,
                                  ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_TRUE(hook_);
    }
    void TearDown() override
    {
        ::UnhookWinEvent(hook_);
        PanelFixture::TearDown();
        ::CoUninitialize();
    }

    IAccessible* Object(HWND control)
    {
        IAccessible* object = nullptr;
        EXPECT_EQ(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                               reinterpret_cast<void**>(&object)),
                  S_OK);
        return object;
    }

    static std::wstring Value(IAccessible* object)
    {
        BSTR text = nullptr;
        if (object->get_accValue(Self(), &text) != S_OK) return L"(none)";
        std::wstring value(text, ::SysStringLen(text));
        ::SysFreeString(text);
        return value;
    }
    static VARIANT Self()
    {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        return self;
    }

    HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(AccessibilityTest, ValueChangeOnEveryLevelChangeAndFocusWhenTheKnobGetsIt)
{
    Start();
    FinishFade();
    Pump(100);
    g_events.clear();

    // Keys, the wheel and a value set through the object: each one change.
    ::SendMessageW(Slider(), WM_KEYDOWN, VK_END, 0);
    Pump(100);
    EXPECT_GE(Count(EVENT_OBJECT_VALUECHANGE, Slider()), 1);
    g_events.clear();
    ::SendMessageW(*form1, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    Pump(100);
    EXPECT_GE(Count(EVENT_OBJECT_VALUECHANGE, Slider()), 1);

    IAccessible* slider = Object(Slider());
    ASSERT_TRUE(slider);
    g_events.clear();
    BSTR text = ::SysAllocString(L"30%");
    EXPECT_EQ(slider->put_accValue(Self(), text), S_OK);
    ::SysFreeString(text);
    Pump(200);
    EXPECT_GE(Count(EVENT_OBJECT_VALUECHANGE, Slider()), 1);
    EXPECT_EQ(Value(slider), L"30%");
    EXPECT_EQ(form1->Level(), 30);
    ExpectDisplayAtLevel(30);
    EXPECT_EQ(SavedPos(), 30);

    // No change, no event: a value the slider refuses.
    g_events.clear();
    text = ::SysAllocString(L"120");
    EXPECT_EQ(slider->put_accValue(Self(), text), E_INVALIDARG);
    ::SysFreeString(text);
    Pump(100);
    EXPECT_EQ(Count(EVENT_OBJECT_VALUECHANGE, Slider()), 0);
    EXPECT_EQ(Value(slider), L"30%");

    // The focus: on the knob, by the object's own select; one event, for the
    // knob's client area (the system raises it, the slider adds none).
    ::SetFocus(::GetDlgItem(*form1, IDC_HOME));
    Pump(50);
    g_events.clear();
    EXPECT_EQ(slider->accSelect(SELFLAG_TAKEFOCUS, Self()), S_OK);
    Pump(100);
    EXPECT_EQ(Count(EVENT_OBJECT_FOCUS, Slider()), 1);
    VARIANT state{};
    EXPECT_EQ(slider->get_accState(Self(), &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSED);
    slider->Release();
}

TEST_F(AccessibilityTest, ObjectOutlivingItsControlAnswersDisconnected)
{
    Start();
    IAccessible* slider = Object(Slider());
    ASSERT_TRUE(slider);
    VARIANT role{};
    EXPECT_EQ(slider->get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_SLIDER);
    VARIANT other{};
    other.vt = VT_I4;
    other.lVal = 1;
    EXPECT_EQ(slider->get_accRole(other, &role), E_INVALIDARG);  // it has no children
    TearDown();
    SetUp();
    BSTR name = nullptr;
    EXPECT_EQ(slider->get_accName(Self(), &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(name, nullptr);
    slider->Release();
}

// Pixels of the knob's surroundings in the scheme's text colour.
int FramePixels(HWND slider)
{
    ::RedrawWindow(slider, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    fw::ClientDC dc(slider);
    RECT client{};
    ::GetClientRect(slider, &client);
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    int n = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) n += ::GetPixel(dc, x, y) == text;
    return n;
}

TEST_F(AccessibilityTest, HighContrastDrawsAFocusFrameAroundTheFocusedKnob)
{
    HIGHCONTRASTW before{sizeof before, 0, nullptr};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof before, &before, 0));
    HIGHCONTRASTW on{sizeof on, HCF_HIGHCONTRASTON, nullptr};
    if (!::SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, 0))
        GTEST_SKIP() << "this system cannot switch high contrast on";
    Start();
    FinishFade();
    ::SetFocus(::GetDlgItem(*form1, IDC_HOME));
    const int unfocused = FramePixels(Slider());
    ::SetFocus(Slider());
    const int focused = FramePixels(Slider());
    HIGHCONTRASTW off{sizeof off, 0, nullptr};
    ::SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof off, &off, 0);
    const int normal = FramePixels(Slider());
    ::SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof before, &before, 0);
    EXPECT_GT(focused, unfocused + 20);
    EXPECT_LT(normal, focused);
}

}  // namespace
