// A window without an input context on the real display: its keys skip the
// input method and arrive as characters; its context brings the method back.
#include "x11_fixture.h"

#include "platform/backend/x11/backend_x11.h"
#include "platform/winimm.h"
#include "platform/winuser.h"
#include "platform/wm/wm_internal.h"

#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace x11test;

std::u16string typed;
HWND gField = nullptr;

// The field keeps the focus whenever the window gets it back, as a dialog's
// field does: a window manager may take the focus and give it again.
LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR && GetParent(hwnd)) typed.push_back(static_cast<char16_t>(wParam));
    if (msg == WM_SETFOCUS && !GetParent(hwnd) && gField) {
        SetFocus(gField);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Types `keys` into the window of that title once the desktop focused it.
int Type(const char* keys) {
    const std::string command =
        std::string("xdotool search --sync --onlyvisible --name '^Ime off test$' "
                    "windowfocus --sync key --delay 30 ") +
        keys;
    return std::system(command.c_str());
}

class X11ImeOff : public DisplayTest {};

TEST_F(X11ImeOff, KeysOfAWindowWithoutContextArriveAsCharacters) {
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(RegisterTestClass(u"X11ImeOffTest", Proc));
    HWND top =
        CreateWindowExW(0, u"X11ImeOffTest", u"Ime off test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120,
                        120, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND field = CreateWindowExW(0, u"X11ImeOffTest", u"", WS_CHILD | WS_VISIBLE, 10, 10, 120, 30,
                                 top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(top && field);
    gField = field;
    SetFocus(field);
    const int native = yplat::wm::Get(top)->native;
    EXPECT_FALSE(x11_->KeysBypassIme(native));
    HIMC own = ImmAssociateContext(field, nullptr);
    EXPECT_TRUE(x11_->KeysBypassIme(native));

    typed.clear();
    int status = -1;
    std::thread typist([&] { status = Type("a b"); });
    EXPECT_TRUE(PumpUntil([] { return typed == u"ab"; })) << "typed so far: " << typed.size();
    typist.join();
    EXPECT_EQ(status, 0);

    ImmAssociateContext(field, own);
    EXPECT_FALSE(x11_->KeysBypassIme(native));
    std::thread again([&] { status = Type("c"); });
    EXPECT_TRUE(PumpUntil([] { return typed == u"abc"; }));
    again.join();
    gField = nullptr;
    DestroyWindow(top);
}

} // namespace
