/*
 * Tests for CGdiPlusBitmapResource, which loads a picture resource into a GDI+ bitmap. Get returns
 * the bitmap, and Buffer returns the global memory block that holds the encoded bytes. Each test
 * loads, reloads or clears a holder and then checks what it exposes. It also inspects the block
 * through GlobalFlags: whether the block was freed, and how many locks it still carries. Failed
 * loads, repeated loads and Clear must all leave no block behind.
 */
#include "widgets/gdiplus_bitmap.h"

#include <gtest/gtest.h>

#include "resource.h"
#include "widget_test_support.h"
#include "widgets_test_ids.h"

namespace widgets_test {
namespace {

using widgets::CGdiPlusBitmapResource;

// GlobalFlags answers GMEM_INVALID_HANDLE for a handle whose block has been freed, so true means
// the holder released it.
bool IsFreed(HGLOBAL h)
{
    return ::GlobalFlags(h) == GMEM_INVALID_HANDLE;
}

UINT LockCount(HGLOBAL h)
{
    // The lock count sits in the low bits of GlobalFlags' result, which GMEM_LOCKCOUNT masks out.
    return ::GlobalFlags(h) & GMEM_LOCKCOUNT;
}

TEST(CGdiPlusBitmapResource, NewHolderIsEmpty)
{
    CGdiPlusBitmapResource holder;
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(holder.Buffer(), nullptr);
}

// Each bad id is tried twice: once on a fresh holder, and once on a holder that already holds a
// picture.
TEST(CGdiPlusBitmapResource, FailedLoadsLeaveTheHolderEmpty)
{
    struct Case { const char* name; UINT id; };
    constexpr Case kCases[] = {
        {"no resource of that id", IDR_TEST_MISSING},
        {"a bitmap of 24 bits: no alpha", IDB_CHANNEL_NORMAL},
        {"empty resource", IDR_TEST_EMPTY},
        {"bytes that are no picture", IDR_TEST_NOT_IMAGE},
    };
    // A new holder per case keeps one case's state out of the next.
    for (const auto& [name, id] : kCases) {
        CGdiPlusBitmapResource holder;
        EXPECT_FALSE(holder.LoadFromResource(id)) << name;
        EXPECT_EQ(holder.Get(), nullptr) << name;
        EXPECT_EQ(holder.Buffer(), nullptr) << name;

        // A loaded holder that fails its next load is empty as well.
        ASSERT_TRUE(holder.LoadFromResource(IDR_TEST_PICTURE)) << name;
        const HGLOBAL first = holder.Buffer();
        EXPECT_FALSE(holder.LoadFromResource(id)) << name;
        EXPECT_EQ(holder.Get(), nullptr) << name;
        EXPECT_EQ(holder.Buffer(), nullptr) << name;
        // The failed load must both empty the holder and free the block left by the earlier
        // successful load.
        EXPECT_TRUE(IsFreed(first)) << name;
    }
}

TEST(CGdiPlusBitmapResource, LoadDecodesThePictureAndKeepsItsBytesLocked)
{
    CGdiPlusBitmapResource holder;
    ASSERT_TRUE(holder.LoadFromResource(IDR_TEST_PICTURE));
    ASSERT_NE(holder.Get(), nullptr);
    EXPECT_EQ(holder.Get()->GetWidth(), 24u);
    EXPECT_EQ(holder.Get()->GetHeight(), 24u);
    ASSERT_NE(holder.Buffer(), nullptr);
    // The encoded bytes stay locked once while the decoded bitmap exists, so a lock count of 1 is
    // expected rather than 0.
    EXPECT_EQ(LockCount(holder.Buffer()), 1u);

    // The picture reads back as generated, and stays drawable.
    struct Case { int x; int y; Gdiplus::ARGB argb; };
    // Two opaque points, one half-transparent point and one fully transparent point. The last is
    // compared as 0 because its colour channels are ignored.
    constexpr Case kCases[] = {{0, 0, 0xFF141478}, {15, 15, 0xFFF5AA78}, {20, 3, 0x800000FF}, {20, 20, 0x00000000}};
    // Reading the same pixels three times checks that the bitmap still answers after earlier
    // reads.
    for (int pass = 0; pass < 3; ++pass) {
        for (auto [x, y, argb] : kCases) {
            Gdiplus::Color c;
            ASSERT_EQ(holder.Get()->GetPixel(x, y, &c), Gdiplus::Ok);
            // Fully transparent pixels carry no colour worth comparing.
            EXPECT_EQ(c.GetA() ? c.GetValue() : 0u, argb) << x << "," << y;
        }
    }
}

// The pictures shown at start come as 32-bit bitmaps whose fourth byte is
// alpha: every pixel, row order and alpha included, as the PNG decodes.
TEST(CGdiPlusBitmapResource, AnAlphaBitmapGivesThePixelsOfItsPng)
{
    CGdiPlusBitmapResource png, bitmap;
    ASSERT_TRUE(png.LoadFromResource(IDR_TEST_PICTURE));
    ASSERT_TRUE(bitmap.LoadFromResource(IDB_TEST_PICTURE));
    // A 32-bit bitmap resource is turned into a GDI+ bitmap directly, so no encoded block is kept
    // and Buffer stays null.
    EXPECT_EQ(bitmap.Buffer(), nullptr) << "nothing encoded to keep";
    ASSERT_EQ(bitmap.Get()->GetWidth(), png.Get()->GetWidth());
    ASSERT_EQ(bitmap.Get()->GetHeight(), png.Get()->GetHeight());
    EXPECT_TRUE(Gdiplus::IsAlphaPixelFormat(bitmap.Get()->GetPixelFormat()));
    for (INT y = 0; y < static_cast<INT>(png.Get()->GetHeight()); ++y) {
        for (INT x = 0; x < static_cast<INT>(png.Get()->GetWidth()); ++x) {
            Gdiplus::Color want, got;
            png.Get()->GetPixel(x, y, &want);
            bitmap.Get()->GetPixel(x, y, &got);
            // Transparent pixels of either picture count as 0, so only their alpha has to agree.
            ASSERT_EQ(got.GetA() ? got.GetValue() : 0u, want.GetA() ? want.GetValue() : 0u) << x << "," << y;
        }
    }
}

TEST(CGdiPlusBitmapResource, SecondLoadReleasesTheFirst)
{
    CGdiPlusBitmapResource holder;
    ASSERT_TRUE(holder.LoadFromResource(IDR_TEST_PICTURE));
    const HGLOBAL first = holder.Buffer();
    ASSERT_TRUE(holder.LoadFromResource(IDR_TEST_SMALL));
    EXPECT_EQ(holder.Get()->GetWidth(), 8u);
    EXPECT_EQ(holder.Get()->GetHeight(), 6u);
    EXPECT_EQ(LockCount(holder.Buffer()), 1u);
    // The first block is gone; the new one may reuse its handle.
    if (holder.Buffer() != first) {
        // The check only applies when the handle differs, because the allocator may hand the freed
        // handle back for the new block.
        EXPECT_TRUE(IsFreed(first));
    }
}

TEST(CGdiPlusBitmapResource, ClearReleasesBitmapAndBuffer)
{
    CGdiPlusBitmapResource holder;
    ASSERT_TRUE(holder.LoadFromResource(IDR_TEST_PICTURE));
    const HGLOBAL buffer = holder.Buffer();
    holder.Clear();
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(holder.Buffer(), nullptr);
    EXPECT_TRUE(IsFreed(buffer));
    // A second Clear on an empty holder must neither fail nor bring a buffer back.
    holder.Clear();  // clearing an empty holder does nothing
    EXPECT_EQ(holder.Buffer(), nullptr);
}

TEST(CGdiPlusBitmapResource, ProgramPicturesLoad)
{
    struct Case { UINT id; UINT size; };
    // Each program picture is square, so one size per id checks both the width and the height.
    constexpr Case kCases[] = {{IDR_PNG_CLOSE, 40}, {IDB_LOGO, 60}, {IDB_ARTICLES, 60}};
    for (auto [id, size] : kCases) {
        CGdiPlusBitmapResource holder;
        ASSERT_TRUE(holder.LoadFromResource(id)) << id;
        EXPECT_EQ(holder.Get()->GetWidth(), size) << id;
        EXPECT_EQ(holder.Get()->GetHeight(), size) << id;
    }
}

}  // namespace
}  // namespace widgets_test
