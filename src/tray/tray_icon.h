// The program's icon in the notification area: added at start, added again
// when the shell's notification area is recreated, removed at the end, and
// the balloon that tells the user something once.
#pragma once
#include <windows.h>
#include <shellapi.h>

class CTrayIcon {
public:
    // Adds the icon; mouse events on it arrive at `owner` as `callbackMessage`
    // with `id` in WPARAM.
    void Add(HWND owner, UINT id, UINT callbackMessage, HICON icon, const wchar_t* tip);
    void Remove();
    // True for the shell's "TaskbarCreated" message: the icon is then added
    // again.
    bool OnShellRestart(UINT msg);
    void ShowBalloon(const wchar_t* title, const wchar_t* text);

private:
    NOTIFYICONDATAW m_nid{};
    UINT m_uTaskbarCreated = 0;
};
