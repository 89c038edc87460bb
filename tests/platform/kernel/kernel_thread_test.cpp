/*
 * Exercises threads and mutexes through the layer's Win32 calls: nested suspension, creation in
 * the suspended state, suspension during a handle call, one thread pausing another, and recursive
 * ownership. The spinner tests run Spin on a second thread and watch its atomic counter, which
 * moves while the thread runs and stands still while it is suspended. A Spinner lives on the
 * test's stack, so the thread has to be told to stop and be waited for before the test returns.
 */
#include "platform/winkernel.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Spinner {
    std::atomic<bool> stop{false};
    std::atomic<unsigned long> count{0};
    HANDLE file = nullptr; // when set, every step goes through the handle table
};

DWORD Spin(LPVOID parameter) {
    auto* spinner = static_cast<Spinner*>(parameter);
    while (!spinner->stop) {
        // The size itself is ignored; the call is made so that a suspension can arrive while this
        // thread is inside the layer.
        if (spinner->file) GetFileSize(spinner->file, nullptr);
        ++spinner->count;
    }
    // A value that differs from both 0 and STILL_ACTIVE, so the exit code check shows that it came
    // from here.
    return 77;
}

void WaitForProgress(const Spinner& spinner) {
    // Only steps taken after this sample count as progress. The ten second deadline turns a thread
    // that does not run into a failed check instead of an endless loop.
    unsigned long start = spinner.count;
    ULONGLONG deadline = GetTickCount64() + 10000;
    while (spinner.count == start && GetTickCount64() < deadline)
        Sleep(1);
    EXPECT_NE(spinner.count, start);
}

// Stopped means not one step in a while.
void ExpectStopped(const Spinner& spinner) {
    unsigned long frozen = spinner.count;
    Sleep(30);
    EXPECT_EQ(spinner.count, frozen);
}

TEST(ThreadTest, SuspendCountsNestAndResumeReleases) {
    Spinner spinner;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, Spin, &spinner, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    WaitForProgress(spinner);
    // Both calls return the suspend count from before the call. It goes 0, 1, 2 on the way up and
    // 2, 1, 0 on the way down, so the first resume leaves the thread stopped and the second frees
    // it.
    EXPECT_EQ(SuspendThread(thread), 0u);
    ExpectStopped(spinner);
    EXPECT_EQ(SuspendThread(thread), 1u);
    EXPECT_EQ(ResumeThread(thread), 2u);
    ExpectStopped(spinner);
    EXPECT_EQ(ResumeThread(thread), 1u);
    WaitForProgress(spinner);
    // The count is already 0 here, so this resume changes nothing and the thread must still be
    // running.
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    spinner.stop = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 77u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadTest, CreatedSuspendedStartsOnResume) {
    Spinner spinner;
    HANDLE thread = CreateThread(nullptr, 0, Spin, &spinner, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    ExpectStopped(spinner);
    // ExpectStopped would also accept a thread that took some steps and then halted; a count of 0
    // shows that Spin has not begun.
    EXPECT_EQ(spinner.count, 0u);
    EXPECT_EQ(ResumeThread(thread), 1u);
    WaitForProgress(spinner);
    spinner.stop = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
}

// A thread suspended while it uses the layer never holds the layer's locks.
TEST(ThreadTest, SuspensionNeverStopsAThreadInsideTheLayer) {
    HANDLE read, write;
    ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
    Spinner spinner;
    spinner.file = read;
    HANDLE thread = CreateThread(nullptr, 0, Spin, &spinner, 0, nullptr);
    // Many rounds let the suspension land at different points of the spinner's handle call. Each
    // round ends with the count back at 0, which the next SuspendThread checks.
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(SuspendThread(thread), 0u);
        GetFileSize(read, nullptr); // would hang if the table were left locked
        ASSERT_EQ(ResumeThread(thread), 1u);
    }
    spinner.stop = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    for (HANDLE h : {thread, read, write})
        CloseHandle(h);
}

struct Pauser {
    HANDLE target;
    const std::atomic<unsigned long>* count;
    bool frozen = false;
};

DWORD PauseTarget(LPVOID parameter) {
    auto* pauser = static_cast<Pauser*>(parameter);
    SuspendThread(pauser->target);
    unsigned long before = *pauser->count;
    Sleep(30);
    // The target is the only one that counts, so an equal value after 30 ms means that it was
    // halted.
    pauser->frozen = *pauser->count == before;
    ResumeThread(pauser->target);
    return 0;
}

// The hand-shake receiver pauses the main thread through a real handle of it.
TEST(ThreadTest, AnotherThreadPausesTheCallerThroughItsDuplicatedHandle) {
    HANDLE self = nullptr;
    // GetCurrentThread gives a pseudo handle that means whichever thread uses it. Passed on as it
    // is, it would make the other thread suspend itself, so a real handle is needed.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                                0, FALSE, DUPLICATE_SAME_ACCESS));
    std::atomic<unsigned long> count{0};
    Pauser pauser{self, &count};
    HANDLE thread = CreateThread(nullptr, 0, PauseTarget, &pauser, 0, nullptr);
    // The poll with a zero timeout keeps this thread counting until PauseTarget returns; frozen is
    // read only after that.
    while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT)
        ++count;
    EXPECT_TRUE(pauser.frozen);
    CloseHandle(thread);
    CloseHandle(self);
}

TEST(ThreadTest, MutexOwnershipIsPerThreadAndRecursive) {
    // Created as owned, then taken once more below, so two releases are needed before another
    // thread can have it.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); // recursive
    // Exit codes: 1 when the wait timed out and the release was refused for lack of ownership, 2
    // when the mutex was taken and given back, 3 for the rest. Without captures the lambda
    // converts to a plain thread function, so the mutex travels as the parameter.
    auto tryTake = [](LPVOID m) -> DWORD {
        DWORD result = WaitForSingleObject(static_cast<HANDLE>(m), 0);
        if (!ReleaseMutex(static_cast<HANDLE>(m)) && result == WAIT_TIMEOUT &&
            GetLastError() == ERROR_NOT_OWNER)
            return 1;
        return result == WAIT_OBJECT_0 ? 2 : 3;
    };
    auto run = [&] {
        HANDLE thread = CreateThread(nullptr, 0, tryTake, mutex, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        DWORD code = 0;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        return code;
    };
    EXPECT_EQ(run(), 1u); // held here: the other thread times out and may not release
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(run(), 1u); // still held once
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(run(), 2u);
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    CloseHandle(mutex);
}

} // namespace
