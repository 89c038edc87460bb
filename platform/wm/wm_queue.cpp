// The thread message queue: sent and posted messages, retrieval in the system's
// order (sent, posted, quit, input, paint, timers), dispatch and waiting.
#include "platform/imm_backend.h"
#include "platform/winsafepoint.h"
#include "platform/wm/wm_internal.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>

namespace yplat::wm {

namespace {

// Feeds the GUI thread's message loop. Retrieval runs the sends queued by other threads, drains
// backend events into raw input or direct window calls, then tries posted messages, the quit flag,
// input, paint and timers in turn, so a later source is reached only when the earlier ones had no
// match. Posted messages and cross-thread sends are guarded by postMutex, which has to be free
// whenever window code may run. A sending thread sleeps on one shared condition variable until its
// job is marked done. With nothing to return, GetMessageW presents dirty windows and waits in the
// backend for a wake or the next timer.
std::condition_variable& CrossSendDone() {
    static std::condition_variable cv;
    return cv;
}

std::atomic<yplat::SafePointHook> gSafePoint{nullptr};

// Loads the hook once, so the null test and the call use the same pointer even if SetSafePointHook
// swaps it in between.
void RunSafePoint() {
    if (const yplat::SafePointHook hook = gSafePoint.load()) hook();
}

// guiThread is the thread that made the State with its first call of S, so whichever thread comes
// first owns the windows.
bool OnGuiThread() {
    return std::this_thread::get_id() == S().guiThread;
}

// A filter of -1 takes only messages without a window, null takes any window, and another handle
// takes that window and its descendants. Owned popups don't match their owner, because IsChild
// climbs WS_CHILD parents only. Two zero bounds mean no range at all.
bool MatchesFilter(const MSG& m, HWND filter, UINT min, UINT max) {
    if (filter == reinterpret_cast<HWND>(-1)) {
        if (m.hwnd) return false;
    } else if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) {
        return false;
    }
    if (min == 0 && max == 0) return true;
    return m.message >= min && m.message <= max;
}

// Tests for overlap, not containment: a range of just WM_CHAR overlaps WM_KEYFIRST to WM_KEYLAST,
// so Retrieve goes on to TakeInput, where MatchesFilter does the exact test.
bool RangeIncludes(UINT min, UINT max, UINT first, UINT last) {
    if (min == 0 && max == 0) return true;
    return !(last < min || first > max);
}

// Runs the other threads' sends one at a time until the queue is empty, including those that
// arrive meanwhile. The shared pointer keeps a job alive after it has left the queue.
void RunCrossSends() {
    State& s = S();
    for (;;) {
        std::shared_ptr<CrossSend> job;
        {
            std::lock_guard lock(s.postMutex);
            if (s.crossSends.empty()) return;
            job = s.crossSends.front();
            s.crossSends.pop_front();
        }
        ++s.crossSendDepth;
        // The lock is released by now: the window procedure may post, and PostInternal takes the
        // same non-recursive mutex.
        const LRESULT r =
            SendInternal(job->msg.hwnd, job->msg.message, job->msg.wParam, job->msg.lParam);
        --s.crossSendDepth;
        {
            // The sender tests done under this mutex, so it can't miss the change between its test
            // and its sleep.
            std::lock_guard lock(s.postMutex);
            job->result = r;
            job->done = true;
        }
        // All senders share the one condition variable, so each has to wake and look at its own
        // job; notify_one could wake the wrong thread.
        CrossSendDone().notify_all();
    }
}

// Some events reach windows right here instead of through the queue, so a mere peek or
// GetQueueStatus can run window procedures. Callers must not hold postMutex.
void PullBackend() {
    State& s = S();
    PullSignals();
    BackendEvent e;
    while (B().NextEvent(&e)) {
        const RawEvent raw = NoteAsyncState(e);
        switch (e.type) {
        case BackendEvent::Type::MouseMove:
            // Successive moves collapse into the newest, but not across another event: move, move,
            // button, move becomes move, button, move, so a click keeps its place.
            if (!s.rawInput.empty() && s.rawInput.back().e.type == BackendEvent::Type::MouseMove)
                s.rawInput.back() = raw;
            else
                s.rawInput.push_back(raw);
            break;
        case BackendEvent::Type::CloseRequest:
            // Posted, not sent: the close waits its turn behind messages already posted and runs
            // when the program dispatches it.
            if (HWND h = WindowOfNative(e.native))
                PostInternal(MSG{h, WM_SYSCOMMAND, SC_CLOSE, 0, 0, {}});
            break;
        case BackendEvent::Type::Destroyed:
            if (HWND h = WindowOfNative(e.native)) NativeDestroyed(h);
            break;
        case BackendEvent::Type::FocusLost:
            ActivateWindow(nullptr, WA_INACTIVE);
            break;
        case BackendEvent::Type::FocusGained:
            if (HWND h = WindowOfNative(e.native)) ActivateWindow(h, WA_ACTIVE, true);
            break;
        case BackendEvent::Type::Configured:
            if (HWND h = WindowOfNative(e.native))
                SetWindowPos(h, nullptr, e.rect.left, e.rect.top, e.rect.right - e.rect.left,
                             e.rect.bottom - e.rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case BackendEvent::Type::StateChanged:
            if (HWND h = WindowOfNative(e.native)) ApplyDesktopState(h, e.state);
            break;
        case BackendEvent::Type::SessionEnd:
        case BackendEvent::Type::SessionQuery:
        case BackendEvent::Type::SessionDie:
        case BackendEvent::Type::SessionCancelled:
            TakeSessionEvent(e.type);
            break;
        case BackendEvent::Type::Ime:
            DeliverImeStep(WindowOfNative(e.native), e.ime);
            break;
        case BackendEvent::Type::Exposed:
            // Shown again from the kept surface, so the program gets no WM_PAINT for it.
            if (auto w = Get(WindowOfNative(e.native)); w && w->surface)
                B().Present(w->native, *w->surface, e.rect);
            break;
        default:
            s.rawInput.push_back(raw);
            break;
        }
    }
}

// Makes a move for a resting pointer when the window beneath it has changed. The request stays set
// while raw input waits, but is used up if capture or an unchanged window makes the move needless.
void SynthesizeMoveIfNeeded() {
    State& s = S();
    if (!s.synthMove || !s.rawInput.empty()) return;
    s.synthMove = false;
    if (s.capture) return;
    int hit = 0;
    const HWND under = HitTestWindow(s.cursorPos, &hit);
    if (under == s.lastMouseWindow) return;
    // The type isn't assigned here, so the event depends on how BackendEvent initialises it.
    BackendEvent e;
    e.point = s.cursorPos;
    e.time = B().NowMs();
    const RawEvent raw = NoteAsyncState(e);
    s.rawInput.push_back(raw);
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

// Converts raw events one by one until a ready message matches. Messages converted on the way that
// don't match stay in readyInput, in order, for a later call with another filter.
bool TakeInput(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    State& s = S();
    for (;;) {
        auto it = std::find_if(s.readyInput.begin(), s.readyInput.end(),
                               [&](const MSG& m) { return MatchesFilter(m, filter, min, max); });
        if (it == s.readyInput.end()) {
            SynthesizeMoveIfNeeded();
            if (s.rawInput.empty()) return false;
            MSG m{};
            // Some events give no message. The loop relies on ConvertRawInput taking the event off
            // rawInput even then, or it would not end.
            if (ConvertRawInput(&m)) s.readyInput.push_back(m);
            continue;
        }
        // Copied because the mouse hooks can change readyInput and leave the iterator stale; that
        // is also why the message is searched for again by value below.
        const MSG m = *it;
        if (IsMouseMessage(m.message) && RunMouseHooks(m, remove)) {
            auto again = std::find_if(s.readyInput.begin(), s.readyInput.end(), [&](const MSG& x) {
                return x.hwnd == m.hwnd && x.message == m.message && x.time == m.time &&
                       x.lParam == m.lParam;
            });
            // A message the hooks swallowed is dropped even when the caller only peeks, since the
            // search would otherwise find it again.
            if (again != s.readyInput.end()) s.readyInput.erase(again);
            continue;
        }
        if (remove) {
            auto again = std::find_if(s.readyInput.begin(), s.readyInput.end(), [&](const MSG& x) {
                return x.hwnd == m.hwnd && x.message == m.message && x.time == m.time &&
                       x.lParam == m.lParam && x.wParam == m.wParam;
            });
            if (again != s.readyInput.end()) s.readyInput.erase(again);
            // Noted only on removal, so a peek that leaves the message queued doesn't change the
            // key state.
            NoteKeyState(m);
        }
        *out = m;
        return true;
    }
}

bool TakePosted(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    State& s = S();
    std::lock_guard lock(s.postMutex);
    auto it = std::find_if(s.posted.begin(), s.posted.end(),
                           [&](const MSG& m) { return MatchesFilter(m, filter, min, max); });
    if (it == s.posted.end()) return false;
    *out = *it;
    if (remove) s.posted.erase(it);
    return true;
}

// Each source is skipped when the range can't include its messages. The window filter applies to
// each of them except quit.
bool Retrieve(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    State& s = S();
    RunCrossSends();
    PullBackend();
    if (TakePosted(out, filter, min, max, remove)) return true;
    // Quit is a flag, not a queue entry: it shows only when no posted message matches, so messages
    // posted before PostQuitMessage still come first. A peek without removal leaves it set.
    if (s.quitPending && RangeIncludes(min, max, WM_QUIT, WM_QUIT)) {
        *out = MSG{nullptr,
                   WM_QUIT,
                   static_cast<WPARAM>(s.quitCode),
                   0,
                   static_cast<DWORD>(B().NowMs()),
                   s.cursorPos};
        if (remove) s.quitPending = false;
        return true;
    }
    if ((RangeIncludes(min, max, WM_KEYFIRST, WM_KEYLAST) ||
         RangeIncludes(min, max, WM_MOUSEFIRST, WM_MOUSELAST) ||
         RangeIncludes(min, max, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK)) &&
        TakeInput(out, filter, min, max, remove))
        return true;
    // Input that went to no window may have posted (a pointer that left).
    if (TakePosted(out, filter, min, max, remove)) return true;
    // Nothing is cleared here even with remove set; whether WM_PAINT comes again depends on what
    // FindPaintWindow finds next time.
    if (filter != reinterpret_cast<HWND>(-1) && RangeIncludes(min, max, WM_PAINT, WM_PAINT))
        if (HWND h = FindPaintWindow(filter)) {
            *out = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(B().NowMs()), s.cursorPos};
            return true;
        }
    if (RangeIncludes(min, max, WM_TIMER, WM_TIMER) && TakeTimerMessage(out, filter, remove))
        return true;
    return false;
}

// Looks at the sources without a filter. Waiting cross-thread sends count too, so that a waiting
// loop wakes and goes on to run them.
bool HasPending() {
    State& s = S();
    // Drained before the lock is taken, since an event such as a close request posts and needs
    // postMutex itself.
    PullBackend();
    {
        std::lock_guard lock(s.postMutex);
        if (!s.posted.empty() || !s.crossSends.empty()) return true;
    }
    if (s.quitPending || !s.rawInput.empty() || !s.readyInput.empty()) return true;
    if (FindPaintWindow(nullptr)) return true;
    const ULONGLONG due = NextTimerDue();
    return due != ~0ull && due <= B().NowMs();
}

// With a timer due at 1500 and the clock at 1200 this gives 300; an overdue timer gives 0. The cap
// keeps a distant due time from being cut off in the DWORD or read as INFINITE.
DWORD TimeoutToNextTimer() {
    const ULONGLONG due = NextTimerDue();
    if (due == ~0ull) return INFINITE;
    const ULONGLONG now = B().NowMs();
    return due <= now ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(due - now, 0x7FFFFFFF));
}

// Presents first, so that what was drawn is on the screen during the wait. INFINITE is the largest
// DWORD, so the smaller value is the right one even without a timer.
void Idle(DWORD limit) {
    PresentDirty();
    const DWORD timer = TimeoutToNextTimer();
    B().Wait(std::min(timer, limit));
}

} // namespace

LRESULT SendInternal(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto w = Get(hwnd);
    if (!w) return 0;
    WNDPROC proc = w->proc;
    // Released before the call so this frame doesn't keep the Window alive if the procedure
    // destroys it; nothing after the call may use w.
    w.reset();
    State& s = S();
    ++s.sendDepth;
    const LRESULT r =
        proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
    --s.sendDepth;
    return r;
}

// The lock ends before Wake, which gets the GUI thread out of its wait in Idle.
void PostInternal(const MSG& msg) {
    State& s = S();
    {
        std::lock_guard lock(s.postMutex);
        s.posted.push_back(msg);
    }
    B().Wake();
}

// FreeWindow calls this so that no queued message names a dead window. Cross-thread sends stay
// queued, as their senders still need an answer; SendInternal gives them 0.
void DropPostedFor(HWND hwnd) {
    State& s = S();
    std::lock_guard lock(s.postMutex);
    s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(),
                                  [&](const MSG& m) { return m.hwnd == hwnd; }),
                   s.posted.end());
    s.readyInput.erase(std::remove_if(s.readyInput.begin(), s.readyInput.end(),
                                      [&](const MSG& m) { return m.hwnd == hwnd; }),
                       s.readyInput.end());
}

} // namespace yplat::wm

namespace yplat {

// Returns the previous hook so a caller can put it back; null turns the safe point off.
SafePointHook SetSafePointHook(SafePointHook hook) {
    return wm::gSafePoint.exchange(hook);
}

} // namespace yplat

using namespace yplat;
using namespace yplat::wm;

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // A copy, because the procedures called may create or destroy top-level windows during the
        // loop.
        const std::vector<HWND> tops = S().topLevels;
        for (HWND t : tops)
            SendMessageW(t, msg, wParam, lParam);
        return 0;
    }
    if (!Get(hwnd)) return 0;
    if (OnGuiThread()) return SendInternal(hwnd, msg, wParam, lParam);
    auto job = std::make_shared<CrossSend>();
    job->msg = MSG{hwnd, msg, wParam, lParam, 0, {}};
    State& s = S();
    // Held from the push until the wait releases it, so the GUI thread can't finish the job before
    // this thread is ready to see it. The sender stays blocked until the GUI thread next retrieves
    // messages.
    std::unique_lock lock(s.postMutex);
    s.crossSends.push_back(job);
    B().Wake();
    CrossSendDone().wait(lock, [&] { return job->done; });
    return job->result;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops;
        if (OnGuiThread()) tops = S().topLevels;
        for (HWND t : tops)
            PostMessageW(t, msg, wParam, lParam);
        return TRUE;
    }
    if (hwnd && !Get(hwnd)) {
        SetLastError(1400);
        return FALSE;
    }
    // Only the GUI thread reads the cursor position; messages posted from other threads carry 0,0.
    const POINT pt = OnGuiThread() ? S().cursorPos : POINT{};
    PostInternal(MSG{hwnd, msg, wParam, lParam, static_cast<DWORD>(B().NowMs()), pt});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    S().quitPending = true;
    S().quitCode = exitCode;
}

// Gives -1 for a null msg or an unknown window and 0 for WM_QUIT, so a loop should test for a
// result above 0, not just nonzero.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Get(hwnd)) {
        SetLastError(1400);
        return -1;
    }
    for (;;) {
        // Inside the loop, so the hook also runs after each wait and not only once per call.
        RunSafePoint();
        if (Retrieve(msg, hwnd, filterMin, filterMax, true)) {
            S().msgTime = msg->time;
            S().msgPos = msg->pt;
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        Idle(INFINITE);
    }
}

// Never waits, and unlike GetMessageW returns TRUE for WM_QUIT. Of the flags only PM_REMOVE
// counts.
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    RunSafePoint();
    if (Retrieve(msg, hwnd, filterMin, filterMax, removeFlags & PM_REMOVE)) {
        S().msgTime = msg->time;
        S().msgPos = msg->pt;
        return TRUE;
    }
    // A program that polls instead of waiting never reaches Idle, so its drawing is shown here.
    PresentDirty();
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    // Comes before the window check because a thread timer has a callback but no window. The
    // callback replaces the window procedure for this message.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return SendInternal(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Goes by what is queued now, not by what is new: a message already peeked at and left in the
// queue ends the wait at once.
BOOL WaitMessage() {
    while (!HasPending())
        Idle(INFINITE);
    return TRUE;
}

// Handles are looked at before messages, and the lowest signalled index wins; a message gives
// WAIT_OBJECT_0 + count.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL, DWORD milliseconds,
                                DWORD) {
    if (count && !handles) return WAIT_FAILED;
    const ULONGLONG start = B().NowMs();
    for (;;) {
        for (DWORD i = 0; i < count; ++i)
            if (::WaitForSingleObject(handles[i], 0) == WAIT_OBJECT_0) return WAIT_OBJECT_0 + i;
        if (HasPending()) return WAIT_OBJECT_0 + count;
        const ULONGLONG now = B().NowMs();
        if (milliseconds != INFINITE && now - start >= milliseconds) return WAIT_TIMEOUT;
        DWORD limit =
            milliseconds == INFINITE ? INFINITE : static_cast<DWORD>(milliseconds - (now - start));
        // The backend's wait isn't given the handles, so they are polled at least every 10 ms.
        // With a timeout of 50 and 30 ms gone, 20 remain and the wait is cut to 10.
        if (count) limit = std::min<DWORD>(limit, 10);
        Idle(limit);
    }
}

DWORD GetQueueStatus(UINT flags) {
    State& s = S();
    PullBackend();
    DWORD bits = 0;
    {
        std::lock_guard lock(s.postMutex);
        if (!s.posted.empty()) bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
        if (!s.crossSends.empty()) bits |= QS_SENDMESSAGE;
    }
    for (const RawEvent& raw : s.rawInput) {
        const BackendEvent& e = raw.e;
        if (e.type == BackendEvent::Type::MouseMove)
            bits |= QS_MOUSEMOVE;
        else if (e.type == BackendEvent::Type::KeyDown || e.type == BackendEvent::Type::KeyUp)
            bits |= QS_KEY;
        else
            bits |= QS_MOUSEBUTTON;
    }
    for (const MSG& m : s.readyInput)
        bits |= m.message == WM_MOUSEMOVE   ? QS_MOUSEMOVE
                : m.message < WM_MOUSEFIRST ? QS_KEY
                                            : QS_MOUSEBUTTON;
    if (FindPaintWindow(nullptr)) bits |= QS_PAINT;
    const ULONGLONG due = NextTimerDue();
    if (due != ~0ull && due <= B().NowMs()) bits |= QS_TIMER;
    bits &= flags;
    // Both halves carry the same bits, as no record is kept of what arrived since the last call.
    return MAKELONG(static_cast<WORD>(bits), static_cast<WORD>(bits));
}

LONG GetMessageTime() {
    return static_cast<LONG>(S().msgTime);
}

// Each coordinate is cut to 16 bits, so -5 becomes 0xFFFB; callers must read the halves as signed.
DWORD GetMessagePos() {
    const POINT p = S().msgPos;
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Counts only calls made by RunCrossSends; a send within the GUI thread doesn't make it TRUE.
BOOL InSendMessage() {
    return S().crossSendDepth > 0 ? TRUE : FALSE;
}
