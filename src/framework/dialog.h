// Dialogs from resource templates, modal (DoModal) or modeless (Create).
// The dialog window is subclassed with the object as soon as it exists, so
// handlers return their LRESULT directly; the dialog procedure itself only
// starts initialisation and otherwise leaves everything to the default
// dialog handling.
#pragma once
#include "framework/menu_update.h"
#include "framework/window.h"

namespace fw {

class Dialog : public Window {
public:
    explicit Dialog(UINT templateId, HWND parent = nullptr);

    // Runs the dialog's own modal loop; returns the EndDialog result, or -1
    // when the dialog could not be created.
    INT_PTR DoModal();
    // Creates the dialog modeless. Its owner is `parent`, else the parent
    // given to the constructor, else the application's main window.
    bool Create(UINT templateId, HWND parent = nullptr);

    UINT templateId() const { return templateId_; }

protected:
    // Binds template controls to control objects; called by OnInitDialog.
    virtual void DoDataExchange() {}
    // Return TRUE to let the dialog manager set the default focus.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // WM_COMMAND; return true when handled. The default ends the dialog for
    // IDOK and IDCANCEL from a menu, a click (code 0) or an accelerator (1).
    virtual bool OnCommand(UINT id, UINT code, HWND control);
    // The update handler of one menu item, called for each item of a popup
    // menu about to open; return true when the id is handled here.
    virtual bool OnUpdateCommand(const CmdUI&) { return false; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HWND Owner(HWND parent) const;
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);

    UINT templateId_;
    HWND parent_;
};

}  // namespace fw
