#include "widgets/gdiplus_bitmap.h"

#include <gtest/gtest.h>

#include "resource.h"
#include "widget_test_support.h"
#include "widgets_test_ids.h"

namespace widgets_test {
namespace {

using widgets::CGdiPlusBitmapResource;

bool IsFreed(HGLOBAL h)
{
    return ::GlobalFlags(h) == GMEM_INVALID_HANDLE;
}

UINT LockCount(HGLOBAL h)
{
    return ::GlobalFlags(h) & GMEM_LOCKCOUNT;
}

TEST(CGdiPlusBitmapResource, NewHolderIsEmpty)
{
    CGdiPlusBitmapResource holder;
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(holder.Buffer(), nullptr);
}

TEST(CGdiPlusBitmapResource, FailedLoadsLeaveTheHolderEmpty)
{
    struct Case { const char* name; UINT id; };
    constexpr Case kCases[] = {
        {"no resource of that id", IDR_TEST_MISSING},
        {"a bitmap, not a PNG resource", IDB_CHANNEL_NORMAL},
        {"empty resource", IDR_TEST_EMPTY},
        {"bytes that are no picture", IDR_TEST_NOT_IMAGE},
    };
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
    EXPECT_EQ(LockCount(holder.Buffer()), 1u);

    // The picture reads back as generated, and stays drawable.
    struct Case { int x; int y; Gdiplus::ARGB argb; };
    constexpr Case kCases[] = {{0, 0, 0xFF141478}, {15, 15, 0xFFF5AA78}, {20, 3, 0x800000FF}, {20, 20, 0x00000000}};
    for (int pass = 0; pass < 3; ++pass) {
        for (auto [x, y, argb] : kCases) {
            Gdiplus::Color c;
            ASSERT_EQ(holder.Get()->GetPixel(x, y, &c), Gdiplus::Ok);
            // Fully transparent pixels carry no colour worth comparing.
            EXPECT_EQ(c.GetA() ? c.GetValue() : 0u, argb) << x << "," << y;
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
    holder.Clear();  // clearing an empty holder does nothing
    EXPECT_EQ(holder.Buffer(), nullptr);
}

TEST(CGdiPlusBitmapResource, ProgramPicturesLoad)
{
    struct Case { UINT id; UINT size; };
    constexpr Case kCases[] = {{IDR_PNG_CLOSE, 40}, {IDR_PNG_LOGO, 60}, {IDR_PNG_ARTICLES, 60}};
    for (auto [id, size] : kCases) {
        CGdiPlusBitmapResource holder;
        ASSERT_TRUE(holder.LoadFromResource(id)) << id;
        EXPECT_EQ(holder.Get()->GetWidth(), size) << id;
        EXPECT_EQ(holder.Get()->GetHeight(), size) << id;
    }
}

}  // namespace
}  // namespace widgets_test
