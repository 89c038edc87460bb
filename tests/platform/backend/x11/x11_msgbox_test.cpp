// Message boxes on the real display: keys typed into the box choose its answer.
#include <gtest/gtest.h>

#include "platform/screenshot.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "ytest_require.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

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
        const std::string command = std::string("bash ") + Y_TYPIST + " '" + c.key + "'";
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

} // namespace
