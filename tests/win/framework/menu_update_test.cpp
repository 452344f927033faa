// The command-update walk over a real popup menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "framework/dialog.h"
#include "framework/menu_update.h"
#include "test_ids.h"

namespace {

// Top-level items: 10 (checked), 11, a separator, a popup holding 20 and 21, a popup whose submenu
// starts with a separator, and 30.
class MenuUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu = ::CreatePopupMenu();
        sub = ::CreatePopupMenu();
        ::AppendMenuW(sub, MF_STRING, 20, L"sub first");
        ::AppendMenuW(sub, MF_STRING, 21, L"sub second");
        emptySub = ::CreatePopupMenu();
        ::AppendMenuW(emptySub, MF_SEPARATOR, 0, nullptr);

        ::AppendMenuW(menu, MF_STRING | MF_CHECKED, 10, L"ten");
        ::AppendMenuW(menu, MF_STRING, 11, L"eleven");
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"sub");
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(emptySub), L"starts with separator");
        ::AppendMenuW(menu, MF_STRING, 30, L"thirty");
    }
    // DestroyMenu also destroys the attached submenus, so sub and emptySub need no call of their
    // own.
    void TearDown() override { ::DestroyMenu(menu); }

    // Looks the command up by id; every id checked here sits on the top level.
    bool Checked(UINT id) const { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

    HMENU menu{}, sub{}, emptySub{};
};

TEST_F(MenuUpdateTest, VisitsCommandsInOrderSkippingSeparators)
{
    std::vector<UINT> seen;
    // Returning false leaves every item unhandled. The expected ids show that a popup entry is
    // visited once, under its submenu's first id (20, not 21). A popup whose submenu starts with a
    // separator is not visited.
    fw::UpdateMenuCommands(menu, [&](const fw::CmdUI& ui) { seen.push_back(ui.id()); return false; });
    EXPECT_EQ(seen, (std::vector<UINT>{10, 11, 20, 30}));
}

TEST_F(MenuUpdateTest, HandlersSetCheckMarksAndUnhandledItemsKeepTheirState)
{
    fw::UpdateMenuCommands(menu, [&](const fw::CmdUI& ui) {
        // Only 30 is handled; item 10 keeps the MF_CHECKED it was appended with.
        if (ui.id() != 30) return false;
        ui.SetCheck(true);
        return true;
    });
    EXPECT_TRUE(Checked(30));
    EXPECT_TRUE(Checked(10));  // from the resource, no handler
}

// The item after a removed one moves up into its place; the walk must still
// visit it.
TEST_F(MenuUpdateTest, AHandlerThatRemovesItemsDoesNotMakeTheWalkSkipOthers)
{
    std::vector<UINT> seen;
    fw::UpdateMenuCommands(menu, [&](const fw::CmdUI& ui) {
        seen.push_back(ui.id());
        // Deleting item 10 by its position moves 11 to index 0, where the walk must look again.
        if (ui.id() == 10) ::DeleteMenu(ui.menu(), ui.index(), MF_BYPOSITION);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<UINT>{10, 11, 20, 30}));
}

}  // namespace

namespace {

// A dialog whose update handler checks item 10 whenever a menu opens.
class CheckingDialog : public fw::Dialog {
public:
    CheckingDialog() : fw::Dialog(0) {}
    // The check state the handler applies; the test flips it between messages.
    bool checked = true;

protected:
    bool OnUpdateCommand(const fw::CmdUI& ui) override
    {
        if (ui.id() != 10) return false;
        ui.SetCheck(checked);
        return true;
    }
};

TEST_F(MenuUpdateTest, DialogsRunTheWalkWhenAPopupMenuOpens)
{
    CheckingDialog dialog;
    // The dialog needs a window before WM_INITMENUPOPUP can be sent to it.
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    dialog.checked = false;
    ::SendMessageW(dialog.hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    EXPECT_FALSE(Checked(10));
    dialog.checked = true;
    ::SendMessageW(dialog.hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    EXPECT_TRUE(Checked(10));
    // The window menu is left alone.
    dialog.checked = false;
    ::SendMessageW(dialog.hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    EXPECT_TRUE(Checked(10));
    ::DestroyWindow(dialog.hwnd());
}

}  // namespace
