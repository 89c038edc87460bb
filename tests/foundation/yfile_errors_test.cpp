// Write failures: kept until taken, reported by Flush and Close.
#include "foundation/yfile.h"

#include "platform/headless_files.h"
#include "platform/winkernel.h"

#include "yfile_test_util.h"
#include "ytest_require.h"

#include <filesystem>
#include <string>

namespace {

// Both buffering flags at once. The tests pass 0 instead where each write has to reach the system
// at once.
constexpr int kBuffered = YFile::kReadAhead | YFile::kWriteBehind;

// On Linux this device opens normally but refuses written bytes with a "no space" error, so a real
// write failure needs no injection.
YStr DevFull() {
    YStr s;
    s.SetText("/dev/full", false);
    return s;
}

// Disarms an injected failure that a test did not reach.
class FileErrorTest : public FileDir {
protected:
    // An armed failure is held outside the fixture, so one left over would hit a write in a later
    // test. It is cleared before the folder is removed.
    void TearDown() override {
        yplat::headless::ClearFileWriteFailure();
        FileDir::TearDown();
    }
};

struct FullCase {
    const char* name;
    int buffering;
    int written; // WriteLine's result: buffered bytes only wait
};

TEST_F(FileErrorTest, AFullDeviceFailsTheFlushAndTheClose) {
    Y_REQUIRE(std::filesystem::exists("/dev/full"), "/dev/full is missing");
    // Unbuffered, the write fails inside WriteLine, which gives 0. Buffered, the three letters and
    // a two-byte line end are only stored, giving 5, and the failure first shows at Flush.
    const FullCase cases[] = {{"unbuffered", 0, 0}, {"buffered", kBuffered, 5}};
    for (const FullCase& c : cases) {
        YFile file(c.buffering);
        ASSERT_TRUE(file.OpenMode("w", DevFull())) << c.name;
        YStr text;
        text.SetText("abc", false);
        EXPECT_EQ(file.WriteLine(text), c.written) << c.name;
        EXPECT_FALSE(file.Flush()) << c.name;
        EXPECT_TRUE(file.HasWriteFailed()) << c.name;
        EXPECT_FALSE(file.Close()) << c.name;
        // Still readable after closing, until taken.
        EXPECT_TRUE(file.HasError()) << c.name;
        EXPECT_EQ(file.LastError(), static_cast<std::uint32_t>(ERROR_DISK_FULL)) << c.name;
        EXPECT_EQ(file.TakeError(), static_cast<std::uint32_t>(ERROR_DISK_FULL)) << c.name;
        EXPECT_FALSE(file.HasError()) << c.name;
        // Taking the error clears it, so a second take gives 0 and closing the already closed file
        // succeeds.
        EXPECT_EQ(file.TakeError(), 0u) << c.name;
        EXPECT_TRUE(file.Close()) << c.name;
    }
}

TEST_F(FileErrorTest, LaterSuccessesKeepAFailedWrite) {
    YFile file(0);
    ASSERT_TRUE(file.OpenMode("c", Path("kept.bin")));
    // The argument is the number of writes let through first: "a" passes, "b" fails, and "c"
    // passes again because the failure strikes once.
    yplat::headless::FailFileWrite(1);
    EXPECT_EQ(file.Write("a", 1), 1);
    EXPECT_EQ(file.Write("b", 1), -1);
    EXPECT_EQ(file.Write("c", 1), 1);
    EXPECT_EQ(file.Seek(0, YFileClass::kSeekBegin), 0);
    YStr back;
    // The failed "b" took no place in the file, so the two bytes read back are "ac". The good
    // write, seek and read in between must not wipe the stored error.
    EXPECT_EQ(file.Read(back, 2), 2);
    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(file.LastError(), static_cast<std::uint32_t>(ERROR_DISK_FULL));
    // Nothing is waiting in an unbuffered file, so this false result comes from the kept failure
    // alone.
    EXPECT_FALSE(file.Flush());
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(Get("kept.bin"), "ac");
}

TEST_F(FileErrorTest, ABufferedWriteReportsItsFlush) {
    YFile file(kBuffered);
    ASSERT_TRUE(file.OpenMode("c", Path("buffered.bin")));
    // Four bytes make "abcd" fill the buffer exactly, so it still waits and the next write has to
    // push it out.
    ASSERT_EQ(file.SetBufferSize(4), 4);
    EXPECT_EQ(file.WriteBytes("abcd", 4), 4);
    yplat::headless::FailFileWrite(0);
    // The full buffer goes out before "efgh" can wait; that write fails.
    EXPECT_EQ(file.WriteBytes("efgh", 4), -1);
    // The injected failure is used up, so this write is accepted, yet Flush and Close still report
    // the earlier one.
    EXPECT_EQ(file.WriteBytes("ij", 2), 2);
    EXPECT_FALSE(file.Flush());
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.LastError(), static_cast<std::uint32_t>(ERROR_DISK_FULL));
}

TEST_F(FileErrorTest, TheFlushOfCloseIsReported) {
    YFile file(kBuffered);
    ASSERT_TRUE(file.OpenMode("c", Path("close.bin")));
    EXPECT_EQ(file.WriteBytes("waiting", 7), 7);
    // The seven bytes are still in the buffer, so the next real write happens inside Close, whose
    // result is then the caller's first news of the loss.
    yplat::headless::FailFileWrite(0);
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.LastError(), static_cast<std::uint32_t>(ERROR_DISK_FULL));
    EXPECT_EQ(Get("close.bin"), "");
}

TEST_F(FileErrorTest, AFailingCloseIsReported) {
    YFile file(kBuffered);
    ASSERT_TRUE(file.OpenMode("c", Path("gone.bin")));
    EXPECT_EQ(file.WriteBytes("abc", 3), 3);
    // Flushing first leaves Close nothing to write, so the error it reports can come only from
    // closing the handle.
    ASSERT_TRUE(file.Flush());
    // The handle goes behind the file's back, so its own close fails.
    ASSERT_TRUE(CloseHandle(file.Handle()));
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.LastError(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(Get("gone.bin"), "abc");
}

TEST_F(FileErrorTest, OpenStartsWithoutTheOldFailure) {
    YFile file(0);
    ASSERT_TRUE(file.OpenMode("c", Path("first.bin")));
    yplat::headless::FailFileWrite(0);
    EXPECT_EQ(file.Write("x", 1), -1);
    // The first file is still open with its failure untaken. Opening another must drop that error,
    // or the new file's Close would fail for the old one.
    ASSERT_TRUE(file.OpenMode("c", Path("second.bin")));
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(file.Write("y", 1), 1);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Get("second.bin"), "y");
}

TEST_F(FileErrorTest, ReadingAndWritingWithoutFailuresClosesClean) {
    Put("plain.txt", "line\r\n");
    YFile reader(kBuffered);
    ASSERT_TRUE(reader.OpenMode("r", Path("plain.txt")));
    YStr line;
    EXPECT_EQ(reader.ReadLineDefault(line), 4);
    // Reaching the end gives -1 but is no failure, so Flush and Close still return true.
    EXPECT_EQ(reader.ReadLineDefault(line), -1);
    EXPECT_TRUE(reader.Flush());
    EXPECT_TRUE(reader.Close());

    YFile writer(kBuffered);
    ASSERT_TRUE(writer.OpenMode("c", Path("out.txt")));
    YStr text;
    text.SetText("x", false);
    EXPECT_EQ(writer.WriteLine(text), 3);
    EXPECT_TRUE(writer.Close());
    EXPECT_FALSE(writer.HasError());
    EXPECT_EQ(Get("out.txt"), "x\r\n");
}

} // namespace
