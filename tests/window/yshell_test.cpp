#include "platform/winclip.h"
#include "platform/winole.h"
#include "window/yatexit.h"
#include "window/yshell.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Shell, StartsOnceAndReleasesThroughTheChain) {
    ASSERT_TRUE(YAtExitChain_Run()); // whatever earlier tests started is down
    ASSERT_TRUE(YShell_Init());
    EXPECT_TRUE(YShell_IsInitialised());
    EXPECT_NE(YShell_TextFormat(), 0);
    EXPECT_EQ(YShell_TextFormat(), RegisterClipboardFormatA("VIRUV_CF_YSTR"));
    EXPECT_TRUE(YShell_Init());
    EXPECT_TRUE(YAtExitChain_Run());
    EXPECT_FALSE(YShell_IsInitialised());
    // OLE is down again: the next start is a first one.
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
}

TEST(Shell, LeavesOleAloneWhenAlreadyStarted) {
    ASSERT_TRUE(YAtExitChain_Run());
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    EXPECT_TRUE(YShell_Init());
    EXPECT_FALSE(YShell_IsInitialised());
    EXPECT_EQ(YAtExitChain_Head(), nullptr);
    EXPECT_NE(YShell_TextFormat(), 0);
    OleUninitialize();
    // The shell left OLE's count as it found it.
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
}

// A thread whose COM apartment is multithreaded cannot start OLE.
TEST(Shell, AnswersFalseWhenOleCannotStart) {
    ASSERT_TRUE(YAtExitChain_Run());
    bool answer = true;
    bool initialised = true;
    std::thread other([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        answer = YShell_Init();
        initialised = YShell_IsInitialised();
        CoUninitialize();
    });
    other.join();
    EXPECT_FALSE(answer);
    EXPECT_FALSE(initialised);
    EXPECT_EQ(YAtExitChain_Head(), nullptr) << "nothing to release";
    EXPECT_NE(YShell_TextFormat(), 0) << "the format is registered all the same";
    EXPECT_TRUE(YShell_Init()) << "this thread starts it";
    EXPECT_TRUE(YAtExitChain_Run());
}

} // namespace
