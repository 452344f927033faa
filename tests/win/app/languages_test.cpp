// Both languages of the program's texts, as the program loads them: the tray
// menu, the About box and the strings of the code in Chinese and in English
// with the same ids, and the English texts fitting the windows they are shown
// in as well as the Chinese ones do.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/gdi.h"
#include "framework/resource_language.h"
#include "resource.h"
#include "tray/warning_text.h"
#include "widgets/dpi_scale.h"

namespace {

constexpr LANGID kChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The chosen language for one test; none again afterwards.
class Language {
public:
    explicit Language(LANGID id) { fw::SetResourceLanguage(id); }
    ~Language() { fw::SetResourceLanguage(0); }
};

std::wstring MenuText(HMENU menu, UINT position)
{
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    return text;
}

TEST(Languages, TrayMenuInEachLanguage)
{
    struct Case { LANGID language; const wchar_t* items[5]; };
    const Case kCases[] = {
        {kChinese, {L"开机启动", L"自动（日落后开启）", L"暂停一小时", L"", L"退出"}},
        {kEnglish, {L"Start with Windows", L"Automatic (on after sunset)", L"Pause for an hour", L"", L"Exit"}},
    };
    const UINT kIds[] = {ID_TRAY_AUTOSTART, ID_TRAY_SCHEDULE, ID_TRAY_PAUSE, 0, ID_TRAY_EXIT};
    for (const Case& c : kCases) {
        Language language(c.language);
        HMENU menu = fw::LoadLocalizedMenu(IDR_MENU_TRAY);
        ASSERT_TRUE(menu) << c.language;
        HMENU popup = ::GetSubMenu(menu, 0);
        ASSERT_EQ(::GetMenuItemCount(popup), 5);
        for (UINT i = 0; i < 5; ++i) {
            EXPECT_EQ(MenuText(popup, i), c.items[i]) << c.language << " " << i;
            EXPECT_EQ(::GetMenuItemID(popup, i), kIds[i] ? kIds[i] : 0u) << i;
        }
        EXPECT_TRUE(::GetMenuState(popup, ID_TRAY_AUTOSTART, MF_BYCOMMAND) & MF_CHECKED);
        ::DestroyMenu(menu);
    }
}

TEST(Languages, StringsOfTheCodeInEachLanguage)
{
    struct Case { UINT id; const wchar_t* chinese; const wchar_t* english; };
    const Case kCases[] = {
        {IDS_ABOUTBOX, L"关于 Lumivane(&A)...", L"&About Lumivane..."},
        {IDS_WARNING_TEXT, L"高能预警，前有蓝光！", L"Blue light ahead!"},
        {IDS_RAMP_REFUSED, L"显示器不接受更强的过滤，已使用 %d%%",
         L"The display does not accept a stronger filter; using %d%%"},
        {IDS_TIP_CAPTION, L"该过滤度适合", L"suits this level"},
        {IDS_TIP_DAY, L"白天", L"Day"},
        {IDS_TIP_DUSK, L"傍晚", L"Dusk"},
        {IDS_TIP_NIGHT, L"晚上", L"Night"},
        {IDS_UPDATE_CAPTION, L"版本更新", L"Update available"},
        {IDS_SLIDER_NAME, L"过滤度", L"Filter strength"},
        {IDS_HOME_NAME, L"主页", L"Home page"},
        {IDS_ARTICLES_NAME, L"文章", L"Articles"},
        {IDS_ACTION_PRESS, L"按下", L"Press"},
    };
    for (const Case& c : kCases) {
        {
            Language language(kChinese);
            EXPECT_EQ(fw::LoadText(c.id), c.chinese) << c.id;
        }
        Language language(kEnglish);
        EXPECT_EQ(fw::LoadText(c.id), c.english) << c.id;
    }
    // A string that does not exist is empty in every language.
    Language language(kEnglish);
    EXPECT_EQ(fw::LoadText(57344), L"");
    EXPECT_EQ(fw::LoadText(IDS_ACTION_PRESS + 1), L"");
}

// Pixels the text takes in the window's own font (or `font`).
int TextWidth(HWND window, const std::wstring& text, HFONT font = nullptr)
{
    fw::WindowDC dc(window);
    if (!font) font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    fw::Selection selected(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int ClientWidth(HWND window)
{
    RECT rect{};
    ::GetClientRect(window, &rect);
    return rect.right;
}

struct Created {
    HWND hwnd = nullptr;
    ~Created() { if (hwnd) ::DestroyWindow(hwnd); }
};

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(Languages, AboutBoxInEachLanguageAndItsTextsFit)
{
    struct Case { LANGID language; const wchar_t* caption; const wchar_t* ok; };
    const Case kCases[] = {{kChinese, L"关于 Lumivane", L"确定"}, {kEnglish, L"About Lumivane", L"OK"}};
    for (const Case& c : kCases) {
        Language language(c.language);
        const DLGTEMPLATE* dialog = fw::LocalizedDialog(IDD_ABOUTBOX);
        ASSERT_TRUE(dialog);
        Created box{::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), dialog, nullptr, NoDialogProc, 0)};
        ASSERT_TRUE(box.hwnd);
        wchar_t text[128] = {};
        ::GetWindowTextW(box.hwnd, text, 128);
        EXPECT_STREQ(text, c.caption);
        ::GetDlgItemTextW(box.hwnd, IDOK, text, 128);
        EXPECT_STREQ(text, c.ok);
        // Every static text in one line within its control.
        for (HWND child = ::GetWindow(box.hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            wchar_t cls[32] = {};
            ::GetClassNameW(child, cls, 32);
            if (::lstrcmpiW(cls, L"Static") != 0) continue;
            ::GetWindowTextW(child, text, 128);
            if (text[0]) {
                EXPECT_LE(TextWidth(child, text), ClientWidth(child)) << text;
            }
        }
    }
}

// The warning bar's text in the popup's own font fits its control in one
// line at every scaling, and the tip's white words (Arial bold, 15 and 9
// points, from x = 240 and 193) stay on the dial, which ends at x = 310.
TEST(Languages, WarningAndTipTextsFitInEachLanguage)
{
    constexpr int kDialRight = 170 + 140;
    constexpr int kWordX = 240, kCaptionX = 193;
    for (LANGID id : {kChinese, kEnglish}) {
        Language language(id);
        const DLGTEMPLATE* dialog = fw::LocalizedDialog(IDD_LUMIVANE_DIALOG);
        ASSERT_TRUE(dialog);
        Created bar{::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), dialog, nullptr, NoDialogProc, 0)};
        ASSERT_TRUE(bar.hwnd);
        for (int dpi : {96, 120, 144, 192}) {
            fw::Font warning(tray::CreateWarningFont(dpi));
            EXPECT_LE(TextWidth(bar.hwnd, fw::LoadText(IDS_WARNING_TEXT), warning),
                      widgets::ScaleBox(tray::kWarningTextBox, dpi).width)
                << id << " at " << dpi << " DPI";
        }

        fw::Font word(::CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
        fw::Font caption(::CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
        for (UINT band : {IDS_TIP_DAY, IDS_TIP_DUSK, IDS_TIP_NIGHT})
            EXPECT_LE(kWordX + TextWidth(bar.hwnd, fw::LoadText(band), word), kDialRight) << id << " " << band;
        EXPECT_LE(kCaptionX + TextWidth(bar.hwnd, fw::LoadText(IDS_TIP_CAPTION), caption), kDialRight) << id;
    }
}

}  // namespace
