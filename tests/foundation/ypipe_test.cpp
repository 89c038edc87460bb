/*
 * Checks that a peek reports the number of waiting bytes, copies only as many as the buffer can
 * hold and takes none out of the pipe. Closing the YPipe must leave the handle open for its owner.
 */
#include "foundation/ypipe.h"
#include "platform/winkernel.h"

#include <gtest/gtest.h>

#include <cstring>

const char kText[] = "c123456789012345678901234567890123456789";

TEST(YPipe, PeekLeavesTheBytesAndCloseLeavesThePipe) {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
    YPipe pipe;
    YStr buffer;
    buffer.Reserve(4, false);
    EXPECT_EQ(pipe.Peek(buffer), -1); // nothing attached
    pipe.Attach(read);
    EXPECT_EQ(pipe.Peek(buffer), 0);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(write, kText, 40, &put, nullptr));
    // Reserve may give more than the 4 bytes asked for. The real capacity must stay below 40, or
    // nothing would be cut short.
    const int room = buffer.Capacity();
    ASSERT_GE(room, 4);
    ASSERT_LT(room, 40);
    EXPECT_EQ(pipe.Peek(buffer), 40);
    EXPECT_EQ(buffer.Length(), room);
    EXPECT_EQ(std::memcmp(buffer.Data(), kText, static_cast<std::size_t>(room)), 0);
    EXPECT_EQ(pipe.Peek(buffer), 40); // still waiting

    pipe.Close(); // the pipe stays open
    DWORD available = 0;
    EXPECT_TRUE(PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr));
    EXPECT_EQ(available, 40u);
    CloseHandle(write);
    CloseHandle(read);
}
