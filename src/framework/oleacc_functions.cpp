// The two functions of oleacc.dll the widgets use to answer screen readers,
// defined here in place of its import library: oleacc.dll is no DLL the
// loader knows, so a copy planted beside the exe would be loaded in its
// place. It is loaded from the system folder at the first call; without it
// screen readers get no objects of ours and the program goes on.
#include <windows.h>
#include <oleacc.h>

#include "framework/system_library.h"

namespace {

HMODULE Oleacc()
{
    static const HMODULE module = fw::LoadSystemLibrary(L"oleacc.dll");
    return module;
}

}  // namespace

STDAPI_(LRESULT) LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk)
{
    using Function = LRESULT(STDAPICALLTYPE*)(REFIID, WPARAM, LPUNKNOWN);
    static const auto function = fw::SystemFunction<Function>(Oleacc(), "LresultFromObject");
    return function ? function(riid, wParam, punk) : E_NOTIMPL;
}

STDAPI AccessibleObjectFromWindow(HWND hwnd, DWORD dwId, REFIID riid, void** ppvObject)
{
    using Function = HRESULT(STDAPICALLTYPE*)(HWND, DWORD, REFIID, void**);
    static const auto function = fw::SystemFunction<Function>(Oleacc(), "AccessibleObjectFromWindow");
    if (!function) {
        if (ppvObject) *ppvObject = nullptr;
        return E_NOTIMPL;
    }
    return function(hwnd, dwId, riid, ppvObject);
}
