// The warning popup's text: where it sits and the font it is drawn in, at
// any DPI. Shared by the popup and the tests that check every language's
// text fits it.
#pragma once
#include <windows.h>

#include "widgets/dpi_scale.h"

namespace tray {

// The text control's box at 96 DPI, in pixels from the popup's corner.
constexpr widgets::Box kWarningTextBox{12, 11, 173, 14};

// Arial, 15 pixels at 96 DPI, bold, Swiss family; the caller owns it.
HFONT CreateWarningFont(int dpi);

}  // namespace tray
