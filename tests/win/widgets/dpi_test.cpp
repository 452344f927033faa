// The bitmaps the windows draw at a DPI: the resource itself at 96 DPI,
// the 200 % picture scaled down above it; masks only black and white.
#include "widgets/dpi.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/gdi.h"
#include "resource.h"
#include "widgets_test_ids.h"

namespace widgets_test {
namespace {

using widgets::BitmapUse;
using widgets::LoadBitmapForDpi;
using widgets::ScaleForDpi;

struct Pixels {
    SIZE size{};
    std::vector<DWORD> bgra;
    DWORD At(int x, int y) const { return bgra[static_cast<size_t>(y) * size.cx + x] & 0xFFFFFF; }
};

Pixels Read(HBITMAP bitmap)
{
    Pixels p;
    p.size = fw::BitmapSize(bitmap);
    p.bgra.resize(static_cast<size_t>(p.size.cx) * p.size.cy);
    BITMAPINFO info = fw::TopDownBitmapInfo(p.size);
    fw::ScreenDC screen;
    EXPECT_EQ(::GetDIBits(screen, bitmap, 0, p.size.cy, p.bgra.data(), &info, DIB_RGB_COLORS), p.size.cy);
    return p;
}

// The smallest box around the pixels that are not black.
RECT NonBlack(const Pixels& p)
{
    RECT r{p.size.cx, p.size.cy, -1, -1};
    for (int y = 0; y < p.size.cy; ++y)
        for (int x = 0; x < p.size.cx; ++x)
            if (p.At(x, y)) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

TEST(BitmapsForDpi, At96TheResourceItself)
{
    for (UINT id : {IDB_PANEL_MASK, IDB_PANEL_SKIN, IDB_THUMB_NORMAL, IDB_CHANNEL_ACTIVE}) {
        SCOPED_TRACE(id);
        fw::Bitmap original(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)));
        fw::Bitmap at96(LoadBitmapForDpi(id, 96, id == IDB_PANEL_MASK ? BitmapUse::Mask : BitmapUse::Picture));
        ASSERT_TRUE(at96);
        EXPECT_EQ(Read(at96).bgra, Read(original).bgra);
    }
}

// The panel's outline at each DPI: its size scaled, only black and white,
// the pill (columns 13..344, rows 17..95 at 96 DPI) at its scaled place.
TEST(BitmapsForDpi, MaskScaledToTheDpiIsBlackAndWhite)
{
    for (int dpi : {120, 144, 168, 192, 240}) {
        SCOPED_TRACE(dpi);
        fw::Bitmap mask(LoadBitmapForDpi(IDB_PANEL_MASK, dpi, BitmapUse::Mask));
        ASSERT_TRUE(mask);
        const Pixels p = Read(mask);
        EXPECT_EQ(p.size.cx, ScaleForDpi(355, dpi));
        EXPECT_EQ(p.size.cy, ScaleForDpi(109, dpi));
        for (DWORD v : p.bgra) ASSERT_TRUE((v & 0xFFFFFF) == 0 || (v & 0xFFFFFF) == 0xFFFFFF) << std::hex << v;
        const RECT box = NonBlack(p);
        EXPECT_NEAR(box.left, ScaleForDpi(13, dpi), 1);
        EXPECT_NEAR(box.top, ScaleForDpi(17, dpi), 1);
        EXPECT_NEAR(box.right, ScaleForDpi(345, dpi), 1);
        EXPECT_NEAR(box.bottom, ScaleForDpi(96, dpi), 1);
    }
}

TEST(BitmapsForDpi, SkinAndThumbKeepTheirColours)
{
    constexpr DWORD kPanelBlue = 0x1A4C71;  // (26, 76, 113) as 0xRRGGBB
    for (int dpi : {120, 144, 192}) {
        SCOPED_TRACE(dpi);
        fw::Bitmap skin(LoadBitmapForDpi(IDB_PANEL_SKIN, dpi));
        fw::Bitmap thumb(LoadBitmapForDpi(IDB_THUMB_NORMAL, dpi));
        ASSERT_TRUE(skin && thumb);
        const Pixels s = Read(skin), t = Read(thumb);
        EXPECT_EQ(s.At(s.size.cx / 2, s.size.cy / 2), kPanelBlue);
        EXPECT_EQ(s.At(0, 0), 0u) << "outside the pill: black, as the mask cuts it";
        EXPECT_EQ(t.size.cx, ScaleForDpi(30, dpi));
        // The top-left colour is the thumb's transparent one: the panel blue.
        EXPECT_EQ(t.At(0, 0), kPanelBlue);
    }
}

TEST(BitmapsForDpi, MissingResourceGivesNothing)
{
    EXPECT_EQ(LoadBitmapForDpi(IDB_TEST_MISSING, 144), nullptr);
    EXPECT_EQ(LoadBitmapForDpi(IDB_TEST_MISSING, 96), nullptr);
    EXPECT_EQ(widgets::ScaleBitmap(static_cast<HBITMAP>(nullptr), SIZE{10, 10}, BitmapUse::Picture), nullptr);
}

}  // namespace
}  // namespace widgets_test
