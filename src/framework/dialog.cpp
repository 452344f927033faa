/*
 * Loads a dialog template in the resource language and creates the window with the object passed
 * as its creation parameter. DialogProc picks the object up at WM_INITDIALOG, subclasses the
 * window with it and runs OnInitDialog. From then on every message goes through WindowProc and
 * reaches the dialog manager only through Default.
 */
#include "framework/dialog.h"

#include "framework/app.h"
#include "framework/resource_language.h"

namespace fw {

Dialog::Dialog(UINT templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

HWND Dialog::Owner(HWND parent) const
{
    if (parent) return parent;
    App* app = App::Instance();
    // Without a parent the main window owns the dialog; with no App instance the dialog has no
    // owner.
    return app ? app->MainWindow() : nullptr;
}

INT_PTR Dialog::DoModal()
{
    const DLGTEMPLATE* dialog = LocalizedDialog(templateId_);
    if (!dialog) return -1;
    return ::DialogBoxIndirectParamW(App::ResourceModule(), dialog, Owner(parent_), &Dialog::DialogProc,
                                     reinterpret_cast<LPARAM>(this));
}

bool Dialog::Create(UINT templateId, HWND parent)
{
    templateId_ = templateId;
    // A null parent keeps the one given to the constructor or to an earlier call.
    if (parent) parent_ = parent;
    const DLGTEMPLATE* dialog = LocalizedDialog(templateId);
    HWND hwnd = dialog ? ::CreateDialogIndirectParamW(App::ResourceModule(), dialog, Owner(parent_),
                                                      &Dialog::DialogProc, reinterpret_cast<LPARAM>(this))
                       : nullptr;
    return hwnd != nullptr;
}

BOOL Dialog::OnInitDialog()
{
    DoDataExchange();
    return TRUE;
}

void Dialog::OnOK()
{
    ::EndDialog(hwnd(), IDOK);
}

void Dialog::OnCancel()
{
    ::EndDialog(hwnd(), IDCANCEL);
}

bool Dialog::OnCommand(UINT id, UINT code, HWND)
{
    // A menu item or button click (0) or an accelerator (1); any other code
    // is a notification of a control that merely has one of these ids.
    if (code != 0 && code != 1) return false;
    switch (id) {
    case IDOK:     OnOK(); return true;
    case IDCANCEL: OnCancel(); return true;
    }
    return false;
}

LRESULT Dialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
        if (OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp))) return 0;
        break;
    case WM_INITMENUPOPUP:
        // The system menu keeps its own states.
        if (!HIWORD(lp))
            UpdateMenuCommands(reinterpret_cast<HMENU>(wp), [this](const CmdUI& ui) { return OnUpdateCommand(ui); });
        break;
    }
    return Window::WindowProc(msg, wp, lp);
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT msg, WPARAM, LPARAM lp)
{
    // Other messages arrive here through the subclass's Default, and FALSE leaves them to the
    // dialog manager.
    if (msg != WM_INITDIALOG) return FALSE;
    auto* self = reinterpret_cast<Dialog*>(lp);
    // If the window cannot be subclassed, OnInitDialog and DoDataExchange never run.
    if (!self->Attach(hwnd)) return TRUE;
    return self->OnInitDialog();
}

}  // namespace fw
