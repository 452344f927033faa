#include "tray/lumivane_dlg.h"

#include "panel/form1.h"
#include "panel/form2.h"
#include "resource.h"

CLumivaneDlg::CLumivaneDlg() : fw::Dialog(IDD_LUMIVANE_DIALOG) {}

BOOL CLumivaneDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    // No taskbar button: the host lives in the notification area.
    const LONG exStyle = ::GetWindowLongW(hwnd(), GWL_EXSTYLE);
    ::SetWindowLongW(hwnd(), GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);

    CreatePanelWindows();

    // Out of sight while keeping its visible state.
    ::MoveWindow(hwnd(), 0, 0, 0, 0, TRUE);
    ::ShowWindow(*m_pForm1, SW_SHOWNORMAL);
    return TRUE;
}

// Both windows live until the process ends; their owner is this host.
void CLumivaneDlg::CreatePanelWindows()
{
    m_pForm1 = new Form1;
    m_pForm1->Create(IDD_FORM1);
    m_pForm2 = new Form2;
    m_pForm2->Create(IDD_FORM2);
    g_pForm1 = m_pForm1;
    g_pForm2 = m_pForm2;
}
