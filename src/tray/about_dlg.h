// The About box, opened from the host's system menu.
#pragma once
#include "framework/dialog.h"
#include "resource.h"

class CAboutDlg : public fw::Dialog {
public:
    CAboutDlg() : fw::Dialog(IDD_ABOUTBOX) {}
};
