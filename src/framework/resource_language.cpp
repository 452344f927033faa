/*
 * Looks resources up in the chosen language, else in any language, in the resource module, and
 * locks them for dialogs, menus and strings.
 */
#include "framework/resource_language.h"

#include "framework/app.h"

namespace fw {
namespace {

// 0 skips the language lookup and uses FindResourceW alone.
LANGID g_language = 0;

const void* LockedResource(HRSRC resource, DWORD* size = nullptr)
{
    if (!resource) return nullptr;
    HGLOBAL loaded = ::LoadResource(App::ResourceModule(), resource);
    // *size is set even when the load fails, so callers check the returned pointer first.
    if (size) *size = ::SizeofResource(App::ResourceModule(), resource);
    return loaded ? ::LockResource(loaded) : nullptr;
}

}  // namespace

void SetResourceLanguage(LANGID language)
{
    g_language = language;
}

LANGID ResourceLanguage()
{
    return g_language;
}

HRSRC FindLocalized(const wchar_t* type, UINT id)
{
    HMODULE module = App::ResourceModule();
    HRSRC found = nullptr;
    if (g_language) found = ::FindResourceExW(module, type, MAKEINTRESOURCEW(id), g_language);
    return found ? found : ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
}

const DLGTEMPLATE* LocalizedDialog(UINT id)
{
    return static_cast<const DLGTEMPLATE*>(LockedResource(FindLocalized(RT_DIALOG, id)));
}

HMENU LoadLocalizedMenu(UINT id)
{
    const void* menu = LockedResource(FindLocalized(RT_MENU, id));
    return menu ? ::LoadMenuIndirectW(menu) : nullptr;
}

// A string table block holds 16 counted UTF-16 strings; string `id` is entry
// id % 16 of block id / 16 + 1.
std::wstring LoadText(UINT id)
{
    DWORD size = 0;
    // E.g. id 35 reads block 3 (35 / 16 + 1) and skips 3 entries (35 % 16), each a length word
    // followed by that many characters.
    auto* entry = static_cast<const WCHAR*>(LockedResource(FindLocalized(RT_STRING, id / 16 + 1), &size));
    if (!entry) return {};
    const WCHAR* end = entry + size / sizeof(WCHAR);
    for (UINT i = 0; i < id % 16 && entry < end; ++i) entry += 1 + *entry;
    // A block shorter than its entries claim gives an empty string rather than a read past its
    // end.
    if (entry >= end || entry + 1 + *entry > end) return {};
    return std::wstring(entry + 1, *entry);
}

}  // namespace fw
