/*
 * Tests for the shaped-window helpers: SetRegionFromMask, ShapeToMask, PaintSkin, BodyAsCaption
 * and DragWithMouse. ShapedWindow is a captionless popup that routes erase, hit-test and
 * left-button messages to these helpers, according to its Drag mode. MakeMask builds masks from
 * character rows, and Shape applies one through the window's DC. The tests read back the window
 * region, rectangle and pixels. The drag tests move the real mouse from a second thread through
 * DragWithInput while the test thread pumps messages, because a system move loop blocks the thread
 * that runs it.
 */
#include "widgets/shaped_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "framework/gdi.h"
#include "framework/window.h"
#include "resource.h"
#include "widget_test_support.h"
#include "widgets_test_ids.h"

namespace widgets_test {
namespace {

using widgets::BodyAsCaption;
using widgets::DragWithMouse;
using widgets::PaintSkin;
using widgets::SetRegionFromMask;
using widgets::ShapeToMask;

constexpr wchar_t kClassName[] = L"LumivaneShapedTest";

// A captionless popup that paints a skin and is dragged in one of the two
// ways; the messages go through the widget helpers as in the program.
class ShapedWindow : public fw::Window {
public:
    // None handles no drag. HitTest reports the body as caption. SystemMove starts a move on a
    // left press.
    enum class Drag { None, HitTest, SystemMove };

    ShapedWindow(UINT skinId, Drag drag) : skinId_(skinId), drag_(drag)
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        ::RegisterClassW(&wc);
        // The popup has no frame, so its client area coincides with its window rectangle. The drag
        // tests rely on this to turn screen points into client points.
        Attach(::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 100, 100, 50, 50, nullptr, nullptr,
                                 wc.hInstance, nullptr));
    }
    ~ShapedWindow() override
    {
        // The handle is read before Detach so that it can still be destroyed afterwards.
        HWND h = hwnd();
        Detach();
        ::DestroyWindow(h);
    }

    int dragReturns = 0;
    // Starts at -1, so a TRUE or FALSE here proves that WM_ERASEBKGND reached PaintSkin.
    BOOL lastErase = -1;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
        case WM_ERASEBKGND:
            // The result is both recorded and returned, so the caller sees whether the skin was
            // painted.
            lastErase = PaintSkin(reinterpret_cast<HDC>(wp), hwnd(), skinId_);
            return lastErase;
        case WM_NCHITTEST:
            // The default hit-test result is passed through BodyAsCaption. The test expects a body
            // point to become HTCAPTION and a point outside the window to stay HTNOWHERE.
            if (drag_ == Drag::HitTest) return BodyAsCaption(Default(msg, wp, lp));
            break;
        case WM_LBUTTONDOWN:
            if (drag_ == Drag::SystemMove) {
                DragWithMouse(hwnd());
                // Counted after DragWithMouse returns, so the count shows how many move loops
                // ended.
                ++dragReturns;
            }
            break;
        }
        return Window::WindowProc(msg, wp, lp);
    }

private:
    UINT skinId_;
    Drag drag_;
};

// A 32-bit mask drawn from a picture of characters: '.' black, '#' white,
// 'g' mid grey, 'd' the darkest grey, 'b' black but for one blue step.
fw::Bitmap MakeMask(const std::vector<const char*>& rows)
{
    // Every row must be as long as rows[0], and there must be at least one row.
    const int width = static_cast<int>(strlen(rows[0])), height = static_cast<int>(rows.size());
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    fw::Bitmap mask(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // With BI_RGB at 32 bits each DWORD is a pixel, with blue in its lowest byte. That is why 'b'
    // sets only that byte.
    auto* p = static_cast<DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            switch (rows[y][x]) {
            case '#': p[y * width + x] = 0xFFFFFF; break;
            case 'g': p[y * width + x] = 0x808080; break;
            case 'd': p[y * width + x] = 0x010101; break;
            case 'b': p[y * width + x] = 0x000001; break;
            default:  p[y * width + x] = 0x000000; break;
            }
        }
    }
    return mask;
}

void Shape(HWND hwnd, HBITMAP mask)
{
    fw::WindowDC dc(hwnd);
    SetRegionFromMask(mask, dc, hwnd);
}

RECT WindowRect(HWND hwnd)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// Real mouse input, from another thread so that this one can sit in the
// system's move loop: press at `from` (screen), move by `by`, release.
void DragWithInput(POINT from, POINT by)
{
    const auto at = [](POINT p, DWORD flags) {
        MouseAt(p, flags);
        ::Sleep(60);
    };
    std::atomic<bool> done{false};
    std::thread mouse([&] {
        // The mouse moves to the start point before pressing, so the press lands on the target
        // without a move in between.
        at(from, 0);
        at(from, MOUSEEVENTF_LEFTDOWN);
        POINT to = from;
        for (int step = 1; step <= 4; ++step) {
            // Integer steps: for by = {-40, 25}, step 1 gives {-10, 6} and step 4 reaches exactly
            // {-40, 25}.
            to = {from.x + by.x * step / 4, from.y + by.y * step / 4};
            at(to, 0);
        }
        at(to, MOUSEEVENTF_LEFTUP);
        done = true;
    });
    while (!done) Pump(10);
    mouse.join();
    Pump(50);
}

TEST(SetRegionFromMask, RegionHoldsExactlyTheNonBlackPixels)
{
    // Black rows, a run reaching the right edge, grey edge pixels, a pixel
    // that is only almost black, a full row and single-pixel runs.
    const std::vector<const char*> rows = {
        "........................",
        "..####g.........gg######",
        "########################",
        "........................",
        "d......b..#.#.#........#",
        "...ggg.....####.........",
        "........................",
    };
    // The row pattern is read as drawn: every character other than '.' should be inside the
    // region.
    fw::Bitmap mask = MakeMask(rows);
    ShapedWindow window(IDB_TEST_SKIN, ShapedWindow::Drag::None);
    Shape(window, mask);

    fw::Region region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(window, region), ERROR);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; rows[y][x]; ++x)
            EXPECT_EQ(::PtInRegion(region, x, y) != FALSE, rows[y][x] != '.') << "(" << x << ", " << y << ")";
    // Nothing outside the mask belongs to the window.
    RECT box{};
    ::GetRgnBox(region, &box);
    EXPECT_EQ(box.left, 0);
    // Row 0 is all black, so the region starts at row 1. The 'd' at (0, 4) sets the left edge to
    // 0.
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 24);
    // Row 5 is the last row with a non-black pixel, so the region box ends at 6.
    EXPECT_EQ(box.bottom, 6);
}

TEST(SetRegionFromMask, SizesAndPlacesTheWindow)
{
    struct Case { int width; int height; };
    constexpr Case kCases[] = {{355, 109}, {245, 33}, {24, 7}};
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    for (auto [width, height] : kCases) {
        std::vector<std::vector<char>> storage(height, std::vector<char>(width + 1, '#'));
        std::vector<const char*> rows;
        // Each row gets its terminating zero so that MakeMask's strlen sees exactly width
        // characters.
        for (auto& row : storage) { row[width] = 0; rows.push_back(row.data()); }
        fw::Bitmap mask = MakeMask(rows);
        ShapedWindow window(IDB_TEST_SKIN, ShapedWindow::Drag::None);
        Shape(window, mask);

        const RECT r = WindowRect(window);
        // The test expects SetRegionFromMask to place the window 700 pixels left of the screen's
        // right edge and to centre it vertically. For example, a height of 109 gives a top of
        // screenH / 2 - 54.
        EXPECT_EQ(r.left, screenW - 700) << width;
        EXPECT_EQ(r.top, screenH / 2 - height / 2) << width;
        EXPECT_EQ(r.right - r.left, width);
        EXPECT_EQ(r.bottom - r.top, height);
        // A mask with no black pixel gives the whole window as its region.
        fw::Region region(::CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(::GetWindowRgn(window, region), SIMPLEREGION) << width;
        RECT box{};
        ::GetRgnBox(region, &box);
        EXPECT_TRUE(box.left == 0 && box.top == 0 && box.right == width && box.bottom == height) << width;
    }
}

// The program's own masks: the panel's pill with grey edges and the
// popup's plain rectangle.
TEST(SetRegionFromMask, ProgramMasksGiveTheirOutline)
{
    struct Case { UINT id; int width; int height; };
    constexpr Case kCases[] = {{IDB_PANEL_MASK, 355, 109}, {IDB_POPUP_MASK, 245, 33}};
    for (auto [id, width, height] : kCases) {
        fw::Bitmap mask(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)));
        const Pixels pixels = Read(mask);
        ShapedWindow window(IDB_TEST_SKIN, ShapedWindow::Drag::None);
        Shape(window, mask);
        const RECT r = WindowRect(window);
        EXPECT_EQ(r.right - r.left, width) << id;
        EXPECT_EQ(r.bottom - r.top, height) << id;

        fw::Region region(::CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(::GetWindowRgn(window, region), ERROR) << id;
        // The counts are: pixels whose membership disagrees with non-blackness, pixels in the
        // region, and pixels in the region that are not pure white.
        int wrong = 0, inside = 0, grey = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF c = pixels.at(x, y);
                const bool in = ::PtInRegion(region, x, y) != FALSE;
                wrong += in != (c != RGB(0, 0, 0));
                inside += in;
                grey += in && c != RGB(255, 255, 255);
            }
        }
        EXPECT_EQ(wrong, 0) << id;
        EXPECT_GT(inside, 0) << id;
        // The panel mask must keep some non-white edge pixels inside the region. The popup mask
        // must cover its whole rectangle.
        if (id == IDB_PANEL_MASK) {
            EXPECT_GT(grey, 0);  // the anti-aliased edge belongs to the window
        } else {
            EXPECT_EQ(inside, width * height);
        }
    }
}

TEST(SetRegionFromMask, NoMaskLeavesTheWindowAsItIs)
{
    ShapedWindow window(IDB_TEST_SKIN, ShapedWindow::Drag::None);
    const RECT before = WindowRect(window);
    Shape(window, nullptr);
    const RECT after = WindowRect(window);
    EXPECT_TRUE(::EqualRect(&before, &after));
    fw::Region region(::CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn answers ERROR when the window has no region, so a null mask sets none.
    EXPECT_EQ(::GetWindowRgn(window, region), ERROR);
}

// The panel sets its outline while it is laid out and its size with its
// place, in one move: the outline alone changes neither.
TEST(ShapeToMask, SetsTheOutlineAndLeavesSizeAndPlace)
{
    ShapedWindow window(IDB_TEST_SKIN, ShapedWindow::Drag::None);
    const RECT before = WindowRect(window);
    // In this 4 x 2 mask, the first two pixels of row 0 are black.
    fw::Bitmap mask = MakeMask({"..##", "####"});
    {
        fw::WindowDC dc(window);
        EXPECT_TRUE(ShapeToMask(mask, dc, window));
        // A null mask returns false and leaves the region from the previous call in place, as the
        // checks below show.
        EXPECT_FALSE(ShapeToMask(nullptr, dc, window));
    }
    const RECT after = WindowRect(window);
    EXPECT_TRUE(::EqualRect(&before, &after));
    fw::Region region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(window, region), ERROR);
    EXPECT_FALSE(::PtInRegion(region, 0, 0));
    EXPECT_TRUE(::PtInRegion(region, 2, 0));
    EXPECT_TRUE(::PtInRegion(region, 0, 1));
    // (4, 1) lies past the mask's width of 4, so it is outside the region.
    EXPECT_FALSE(::PtInRegion(region, 4, 1));
}

TEST(PaintSkin, ErasePaintsTheSkinBitmap)
{
    ShapedWindow window(IDB_TEST_SKIN, ShapedWindow::Drag::None);
    ::SetWindowPos(window, HWND_TOP, 40, 40, 64, 48, SWP_SHOWWINDOW);
    ::InvalidateRect(window, nullptr, TRUE);
    // Capture makes the window paint, which sends WM_ERASEBKGND with the invalid rectangle.
    const Pixels shown = Capture(window);
    EXPECT_EQ(window.lastErase, TRUE);

    fw::Bitmap skin(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_TEST_SKIN)));
    const Pixels expected = Read(skin);
    ASSERT_EQ(shown.width, expected.width);
    ASSERT_EQ(shown.height, expected.height);
    int wrong = 0;
    for (int i = 0; i < shown.width * shown.height; ++i) wrong += shown.data[i] != expected.data[i];
    EXPECT_EQ(wrong, 0);
    // The bottom-right pixel is also checked against a fixed colour, which confirms that the skin
    // reaches the last pixel of the 64 x 48 window.
    EXPECT_EQ(shown.at(63, 47), RGB(252, 235, 90));
}

TEST(PaintSkin, MissingSkinPaintsNothingAndReportsNotErased)
{
    ShapedWindow window(IDB_TEST_MISSING, ShapedWindow::Drag::None);
    ::SetWindowPos(window, HWND_TOP, 40, 40, 64, 48, SWP_SHOWWINDOW);
    // Pending paints are pumped first so that none can overwrite the marker afterwards.
    Pump();
    {
        fw::ClientDC dc(window);
        RECT client{0, 0, 64, 48};
        fw::Brush marker(::CreateSolidBrush(RGB(1, 2, 3)));
        ::FillRect(dc, &client, marker);
    }
    fw::ClientDC dc(window);
    // With no skin resource, PaintSkin returns FALSE and the marker pixel stays unchanged.
    EXPECT_EQ(::SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), 0), FALSE);
    EXPECT_EQ(::GetPixel(dc, 10, 10), RGB(1, 2, 3));
}

TEST(DragByBody, HitTestTurnsTheBodyIntoCaption)
{
    ShapedWindow window(IDB_TEST_SKIN, ShapedWindow::Drag::HitTest);
    ::SetWindowPos(window, HWND_TOP, 200, 150, 64, 48, SWP_SHOWWINDOW);
    EXPECT_EQ(::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(220, 170)), HTCAPTION);
    // The point (10, 10) in screen coordinates is outside the window, which sits at (200, 150), so
    // the default HTNOWHERE passes through unchanged.
    EXPECT_EQ(::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTNOWHERE);

    // A button on the body takes its own presses; the body drags.
    HWND button = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 20, 20, window,
                                    nullptr, nullptr, nullptr);
    Pump();
    // The point (205, 155) is client point (5, 5), which lies on the 20 x 20 button. The button
    // takes the press, so the window must not move.
    DragWithInput({205, 155}, {30, 20});
    RECT r = WindowRect(window);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);

    DragWithInput({240, 180}, {30, 20});
    r = WindowRect(window);
    // A press on the body drags the window by {30, 20}, from (200, 150) to (230, 170).
    EXPECT_EQ(r.left, 230);
    EXPECT_EQ(r.top, 170);
    ::DestroyWindow(button);
}

TEST(DragByBody, SystemMoveFollowsTheMouseUntilRelease)
{
    ShapedWindow window(IDB_TEST_SKIN, ShapedWindow::Drag::SystemMove);
    ::SetWindowPos(window, HWND_TOP, 300, 200, 64, 48, SWP_SHOWWINDOW);
    Pump();
    DragWithInput({320, 220}, {-40, 25});
    // DragWithMouse must return exactly once, after the release.
    EXPECT_EQ(window.dragReturns, 1);
    const RECT r = WindowRect(window);
    EXPECT_EQ(r.left, 260);
    // The window follows the whole drag: 300 - 40 = 260 and 200 + 25 = 225.
    EXPECT_EQ(r.top, 225);
}

}  // namespace
}  // namespace widgets_test
