/*
 * Pins down the order in which messages are retrieved and how sends, posts, timers, quits and
 * other threads interact. Handlers note what they receive in local variables while the recorder
 * logs the sequence, and the tests drive the queue either through PumpMessages or with a
 * GetMessageW loop of their own. Time is virtual: it moves when a test advances it or when a wait
 * runs with nothing else to deliver, so tick times can be compared exactly.
 */
#include "tests/platform/wm_fixture.h"

#include <thread>

using namespace wmtest;

namespace {

class QueueTest : public WmTest {
protected:
    // Retrieves and dispatches until WM_QUIT; returns its exit code.
    static int RunLoop() {
        MSG m;
        // GetMessageW returns 0 for WM_QUIT and -1 for an error, and both end the loop. After
        // WM_QUIT, wParam holds the code given to PostQuitMessage.
        while (GetMessageW(&m, nullptr, 0, 0) > 0) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        return static_cast<int>(m.wParam);
    }
};

TEST_F(QueueTest, SendMessageRunsTheHandlerBeforeReturningEvenWhenReentered) {
    HWND a = TopLevel("a", {0, 0, 100, 100}, WS_POPUP);
    HWND b = TopLevel("b", {0, 0, 100, 100}, WS_POPUP);
    std::vector<int> order;
    On(a, WM_USER, [&](HWND, UINT, WPARAM w, LPARAM, bool*) {
        order.push_back(static_cast<int>(w));
        if (w == 1) {
            // Runs b's handler to its end before the next line, and that handler sends 3 back to a
            // while this call is still active. The inner call returns 10 + 3 = 13, which b passes
            // on, giving the order 1, 200, 3, 13; the outer call then returns 10 + 1 = 11.
            const LRESULT inner = SendMessageW(b, WM_USER, 2, 0);
            order.push_back(static_cast<int>(inner));
        }
        return LRESULT{10 + static_cast<LRESULT>(w)};
    });
    On(b, WM_USER, [&](HWND, UINT, WPARAM w, LPARAM, bool*) {
        order.push_back(static_cast<int>(w) * 100);
        return SendMessageW(a, WM_USER, 3, 0);
    });
    ClearLog();
    EXPECT_EQ(SendMessageW(a, WM_USER, 1, 0), 11);
    EXPECT_EQ(order, (std::vector<int>{1, 200, 3, 13}));
    ExpectSequence({{a, WM_USER}, {b, WM_USER}, {a, WM_USER}}, "re-entered send");
}

TEST_F(QueueTest, PostedMessagesComeFirstInOrderThenPaintThenTimers) {
    HWND w = TopLevel("w", {0, 0, 200, 200}, WS_POPUP | WS_VISIBLE);
    SetTimer(w, 5, 100, nullptr);
    // The 100 ms timer is already due before anything is posted, and still its message comes last.
    yplat::headless::AdvanceTime(150);
    InvalidateRect(w, nullptr, FALSE);
    PostMessageW(w, WM_USER + 1, 0, 0);
    PostMessageW(w, WM_USER + 2, 0, 0);
    On(w, WM_USER + 1, [&](HWND h, UINT, WPARAM, LPARAM, bool*) {
        // Posted while the queue is being worked through, yet it goes ahead of the pending paint,
        // since WM_PAINT waits until no posted message is left.
        PostMessageW(h, WM_USER + 3, 0, 0);
        return LRESULT{0};
    });
    Recorder::Get().ignored = {WM_NCHITTEST, WM_SETCURSOR, WM_NCPAINT, WM_ERASEBKGND};
    ClearLog();
    yplat::headless::PumpMessages();
    ExpectSequence(
        {{w, WM_USER + 1}, {w, WM_USER + 2}, {w, WM_USER + 3}, {w, WM_PAINT}, {w, WM_TIMER}},
        "order");
    ClearLog();
    EXPECT_EQ(yplat::headless::PumpMessages(), 0); // painted, and the timer is not due again yet
}

TEST_F(QueueTest, QuitComesAfterThePostedMessages) {
    HWND w = TopLevel("w", {0, 0, 50, 50}, WS_POPUP);
    PostMessageW(w, WM_USER, 0, 0);
    PostQuitMessage(3);
    // Posted after the quit but still delivered first: WM_QUIT is held back until the posted
    // messages are gone.
    PostMessageW(w, WM_USER + 1, 0, 0);
    ClearLog();
    EXPECT_EQ(RunLoop(), 3);
    ExpectSequence({{w, WM_USER}, {w, WM_USER + 1}}, "before quit");
    MSG m;
    // RunLoop consumed the quit, so it is not reported a second time.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, NestedModalLoopRunsInsideAHandlerAndHandsOnTheQuit) {
    HWND owner = TopLevel("owner", {0, 0, 300, 300});
    ShowWindow(owner, SW_SHOW);
    HWND dialog = TopLevel("dialog", {50, 50, 200, 200}, WS_POPUP | WS_CAPTION, 0, owner);
    bool closed = false;
    int nestedSaw = 0;
    On(owner, WM_USER, [&](HWND, UINT, WPARAM, LPARAM, bool*) {
        EnableWindow(owner, FALSE);
        ShowWindow(dialog, SW_SHOWNORMAL);
        MSG m;
        while (!closed) {
            if (!GetMessageW(&m, nullptr, 0, 0)) {
                // GetMessageW has taken WM_QUIT off the queue. Posting it again with the same code
                // lets the outer loop end too.
                PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            ++nestedSaw;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        // The owner is enabled before the dialog is hidden, since a disabled window cannot take
        // the activation back.
        EnableWindow(owner, TRUE);
        ShowWindow(dialog, SW_HIDE);
        return LRESULT{0};
    });
    On(dialog, WM_USER + 1, [&](HWND, UINT, WPARAM, LPARAM, bool*) {
        closed = true;
        return LRESULT{0};
    });
    On(dialog, WM_USER + 2, [&](HWND, UINT, WPARAM, LPARAM, bool*) {
        PostQuitMessage(9);
        return LRESULT{0};
    });
    PostMessageW(owner, WM_USER, 0, 0);
    // Already queued when the owner's handler starts, so it is the nested loop that dispatches it
    // and thereby ends itself.
    PostMessageW(dialog, WM_USER + 1, 0, 0);
    // Leaves activation, focus, sizing and painting out of the log, so that the sequence shows
    // only the modal steps.
    Recorder::Get().ignored = {WM_NCHITTEST,
                               WM_SETCURSOR,
                               WM_NCPAINT,
                               WM_ERASEBKGND,
                               WM_PAINT,
                               WM_WINDOWPOSCHANGING,
                               WM_WINDOWPOSCHANGED,
                               WM_NCACTIVATE,
                               WM_ACTIVATEAPP,
                               WM_SIZE,
                               WM_MOVE,
                               WM_KILLFOCUS,
                               WM_SETFOCUS,
                               WM_ACTIVATE,
                               WM_GETMINMAXINFO,
                               WM_NCCALCSIZE};
    ClearLog();
    yplat::headless::PumpMessages();
    EXPECT_TRUE(closed);
    ExpectSequence({{owner, WM_USER},
                    {owner, WM_ENABLE},
                    {dialog, WM_SHOWWINDOW},
                    {dialog, WM_USER + 1},
                    {owner, WM_ENABLE},
                    {dialog, WM_SHOWWINDOW}},
                   "modal loop");
    EXPECT_GE(nestedSaw, 1);

    // A quit met by the nested loop ends it and reaches the outer loop.
    closed = false;
    PostMessageW(owner, WM_USER, 0, 0);
    PostMessageW(dialog, WM_USER + 2, 0, 0);
    EXPECT_EQ(RunLoop(), 9);
    EXPECT_FALSE(closed);
}

TEST_F(QueueTest, TimersRepeatOnTheVirtualClockAndTheSameIdReplaces) {
    HWND w = TopLevel("w", {0, 0, 50, 50}, WS_POPUP);
    std::vector<std::pair<ULONGLONG, WPARAM>> ticks;
    On(w, WM_TIMER, [&](HWND, UINT, WPARAM id, LPARAM, bool*) {
        ticks.push_back({yplat::headless::Now(), id});
        return LRESULT{0};
    });
    EXPECT_TRUE(SetTimer(w, 0, 400, nullptr));
    yplat::headless::AdvanceTime(300);
    // Set at time 300, so the ticks fall at 800 and 1300. The first timer, due at 400, must not
    // fire.
    SetTimer(w, 0, 500, nullptr); // replaces: the first tick is 500 ms from now
    SetTimer(w, 2, 100, nullptr);
    // Runs from 300 to 1500 in steps of 100, pumping after each, so timer 2 ticks twelve times and
    // timer 0 twice.
    for (int i = 0; i < 12; ++i) {
        yplat::headless::AdvanceTime(100);
        yplat::headless::PumpMessages();
    }
    std::vector<std::pair<ULONGLONG, WPARAM>> zero;
    for (auto t : ticks)
        if (t.second == 0) zero.push_back(t);
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_EQ(zero[0].first, 800u);
    EXPECT_EQ(zero[1].first, 1300u);
    EXPECT_EQ(ticks.size() - zero.size(), 12u);
    EXPECT_TRUE(KillTimer(w, 2));
    EXPECT_FALSE(KillTimer(w, 2));
    ticks.clear();
    // Timer 0 falls due at 1800 and 2300 within this jump to 2500, but a single WM_TIMER is
    // delivered.
    yplat::headless::AdvanceTime(1000); // missed ticks collapse into one message
    yplat::headless::PumpMessages();
    ASSERT_EQ(ticks.size(), 1u);
    // Destroying a window ends its timers, so the next jump in time produces no message.
    DestroyWindow(w);
    yplat::headless::AdvanceTime(1000);
    EXPECT_EQ(yplat::headless::PumpMessages(), 0);
}

TEST_F(QueueTest, GetMessageWaitsForTheNextTimerOnTheVirtualClock) {
    HWND w = TopLevel("w", {0, 0, 50, 50}, WS_POPUP);
    SetTimer(w, 1, 250, nullptr);
    MSG m;
    // The queue is empty, so the wait moves the virtual clock to the timer's due time of 250
    // instead of sleeping.
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(yplat::headless::Now(), 250u);
    // The next tick is due at 500. The 100 ms limit runs out first, which leaves the clock at 350.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(yplat::headless::Now(), 350u);
}

TEST_F(QueueTest, PostMessageFromAnotherThreadWakesTheLoop) {
    HWND w = TopLevel("w", {0, 0, 50, 50}, WS_POPUP);
    std::thread worker([w] {
        for (int i = 0; i < 50; ++i)
            PostMessageW(w, WM_USER, static_cast<WPARAM>(i), 0);
        // Marks the end of the series. Posts from one thread keep their order, so all 50 numbered
        // messages have been seen when this one arrives.
        PostMessageW(w, WM_USER + 1, 0, 0);
    });
    std::vector<WPARAM> seen;
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) {
        if (m.message == WM_USER) seen.push_back(m.wParam);
        if (m.message == WM_USER + 1) break;
    }
    worker.join();
    ASSERT_EQ(seen.size(), 50u);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], i);
}

TEST_F(QueueTest, SendMessageFromAnotherThreadRunsOnTheGuiThread) {
    HWND w = TopLevel("w", {0, 0, 50, 50}, WS_POPUP);
    std::thread::id ranOn;
    On(w, WM_USER, [&](HWND, UINT, WPARAM, LPARAM, bool*) {
        ranOn = std::this_thread::get_id();
        // InSendMessage is true only while handling a send from another thread, so 42 shows that
        // the call crossed threads.
        return LRESULT{InSendMessage() ? 42 : 41};
    });
    LRESULT got = 0;
    std::thread worker([&] {
        // Blocks the worker until this window's thread handles the message. The main thread
        // therefore has to run its loop before it joins; joining first would leave both waiting.
        got = SendMessageW(w, WM_USER, 0, 0);
        PostMessageW(w, WM_USER + 1, 0, 0);
    });
    MSG m;
    // The sent message is handled inside GetMessageW and is not returned by it. The loop ends on
    // the message posted once the send has come back.
    while (GetMessageW(&m, nullptr, 0, 0) && m.message != WM_USER + 1)
        DispatchMessageW(&m);
    // Joining first makes the worker's write to got visible before it is read.
    worker.join();
    EXPECT_EQ(got, 42);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(QueueTest, PeekWithoutRemoveLeavesTheMessage) {
    HWND w = TopLevel("w", {0, 0, 50, 50}, WS_POPUP);
    PostMessageW(w, WM_USER, 7, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 7u);
    // Finds the same message through the window and range filter and removes it, leaving the queue
    // empty.
    ASSERT_TRUE(PeekMessageW(&m, w, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    // A handle that names no window gives -1, the error result that RunLoop's test for more than 0
    // also stops on.
    EXPECT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(0x42), 0, 0), -1);
}

} // namespace
