// Template dialogs, control binding and the reflection of colour and
// owner-draw messages to control objects, on real windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "framework/app.h"
#include "framework/dialog.h"
#include "test_ids.h"

namespace {

// A control object that answers reflected messages when told to.
class ProbeControl : public fw::Window {
public:
    HBRUSH brush = nullptr;  // answer for WM_CTLCOLOR*; null lets the parent go on
    UINT reflectedDraws = 0;

protected:
    bool OnReflectedMessage(UINT msg, WPARAM, LPARAM, LRESULT* result) override
    {
        if (msg == WM_DRAWITEM) {
            ++reflectedDraws;
            *result = TRUE;
            return true;
        }
        *result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
    }
};

class TestDialog : public fw::Dialog {
public:
    TestDialog() : fw::Dialog(IDD_TEST) {}
    ProbeControl button, text;
    int initCalls = 0;
    HBRUSH ownBrush = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    UINT ownColorCalls = 0, ownDrawCalls = 0;
    bool closeAtStart = false;
    std::vector<WPARAM> postAtStart;  // WM_COMMAND wParams posted once initialised

protected:
    void DoDataExchange() override
    {
        button.SubclassDlgItem(hwnd(), IDC_TEST_BUTTON);
        text.SubclassDlgItem(hwnd(), IDC_TEST_TEXT);
    }
    BOOL OnInitDialog() override
    {
        ++initCalls;
        fw::Dialog::OnInitDialog();
        if (closeAtStart) ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);
        for (WPARAM command : postAtStart) ::PostMessageW(hwnd(), WM_COMMAND, command, 0);
        return TRUE;
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
        case WM_CTLCOLORSTATIC: ++ownColorCalls; return reinterpret_cast<LRESULT>(ownBrush);
        case WM_DRAWITEM:       ++ownDrawCalls; return TRUE;
        }
        return fw::Dialog::WindowProc(msg, wp, lp);
    }
};

class DialogTest : public ::testing::Test {
protected:
    fw::App app;
    fw::Dialog host{IDD_TEST};
};

TEST_F(DialogTest, ModelessDialogIsOwnedByTheMainWindowAndBindsItsControls)
{
    ASSERT_TRUE(host.Create(IDD_TEST));
    app.SetMainWindow(&host);

    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    EXPECT_EQ(dialog.initCalls, 1);
    EXPECT_EQ(::GetWindow(dialog.hwnd(), GW_OWNER), host.hwnd());
    EXPECT_EQ(fw::Window::FromHandle(::GetDlgItem(dialog.hwnd(), IDC_TEST_BUTTON)), &dialog.button);
    EXPECT_EQ(fw::Window::FromHandle(::GetDlgItem(dialog.hwnd(), IDC_TEST_TEXT)), &dialog.text);
    EXPECT_EQ(fw::Window::FromHandle(dialog.hwnd()), &dialog);
    ::DestroyWindow(dialog.hwnd());
    ::DestroyWindow(host.hwnd());
}

TEST_F(DialogTest, ColourMessagesGoToTheControlFirst)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    HDC dc = ::GetDC(dialog.hwnd());
    const auto send = [&] {
        return reinterpret_cast<HBRUSH>(::SendMessageW(dialog.hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(dialog.text.hwnd())));
    };

    // The control answers with no brush: the dialog's own handling goes on.
    EXPECT_EQ(send(), dialog.ownBrush);
    EXPECT_EQ(dialog.ownColorCalls, 1u);

    // The control answers with a brush: that is the result, the dialog sees nothing.
    dialog.text.brush = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(send(), dialog.text.brush);
    EXPECT_EQ(dialog.ownColorCalls, 1u);

    ::ReleaseDC(dialog.hwnd(), dc);
    ::DestroyWindow(dialog.hwnd());
}

TEST_F(DialogTest, OwnerDrawReachesTheButtonObject)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    ::ShowWindow(dialog.hwnd(), SW_SHOW);
    ::UpdateWindow(dialog.hwnd());  // paints the owner-drawn button: WM_DRAWITEM to the dialog
    EXPECT_GE(dialog.button.reflectedDraws, 1u);
    EXPECT_EQ(dialog.ownDrawCalls, 0u);
    ::DestroyWindow(dialog.hwnd());
}

TEST_F(DialogTest, ObjectsLetGoOfDestroyedWindows)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    HWND button = ::GetDlgItem(dialog.hwnd(), IDC_TEST_BUTTON);
    ::DestroyWindow(dialog.hwnd());
    EXPECT_EQ(dialog.hwnd(), nullptr);
    EXPECT_EQ(dialog.button.hwnd(), nullptr);
    EXPECT_EQ(fw::Window::FromHandle(button), nullptr);
}

TEST_F(DialogTest, CloseEndsAModalDialogWithCancel)
{
    TestDialog dialog;
    dialog.closeAtStart = true;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.initCalls, 1);
}

TEST_F(DialogTest, AModelessDialogIsOwnedByTheParentItWasConstructedWith)
{
    ASSERT_TRUE(host.Create(IDD_TEST));
    app.SetMainWindow(&host);
    fw::Dialog parent{IDD_TEST};
    ASSERT_TRUE(parent.Create(IDD_TEST));

    fw::Dialog child{IDD_TEST, parent.hwnd()};
    ASSERT_TRUE(child.Create(IDD_TEST));
    EXPECT_EQ(::GetWindow(child.hwnd(), GW_OWNER), parent.hwnd());
    ::DestroyWindow(child.hwnd());
    ::DestroyWindow(parent.hwnd());
    ::DestroyWindow(host.hwnd());
}

// Only a menu or a click (code 0) or an accelerator (code 1) carrying IDOK
// or IDCANCEL ends the dialog; other notifications of controls that happen
// to carry those ids do not.
TEST_F(DialogTest, OnlyClicksMenusAndAcceleratorsEndTheDialog)
{
    struct Case { WORD code; INT_PTR result; };
    constexpr Case kCases[] = {
        {BN_CLICKED, IDCANCEL}, {1, IDCANCEL}, {BN_SETFOCUS, IDOK}, {BN_KILLFOCUS, IDOK},
        {BN_DOUBLECLICKED, IDOK}, {EN_CHANGE, IDOK},
    };
    for (auto [code, result] : kCases) {
        TestDialog dialog;
        // IDCANCEL with the code under test, then a plain OK click.
        dialog.postAtStart = {MAKEWPARAM(IDCANCEL, code), MAKEWPARAM(IDOK, BN_CLICKED)};
        EXPECT_EQ(dialog.DoModal(), result) << "code " << code;
    }
}

TEST_F(DialogTest, AMissingTemplateFails)
{
    fw::Dialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create(4242));
}

}  // namespace
