#include "panel/form2.h"

#include <algorithm>

#include "framework/resource_language.h"
#include "panel/level_mapping.h"
#include "resource.h"
#include "widgets/dpi.h"
#include "widgets/gdiplus_session.h"

Form2* g_pForm2 = nullptr;

namespace {

constexpr int kFullOpacity = 100;

// Layout in window pixels at 96 DPI.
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
const Gdiplus::Color kWhite(255, 255, 255, 255);
// Room left around the pixels an element touches, so that antialiased edges
// are inside its box.
constexpr LONG kPatchMargin = 2;
constexpr std::size_t kMaxPercentPatches = 256;

// The picture scaled once to (width - shrink) x (height - shrink), so that a
// redraw copies it pixel for pixel.
// At another DPI than 96 that size is scaled to it, with high quality, from
// the picture made at artScale times its size at 96 DPI.
std::unique_ptr<Gdiplus::Bitmap> ScaledPicture(Gdiplus::Bitmap* picture, int shrink, int dpi, int artScale)
{
    if (!picture) return nullptr;
    const INT w = widgets::ScaleForDpi(static_cast<INT>(picture->GetWidth()) / artScale - shrink, dpi);
    const INT h = widgets::ScaleForDpi(static_cast<INT>(picture->GetHeight()) / artScale - shrink, dpi);
    if (w <= 0 || h <= 0) return nullptr;
    auto scaled = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppPARGB);
    Gdiplus::Graphics g(scaled.get());
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    if (widgets::UsableDpi(dpi) != widgets::kBaseDpi)
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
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

bool Overlap(const RECT& a, const RECT& b)
{
    RECT both;
    return ::IntersectRect(&both, &a, &b) != FALSE;
}

}  // namespace

Form2::Surface::~Surface()
{
    Reset();
}

void Form2::Surface::Reset()
{
    graphics.reset();
    canvas.reset();
    if (dc && previous && previous != HGDI_ERROR) ::SelectObject(dc, previous);
    previous = nullptr;
    bits = nullptr;
    dc.reset();
    dib.reset();
}

bool Form2::Surface::Create(HDC reference, SIZE size)
{
    void* pixels = nullptr;
    dib.reset(fw::CreateTopDownDib(reference, size, &pixels));
    dc = fw::MemoryDC(reference);
    if (!dib || !dc) return false;
    previous = ::SelectObject(dc, dib);
    bits = static_cast<DWORD*>(pixels);
    canvas = std::make_unique<Gdiplus::Bitmap>(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB,
                                               static_cast<BYTE*>(pixels));
    graphics = std::make_unique<Gdiplus::Graphics>(canvas.get());
    return graphics->GetLastStatus() == Gdiplus::Ok;
}

Form2::Form2()
    : fw::Dialog(IDD_FORM2),
      m_texts{fw::LoadText(IDS_TIP_CAPTION), fw::LoadText(IDS_TIP_DAY), fw::LoadText(IDS_TIP_DUSK),
              fw::LoadText(IDS_TIP_NIGHT)}
{
}

Form2::~Form2() = default;

BOOL Form2::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    // The tip is drawn with GDI+ from its first redraw on.
    widgets::StartGdiPlus();
    ::SetWindowLongW(hwnd(), GWL_EXSTYLE, ::GetWindowLongW(hwnd(), GWL_EXSTYLE) | WS_EX_LAYERED);
    widgets::KeepOwnLayoutOnDpiChange(hwnd());
    m_nDpi = widgets::DpiOfWindow(hwnd());

    const SIZE size = ScaledSize();
    const int x = ::GetSystemMetrics(SM_CXSCREEN) - size.cx;
    const int y = ::GetSystemMetrics(SM_CYSCREEN) - size.cy - Scaled(kFromBottom);
    ::SetWindowPos(hwnd(), HWND_TOPMOST, x, y, size.cx, size.cy, SWP_SHOWWINDOW);
    ::GetWindowRect(hwnd(), &m_rcWindow);

    m_blend = BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    LoadPictures();

    m_bHidden = true;
    Redraw(255);
    return TRUE;
}

LRESULT Form2::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DPICHANGED) {
        const auto* suggested = reinterpret_cast<const RECT*>(lp);
        SetDpi(LOWORD(wp));
        if (suggested) ::SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top, 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    return fw::Dialog::WindowProc(msg, wp, lp);
}

void Form2::SetDpi(int dpi)
{
    dpi = widgets::UsableDpi(dpi);
    if (dpi == m_nDpi) return;
    m_nDpi = dpi;
    // Everything made for the old size goes; the next redraw makes it anew.
    m_cache = Cache{};
    m_fonts = Fonts{};
    m_pictures = Pictures{};
    m_surface.Reset();
    LoadPictures();
    const SIZE size = ScaledSize();
    ::SetWindowPos(hwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetWindowRect(hwnd(), &m_rcWindow);
    Redraw(kFullOpacity);
}

SIZE Form2::ScaledSize() const
{
    return SIZE{Scaled(kSize.cx), Scaled(kSize.cy)};
}

int Form2::Scaled(int pixels) const
{
    return widgets::ScaleForDpi(pixels, m_nDpi);
}

Gdiplus::PointF Form2::Scaled(const Gdiplus::PointF& at) const
{
    const Gdiplus::REAL factor = static_cast<Gdiplus::REAL>(m_nDpi) / widgets::kBaseDpi;
    return Gdiplus::PointF(at.X * factor, at.Y * factor);
}

// The pictures made for the DPI: at 100 % up to 96 DPI, at 200 % above.
void Form2::LoadPictures()
{
    m_nArtScale = widgets::ArtScaleForDpi(m_nDpi, widgets::kLargestArtScale);
    LoadPngImage(m_pDial, IDR_PNG_DIAL);
    LoadPngImage(m_pIconDay, IDR_PNG_DAY);
    LoadPngImage(m_pIconDusk, IDR_PNG_DUSK);
    LoadPngImage(m_pIconNight, IDR_PNG_NIGHT);
}

void Form2::LoadPngImage(widgets::CGdiPlusBitmapResource& image, UINT id)
{
    // A picture that does not load is simply not drawn.
    int artScale = 1;
    image.LoadFromResource(widgets::ArtResourceForDpi(id, m_nDpi, &artScale));
}

// Everything that stays the same from one redraw to the next is made once:
// the surface at the first redraw; the pictures at their drawn size, the
// fonts, the brush and the cached content at the first visible one, so that
// a start, which only draws the tip empty, does not wait for them.
void Form2::PrepareSurface(HDC reference)
{
    const SIZE size{m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
    if (size.cx > 0 && size.cy > 0) m_surface.Create(reference, size);
}

void Form2::PrepareArtwork()
{
    m_pictures.dial = ScaledPicture(m_pDial.Get(), kDialShrink, m_nDpi, m_nArtScale);
    m_pictures.day = ScaledPicture(m_pIconDay.Get(), kIconShrink, m_nDpi, m_nArtScale);
    m_pictures.dusk = ScaledPicture(m_pIconDusk.Get(), kIconShrink, m_nDpi, m_nArtScale);
    m_pictures.night = ScaledPicture(m_pIconNight.Get(), kIconShrink, m_nDpi, m_nArtScale);
    // In pixels at the window's DPI: in points, GDI+ would take the
    // system's DPI, whatever display the tip is on.
    const auto font = [this](Gdiplus::REAL points) {
        return std::make_unique<Gdiplus::Font>(m_fonts.family.get(), widgets::PointsToPixels(points, m_nDpi),
                                               Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    };
    m_fonts.family = std::make_unique<Gdiplus::FontFamily>(kFontFamily);
    m_fonts.percent = font(kPercentPoints);
    m_fonts.word = font(kWordPoints);
    m_fonts.caption = font(kCaptionPoints);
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
    case panel::LevelBand::Day:   return m_texts.day.c_str();
    case panel::LevelBand::Dusk:  return m_texts.dusk.c_str();
    case panel::LevelBand::Night: return m_texts.night.c_str();
    case panel::LevelBand::None:  break;
    }
    return nullptr;
}

// The dial on a clear surface, and the caption over it, are the same in
// every frame: they are drawn once here.
void Form2::PrepareCache()
{
    m_surface.graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    const std::size_t count = PixelCount();
    std::fill_n(m_surface.bits, count, 0u);
    DrawAt(*m_surface.graphics, m_pictures.dial.get(), Scaled(kDialAt.x), Scaled(kDialAt.y));
    m_surface.graphics->Flush(Gdiplus::FlushIntentionSync);
    m_cache.dial.assign(m_surface.bits, m_surface.bits + count);
    m_cache.caption = MakePatch([this] { DrawText(m_texts.caption.c_str(), m_fonts.caption.get(), Scaled(kCaptionAt)); });
}

// Uses the surface as scratch: call it before a frame is put together.
template <class Draw>
Form2::Patch Form2::MakePatch(Draw draw)
{
    const std::size_t count = PixelCount();
    const LONG width = m_rcWindow.right - m_rcWindow.left;
    const LONG height = m_rcWindow.bottom - m_rcWindow.top;
    // Where the element touches anything at all: drawn alone on a clear surface.
    std::fill_n(m_surface.bits, count, 0u);
    draw();
    m_surface.graphics->Flush(Gdiplus::FlushIntentionSync);
    RECT touched{width, height, 0, 0};
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            if (m_surface.bits[y * width + x] >> 24) {
                touched.left = std::min(touched.left, x);
                touched.top = std::min(touched.top, y);
                touched.right = std::max(touched.right, x + 1);
                touched.bottom = std::max(touched.bottom, y + 1);
            }
    Patch patch;
    if (::IsRectEmpty(&touched)) return patch;
    ::InflateRect(&touched, kPatchMargin, kPatchMargin);
    const RECT whole{0, 0, width, height};
    ::IntersectRect(&patch.box, &touched, &whole);

    // What it leaves in that box when drawn straight over the dial.
    std::copy(m_cache.dial.begin(), m_cache.dial.end(), m_surface.bits);
    draw();
    m_surface.graphics->Flush(Gdiplus::FlushIntentionSync);
    for (LONG y = patch.box.top; y < patch.box.bottom; ++y)
        patch.pixels.insert(patch.pixels.end(), m_surface.bits + y * width + patch.box.left,
                            m_surface.bits + y * width + patch.box.right);
    return patch;
}

void Form2::Paste(const Patch& patch)
{
    const LONG width = m_rcWindow.right - m_rcWindow.left;
    const LONG boxWidth = patch.box.right - patch.box.left;
    const DWORD* from = patch.pixels.data();
    for (LONG y = patch.box.top; y < patch.box.bottom; ++y, from += boxWidth)
        std::copy_n(from, boxWidth, m_surface.bits + y * width + patch.box.left);
}

const Form2::Patch& Form2::PercentPatch()
{
    auto found = m_cache.percents.find(m_strPercent);
    if (found != m_cache.percents.end()) return found->second;
    // The panel writes 0% to 100%; any other text only takes room up to a bound.
    if (m_cache.percents.size() >= kMaxPercentPatches) m_cache.percents.clear();
    Patch patch = MakePatch([this] { DrawText(m_strPercent.c_str(), m_fonts.percent.get(), Scaled(kPercentAt)); });
    return m_cache.percents.emplace(m_strPercent, std::move(patch)).first->second;
}

const Form2::Patch& Form2::WordPatch(const wchar_t* word)
{
    auto found = m_cache.words.find(word);
    if (found != m_cache.words.end()) return found->second;
    Patch patch = MakePatch([this, word] { DrawText(word, m_fonts.word.get(), Scaled(kWordAt)); });
    return m_cache.words.emplace(word, std::move(patch)).first->second;
}

void Form2::DrawText(const wchar_t* text, const Gdiplus::Font* font, const Gdiplus::PointF& at)
{
    m_surface.graphics->DrawString(text, -1, font, at, m_fonts.white.get());
}

// In drawing order: the dial, the percentage, the icon, the word, the caption.
// A patch stands for its element only where nothing drawn after the dial
// reaches into its box; otherwise that element is drawn for real, over what
// lies there, so every frame is the same as one drawn element by element.
void Form2::DrawContent()
{
    // Both patches are made first: making one uses the surface.
    const Patch& percent = PercentPatch();
    const wchar_t* word = WordOfBand();
    const Patch* wordPatch = word ? &WordPatch(word) : nullptr;

    std::copy(m_cache.dial.begin(), m_cache.dial.end(), m_surface.bits);
    Paste(percent);
    if (!word) return;  // outside 0..100: the dial and the percentage only

    RECT iconBox{};
    if (Gdiplus::Bitmap* icon = IconOfBand()) {
        const int x = Scaled(m_nIconX), y = Scaled(m_nIconY);
        DrawAt(*m_surface.graphics, icon, x, y);
        m_surface.graphics->Flush(Gdiplus::FlushIntentionSync);
        iconBox = RECT{x, y, x + static_cast<LONG>(icon->GetWidth()), y + static_cast<LONG>(icon->GetHeight())};
        ::InflateRect(&iconBox, kPatchMargin, kPatchMargin);
    }
    if (Overlap(wordPatch->box, percent.box) || Overlap(wordPatch->box, iconBox)) {
        DrawText(word, m_fonts.word.get(), Scaled(kWordAt));
        m_surface.graphics->Flush(Gdiplus::FlushIntentionSync);
    } else {
        Paste(*wordPatch);
    }
    const Patch& caption = m_cache.caption;
    if (Overlap(caption.box, percent.box) || Overlap(caption.box, iconBox) || Overlap(caption.box, wordPatch->box))
        DrawText(m_texts.caption.c_str(), m_fonts.caption.get(), Scaled(kCaptionAt));
    else
        Paste(caption);
}

std::size_t Form2::PixelCount() const
{
    return static_cast<std::size_t>(m_rcWindow.right - m_rcWindow.left) * (m_rcWindow.bottom - m_rcWindow.top);
}

bool Form2::Redraw(int opacityPercent)
{
    fw::ClientDC windowDC(hwnd());
    if (!windowDC) return false;
    if (!m_surface.graphics) PrepareSurface(windowDC);

    m_blend.SourceConstantAlpha = panel::ConstantAlphaForOpacity(opacityPercent);
    SIZE size{m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
    if (m_surface.bits) {
        if (m_bHidden) {
            std::fill_n(m_surface.bits, PixelCount(), 0u);
        } else {
            if (!m_fonts.white) {
                PrepareArtwork();
                PrepareCache();
            }
            DrawContent();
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
