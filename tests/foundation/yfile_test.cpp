/*
 * Runs the file classes against real files in a folder made for each test, and compares what they
 * return with the bytes on disk. Content is mostly put down and checked with standard streams, so
 * a mistake in the class cannot hide itself. Many tests shrink the buffer to a few bytes, which
 * moves chunk borders into the middle of lines and line ends. Buffered writes reach the disk only
 * on a flush, a close, a reopening or a full buffer, so the order of those calls and the checks
 * matters.
 */
#include "foundation/yfile.h"

#include "yfile_test_util.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<std::string, int>>;

// Reads every line with ReadLine; the last entry is the -1 result.
Lines ReadAll(YFile& file) {
    Lines lines;
    // The bound turns a reader that never reports the end into a failed comparison instead of a
    // hang.
    for (int guard = 0; guard < 100000; ++guard) {
        YStr line;
        // No line end has the value -7, so a ReadLine that leaves the kind unset shows up in the
        // compared list.
        int kind = -7;
        const int n = file.ReadLine(line, &kind, true);
        // The loop stops before storing anything for the negative result, so an empty file gives
        // an empty list.
        if (n < 0) break;
        // The result counts the characters of the line without its line end.
        EXPECT_EQ(n, line.Count());
        lines.emplace_back(Text(line), kind);
    }
    return lines;
}

class FileTest : public FileDir {};

TEST_F(FileTest, LinesWithEveryLineEndAcrossChunkSizes) {
    // One byte less than the default buffer: the "\r" after it is the last byte of the first chunk
    // and the "\n" opens the second.
    const std::string big(16383, 'x');
    // The number beside each line is the end that was found: 3 for CR LF, 2 for LF, 1 for a lone
    // CR, 0 for the end of the file. In "second\r\r\n" the first CR ends a line by itself, and the
    // pair after it ends an empty one.
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb\nc\rd", {{"a", 3}, {"b", 2}, {"c", 1}, {"d", 0}}},
        {"\n\r\n\r", {{"", 2}, {"", 3}, {"", 1}}},
        {"long line one\r\nsecond\r\r\n", {{"long line one", 3}, {"second", 1}, {"", 3}}},
        {big + "\r\ny", {{big, 3}, {"y", 0}}},
        {big + "\rz\r", {{big, 1}, {"z", 1}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        Put("lines.txt", c.bytes);
        // Small sizes split the pairs: with 2, "a\r\nb" arrives as "a\r" and "\nb", and the reader
        // must look into the next chunk before it calls the CR a line end of its own.
        for (int size : {1, 2, 3, 5, 16384}) {
            SCOPED_TRACE("content size " + std::to_string(c.bytes.size()) + ", buffer " +
                         std::to_string(size));
            YFile file;
            ASSERT_TRUE(file.OpenMode("r", Path("lines.txt")));
            // The default size is left unset, so the buffer a new file starts with is tested as
            // well.
            if (size != YFile::kDefaultBufferSize) {
                ASSERT_EQ(file.SetBufferSize(size), size);
            }
            EXPECT_EQ(ReadAll(file), c.lines);
            EXPECT_TRUE(file.IsEndOfFile());
        }
    }
}

TEST_F(FileTest, DefaultChunkEndingInCarriageReturnKeepsThePair) {
    Put("cr.txt", std::string(16383, 'q') + "\r\nnext\n");
    YFile file;
    ASSERT_TRUE(file.OpenMode("r", Path("cr.txt")));
    EXPECT_EQ(file.BufferSize(), 16384);
    YStr line;
    int kind = 0;
    EXPECT_EQ(file.ReadLine(line, &kind), 16383);
    // Kind 3 shows that the pair was joined across the border. Taken apart, it would give kind 1
    // here and an empty line before "next".
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(file.ReadLineDefault(line), 4);
    EXPECT_EQ(Text(line), "next");
}

TEST_F(FileTest, SkippingCountsBytes) {
    Put("skip.txt", "abc\r\nde\nf");
    YFile file;
    ASSERT_TRUE(file.OpenMode("r", Path("skip.txt")));
    ASSERT_EQ(file.SetBufferSize(2), 2);
    YStr unused;
    // With false the line is passed over, and the result is still its length without the line end:
    // 3 for "abc", then 2 for "de".
    EXPECT_EQ(file.ReadLineDefault(unused, false), 3);
    EXPECT_EQ(file.ReadLineDefault(unused, false), 2);
    YStr last;
    EXPECT_EQ(file.ReadLineDefault(last), 1);
    EXPECT_EQ(Text(last), "f");
}

TEST_F(FileTest, BackwardLinesFromTheEnd) {
    // A line end at the very end closes the last line and adds no empty one, while one at the very
    // start does leave an empty first line, as in "\nabc".
    const struct {
        std::string bytes;
        std::vector<std::string> lines; // last line first
    } cases[] = {
        {"one\ntwo\r\nthree\n", {"three", "two", "one"}},
        {"one\ntwo\r\nthree", {"three", "two", "one"}},
        {"\nabc", {"abc", ""}},
        {"a\n\nbb\n", {"bb", "", "a"}},
        {"single", {"single"}},
    };
    for (const auto& c : cases) {
        Put("back.txt", c.bytes);
        for (int size : {1, 2, 4, 16384}) {
            SCOPED_TRACE(c.bytes + " / buffer " + std::to_string(size));
            YFile file;
            // Mode "a" places the file at its end, which is where reading backwards has to begin.
            ASSERT_TRUE(file.OpenMode("a", Path("back.txt")));
            if (size != YFile::kDefaultBufferSize) {
                ASSERT_EQ(file.SetBufferSize(size), size);
            }
            std::vector<std::string> got;
            YStr line;
            // An empty line gives 0 and must not stop the loop; only a negative result does. The
            // limit of ten keeps a reader that never finds the start from looping forever.
            for (int n; (n = file.ReadPrevLine(line)) >= 0 && got.size() < 10;) {
                EXPECT_EQ(n, line.Count());
                got.push_back(Text(line));
            }
            EXPECT_EQ(got, c.lines);
            EXPECT_TRUE(file.IsStartReached());
        }
    }
}

TEST_F(FileTest, ModeStrings) {
    // A leading "c" empties an existing file, while "wc", "rwc" and "ac" create a missing one and
    // keep what is there. Plain "w" keeps the old tail too: "AB" over "hello" gives "ABllo". An
    // unknown letter or a null mode opens for reading.
    const struct {
        const char* mode;
        bool exists;
        bool opens;
        bool reads;
        std::string after; // content after writing "AB"
    } cases[] = {
        {"r", false, false, false, ""},       {"r", true, true, true, "hello"},
        {"w", false, false, false, ""},       {"w", true, true, false, "ABllo"},
        {"rw", false, false, false, ""},      {"rw", true, true, true, "ABllo"},
        {"RW", true, true, true, "ABllo"},    {"wc", false, true, false, "AB"},
        {"wc", true, true, false, "ABllo"},   {"rwc", false, true, true, "AB"},
        {"rwc", true, true, true, "ABllo"},   {"rc", false, true, true, ""},
        {"c", false, true, true, "AB"},       {"c", true, true, true, "AB"},
        {"cw", true, true, true, "AB"},       {"a", false, false, false, ""},
        {"a", true, true, true, "helloAB"},   {"ac", false, true, true, "AB"},
        {"ac", true, true, true, "helloAB"},  {"x", true, true, true, "hello"},
        {nullptr, true, true, true, "hello"}, {"", false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode ? c.mode : "(none)") +
                     (c.exists ? " existing" : " missing"));
        // The previous case may have left the file behind, and a missing file is part of what is
        // tested.
        std::filesystem::remove(Native("m.txt"));
        if (c.exists) Put("m.txt", "hello");
        YFileClass file;
        EXPECT_EQ(file.OpenMode(c.mode, Path("m.txt")), c.opens);
        EXPECT_EQ(file.IsOpen(), c.opens);
        EXPECT_EQ(file.HasError(), !c.opens);
        if (!c.opens) {
            EXPECT_EQ(file.LastError(), 2u); // file not found
            EXPECT_EQ(file.Write("AB", 2), -1);
            EXPECT_EQ(file.Seek(0, 0), -1);
            // A failed open must not leave an empty file behind.
            EXPECT_FALSE(Exists("m.txt"));
            continue;
        }
        EXPECT_EQ(file.LastError(), 0u);
        // The place the mode chose is kept, 5 for "a" on "hello" and 0 for "rw", because the test
        // read below may move it.
        const std::int64_t at = file.Tell();
        char byte = 0;
        file.Read(&byte, 1);
        // Reading at the end of an empty file is no error, so the error state tells only whether
        // the mode allows reading.
        EXPECT_EQ(!file.HasError(), c.reads);
        file.Seek(at, 0);
        // The table has no column for writing: a mode can write when the final content differs
        // from the starting one. "r" leaves "hello", so its Write must give -1.
        const bool writes = c.after != (c.exists ? "hello" : "");
        EXPECT_EQ(file.Write("AB", 2), writes ? 2 : -1);
        file.Close();
        EXPECT_EQ(Get("m.txt"), c.after);
    }
}

TEST_F(FileTest, ChainedWritesAndReads) {
    {
        // There is no Close in this block. The file's destructor has to write out what still waits
        // before the content is checked.
        YFile file;
        ASSERT_TRUE(file.OpenMode("c", Path("chain.txt")));
        YStr first;
        first.SetText("first", false);
        // Each "\n" in the text goes to disk as CR LF, the default line end, so a caller does not
        // write "\r" itself.
        file.WriteTextChained(first).WriteCStrChained("\nsecond\n").WriteCStrChained("third");
        file.WriteNewline();
    }
    EXPECT_EQ(Get("chain.txt"), "first\r\nsecond\r\nthird\r\n");
    YFile file;
    ASSERT_TRUE(file.OpenMode("r", Path("chain.txt")));
    YStr a, b, c;
    file.ReadLineChained(a).ReadLineChained(b).ReadLineChained(c);
    EXPECT_EQ(Text(a) + "|" + Text(b) + "|" + Text(c), "first|second|third");
}

TEST_F(FileTest, WriteLineWithEachLineEnd) {
    // The result counts both letters and a single line end, although the "\n" inside the text is
    // converted too. With CR LF that is 2 + 2 = 4 for six bytes on disk.
    const struct {
        int kind;
        std::string bytes;
        int result;
    } cases[] = {
        {YFile::kLineEndCRLF, "x\r\ny\r\n", 4},
        {YFile::kLineEndLF, "x\ny\n", 3},
        {YFile::kLineEndCR, "x\ry\r", 3},
        {YFile::kLineEndNone, "xy", 2},
    };
    for (const auto& c : cases) {
        YFile file;
        ASSERT_TRUE(file.OpenMode("c", Path("eol.txt")));
        file.SetLineEnd(c.kind);
        YStr text;
        text.SetText("x\ny", false);
        EXPECT_EQ(file.WriteLine(text), c.result);
        file.Close();
        EXPECT_EQ(Get("eol.txt"), c.bytes);
    }
}

TEST_F(FileTest, BufferedWritesKeepTheirOrder) {
    YFile file;
    ASSERT_TRUE(file.OpenMode("c", Path("order.bin")));
    ASSERT_EQ(file.SetBufferSize(8), 8);
    EXPECT_EQ(file.WriteBytes("abc", 3), 3);
    EXPECT_EQ(Get("order.bin"), ""); // still waiting in the buffer
    // Ten bytes can never fit into eight, so they are not held back. The waiting "abc" must go out
    // before them, or the file would start with the digits.
    EXPECT_EQ(file.WriteBytes("0123456789", 10), 10);
    EXPECT_EQ(Get("order.bin"), "abc0123456789");
    EXPECT_EQ(file.WriteBytes("defgh", 5), 5);
    EXPECT_EQ(file.WriteBytes("ijkl", 4), 4); // does not fit: the waiting bytes go first
    EXPECT_EQ(Get("order.bin"), "abc0123456789defgh");
    file.Flush();
    EXPECT_EQ(Get("order.bin"), "abc0123456789defghijkl");
}

TEST_F(FileTest, WritesAfterReadingLandAtTheReadersPlace) {
    Put("mix.txt", "line1\nline2\n");
    YFile file;
    ASSERT_TRUE(file.OpenMode("rw", Path("mix.txt")));
    YStr line;
    // Reading the line has already fetched all 12 bytes into the buffer. The write must go back to
    // byte 6, just after the first line, and not to the end of what was fetched.
    ASSERT_EQ(file.ReadLineDefault(line), 5);
    file.WriteCStrChained("LINE2");
    file.Close();
    EXPECT_EQ(Get("mix.txt"), "line1\nLINE2\n");
}

TEST_F(FileTest, UnbufferedFileWritesAtOnce) {
    YFileB file;
    ASSERT_TRUE(file.OpenMode("c", Path("raw.bin")));
    EXPECT_EQ(file.WriteBytes("xyz", 3), 3);
    EXPECT_EQ(Get("raw.bin"), "xyz");
    file.Seek(0, YFileClass::kSeekBegin);
    YStr s;
    // A short read gives the bytes it found, 3 of 5. Only the next one, with nothing left, gives
    // -1.
    EXPECT_EQ(file.Read(s, 5), 3);
    EXPECT_EQ(Text(s), "xyz");
    EXPECT_EQ(file.Read(s, 5), -1);
    EXPECT_TRUE(file.IsEndOfFile());
}

TEST_F(FileTest, ReadOfNBytesAcrossChunks) {
    std::string content;
    for (int i = 0; i < 30; ++i)
        content += static_cast<char>('a' + i % 26);
    Put("n.bin", content);
    YFile file;
    ASSERT_TRUE(file.OpenMode("r", Path("n.bin")));
    ASSERT_EQ(file.SetBufferSize(7), 7);
    YStr s;
    // Twelve bytes take one chunk of 7 and 5 bytes of the second. The 2 left over must open the
    // next read, which then gets 30 - 12 = 18.
    EXPECT_EQ(file.Read(s, 12), 12);
    EXPECT_EQ(Text(s), content.substr(0, 12));
    EXPECT_EQ(file.Read(s, 100), 18);
    EXPECT_EQ(Text(s), content.substr(12));
    EXPECT_EQ(file.Read(s, 1), -1);
    // Rewinding also has to drop the buffered bytes and the reached end, so that "abc" comes from
    // the start again.
    EXPECT_TRUE(file.Rewind());
    EXPECT_EQ(file.Read(s, 3), 3);
    EXPECT_EQ(Text(s), "abc");
}

TEST_F(FileTest, ReadStrStopsAtCapacityAndRefusesReadOnlyStrings) {
    Put("cap.bin", std::string(50, 'k'));
    YFileClass file;
    ASSERT_TRUE(file.OpenMode("r", Path("cap.bin")));
    YStrFixed10 fixed;
    // The string's capacity of 10 limits the read, not the 100 asked for or the 50 in the file.
    EXPECT_EQ(file.ReadStr(fixed, 100), 10);
    EXPECT_EQ(fixed.Length(), 10);
    static const char kConstant[] = "constant text";
    YStr wrapped;
    // The string stands on constant text, so a read into it must refuse with -1 and leave the text
    // and its length of 13 alone.
    wrapped.WrapAnsi(kConstant);
    EXPECT_EQ(file.ReadStr(wrapped, 5), -1);
    EXPECT_EQ(file.ReadToCapacity(wrapped), -1);
    EXPECT_EQ(std::string(kConstant), "constant text");
    EXPECT_EQ(wrapped.Length(), 13);

    YFile buffered;
    ASSERT_TRUE(buffered.OpenMode("r", Path("cap.bin")));
    YStr line;
    line.WrapAnsi(kConstant);
    // The buffered calls need the same refusal, for reading lines in both directions as well.
    EXPECT_EQ(buffered.Read(line, 4), -1);
    EXPECT_EQ(buffered.ReadLineDefault(line), -1);
    EXPECT_EQ(buffered.ReadPrevLine(line), -1);
    EXPECT_EQ(std::string(kConstant), "constant text");
}

TEST_F(FileTest, OffsetsAndSizesBeyondFourGigabytes) {
    YFileClass file;
    ASSERT_TRUE(file.OpenMode("c", Path("sparse.bin")));
    // 5368709123 does not fit into 32 bits. An offset cut to its low half would land at 1073741827
    // and fail the comparison.
    const std::int64_t far = (std::int64_t{5} << 30) + 3;
    EXPECT_EQ(file.Seek(far, YFileClass::kSeekBegin), far);
    // One byte written past the end stretches the file, so its size is the offset plus one
    // although little was written.
    EXPECT_EQ(file.Write("!", 1), 1);
    EXPECT_EQ(file.Tell(), far + 1);
    EXPECT_EQ(file.GetSize(), far + 1);
    EXPECT_TRUE(file.Truncate(10));
    EXPECT_EQ(file.GetSize(), 10);
}

TEST_F(FileTest, ClosedFileFailsEveryCall) {
    YFile file;
    YStr s;
    EXPECT_EQ(file.Read(s, 4), -1);
    EXPECT_EQ(file.WriteBytes("ab", 2), -1);
    EXPECT_EQ(file.Seek(0, 1), -1);
    // The size of a closed file is 0, not the -1 that its reads, writes and seeks give.
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.ReadLineDefault(s), -1);
    // The count is shared by the whole process, so only its change is compared.
    const int before = YFileClass::OpenFileCount();
    ASSERT_TRUE(file.OpenMode("ac", Path("count.txt")));
    EXPECT_EQ(YFileClass::OpenFileCount(), before + 1);
    file.Close();
    EXPECT_EQ(YFileClass::OpenFileCount(), before);
}

TEST_F(FileTest, ReopeningFlushesThePreviousFile) {
    YFile file;
    ASSERT_TRUE(file.OpenMode("c", Path("one.txt")));
    // These bytes only wait in the buffer. Reopening must write them to the first file, or they
    // would be lost or end up in the second.
    file.WriteCStrChained("pending");
    ASSERT_TRUE(file.OpenMode("c", Path("two.txt")));
    EXPECT_EQ(Get("one.txt"), "pending");
}

} // namespace
