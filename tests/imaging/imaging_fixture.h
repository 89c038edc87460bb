// Shared pieces of the imaging tests: a folder per test, generated pictures
// and a BMP assembler.
#pragma once

#include "foundation/ystr.h"
#include "tests/platform/codec/codec_bytes.h"
#include "window/ydib.h"
#include "ytest_tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace imagingtest {

using codectest::Bytes;

inline YStr Text(const std::string& text) {
    YStr s;
    s.AssignText(text.c_str());
    return s;
}

inline std::string Str(const YStr& s) {
    return s.CStr() ? s.CStr() : "";
}

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ytest::MakeTempDir("imaging");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { ytest::RemoveTempDir(dir_); }
    YStr Path(const std::string& name) const { return Text((dir_ / name).string()); }
    void Write(const std::string& name, const Bytes& bytes) const;
    std::filesystem::path dir_;
};

// A packed picture: indices in a diagonal pattern over distinct colours (or the
// grey ramp) for 1, 4 and 8 bits, gradients for 24 and 32 bits.
void Fill(YDIB* picture, bool grey);
bool MakePicture(YDIB* picture, int bits, int width, int height, bool grey = false);

// A BMP file: the 14-byte file header (offset 0 = right after the table), the
// info header bytes, the colour table and the pixel bytes.
Bytes Bmp(const Bytes& info, const Bytes& table, const Bytes& pixels, std::uint32_t offset = 0);
// A 40-byte info header.
Bytes InfoHeader(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression = 0,
                 std::uint32_t colorsUsed = 0, std::uint32_t headerSize = 40);

} // namespace imagingtest
