// The program's icon in the notification area: added at start, added again
// when the shell's notification area is recreated, removed at the end, and
// the balloon that tells the user something once.
#pragma once
#include <windows.h>
#include <shellapi.h>

class CTrayIcon {
public:
    // Adds the icon; its events arrive at `owner` as `callbackMessage`. The
    // icon asks for the shell's version 4 events, which include the
    // keyboard's (NIN_KEYSELECT, WM_CONTEXTMENU); a shell without them keeps
    // the older layout (`id` in WPARAM, the mouse message in LPARAM).
    void Add(HWND owner, UINT id, UINT callbackMessage, HICON icon, const wchar_t* tip);
    // The icon id and the event of a callback message, in either layout.
    void Decode(WPARAM wp, LPARAM lp, UINT* id, UINT* event) const;
    // Whether the shell sends version 4 events (WM_CONTEXTMENU for a right
    // click or the menu key, NIN_KEYSELECT for Enter or Space).
    bool Version4() const { return m_bVersion4; }
    void Remove();
    // True for the shell's "TaskbarCreated" message: the icon is then added
    // again.
    bool OnShellRestart(UINT msg);
    void ShowBalloon(const wchar_t* title, const wchar_t* text);

private:
    void SetVersion();

    NOTIFYICONDATAW m_nid{};
    bool m_bVersion4 = false;
    UINT m_uTaskbarCreated = 0;
};
