// The command-update walk over a real popup menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "framework/menu_update.h"

namespace {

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
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"sub");
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(emptySub), L"starts with separator");
        ::AppendMenuW(menu, MF_STRING, 30, L"thirty");
    }
    void TearDown() override { ::DestroyMenu(menu); }

    bool Checked(UINT id) const { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

    HMENU menu{}, sub{}, emptySub{};
};

TEST_F(MenuUpdateTest, VisitsCommandsInOrderSkippingSeparators)
{
    std::vector<UINT> seen;
    fw::UpdateMenuCommands(menu, [&](const fw::CmdUI& ui) { seen.push_back(ui.id()); return false; });
    EXPECT_EQ(seen, (std::vector<UINT>{10, 20, 30}));
}

TEST_F(MenuUpdateTest, HandlersSetCheckMarksAndUnhandledItemsKeepTheirState)
{
    fw::UpdateMenuCommands(menu, [&](const fw::CmdUI& ui) {
        if (ui.id() != 30) return false;
        ui.SetCheck(true);
        return true;
    });
    EXPECT_TRUE(Checked(30));
    EXPECT_TRUE(Checked(10));  // from the resource, no handler
}

TEST_F(MenuUpdateTest, AHandlerThatRemovesItemsDoesNotMakeTheWalkSkipOthers)
{
    std::vector<UINT> seen;
    fw::UpdateMenuCommands(menu, [&](const fw::CmdUI& ui) {
        seen.push_back(ui.id());
        if (ui.id() == 10) ::DeleteMenu(ui.menu(), ui.index(), MF_BYPOSITION);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<UINT>{10, 20, 30}));
}

}  // namespace
