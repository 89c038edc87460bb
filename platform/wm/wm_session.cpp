// Session end: the desktop (or a SIGTERM, SIGHUP or SIGINT) asks every
// top-level window with WM_QUERYENDSESSION and tells each the outcome with
// WM_ENDSESSION.
#include "platform/backend.h"
#include "platform/windisplay.h"
#include "platform/wm/wm_internal.h"

#include <atomic>
#include <csignal>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace yplat {

namespace {

// The signals that end the program as the desktop's session end does.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

std::atomic<bool> gTermPending{false};
// Holds of the session end on the GUI thread, and the desktop's requests they kept.
int gHolds = 0;
std::vector<BackendEvent::Type> gHeldRequests;
std::atomic<int> gWakeFd{-1};
struct sigaction gPrevious[std::size(kEndSignals)]{};
bool gWatching = false; // gPrevious holds the handling before ours

extern "C" void OnTermSignal(int) {
    gTermPending.store(true);
    const int fd = gWakeFd.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
}

// Once the windows agreed to end, the next signal ends the process; an ignored
// one stays ignored.
void DefaultSignalHandling() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : kEndSignals) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler == OnTermSignal)
            sigaction(sig, &action, nullptr);
    }
}

} // namespace

void SetSignalWakeFd(int fd) {
    gWakeFd.store(fd);
}

void ReleaseSignalWakeFd(int fd) {
    int expected = fd;
    gWakeFd.compare_exchange_strong(expected, -1);
}

void WatchTerminationSignal() {
    struct sigaction action {};
    action.sa_handler = OnTermSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kEndSignals); ++i) {
        struct sigaction previous {};
        if (sigaction(kEndSignals[i], nullptr, &previous) != 0) continue;
        if (!gWatching) gPrevious[i] = previous;
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        if (previous.sa_handler != SIG_IGN) sigaction(kEndSignals[i], &action, nullptr);
    }
    gWatching = true;
}

void HoldSessionEnd() {
    ++gHolds;
}

void ReleaseSessionEnd() {
    if (gHolds > 0) --gHolds;
}

void StopWatchingTerminationSignal() {
    if (!gWatching) return;
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        sigaction(kEndSignals[i], &gPrevious[i], nullptr);
    gWatching = false;
    gTermPending.store(false);
}

namespace wm {

namespace {

void TellOutcome(const std::vector<HWND>& asked, bool ended) {
    for (HWND h : asked)
        if (Get(h)) SendInternal(h, WM_ENDSESSION, ended ? TRUE : FALSE, 0);
    if (ended && !S().quitPending) PostQuitMessage(0);
}

} // namespace

bool QueryEndSession() {
    const std::vector<HWND> tops = S().topLevels;
    std::vector<HWND> asked;
    bool allowed = true;
    for (HWND h : tops) {
        if (!Get(h)) continue;
        asked.push_back(h);
        if (!SendInternal(h, WM_QUERYENDSESSION, 0, 0)) {
            allowed = false;
            break;
        }
    }
    if (allowed)
        S().sessionAsked = asked;
    else
        TellOutcome(asked, false);
    B().SessionEndAnswered(allowed);
    return allowed;
}

void FinishEndSession(bool ended) {
    std::vector<HWND> asked;
    asked.swap(S().sessionAsked);
    // Ended without being asked first: every top-level window hears of it.
    if (ended && asked.empty()) asked = S().topLevels;
    TellOutcome(asked, ended);
}

bool EndSession() {
    const bool allowed = QueryEndSession();
    if (allowed) FinishEndSession(true);
    return allowed;
}

namespace {

void RunSessionEvent(BackendEvent::Type type) {
    switch (type) {
    case BackendEvent::Type::SessionEnd:
        EndSession();
        break;
    case BackendEvent::Type::SessionQuery:
        QueryEndSession();
        break;
    case BackendEvent::Type::SessionDie:
        FinishEndSession(true);
        break;
    case BackendEvent::Type::SessionCancelled:
        FinishEndSession(false);
        break;
    default:
        break;
    }
}

} // namespace

void TakeSessionEvent(BackendEvent::Type type) {
    if (gHolds > 0)
        gHeldRequests.push_back(type);
    else
        RunSessionEvent(type);
}

void PullSignals() {
    if (gHolds > 0) return;
    std::vector<BackendEvent::Type> held;
    held.swap(gHeldRequests);
    for (const BackendEvent::Type type : held)
        RunSessionEvent(type);
    // A signal while the windows are being asked waits for their answer; after
    // a refusal the program goes on, and the next signal asks again.
    static bool asking = false;
    if (asking || !gTermPending.exchange(false)) return;
    asking = true;
    const bool ended = EndSession();
    asking = false;
    gTermPending.store(false);
    if (ended) DefaultSignalHandling();
}

} // namespace wm

} // namespace yplat
