// Window objects on real windows: one object per window, and nothing
// touched after the object let go of its window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>

#include "framework/window.h"

namespace {

HWND NewStatic()
{
    return ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(WindowTest, AWindowHeldByOneObjectCannotBeTakenByAnother)
{
    HWND hwnd = NewStatic();
    ASSERT_TRUE(hwnd);
    fw::Window first, second;
    ASSERT_TRUE(first.Attach(hwnd));
    EXPECT_FALSE(second.Attach(hwnd));
    EXPECT_EQ(second.hwnd(), nullptr);
    EXPECT_EQ(fw::Window::FromHandle(hwnd), &first);

    first.Detach();
    EXPECT_TRUE(second.Attach(hwnd));
    EXPECT_EQ(fw::Window::FromHandle(hwnd), &second);
    ::DestroyWindow(hwnd);
    EXPECT_EQ(second.hwnd(), nullptr);
}

// Another program part's subclass above ours: it counts what it passes on.
WNDPROC g_below = nullptr;
int g_passedOn = 0;
LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    ++g_passedOn;
    return ::CallWindowProcW(g_below, hwnd, msg, wp, lp);
}

class Answering : public fw::Window {
protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        return msg == WM_APP ? 42 : fw::Window::WindowProc(msg, wp, lp);
    }
};

TEST(WindowTest, AnObjectLetsGoUnderASubclassAboveItsOwnAndTheChainStillWorks)
{
    HWND hwnd = NewStatic();
    ASSERT_TRUE(hwnd);
    {
        Answering object;
        ASSERT_TRUE(object.Attach(hwnd));
        EXPECT_EQ(::SendMessageW(hwnd, WM_APP, 0, 0), 42);
        g_below = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
        EXPECT_EQ(::SendMessageW(hwnd, WM_APP, 0, 0), 42);
    }
    // The object is gone: its procedure stays in the chain and only passes
    // messages on to the static's own.
    EXPECT_EQ(fw::Window::FromHandle(hwnd), nullptr);
    EXPECT_EQ(::SendMessageW(hwnd, WM_APP, 0, 0), 0);
    ::SetWindowTextW(hwnd, L"still a static");
    wchar_t text[32] = {};
    ::GetWindowTextW(hwnd, text, 32);
    EXPECT_STREQ(text, L"still a static");
    // Until the window ends, no object can take it again.
    fw::Window later;
    EXPECT_FALSE(later.Attach(hwnd));
    g_passedOn = 0;
    ::DestroyWindow(hwnd);
    EXPECT_GT(g_passedOn, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
}

// An object that deletes itself when its window is destroyed. It lives in a
// buffer of the test's own, and its delete fills that buffer with the
// window's handle: if the framework read the object's members after
// OnDetached, it would find its window there and act on it, which changes
// the buffer.
class SelfDeleting : public fw::Window {
public:
    static constexpr size_t kWords = 16;
    static HWND filler;
    alignas(std::max_align_t) static HWND arena[kWords];

    static void* operator new(size_t size)
    {
        if (size > sizeof arena) throw std::bad_alloc();
        return arena;
    }
    static void operator delete(void*) { std::fill(std::begin(arena), std::end(arena), filler); }

protected:
    void OnDetached() override { delete this; }
};
HWND SelfDeleting::filler = nullptr;
HWND SelfDeleting::arena[SelfDeleting::kWords];

TEST(WindowTest, AnObjectMayDeleteItselfWhenItsWindowIsDestroyed)
{
    HWND hwnd = NewStatic();
    ASSERT_TRUE(hwnd);
    SelfDeleting::filler = hwnd;
    auto* object = new SelfDeleting;
    ASSERT_TRUE(object->Attach(hwnd));

    ::DestroyWindow(hwnd);
    for (size_t i = 0; i < SelfDeleting::kWords; ++i)
        EXPECT_EQ(SelfDeleting::arena[i], hwnd) << "word " << i << " of the deleted object was written";
    EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace
