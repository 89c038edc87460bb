// Message boxes on the real display: keys typed into the box choose its answer,
// and a key held when the box opens and let go in it is up afterwards.
#include "x11_fixture.h"

#include "platform/backend/x11/backend_x11.h"
#include "platform/screenshot.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "platform/wm/wm_internal.h"
#include "ytest_paths.h"
#include "ytest_require.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Types the keys it is given into the window with the focus.
std::string Typist() {
    return (ytest::SourceDir() / "tests/platform/backend/x11/scripts/type_into_box.sh").string();
}

struct BoxCase {
    UINT type;
    const char* key;
    int answer;
};

TEST(X11MessageBox, EnterChoosesTheDefaultButtonEscapeCancels) {
    Y_REQUIRE(std::getenv("DISPLAY"), "no DISPLAY");
    Y_REQUIRE(yplat::InstallDisplayBackend(), "display does not answer");
    const BoxCase cases[] = {
        {MB_OK, "Return", IDOK},
        {MB_OKCANCEL, "Escape", IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, "Return", IDNO},
        {MB_YESNOCANCEL, "Tab Return", IDNO},
    };
    for (const BoxCase& c : cases) {
        // Types into the box once it has the focus.
        const std::string command = "bash " + Typist() + " '" + c.key + "'";
        int status = -1;
        std::thread typist([&] { status = std::system(command.c_str()); });
        const int answer =
            MessageBoxW(nullptr, u"Keep the changes?\nSecond line", u"Box question", c.type);
        typist.join();
        // A round trip: the answered box is off the server before the next is looked for.
        std::vector<std::uint32_t> probe;
        yplat::ReadScreenPixels({0, 0, 1, 1}, &probe);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(answer, c.answer) << "keys " << c.key;
    }
}

// Ctrl of Ctrl+S is still down when the box that the command shows takes the
// focus; its release goes to the box, and Ctrl must not stay down after it.
class X11MessageBoxKeys : public x11test::DisplayTest {};

TEST_F(X11MessageBoxKeys, AKeyHeldWhenTheBoxOpensAndLetGoInItIsUpAfterIt) {
    ASSERT_TRUE(x11test::RegisterTestClass(u"X11BoxOwner", DefWindowProcW));
    HWND top = CreateWindowExW(0, u"X11BoxOwner", u"Box owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               40, 40, 200, 120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    const ::Window ours = x11_->XWindowOf(yplat::wm::Get(top)->native);
    // Under a window manager the window is mapped in its own time, and only a
    // viewable window can take the focus.
    ASSERT_TRUE(x11test::PumpUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(x11_->Connection(), ours, &a) && a.map_state == IsViewable;
    }));
    const std::string hold =
        "xdotool windowfocus --sync " + std::to_string(ours) + " keydown Control_L";
    ASSERT_EQ(std::system(hold.c_str()), 0);
    ASSERT_TRUE(x11test::PumpUntil([] { return GetKeyState(VK_CONTROL) < 0; }));
    const std::string command = "bash " + Typist() + " 'Control_L Return'";
    int status = -1;
    std::thread typist([&] { status = std::system(command.c_str()); });
    const int answer = MessageBoxW(top, u"Saved?", u"Box question", MB_OK);
    typist.join();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(x11test::PumpUntil([] { return GetKeyState(VK_CONTROL) >= 0; }))
        << "Ctrl stays down after the box";
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
    std::system("xdotool keyup Control_L");
    DestroyWindow(top);
}

} // namespace
