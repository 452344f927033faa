// The language the program's resources are taken in. Every text resource
// exists in Simplified Chinese and in English (LANGUAGE blocks of the one
// resource script); the chosen language is looked up first, then whatever
// FindResource finds (the pictures exist once, in one language). Explicit
// look-ups with FindResourceEx work on every thread and everywhere Win32
// runs, where the thread UI language would have to be set on each thread.
#pragma once
#include <windows.h>

#include <string>

namespace fw {

// Set once at start, before any window exists; 0 means "as FindResource
// finds it".
void SetResourceLanguage(LANGID language);
LANGID ResourceLanguage();

// The resource `id` of `type` in the chosen language, else in any language.
HRSRC FindLocalized(const wchar_t* type, UINT id);
// A dialog template in the chosen language, or nullptr.
const DLGTEMPLATE* LocalizedDialog(UINT id);
// A new menu from the menu template in the chosen language, or nullptr.
HMENU LoadLocalizedMenu(UINT id);
// A string of the string table in the chosen language; empty when missing.
std::wstring LoadText(UINT id);

}  // namespace fw
