// CCGdipButton: a push button that shows a picture with alpha over what its
// parent painted behind it, brightens while the mouse rests on it and shifts
// by one pixel while pressed. The three looks are composed once, at the first
// paint after the picture is set, into off-screen surfaces; every later paint
// is one blit.
#pragma once
#include <windows.h>

#include <memory>
#include <optional>

#include "framework/gdi.h"
#include "framework/window.h"
#include "widgets/accessible.h"
#include "widgets/alpha_picture.h"

namespace widgets {

class CCGdipButton : public fw::Window {
public:
    CCGdipButton() = default;

    // Makes picture resource `id` (its 200 % form above 96 DPI) the button's
    // picture; call it before the first paint. Returns the load result.
    BOOL SetImageResource(UINT id);
    // What the button tells a screen reader (WM_GETOBJECT).
    void SetAccessibleSource(std::unique_ptr<AccessibleSource> source) { m_access.SetSource(std::move(source)); }
    // The DPI the picture is drawn for (96 until set): its size and the
    // pressed look's shift scale by it. A change composes the looks again.
    void SetDpi(int dpi);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    void OnAttached() override;

private:
    // An off-screen copy of the button's client area.
    struct Surface {
        fw::MemoryDC dc;
        fw::Bitmap bitmap;
        std::optional<fw::Selection> selected;  // the bitmap in the DC; goes first
        Surface() = default;
        ~Surface() { Reset(); }
        Surface(const Surface&) = delete;
        Surface& operator=(const Surface&) = delete;
        explicit operator bool() const { return static_cast<bool>(dc); }
        void Create(HDC compatibleWith, SIZE size);
        void Reset();
    };

    void BuildSurfaces(HDC dc);
    void CaptureBackground(SIZE size);
    void DrawItem(const DRAWITEMSTRUCT& item);
    void OnMouseMove();
    LRESULT OnMouseLeave();
    LRESULT OnMouseHover();
    SIZE ClientSize() const;

    BOOL m_bBuilt = FALSE;
    BOOL m_bHovering = FALSE;
    BOOL m_bTracking = FALSE;
    AlphaPicture m_picture;
    Surface m_dcBackground;
    Surface m_dcNormal;
    Surface m_dcPressed;
    Surface m_dcHot;
    Surface* m_pCurrent = nullptr;
    AccessibleHost m_access;
    int m_nDpi = 96;
    UINT m_nImageId = 0;
};

}  // namespace widgets
