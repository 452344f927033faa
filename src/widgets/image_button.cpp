#include "widgets/image_button.h"

#include "widgets/dpi.h"

namespace widgets {
namespace {

constexpr DWORD kHoverTimeMs = 1;

}  // namespace

void CCGdipButton::Surface::Create(HDC compatibleWith, SIZE size)
{
    Reset();
    dc = fw::MemoryDC(compatibleWith);
    bitmap.reset(::CreateCompatibleBitmap(compatibleWith, size.cx, size.cy));
    selected.emplace(dc, bitmap);
}

void CCGdipButton::Surface::Reset()
{
    selected.reset();
    bitmap.reset();
    dc.reset();
}

BOOL CCGdipButton::SetImageResource(UINT id)
{
    m_nImageId = id;
    int artScale = 1;
    const UINT art = ArtResourceForDpi(id, m_nDpi, &artScale);  // before artScale is read
    m_picture = AlphaPicture::FromResource(art, artScale, m_nDpi);
    if (!m_picture && artScale > 1) m_picture = AlphaPicture::FromResource(id, 1, m_nDpi);
    return static_cast<bool>(m_picture);
}

void CCGdipButton::SetDpi(int dpi)
{
    if (dpi == m_nDpi) return;
    m_nDpi = dpi;
    m_pCurrent = nullptr;
    m_dcBackground.Reset();
    m_dcNormal.Reset();
    m_dcPressed.Reset();
    m_dcHot.Reset();
    m_bBuilt = FALSE;
    if (m_nImageId) SetImageResource(m_nImageId);
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void CCGdipButton::OnAttached()
{
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd(), GWL_STYLE);
    ::SetWindowLongPtrW(hwnd(), GWL_STYLE, style | BS_OWNERDRAW);
    ::SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CCGdipButton::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND:    return TRUE;
    case WM_MOUSEMOVE:     OnMouseMove(); break;
    case WM_MOUSELEAVE:    return OnMouseLeave();
    case WM_MOUSEHOVER:    return OnMouseHover();
    // A double click acts as a second click.
    case WM_LBUTTONDBLCLK: return Default(WM_LBUTTONDOWN, wp, lp);
    case WM_GETOBJECT: {
        LRESULT object = 0;
        if (m_access.OnGetObject(hwnd(), wp, lp, &object)) return object;
        break;
    }
    }
    return Window::WindowProc(msg, wp, lp);
}

bool CCGdipButton::OnReflectedMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_CTLCOLORBTN:
        // No brush of our own: the parent's colour handling goes on.
        BuildSurfaces(reinterpret_cast<HDC>(wp));
        return false;
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        *result = TRUE;
        return true;
    }
    return false;
}

SIZE CCGdipButton::ClientSize() const
{
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    return SIZE{client.right, client.bottom};
}

// The button's first paint may come before its parent has painted, for
// instance when the button takes the focus as the parent is shown, or while
// another window covers the parent: the screen then holds no background
// worth copying. So the parent paints its background into the surface
// itself, shifted so that the part under the button lands at (0, 0); only a
// parent that paints no background of its own is copied from its DC.
void CCGdipButton::CaptureBackground(SIZE size)
{
    HWND parent = ::GetParent(hwnd());
    fw::ClientDC parentDC(parent);
    RECT window{};
    ::GetWindowRect(hwnd(), &window);
    POINT topLeft{window.left, window.top};
    ::ScreenToClient(parent, &topLeft);
    m_dcBackground.Create(parentDC, size);

    POINT origin{};
    ::SetViewportOrgEx(m_dcBackground.dc, -topLeft.x, -topLeft.y, &origin);
    const bool painted = ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_dcBackground.dc.get()), 0);
    ::SetViewportOrgEx(m_dcBackground.dc, origin.x, origin.y, nullptr);
    if (!painted) ::BitBlt(m_dcBackground.dc, 0, 0, size.cx, size.cy, parentDC, topLeft.x, topLeft.y, SRCCOPY);
}

void CCGdipButton::BuildSurfaces(HDC dc)
{
    if (m_bBuilt || !m_nImageId) return;
    const SIZE size = ClientSize();
    if (!m_dcBackground) CaptureBackground(size);

    // Each look starts from the captured background and gets the picture
    // blended over it.
    const auto compose = [&](Surface& surface, const AlphaPicture& picture, POINT at) {
        surface.Create(dc, size);
        ::BitBlt(surface.dc, 0, 0, size.cx, size.cy, m_dcBackground.dc, 0, 0, SRCCOPY);
        picture.Draw(surface.dc, at);
    };
    const int shift = ScaleForDpi(1, m_nDpi);
    compose(m_dcNormal, m_picture, POINT{0, 0});
    compose(m_dcPressed, m_picture, POINT{shift, shift});
    compose(m_dcHot, m_picture.Brightened(), POINT{0, 0});
    if (!m_pCurrent) m_pCurrent = &m_dcNormal;
    m_bBuilt = TRUE;
}

void CCGdipButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.itemState & ODS_SELECTED) m_pCurrent = &m_dcPressed;
    else if (m_bHovering) m_pCurrent = &m_dcHot;
    else m_pCurrent = &m_dcNormal;
    if (!*m_pCurrent) return;
    const SIZE size = ClientSize();
    ::BitBlt(item.hDC, 0, 0, size.cx, size.cy, m_pCurrent->dc, 0, 0, SRCCOPY);
}

void CCGdipButton::OnMouseMove()
{
    if (m_bTracking) return;
    TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, hwnd(), kHoverTimeMs};
    m_bTracking = ::TrackMouseEvent(&track);
}

LRESULT CCGdipButton::OnMouseLeave()
{
    m_bTracking = FALSE;
    m_bHovering = FALSE;
    ::InvalidateRect(hwnd(), nullptr, TRUE);
    return 0;
}

LRESULT CCGdipButton::OnMouseHover()
{
    m_bHovering = TRUE;
    ::InvalidateRect(hwnd(), nullptr, TRUE);
    return 0;
}

}  // namespace widgets
