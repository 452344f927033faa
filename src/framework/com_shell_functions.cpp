// The functions of ole32.dll, oleaut32.dll and shell32.dll the program and
// its tests call, defined here in place of their import libraries (the build
// links this wherever "ole32", "oleaut32" or "shell32" is named, and compiles
// every file without the headers' dllimport for them): each DLL, with what it
// imports, is loaded from the system folder at the first call instead of
// being mapped before WinMain. The panel's first paint needs none of them;
// COM serves screen readers and the client id, the shell the tray icon and
// the browser. Without a DLL its functions fail as the comments say.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <shellapi.h>

#include "framework/system_library.h"

namespace {

HMODULE Ole32()
{
    static const HMODULE module = fw::LoadSystemLibrary(L"ole32.dll");
    return module;
}

HMODULE OleAut32()
{
    static const HMODULE module = fw::LoadSystemLibrary(L"oleaut32.dll");
    return module;
}

HMODULE Shell32()
{
    static const HMODULE module = fw::LoadSystemLibrary(L"shell32.dll");
    return module;
}

}  // namespace

// Function types as the headers declare them: a definition here that
// differs does not compile.
#define LUMI_BIND(dll, name)                           \
    static std::atomic<decltype(&name)> slot{nullptr}; \
    const auto function = fw::BoundFunction(slot, dll(), #name)

// ole32: failures are E_NOTIMPL.

WINOLEAPI CoInitialize(LPVOID reserved)
{
    LUMI_BIND(Ole32, CoInitialize);
    return function ? function(reserved) : E_NOTIMPL;
}

WINOLEAPI CoInitializeEx(LPVOID reserved, DWORD model)
{
    LUMI_BIND(Ole32, CoInitializeEx);
    return function ? function(reserved, model) : E_NOTIMPL;
}

WINOLEAPI_(void) CoUninitialize()
{
    LUMI_BIND(Ole32, CoUninitialize);
    if (function) function();
}

WINOLEAPI CoCreateGuid(GUID* guid)
{
    LUMI_BIND(Ole32, CoCreateGuid);
    return function ? function(guid) : E_NOTIMPL;
}

WINOLEAPI CoDisconnectObject(LPUNKNOWN object, DWORD reserved)
{
    LUMI_BIND(Ole32, CoDisconnectObject);
    return function ? function(object, reserved) : E_NOTIMPL;
}

WINOLEAPI CreateStreamOnHGlobal(HGLOBAL block, WINBOOL deleteOnRelease, LPSTREAM* stream)
{
    LUMI_BIND(Ole32, CreateStreamOnHGlobal);
    if (function) return function(block, deleteOnRelease, stream);
    if (stream) *stream = nullptr;
    return E_NOTIMPL;
}

// oleaut32: no string is allocated; VARIANTs are still made empty.

WINOLEAUTAPI_(BSTR) SysAllocString(const OLECHAR* text)
{
    LUMI_BIND(OleAut32, SysAllocString);
    return function ? function(text) : nullptr;
}

WINOLEAUTAPI_(BSTR) SysAllocStringLen(const OLECHAR* text, UINT length)
{
    LUMI_BIND(OleAut32, SysAllocStringLen);
    return function ? function(text, length) : nullptr;
}

WINOLEAUTAPI_(void) SysFreeString(BSTR text)
{
    LUMI_BIND(OleAut32, SysFreeString);
    if (function) function(text);
}

WINOLEAUTAPI_(UINT) SysStringLen(BSTR text)
{
    LUMI_BIND(OleAut32, SysStringLen);
    return function ? function(text) : 0;
}

WINOLEAUTAPI_(void) VariantInit(VARIANTARG* variant)
{
    LUMI_BIND(OleAut32, VariantInit);
    if (function) function(variant);
    else if (variant) variant->vt = VT_EMPTY;
}

// shell32: nothing is opened or shown.

SHSTDAPI_(HINSTANCE) ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                                   INT show)
{
    LUMI_BIND(Shell32, ShellExecuteW);
    return function ? function(owner, verb, file, parameters, folder, show)
                    : reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_DLLNOTFOUND));
}

SHSTDAPI_(WINBOOL) Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data)
{
    LUMI_BIND(Shell32, Shell_NotifyIconW);
    return function ? function(message, data) : FALSE;
}

SHSTDAPI_(LPWSTR*) CommandLineToArgvW(LPCWSTR commandLine, int* count)
{
    LUMI_BIND(Shell32, CommandLineToArgvW);
    if (function) return function(commandLine, count);
    if (count) *count = 0;
    return nullptr;
}

#undef LUMI_BIND
