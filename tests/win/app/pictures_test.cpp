// The pictures in the executable: bitmaps (size, depth, the colours the
// windows and the slider depend on), "PNG" resources decoded with GDI+, and
// the application icon.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include "resource.h"
#include "resource_reader.h"
#include "widgets/gdiplus_bitmap.h"

using namespace restest;

namespace {

// Exact black is what NonBlackBounds treats as outside a window's shape; a colour one unit off
// counts as inside.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Fill of the panel skin, background of both channel bitmaps outside their line rows, and the
// colour of the thumbs' corners.
constexpr COLORREF kPanelBlue = RGB(26, 76, 113);
constexpr COLORREF kPopupBlue = RGB(115, 179, 227);
// Rows 16 and 18 of each channel bitmap; row 17 is white or kLineActive.
constexpr COLORREF kLineGrey = RGB(192, 192, 192);
constexpr COLORREF kLineActive = RGB(103, 170, 240);

// ---------------------------------------------------------------- bitmaps

struct BitmapCase {
    int id;
    LONG width;
    LONG height;
    WORD bitsPerPixel;
};

// Each bitmap resource with its 100 % size and bit depth; EveryPictureHasItsTwiceAsLargeForm also
// walks this list, expecting id + 1000 to be a picture twice the size.
constexpr BitmapCase kBitmaps[] = {
    {IDB_POPUP_SKIN, 245, 33, 24},     {IDB_POPUP_MASK, 245, 33, 32},
    {IDB_PANEL_MASK, 355, 109, 32},    {IDB_PANEL_SKIN, 355, 109, 32},
    {IDB_CHANNEL_NORMAL, 160, 36, 24}, {IDB_CHANNEL_ACTIVE, 160, 36, 24},
    {IDB_THUMB_NORMAL, 30, 30, 32},    {IDB_THUMB_ACTIVE, 30, 30, 32},
};

// Checks the header read by ReadBitmapFormat and, separately, the width of the pixels ReadBitmap
// returns.
TEST(Bitmaps, SizeAndDepth)
{
    for (const auto& c : kBitmaps) {
        BitmapFormat f = ReadBitmapFormat(c.id);
        EXPECT_EQ(f.width, c.width) << c.id;
        EXPECT_EQ(f.height, c.height) << c.id;
        EXPECT_EQ(f.bitsPerPixel, c.bitsPerPixel) << c.id;
        EXPECT_EQ(ReadBitmap(c.id).width, c.width) << "LoadBitmapW " << c.id;
    }
}

// Bounding box of the pixels that are not exactly black: what the window
// region is made of.
RECT NonBlackBounds(const Pixels& p)
{
    // Starts inverted, left and top at the far edge and right and bottom at -1, so the first
    // non-black pixel sets all four; an all-black picture comes back with right < left.
    RECT r{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y) != kBlack) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x);
                r.bottom = std::max<LONG>(r.bottom, y);
            }
    return r;
}

struct PillCase {
    int id;
    COLORREF fill;
    RECT span;  // inclusive
};

TEST(Bitmaps, PanelPillsSpanTheirRowsAndColumnsOnExactBlack)
{
    constexpr PillCase kPills[] = {
        {IDB_PANEL_MASK, kWhite, {13, 17, 344, 95}},
        {IDB_PANEL_SKIN, kPanelBlue, {8, 12, 345, 96}},
    };
    for (const auto& c : kPills) {
        Pixels p = ReadBitmap(c.id);
        ASSERT_EQ(p.width, 355) << c.id;
        RECT b = NonBlackBounds(p);
        EXPECT_EQ(b.left, c.span.left) << c.id;
        EXPECT_EQ(b.top, c.span.top) << c.id;
        EXPECT_EQ(b.right, c.span.right) << c.id;
        EXPECT_EQ(b.bottom, c.span.bottom) << c.id;
        for (POINT corner : {POINT{0, 0}, POINT{354, 0}, POINT{0, 108}, POINT{354, 108}})
            EXPECT_EQ(p.At(corner.x, corner.y), kBlack) << c.id;
        // The flat middle and the end caps' centres are the full colour.
        const int mid = (c.span.top + c.span.bottom) / 2;
        // For the mask, 17..95 gives mid 56 and radius 39, so the caps' centres are at x 52 and
        // 305; for the skin, 12..96 gives 54 and 42, so x 50 and 303.
        const int radius = (c.span.bottom - c.span.top) / 2;
        for (int x : {int(c.span.left) + radius, 178, int(c.span.right) - radius})
            EXPECT_EQ(p.At(x, mid), c.fill) << c.id << " x " << x;
        EXPECT_EQ(p.At(178, c.span.top), c.fill) << c.id;
        EXPECT_EQ(p.At(178, c.span.bottom), c.fill) << c.id;
        // Semicircular ends: the box's corners are outside the shape.
        EXPECT_EQ(p.At(c.span.left, c.span.top), kBlack) << c.id;
        EXPECT_EQ(p.At(c.span.right, c.span.bottom), kBlack) << c.id;
    }
}

TEST(Bitmaps, PanelMaskEdgeIsAntiAliasedGrey)
{
    Pixels p = ReadBitmap(IDB_PANEL_MASK);
    ASSERT_GT(p.width, 0);
    // Any pixel neither black nor white must have equal red, green and blue; more than 100 of them
    // shows the edge is shaded rather than hard.
    int greys = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            COLORREF c = p.At(x, y);
            if (c == kBlack || c == kWhite) continue;
            EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c))
                << "not grey at " << x << "," << y;
            ++greys;
        }
    EXPECT_GT(greys, 100);
}

bool AllPixels(const Pixels& p, COLORREF colour)
{
    // An empty picture, as from a failed load, counts as not solid instead of passing the loop
    // with nothing checked.
    if (p.bgra.empty()) return false;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y) != colour) return false;
    return true;
}

TEST(Bitmaps, PopupMaskAndSkinAreSolid)
{
    EXPECT_TRUE(AllPixels(ReadBitmap(IDB_POPUP_MASK), kWhite));
    EXPECT_TRUE(AllPixels(ReadBitmap(IDB_POPUP_SKIN), kPopupBlue));
}

TEST(Bitmaps, ChannelsCarryTheirLineOnRows16To18)
{
    struct Case { int id; COLORREF middle; };
    constexpr Case kChannels[] = {{IDB_CHANNEL_NORMAL, kWhite}, {IDB_CHANNEL_ACTIVE, kLineActive}};
    for (const auto& c : kChannels) {
        Pixels p = ReadBitmap(c.id);
        ASSERT_EQ(p.height, 36) << c.id;
        for (int y = 0; y < p.height; ++y) {
            // Only row 17 differs between the two channels; 16 and 18 are grey in both and every
            // other row is panel blue.
            COLORREF want = y == 17 ? c.middle : (y == 16 || y == 18) ? kLineGrey : kPanelBlue;
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y) != want) {
                    ADD_FAILURE() << c.id << ": pixel " << x << "," << y << " is " << std::hex << p.At(x, y);
                    // One failure per row is enough; a wrong row would otherwise report each of
                    // its 160 pixels.
                    break;
                }
        }
    }
}

TEST(Bitmaps, ThumbsAreLightKnobsOnPanelBlue)
{
    for (int id : {IDB_THUMB_NORMAL, IDB_THUMB_ACTIVE}) {
        Pixels p = ReadBitmap(id);
        ASSERT_EQ(p.width, 30) << id;
        // The slider makes the top-left colour transparent: it and the other
        // corners must be the channel's blue exactly.
        for (POINT corner : {POINT{0, 0}, POINT{29, 0}, POINT{0, 29}, POINT{29, 29}})
            EXPECT_EQ(p.At(corner.x, corner.y), kPanelBlue) << id;
        // A light disc around the centre.
        for (POINT q : {POINT{15, 6}, POINT{6, 15}, POINT{24, 15}, POINT{15, 24}}) {
            COLORREF c = p.At(q.x, q.y);
            // A sum over 510 means the three channels average above 170.
            EXPECT_GT(GetRValue(c) + GetGValue(c) + GetBValue(c), 3 * 170) << id << " at " << q.x << "," << q.y;
        }
    }
}

// ---------------------------------------------------------------- PNGs

class Pngs : public ::testing::Test {
protected:
    // GDI+ is started once for the whole suite, before any Decode runs, and the token is kept for
    // GdiplusShutdown in TearDownTestSuite.
    static void SetUpTestSuite()
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token_); }

    // Loads picture resource id as the widgets do: a PNG decoded with GDI+,
    // or a 32-bit bitmap whose fourth byte is alpha.
    static std::unique_ptr<Gdiplus::Bitmap> Decode(int id)
    {
        widgets::CGdiPlusBitmapResource picture;
        if (!picture.LoadFromResource(id)) return nullptr;
        Gdiplus::Bitmap* loaded = picture.Get();
        // The bitmap is cloned whole, in its own pixel format, into an object owned by the
        // returned pointer, since picture is a local that ends here.
        return std::unique_ptr<Gdiplus::Bitmap>(loaded->Clone(0, 0, static_cast<INT>(loaded->GetWidth()),
                                                              static_cast<INT>(loaded->GetHeight()),
                                                              loaded->GetPixelFormat()));
    }

    static Gdiplus::Color Pixel(Gdiplus::Bitmap& b, int x, int y)
    {
        Gdiplus::Color c;
        b.GetPixel(x, y, &c);
        return c;
    }

    // Set by GdiplusStartup and read only by GdiplusShutdown.
    static ULONG_PTR token_;
};
ULONG_PTR Pngs::token_ = 0;

struct PngCase {
    int id;
    UINT size;
    bool transparentCorners;
};

TEST_F(Pngs, DecodeToTheirSizeWithAlpha)
{
    constexpr PngCase kPngs[] = {
        {IDR_PNG_CLOSE, 40, true}, {IDB_LOGO, 60, true},  {IDB_ARTICLES, 60, true},
        {IDR_PNG_DIAL, 200, true}, {IDR_PNG_DAY, 100, true},  {IDR_PNG_DUSK, 100, true},
        {IDR_PNG_NIGHT, 100, true},
    };
    for (const auto& c : kPngs) {
        auto b = Decode(c.id);
        ASSERT_TRUE(b) << c.id;
        EXPECT_EQ(b->GetWidth(), c.size) << c.id;
        EXPECT_EQ(b->GetHeight(), c.size) << c.id;
        EXPECT_TRUE(Gdiplus::IsAlphaPixelFormat(b->GetPixelFormat())) << c.id;
        // e is the last row and column; all four corners must be fully transparent.
        const int e = static_cast<int>(c.size) - 1;
        for (POINT q : {POINT{0, 0}, POINT{e, 0}, POINT{0, e}, POINT{e, e}})
            EXPECT_EQ(Pixel(*b, q.x, q.y).GetA(), 0) << c.id;
    }
}

// The 200 % form of every bitmap and picture: a PNG of twice the size, with
// the same kind of pixels (alpha where the 100 % one has it) and the same
// colour at the centre, so that no 200 % picture is another's or cropped.
TEST_F(Pngs, EveryPictureHasItsTwiceAsLargeForm)
{
    // A 200 % form has the id of its 100 % form plus 1000.
    constexpr int kDouble = 1000;
    for (const auto& c : kBitmaps) {
        SCOPED_TRACE(c.id);
        auto large = Decode(c.id + kDouble);
        ASSERT_TRUE(large);
        EXPECT_EQ(large->GetWidth(), static_cast<UINT>(2 * c.width));
        EXPECT_EQ(large->GetHeight(), static_cast<UINT>(2 * c.height));
        const Pixels small = ReadBitmap(c.id);
        // The large centre is sampled at (width, height), twice the small one's, and each channel
        // may differ by 8 from the bitmap's centre; for the 245-wide popup that is x 245 against
        // 122.
        const Gdiplus::Color centre = Pixel(*large, c.width, c.height);
        const COLORREF want = small.At(c.width / 2, c.height / 2);
        EXPECT_NEAR(centre.GetR(), GetRValue(want), 8);
        EXPECT_NEAR(centre.GetG(), GetGValue(want), 8);
        EXPECT_NEAR(centre.GetB(), GetBValue(want), 8);
    }
    for (int id : {IDR_PNG_CLOSE, IDB_LOGO, IDB_ARTICLES, IDR_PNG_DIAL, IDR_PNG_DAY, IDR_PNG_DUSK,
                   IDR_PNG_NIGHT}) {
        SCOPED_TRACE(id);
        auto small = Decode(id);
        auto large = Decode(id + kDouble);
        ASSERT_TRUE(small && large);
        EXPECT_EQ(large->GetWidth(), 2 * small->GetWidth());
        EXPECT_EQ(large->GetHeight(), 2 * small->GetHeight());
        EXPECT_TRUE(Gdiplus::IsAlphaPixelFormat(large->GetPixelFormat()));
        const int cx = static_cast<int>(small->GetWidth()) / 2, cy = static_cast<int>(small->GetHeight()) / 2;
        const Gdiplus::Color a = Pixel(*small, cx, cy), b = Pixel(*large, 2 * cx, 2 * cy);
        // PNG centres are compared with a wider margin of 40, on alpha, red and green.
        EXPECT_NEAR(a.GetA(), b.GetA(), 40);
        EXPECT_NEAR(a.GetR(), b.GetR(), 40);
        EXPECT_NEAR(a.GetG(), b.GetG(), 40);
    }
}

TEST_F(Pngs, PicturesHaveTheirColours)
{
    auto close = Decode(IDR_PNG_CLOSE);
    ASSERT_TRUE(close);
    Gdiplus::Color x = Pixel(*close, 20, 20);  // where the strokes cross
    EXPECT_GT(x.GetA(), 200);
    EXPECT_GT(x.GetR(), 200);
    // Red above 200 with red and blue within 12 of each other reads as light grey.
    EXPECT_LE(std::abs(x.GetR() - x.GetB()), 12) << "light grey";
    EXPECT_EQ(Pixel(*close, 20, 8).GetA(), 0) << "thin strokes on transparent ground";

    auto articles = Decode(IDB_ARTICLES);
    ASSERT_TRUE(articles);
    Gdiplus::Color rim = Pixel(*articles, 30, 2);
    EXPECT_GT(rim.GetA(), 150);
    // The bitwise AND of the three channels is 255 only when each of them is 255, so the rim must
    // be pure white.
    EXPECT_EQ(rim.GetR() & rim.GetG() & rim.GetB(), 255) << "white circle";
    EXPECT_EQ(Pixel(*articles, 30, 10).GetA(), 0) << "thin circle";
    Gdiplus::Color chevron = Pixel(*articles, 31, 25);
    EXPECT_GT(chevron.GetA(), 150);
    EXPECT_EQ(chevron.GetR() & chevron.GetG() & chevron.GetB(), 255);

    // The dial: orange-yellow above the wavy line, green below it.
    auto dial = Decode(IDR_PNG_DIAL);
    ASSERT_TRUE(dial);
    // Column 100 is the middle of the 200-pixel dial, sampled twice on each side of the line.
    for (int y : {40, 70}) {
        Gdiplus::Color c = Pixel(*dial, 100, y);
        EXPECT_EQ(c.GetA(), 255);
        EXPECT_GT(c.GetR(), 200) << y;
        EXPECT_GT(c.GetR(), c.GetG()) << y;
        EXPECT_GT(c.GetG(), c.GetB() + 60) << y;
    }
    for (int y : {130, 170}) {
        Gdiplus::Color c = Pixel(*dial, 100, y);
        EXPECT_EQ(c.GetA(), 255);
        EXPECT_GT(c.GetG(), c.GetR() + 40) << y;
        EXPECT_GT(c.GetG(), c.GetB() + 20) << y;
    }
}

// ---------------------------------------------------------------- icon

#pragma pack(push, 2)
struct GroupIconEntry {
    // Packing by 2 makes these the 6-byte header and 14-byte entries of an RT_GROUP_ICON resource,
    // read straight after each other; default alignment would pad the entry to 16.
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

TEST(Icon, OneImageOf256PixelsAt32Bits)
{
    std::string group = ResourceBytes(RT_GROUP_ICON, MAKEINTRESOURCEW(IDR_MAINFRAME));
    // The resource must hold at least the header and one entry before either is read through a
    // cast.
    ASSERT_GE(group.size(), sizeof(GroupIconHeader) + sizeof(GroupIconEntry));
    auto* header = reinterpret_cast<const GroupIconHeader*>(group.data());
    auto* entry = reinterpret_cast<const GroupIconEntry*>(header + 1);
    EXPECT_EQ(header->type, 1);
    ASSERT_EQ(header->count, 1);
    EXPECT_EQ(entry->width, 0) << "0 stands for 256";
    EXPECT_EQ(entry->height, 0);
    EXPECT_EQ(entry->bitCount, 32);
    // The entry's id names the RT_ICON resource holding the image, whose size must match the
    // entry's byte count.
    std::string image = ResourceBytes(RT_ICON, MAKEINTRESOURCEW(entry->id));
    EXPECT_EQ(image.size(), entry->bytes);

    // The system reads it at full size and at the default icon size.
    struct Case { int size; UINT flags; };
    // Once at an explicit 256, and once with size 0 and LR_DEFAULTSIZE, which the system fills in
    // from SM_CXICON.
    for (Case c : {Case{256, 0u}, Case{0, UINT(LR_DEFAULTSIZE)}}) {
        HICON icon = static_cast<HICON>(::LoadImageW(Module(), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                     IMAGE_ICON, c.size, c.size, c.flags));
        ASSERT_TRUE(icon) << c.size;
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        // GetIconInfo hands back new colour and mask bitmaps that the caller owns; here they are
        // held in fw::Bitmap objects.
        fw::Bitmap colour(info.hbmColor), mask(info.hbmMask);
        SIZE s = fw::BitmapSize(colour);
        const int want = c.size ? c.size : ::GetSystemMetrics(SM_CXICON);
        EXPECT_EQ(s.cx, want);
        EXPECT_EQ(s.cy, want);
        ::DestroyIcon(icon);
    }
    // LoadIconW, which takes no size of its own, must also find the icon.
    EXPECT_TRUE(::LoadIconW(Module(), MAKEINTRESOURCEW(IDR_MAINFRAME)));
}

}  // namespace
