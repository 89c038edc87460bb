// While a file dialog runs on the real display, the program stays alive: its
// timers fire, its windows repaint and a second client pastes our clipboard.
#include "x11_fixture.h"

#include "platform/backend/x11/backend_x11.h"
#include "platform/commdlg.h"
#include "platform/dialogs/dlg_providers.h"
#include "platform/winclip.h"
#include "platform/winuser.h"
#include "x11_peer.h"
#include "ytest_env.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace x11test;

// Atomic because the window procedure raises them on the test's thread while the helper thread
// polls them.
std::atomic<int> gTicks{0};
std::atomic<int> gPaints{0};

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TIMER) {
        ++gTicks;
        // Each tick marks the window dirty again, so paints keep coming for as long as the timer
        // runs.
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    }
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        // The BeginPaint and EndPaint pair clears the update region; without it WM_PAINT would be
        // generated over and over.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        ++gPaints;
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

class X11Dialog : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // A skip or fatal failure in the base ends only the base's SetUp, so this one has to check
        // for itself.
        if (IsSkipped() || HasFatalFailure()) return;
        folder_ = ytest::PrivateRoot().string() + "/x11-dialog-tool";
        mkdir(folder_.c_str(), 0755);
        const std::string tool = folder_ + "/zenity";
        // The script creates "started" beside itself, polls for "go" there and only then prints a
        // path, so the test decides how long the dialog stays open.
        std::ofstream(tool) << "#!/bin/sh\n"
                               "d=$(dirname \"$0\")\n"
                               ": > \"$d/started\"\n"
                               "while [ ! -e \"$d/go\" ]; do sleep 0.01; done\n"
                               "printf '/tmp/picked.qxe\\n'\n";
        chmod(tool.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        // The folder goes first so that a lookup of zenity by name finds this script before an
        // installed one.
        setenv("PATH", (folder_ + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        if (!savedPath_.empty()) setenv("PATH", savedPath_.c_str(), 1);
    }

    std::string folder_;
    std::string savedPath_;
};

TEST_F(X11Dialog, TimersPaintsAndPastesGoOnWhileTheDialogWaits) {
    ASSERT_TRUE(RegisterTestClass(u"X11DialogOwner", OwnerProc));
    HWND owner = CreateWindowExW(0, u"X11DialogOwner", u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 60, 60, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    PumpUntil([] { return gPaints > 0; });
    const std::u16string text = u"rose madder";
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // Eleven UTF-16 units and the terminator make 12 * 2 = 24 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * 2);
    GlobalUnlock(block);
    // Once this succeeds the clipboard owns the block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    // Zeroed after the first paint so that only ticks and paints from here on count.
    gTicks = 0;
    gPaints = 0;
    SetTimer(owner, 1, 20, nullptr);

    peer::X11Peer peer;
    ASSERT_TRUE(peer.Ok());
    std::string pasted;
    // RunToolFileDialog holds the test's thread, so another one has to watch the progress. One
    // deadline of ten seconds covers all three of its waits.
    std::thread helper([&] {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!Exists(folder_ + "/started") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        std::future<peer::Reply> reply = peer.Paste("UTF8_STRING");
        if (reply.wait_until(deadline) == std::future_status::ready) {
            const peer::Reply r = reply.get();
            if (r.ok) pasted.assign(r.bytes.begin(), r.bytes.end());
        }
        while ((gTicks < 3 || gPaints < 2) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        // Written even when the deadline has passed, since the script loops until this file
        // exists.
        std::ofstream(folder_ + "/go") << "go";
    });
    yplat::FileDialogRequest request;
    request.folder = "/tmp";
    const yplat::FileDialogAnswer answer = yplat::RunToolFileDialog(request);
    // The helper writes pasted, so it may be read only after the join.
    helper.join();
    KillTimer(owner, 1);
    EXPECT_EQ(answer.outcome, yplat::FileDialogAnswer::Outcome::Chosen);
    EXPECT_EQ(pasted, "rose madder");
    EXPECT_GE(gTicks.load(), 3);
    EXPECT_GE(gPaints.load(), 2);
    DestroyWindow(owner);
}

} // namespace
