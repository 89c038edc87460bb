// Session end: the desktop (or SIGTERM, once) asks every top-level window with
// WM_QUERYENDSESSION and tells each the outcome with WM_ENDSESSION.
#include "platform/backend.h"
#include "platform/windisplay.h"
#include "platform/wm/wm_internal.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace yplat {

namespace {

std::atomic<bool> gTermPending{false};
std::atomic<int> gWakeFd{-1};
struct sigaction gPreviousTerm {};
bool gSavedTerm = false; // gPreviousTerm holds the handling before ours

extern "C" void OnTermSignal(int) {
    gTermPending.store(true);
    const int fd = gWakeFd.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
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
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    struct sigaction previous {};
    if (sigaction(SIGTERM, &action, &previous) != 0 || gSavedTerm) return;
    gPreviousTerm = previous;
    gSavedTerm = true;
}

void StopWatchingTerminationSignal() {
    if (!gSavedTerm) return;
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    gSavedTerm = false;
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

void PullSignals() {
    if (gTermPending.exchange(false)) EndSession();
}

} // namespace wm

} // namespace yplat
