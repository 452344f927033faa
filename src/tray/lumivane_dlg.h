// CLumivaneDlg, the program's host: the modal dialog that runs for the whole
// life of the process. It owns the tray icon and its menu, creates the
// control panel and the tip window, hides them when the user turns to
// another program, and doubles as the warning popup: a small light-blue bar
// with a warning text and a close button, shown with the panel until the
// user closes it for good. At rest its window is shrunk out of sight.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "filter/display_watch.h"
#include "filter/full_screen_watch.h"
#include "filter/level_state.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "framework/handle.h"
#include "tray/tray_icon.h"
#include "widgets/image_button.h"

class Form1;
class Form2;

// The tray icon's callback message.
constexpr UINT WM_TRAYNOTIFY = WM_USER + 101;
// Posted to the host by its own start once the panel is painted.
constexpr UINT WM_PANEL_SHOWN = WM_USER + 103;

class CLumivaneDlg : public fw::Dialog {
public:
    static constexpr UINT kTrayIconId = 128;
    static constexpr UINT_PTR kTimerAutoHide = 1000;
    static constexpr UINT kAutoHideMs = 2000;

    CLumivaneDlg();
    // Shows the panel, the program's first window; the host, made later by
    // DoModal, makes it itself if this was not called.
    void ShowPanel();

protected:
    void DoDataExchange() override;
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnUpdateCommand(const fw::CmdUI& ui) override;
    // OK and Cancel (Enter, Escape, Alt+F4 on the popup) only hide the
    // popup: the program ends by Exit or with the Windows session.
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void AddAboutItem();
    // Modal, with the themed controls.
    void ShowAboutBox();
    void ApplyAutoStart();
    void OnPanelShown();
    void AddTrayIcon();
    void ShapeAsPopup();
    void LayOutPopup();
    void OnDpiChanged(int dpi, const RECT* suggested);
    void StartUpdateCheck();
    void WatchDisplays();

    LRESULT OnTrayNotify(WPARAM wp, LPARAM lp);
    void ShowPanelAndPopup();
    // At the anchor the shell gives (the keyboard's), else at the mouse.
    void ShowTrayMenu(std::optional<POINT> anchor = std::nullopt);
    void OnAutoHideTimer();
    void OnSysCommand(WPARAM command, LPARAM lp);
    LRESULT OnCtlColor(HDC dc);
    void ClosePopupForGood();
    void OpenArticle();
    void ToggleAutoStart();
    [[noreturn]] void Exit();
    void OnEndSession(bool ending);
    void ShowRefusedBalloon(int appliedLevel);
    CLevelState& Level();

    fw::Bitmap m_bmpMask;
    fw::Bitmap m_bmpSkin;
    // The DPI of the display the popup is laid out for.
    int m_nDpi = 96;
    HICON m_hIcon = nullptr;
    RECT m_rcPopup{};
    Form1* m_pForm1 = nullptr;
    Form2* m_pForm2 = nullptr;
    int m_nPopupDismissed = 0;
    BOOL m_bPopupPlaced = FALSE;
    fw::UniqueHandle<HMENU, ::DestroyMenu> m_menuTray;
    BOOL m_bAutoStart = FALSE;
    CTrayIcon m_trayIcon;
    widgets::CCGdipButton m_btnClose;
    fw::Window m_stcWarning;
    // Lives as long as the process, like the window that shows it.
    HFONT m_hWarningFont = nullptr;
    UINT m_uExitRequest = 0;
    CDisplayWatch m_displayWatch;
    CFullScreenWatch m_fullScreenWatch;
};
