#include "widgets/shaped_window.h"

#include <vector>

#include "framework/app.h"
#include "framework/gdi.h"
#include "widgets/dpi_scale.h"
#include "widgets/mask_runs.h"

namespace widgets {
namespace {

constexpr int kPlacementFromRight = 700;
constexpr WPARAM kMoveByCaption = SC_MOVE | HTCAPTION;

}  // namespace

// The mask is read in one go and the region built in one call: a pixel at a
// time costs tens of milliseconds at start for the panel's mask alone.
bool ShapeToMask(HBITMAP mask, HDC windowDC, HWND hwnd)
{
    // Without a mask there is no shape: the window keeps its form.
    const SIZE size = fw::BitmapSize(mask);
    if (size.cx <= 0 || size.cy <= 0) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(size.cx) * size.cy);
    BITMAPINFO info = fw::TopDownBitmapInfo(size);
    if (::GetDIBits(windowDC, mask, 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS) != size.cy) return false;

    const std::vector<MaskRun> runs = MaskRuns(pixels.data(), size.cx, size.cy);
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(runs.size());
    header->rcBound = RECT{0, 0, size.cx, size.cy};
    auto* rects = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
    for (size_t i = 0; i < runs.size(); ++i) rects[i] = RECT{runs[i].left, runs[i].y, runs[i].right, runs[i].y + 1};
    fw::Region region(::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                        reinterpret_cast<const RGNDATA*>(data.data())));
    // From here on the system owns the region. A hidden window (the panel
    // and the popup while they are made) has nothing to redraw: a redraw
    // would cost the start time.
    if (region && ::SetWindowRgn(hwnd, region, ::IsWindowVisible(hwnd))) region.release();
    return true;
}

void SetRegionFromMask(HBITMAP mask, HDC windowDC, HWND hwnd, int dpi)
{
    // Without a mask there is no shape: the window keeps its form and place.
    if (!ShapeToMask(mask, windowDC, hwnd)) return;
    const SIZE size = fw::BitmapSize(mask);
    const int x = ::GetSystemMetrics(SM_CXSCREEN) - ScaleForDpi(kPlacementFromRight, dpi);
    const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2 - size.cy / 2;
    // Laying a window out does not activate it.
    ::SetWindowPos(hwnd, HWND_TOP, x, y, size.cx, size.cy, SWP_NOACTIVATE);
}

BOOL PaintSkin(HDC dc, HWND hwnd, UINT skinId)
{
    fw::Bitmap skin(::LoadBitmapW(fw::App::ResourceModule(), MAKEINTRESOURCEW(skinId)));
    return PaintSkin(dc, hwnd, skin.get());
}

BOOL PaintSkin(HDC dc, HWND hwnd, HBITMAP skin)
{
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    // Nothing to paint: report the background as not erased.
    if (!skin) return FALSE;
    fw::MemoryDC skinDC(dc);
    fw::Selection selected(skinDC, skin);
    ::BitBlt(dc, 0, 0, window.right - window.left, window.bottom - window.top, skinDC, 0, 0, SRCCOPY);
    return TRUE;
}

LRESULT BodyAsCaption(LRESULT defaultHitTest)
{
    return defaultHitTest == HTCLIENT ? HTCAPTION : defaultHitTest;
}

void DragWithMouse(HWND hwnd)
{
    ::SendMessageW(hwnd, WM_SYSCOMMAND, kMoveByCaption, 0);
}

}  // namespace widgets
