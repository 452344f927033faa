#include "widgets/image_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "framework/gdi.h"
#include "framework/handle.h"
#include "widgets/dpi_scale.h"

#include "resource.h"
#include "widget_test_support.h"
#include "widgets_test_ids.h"

namespace widgets_test {
namespace {

constexpr int kButtonX = 10, kButtonY = 10, kButtonSize = 32;
constexpr int kTolerance = 2;  // GDI+ rounds its blending and matrix

// The test picture (data/generate.py): 24 x 24, an opaque gradient in the
// top-left 16 x 16, a half-transparent blue band to its right.
struct Rgba { double r, g, b, a; };
Rgba Picture(int x, int y)
{
    if (x < 0 || y < 0 || x >= 24 || y >= 24) return {0, 0, 0, 0};
    if (x < 16 && y < 16) return {20.0 + 15 * x, 20.0 + 10 * y, 120, 255};
    if (y < 8) return {0, 0, 255, 128};
    return {0, 0, 0, 0};
}

Rgba Brightened(Rgba c)
{
    const auto up = [](double v) { return std::min(255.0, 1.05 * v + 0.05 * 255); };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

COLORREF Over(Rgba c, COLORREF background)
{
    const auto mix = [&](double v, int under) { return static_cast<int>(std::lround((v * c.a + under * (255 - c.a)) / 255)); };
    return RGB(mix(c.r, GetRValue(background)), mix(c.g, GetGValue(background)), mix(c.b, GetBValue(background)));
}

using Expected = std::function<COLORREF(int x, int y)>;

// Compares every pixel of the button with what a look should show.
void ExpectLook(const Pixels& shown, const Expected& expected, const char* look)
{
    ASSERT_EQ(shown.width, kButtonSize) << look;
    int wrong = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if (!Near(shown.at(x, y), expected(x, y), kTolerance) && wrong++ < 5)
                ADD_FAILURE() << look << " (" << x << ", " << y << "): " << std::hex << shown.at(x, y) << " instead of "
                              << expected(x, y);
        }
    }
    EXPECT_EQ(wrong, 0) << look;
}

const COLORREF kBg = HostDialog::kBackground;
const Expected kNormal = [](int x, int y) { return Over(Picture(x, y), kBg); };
const Expected kPressed = [](int x, int y) { return Over(Picture(x - 1, y - 1), kBg); };
const Expected kHot = [](int x, int y) { return Over(Brightened(Picture(x, y)), kBg); };
const Expected kBackgroundOnly = [](int, int) { return kBg; };

class ImageButtonTest : public ::testing::Test {
protected:
    ImageButtonTest() : host_(IDD_TEST_HOST) {}

    void SetUp() override
    {
        ASSERT_TRUE(host_.hwnd());
        MouseAt(host_, {-50, -50});  // the mouse starts away from the host
        ::SetWindowPos(host_.home, nullptr, kButtonX, kButtonY, kButtonSize, kButtonSize, SWP_NOZORDER);
        ::SetWindowPos(host_.articles, nullptr, 60, kButtonY, kButtonSize, kButtonSize, SWP_NOZORDER);
        ::SetWindowPos(host_.slider, nullptr, 0, 60, 10, 10, SWP_NOZORDER | SWP_HIDEWINDOW);
    }

    void Show()
    {
        ::SetWindowPos(host_, HWND_TOPMOST, 200, 200, 120, 80, SWP_SHOWWINDOW);
        Pump(100);
        host_.Take();
    }

    // BN_CLICKED and BN_DOUBLECLICKED of button 1005 since the last call.
    std::pair<int, int> Clicks()
    {
        int clicks = 0, doubleClicks = 0;
        for (const Received& r : host_.Take()) {
            if (r.message != WM_COMMAND || LOWORD(r.wp) != IDC_HOME) continue;
            clicks += HIWORD(r.wp) == BN_CLICKED;
            doubleClicks += HIWORD(r.wp) == BN_DOUBLECLICKED;
        }
        return {clicks, doubleClicks};
    }

    // Normal, then hot under the resting mouse, pressed, clicked, and normal
    // again after leaving, each checked pixel by pixel. The test picture is
    // both a PNG and a 32-bit bitmap resource.
    void ExpectTheThreeLooks(UINT picture = IDR_TEST_PICTURE)
    {
        ASSERT_TRUE(host_.home.SetImageResource(picture));
        Show();
        ExpectLook(Capture(host_.home), kNormal, "normal");

        MouseAt(host_, kOnButton);
        Pump(200);
        ExpectLook(Capture(host_.home), kHot, "hot");

        MouseAt(host_, kOnButton, MOUSEEVENTF_LEFTDOWN);
        Pump(100);
        ExpectLook(Capture(host_.home), kPressed, "pressed");
        EXPECT_EQ(Clicks(), std::make_pair(0, 0));

        // Releasing on the button clicks it; the mouse still rests there.
        MouseAt(host_, kOnButton, MOUSEEVENTF_LEFTUP);
        Pump(100);
        EXPECT_EQ(Clicks(), std::make_pair(1, 0));
        ExpectLook(Capture(host_.home), kHot, "hot after the click");

        MouseAt(host_, kOffButton);
        Pump(200);
        ExpectLook(Capture(host_.home), kNormal, "normal after leaving");
    }

    static constexpr POINT kOnButton{kButtonX + 20, kButtonY + 20};
    static constexpr POINT kOffButton{100, 70};
    HostDialog host_;
};

// Wine's screen DPI for processes started from now on
// (HKCU\Control Panel\Desktop, LogPixels); what was there before comes
// back at scope end, so that other tests keep theirs.
class ScreenDpiSetting {
public:
    explicit ScreenDpiSetting(DWORD dpi)
    {
        DWORD size = sizeof previous_;
        hadValue_ = ::RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &previous_, &size) ==
                    ERROR_SUCCESS;
        Set(dpi);
    }
    ~ScreenDpiSetting()
    {
        if (hadValue_) Set(previous_);
        else ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
    }
    ScreenDpiSetting(const ScreenDpiSetting&) = delete;
    ScreenDpiSetting& operator=(const ScreenDpiSetting&) = delete;

private:
    static constexpr wchar_t kKey[] = L"Control Panel\\Desktop";
    static constexpr wchar_t kValue[] = L"LogPixels";
    static void Set(DWORD dpi)
    {
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &dpi, sizeof dpi), ERROR_SUCCESS);
    }
    DWORD previous_ = 0;
    bool hadValue_ = false;
};

// Runs one test of this program in a new process with LUMI_TEST_DPI set;
// its exit code (0: passed), or ~0u when it could not run or did not end.
DWORD RunThisProgram(const char* test, DWORD dpi)
{
    wchar_t exe[MAX_PATH];
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_also_run_disabled_tests --gtest_filter=";
    for (const char* c = test; *c; ++c) command += static_cast<wchar_t>(*c);
    ::SetEnvironmentVariableW(L"LUMI_TEST_DPI", std::to_wstring(dpi).c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    ::SetEnvironmentVariableW(L"LUMI_TEST_DPI", nullptr);
    if (!started) return ~0u;
    fw::KernelHandle processHandle(process.hProcess), thread(process.hThread);
    DWORD code = ~0u;
    if (::WaitForSingleObject(processHandle, 90000) != WAIT_OBJECT_0) ::TerminateProcess(processHandle, code);
    else ::GetExitCodeProcess(processHandle, &code);
    return code;
}

TEST_F(ImageButtonTest, BecomesOwnerDrawnWhenBound)
{
    EXPECT_EQ(::GetWindowLongW(host_.home, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST_F(ImageButtonTest, ShowsNormalHotAndPressedLooks)
{
    ExpectTheThreeLooks();
}

// The first paint may come before the parent has painted anything on the
// screen (the button takes the focus as the parent is shown, or the parent
// is covered): the background must still be the parent's own.
TEST_F(ImageButtonTest, TakesTheParentsBackgroundEvenBeforeTheParentIsOnScreen)
{
    ASSERT_TRUE(host_.home.SetImageResource(IDR_TEST_PICTURE));
    ASSERT_FALSE(::IsWindowVisible(host_));
    {
        fw::ClientDC screen;
        fw::MemoryDC dc(screen);
        fw::Bitmap bitmap(::CreateCompatibleBitmap(screen, kButtonSize, kButtonSize));
        fw::Selection selected(dc, bitmap);
        ::SendMessageW(host_.home, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    }
    Show();
    ExpectLook(Capture(host_.home), kNormal, "normal");
}

// Started only by the test below, in a process of its own at another
// screen DPI (LUMI_TEST_DPI).
TEST_F(ImageButtonTest, DISABLED_LooksAtThisProcessScreenDpi)
{
    const char* dpi = std::getenv("LUMI_TEST_DPI");
    ASSERT_NE(dpi, nullptr);
    fw::ScreenDC screen;
    ASSERT_EQ(::GetDeviceCaps(screen, LOGPIXELSX), std::atoi(dpi));
    ExpectTheThreeLooks();
}

// GDI+ scales a picture drawn at a point by the screen's DPI over the
// picture's own (96 here): the looks must keep the picture's pixel size at
// any DPI, or it would change size when the mouse rests on the button.
TEST(ImageButtonDpi, EveryLookKeepsThePicturesPixelSize)
{
    for (DWORD dpi : {120u, 144u}) {
        ScreenDpiSetting setting(dpi);
        EXPECT_EQ(RunThisProgram("ImageButtonTest.DISABLED_LooksAtThisProcessScreenDpi", dpi), 0u) << dpi << " DPI";
    }
}

// The panel's buttons are 32-bit bitmaps: at 100 % their looks are composed
// with GDI alone, so the panel's first paint needs neither GDI+ nor its DLL.
// Started only by the test below, in a process of its own that has not used
// GDI+ yet.
TEST_F(ImageButtonTest, DISABLED_ABitmapPictureAt96DpiIsDrawnWithoutGdiPlus)
{
    ASSERT_EQ(::GetModuleHandleW(L"gdiplus.dll"), nullptr);
    ExpectTheThreeLooks(IDB_TEST_PICTURE);
    EXPECT_EQ(::GetModuleHandleW(L"gdiplus.dll"), nullptr);
}

TEST(ImageButtonWithoutGdiPlus, DrawsABitmapPictureAt96Dpi)
{
    EXPECT_EQ(RunThisProgram("ImageButtonTest.DISABLED_ABitmapPictureAt96DpiIsDrawnWithoutGdiPlus", 96), 0u);
}

// Above 96 DPI the button draws its picture's 200 % form at the picture's
// size at that DPI: the program's round logo fills its button, corners
// left to the background, as at 100 % (drawn any larger, its middle would
// reach the button's far corner).
TEST_F(ImageButtonTest, DrawsTheProgramsPictureAtItsSizeForTheDpi)
{
    const fw::Bitmap logo(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_LOGO)));
    const SIZE logoSize = fw::BitmapSize(logo);
    ASSERT_GT(logoSize.cx, 0);
    Show();
    ::SetWindowPos(host_, nullptr, 0, 0, 240, 200, SWP_NOMOVE | SWP_NOZORDER);
    for (int dpi : {96, 144, 192}) {
        ::SetWindowPos(host_.home, nullptr, kButtonX, kButtonY, widgets::ScaleForDpi(logoSize.cx, dpi),
                       widgets::ScaleForDpi(logoSize.cy, dpi), SWP_NOZORDER);
        host_.home.SetDpi(dpi);
        ASSERT_TRUE(host_.home.SetImageResource(IDB_LOGO)) << dpi;
        ::RedrawWindow(host_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump(100);
        const Pixels shown = Capture(host_.home);
        const int right = shown.width - 1, bottom = shown.height - 1;
        for (const POINT corner : {POINT{0, 0}, POINT{right, 0}, POINT{0, bottom}, POINT{right, bottom}})
            EXPECT_TRUE(Near(shown.at(corner.x, corner.y), kBg, kTolerance))
                << dpi << " DPI, " << corner.x << ", " << corner.y;
        EXPECT_FALSE(Near(shown.at(right / 2, bottom / 2), kBg, kTolerance)) << dpi << " DPI, middle";
    }
}

TEST_F(ImageButtonTest, LooksAreComposedOnceOverTheFirstBackground)
{
    ASSERT_TRUE(host_.home.SetImageResource(IDR_TEST_PICTURE));
    Show();
    host_.background = RGB(200, 30, 30);
    ::RedrawWindow(host_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ExpectLook(Capture(host_.home), kNormal, "normal over the old background");
    EXPECT_EQ(Capture(host_).at(5, 5), RGB(200, 30, 30));
}

TEST_F(ImageButtonTest, DoubleClickActsAsTwoClicks)
{
    ASSERT_TRUE(host_.home.SetImageResource(IDR_TEST_PICTURE));
    Show();
    MouseAt(host_, kOnButton);
    for (int i = 0; i < 2; ++i) {
        MouseAt(host_, kOnButton, MOUSEEVENTF_LEFTDOWN);
        MouseAt(host_, kOnButton, MOUSEEVENTF_LEFTUP);
    }
    Pump(200);
    EXPECT_EQ(Clicks(), std::make_pair(2, 0));
}

// Without a picture the button shows the parent's background: never given
// one, it draws nothing; given one that did not load, its looks hold only
// the captured background.
TEST_F(ImageButtonTest, WithoutAPictureShowsTheBackground)
{
    EXPECT_FALSE(host_.articles.SetImageResource(IDR_TEST_NOT_IMAGE));
    Show();
    ExpectLook(Capture(host_.home), kBackgroundOnly, "never given a picture");
    ExpectLook(Capture(host_.articles), kBackgroundOnly, "picture that did not load");
    MouseAt(host_, {60 + 20, kButtonY + 20}, MOUSEEVENTF_LEFTDOWN);
    Pump(100);
    ExpectLook(Capture(host_.articles), kBackgroundOnly, "pressed, picture that did not load");
    MouseAt(host_, {60 + 20, kButtonY + 20}, MOUSEEVENTF_LEFTUP);
    Pump(100);
}

}  // namespace
}  // namespace widgets_test
