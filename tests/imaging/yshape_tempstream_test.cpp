// The shape stream in memory and on temporary files, and the shape file.
#include "foundation/ypath.h"
#include "imaging/yshape_tempstream.h"
#include "platform/headless_files.h"
#include "tests/imaging/imaging_fixture.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace imagingtest {
namespace {

using ShapeFile = TempDirTest;

// Reads byte by byte from the stream's present position until Read no longer returns 1, so the
// stream is at its end afterwards. A test that wants the whole content opens the stream for
// reading just before the call.
Bytes ReadAll(YTempStream& stream) {
    Bytes bytes;
    std::uint8_t b = 0;
    while (stream.Read(&b, 1) == 1)
        bytes.push_back(b);
    return bytes;
}

TEST(TempStream, MemoryReadGivesBackTheWrittenBytesAndEnds) {
    YTempStream stream;
    ASSERT_TRUE(stream.Open("cm"));
    const std::uint8_t bytes[5] = {1, 2, 0, 4, 5};
    EXPECT_EQ(stream.Write(bytes, 5), 5);
    ASSERT_TRUE(stream.Open("rm"));
    std::uint8_t got[4] = {};
    EXPECT_EQ(stream.Read(got, 4), 4);
    EXPECT_FALSE(stream.AtEnd());
    // Four of the five bytes are gone, so this Read asks for four and gets one. A short count is
    // the normal end of the data, and the next Read returns 0.
    EXPECT_EQ(stream.Read(got, 4), 1);
    EXPECT_EQ(got[0], 5);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(stream.Read(got, 4), 0);
    // Opening for reading a second time goes back to the first byte, and the data need not be
    // written again.
    ASSERT_TRUE(stream.Open("rm"));
    EXPECT_EQ(ReadAll(stream), Bytes(bytes, bytes + 5));
}

TEST(TempStream, TemporaryFileHoldsTheBytesAndIsRemovedWithTheStream) {
    // Declared outside the block so that the path can still be checked once the stream is
    // destroyed.
    YStr path;
    {
        YTempStream stream;
        ASSERT_TRUE(stream.Open("c"));
        path = stream.TempPath();
        ASSERT_TRUE(YFile_Exists(path));
        const std::uint8_t bytes[3] = {7, 8, 9};
        EXPECT_EQ(stream.Write(bytes, 3), 3);
        ASSERT_TRUE(stream.Open("r"));
        EXPECT_EQ(ReadAll(stream), Bytes({7, 8, 9}));
        EXPECT_TRUE(stream.AtEnd());
        // Turning the same stream into a memory stream must remove the temporary file it had, not
        // only close it.
        ASSERT_TRUE(stream.Open("cm"));
        EXPECT_FALSE(YFile_Exists(path));
        // A second temporary file gives the destructor something to remove. The path is taken
        // again because the new file need not have the old name.
        ASSERT_TRUE(stream.Open("c"));
        path = stream.TempPath();
    }
    EXPECT_FALSE(YFile_Exists(path));
}

TEST(TempStream, SetStreamTravelsThroughMemory) {
    YShapeSet set;
    auto* s = new YShape;
    s->selected = 1;
    s->frame[0] = 15;
    set.Add(s);
    set.Add(new YShape);
    YTempStream stream;
    ASSERT_TRUE(stream.Open("cm"));
    // A record without extra parts takes 212 bytes. 424 is the one selected shape and the
    // terminator; the unselected shape is left out.
    EXPECT_EQ(set.Write(stream, 10, 20, true), 424);
    ASSERT_TRUE(stream.Open("rm"));
    YShapeSet back;
    // Read counts the shape but not the terminator, hence 212 and not 424.
    EXPECT_EQ(back.Read(stream, 10, 20, YShape::kVersion), 212);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.GetAt(1)->frame[0], 15.0);
}

TEST_F(ShapeFile, EmptySetFileIs224BytesAndReadsBackEmpty) {
    YShapeSet set;
    // The result covers the terminator record alone. The file also has a header of 12 bytes, which
    // is not counted: 12 + 212 = 224.
    EXPECT_EQ(YShapeSet_SaveFile(Path("empty.shp"), set), 212);
    std::ifstream in(dir_ / "empty.shp", std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 224u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 12), Bytes({0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    YShapeSet back;
    // An intact empty file gives 0, the same as a file that cannot be read, so the byte count
    // alone does not tell the two apart.
    EXPECT_EQ(YShapeSet_LoadFile(Path("empty.shp"), back), 0);
    EXPECT_EQ(back.Count(), 0);
}

TEST_F(ShapeFile, LinesRoundTripAndOtherFormatsReadNothing) {
    YShapeSet set;
    for (int i = 0; i < 3; ++i) {
        auto* s = new YShape;
        s->colour = static_cast<std::uint32_t>(i);
        set.Add(s);
    }
    // Saving counts three shapes and the terminator, 848 bytes; loading counts only the shapes,
    // 636.
    EXPECT_EQ(YShapeSet_SaveFile(Path("lines.shp"), set), 4 * 212);
    YShapeSet back;
    EXPECT_EQ(YShapeSet_LoadFile(Path("lines.shp"), back), 3 * 212);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.GetAt(3)->colour, 2u);
    // The loaded ids are 1 to 3, so the next shape added gets 4.
    EXPECT_EQ(back.nextId, 4);

    // These 12 bytes differ from the header of a saved set only in the fourth, which is 1 instead
    // of 0.
    Write("other.shp", Bytes({0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    YShapeSet none;
    EXPECT_EQ(YShapeSet_LoadFile(Path("other.shp"), none), 0);
    EXPECT_EQ(YShapeSet_LoadFile(Path("missing.shp"), none), 0);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(YShapeSet_SaveFile(Path("no/such/folder.shp"), set), 0);
}

TEST_F(ShapeFile, FilesOfManyChunksKeepEveryShapeAndCheckLengthsAgainstTheFile) {
    YShapeSet set;
    for (int i = 0; i < 1500; ++i) { // about 380 KB: records cross the chunk borders
        auto* s = new YShape;
        s->colour = static_cast<std::uint32_t>(i);
        // Every third shape carries a text, 500 in all, so the records differ in length and do not
        // meet the chunk borders at a regular step.
        if (i % 3 == 0) s->SetText(Text("stitch " + std::to_string(i)));
        set.Add(s);
    }
    const int written = YShapeSet_SaveFile(Path("many.shp"), set);
    ASSERT_GT(written, 1500 * 212);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(dir_ / "many.shp")),
              written + 12);
    YShapeSet back;
    EXPECT_EQ(YShapeSet_LoadFile(Path("many.shp"), back), written - 212);
    ASSERT_EQ(back.Count(), 1500);
    EXPECT_EQ(back.GetAt(1500)->colour, 1499u);
    // Positions count from 1, so 1498 holds the shape made with i = 1497, which 3 divides and
    // which therefore has a text.
    ASSERT_NE(back.GetAt(1498)->text1, nullptr);
    EXPECT_EQ(Str(*back.GetAt(1498)->text1), "stitch 1497");

    // A text length past the end of the file is refused; the shapes before stay.
    std::filesystem::resize_file(dir_ / "many.shp", written + 12 - 212 - 100);
    // The file now ends 312 bytes early: the terminator is gone and so are the last 100 bytes of
    // shape 1500. That shape cannot be read whole, so the count must stay below 1500.
    YShapeSet cut;
    YShapeSet_LoadFile(Path("many.shp"), cut);
    EXPECT_GT(cut.Count(), 1400);
    EXPECT_LT(cut.Count(), 1500);
}

TEST_F(ShapeFile, LoadTellsAWholeSetFromACutOrForeignFile) {
    YShapeSet set;
    for (int i = 0; i < 3; ++i)
        set.Add(new YShape);
    ASSERT_EQ(YShapeSet_SaveFile(Path("three.shp"), set), 4 * 212);
    YShapeSet empty;
    ASSERT_EQ(YShapeSet_SaveFile(Path("empty.shp"), empty), 212);
    Write("other.shp", Bytes({0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::filesystem::copy_file(dir_ / "three.shp", dir_ / "cut.shp");
    std::filesystem::resize_file(dir_ / "cut.shp", 12 + 2 * 212 + 100); // inside the third
    std::filesystem::copy_file(dir_ / "three.shp", dir_ / "open.shp");
    std::filesystem::resize_file(dir_ / "open.shp", 12 + 3 * 212); // no terminator
    const struct {
        const char* name;
        YShapeReadEnd end;
    } cases[] = {
        {"three.shp", YShapeReadEnd::kTerminator}, {"empty.shp", YShapeReadEnd::kTerminator},
        {"cut.shp", YShapeReadEnd::kRefused},      {"open.shp", YShapeReadEnd::kStreamEnd},
        {"other.shp", YShapeReadEnd::kRefused},    {"missing.shp", YShapeReadEnd::kRefused},
    };
    for (const auto& c : cases) {
        YShapeSet back;
        // Starts as the value that only open.shp expects, so the other five cases pass only if the
        // load really writes its result here.
        YShapeReadEnd end = YShapeReadEnd::kStreamEnd;
        YShapeSet_LoadFile(Path(c.name), back, &end);
        EXPECT_EQ(end, c.end) << c.name;
    }
}

TEST_F(ShapeFile, AFullDiskOrAFailedChunkSavesNothing) {
    // On Linux a write to this device fails as if the disk were full, which gives a real write
    // error without filling a disk.
    Y_REQUIRE(std::filesystem::exists("/dev/full"), "/dev/full is missing");
    YShapeSet set;
    for (int i = 0; i < 1500; ++i) // several chunks
        set.Add(new YShape);
    EXPECT_EQ(YShapeSet_SaveFile(Text("/dev/full"), set), 0);
    for (int skip : {0, 2}) {
        yplat::headless::FailFileWrite(skip);
        EXPECT_EQ(YShapeSet_SaveFile(Path("failed.shp"), set), 0) << skip;
        // The failure must be cleared before the last save below, which uses the same path and has
        // to succeed.
        yplat::headless::ClearFileWriteFailure();
    }
    EXPECT_GT(YShapeSet_SaveFile(Path("failed.shp"), set), 0);
}

} // namespace
} // namespace imagingtest
