#include "platform/winclip.h"
#include "platform/winole.h"
#include "window/yatexit.h"
#include "window/yshell.h"

#include <gtest/gtest.h>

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

} // namespace
