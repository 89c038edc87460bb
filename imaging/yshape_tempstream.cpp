#include "imaging/yshape_tempstream.h"

#include "foundation/ypath.h"
#include "foundation/ytempfile.h"

#include <algorithm>
#include <cstring>

YTempStream::~YTempStream() {
    if (!IsMemory()) YFileClass::Close();
    DeleteTemp();
}

void YTempStream::DeleteTemp() {
    if (tempPath_.Count() > 0) YFile_Delete(tempPath_);
    tempPath_.Clear();
}

bool YTempStream::Open(const char* mode) {
    if (!mode || !mode[0]) return false;
    if (!IsMemory()) {
        Flush();
        YFileClass::Close();
    }
    if (mode[1] == 'm') {
        DeleteTemp();
        memoryMode_ = 1;
        readPos_ = 0;
        if (mode[0] == 'c') buffer_.Clear();
        return true;
    }
    if (mode[0] == 'c') {
        DeleteTemp();
        YStr none;
        YFile_CreateTemp(tempPath_, *this, none, nullptr);
    }
    if (tempPath_.Count() == 0) return false;
    memoryMode_ = 0;
    return OpenMode(mode, tempPath_);
}

bool YTempStream::OpenPath(const char* mode, const YStr& path) {
    if (!IsMemory()) YFileClass::Close();
    DeleteTemp();
    memoryMode_ = 0;
    return OpenMode(mode, path);
}

void YTempStream::Close() {
    if (IsMemory()) return;
    Flush();
    YFileClass::Close();
}

int YTempStream::Write(const void* bytes, int n) {
    if (!IsMemory()) return YFile::Write(bytes, n);
    if (n <= 0) return 0;
    return buffer_.Append(n, bytes);
}

int YTempStream::Read(void* buffer, int n) {
    if (!IsMemory()) return YFile::Read(buffer, n);
    const int got = std::min(n, buffer_.Length() - readPos_);
    if (got <= 0) return 0;
    std::memcpy(buffer, buffer_.Data() + readPos_, static_cast<std::size_t>(got));
    readPos_ += got;
    return got;
}

std::int64_t YTempStream::GetSize() {
    return IsMemory() ? buffer_.Length() : YFile::GetSize();
}

std::int64_t YTempStream::Tell() {
    return IsMemory() ? readPos_ : YFile::Tell();
}

bool YTempStream::AtEnd() const {
    return IsMemory() ? readPos_ >= buffer_.Length() : IsEndOfFile();
}

namespace {

void PutI32(std::uint8_t* at, std::int32_t v) {
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
}

std::int32_t GetI32(const std::uint8_t* at) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<std::uint32_t>(at[k]) << (8 * k);
    return static_cast<std::int32_t>(v);
}

} // namespace

int YShapeSet_SaveFile(const YStr& path, const YShapeSet& set) {
    YTempStream stream;
    if (!stream.OpenPath("c", path)) return 0;
    std::uint8_t header[12] = {};
    PutI32(header, YShape::kVersion);
    int written = 0;
    if (stream.Write(header, 12) == 12) written = set.Write(stream, 0, 0, false);
    stream.Close();
    return written;
}

int YShapeSet_LoadFile(const YStr& path, YShapeSet& set) {
    YTempStream stream;
    if (!stream.OpenPath("r", path)) return 0;
    std::uint8_t header[12];
    int read = 0;
    if (stream.Read(header, 12) == 12 && GetI32(header) == YShape::kVersion)
        read = set.Read(stream, 0, 0, YShape::kVersion);
    stream.Close();
    return read;
}
