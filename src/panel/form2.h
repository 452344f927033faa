// Form2, the level tip: a layered, always-on-top window above the panel that
// shows the dial with the percentage, the level's icon on its arc and a word
// for the time of day the level suits. It is never hidden; "hidden" means
// drawn fully transparent. The panel fills in the public members and asks
// for a redraw; the tip has no input of its own.
#pragma once
#include <windows.h>
#include <gdiplus.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/gdi.h"
#include "widgets/gdiplus_bitmap.h"

class Form2 : public fw::Dialog {
public:
    // The tip's size in pixels at 96 DPI; the panel's offset of the tip after a drag
    // matches the start-up placement of both windows at exactly this size.
    static constexpr SIZE kSize{420, 279};
    // Its distance from the screen's bottom at start-up, at 96 DPI.
    static constexpr int kFromBottom = 150;

    Form2();
    ~Form2() override;

    // Paints the whole content from the members and hands it to the window
    // manager with constant alpha opacityPercent x 2.55 (outside 0..100:
    // 100). False, with nothing changed, when the window has no DC.
    bool Redraw(int opacityPercent);
    // Lays the tip out for a display of `dpi`: its size, pictures, fonts and
    // the places of everything in it scale by dpi / 96; it keeps its place.
    void SetDpi(int dpi);

    // Written by the panel before each redraw; the icon's corner in pixels
    // at 96 DPI.
    std::wstring m_strPercent = L"50%";
    int m_nIconX = 50;
    int m_nIconY = 50;
    int m_nLevel = 50;
    bool m_bHidden = false;

    // What the last redraw handed over: the blend and the premultiplied
    // ARGB pixels, top row first.
    const BLENDFUNCTION& Blend() const { return m_blend; }
    const DWORD* Pixels() const { return m_surface.bits; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // The drawing surface: a top-down 32-bit DIB section, selected into a
    // memory DC for UpdateLayeredWindow and wrapped by a GDI+ bitmap so that
    // GDI+ writes premultiplied alpha straight into it.
    struct Surface {
        fw::MemoryDC dc;
        fw::Bitmap dib;
        DWORD* bits = nullptr;
        std::unique_ptr<Gdiplus::Bitmap> canvas;
        std::unique_ptr<Gdiplus::Graphics> graphics;
        HGDIOBJ previous = nullptr;
        ~Surface();
        void Reset();
        bool Create(HDC reference, SIZE size);
    };
    // Pictures scaled once to the size they are drawn at.
    struct Pictures {
        std::unique_ptr<Gdiplus::Bitmap> dial, day, dusk, night;
    };
    struct Fonts {
        std::unique_ptr<Gdiplus::FontFamily> family;
        std::unique_ptr<Gdiplus::Font> percent, word, caption;
        std::unique_ptr<Gdiplus::SolidBrush> white;
    };
    // One element of the content drawn once over the dial: the box around
    // every pixel it touches (with a margin) and the pixels the box then holds.
    struct Patch {
        RECT box{};
        std::vector<DWORD> pixels;
    };
    // The content as it looks before anything that changes with the level is
    // drawn (the dial on a transparent surface), and the texts drawn over it.
    struct Cache {
        std::vector<DWORD> dial;
        std::map<std::wstring, Patch> percents;
        std::map<const wchar_t*, Patch> words;
        Patch caption;
    };

    // The tip's words in the interface language, loaded once.
    struct Texts {
        std::wstring caption, day, dusk, night;
    };


    SIZE ScaledSize() const;
    int Scaled(int pixels) const;
    Gdiplus::PointF Scaled(const Gdiplus::PointF& at) const;
    void LoadPictures();
    void LoadPngImage(widgets::CGdiPlusBitmapResource& image, UINT id);
    void PrepareSurface(HDC reference);
    void PrepareArtwork();
    void PrepareCache();
    template <class Draw>
    Patch MakePatch(Draw draw);
    void Paste(const Patch& patch);
    const Patch& PercentPatch();
    const Patch& WordPatch(const wchar_t* word);
    void DrawContent();
    std::size_t PixelCount() const;
    void DrawText(const wchar_t* text, const Gdiplus::Font* font, const Gdiplus::PointF& at);
    Gdiplus::Bitmap* IconOfBand() const;
    const wchar_t* WordOfBand() const;

    RECT m_rcWindow{};
    int m_nDpi = 96;
    int m_nArtScale = 1;  // the pictures' size over their size at 96 DPI
    BLENDFUNCTION m_blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    widgets::CGdiPlusBitmapResource m_pDial;
    widgets::CGdiPlusBitmapResource m_pIconDay;
    widgets::CGdiPlusBitmapResource m_pIconDusk;
    widgets::CGdiPlusBitmapResource m_pIconNight;
    Surface m_surface;
    Pictures m_pictures;
    Fonts m_fonts;
    Cache m_cache;
    Texts m_texts;
};

// The tip window, set once by the host and never cleared.
extern Form2* g_pForm2;
