/*
 * Tests for CCMemDC, an off-screen DC that stands in for a rectangle of a target DC and copies its
 * bitmap to the target when destroyed. Target gives a 40 x 40 DIB-backed DC filled with kOld, with
 * kTargetBackground as its background colour. The tests draw through a CCMemDC, destroy it, and
 * then count target pixels inside and outside the rectangle. A zero or null rectangle falls back
 * to the target's clip box. The pointer form follows the target's mapping mode and starts out
 * filled with the background.
 */
#include "widgets/mem_dc.h"

#include <gtest/gtest.h>

#include "framework/gdi.h"
#include "widget_test_support.h"

namespace widgets_test {
namespace {

using widgets::CCMemDC;

// Every Target is kSize x kSize, and Count scans exactly that area.
constexpr int kSize = 40;
constexpr COLORREF kOld = RGB(10, 20, 30);
constexpr COLORREF kDrawn = RGB(200, 100, 50);
// Differs from kOld, so a pixel in this colour can only come from a CCMemDC filling itself with
// the target's background.
constexpr COLORREF kTargetBackground = RGB(90, 180, 250);

// A 40 x 40 target DC over a DIB, filled with kOld.
class Target {
public:
    Target() : dc_(nullptr)
    {
        BITMAPINFO info{};
        // The negative height makes the DIB top-down, so row 0 is the top row, as in the GetPixel
        // coordinates.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // The previous object is kept so the destructor can select it back. A bitmap still
        // selected into a DC cannot be deleted, and bitmap_ is destroyed after the destructor body
        // runs.
        previous_ = ::SelectObject(dc_, bitmap_);
        Fill(RECT{0, 0, kSize, kSize}, kOld);
        ::SetBkColor(dc_, kTargetBackground);
    }
    ~Target() { ::SelectObject(dc_, previous_); }
    operator HDC() const { return dc_; }
    COLORREF at(int x, int y) const { return ::GetPixel(dc_, x, y); }
    void Fill(RECT r, COLORREF c) const
    {
        fw::Brush brush(::CreateSolidBrush(c));
        ::FillRect(dc_, &r, brush);
    }
    // Counts pixels of colour c inside r and everywhere else.
    std::pair<int, int> Count(const RECT& r, COLORREF c) const
    {
        int inside = 0, outside = 0;
        // Scans all 1600 pixels. PtInRect excludes the right and bottom edges, so r's area matches
        // Area(r).
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (at(x, y) == c) (::PtInRect(&r, POINT{x, y}) ? inside : outside)++;
        return {inside, outside};
    }

private:
    fw::MemoryDC dc_;
    fw::Bitmap bitmap_;
    HGDIOBJ previous_;
};

int Area(const RECT& r)
{
    return (r.right - r.left) * (r.bottom - r.top);
}

// Draws one pixel through the memory DC at the rectangle's top-left and
// reads the memory bitmap's own pixel (0, 0).
COLORREF DrawTopLeft(const CCMemDC& mem)
{
    ::SetPixelV(mem, mem.Rect().left, mem.Rect().top, kDrawn);
    // The window origin is moved to 0,0 temporarily so that the bitmap's own pixel (0,0) can be
    // read whatever origin CCMemDC set. The old origin is then restored.
    POINT origin{};
    ::SetWindowOrgEx(mem, 0, 0, &origin);
    const COLORREF own = ::GetPixel(mem, 0, 0);
    ::SetWindowOrgEx(mem, origin.x, origin.y, nullptr);
    return own;
}

TEST(CCMemDC, ZeroOrNullRectangleCoversTheClipBox)
{
    Target target;
    const RECT clip{5, 8, 25, 30};
    fw::Region region(::CreateRectRgnIndirect(&clip));
    ::SelectClipRgn(target, region);

    {
        CCMemDC byValue(target, RECT{0, 0, 0, 0});
        EXPECT_TRUE(::EqualRect(&byValue.Rect(), &clip));
        // The bitmap is sized to the clip box: 25 - 5 = 20 pixels wide.
        EXPECT_EQ(fw::BitmapSize(static_cast<HBITMAP>(::GetCurrentObject(byValue, OBJ_BITMAP))).cx, 20);
        RECT all{5, 8, 25, 30};
        fw::Brush brush(::CreateSolidBrush(kDrawn));
        ::FillRect(byValue, &all, brush);
    }
    // All 20 x 22 = 440 clip pixels carry the fill, and nothing outside the clip changed.
    EXPECT_EQ(target.Count(clip, kDrawn), std::make_pair(Area(clip), 0));

    {
        CCMemDC byPointer(target, nullptr);
        EXPECT_TRUE(::EqualRect(&byPointer.Rect(), &clip));
    }
    // Nothing drawn: the clip box is filled with the target's background.
    EXPECT_EQ(target.Count(clip, kTargetBackground), std::make_pair(Area(clip), 0));
}

TEST(CCMemDC, RectangleTopLeftIsBitmapOriginAndReturnsThereInOneBlit)
{
    struct Case { const char* name; bool pointer; };
    constexpr Case kCases[] = {{"rectangle value", false}, {"rectangle pointer", true}};
    for (auto [name, pointer] : kCases) {
        Target target;
        const RECT r{12, 7, 30, 19};
        {
            // Both arms are CCMemDC prvalues, so mem is initialised directly without a copy.
            CCMemDC mem = pointer ? CCMemDC(target, &r) : CCMemDC(target, r);
            EXPECT_EQ(DrawTopLeft(mem), kDrawn) << name;
            // Until the object goes, the target is untouched.
            EXPECT_EQ(target.Count(r, kOld), std::make_pair(Area(r), kSize * kSize - Area(r))) << name;
        }
        // The rectangle's top-left pixel (12, 7) received the drawn pixel, so the bitmap origin
        // maps there.
        EXPECT_EQ(target.at(12, 7), kDrawn) << name;
        EXPECT_EQ(target.at(11, 7), kOld) << name;
        EXPECT_EQ(target.at(12, 6), kOld) << name;
        // (30, 19) lies just past the exclusive right and bottom edges of r, so it keeps kOld.
        EXPECT_EQ(target.at(30, 19), kOld) << name;
    }
}

TEST(CCMemDC, PointerFormStartsWithTheTargetBackground)
{
    Target target;
    const RECT r{3, 4, 21, 33};
    { CCMemDC mem(target, &r); }
    EXPECT_EQ(target.Count(r, kTargetBackground), std::make_pair(Area(r), 0));
    // The pixels outside r stay untouched: 1600 - 18 x 29 = 1078.
    EXPECT_EQ(target.Count(r, kOld).second, kSize * kSize - Area(r));
}

// The pointer form works in the target's logical units: with a 2:1 scale
// a logical rectangle covers twice as many device pixels.
TEST(CCMemDC, PointerFormFollowsTheTargetMapping)
{
    Target target;
    ::SetMapMode(target, MM_ANISOTROPIC);
    ::SetWindowExtEx(target, 1, 1, nullptr);
    ::SetViewportExtEx(target, 2, 2, nullptr);
    // At the 2:1 scale this logical rectangle becomes the device rectangle {10, 10, 30, 24}.
    const RECT logical{5, 5, 15, 12};
    {
        CCMemDC mem(target, &logical);
        EXPECT_TRUE(::EqualRect(&mem.Rect(), &logical));
        // The bitmap is measured in device pixels: (15 - 5) x 2 = 20.
        EXPECT_EQ(fw::BitmapSize(static_cast<HBITMAP>(::GetCurrentObject(mem, OBJ_BITMAP))).cx, 20);
        RECT one{5, 5, 6, 6};
        fw::Brush brush(::CreateSolidBrush(kDrawn));
        ::FillRect(mem, &one, brush);
    }
    ::SetMapMode(target, MM_TEXT);
    const RECT device{10, 10, 30, 24};
    // The single logical pixel (5, 5) becomes 2 x 2 = 4 device pixels starting at (10, 10).
    EXPECT_EQ(target.Count(RECT{10, 10, 12, 12}, kDrawn), std::make_pair(4, 0));
    // The rest of the 20 x 14 device area, 280 - 4 = 276 pixels, holds the background.
    EXPECT_EQ(target.Count(device, kTargetBackground), std::make_pair(Area(device) - 4, 0));
}

}  // namespace
}  // namespace widgets_test
