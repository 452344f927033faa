/*
 * Makes the popup text's font for a given DPI by scaling its base pixel height.
 */
#include "tray/warning_text.h"

namespace tray {

namespace {
constexpr int kFontPixels = 15;
}  // namespace

HFONT CreateWarningFont(int dpi)
{
    // A positive height is a cell height in pixels; width 0 lets GDI derive the width.
    return ::CreateFontW(widgets::ScaleForDpi(kFontPixels, dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                         ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
}

}  // namespace tray
