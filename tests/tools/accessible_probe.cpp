// Reads and drives a control of the program through its MSAA object, as a
// screen reader in another process does (AccessibleObjectFromWindow).
//   accessible_probe EXE_NAME CONTROL_ID [--set VALUE | --do | --select]
// The control is the child CONTROL_ID of the program's top-level windows.
// After --set (put_accValue), --do (accDoDefaultAction) or --select
// (accSelect with SELFLAG_TAKEFOCUS) it prints "result=0xHRESULT", then one line
//   role=N state=0xS name=TEXT value=TEXT action=TEXT
// with the texts UTF-8 and percent-encoded; a missing text prints as "-".
// Exit code 1 when no control or no object was found, 64 for a malformed call.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "percent_utf8.h"
#include "process_windows.h"

namespace {

HWND FindControl(const std::wstring& exe, int id)
{
    for (HWND top : probe::WindowsOf(exe))
        if (HWND child = ::GetDlgItem(top, id)) return child;
    return nullptr;
}

std::string Text(HRESULT hr, BSTR text)
{
    std::string out = (SUCCEEDED(hr) && text) ? probe::PercentUtf8(std::wstring(text, ::SysStringLen(text))) : "-";
    if (text) ::SysFreeString(text);
    return out.empty() ? "-" : out;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: accessible_probe EXE_NAME CONTROL_ID [--set VALUE | --do | --select]\n");
        return 64;
    }
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND control = FindControl(argv[1], static_cast<int>(std::wcstol(argv[2], nullptr, 0)));
    if (!control) {
        std::fprintf(stderr, "no control\n");
        return 1;
    }
    IAccessible* object = nullptr;
    const HRESULT found = ::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                       reinterpret_cast<void**>(&object));
    if (FAILED(found) || !object) {
        std::fprintf(stderr, "no object: 0x%08lX\n", static_cast<unsigned long>(found));
        return 1;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;

    if (argc >= 4) {
        HRESULT hr = E_INVALIDARG;
        if (std::wcscmp(argv[3], L"--set") == 0 && argc == 5) {
            BSTR value = ::SysAllocString(argv[4]);
            hr = object->put_accValue(self, value);
            ::SysFreeString(value);
        } else if (std::wcscmp(argv[3], L"--do") == 0) {
            hr = object->accDoDefaultAction(self);
        } else if (std::wcscmp(argv[3], L"--select") == 0) {
            hr = object->accSelect(SELFLAG_TAKEFOCUS, self);
        } else {
            return 64;
        }
        std::printf("result=0x%08lX\n", static_cast<unsigned long>(hr));
    }

    VARIANT role{}, state{};
    object->get_accRole(self, &role);
    object->get_accState(self, &state);
    BSTR name = nullptr, value = nullptr, action = nullptr;
    const HRESULT nameResult = object->get_accName(self, &name);
    const HRESULT valueResult = object->get_accValue(self, &value);
    const HRESULT actionResult = object->get_accDefaultAction(self, &action);
    std::printf("role=%ld state=0x%lX name=%s value=%s action=%s\n", role.vt == VT_I4 ? role.lVal : -1L,
                state.vt == VT_I4 ? static_cast<unsigned long>(state.lVal) : 0UL, Text(nameResult, name).c_str(),
                Text(valueResult, value).c_str(), Text(actionResult, action).c_str());
    object->Release();
    ::CoUninitialize();
    return 0;
}
