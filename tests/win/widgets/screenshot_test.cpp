// Renders the widgets as the program shows them - the logo button normal
// (left), the slider with its real bitmaps, the logo button under the mouse
// (right) - and saves the picture as docs/widgets.png for the README. No
// text is drawn, so the picture changes only when the widgets' look does.
#include <gtest/gtest.h>

#include <objbase.h>

#include "framework/gdi.h"
#include "widgets/gdiplus_session.h"
#include "resource.h"
#include "widget_test_support.h"
#include "widgets_test_ids.h"

namespace widgets_test {
namespace {

constexpr COLORREF kPanelBlue = RGB(26, 76, 113);
constexpr int kWidth = 360, kHeight = 92;
constexpr RECT kNormalButton{20, 16, 80, 76}, kHoverButton{280, 16, 340, 76};
constexpr POINT kSlider{100, 28};
// PNG encoder of GDI+.
constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

void Place(HWND control, const RECT& r)
{
    ::SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
}

// Saves a window's client area as a PNG file.
Gdiplus::Status SaveClient(HWND hwnd, const wchar_t* path)
{
    RECT client{};
    ::GetClientRect(hwnd, &client);
    fw::ClientDC dc(hwnd);
    fw::MemoryDC copy(dc);
    fw::Bitmap bitmap(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    {
        fw::Selection selected(copy, bitmap);
        ::BitBlt(copy, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    }
    if (!widgets::StartGdiPlus()) return Gdiplus::GdiplusNotInitialized;
    Gdiplus::Bitmap picture(bitmap, nullptr);
    return picture.Save(path, &kPngEncoder, nullptr);
}

TEST(WidgetsScreenshot, SliderAndLogoButtonNormalAndHover)
{
    HostDialog host(IDD_TEST_HOST);
    ASSERT_TRUE(host.hwnd());
    host.background = kPanelBlue;
    Place(host.home, kNormalButton);
    Place(host.articles, kHoverButton);
    host.home.SetImageResource(IDB_LOGO);
    host.articles.SetImageResource(IDB_LOGO);
    ::SetWindowPos(host.slider, nullptr, kSlider.x, kSlider.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    host.slider.SetChannelBitmaps(IDB_CHANNEL_NORMAL, IDB_CHANNEL_ACTIVE);
    host.slider.SetThumbBitmaps(IDB_THUMB_NORMAL, IDB_THUMB_ACTIVE);
    host.slider.SetRange(-135, 135);
    host.slider.SetMargins(2, 3, 2, 0);
    host.slider.SetPos(-27);  // level 40, the first start's level

    MouseAt(host, {0, -100});
    RECT frame{0, 0, kWidth, kHeight};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(host, GWL_STYLE)), FALSE, 0);
    ::SetWindowPos(host, HWND_TOPMOST, 300, 300, frame.right - frame.left, frame.bottom - frame.top, SWP_SHOWWINDOW);
    Pump(100);
    MouseAt(host, {(kHoverButton.left + kHoverButton.right) / 2, (kHoverButton.top + kHoverButton.bottom) / 2});
    Pump(300);

    // The same picture over the same background, brightened under the mouse.
    const Pixels normal = Capture(host.home), hover = Capture(host.articles);
    ASSERT_EQ(normal.data.size(), hover.data.size());
    int brighter = 0, darker = 0;
    for (size_t i = 0; i < normal.data.size(); ++i) {
        const int n = GetRValue(normal.data[i]) + GetGValue(normal.data[i]) + GetBValue(normal.data[i]);
        const int h = GetRValue(hover.data[i]) + GetGValue(hover.data[i]) + GetBValue(hover.data[i]);
        brighter += h > n;
        darker += h < n;
    }
    EXPECT_GT(brighter, 500);
    EXPECT_EQ(darker, 0);

    const std::wstring folder = LUMI_DOCS_DIR;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"/widgets.png";
    ASSERT_EQ(SaveClient(host, path.c_str()), Gdiplus::Ok);
    Gdiplus::Bitmap saved(path.c_str());
    ASSERT_EQ(saved.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(saved.GetWidth(), static_cast<UINT>(kWidth));
    EXPECT_EQ(saved.GetHeight(), static_cast<UINT>(kHeight));
}

}  // namespace
}  // namespace widgets_test
