/*
 * Implements the test helpers. Mouse input is sent as absolute screen coordinates. Pixels are
 * captured by copying a DC into a 32-bit DIB and converting each pixel to a COLORREF. HostDialog
 * creates itself, subclasses its three controls and paints its background from `background`. It
 * queues slider notifications and control commands in `received` until Take pumps and drains them.
 */
#include "widget_test_support.h"

#include <gtest/gtest.h>

#include "framework/gdi.h"
#include "gdiplus_environment.h"
#include "resource.h"

namespace widgets_test {

void MouseAt(POINT screen, DWORD flags)
{
    const int cx = ::GetSystemMetrics(SM_CXSCREEN) - 1, cy = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute input spans 0..65535 across the screen, so each coordinate is scaled with rounding
    // over width minus one. For example, with cx 1919, x 1919 gives exactly 65535.
    in.mi.dx = (screen.x * 65535 + cx / 2) / cx;
    in.mi.dy = (screen.y * 65535 + cy / 2) / cy;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

void MouseAt(HWND window, POINT client, DWORD flags)
{
    ::ClientToScreen(window, &client);
    MouseAt(client, flags);
}
namespace {

Pixels ReadFrom(HDC source, int width, int height)
{
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    BITMAPINFO info{};
    // A negative height makes the DIB top-down, so row 0 is the top row, matching Pixels::at.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    fw::Bitmap dib(::CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib) return pixels;
    fw::MemoryDC copy(source);
    {
        fw::Selection selected(copy, dib);
        ::BitBlt(copy, 0, 0, width, height, source, 0, 0, SRCCOPY);
    }
    ::GdiFlush();
    // GdiFlush runs before this so the batched BitBlt has reached `bits`.
    const auto* bgrx = static_cast<const DWORD*>(bits);
    for (int i = 0; i < width * height; ++i) {
        const DWORD p = bgrx[i];
        // Each pixel is stored in memory as B, G, R, X; RGB reorders it into a COLORREF.
        pixels.data.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
    return pixels;
}

}  // namespace

Pixels Capture(HWND hwnd)
{
    ::UpdateWindow(hwnd);
    // Pumping lets queued paint messages finish before the DC is read.
    Pump();
    RECT client{};
    ::GetClientRect(hwnd, &client);
    fw::ClientDC dc(hwnd);
    return ReadFrom(dc, client.right, client.bottom);
}

Pixels Read(HBITMAP bitmap)
{
    const SIZE size = fw::BitmapSize(bitmap);
    fw::MemoryDC dc(nullptr);
    fw::Selection selected(dc, bitmap);
    return ReadFrom(dc, size.cx, size.cy);
}

HostDialog::HostDialog(UINT templateId) : fw::Dialog(templateId)
{
    Create(templateId);
}

HostDialog::~HostDialog()
{
    if (hwnd()) ::DestroyWindow(hwnd());
}

void HostDialog::DoDataExchange()
{
    home.SubclassDlgItem(hwnd(), IDC_HOME);
    articles.SubclassDlgItem(hwnd(), IDC_ARTICLES);
    slider.SubclassDlgItem(hwnd(), IDC_LEVEL_SLIDER);
}

std::vector<Received> HostDialog::Take()
{
    Pump();
    std::vector<Received> taken;
    // Swapping hands back everything collected so far and leaves `received` empty.
    taken.swap(received);
    return taken;
}

LRESULT HostDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT client{};
        ::GetClientRect(hwnd(), &client);
        fw::Brush brush(::CreateSolidBrush(background));
        ::FillRect(reinterpret_cast<HDC>(wp), &client, brush);
        return TRUE;
    }
    case WM_SLIDER_MOVING:
    case WM_SLIDER_MOVED:
        received.push_back({msg, wp, lp});
        return 0;
    case WM_COMMAND:
        // A nonzero lParam marks a command from a control, so menu and accelerator commands are
        // not recorded; all commands still reach the base dialog.
        if (lp) received.push_back({msg, wp, lp});
        break;
    }
    return fw::Dialog::WindowProc(msg, wp, lp);
}

}  // namespace widgets_test
