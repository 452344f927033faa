/*
 * Keeps one NOTIFYICONDATAW for the icon and reuses it for every shell call: Add fills it and adds
 * the icon, OnShellRestart adds it again from the same data, and Remove deletes it. Version
 * requests and balloons each send a copy. Decode reads callbacks in whichever layout the last
 * version request won.
 */
#include "tray/tray_icon.h"

void CTrayIcon::Add(HWND owner, UINT id, UINT callbackMessage, HICON icon, const wchar_t* tip)
{
    // Registered only here, so OnShellRestart matches nothing before Add: its 0 is rejected there.
    m_uTaskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
    m_nid.cbSize = sizeof m_nid;
    m_nid.hWnd = owner;
    m_nid.uID = id;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = callbackMessage;
    m_nid.hIcon = icon;
    ::lstrcpynW(m_nid.szTip, tip, ARRAYSIZE(m_nid.szTip));
    ::Shell_NotifyIconW(NIM_ADD, &m_nid);
    SetVersion();
}

void CTrayIcon::SetVersion()
{
    // A copy, so uVersion never enters m_nid and later adds and deletes send the data as Add
    // filled it.
    NOTIFYICONDATAW version = m_nid;
    version.uVersion = NOTIFYICON_VERSION_4;
    m_bVersion4 = ::Shell_NotifyIconW(NIM_SETVERSION, &version) != FALSE;
}

void CTrayIcon::Decode(WPARAM wp, LPARAM lp, UINT* id, UINT* event) const
{
    if (m_bVersion4) {
        *event = LOWORD(lp);
        *id = HIWORD(lp);
    } else {
        *event = static_cast<UINT>(lp);
        *id = static_cast<UINT>(wp);
    }
}

void CTrayIcon::Remove()
{
    // hWnd is set only by Add, so a Remove before Add sends nothing.
    if (m_nid.hWnd) ::Shell_NotifyIconW(NIM_DELETE, &m_nid);
}

bool CTrayIcon::OnShellRestart(UINT msg)
{
    if (msg == 0 || msg != m_uTaskbarCreated) return false;
    // A shell that still holds the icon refuses the add, so it goes first.
    ::Shell_NotifyIconW(NIM_DELETE, &m_nid);
    ::Shell_NotifyIconW(NIM_ADD, &m_nid);
    SetVersion();
    return true;
}

void CTrayIcon::ShowBalloon(const wchar_t* title, const wchar_t* text)
{
    // Only NIF_INFO is flagged, so the icon, tip and callback stay as they are.
    NOTIFYICONDATAW balloon = m_nid;
    balloon.uFlags = NIF_INFO;
    balloon.dwInfoFlags = NIIF_INFO;
    ::lstrcpynW(balloon.szInfoTitle, title, ARRAYSIZE(balloon.szInfoTitle));
    ::lstrcpynW(balloon.szInfo, text, ARRAYSIZE(balloon.szInfo));
    ::Shell_NotifyIconW(NIM_MODIFY, &balloon);
}
