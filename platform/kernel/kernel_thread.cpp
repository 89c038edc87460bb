/*
 * Provides Win32 threads on top of detached pthreads, with suspension built from two realtime
 * signals. CreateThread starts Main, which registers the object, publishes its thread id, waits
 * out a suspended start, runs the routine and records the exit code. Suspend signals the target
 * and waits for its acknowledgement, while the target sleeps until Resume moves a counter up to
 * its suspension. A SuspendGuard puts off that stop while its thread holds something others need.
 * Where both mutexes of a thread object are taken, suspendMutex_ comes first.
 */
#include "platform/kernel/kernel_handles.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/winprocess.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <semaphore.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

namespace ykernel {

namespace {

constexpr DWORD kMaximumSuspendCount = 127;

// SIGRTMIN is a run-time value in glibc, so the signal numbers are functions rather than
// constants.
int SuspendSignal() {
    return SIGRTMIN + 3;
}
int ResumeSignal() {
    return SIGRTMIN + 4;
}

// Shared by the suspending thread, the resuming thread and the target's signal handler. It uses
// atomics and a semaphore because a handler must not lock a mutex.
struct SuspendState {
    SuspendState() { sem_init(&ack, 0, 0); }
    ~SuspendState() { sem_destroy(&ack); }
    sem_t ack;
    // Suspensions sent and resumptions granted; a stopped thread runs on once
    // the resumptions reach the suspension it stopped for.
    std::atomic<unsigned> suspends{0};
    std::atomic<unsigned> resumes{0};
};

// Per-thread state of the deferral of suspensions (see SuspendGuard).
thread_local int tGuardDepth = 0;
// One slot is enough: Suspend signals only when the count leaves 0, and holds suspendMutex_ until
// the acknowledgement comes.
thread_local SuspendState* tPendingSuspend = nullptr;

// Stops the calling thread until the given suspension is resumed; async-signal-safe.
// The suspension is read before the acknowledgement, as a later one may follow it.
void WaitForResume(SuspendState* state, unsigned suspension) {
    sigset_t resume, old;
    sigemptyset(&resume);
    sigaddset(&resume, ResumeSignal());
    // Blocked before the counter is tested, so a resume signal arriving between the test and
    // sigsuspend stays pending instead of being lost.
    pthread_sigmask(SIG_BLOCK, &resume, &old);
    // Within OnSuspend the old mask already blocks the resume signal, so it has to be removed for
    // the wait.
    sigset_t wait = old;
    sigdelset(&wait, ResumeSignal());
    // The signed difference survives wraparound of the counters. For suspension 1, resumes 0 gives
    // -1 and waits, and resumes 1 gives 0 and goes on.
    while (static_cast<int>(state->resumes.load() - suspension) < 0)
        sigsuspend(&wait);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// Runs on the target thread. errno is restored because the interrupted code may be about to read
// it.
void OnSuspend(int, siginfo_t* info, void*) {
    int saved = errno;
    auto* state = static_cast<SuspendState*>(info->si_value.sival_ptr);
    // No acknowledgement is posted here, so the suspender stays blocked until the outermost
    // SuspendGuard ends and stops the thread itself.
    if (tGuardDepth > 0) {
        tPendingSuspend = state;
    } else {
        unsigned suspension = state->suspends.load();
        sem_post(&state->ack);
        WaitForResume(state, suspension);
    }
    errno = saved;
}

// Empty on purpose: a handler must exist for the signal to end sigsuspend without the default
// action, which would end the process.
void OnResume(int) {}

// Called before any ThreadObject is made, both in CreateThread and in CurrentThreadObject, so a
// target always has its handlers.
void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_sigaction = OnSuspend;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        // Keeps a resume signal pending while OnSuspend runs, until sigsuspend lets it in.
        sigaddset(&action.sa_mask, ResumeSignal());
        sigaction(SuspendSignal(), &action, nullptr);
        struct sigaction resume = {};
        resume.sa_handler = OnResume;
        resume.sa_flags = SA_RESTART;
        sigemptyset(&resume.sa_mask);
        sigaction(ResumeSignal(), &resume, nullptr);
    });
}

pid_t CurrentTid() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Addresses one thread by kernel id, the only identity a ThreadObject keeps, and carries a pointer
// for the handler. Returns -1 with errno set on failure.
int SignalThread(pid_t tid, int signal, void* value) {
    siginfo_t info = {};
    info.si_signo = signal;
    info.si_code = SI_QUEUE;
    info.si_pid = getpid();
    info.si_uid = getuid();
    info.si_value.sival_ptr = value;
    return static_cast<int>(syscall(SYS_rt_tgsigqueueinfo, getpid(), tid, signal, &info));
}

class ThreadObject : public Object {
public:
    // A suspended start counts as one suspension, but is held by startPending_ in Main and not by
    // a signal.
    ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
        : start_(start), parameter_(parameter), suspendCount_(suspended ? 1 : 0),
          startPending_(suspended) {}
    // An existing thread (the caller).
    explicit ThreadObject(pid_t tid) : tid_(tid) {}

    Kind GetKind() const override { return Kind::Thread; }
    DWORD Wait(DWORD milliseconds) override;

    static void* Main(void* self);
    pid_t WaitForTid();
    DWORD Suspend() override;
    DWORD Resume() override;
    DWORD ExitCode();

private:
    void Finish(DWORD code);

    LPTHREAD_START_ROUTINE start_ = nullptr;
    LPVOID parameter_ = nullptr;
    // done_ is written with both mutexes held, so holding either one is enough to read it.
    std::mutex mutex_; // tid, done, exit code, start
    std::condition_variable changed_;
    pid_t tid_ = 0;
    bool done_ = false;
    DWORD exitCode_ = STILL_ACTIVE;

    std::mutex suspendMutex_; // suspension count and start
    std::condition_variable started_;
    DWORD suspendCount_ = 0;
    bool startPending_ = false;
    SuspendState state_;
};

std::mutex gRegistryMutex;
// Weak pointers keep the registry from extending a thread object's life. The map is never freed,
// so threads still running at process exit can use it.
std::unordered_map<pid_t, std::weak_ptr<ThreadObject>>& Registry() {
    static auto* registry = new std::unordered_map<pid_t, std::weak_ptr<ThreadObject>>;
    return *registry;
}

void Register(pid_t tid, const std::shared_ptr<ThreadObject>& thread) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    Registry()[tid] = thread;
}

void Unregister(pid_t tid) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    Registry().erase(tid);
}

void* ThreadObject::Main(void* arg) {
    auto* holder = static_cast<std::shared_ptr<ThreadObject>*>(arg);
    // This reference keeps the object alive while the thread runs, even if all handles to it are
    // closed.
    std::shared_ptr<ThreadObject> self = *holder;
    delete holder;
    pid_t tid = CurrentTid();
    // Must precede the start routine, so that CurrentThreadObject called there finds this object
    // and does not make another.
    Register(tid, self);
    {
        // Published before the suspended-start wait, as CreateThread blocks in WaitForTid until
        // this happens.
        std::unique_lock<std::mutex> lock(self->mutex_);
        self->tid_ = tid;
        self->changed_.notify_all();
    }
    {
        std::unique_lock<std::mutex> lock(self->suspendMutex_);
        while (self->startPending_)
            self->started_.wait(lock);
    }
    DWORD code = self->start_(self->parameter_);
    // The kernel may reuse the id once the thread has ended, so the entry goes first.
    Unregister(tid);
    self->Finish(code);
    return nullptr;
}

void ThreadObject::Finish(DWORD code) {
    // Waits for a Suspend in progress to finish. Afterwards done_ keeps Suspend and Resume from
    // signalling an id that may belong to another thread.
    std::lock_guard<std::mutex> suspend(suspendMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    exitCode_ = code;
    changed_.notify_all();
}

pid_t ThreadObject::WaitForTid() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return tid_ != 0; });
    return tid_;
}

// A timeout of 0 only polls. The result comes from done_ itself, so a finish right at the timeout
// still counts.
DWORD ThreadObject::Wait(DWORD milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto finished = [this] { return done_; };
    if (milliseconds == INFINITE)
        changed_.wait(lock, finished);
    else
        changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), finished);
    return done_ ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD ThreadObject::ExitCode() {
    std::lock_guard<std::mutex> lock(mutex_);
    return exitCode_;
}

// Returns the count before the call, or -1 on failure. Two calls return 0 and 1, the two matching
// Resume calls return 2 and 1, and only the last one lets the thread run.
DWORD ThreadObject::Suspend() {
    std::unique_lock<std::mutex> lock(suspendMutex_);
    DWORD previous = suspendCount_;
    if (previous >= kMaximumSuspendCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<DWORD>(-1);
    }
    ++suspendCount_;
    // Only the step from 0 to 1 stops a running thread. A thread not yet started is held by
    // startPending_, and a finished one has nothing to stop.
    if (previous > 0 || startPending_ || done_) return previous;
    // Raised before the signal is sent, so the handler reads the number of this suspension.
    unsigned suspension = ++state_.suspends;
    if (tid_ == CurrentTid()) {
        // The caller is about to stop itself, and Resume needs this mutex to wake it.
        lock.unlock();
        WaitForResume(&state_, suspension);
        return previous;
    }
    if (SignalThread(tid_, SuspendSignal(), &state_) != 0) {
        // The signal was not sent, so both the count and the open suspension are taken back.
        --suspendCount_;
        state_.resumes = state_.suspends.load();
        FailErrno(errno);
        return static_cast<DWORD>(-1);
    }
    // Once acknowledged, the target runs no more of its own code until resumed. The wait is
    // repeated if a signal interrupts it.
    while (sem_wait(&state_.ack) != 0 && errno == EINTR) {
    }
    return previous;
}

DWORD ThreadObject::Resume() {
    std::lock_guard<std::mutex> lock(suspendMutex_);
    DWORD previous = suspendCount_;
    if (previous == 0) return 0;
    if (--suspendCount_ > 0) return previous;
    if (startPending_) {
        startPending_ = false;
        started_.notify_all();
    } else if (!done_) {
        // Set before the signal, so the woken thread finds its condition met and does not sleep
        // again.
        state_.resumes = state_.suspends.load();
        SignalThread(tid_, ResumeSignal(), nullptr);
    }
    return previous;
}

std::shared_ptr<ThreadObject> LookupThread(HANDLE handle) {
    if (handle == kCurrentThread)
        return std::static_pointer_cast<ThreadObject>(CurrentThreadObject());
    return LookupHandleOf<ThreadObject>(handle, Kind::Thread);
}

} // namespace

// Guards nest through a per-thread depth. It needs no lock, as OnSuspend reads it on the same
// thread.
SuspendGuard::SuspendGuard() {
    ++tGuardDepth;
}

SuspendGuard::~SuspendGuard() {
    // Only the outermost guard carries out a deferred stop, in the same order as OnSuspend: read
    // the number, acknowledge, wait.
    if (--tGuardDepth > 0 || !tPendingSuspend) return;
    SuspendState* state = tPendingSuspend;
    tPendingSuspend = nullptr;
    unsigned suspension = state->suspends.load();
    sem_post(&state->ack);
    WaitForResume(state, suspension);
}

std::shared_ptr<Object> CurrentThreadObject() {
    InstallHandlers();
    pid_t tid = CurrentTid();
    // Held over both lookup and insertion. A thread not started by CreateThread gets an object on
    // first use, and a new one if the earlier object has expired.
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    std::shared_ptr<ThreadObject> thread = Registry()[tid].lock();
    if (!thread) {
        thread = std::make_shared<ThreadObject>(tid);
        Registry()[tid] = thread;
    }
    return thread;
}

} // namespace ykernel

using namespace ykernel;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId) {
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    InstallHandlers();
    auto thread = std::make_shared<ThreadObject>(lpStartAddress, lpParameter,
                                                 (dwCreationFlags & CREATE_SUSPENDED) != 0);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Nothing joins these threads; Wait relies on done_ and changed_ instead.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // Zero keeps the default stack size, and small requests such as 4096 are raised to 65536.
    if (dwStackSize)
        pthread_attr_setstacksize(&attributes, dwStackSize < 65536 ? 65536 : dwStackSize);
    pthread_t id;
    // Main deletes the holder once the thread runs; if creation fails it is deleted here.
    auto* holder = new std::shared_ptr<ThreadObject>(thread);
    int err = pthread_create(&id, &attributes, &ThreadObject::Main, holder);
    pthread_attr_destroy(&attributes);
    if (err != 0) {
        delete holder;
        FailErrno(err);
        return nullptr;
    }
    pid_t tid = thread->WaitForTid();
    if (lpThreadId) *lpThreadId = static_cast<DWORD>(tid);
    return InsertHandle(std::move(thread));
}

DWORD SuspendThread(HANDLE hThread) {
    // Accepts handles of any kind, as Suspend is virtual and the object decides what it means.
    auto thread = hThread == kCurrentThread ? CurrentThreadObject() : LookupHandle(hThread);
    return thread ? thread->Suspend() : static_cast<DWORD>(-1);
}

DWORD ResumeThread(HANDLE hThread) {
    auto thread = hThread == kCurrentThread ? CurrentThreadObject() : LookupHandle(hThread);
    return thread ? thread->Resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    auto thread = LookupThread(hThread);
    if (!thread) return FALSE;
    // Yields STILL_ACTIVE until Finish has stored the real code.
    if (lpExitCode) *lpExitCode = thread->ExitCode();
    return TRUE;
}

HANDLE GetCurrentThread() {
    return kCurrentThread;
}

HANDLE GetCurrentProcess() {
    return kCurrentProcess;
}

// The kernel thread id, the same number CreateThread stores. In the initial thread it equals the
// process id.
DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(CurrentTid());
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}
