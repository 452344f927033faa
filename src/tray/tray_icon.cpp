#include "tray/tray_icon.h"

void CTrayIcon::Add(HWND owner, UINT id, UINT callbackMessage, HICON icon, const wchar_t* tip)
{
    m_uTaskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
    m_nid.cbSize = sizeof m_nid;
    m_nid.hWnd = owner;
    m_nid.uID = id;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = callbackMessage;
    m_nid.hIcon = icon;
    ::lstrcpynW(m_nid.szTip, tip, ARRAYSIZE(m_nid.szTip));
    ::Shell_NotifyIconW(NIM_ADD, &m_nid);
}

void CTrayIcon::Remove()
{
    if (m_nid.hWnd) ::Shell_NotifyIconW(NIM_DELETE, &m_nid);
}

bool CTrayIcon::OnShellRestart(UINT msg)
{
    if (msg == 0 || msg != m_uTaskbarCreated) return false;
    // A shell that still holds the icon refuses the add, so it goes first.
    ::Shell_NotifyIconW(NIM_DELETE, &m_nid);
    ::Shell_NotifyIconW(NIM_ADD, &m_nid);
    return true;
}

void CTrayIcon::ShowBalloon(const wchar_t* title, const wchar_t* text)
{
    NOTIFYICONDATAW balloon = m_nid;
    balloon.uFlags = NIF_INFO;
    balloon.dwInfoFlags = NIIF_INFO;
    ::lstrcpynW(balloon.szInfoTitle, title, ARRAYSIZE(balloon.szInfoTitle));
    ::lstrcpynW(balloon.szInfo, text, ARRAYSIZE(balloon.szInfo));
    ::Shell_NotifyIconW(NIM_MODIFY, &balloon);
}
