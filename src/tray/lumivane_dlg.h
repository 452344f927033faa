// CLumivaneDlg, the program's host: the modal dialog that runs for the whole
// life of the process. It creates the control panel and the tip window and
// owns them; its own window is shrunk out of sight.
#pragma once
#include <windows.h>

#include "framework/dialog.h"

class Form1;
class Form2;

class CLumivaneDlg : public fw::Dialog {
public:
    CLumivaneDlg();

protected:
    BOOL OnInitDialog() override;

private:
    void CreatePanelWindows();

    Form1* m_pForm1 = nullptr;
    Form2* m_pForm2 = nullptr;
};
