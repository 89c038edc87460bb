/*
 * Checks gzip streams opened on file handles and the one-call zlib buffer functions, both with
 * whole and with cut data. The stream tests write a file through gzdopen, gzwrite and gzclose,
 * look at or shorten its packed bytes with plain file calls, and read it back through a second
 * stream. The writing stream must be closed before the file is read, because closing it writes out
 * the remaining compressed data.
 */
#include "platform/wingzip.h"

#include "tests/platform/kernel_testdir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GzipTest : public ytest::TestDir {
protected:
    // Writing creates or empties the file, while reading needs one that exists. Both modes let
    // others read only.
    HANDLE Open(const std::string& name, bool write) {
        return CreateFileW(WPath(name).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                           FILE_SHARE_READ, nullptr, write ? CREATE_ALWAYS : OPEN_EXISTING, 0,
                           nullptr);
    }
    // Makes a single read of at most 65536 bytes, so a longer file would come back cut without
    // notice.
    std::string Raw(const std::string& name) {
        HANDLE h = Open(name, false);
        std::string bytes(1 << 16, '\0');
        DWORD n = 0;
        ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
        bytes.resize(n);
        return bytes;
    }
    void WriteRaw(const std::string& name, const std::string& bytes) {
        HANDLE h = Open(name, true);
        DWORD n = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
    }
};

TEST_F(GzipTest, RoundTripThroughAHandle) {
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content += "line " + std::to_string(i) + "\n";
    // The test does not close the handle itself; it hands it to the stream and ends with gzclose.
    GZFILE out = gzdopen(Open("a.gz", true), "wb6");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(gzwrite(out, content.data(), static_cast<unsigned>(content.size())),
              static_cast<int>(content.size()));
    EXPECT_EQ(gzclose(out), 0);
    std::string packed = Raw("a.gz");
    // A gzip header takes 10 bytes and starts with 0x1F 0x8B. The content is 48890 bytes long, so
    // the packed file must stay below 16296.
    ASSERT_GT(packed.size(), 10u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8B);
    EXPECT_LT(packed.size(), content.size() / 3);

    GZFILE in = gzdopen(Open("a.gz", false), "rb");
    ASSERT_NE(in, nullptr);
    std::string back;
    char buffer[4000];
    int n;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        back.append(buffer, static_cast<size_t>(n));
    // Zero means a proper end of the stream; a negative value would mean that the loop stopped on
    // an error.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(gzclose(in), 0);
    EXPECT_EQ(back, content);
}

TEST_F(GzipTest, TruncatedStreamReportsAnError) {
    std::string content(100000, 'z');
    // Changing every seventh byte keeps the data from packing down to almost nothing, so that half
    // the file still holds a good part of the stream.
    for (size_t i = 0; i < content.size(); i += 7)
        content[i] = static_cast<char>('a' + i % 26);
    GZFILE out = gzdopen(Open("a.gz", true), "wb6");
    gzwrite(out, content.data(), static_cast<unsigned>(content.size()));
    gzclose(out);
    std::string packed = Raw("a.gz");
    WriteRaw("cut.gz", packed.substr(0, packed.size() / 2));
    GZFILE in = gzdopen(Open("cut.gz", false), "rb");
    ASSERT_NE(in, nullptr);
    char buffer[40000];
    int n, total = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        total += n;
    // The last read may give 0 or an error after the cut; the result of gzclose is what settles
    // that the stream was incomplete.
    EXPECT_LE(n, 0);
    EXPECT_LT(total, static_cast<int>(content.size()));
    EXPECT_EQ(gzclose(in), -5); // Z_BUF_ERROR: the stream ended early
}

TEST_F(GzipTest, InvalidHandleGivesNoStream) {
    EXPECT_EQ(gzdopen(reinterpret_cast<HANDLE>(0x1234), "rb"), nullptr);
    EXPECT_EQ(gzread(nullptr, nullptr, 0), -1);
}

} // namespace

TEST(ZlibBuffers, RoundTripAndRefuseACutBlock) {
    std::string content(200000, 'q');
    for (size_t i = 0; i < content.size(); i += 13)
        content[i] = static_cast<char>('a' + i % 26);
    std::string packed(ZlibCompressBound(content.size()), '\0');
    // The size is passed in as the room available and comes back as the bytes produced.
    unsigned long packedSize = packed.size();
    ASSERT_EQ(ZlibCompress(packed.data(), &packedSize, content.data(), content.size(), 3), 0);
    EXPECT_LT(packedSize, content.size() / 4);
    std::string back(content.size(), '\0');
    unsigned long backSize = back.size();
    ASSERT_EQ(ZlibUncompress(back.data(), &backSize, packed.data(), packedSize), 0);
    EXPECT_EQ(backSize, content.size());
    EXPECT_EQ(back, content);
    // The former call overwrote the size, so the full room is set again. Otherwise it would no
    // longer be certain that the cut input causes the failure.
    backSize = back.size();
    EXPECT_NE(ZlibUncompress(back.data(), &backSize, packed.data(), packedSize / 2), 0);
}
