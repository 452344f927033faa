#include "widgets/shaped_window.h"

#include "framework/app.h"
#include "framework/gdi.h"

namespace widgets {
namespace {

constexpr int kPlacementFromRight = 700;
constexpr WPARAM kMoveByCaption = SC_MOVE | HTCAPTION;
constexpr COLORREF kOutside = RGB(0, 0, 0);

}  // namespace

void SetRegionFromMask(HBITMAP mask, HDC windowDC, HWND hwnd)
{
    // Without a mask there is no shape: the window keeps its form and place.
    const SIZE size = fw::BitmapSize(mask);
    if (size.cx <= 0 || size.cy <= 0) return;
    fw::MemoryDC maskDC(windowDC);
    fw::Selection selected(maskDC, mask);

    // The rectangles of one row never overlap, so XOR-combining them is
    // their union.
    fw::Region region(::CreateRectRgn(0, 0, 0, 0));
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx;) {
            if (::GetPixel(maskDC, x, y) == kOutside) { ++x; continue; }
            const int start = x;
            while (x < size.cx && ::GetPixel(maskDC, x, y) != kOutside) ++x;
            fw::Region run(::CreateRectRgn(start, y, x, y + 1));
            ::CombineRgn(region, region, run, RGN_XOR);
        }
    }
    // From here on the system owns the region.
    if (::SetWindowRgn(hwnd, region, TRUE)) region.release();

    const int x = ::GetSystemMetrics(SM_CXSCREEN) - kPlacementFromRight;
    const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2 - size.cy / 2;
    ::SetWindowPos(hwnd, HWND_TOP, x, y, size.cx, size.cy, 0);
}

BOOL PaintSkin(HDC dc, HWND hwnd, UINT skinId)
{
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    fw::Bitmap skin(::LoadBitmapW(fw::App::ResourceModule(), MAKEINTRESOURCEW(skinId)));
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
