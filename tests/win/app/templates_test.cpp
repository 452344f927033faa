// The executable's templates and texts: dialogs (as stored and as created),
// the tray menu, the string table, the version block and the manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/handle.h"
#include "framework/visual_styles.h"
#include "resource.h"
#include "resource_reader.h"

using namespace restest;

namespace {

constexpr WORD kChineseSimplified = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
constexpr DWORD kShellFont = DS_SETFONT | DS_FIXEDSYS;

// ---------------------------------------------------------------- dialogs

struct ControlCase {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    RECT units;      // x, y, cx, cy in dialog units
    DWORD style;     // bits that must be set
};

struct DialogCase {
    int id;
    DWORD style;     // exact
    DWORD exStyle;   // exact
    short cx, cy;
    int points;
    const wchar_t* caption;
    std::vector<ControlCase> controls;  // in template order
};

const std::vector<DialogCase>& Dialogs()
{
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    static const std::vector<DialogCase> cases = {
        {IDD_ABOUTBOX, kShellFont | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 170, 62, 9,
         L"关于 Lumivane",
         {{IDC_STATIC, L"Static", nullptr, {14, 14, 21, 20}, kChild | SS_ICON},
          {IDC_STATIC, L"Static", L"Lumivane，1.1 版", {42, 14, 114, 8}, kChild | SS_NOPREFIX},
          {IDC_STATIC, L"Static", L"版权所有 (C) 2026 Lumivane", {42, 26, 114, 8}, kChild},
          {IDOK, L"Button", L"确定", {113, 41, 50, 14}, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP}}},
        {IDD_LUMIVANE_DIALOG, kShellFont | WS_POPUP | WS_VISIBLE | WS_SYSMENU, WS_EX_APPWINDOW, 141, 23, 9,
         L"",
         {{IDC_POPUP_CLOSE, L"Button", L"Button2", {117, 0, 21, 22}, kChild | WS_TABSTOP},
          {IDC_WARNING_TEXT, L"Static", L"Static", {7, 6, 99, 8}, kChild | SS_NOTIFY | WS_GROUP}}},
        {IDD_FORM1, kShellFont | WS_POPUP | WS_SYSMENU, 0, 233, 62, 8, L"",
         {{IDC_HOME, L"Button", L"Button1", {15, 16, 39, 44}, kChild | WS_TABSTOP | BS_NOTIFY},
          {IDC_ARTICLES, L"Button", L"Button1", {182, 16, 50, 44}, kChild | WS_TABSTOP | BS_NOTIFY},
          {IDC_LEVEL_SLIDER, L"Static", L"", {67, 24, 15, 13}, kChild | SS_NOTIFY | SS_BITMAP}}},
        {IDD_FORM2, kShellFont | WS_POPUP | WS_SYSMENU, 0, 280, 169, 8, L"", {}},
    };
    return cases;
}

// The fixed head of an extended dialog template.
#pragma pack(push, 2)
struct DialogHeader {
    WORD version, signature;
    DWORD helpId, exStyle, style;
    WORD items;
    short x, y, cx, cy;
};
#pragma pack(pop)

TEST(Dialogs, TemplatesAsStored)
{
    for (const auto& d : Dialogs()) {
        std::string bytes = ResourceBytes(RT_DIALOG, MAKEINTRESOURCEW(d.id));
        ASSERT_GE(bytes.size(), sizeof(DialogHeader)) << d.id;
        auto* h = reinterpret_cast<const DialogHeader*>(bytes.data());
        EXPECT_EQ(h->version, 1) << d.id;
        EXPECT_EQ(h->signature, 0xFFFF) << d.id << " is an extended template";
        EXPECT_EQ(h->style, d.style) << d.id;
        EXPECT_EQ(h->exStyle, d.exStyle) << d.id;
        EXPECT_EQ(h->items, d.controls.size()) << d.id;
        EXPECT_EQ(h->cx, d.cx) << d.id;
        EXPECT_EQ(h->cy, d.cy) << d.id;
        EXPECT_TRUE(::FindResourceExW(Module(), RT_DIALOG, MAKEINTRESOURCEW(d.id), kChineseSimplified)) << d.id;
    }
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

std::wstring Text(HWND hwnd)
{
    wchar_t buf[256] = {};
    ::GetWindowTextW(hwnd, buf, 256);
    return buf;
}

// Where the dialog manager puts a control given in dialog units: origin
// and size are converted separately, as the template stores them.
RECT Pixels(HWND dialog, RECT units)
{
    ::MapDialogRect(dialog, &units);
    return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
}

TEST(Dialogs, CreatedWithTheirFontSizeAndControls)
{
    for (const auto& d : Dialogs()) {
        SCOPED_TRACE(d.id);
        UniqueWindow dialog(::CreateDialogParamW(Module(), MAKEINTRESOURCEW(d.id), nullptr, PlainDialogProc, 0));
        ASSERT_TRUE(dialog);
        HWND hwnd = dialog.get();
        EXPECT_EQ(Text(hwnd), d.caption);

        LOGFONTW font{};
        ASSERT_TRUE(::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font));
        EXPECT_STREQ(font.lfFaceName, L"MS Shell Dlg");
        fw::ScreenDC screen;
        EXPECT_EQ(font.lfHeight, -::MulDiv(d.points, ::GetDeviceCaps(screen, LOGPIXELSY), 72));

        RECT client{};
        ::GetClientRect(hwnd, &client);
        RECT want = Pixels(hwnd, RECT{0, 0, d.cx, d.cy});
        EXPECT_EQ(client.right, want.right);
        EXPECT_EQ(client.bottom, want.bottom);

        HWND child = ::GetWindow(hwnd, GW_CHILD);
        for (const auto& c : d.controls) {
            SCOPED_TRACE(c.units.left);
            ASSERT_TRUE(child);
            EXPECT_EQ(::GetDlgCtrlID(child), c.id);
            wchar_t cls[64] = {};
            ::GetClassNameW(child, cls, 64);
            EXPECT_EQ(::lstrcmpiW(cls, c.className), 0) << cls;
            if (c.text) {
                EXPECT_EQ(Text(child), c.text);
            }
            const DWORD style = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE));
            EXPECT_EQ(style & c.style, c.style) << std::hex << style;
            RECT r{};
            ::GetWindowRect(child, &r);
            ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
            RECT at = Pixels(hwnd, c.units);
            EXPECT_EQ(r.left, at.left);
            EXPECT_EQ(r.top, at.top);
            if (!(style & SS_ICON)) {  // an icon static takes the icon's size
                EXPECT_EQ(r.right, at.right);
                EXPECT_EQ(r.bottom, at.bottom);
            }
            child = ::GetWindow(child, GW_HWNDNEXT);
        }
        EXPECT_FALSE(child) << "no further controls";
    }
}

TEST(Dialogs, AboutBoxShowsTheApplicationIcon)
{
    UniqueWindow about(::CreateDialogParamW(Module(), MAKEINTRESOURCEW(IDD_ABOUTBOX), nullptr, PlainDialogProc, 0));
    ASSERT_TRUE(about);
    HWND icon = ::GetWindow(about.get(), GW_CHILD);
    EXPECT_TRUE(::SendMessageW(icon, STM_GETICON, 0, 0));
}

// ---------------------------------------------------------------- menu, strings

TEST(Menu, TrayMenuHasAutoStartScheduleAndPauseThenSeparatorAndExit)
{
    HMENU menu = ::LoadMenuW(Module(), MAKEINTRESOURCEW(IDR_MENU_TRAY));
    ASSERT_TRUE(menu);
    EXPECT_EQ(::GetMenuItemCount(menu), 1);
    HMENU popup = ::GetSubMenu(menu, 0);
    ASSERT_TRUE(popup);
    struct Item { UINT id; const wchar_t* text; bool separator; bool checked; };
    constexpr Item kItems[] = {
        {ID_TRAY_AUTOSTART, L"开机启动", false, true},
        {ID_TRAY_SCHEDULE, L"自动（日落后开启）", false, false},
        {ID_TRAY_PAUSE, L"暂停一小时", false, false},
        {0, L"", true, false},
        {ID_TRAY_EXIT, L"退出", false, false},
    };
    ASSERT_EQ(::GetMenuItemCount(popup), static_cast<int>(std::size(kItems)));
    for (UINT i = 0; i < std::size(kItems); ++i) {
        wchar_t text[64] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 64;
        ASSERT_TRUE(::GetMenuItemInfoW(popup, i, TRUE, &info)) << i;
        EXPECT_EQ(info.wID, kItems[i].id) << i;
        EXPECT_EQ((info.fType & MFT_SEPARATOR) != 0, kItems[i].separator) << i;
        EXPECT_EQ((info.fState & MFS_CHECKED) != 0, kItems[i].checked) << i;
        EXPECT_STREQ(text, kItems[i].text) << i;
    }
    ::DestroyMenu(menu);
}

TEST(Strings, AboutItemPresentAndNoApplicationTitle)
{
    wchar_t text[128] = {};
    EXPECT_GT(::LoadStringW(Module(), IDS_ABOUTBOX, text, 128), 0);
    EXPECT_STREQ(text, L"关于 Lumivane(&A)...");
    // Without string 57344 the application name is the executable's name.
    EXPECT_EQ(::LoadStringW(Module(), 57344, text, 128), 0);
}

TEST(Resources, AllInSimplifiedChinese)
{
    struct Case { LPCWSTR type; int id; };
    const Case kCases[] = {
        {RT_GROUP_ICON, IDR_MAINFRAME}, {RT_MENU, IDR_MENU_TRAY},
        {RT_STRING, IDS_ABOUTBOX / 16 + 1}, {RT_VERSION, VS_VERSION_INFO},
        {RT_BITMAP, IDB_PANEL_MASK}, {RT_BITMAP, IDB_LOGO}, {L"PNG", IDR_PNG_DIAL},
    };
    for (const auto& c : kCases)
        EXPECT_TRUE(::FindResourceExW(Module(), c.type, MAKEINTRESOURCEW(c.id), kChineseSimplified)) << c.id;
}

// ---------------------------------------------------------------- version

std::wstring OwnPath()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

TEST(Version, NumbersStringsAndTranslation)
{
    std::wstring path = OwnPath();
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 0));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(1, 0));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &len));
    ASSERT_GE(len, 4u);
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 936);

    struct Value { const wchar_t* key; const wchar_t* text; };
    constexpr Value kValues[] = {
        {L"FileDescription", L"Lumivane"},      {L"InternalName", L"Lumivane.exe"},
        {L"ProductName", L"Lumivane"},          {L"OriginalFilename", L"Lumivane.exe"},
        {L"FileVersion", L"1.0.0.0"},           {L"ProductVersion", L"1.0.0.1"},
        {L"CompanyName", L"Lumivane"},          {L"LegalCopyright", L"Copyright (C) 2026 Lumivane"},
    };
    for (const auto& v : kValues) {
        std::wstring key = std::wstring(L"\\StringFileInfo\\080403a8\\") + v.key;
        wchar_t* text = nullptr;
        ASSERT_TRUE(::VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &len)) << v.key;
        EXPECT_STREQ(text, v.text) << v.key;
    }
}

// ---------------------------------------------------------------- manifest

TEST(Manifest, AsInvokerDpiAwareWithTheCommonControlsApart)
{
    const std::string process = ResourceBytes(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    ASSERT_FALSE(process.empty());
    for (const char* part : {"level=\"asInvoker\"", ">true</dpiAware>", ">PerMonitorV2, PerMonitor</dpiAwareness>"})
        EXPECT_NE(process.find(part), std::string::npos) << part;
    // The process starts without them: the program activates them itself.
    EXPECT_EQ(process.find("Common-Controls"), std::string::npos);

    const std::string styles = ResourceBytes(RT_MANIFEST, MAKEINTRESOURCEW(IDR_VISUAL_STYLES));
    ASSERT_FALSE(styles.empty());
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                             "processorArchitecture=\"x86\"", "publicKeyToken=\"6595b64144ccf1df\"",
                             "language=\"*\""})
        EXPECT_NE(styles.find(part), std::string::npos) << part;
}

TEST(Manifest, TakesEffectInTheProcess)
{
    // The loader read it: the process is DPI-aware.
    EXPECT_TRUE(::IsProcessDPIAware());
}

// The module whose window procedure a new push button has.
std::wstring ButtonModule()
{
    fw::UniqueHandle<HWND, ::DestroyWindow> button(
        ::CreateWindowExW(0, L"Button", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    if (!button) return L"(no button)";
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = {};
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(::GetWindowLongPtrW(button.get(), GWLP_WNDPROC)), &module) ||
        !::GetModuleFileNameW(module, path, MAX_PATH))
        return L"(no module)";
    ::CharLowerW(path);
    return path;
}

TEST(VisualStyles, ControlsComeFromTheCommonControls6WhileActive)
{
    constexpr wchar_t kCommonControls6[] = L"microsoft.windows.common-controls_6595b64144ccf1df_6.0.";
    EXPECT_EQ(ButtonModule().find(kCommonControls6), std::wstring::npos) << ButtonModule();
    {
        const fw::VisualStyles styles(::GetModuleHandleW(nullptr), IDR_VISUAL_STYLES);
        ASSERT_TRUE(styles.Active());
        EXPECT_NE(ButtonModule().find(kCommonControls6), std::wstring::npos) << ButtonModule();
    }
    EXPECT_EQ(ButtonModule().find(kCommonControls6), std::wstring::npos) << ButtonModule();
}

TEST(VisualStyles, AMissingManifestLeavesTheClassicControls)
{
    const fw::VisualStyles styles(::GetModuleHandleW(nullptr), 0x7FFF);
    EXPECT_FALSE(styles.Active());
    EXPECT_EQ(ButtonModule().find(L"microsoft.windows.common-controls"), std::wstring::npos) << ButtonModule();
}

}  // namespace
