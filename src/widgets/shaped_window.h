// Captionless windows that look like painted objects: the outline comes from
// a mask bitmap, the background from a skin bitmap, and the user drags the
// window by its bare body.
#pragma once
#include <windows.h>

namespace widgets {

// Gives `hwnd` the region of the mask's non-black pixels (grey counts as
// inside; only exact black is cut away) and nothing else: the window keeps
// its size and place, for the caller to set in one move. `windowDC` is the
// window's own DC, through which the mask's pixels are read. False, with the
// window left as it is, for a null or invalid mask.
bool ShapeToMask(HBITMAP mask, HDC windowDC, HWND hwnd);

// The same shape; then sizes the window to the mask and
// places it at (screen width - 700, screen height / 2 - mask height / 2),
// the 700 scaled to `dpi` (the mask is drawn at that DPI already), at the
// top of its group, without activating it.
// `windowDC` is the window's own DC, through which the mask's pixels are read.
// A null or invalid mask leaves the window as it is.
void SetRegionFromMask(HBITMAP mask, HDC windowDC, HWND hwnd, int dpi = 96);

// WM_ERASEBKGND: paints skin bitmap `skinId` of the application's resources
// over the window from (0, 0) and returns TRUE (background erased); FALSE
// with nothing painted when the skin cannot be loaded.
BOOL PaintSkin(HDC dc, HWND hwnd, UINT skinId);
// The same with a skin bitmap the window keeps (drawn at its DPI).
BOOL PaintSkin(HDC dc, HWND hwnd, HBITMAP skin);

// WM_NCHITTEST, the hit-test form of dragging: the default result with the
// client area turned into caption, so a press on the bare body moves the
// window.
LRESULT BodyAsCaption(LRESULT defaultHitTest);

// WM_LBUTTONDOWN, the system-command form of dragging: runs the system's
// move loop; returns once the user has released the button.
void DragWithMouse(HWND hwnd);

}  // namespace widgets
