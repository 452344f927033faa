// The floor for the start-up benchmark: the barest Win32 program that shows
// a dialog, started the same way under Wine. Its dialog is built in memory,
// a plain visible popup, and runs modally until killed.
#include <windows.h>

namespace {

INT_PTR CALLBACK DialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // DLGTEMPLATE followed by empty menu, class and title arrays.
    struct {
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
    } dialog{{WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 233, 62}, 0, 0, 0};
    return static_cast<int>(::DialogBoxIndirectParamW(instance, &dialog.header, nullptr, &DialogProc, 0));
}
