/*
 * Checks how a session ends on the headless desktop: top-level windows are asked by
 * WM_QUERYENDSESSION in turn, those asked hear the outcome by WM_ENDSESSION, and an agreed end
 * posts WM_QUIT. The end comes from hl::EndSession in one step, from hl::QueryEndSession and
 * hl::FinishEndSession in two, or from a termination signal. A signal is raised after
 * yplat::WatchTerminationSignal and takes effect at the next hl::PumpMessages, where the windows
 * are asked. Signal handling belongs to the whole process, so the fixture saves it before a test
 * and puts it back afterwards.
 */
#include "tests/platform/wm_fixture.h"

#include "platform/windisplay.h"

#include <csignal>
#include <iterator>
#include <string>

using namespace wmtest;
namespace hl = yplat::headless;

namespace {

// Two top-level windows, of which main is shown and tool stays hidden. The tests expect both to be
// asked, in the order of their creation, so a hidden window has its say too.
class SessionTest : public WmTest {
protected:
    // Each test starts with the end signals at their default handling, whatever
    // the process was started with (a shell's background job ignores SIGINT).
    static constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
    void SetUp() override {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        // The former handling has to be saved here, in the same call that replaces it, or TearDown
        // would have nothing to restore.
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &fallback, &inherited_[i]);
        WmTest::SetUp();
        main = TopLevel("main", {0, 0, 400, 300});
        tool = TopLevel("tool", {500, 0, 700, 200});
        ShowWindow(main, SW_SHOW);
        // Showing main brings messages of its own; they are drained and the log emptied so that a
        // test's sequence begins with what the test does.
        hl::PumpMessages();
        ClearLog();
        // This list is shorter than the recorder's default one: WM_GETTEXT, WM_GETTEXTLENGTH,
        // WM_GETICON and WM_GETMINMAXINFO count here, and one of them in a sequence fails the
        // test.
        Recorder::Get().ignored = {WM_NCHITTEST, WM_SETCURSOR, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT};
    }
    // The inherited handling goes back last. StopWatchingTerminationSignal restores what the watch
    // found when it began, and would overwrite it if it ran afterwards.
    void TearDown() override {
        yplat::StopWatchingTerminationSignal();
        WmTest::TearDown();
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &inherited_[i], nullptr);
    }
    // Takes WM_QUIT off the queue as it looks, so a second call answers for a quit posted since
    // the first.
    bool QuitPosted() {
        MSG m{};
        return PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && m.message == WM_QUIT;
    }
    HWND main{}, tool{};

private:
    // One slot for each entry of kEndSignals, at the same index.
    struct sigaction inherited_[std::size(kEndSignals)]{};
};

// The order matters as much as the messages: no window hears the outcome before the last one has
// agreed.
TEST_F(SessionTest, EveryTopLevelIsAskedThenToldAndTheProgramQuits) {
    EXPECT_TRUE(hl::EndSession());
    ExpectSequence({{main, WM_QUERYENDSESSION},
                    {tool, WM_QUERYENDSESSION},
                    {main, WM_ENDSESSION},
                    {tool, WM_ENDSESSION}},
                   "session end");
    // TRUE in wParam says that the session really ends; FALSE says that the end was called off.
    for (const Seen& s : Recorder::Get().Of(WM_ENDSESSION))
        EXPECT_EQ(s.wParam, static_cast<WPARAM>(TRUE));
    EXPECT_TRUE(QuitPosted());
}

// main is asked first and refuses, so tool is not asked at all and hears no outcome either.
TEST_F(SessionTest, ARefusalStopsTheQuestionsAndCancelsTheEnd) {
    // The handler leaves its handled flag as it is, so FALSE becomes the window's answer and
    // DefWindowProcW is not reached.
    On(main, WM_QUERYENDSESSION, [](HWND, UINT, WPARAM, LPARAM, bool*) { return FALSE; });
    EXPECT_FALSE(hl::EndSession());
    ExpectSequence({{main, WM_QUERYENDSESSION}, {main, WM_ENDSESSION}}, "refused session end");
    ASSERT_EQ(Recorder::Get().Of(WM_ENDSESSION).size(), 1u);
    EXPECT_EQ(Recorder::Get().Of(WM_ENDSESSION)[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_FALSE(QuitPosted());
    EXPECT_TRUE(IsWindow(main));
}

// A session manager asks first and ends the session later: the windows hear the outcome
// only then.
TEST_F(SessionTest, AnAgreedQueryWaitsForTheEndOrItsCancellation) {
    EXPECT_TRUE(hl::QueryEndSession());
    ExpectSequence({{main, WM_QUERYENDSESSION}, {tool, WM_QUERYENDSESSION}}, "query");
    EXPECT_TRUE(Recorder::Get().Of(WM_ENDSESSION).empty());
    EXPECT_FALSE(QuitPosted());
    ClearLog();
    hl::FinishEndSession(false);
    ExpectSequence({{main, WM_ENDSESSION}, {tool, WM_ENDSESSION}}, "cancelled");
    for (const Seen& s : Recorder::Get().Of(WM_ENDSESSION))
        EXPECT_EQ(s.wParam, static_cast<WPARAM>(FALSE));
    EXPECT_FALSE(QuitPosted());

    // A cancelled query leaves nothing behind: the same windows are asked anew, and this time the
    // end goes through.
    ClearLog();
    EXPECT_TRUE(hl::QueryEndSession());
    hl::FinishEndSession(true);
    ExpectSequence({{main, WM_QUERYENDSESSION},
                    {tool, WM_QUERYENDSESSION},
                    {main, WM_ENDSESSION},
                    {tool, WM_ENDSESSION}},
                   "ended");
    for (const Seen& s : Recorder::Get().Of(WM_ENDSESSION))
        EXPECT_EQ(s.wParam, static_cast<WPARAM>(TRUE));
    EXPECT_TRUE(QuitPosted());
}

TEST_F(SessionTest, ARefusedQueryIsToldAtOnceAndAnEndUnaskedReachesEveryWindow) {
    // tool comes last, so main has already agreed when the refusal arrives, and both have an
    // outcome to hear.
    On(tool, WM_QUERYENDSESSION, [](HWND, UINT, WPARAM, LPARAM, bool*) { return FALSE; });
    EXPECT_FALSE(hl::QueryEndSession());
    ExpectSequence({{main, WM_QUERYENDSESSION},
                    {tool, WM_QUERYENDSESSION},
                    {main, WM_ENDSESSION},
                    {tool, WM_ENDSESSION}},
                   "refused query");
    ClearLog();
    // The refusal has closed the query, so this cancellation finds no window to tell.
    hl::FinishEndSession(false);
    EXPECT_TRUE(Recorder::Get().Of(WM_ENDSESSION).empty());
    // Without an open query the end skips the questions: tool is told as well, although its
    // handler would refuse.
    hl::FinishEndSession(true);
    ExpectSequence({{main, WM_ENDSESSION}, {tool, WM_ENDSESSION}}, "ended unasked");
    EXPECT_TRUE(QuitPosted());
}

// A hold (nested here) keeps the desktop's requests and a signal, in the order
// they came, until its last release and the next retrieval of messages.
TEST_F(SessionTest, AHeldSessionEndIsAskedAfterTheHold) {
    On(main, WM_QUERYENDSESSION, [](HWND, UINT, WPARAM, LPARAM, bool*) { return FALSE; });
    yplat::WatchTerminationSignal();
    yplat::HoldSessionEnd();
    // The second hold needs a release of its own, so the pump after the first release must still
    // deliver nothing.
    yplat::HoldSessionEnd();
    // A held query returns false at once, without a window having been asked; the question itself
    // comes later.
    EXPECT_FALSE(hl::QueryEndSession());
    hl::FinishEndSession(false);
    std::raise(SIGTERM);
    hl::PumpMessages();
    yplat::ReleaseSessionEnd();
    hl::PumpMessages();
    EXPECT_TRUE(Recorder::Get().Of(WM_QUERYENDSESSION).empty()) << "held";
    EXPECT_TRUE(Recorder::Get().Of(WM_ENDSESSION).empty());
    yplat::ReleaseSessionEnd();
    hl::PumpMessages();
    // Each refusal closes its question with a WM_ENDSESSION, so the two held requests show as two
    // pairs. The cancellation between them adds no message, since the refused query is over by
    // then.
    ExpectSequence({{main, WM_QUERYENDSESSION},
                    {main, WM_ENDSESSION},
                    {main, WM_QUERYENDSESSION},
                    {main, WM_ENDSESSION}},
                   "the query, its cancellation, then the signal");
    EXPECT_FALSE(QuitPosted());
    // This release has no hold to match. The SIGHUP after it must still lead to a question at the
    // next pump.
    yplat::ReleaseSessionEnd();
    ClearLog();
    std::raise(SIGHUP);
    hl::PumpMessages();
    ExpectSequence({{main, WM_QUERYENDSESSION}, {main, WM_ENDSESSION}},
                   "an extra release holds nothing");
}

// Each signal that ends the program: agreed, refused, again while the windows are
// asked, and ignored from the start.
class SignalTest : public SessionTest, public ::testing::WithParamInterface<int> {
protected:
    // With a null second argument sigaction reads the handling and changes nothing.
    static sighandler_t HandlerOf(int sig) {
        struct sigaction now {};
        sigaction(sig, nullptr, &now);
        return now.sa_handler;
    }
};

TEST_P(SignalTest, EndsTheSessionThenLeavesTheNextSignalItsDefaultHandling) {
    yplat::WatchTerminationSignal();
    std::raise(GetParam());
    hl::PumpMessages();
    ExpectSequence({{main, WM_QUERYENDSESSION},
                    {tool, WM_QUERYENDSESSION},
                    {main, WM_ENDSESSION},
                    {tool, WM_ENDSESSION}},
                   "signal");
    EXPECT_TRUE(QuitPosted());
    // Whichever signal came, all three are back at their default, so a further one would end the
    // process outright.
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        EXPECT_EQ(HandlerOf(sig), SIG_DFL) << sig;
}

// A refusal leaves the program as if no signal had come: the next signal, of
// any of the three, asks again.
TEST_P(SignalTest, ARefusedEndAsksAgainAtTheNextSignal) {
    On(main, WM_QUERYENDSESSION, [](HWND, UINT, WPARAM, LPARAM, bool*) { return FALSE; });
    yplat::WatchTerminationSignal();
    std::raise(GetParam());
    hl::PumpMessages();
    ExpectSequence({{main, WM_QUERYENDSESSION}, {main, WM_ENDSESSION}}, "refused");
    EXPECT_FALSE(QuitPosted());
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        // An assertion that ends the test is needed here: raising a signal at its default handling
        // would kill the whole test process.
        ASSERT_NE(HandlerOf(sig), SIG_DFL) << "the next signal would end the program";
        ClearLog();
        std::raise(sig);
        hl::PumpMessages();
        ExpectSequence({{main, WM_QUERYENDSESSION}, {main, WM_ENDSESSION}}, "asked again");
        EXPECT_FALSE(QuitPosted()) << sig;
        EXPECT_TRUE(IsWindow(main));
    }
}

// The question stays the only one: a signal while it is open waits for its answer.
TEST_P(SignalTest, ASignalWhileTheWindowsAreAskedAsksNoMore) {
    const int sig = GetParam();
    // The signal is raised and the messages pumped from inside main's own question, so a nested
    // question would show as entries beyond the two for main and tool.
    On(main, WM_QUERYENDSESSION, [sig](HWND, UINT, WPARAM, LPARAM, bool*) {
        std::raise(sig);
        hl::PumpMessages();
        return TRUE;
    });
    yplat::WatchTerminationSignal();
    std::raise(sig);
    hl::PumpMessages();
    EXPECT_EQ(Recorder::Get().Of(WM_QUERYENDSESSION).size(), 2u); // main, then tool
    ClearLog();
    // A signal kept for later would ask at this pump.
    hl::PumpMessages();
    EXPECT_TRUE(Recorder::Get().Of(WM_QUERYENDSESSION).empty());
    EXPECT_TRUE(QuitPosted());
}

// Started to ignore it (nohup, a background job): the signal stays ignored,
// after a refused end too.
TEST_P(SignalTest, AnIgnoredSignalStaysIgnored) {
    const int sig = GetParam();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    // The signal has to be ignored before the watch starts, as the watch leaves alone what it
    // finds ignored.
    sigaction(sig, &ignore, &before);
    On(main, WM_QUERYENDSESSION, [](HWND, UINT, WPARAM, LPARAM, bool*) { return FALSE; });
    yplat::WatchTerminationSignal();
    EXPECT_EQ(HandlerOf(sig), SIG_IGN);
    std::raise(sig);
    hl::PumpMessages();
    EXPECT_TRUE(Recorder::Get().Of(WM_QUERYENDSESSION).empty());
    // A second signal, not ignored, shows that the watch is working: SIGHUP when SIGTERM is the
    // ignored one, SIGTERM for the other two.
    const int other = sig == SIGTERM ? SIGHUP : SIGTERM;
    std::raise(other);
    hl::PumpMessages();
    EXPECT_EQ(Recorder::Get().Of(WM_QUERYENDSESSION).size(), 1u);
    EXPECT_EQ(HandlerOf(sig), SIG_IGN);
    EXPECT_NE(HandlerOf(other), SIG_DFL) << "refused: the next signal asks again";
    yplat::StopWatchingTerminationSignal();
    EXPECT_EQ(HandlerOf(sig), SIG_IGN);
    sigaction(sig, &before, nullptr);
}

// Runs each SignalTest once per signal. The names end in Term, Hup or Int rather than an index, so
// a failure tells which signal it was.
INSTANTIATE_TEST_SUITE_P(EndSignals, SignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "Term"
                                                : info.param == SIGHUP ? "Hup"
                                                                       : "Int");
                         });

// SetUp installs the default handling, so SIG_IGN at the end shows that neither the watch nor its
// stop has reset the signal to that default.
TEST_F(SessionTest, StoppingPutsBackTheFormerHandling) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGTERM, &ignore, &before);
    yplat::WatchTerminationSignal();
    yplat::StopWatchingTerminationSignal();
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGTERM, &before, nullptr);
}

} // namespace
