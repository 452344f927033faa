#include "panel/form2.h"

#include <algorithm>

#include "panel/level_mapping.h"
#include "resource.h"

Form2* g_pForm2 = nullptr;

namespace {

constexpr int kFromBottom = 150;

// Layout in window pixels.
constexpr POINT kDialAt{170, 130};
constexpr int kDialShrink = 60;  // drawn 60 pixels smaller than the picture
constexpr int kIconShrink = 10;
const Gdiplus::PointF kPercentAt{210, 160};
const Gdiplus::PointF kWordAt{240, 205};
const Gdiplus::PointF kCaptionAt{193, 235};
constexpr Gdiplus::REAL kPercentPoints = 20;
constexpr Gdiplus::REAL kWordPoints = 15;
constexpr Gdiplus::REAL kCaptionPoints = 9;
constexpr wchar_t kFontFamily[] = L"Arial";
constexpr wchar_t kCaption[] = L"该过滤度适合";
constexpr wchar_t kDay[] = L"白天";
constexpr wchar_t kDusk[] = L"傍晚";
constexpr wchar_t kNight[] = L"晚上";
const Gdiplus::Color kWhite(255, 255, 255, 255);

// The picture scaled once to (width - shrink) x (height - shrink), so that a
// redraw copies it pixel for pixel.
std::unique_ptr<Gdiplus::Bitmap> Scaled(Gdiplus::Bitmap* picture, int shrink)
{
    if (!picture) return nullptr;
    const INT w = static_cast<INT>(picture->GetWidth()) - shrink;
    const INT h = static_cast<INT>(picture->GetHeight()) - shrink;
    if (w <= 0 || h <= 0) return nullptr;
    auto scaled = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppPARGB);
    Gdiplus::Graphics g(scaled.get());
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.DrawImage(picture, Gdiplus::Rect(0, 0, w, h));
    return scaled;
}

// Draws at (x, y) at the picture's own pixel size, whatever its resolution.
void DrawAt(Gdiplus::Graphics& g, Gdiplus::Bitmap* picture, int x, int y)
{
    if (!picture) return;
    g.DrawImage(picture, Gdiplus::Rect(x, y, static_cast<INT>(picture->GetWidth()),
                                       static_cast<INT>(picture->GetHeight())));
}

}  // namespace

Form2::Surface::~Surface()
{
    graphics.reset();
    canvas.reset();
    if (dc && previous && previous != HGDI_ERROR) ::SelectObject(dc, previous);
}

bool Form2::Surface::Create(HDC reference, SIZE size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top-down: row 0 first, as GDI+ expects
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    dib.reset(::CreateDIBSection(reference, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    dc = fw::MemoryDC(reference);
    if (!dib || !dc || !pixels) return false;
    previous = ::SelectObject(dc, dib);
    bits = static_cast<DWORD*>(pixels);
    canvas = std::make_unique<Gdiplus::Bitmap>(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB,
                                               static_cast<BYTE*>(pixels));
    graphics = std::make_unique<Gdiplus::Graphics>(canvas.get());
    return graphics->GetLastStatus() == Gdiplus::Ok;
}

Form2::Form2() : fw::Dialog(IDD_FORM2) {}

Form2::~Form2() = default;

BOOL Form2::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    ::SetWindowLongW(hwnd(), GWL_EXSTYLE, ::GetWindowLongW(hwnd(), GWL_EXSTYLE) | WS_EX_LAYERED);

    const int x = ::GetSystemMetrics(SM_CXSCREEN) - kSize.cx;
    const int y = ::GetSystemMetrics(SM_CYSCREEN) - kSize.cy - kFromBottom;
    ::SetWindowPos(hwnd(), HWND_TOPMOST, x, y, kSize.cx, kSize.cy, SWP_SHOWWINDOW);
    ::GetWindowRect(hwnd(), &m_rcWindow);

    m_blend = BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    LoadPngImage(m_pDial, IDR_PNG_DIAL);
    LoadPngImage(m_pIconDay, IDR_PNG_DAY);
    LoadPngImage(m_pIconDusk, IDR_PNG_DUSK);
    LoadPngImage(m_pIconNight, IDR_PNG_NIGHT);

    m_bHidden = true;
    Redraw(255);
    return TRUE;
}

void Form2::LoadPngImage(widgets::CGdiPlusBitmapResource& image, UINT id)
{
    // A picture that does not load is simply not drawn.
    image.LoadFromResource(id);
}

// Everything that stays the same from one redraw to the next is made once:
// the surface at the first redraw; the pictures at their drawn size, the
// fonts and the brush at the first visible one, so that a start, which only
// draws the tip empty, does not wait for them.
void Form2::PrepareSurface(HDC reference)
{
    const SIZE size{m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
    if (size.cx > 0 && size.cy > 0) m_surface.Create(reference, size);
}

void Form2::PrepareArtwork()
{
    m_pictures.dial = Scaled(m_pDial.Get(), kDialShrink);
    m_pictures.day = Scaled(m_pIconDay.Get(), kIconShrink);
    m_pictures.dusk = Scaled(m_pIconDusk.Get(), kIconShrink);
    m_pictures.night = Scaled(m_pIconNight.Get(), kIconShrink);
    m_fonts.family = std::make_unique<Gdiplus::FontFamily>(kFontFamily);
    m_fonts.percent = std::make_unique<Gdiplus::Font>(m_fonts.family.get(), kPercentPoints, Gdiplus::FontStyleBold,
                                                      Gdiplus::UnitPoint);
    m_fonts.word = std::make_unique<Gdiplus::Font>(m_fonts.family.get(), kWordPoints, Gdiplus::FontStyleBold,
                                                   Gdiplus::UnitPoint);
    m_fonts.caption = std::make_unique<Gdiplus::Font>(m_fonts.family.get(), kCaptionPoints, Gdiplus::FontStyleBold,
                                                      Gdiplus::UnitPoint);
    m_fonts.white = std::make_unique<Gdiplus::SolidBrush>(kWhite);
}

Gdiplus::Bitmap* Form2::IconOfBand() const
{
    switch (panel::BandOfLevel(m_nLevel)) {
    case panel::LevelBand::Day:   return m_pictures.day.get();
    case panel::LevelBand::Dusk:  return m_pictures.dusk.get();
    case panel::LevelBand::Night: return m_pictures.night.get();
    case panel::LevelBand::None:  break;
    }
    return nullptr;
}

const wchar_t* Form2::WordOfBand() const
{
    switch (panel::BandOfLevel(m_nLevel)) {
    case panel::LevelBand::Day:   return kDay;
    case panel::LevelBand::Dusk:  return kDusk;
    case panel::LevelBand::Night: return kNight;
    case panel::LevelBand::None:  break;
    }
    return nullptr;
}

void Form2::DrawContent(Gdiplus::Graphics& g)
{
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    DrawAt(g, m_pictures.dial.get(), kDialAt.x, kDialAt.y);
    g.DrawString(m_strPercent.c_str(), -1, m_fonts.percent.get(), kPercentAt, m_fonts.white.get());
    const wchar_t* word = WordOfBand();
    if (!word) return;  // outside 0..100: the dial and the percentage only
    DrawAt(g, IconOfBand(), m_nIconX, m_nIconY);
    g.DrawString(word, -1, m_fonts.word.get(), kWordAt, m_fonts.white.get());
    g.DrawString(kCaption, -1, m_fonts.caption.get(), kCaptionAt, m_fonts.white.get());
}

bool Form2::Redraw(int opacityPercent)
{
    fw::ClientDC windowDC(hwnd());
    if (!windowDC) return false;
    if (!m_surface.graphics) PrepareSurface(windowDC);

    m_blend.SourceConstantAlpha = panel::ConstantAlphaForOpacity(opacityPercent);
    SIZE size{m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
    if (m_surface.bits) {
        // Every redraw starts from a fully transparent surface.
        std::fill_n(m_surface.bits, static_cast<size_t>(size.cx) * size.cy, 0u);
        if (!m_bHidden) {
            if (!m_fonts.white) PrepareArtwork();
            DrawContent(*m_surface.graphics);
        }
        m_surface.graphics->Flush(Gdiplus::FlushIntentionSync);
    }

    RECT now{};
    ::GetWindowRect(hwnd(), &now);
    POINT destination{now.left, now.top};
    POINT source{0, 0};
    ::UpdateLayeredWindow(hwnd(), windowDC, &destination, &size, m_surface.dc, &source, 0, &m_blend, ULW_ALPHA);
    return true;
}
