/*
 * Runs the window manager without a display, on a clock that is only a counter. Push queues events
 * with the current virtual time, and NextEvent hands them out in order. When nothing is pending, a
 * Wait with a timeout adds it to the clock and returns at once, while an endless one blocks until
 * another thread calls Push or Wake. One mutex guards the queue, the wake flag and the clock; the
 * native records and message box data are used without it.
 */
#include "platform/backend/headless/backend_headless.h"

#include "platform/winuser_defs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace yplat {

namespace {

// A local static is built on first use, so the slot is ready even for callers that run during
// static initialisation.
std::unique_ptr<Backend>& BackendSlot() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

// How long the headless GUI thread may block without any way to wake up before
// the program is stopped: a test that waits for input nobody sends would hang.
constexpr auto kStallLimit = std::chrono::seconds(20);

// The low four bits choose the button set and bits 8 to 11 the default button. Type 0x104 takes
// set 4, {6, 7, 0}, and index 1, so the answer is 7 (No). An empty or out-of-range default falls
// back to the first button.
int DefaultAnswer(UINT type) {
    const UINT buttons = type & 0xF;
    const UINT def = (type >> 8) & 0xF;
    static const int kSets[7][3] = {{1, 0, 0}, {1, 2, 0}, {3, 4, 5},  {6, 7, 2},
                                    {6, 7, 0}, {4, 2, 0}, {2, 10, 11}};
    const int(&set)[3] = kSets[buttons < 7 ? buttons : 0];
    const int answer = def < 3 ? set[def] : 0;
    return answer ? answer : set[0];
}

} // namespace

Backend& CurrentBackend() {
    auto& slot = BackendSlot();
    if (!slot) slot = std::make_unique<HeadlessBackend>();
    return *slot;
}

void InstallBackend(std::unique_ptr<Backend> backend) {
    BackendSlot() = std::move(backend);
}

HeadlessBackend* ActiveHeadless() {
    return dynamic_cast<HeadlessBackend*>(&CurrentBackend());
}

int HeadlessBackend::CreateNative(NativeKind kind, const RECT& screenRect) {
    // Ids count up from 1 and are not reused after DestroyNative.
    const int id = nextNative_++;
    natives_[id] = Native{kind, screenRect, false, {}};
    return id;
}

void HeadlessBackend::DestroyNative(int id) {
    natives_.erase(id);
}

void HeadlessBackend::ConfigureNative(int id, const RECT& screenRect, bool visible) {
    auto it = natives_.find(id);
    if (it == natives_.end()) return;
    it->second.rect = screenRect;
    it->second.visible = visible;
}

void HeadlessBackend::SetNativeTitle(int id, const std::u16string& title) {
    auto it = natives_.find(id);
    if (it != natives_.end()) it->second.title = title;
}

void HeadlessBackend::SetImeEnabled(int id, bool on) {
    auto it = natives_.find(id);
    if (it != natives_.end()) it->second.imeEnabled = on;
}

const HeadlessBackend::Native* HeadlessBackend::FindNative(int id) const {
    auto it = natives_.find(id);
    return it == natives_.end() ? nullptr : &it->second;
}

bool HeadlessBackend::NextEvent(BackendEvent* event) {
    std::lock_guard lock(mutex_);
    if (events_.empty()) return false;
    *event = std::move(events_.front());
    events_.pop_front();
    return true;
}

void HeadlessBackend::Wait(DWORD timeoutMs) {
    std::unique_lock lock(mutex_);
    // A wake that came before the wait is remembered in `woken_` and used up here, so it is not
    // lost.
    if (!events_.empty() || woken_) {
        woken_ = false;
        return;
    }
    // No real time passes: Wait(50) at clock 100 returns immediately with the clock at 150.
    if (timeoutMs != INFINITE) {
        now_ += timeoutMs;
        return;
    }
    // Only another thread can end this wait (PostMessageW wakes it).
    const bool woke =
        wake_.wait_for(lock, kStallLimit, [this] { return woken_ || !events_.empty(); });
    if (!woke) {
        std::fprintf(stderr, "headless: the GUI thread waits for input that never comes\n");
        std::abort();
    }
    woken_ = false;
}

void HeadlessBackend::Wake() {
    {
        // Setting the flag under the mutex keeps it from falling between the waiter's check and
        // its sleep.
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

ULONGLONG HeadlessBackend::NowMs() {
    std::lock_guard lock(mutex_);
    return now_;
}

void HeadlessBackend::Push(BackendEvent event) {
    {
        std::lock_guard lock(mutex_);
        event.time = now_;
        events_.push_back(std::move(event));
    }
    wake_.notify_all();
}

void HeadlessBackend::Advance(DWORD ms) {
    std::lock_guard lock(mutex_);
    now_ += ms;
}

int HeadlessBackend::MessageBox(const std::u16string& text, const std::u16string& caption,
                                UINT type) {
    int answer = DefaultAnswer(type);
    // Queued answers come first, oldest first; the default button answers once they run out.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    boxes_.push_back({text, caption, type, answer});
    return answer;
}

} // namespace yplat
