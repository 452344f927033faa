// Shared pieces of the widget tests: GDI+ for the whole run, message
// pumping, reading a window's pixels back, and a host dialog that binds the
// program's skinned controls and records what they tell it.
#pragma once
#include <windows.h>
#include <gdiplus.h>

#include <cstdlib>
#include <vector>

#include "framework/dialog.h"
#include "message_pump.h"
#include "widgets/bitmap_slider.h"
#include "widgets/image_button.h"

namespace widgets_test {

using lumi_test::Pump;

// Real mouse input (SendInput) at a screen point: a move, plus `flags`
// such as MOUSEEVENTF_LEFTDOWN.
void MouseAt(POINT screen, DWORD flags = 0);
// The same at a point of a window's client area.
void MouseAt(HWND window, POINT client, DWORD flags = 0);

// A window's client pixels, read from its DC after it has painted.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> data;
    COLORREF at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
};
Pixels Capture(HWND hwnd);
// The pixels of a GDI bitmap.
Pixels Read(HBITMAP bitmap);

inline bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// One notification or command the host received.
struct Received {
    UINT message;
    WPARAM wp;
    LPARAM lp;
};

// A modeless dialog with a solid background that binds buttons 1005 and
// 1004 and slider 1007, as the control panel does, and records the
// slider's notifications and the buttons' clicks.
class HostDialog : public fw::Dialog {
public:
    static constexpr COLORREF kBackground = RGB(40, 90, 60);

    explicit HostDialog(UINT templateId);
    ~HostDialog() override;

    widgets::CCGdipButton home;
    widgets::CCGdipButton articles;
    widgets::CBitmapSlider slider;
    COLORREF background = kBackground;
    std::vector<Received> received;

    // Runs the queue and returns what arrived meanwhile.
    std::vector<Received> Take();

protected:
    void DoDataExchange() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace widgets_test
