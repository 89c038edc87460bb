/*
 * Exercises waiting on handles, a thread's run from start to close, and views of shared memory,
 * against the Windows kernel calls. The two waits answer in opposite senses: Wait gives true when
 * the wait is over, WaitForever gives false.
 */
#include "foundation/yhandle.h"
#include "platform/winkernel.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(YHandle, WaitWithoutHandleOrNegativeTime) {
    YHandle none;
    // Without a handle Wait answers true whatever the time, while Close answers 0.
    EXPECT_TRUE(none.Wait(1000));
    EXPECT_FALSE(none.WaitForever());
    EXPECT_EQ(none.Close(), 0);

    YMutex held;
    held.Attach(CreateMutexW(nullptr, TRUE, nullptr));
    ASSERT_NE(held.GetHandle(), nullptr);
    EXPECT_TRUE(held.Wait(-1));
    EXPECT_NE(held.Close(), 0);
    EXPECT_EQ(held.GetHandle(), nullptr);
}

namespace {

struct CountingThread : YThread {
    void Run() override {
        ++runs;
        sawRunning = running;
    }
    std::atomic<int> runs{0};
    // This flag is not atomic, so it may be read only after a wait has seen the thread end.
    bool sawRunning = false;
};

} // namespace

TEST(YThread, RunsOnceAndSignalsItsEnd) {
    CountingThread thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_NE(thread.threadId, 0u);
    EXPECT_TRUE(thread.Wait(10000));
    EXPECT_FALSE(thread.WaitForever()); // signalled
    EXPECT_EQ(thread.runs, 1);
    EXPECT_TRUE(thread.sawRunning);
    EXPECT_FALSE(thread.running);
    thread.Close();
    EXPECT_EQ(thread.threadId, 0u);
    EXPECT_EQ(YThread_StartRoutine(nullptr), 0u);
}

TEST(YShMem, ViewSizeRule) {
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, u"YShMemTest");
    ASSERT_NE(mapping, nullptr);
    YShMem none;
    EXPECT_FALSE(none.Map());
    // Sizes below, at and above 16 must map, even 100 on a mapping of 64 bytes. Each pass attaches
    // its own duplicate, so closing the view leaves the mapping open for the next size.
    for (int size : {0, 4, 15, 16, 100}) {
        HANDLE copy = nullptr;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), mapping, GetCurrentProcess(), &copy, 0,
                                    FALSE, DUPLICATE_SAME_ACCESS));
        YShMem view;
        view.Attach(copy, FILE_MAP_ALL_ACCESS, size);
        ASSERT_TRUE(view.Map()) << size;
        auto* bytes = static_cast<unsigned char*>(view.View());
        bytes[0] = static_cast<unsigned char>(size);
        EXPECT_TRUE(view.Map()); // a second map replaces the view
        // The byte lives in the mapping, so it is still there after the view was replaced.
        EXPECT_EQ(static_cast<unsigned char*>(view.View())[0], size);
        view.Close();
        EXPECT_EQ(view.View(), nullptr);
    }
    CloseHandle(mapping);
}
