/*
 * Connects the tests to the X11 back end and runs their message loop. SetUp reuses a back end that
 * is already installed or installs one, and skips the test when neither works. PumpUntil
 * alternates PumpPosted with short waits, so a condition is checked only after the waiting
 * messages have been dispatched.
 */
#include "x11_fixture.h"

#include "platform/windisplay.h"
#include "ytest_require.h"

#include <X11/Xatom.h>

#include <cstdlib>

namespace x11test {

namespace {

::Window CheckWindowOf(Display* display, ::Window w) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    // Xlib returns items of format 32 as longs, which is the size of a Window, so the cast reads
    // one whole id.
    if (XGetWindowProperty(display, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1)
        found = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return found;
}

} // namespace

bool RunningManager(Display* display) {
    const ::Window check = CheckWindowOf(display, DefaultRootWindow(display));
    return check && CheckWindowOf(display, check) == check;
}

void DisplayTest::SetUp() {
    Y_REQUIRE(std::getenv("DISPLAY"), "no DISPLAY");
    Y_REQUIRE(dynamic_cast<yplat::X11Backend*>(&yplat::CurrentBackend()) ||
                  yplat::InstallDisplayBackend(),
              "display does not answer");
    x11_ = dynamic_cast<yplat::X11Backend*>(&yplat::CurrentBackend());
    ASSERT_NE(x11_, nullptr);
}

void PumpPosted() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        PumpPosted();
        if (done()) return true;
        // Wakes for a message or after 10 ms, so a condition that another thread or client fulfils
        // is noticed without any message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

bool RegisterTestClass(const char16_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A class that is already there keeps its first procedure; proc is then ignored.
    if (GetClassInfoExW(nullptr, name, &wc)) return true;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0;
}

} // namespace x11test
