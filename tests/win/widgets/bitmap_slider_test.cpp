#include "widgets/bitmap_slider.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/gdi.h"
#include "resource.h"
#include "widget_test_support.h"
#include "widgets/slider_geometry.h"
#include "widgets_test_ids.h"

namespace widgets_test {
namespace {

using widgets::SliderGeometry;

constexpr int kMin = -135, kMax = 135;
constexpr int kRow = 18;  // a row through the channel's line
// The control panel's slider: channel 160 x 36, thumb 30, margins 2, 3, 2, 0.
constexpr SliderGeometry kPanel{kMin, kMax, 160, 30, 2, 2};

// A host with the slider configured as the control panel configures it.
class SliderTest : public ::testing::Test {
protected:
    explicit SliderTest(UINT templateId = IDD_TEST_HOST) : host_(templateId) {}

    void SetUp() override
    {
        ASSERT_TRUE(host_.hwnd());
        ::SetWindowPos(host_, HWND_TOP, 100, 100, 240, 60, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        ::SetWindowPos(slider(), nullptr, 20, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        slider().SetChannelBitmaps(IDB_CHANNEL_NORMAL, IDB_CHANNEL_ACTIVE);
        slider().SetThumbBitmaps(IDB_THUMB_NORMAL, IDB_THUMB_ACTIVE);
        slider().SetRange(kMin, kMax);
        slider().SetMargins(2, 3, 2, 0);
        slider().SetPos(0);
        host_.Take();
    }

    widgets::CBitmapSlider& slider() { return host_.slider; }

    void Send(UINT msg, WPARAM wp, LPARAM lp) { ::SendMessageW(slider(), msg, wp, lp); }
    void Press(int x) { Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, kRow)); }
    void Move(int x) { Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, kRow)); }
    void Release(int x) { Send(WM_LBUTTONUP, 0, MAKELPARAM(x, kRow)); }
    void Key(WPARAM vk) { Send(WM_KEYDOWN, vk, 1); }

    // The slider's notifications the parent received since the last call.
    std::vector<Received> Notifications()
    {
        std::vector<Received> slider;
        for (const Received& r : host_.Take())
            if (r.message == WM_SLIDER_MOVING || r.message == WM_SLIDER_MOVED) slider.push_back(r);
        return slider;
    }

    HostDialog host_;
};

void ExpectNotifications(const std::vector<Received>& got, std::initializer_list<std::pair<UINT, int>> want)
{
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    for (auto [message, position] : want) {
        EXPECT_EQ(got[i].message, message) << i;
        EXPECT_EQ(got[i].wp, static_cast<WPARAM>(IDC_LEVEL_SLIDER)) << i;
        EXPECT_EQ(got[i].lp, static_cast<LPARAM>(position)) << i;
        ++i;
    }
}

TEST_F(SliderTest, PressOnTheThumbPostsNothingUntilTheThumbMoves)
{
    Press(85);  // 5 pixels right of the centre at x = 80
    Move(85);
    ExpectNotifications(Notifications(), {});
    Move(86);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVING, 2}});
    // The grab offset keeps that part of the thumb under the mouse.
    Move(60);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVING, -53}});
    EXPECT_EQ(widgets::PositionToPixel(kPanel, slider().GetPos()), 55);
    Release(60);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVED, -53}});
}

TEST_F(SliderTest, PressAwayFromTheThumbJumpsThereWithOneMovingNotification)
{
    Press(120);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVING, 85}});
    EXPECT_EQ(slider().GetPos(), 85);
    // The jump is limited to the track.
    Release(120);
    slider().SetPos(0);
    Notifications();
    Press(3);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVING, kMin}});
}

TEST_F(SliderTest, DraggingPastEitherEndStopsAtTheRange)
{
    Press(80);
    Move(-400);
    Move(-20);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVING, kMin}});
    EXPECT_EQ(slider().GetPos(), kMin);
    Move(900);
    Move(161);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVING, kMax}});
    Release(900);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVED, kMax}});
    EXPECT_EQ(slider().GetPos(), kMax);
}

TEST_F(SliderTest, EveryReleasePostsMoved)
{
    Press(80);
    Release(80);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVED, 0}});
    Release(150);  // a release with no press before it
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVED, 0}});
    Move(150);  // no drag: moves change nothing
    ExpectNotifications(Notifications(), {});
    EXPECT_EQ(slider().GetPos(), 0);
}

// However the drag loses the mouse (Alt+Tab, a menu or a modal loop taking
// the capture, another window's SetCapture), it ends there with one
// WM_SLIDER_MOVED for the level reached, so that level is saved; moves
// without the button change nothing afterwards.
TEST_F(SliderTest, LosingTheMouseCaptureEndsTheDragOnce)
{
    HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    struct Case { const char* name; void (*lose)(HWND slider, HWND other); };
    const Case kCases[] = {
        {"another window takes the capture", [](HWND, HWND o) { ::SetCapture(o); }},
        {"the capture is released", [](HWND, HWND) { ::ReleaseCapture(); }},
        {"cancel mode", [](HWND s, HWND) { ::SendMessageW(s, WM_CANCELMODE, 0, 0); }},
    };
    const int reached = widgets::PixelToPosition(kPanel, 100);
    for (const Case& c : kCases) {
        slider().SetPos(0);
        Press(80);
        Move(100);
        ASSERT_EQ(::GetCapture(), slider().hwnd()) << c.name;
        ExpectNotifications(Notifications(), {{WM_SLIDER_MOVING, reached}});

        c.lose(slider(), other);
        EXPECT_NE(::GetCapture(), slider().hwnd()) << c.name;
        ExpectNotifications(Notifications(), {{WM_SLIDER_MOVED, reached}});
        Send(WM_MOUSEMOVE, 0, MAKELPARAM(140, kRow));  // no button held
        ExpectNotifications(Notifications(), {});
        EXPECT_EQ(slider().GetPos(), reached) << c.name;
        ::ReleaseCapture();
        Notifications();
    }
    ::DestroyWindow(other);
}

// The slider's class sends double clicks: the second press of a quick pair
// is a press like the first and starts a drag.
TEST_F(SliderTest, TheSecondPressOfADoubleClickStartsADrag)
{
    EXPECT_NE(::GetClassLongPtrW(slider(), GCL_STYLE) & CS_DBLCLKS, 0u);
    ::SetWindowPos(host_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Pump(50);
    Notifications();

    const POINT press{120, kRow}, dragTo{40, kRow};
    MouseAt(slider(), press, MOUSEEVENTF_LEFTDOWN);
    MouseAt(slider(), press, MOUSEEVENTF_LEFTUP);
    MouseAt(slider(), press, MOUSEEVENTF_LEFTDOWN);
    Pump(50);
    MouseAt(slider(), dragTo);
    Pump(50);
    MouseAt(slider(), dragTo, MOUSEEVENTF_LEFTUP);
    Pump(100);

    const int first = widgets::PixelToPosition(kPanel, press.x);
    const int grab = widgets::GrabOffset(kPanel, first, press.x);
    const int dragged = widgets::PixelToPosition(kPanel, widgets::ClampThumbCentre(kPanel, dragTo.x - grab));
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVING, first}, {WM_SLIDER_MOVED, first},
                                          {WM_SLIDER_MOVING, dragged}, {WM_SLIDER_MOVED, dragged}});
    EXPECT_EQ(slider().GetPos(), dragged);
}

TEST_F(SliderTest, HandledKeysMoveAndPostMoved)
{
    struct Case { int start; WPARAM key; int result; };
    constexpr Case kCases[] = {
        {0, VK_NEXT, 20},      {0, VK_PRIOR, -20},     {130, VK_NEXT, kMax}, {-130, VK_PRIOR, kMin},
        {7, VK_HOME, kMin},    {7, VK_END, kMax},      {0, VK_LEFT, -1},     {0, VK_UP, -1},
        {0, VK_RIGHT, 1},      {0, VK_DOWN, 1},        {kMin, VK_LEFT, kMin}, {kMax, VK_RIGHT, kMax},
    };
    for (auto [start, key, result] : kCases) {
        slider().SetPos(start);
        Key(key);
        ExpectNotifications(Notifications(), {{WM_SLIDER_MOVED, result}});
        EXPECT_EQ(slider().GetPos(), result) << start << " key " << key;
    }
}

TEST_F(SliderTest, OtherKeysChangeNothing)
{
    for (WPARAM key : {WPARAM{VK_SPACE}, WPARAM{VK_RETURN}, WPARAM{'A'}, WPARAM{VK_TAB}}) {
        Key(key);
        ExpectNotifications(Notifications(), {});
        EXPECT_EQ(slider().GetPos(), 0) << key;
    }
}

TEST_F(SliderTest, WantsAllKeysUnlessTabIsDown)
{
    BYTE keys[256]{};
    ::GetKeyboardState(keys);
    keys[VK_TAB] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(::SendMessageW(slider(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);

    // With Tab down the static control's own answer lets the dialog move on.
    HWND plain = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOTIFY, 0, 0, 5, 5, host_, nullptr, nullptr, nullptr);
    keys[VK_TAB] = 0x80;
    ::SetKeyboardState(keys);
    const LRESULT tabCode = ::SendMessageW(slider(), WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(tabCode, ::SendMessageW(plain, WM_GETDLGCODE, 0, 0));
    EXPECT_EQ(tabCode & DLGC_WANTALLKEYS, 0);
    keys[VK_TAB] = 0;
    ::SetKeyboardState(keys);
    ::DestroyWindow(plain);
}

TEST_F(SliderTest, SetPosClampsAndNotifiesNobody)
{
    struct Case { int value; int position; };
    constexpr Case kCases[] = {{500, kMax}, {-500, kMin}, {kMax + 1, kMax}, {kMin - 1, kMin}, {42, 42}};
    for (auto [value, position] : kCases) {
        slider().SetPos(value);
        EXPECT_EQ(slider().GetPos(), position) << value;
    }
    ExpectNotifications(Notifications(), {});
}

// What the slider should show at a position: the thumb's opaque pixels at
// (centre - 15, 3), the active channel left of the centre, the normal one
// from it on.
void ExpectDrawn(const Pixels& shown, int position, UINT thumbId = IDB_THUMB_NORMAL)
{
    const int centre = widgets::PositionToPixel(kPanel, position);
    fw::Bitmap normalBitmap(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_CHANNEL_NORMAL)));
    fw::Bitmap activeBitmap(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_CHANNEL_ACTIVE)));
    fw::Bitmap thumbBitmap(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(thumbId)));
    const Pixels normal = Read(normalBitmap), active = Read(activeBitmap), thumb = Read(thumbBitmap);
    ASSERT_EQ(shown.width, 160);
    ASSERT_EQ(shown.height, 36);
    const COLORREF transparent = thumb.at(0, 0);
    const int left = centre - thumb.width / 2, top = 3;
    int opaque = 0, wrong = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            COLORREF want = x < centre ? active.at(x, y) : normal.at(x, y);
            const int tx = x - left, ty = y - top;
            if (tx >= 0 && ty >= 0 && tx < thumb.width && ty < thumb.height && thumb.at(tx, ty) != transparent) {
                want = thumb.at(tx, ty);
                ++opaque;
            }
            if (shown.at(x, y) != want && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") of position " << position << ": " << std::hex
                              << shown.at(x, y) << " instead of " << want;
        }
    }
    EXPECT_EQ(wrong, 0) << position;
    EXPECT_GT(opaque, 0);  // the thumb picture is more than its background
}

class PanelSliderTest : public SliderTest {
protected:
    PanelSliderTest() : SliderTest(IDD_FORM1) {}
};

// In the panel's own dialog: position 0 puts the thumb's left edge at 65
// and its top at 3, with the active channel left of 80.
TEST_F(PanelSliderTest, DrawsChannelAndThumbAtThePosition)
{
    RECT r{};
    ::GetWindowRect(slider(), &r);
    EXPECT_EQ(r.right - r.left, 160);
    EXPECT_EQ(r.bottom - r.top, 36);
    ExpectDrawn(Capture(slider()), 0);
    const Pixels shown = Capture(slider());
    EXPECT_EQ(shown.at(0, 17), RGB(103, 170, 240));
    EXPECT_EQ(shown.at(64, 17), RGB(103, 170, 240));
    EXPECT_EQ(shown.at(95, 17), RGB(255, 255, 255));
    EXPECT_EQ(shown.at(159, 17), RGB(255, 255, 255));
    for (int position : {kMin, -1, 1, 50, kMax}) {
        slider().SetPos(position);
        ExpectDrawn(Capture(slider()), position);
    }
}

TEST_F(SliderTest, DragShowsTheThumbWhereTheMouseIs)
{
    Press(80);
    Move(31);
    EXPECT_EQ(widgets::PositionToPixel(kPanel, slider().GetPos()), 31);
    // While dragging the active thumb is shown.
    ExpectDrawn(Capture(slider()), slider().GetPos(), IDB_THUMB_ACTIVE);
    Release(31);
    ExpectDrawn(Capture(slider()), slider().GetPos(), IDB_THUMB_NORMAL);
}

// A bitmap that does not load leaves that part undrawn; the position still
// follows the keys.
TEST_F(SliderTest, MissingBitmapsAreNotDrawn)
{
    struct Case { const char* name; UINT channel1, channel2, thumb1, thumb2; };
    constexpr Case kCases[] = {
        {"normal channel", IDB_TEST_MISSING, IDB_CHANNEL_ACTIVE, IDB_THUMB_NORMAL, IDB_THUMB_ACTIVE},
        {"active channel", IDB_CHANNEL_NORMAL, IDB_TEST_MISSING, IDB_THUMB_NORMAL, IDB_THUMB_ACTIVE},
    };
    for (const auto& c : kCases) {
        EXPECT_FALSE(slider().SetChannelBitmaps(c.channel1, c.channel2)) << c.name;
        slider().SetPos(0);
        const Pixels shown = Capture(slider());
        // The thumb alone on the paint DC's white background.
        EXPECT_EQ(shown.at(2, 2), RGB(255, 255, 255)) << c.name;
        EXPECT_EQ(shown.at(159, 17), RGB(255, 255, 255)) << c.name;
        EXPECT_NE(shown.at(80, 18), RGB(255, 255, 255)) << c.name;
    }
    const Pixels before = Capture(slider());
    EXPECT_FALSE(slider().SetThumbBitmaps(IDB_THUMB_NORMAL, IDB_TEST_MISSING));
    slider().SetPos(0);
    const Pixels after = Capture(slider());
    EXPECT_NE(before.data, after.data);
    EXPECT_EQ(after.at(80, 18), RGB(255, 255, 255));
    Key(VK_END);
    ExpectNotifications(Notifications(), {{WM_SLIDER_MOVED, kMax}});
}

}  // namespace
}  // namespace widgets_test
