// CBitmapSlider: a horizontal slider drawn entirely from bitmaps, bound to a
// static control (SS_NOTIFY, so that it receives the mouse). The channel
// left of the thumb's centre comes from the active channel bitmap, the rest
// from the normal one; the thumb is drawn transparently through a mask. The
// parent hears of every change through two posted notifications.
#pragma once
#include <windows.h>

#include "framework/gdi.h"
#include "framework/window.h"
#include "widgets/accessible.h"
#include "widgets/slider_geometry.h"

// wParam: the control's id; lParam: the position (signed).
// Posted during a drag whenever the thumb's centre reaches another pixel.
constexpr UINT WM_SLIDER_MOVING = WM_USER + 9425;
// Posted at every left-button release, when a drag loses the mouse capture,
// and after every handled key.
constexpr UINT WM_SLIDER_MOVED = WM_USER + 9426;

namespace widgets {

class CBitmapSlider : public fw::Window {
public:
    CBitmapSlider() = default;

    // The DPI the bitmaps are loaded for (96 until set); call it before
    // loading them. Margins are given at that DPI already.
    void SetDpi(int dpi) { m_nDpi = dpi; }
    // Loads both channel bitmaps from the application's resources and sizes
    // the control to the normal one. FALSE keeps neither, and the control
    // then draws no channel.
    BOOL SetChannelBitmaps(UINT normalId, UINT activeId);
    // Loads both thumb bitmaps and builds their masks; the top-left pixel's
    // colour is transparent. FALSE keeps neither, and the control then draws
    // no thumb.
    BOOL SetThumbBitmaps(UINT normalId, UINT activeId);
    void SetRange(int minimum, int maximum);
    void SetMargins(int left, int top, int right, int bottom);
    // Limits the value to the range and repaints; notifies nobody.
    void SetPos(int position);
    int GetPos() const { return m_nPos; }
    // Moves the knob as a key does: limits, repaints and posts WM_SLIDER_MOVED.
    void MoveAsUser(int position);
    // What the slider tells a screen reader (WM_GETOBJECT).
    void SetAccessibleSource(std::unique_ptr<AccessibleSource> source) { m_access.SetSource(std::move(source)); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct Thumb {
        fw::Bitmap picture;
        fw::Bitmap mask;
        bool Load(UINT id, int dpi);
        void Reset();
    };

    SliderGeometry Geometry() const;
    int CentrePixel() const { return PositionToPixel(Geometry(), m_nPos); }
    void Invalidate();
    void Notify(UINT message);
    void DeleteBitmaps();
    void DrawKnobFocus(HDC dc, int thumbLeft) const;

    void OnPaint();
    void OnLButtonDown(int x);
    void OnMouseMove(int x);
    void OnLButtonUp();
    void OnCaptureLost();
    LRESULT OnGetDlgCode(WPARAM wp, LPARAM lp);
    LRESULT OnFocusChange(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnDestroy(WPARAM wp, LPARAM lp);
    void OnKeyDown(WPARAM key);

    int m_nMax = 100;
    int m_nMin = 0;
    int m_nPos = 0;
    int m_nPage = 20;
    RECT m_rcClient{};
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nThumbWidth = 0;
    int m_nThumbHeight = 0;
    int m_nMarginLeft = 0;
    int m_nMarginRight = 0;
    int m_nMarginTop = 0;
    int m_nMarginBottom = 0;
    int m_nGrabOffset = 0;
    int m_nDpi = 96;
    BOOL m_bDragging = FALSE;
    BOOL m_bThumbLoaded = FALSE;
    BOOL m_bChannelLoaded = FALSE;
    fw::Bitmap m_bmChannel;
    fw::Bitmap m_bmChannelActive;
    Thumb m_thumb;
    Thumb m_thumbActive;
    AccessibleHost m_access;
};

}  // namespace widgets
