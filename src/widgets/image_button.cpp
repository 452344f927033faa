#include "widgets/image_button.h"

#include "widgets/dpi.h"
#include "widgets/mem_dc.h"

namespace widgets {
namespace {

constexpr DWORD kHoverTimeMs = 1;

// Red, green and blue become 1.05 c + 0.05; alpha is unchanged.
const Gdiplus::ColorMatrix kBrighten = {{
    {1.05f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.05f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.05f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
    {0.05f, 0.05f, 0.05f, 0.0f, 1.0f},
}};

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

CCGdipButton::~CCGdipButton()
{
    m_pImage.reset();
}

BOOL CCGdipButton::SetImageResource(UINT id)
{
    m_nImageId = id;
    m_pImage = std::make_unique<CGdiPlusBitmapResource>();
    if (m_pImage->LoadFromResource(ArtResourceForDpi(id, m_nDpi, &m_nArtScale))) return TRUE;
    m_nArtScale = 1;
    return m_pImage->LoadFromResource(id);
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
    if (m_pImage) SetImageResource(m_nImageId);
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
    if (m_bBuilt || !m_pImage) return;
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    const SIZE size{client.right, client.bottom};
    CCMemDC scratch(dc, client);
    Gdiplus::Graphics graphics(scratch.GetSafeHdc());

    if (!m_dcBackground) CaptureBackground(size);

    Gdiplus::Bitmap* picture = m_pImage->Get();
    // Each look starts from the captured background, gets the picture drawn
    // over it and is kept in its own surface.
    const auto compose = [&](Surface& surface, auto&& draw) {
        ::BitBlt(scratch, 0, 0, size.cx, size.cy, m_dcBackground.dc, 0, 0, SRCCOPY);
        if (picture) draw(*picture);
        graphics.Flush(Gdiplus::FlushIntentionSync);
        surface.Create(scratch, size);
        ::BitBlt(surface.dc, 0, 0, size.cx, size.cy, scratch, 0, 0, SRCCOPY);
    };
    // Every look draws the picture at its size in pixels scaled to the DPI:
    // drawn at a point, GDI+ would scale it by the screen's DPI over the
    // picture's own.
    if (m_nDpi != kBaseDpi) graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    const auto drawAt = [&](Gdiplus::Bitmap& p, INT x, INT y, const Gdiplus::ImageAttributes* attributes) {
        const INT w = static_cast<INT>(p.GetWidth()), h = static_cast<INT>(p.GetHeight());
        graphics.DrawImage(&p, Gdiplus::Rect(ScaleForDpi(x, m_nDpi), ScaleForDpi(y, m_nDpi),
                                             ScaleForDpi(w / m_nArtScale, m_nDpi), ScaleForDpi(h / m_nArtScale, m_nDpi)),
                           0, 0, w, h, Gdiplus::UnitPixel, attributes);
    };
    if (!m_dcNormal) {
        compose(m_dcNormal, [&](Gdiplus::Bitmap& p) { drawAt(p, 0, 0, nullptr); });
        if (!m_dcPressed) compose(m_dcPressed, [&](Gdiplus::Bitmap& p) { drawAt(p, 1, 1, nullptr); });
        if (!m_dcHot) {
            compose(m_dcHot, [&](Gdiplus::Bitmap& p) {
                Gdiplus::ImageAttributes brighten;
                brighten.SetColorMatrix(&kBrighten);
                drawAt(p, 0, 0, &brighten);
            });
        }
    }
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
