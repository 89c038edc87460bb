// The desktop's keyboard focus against another client on the same display: a
// focus event that the desktop has overtaken by the time it is read activates
// the window without taking the focus back, so programs sharing a display never
// pass the focus to and fro.
#include "x11_fixture.h"

#include "platform/backend/x11/backend_x11.h"
#include "platform/winuser.h"
#include "platform/wm/wm_internal.h"

#include <chrono>
#include <thread>

namespace {

using namespace x11test;

// A second client with a mapped window of its own.
class OtherClient {
public:
    OtherClient() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 500, 40, 120, 80, 0, 0,
                                      0xFFFFFF);
        XMapWindow(display_, window_);
        XSync(display_, False);
        // A window manager maps it in its own time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Viewable() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~OtherClient() {
        if (display_) XCloseDisplay(display_);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool Viewable() {
        XWindowAttributes attrs{};
        return display_ && XGetWindowAttributes(display_, window_, &attrs) &&
               attrs.map_state == IsViewable;
    }
    void Focus(::Window window) {
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    ::Window Focused() {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus;
    }
    ::Window Window() const { return window_; }

private:
    Display* display_;
    ::Window window_ = 0;
};

void PumpForAWhile() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
}

class X11Focus : public DisplayTest {};

TEST_F(X11Focus, ALateFocusEventActivatesWithoutTakingTheFocusBack) {
    OtherClient other;
    ASSERT_TRUE(other.Viewable());
    ASSERT_TRUE(RegisterTestClass(u"X11FocusWindow", DefWindowProcW));
    HWND top = CreateWindowExW(0, u"X11FocusWindow", u"Focus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                               40, 200, 120, nullptr, nullptr, nullptr, nullptr);
    const ::Window ours = x11_->XWindowOf(yplat::wm::Get(top)->native);
    ASSERT_TRUE(PumpUntil([&] { return other.Focused() == ours && GetActiveWindow() == top; }));

    // A window manager settling after an earlier window closed may hand the
    // focus back to ours once more: the other client then takes it again.
    other.Focus(other.Window());
    ASSERT_TRUE(PumpUntil([&] {
        if (other.Focused() != other.Window()) other.Focus(other.Window());
        return GetActiveWindow() == nullptr;
    }));
    // The focus comes to our window and goes on before we read either event.
    other.Focus(ours);
    other.Focus(other.Window());
    PumpForAWhile();
    EXPECT_EQ(other.Focused(), other.Window()) << "the focus was taken back";
    EXPECT_EQ(GetActiveWindow(), nullptr);

    // Given to us and left there, it activates the window.
    other.Focus(ours);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == top; }));
    EXPECT_EQ(other.Focused(), ours);
    DestroyWindow(top);
}

} // namespace
