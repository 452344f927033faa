// The tip's surface as handed to the window manager: premultiplied ARGB,
// transparent wherever nothing is drawn.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/resource_language.h"
#include "panel/form2.h"
#include "resource.h"
#include "widgets/dpi_scale.h"

namespace {

BYTE Alpha(DWORD argb) { return static_cast<BYTE>(argb >> 24); }

class TipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tip = std::make_unique<Form2>();
        ASSERT_TRUE(tip->Create(IDD_FORM2));
    }
    void TearDown() override { ::DestroyWindow(*tip); }

    DWORD At(int x, int y) const { return tip->Pixels()[y * Form2::kSize.cx + x]; }

    // Pixels with any alpha inside [x0, x1) x [y0, y1).
    int Covered(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Alpha(At(x, y)) != 0;
        return n;
    }

    // Opaque, nearly white pixels: the text.
    int White(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const DWORD p = At(x, y);
                n += Alpha(p) == 255 && (p & 0xFF) > 240 && ((p >> 8) & 0xFF) > 240 && ((p >> 16) & 0xFF) > 240;
            }
        return n;
    }

    void Show(int level, int iconX, int iconY)
    {
        tip->m_strPercent = std::to_wstring(level) + L"%";
        tip->m_nLevel = level;
        tip->m_nIconX = iconX;
        tip->m_nIconY = iconY;
        tip->m_bHidden = false;
        ASSERT_TRUE(tip->Redraw(100));
    }

    std::unique_ptr<Form2> tip;
};

TEST_F(TipTest, StartsShownTopmostAndFullyTransparent)
{
    EXPECT_TRUE(::IsWindowVisible(*tip));
    EXPECT_TRUE(::GetWindowLongW(*tip, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(::GetWindowLongW(*tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT r{};
    ::GetWindowRect(*tip, &r);
    EXPECT_EQ(r.right - r.left, 420);
    EXPECT_EQ(r.bottom - r.top, 279);
    EXPECT_EQ(r.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, ::GetSystemMetrics(SM_CYSCREEN) - 150);
    EXPECT_TRUE(tip->m_bHidden);
    EXPECT_EQ(Covered(0, 0, 420, 279), 0);
}

TEST_F(TipTest, ConstantAlphaFollowsTheOpacity)
{
    struct Case { int opacity; int alpha; };
    constexpr Case kCases[] = {{100, 254}, {255, 254}, {50, 127}, {0, 0}, {-3, 254}};
    for (auto [opacity, alpha] : kCases) {
        ASSERT_TRUE(tip->Redraw(opacity));
        EXPECT_EQ(tip->Blend().SourceConstantAlpha, alpha) << opacity;
        EXPECT_EQ(tip->Blend().AlphaFormat, AC_SRC_ALPHA);
    }
}

TEST_F(TipTest, VisibleTipDrawsDialTextAndIconWhereTheyBelong)
{
    Show(100, 284, 215);  // angle 135: the icon at the lower right
    // The dial: 140 x 140 at (170, 130), opaque in its middle.
    EXPECT_EQ(Alpha(At(240, 200)), 255);
    EXPECT_EQ(Alpha(At(175, 135)), 0) << "the dial is a disc, its corner stays clear";
    // The percentage in white at (210, 160), on the dial.
    EXPECT_GT(White(210, 160, 300, 195), 50);
    // The icon, 90 x 90 at (284, 215): the moon is drawn there.
    EXPECT_GT(Covered(284, 215, 374, 279), 300);
    // The word at (240, 205) and the caption at (193, 235): white text.
    EXPECT_GT(White(240, 205, 290, 230), 20);
    EXPECT_GT(White(193, 235, 300, 250), 20);
    // Nothing above the dial on the left, where no element goes.
    EXPECT_EQ(Covered(0, 0, 100, 100), 0);
}

TEST_F(TipTest, IconMovesWithItsPosition)
{
    Show(50, 200, 10);  // angle 0: the icon above the dial
    EXPECT_GT(Covered(200, 10, 290, 100), 300);
    Show(50, 115, 46);
    EXPECT_EQ(Covered(290, 10, 300, 40), 0) << "the icon left its earlier place";
}

TEST_F(TipTest, LevelOutsideTheBandsShowsDialAndPercentOnly)
{
    Show(101, 200, 10);
    EXPECT_EQ(Alpha(At(240, 200)), 255);
    EXPECT_GT(White(210, 160, 300, 195), 50);
    EXPECT_EQ(Covered(200, 10, 290, 100), 0);           // no icon
    EXPECT_EQ(White(193, 235, 300, 250), 0);            // no caption
}

TEST_F(TipTest, AFrameShowsOnlyItsOwnStateWhateverCameBefore)
{
    const auto frame = [this] {
        return std::vector<DWORD>(tip->Pixels(), tip->Pixels() + Form2::kSize.cx * Form2::kSize.cy);
    };
    // 7 % at the lower left, where the icon reaches under the caption.
    Show(7, 115, 215);
    const std::vector<DWORD> fresh = frame();
    // Wider texts, other bands and icon places, the empty tip and a level
    // outside the bands leave nothing behind.
    Show(100, 284, 215);
    Show(50, 200, 10);
    tip->m_bHidden = true;
    ASSERT_TRUE(tip->Redraw(100));
    Show(101, 154, 19);
    Show(33, 112, 49);
    Show(7, 115, 215);
    EXPECT_TRUE(frame() == fresh);
}

TEST_F(TipTest, HiddenTipIsTransparentButStaysShown)
{
    Show(40, 154, 19);
    tip->m_bHidden = true;
    ASSERT_TRUE(tip->Redraw(100));
    EXPECT_EQ(Covered(0, 0, 420, 279), 0);
    EXPECT_TRUE(::IsWindowVisible(*tip));
}

// The white words sit on the dial in both languages at every scaling: no
// text pixel lies outside the dial's disc (140 x 140 at (170, 130) at 96 DPI),
// while the percentage, the band's word and the caption are all drawn.
TEST(TipTexts, StayOnTheDialInEachLanguageAtEveryDpi)
{
    struct Band { int level; int iconX, iconY; };
    // Icons above the dial, away from the texts (at 96 DPI).
    constexpr Band kBands[] = {{15, 200, 10}, {50, 200, 10}, {100, 154, 19}};
    for (LANGID language : {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED),
                            MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        fw::SetResourceLanguage(language);
        for (int dpi : {96, 120, 144, 192}) {
            Form2 tip;
            ASSERT_TRUE(tip.Create(IDD_FORM2));
            tip.SetDpi(dpi);
            const int width = widgets::ScaleForDpi(Form2::kSize.cx, dpi);
            const int height = widgets::ScaleForDpi(Form2::kSize.cy, dpi);
            const double s = dpi / 96.0, cx = 240 * s, cy = 200 * s, radius = 70 * s;
            for (const Band& band : kBands) {
                SCOPED_TRACE(testing::Message() << "language " << language << ", " << dpi << " DPI, level "
                                                << band.level);
                tip.m_strPercent = std::to_wstring(band.level) + L"%";
                tip.m_nLevel = band.level;
                tip.m_nIconX = band.iconX;
                tip.m_nIconY = band.iconY;
                tip.m_bHidden = false;
                ASSERT_TRUE(tip.Redraw(100));
                int offDial = 0, wordRows = 0, captionRows = 0;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const DWORD p = tip.Pixels()[y * width + x];
                        const bool white = Alpha(p) == 255 && (p & 0xFF) > 240 && ((p >> 8) & 0xFF) > 240 &&
                                           ((p >> 16) & 0xFF) > 240;
                        // The icons have white in them: 90 x 90 at their place.
                        const bool onIcon = x >= band.iconX * s && x < (band.iconX + 90) * s &&
                                            y >= band.iconY * s && y < (band.iconY + 90) * s;
                        if (!white || onIcon) continue;
                        offDial += std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius;
                        wordRows += y >= 205 * s && y < 230 * s;
                        captionRows += y >= 235 * s && y < 250 * s;
                    }
                EXPECT_EQ(offDial, 0);
                EXPECT_GT(wordRows, 20 * s);
                EXPECT_GT(captionRows, 20 * s);
            }
            ::DestroyWindow(tip);
        }
    }
    fw::SetResourceLanguage(0);
}

}  // namespace
