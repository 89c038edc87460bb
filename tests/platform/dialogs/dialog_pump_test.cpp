// While a file dialog runs, the window manager's pump keeps the program alive.
#include "tests/platform/wm_fixture.h"

#include "platform/commdlg.h"
#include "platform/dialogs/dlg_providers.h"
#include "platform/headless_services.h"
#include "ytest_env.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace wmtest;
namespace hl = yplat::headless;

namespace {

constexpr UINT kPoke = WM_APP + 1;

class DialogPumpTest : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        owner = TopLevel("owner", {0, 0, 300, 200});
        ShowWindow(owner, SW_SHOW);
        // The queue is drained before the log is cleared, so that messages from showing the owner
        // do not mix with those a test provokes.
        hl::PumpMessages();
        ClearLog();
    }
    HWND owner{};
};

// A zenity on PATH that answers only once the file `go` beside it exists.
class WaitingTool {
public:
    // The folder bears the running test's name, so that tests of different names do not share a go
    // file. It is put first on PATH, ahead of an installed zenity.
    WaitingTool() {
        folder_ = ytest::PrivateRoot().string() + "/waiting-tool-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(folder_.c_str(), 0755);
        const std::string tool = folder_ + "/zenity";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is made executable and run.
        std::ofstream(tool) << "#!/bin/sh\n"
                               "while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.01; done\n"
                               "printf '/tmp/picked.qxe\\n'\n";
        chmod(tool.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (folder_ + ":" + savedPath_).c_str(), 1);
    }
    ~WaitingTool() { setenv("PATH", savedPath_.c_str(), 1); }
    void Release() const { std::ofstream(folder_ + "/go") << "go"; }

private:
    std::string folder_;
    std::string savedPath_;
};

// The tool's answer depends on the pump: the posted message advances the clock, the timer then
// falls due, and its handler creates the file the script waits for. If the dialog did not dispatch
// messages, the script would go on waiting.
TEST_F(DialogPumpTest, WhileTheToolRunsTheOwnerPaintsTimersFireAndPostsArrive) {
    const WaitingTool tool;
    bool painted = false, poked = false;
    int ticks = 0;
    On(owner, WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM, bool*) {
        PAINTSTRUCT ps;
        // Painting this way clears the update region; otherwise WM_PAINT would be generated again
        // and again.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        painted = true;
        return 0;
    });
    On(owner, kPoke, [&](HWND, UINT, WPARAM, LPARAM, bool*) {
        poked = true;
        hl::AdvanceTime(100); // the timer falls due inside the dialog
        return 0;
    });
    On(owner, WM_TIMER, [&](HWND h, UINT, WPARAM, LPARAM, bool*) {
        if (++ticks == 1) {
            // Killed on the first tick, so ticks stays at 1 however long the tool takes to finish.
            KillTimer(h, 7);
            tool.Release();
        }
        return 0;
    });
    SetTimer(owner, 7, 50, nullptr);
    InvalidateRect(owner, nullptr, TRUE);
    PostMessageW(owner, kPoke, 0, 0);
    yplat::FileDialogRequest request;
    request.folder = "/tmp";
    const yplat::FileDialogAnswer answer = yplat::RunToolFileDialog(request);
    ASSERT_EQ(answer.outcome, yplat::FileDialogAnswer::Outcome::Chosen);
    EXPECT_EQ(answer.paths, (std::vector<std::string>{"/tmp/picked.qxe"}));
    EXPECT_TRUE(painted);
    EXPECT_TRUE(poked);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DialogPumpTest, TheOwnerIsDisabledForTheDialogsLife) {
    hl::PushFileDialogChoice("/tmp/rose.qxe");
    // Starts as TRUE so that a handler that did not run also fails the check.
    BOOL enabledInside = TRUE;
    On(owner, kPoke, [&](HWND h, UINT, WPARAM, LPARAM, bool*) {
        enabledInside = IsWindowEnabled(h);
        return 0;
    });
    PostMessageW(owner, kPoke, 0, 0);
    char16_t file[260] = u"";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 260;
    EXPECT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
    // The poke sits between the two WM_ENABLE messages, which shows that it was dispatched while
    // the owner was disabled; focus comes back after the owner is enabled.
    ExpectSequence({{owner, WM_KILLFOCUS},
                    {owner, WM_ENABLE},
                    {owner, kPoke},
                    {owner, WM_ENABLE},
                    {owner, WM_SETFOCUS}},
                   "modal owner");
}

// The dialog has to put back the state it found, not simply enable the owner at the end.
TEST_F(DialogPumpTest, AnOwnerDisabledBeforeStaysDisabled) {
    EnableWindow(owner, FALSE);
    hl::PushFileDialogCancel();
    char16_t file[260] = u"";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 260;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(DialogPumpTest, AQuitDuringTheDialogReachesTheProgramsLoop) {
    // Quit is pending before the dialog opens, so it must still be in the queue afterwards, with
    // its exit code 3.
    PostQuitMessage(3);
    hl::PushFileDialogCancel();
    char16_t file[260] = u"";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 260;
    GetOpenFileNameW(&ofn);
    MSG m{};
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
}

} // namespace
