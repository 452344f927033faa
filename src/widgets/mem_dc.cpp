#include "widgets/mem_dc.h"

namespace widgets {
namespace {

RECT ClipBox(HDC dc)
{
    RECT box{};
    ::GetClipBox(dc, &box);
    return box;
}

bool IsZero(const RECT& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

}  // namespace

CCMemDC::CCMemDC(HDC target, RECT rect)
    : target_(target), rect_(IsZero(rect) ? ClipBox(target) : rect), dc_(target)
{
    bitmap_.reset(::CreateCompatibleBitmap(target_, rect_.right - rect_.left, rect_.bottom - rect_.top));
    selected_.emplace(dc_, bitmap_);
    ::SetWindowOrgEx(dc_, rect_.left, rect_.top, nullptr);
}

CCMemDC::CCMemDC(HDC target, const RECT* rect)
    : target_(target), rect_(rect ? *rect : ClipBox(target)), dc_(target)
{
    // The bitmap is sized in device units; the user draws in logical ones.
    ::LPtoDP(target_, reinterpret_cast<POINT*>(&rect_), 2);
    bitmap_.reset(::CreateCompatibleBitmap(target_, rect_.right - rect_.left, rect_.bottom - rect_.top));
    selected_.emplace(dc_, bitmap_);

    SIZE extent{};
    ::SetMapMode(dc_, ::GetMapMode(target_));
    ::GetWindowExtEx(target_, &extent);
    ::SetWindowExtEx(dc_, extent.cx, extent.cy, nullptr);
    ::GetViewportExtEx(target_, &extent);
    ::SetViewportExtEx(dc_, extent.cx, extent.cy, nullptr);

    ::DPtoLP(target_, reinterpret_cast<POINT*>(&rect_), 2);
    ::SetWindowOrgEx(dc_, rect_.left, rect_.top, nullptr);

    // A brush rather than the background colour, so the DC keeps its default
    // colours, which monochrome masks blitted into it rely on.
    fw::Brush background(::CreateSolidBrush(::GetBkColor(target_)));
    ::FillRect(dc_, &rect_, background);
}

// The members then put the previous bitmap back and delete ours and the DC.
CCMemDC::~CCMemDC()
{
    ::BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, dc_, rect_.left,
             rect_.top, SRCCOPY);
}

}  // namespace widgets
