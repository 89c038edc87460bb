// The first-present log (Y_PRESENT_LOG): one line per top-level window the
// first time its pixels reach the display, none for popups or later presents;
// and the stop there (Y_PRESENT_STOP), tried on a process of its own.
#include "x11_fixture.h"

#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "ytest_paths.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Reads back the log file while windows are shown, and checks how many lines it holds and what is
// in them. The fixture names the file after its process id and sets the variable before a test
// makes its windows; the test then pumps messages until enough lines are there and parses them.
// The stop test reuses this fixture, but its lines come from a child process that is given the
// same path, and it asks waitpid whether the child stopped. Polling has a time limit throughout,
// so a missing line fails a test instead of hanging it.
extern char** environ;

namespace {

using namespace x11test;

// The times in the log are compared directly with this reading, so both have to count from the
// same clock.
long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A file that does not exist yet gives no lines, so callers can poll before the first present.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Pumps the messages of the next ms milliseconds.
void PumpFor(int ms) {
    const long long end = MonotonicNs() + ms * 1000000LL;
    PumpUntil([&] { return MonotonicNs() >= end; });
}

struct Entry {
    long long ns = 0;
    long pid = 0;
    std::string window, title;
};

// Splits "123 45 0x1a First window" into time 123, pid 45, window "0x1a" and title "First window".
// The title is the rest of the line, so its spaces survive.
Entry Parse(const std::string& line) {
    Entry e;
    std::istringstream in(line);
    in >> e.ns >> e.pid >> e.window;
    std::getline(in >> std::ws, e.title);
    return e;
}

class X11PresentLog : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's SetUp, so it has to be asked
        // for here.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(RegisterTestClass(u"X11PresentLogWindow", DefWindowProcW));
        const char* tmp = std::getenv("TMPDIR");
        log_ = std::string(tmp ? tmp : "/tmp") + "/present-" + std::to_string(getpid()) + ".log";
        // A file left by an earlier process with the same id would upset the line counts.
        std::remove(log_.c_str());
        setenv("Y_PRESENT_LOG", log_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("Y_PRESENT_LOG");
        std::remove(log_.c_str());
    }

    HWND Make(DWORD style, const char16_t* title, HWND owner = nullptr) {
        return CreateWindowExW(0, u"X11PresentLogWindow", title, style, 40, 40, 200, 120, owner,
                               nullptr, nullptr, nullptr);
    }
    // Shows and pumps until the log has `lines` lines, or ten seconds pass.
    bool PumpToLines(size_t lines) {
        return PumpUntil([&] { return Lines(log_).size() >= lines; });
    }

    std::string log_;
};

TEST_F(X11PresentLog, FirstPresentOfEachTopLevelOnceWithTimePidWindowAndTitle) {
    // The two clock readings bracket the first present, and the logged time has to fall between
    // them.
    const long long before = MonotonicNs();
    HWND first = Make(WS_OVERLAPPEDWINDOW, u"First présent");
    ShowWindow(first, SW_SHOW);
    UpdateWindow(first);
    ASSERT_TRUE(PumpToLines(1));
    const long long after = MonotonicNs();

    // Paints the first window again, which must add no line.
    InvalidateRect(first, nullptr, TRUE);
    UpdateWindow(first);
    HWND second = Make(WS_OVERLAPPEDWINDOW, u"Second");
    ShowWindow(second, SW_SHOW);
    UpdateWindow(second);
    ASSERT_TRUE(PumpToLines(2));
    // Gives a wrong third line time to appear before the exact count.
    PumpFor(300);

    const std::vector<std::string> lines = Lines(log_);
    ASSERT_EQ(lines.size(), 2u);
    const Entry a = Parse(lines[0]), b = Parse(lines[1]);
    EXPECT_GE(a.ns, before);
    EXPECT_LE(a.ns, after);
    EXPECT_LE(a.ns, b.ns);
    EXPECT_EQ(a.pid, static_cast<long>(getpid()));
    EXPECT_EQ("x11:" + a.window.substr(2), yplat::ExternalWindowHandle(first));
    EXPECT_EQ(a.title, "First présent");
    EXPECT_EQ("x11:" + b.window.substr(2), yplat::ExternalWindowHandle(second));
    EXPECT_EQ(b.title, "Second");
    DestroyWindow(second);
    DestroyWindow(first);
}

TEST_F(X11PresentLog, PopupsHiddenWindowsAndNoVariableLogNothing) {
    HWND top = Make(WS_OVERLAPPEDWINDOW, u"Owner");
    HWND popup = Make(WS_POPUP, u"Popup", top);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    HWND hidden = Make(WS_OVERLAPPEDWINDOW, u"Hidden");
    UpdateWindow(hidden);
    // Unset only now: the popup and the hidden window were updated with the log on, and the last
    // window alone tries it without the variable.
    unsetenv("Y_PRESENT_LOG");
    HWND unlogged = Make(WS_OVERLAPPEDWINDOW, u"Unlogged");
    ShowWindow(unlogged, SW_SHOW);
    UpdateWindow(unlogged);
    PumpFor(300);
    EXPECT_TRUE(Lines(log_).empty());
    DestroyWindow(unlogged);
    DestroyWindow(hidden);
    DestroyWindow(popup);
    DestroyWindow(top);
}

// The demonstration program (window "Demo") as a child, started with the log
// and a stop at the window named.
class X11PresentStop : public X11PresentLog {
protected:
    void TearDown() override {
        EndChild();
        X11PresentLog::TearDown();
    }
    bool Start(const std::string& stopTitle) {
        std::vector<std::string> env;
        // This process has Y_PRESENT_LOG set by the fixture, so the inherited entries are dropped
        // before the child's own are added.
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("Y_PRESENT_", 0) != 0) env.push_back(*e);
        env.push_back("Y_PRESENT_LOG=" + log_);
        env.push_back("Y_PRESENT_STOP=" + stopTitle);
        std::vector<char*> envp;
        // These pointers go into the strings of env, which must not change or grow until the spawn
        // is done.
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = ytest::Beside("x11demo").string();
        char* argv[] = {program.data(), nullptr};
        return posix_spawn(&child_, program.c_str(), nullptr, nullptr, argv, envp.data()) == 0;
    }
    // Polls `done` every 2 ms for `ms` milliseconds at the most; whether it held.
    static bool Within(int ms, const std::function<bool()>& done) {
        const long long end = MonotonicNs() + ms * 1000000LL;
        while (!done()) {
            if (MonotonicNs() > end) return false;
            usleep(2000);
        }
        return true;
    }
    bool Logged() const {
        const std::vector<std::string> lines = Lines(log_);
        return !lines.empty() && Parse(lines[0]).pid == child_;
    }
    // The stop comes right after the line: half a second is ample.
    bool Stopped() const {
        return Within(500, [&] {
            int status = 0;
            // WUNTRACED makes waitpid report a stopped child, and WNOHANG returns 0 while nothing
            // has changed. A stop is reported once, so ask only once per child.
            return waitpid(child_, &status, WNOHANG | WUNTRACED) == child_ && WIFSTOPPED(status);
        });
    }
    void EndChild() {
        if (child_ <= 0) return;
        // SIGKILL ends a stopped process too; the wait then reaps it, and the zero makes a second
        // call, from TearDown, do nothing.
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
        child_ = 0;
    }

    pid_t child_ = 0;
};

TEST_F(X11PresentStop, StopsAfterTheLineOfTheNamedWindowOnly) {
    struct Case {
        const char* stopTitle;
        bool stops;
    };
    for (const Case c : {Case{"Demo", true}, Case{"Another", false}}) {
        SCOPED_TRACE(c.stopTitle);
        // Each case starts without the previous child's line, since the checks read the first one.
        std::remove(log_.c_str());
        ASSERT_TRUE(Start(c.stopTitle));
        ASSERT_TRUE(Within(10000, [&] { return Logged(); }));
        EXPECT_EQ(Stopped(), c.stops);
        EXPECT_EQ(Parse(Lines(log_)[0]).title, "Demo");
        EndChild();
    }
}

} // namespace
