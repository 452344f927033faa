#include "widgets/bitmap_slider.h"

#include <windowsx.h>

#include "framework/app.h"
#include "widgets/dpi.h"
#include "widgets/mem_dc.h"

namespace widgets {
namespace {

constexpr DWORD kPatternAnd = 0x00A000C9;  // destination AND pattern
// The knob's focus frame in high contrast: pixels outside the thumb, and thick.
constexpr int kFocusGap = 1;
constexpr int kFocusWidth = 2;

bool HighContrastOn()
{
    HIGHCONTRASTW contrast{sizeof contrast, 0, nullptr};
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

HBITMAP LoadAppBitmap(UINT id, int dpi)
{
    return LoadBitmapForDpi(id, dpi);
}

// Copies `bitmap`'s block at (sx, sy) to (x, y) of `dest` through `scratch`.
void Blit(HDC dest, int x, int y, int w, int h, HDC scratch, HBITMAP bitmap, int sx, int sy, DWORD rop)
{
    fw::Selection selected(scratch, bitmap);
    ::BitBlt(dest, x, y, w, h, scratch, sx, sy, rop);
}

bool StepForKey(WPARAM key, SliderStep* step)
{
    switch (key) {
    case VK_PRIOR: *step = SliderStep::PageBack; return true;
    case VK_NEXT:  *step = SliderStep::PageForward; return true;
    case VK_END:   *step = SliderStep::ToMaximum; return true;
    case VK_HOME:  *step = SliderStep::ToMinimum; return true;
    case VK_LEFT:
    case VK_UP:    *step = SliderStep::LineBack; return true;
    case VK_RIGHT:
    case VK_DOWN:  *step = SliderStep::LineForward; return true;
    }
    return false;
}

}  // namespace

// The mask is 1 (white) where the thumb has its top-left colour and 0
// elsewhere; those transparent pixels are then cleared to black in the thumb
// itself, so that drawing is a mask AND followed by a thumb OR.
bool CBitmapSlider::Thumb::Load(UINT id, int dpi)
{
    Reset();
    picture.reset(LoadAppBitmap(id, dpi));
    if (!picture) return false;
    const SIZE size = fw::BitmapSize(picture);
    mask.reset(::CreateBitmap(size.cx, size.cy, 1, 1, nullptr));

    fw::MemoryDC thumbDC(nullptr), maskDC(nullptr);
    fw::Selection thumbSelected(thumbDC, picture), maskSelected(maskDC, mask);
    // The fourth byte of a 32-bit picture is no part of its colour, yet
    // Wine's GDI compares it when converting to monochrome: AND it away with
    // a white pattern so that the mask follows the colours alone.
    {
        fw::Selection white(thumbDC, ::GetStockObject(WHITE_BRUSH));
        ::PatBlt(thumbDC, 0, 0, size.cx, size.cy, kPatternAnd);
    }
    ::SetBkColor(thumbDC, ::GetPixel(thumbDC, 0, 0));
    ::BitBlt(maskDC, 0, 0, size.cx, size.cy, thumbDC, 0, 0, SRCCOPY);
    ::SetTextColor(thumbDC, RGB(255, 255, 255));
    ::SetBkColor(thumbDC, RGB(0, 0, 0));
    ::BitBlt(thumbDC, 0, 0, size.cx, size.cy, maskDC, 0, 0, SRCAND);
    return true;
}

void CBitmapSlider::Thumb::Reset()
{
    mask.reset();
    picture.reset();
}

BOOL CBitmapSlider::SetChannelBitmaps(UINT normalId, UINT activeId)
{
    // A failed load leaves no channel to draw, not a half-deleted one.
    m_bmChannel.reset(LoadAppBitmap(normalId, m_nDpi));
    m_bmChannelActive.reset(m_bmChannel ? LoadAppBitmap(activeId, m_nDpi) : nullptr);
    if (!m_bmChannelActive) {
        m_bmChannel.reset();
        m_bChannelLoaded = FALSE;
        return FALSE;
    }
    const SIZE size = fw::BitmapSize(m_bmChannel);
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    ::SetWindowPos(hwnd(), nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
    ::GetClientRect(hwnd(), &m_rcClient);
    m_bChannelLoaded = TRUE;
    return TRUE;
}

BOOL CBitmapSlider::SetThumbBitmaps(UINT normalId, UINT activeId)
{
    // A failed load leaves no thumb to draw, not a half-deleted one.
    if (!m_thumb.Load(normalId, m_nDpi) || !m_thumbActive.Load(activeId, m_nDpi)) {
        m_thumb.Reset();
        m_thumbActive.Reset();
        m_bThumbLoaded = FALSE;
        return FALSE;
    }
    const SIZE size = fw::BitmapSize(m_thumb.picture);
    m_nThumbWidth = size.cx;
    m_nThumbHeight = size.cy;
    if (!m_bChannelLoaded) {
        ::GetClientRect(hwnd(), &m_rcClient);
        m_nWidth = m_rcClient.right - m_rcClient.left;
        m_nHeight = m_rcClient.bottom - m_rcClient.top;
    }
    m_bThumbLoaded = TRUE;
    return TRUE;
}

void CBitmapSlider::SetRange(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
}

void CBitmapSlider::SetMargins(int left, int top, int right, int bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

void CBitmapSlider::SetPos(int position)
{
    m_nPos = ClampPosition(Geometry(), position);
    Invalidate();
}

SliderGeometry CBitmapSlider::Geometry() const
{
    return SliderGeometry{m_nMin, m_nMax, m_nWidth, m_nThumbWidth, m_nMarginLeft, m_nMarginRight};
}

void CBitmapSlider::Invalidate()
{
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void CBitmapSlider::Notify(UINT message)
{
    ::PostMessageW(::GetParent(hwnd()), message, static_cast<WPARAM>(::GetDlgCtrlID(hwnd())),
                   static_cast<LPARAM>(m_nPos));
}

void CBitmapSlider::DeleteBitmaps()
{
    m_bmChannel.reset();
    m_bmChannelActive.reset();
    m_thumb.Reset();
    m_thumbActive.Reset();
}

LRESULT CBitmapSlider::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND: return TRUE;  // the paint covers everything in one blit
    case WM_PAINT:      OnPaint(); return 0;
    // The class sends double clicks: the second press of a pair is a press.
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN: OnLButtonDown(GET_X_LPARAM(lp)); break;
    case WM_MOUSEMOVE:  OnMouseMove(GET_X_LPARAM(lp)); break;
    case WM_LBUTTONUP:  OnLButtonUp(); break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED: OnCaptureLost(); break;
    case WM_GETDLGCODE: return OnGetDlgCode(wp, lp);
    case WM_KEYDOWN:    OnKeyDown(wp); break;
    case WM_KILLFOCUS:
    case WM_SETFOCUS:   return OnFocusChange(msg, wp, lp);
    case WM_DESTROY:    return OnDestroy(wp, lp);
    case WM_GETOBJECT: {
        LRESULT object = 0;
        if (m_access.OnGetObject(hwnd(), wp, lp, &object)) return object;
        break;
    }
    }
    return Window::WindowProc(msg, wp, lp);
}

void CBitmapSlider::OnPaint()
{
    fw::PaintDC paint(hwnd());
    CCMemDC surface(paint, &m_rcClient);
    fw::MemoryDC scratch(surface);

    if (m_bChannelLoaded) {
        const int px = CentrePixel();
        Blit(surface, px, 0, m_nWidth - px, m_nHeight, scratch, m_bmChannel, px, 0, SRCCOPY);
        Blit(surface, 0, 0, px, m_nHeight, scratch, m_bmChannelActive, 0, 0, SRCCOPY);
    }
    if (m_bThumbLoaded) {
        const Thumb& thumb = m_bDragging ? m_thumbActive : m_thumb;
        const int x = CentrePixel() - m_nThumbWidth / 2;
        Blit(surface, x, m_nMarginTop, m_nThumbWidth, m_nThumbHeight, scratch, thumb.mask, 0, 0, SRCAND);
        Blit(surface, x, m_nMarginTop, m_nThumbWidth, m_nThumbHeight, scratch, thumb.picture, 0, 0, SRCPAINT);
        if (::GetFocus() == hwnd() && HighContrastOn()) DrawKnobFocus(surface, x);
    }
}

// The skin stays in high contrast; only the keyboard focus must be seen. The
// frame is drawn in the scheme's text colour, inside the control.
void CBitmapSlider::DrawKnobFocus(HDC dc, int thumbLeft) const
{
    RECT frame{thumbLeft - kFocusGap, m_nMarginTop - kFocusGap, thumbLeft + m_nThumbWidth + kFocusGap,
               m_nMarginTop + m_nThumbHeight + kFocusGap};
    ::IntersectRect(&frame, &frame, &m_rcClient);
    HBRUSH brush = ::GetSysColorBrush(COLOR_WINDOWTEXT);
    for (int i = 0; i < kFocusWidth; ++i) {
        ::FrameRect(dc, &frame, brush);
        ::InflateRect(&frame, -1, -1);
    }
}

void CBitmapSlider::OnLButtonDown(int x)
{
    ::SetCapture(hwnd());
    ::SetFocus(hwnd());
    m_bDragging = TRUE;
    m_nGrabOffset = GrabOffset(Geometry(), m_nPos, x);
    OnMouseMove(x);
    Invalidate();
}

void CBitmapSlider::OnMouseMove(int x)
{
    if (!m_bDragging) return;
    const SliderGeometry g = Geometry();
    const int centre = ClampThumbCentre(g, x - m_nGrabOffset);
    if (centre == CentrePixel()) return;
    m_nPos = ClampPosition(g, PixelToPosition(g, centre));
    Invalidate();
    Notify(WM_SLIDER_MOVING);
}

void CBitmapSlider::OnLButtonUp()
{
    // Not dragging before the capture goes, so that its loss is no
    // interrupted drag and this release posts the one WM_SLIDER_MOVED.
    m_bDragging = FALSE;
    ::ReleaseCapture();
    Invalidate();
    Notify(WM_SLIDER_MOVED);
}

// Alt+Tab, a menu or modal loop, or another window's SetCapture took the
// mouse mid-drag: the release will never come here, so the drag ends now
// and the level reached is reported as a release would, once.
void CBitmapSlider::OnCaptureLost()
{
    if (!m_bDragging) return;
    m_bDragging = FALSE;
    Invalidate();
    Notify(WM_SLIDER_MOVED);
}

LRESULT CBitmapSlider::OnGetDlgCode(WPARAM wp, LPARAM lp)
{
    // Tab still moves the focus on; every other key comes to the slider.
    if (::GetKeyState(VK_TAB) < 0) return Default(WM_GETDLGCODE, wp, lp);
    return DLGC_WANTALLKEYS;
}

LRESULT CBitmapSlider::OnFocusChange(UINT msg, WPARAM wp, LPARAM lp)
{
    const LRESULT result = Default(msg, wp, lp);
    Invalidate();
    return result;
}

LRESULT CBitmapSlider::OnDestroy(WPARAM wp, LPARAM lp)
{
    const LRESULT result = Default(WM_DESTROY, wp, lp);
    DeleteBitmaps();
    return result;
}

void CBitmapSlider::MoveAsUser(int position)
{
    SetPos(position);
    Notify(WM_SLIDER_MOVED);
}

void CBitmapSlider::OnKeyDown(WPARAM key)
{
    SliderStep step;
    if (!StepForKey(key, &step)) return;
    SetPos(PositionAfterStep(Geometry(), m_nPos, m_nPage, step));
    Notify(WM_SLIDER_MOVED);
}

}  // namespace widgets
