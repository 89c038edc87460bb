/*
 * Carries shape sets through one stream that works on a file or on a buffer in memory, with
 * memoryMode_ choosing between them. A temporary file belongs to the stream and is deleted when a
 * new one, a named file or memory takes over, or at destruction. Saving and loading shape files
 * put a chunk buffer between the set's many small transfers and the stream, after a 12-byte header
 * that starts with the version.
 */
#include "imaging/yshape_tempstream.h"

#include "foundation/ypath.h"
#include "foundation/ytempfile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

YTempStream::~YTempStream() {
    // The file is closed first, because some systems will not delete an open file.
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
    // mode[1] can be read because mode[0] is not the end of the string. Only a leading c empties
    // the buffer, so a later "rm" reads back what was written.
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
    // An empty path means no temporary file was made, either now or by an earlier open;
    // memoryMode_ then keeps its value.
    if (tempPath_.Count() == 0) return false;
    memoryMode_ = 0;
    return OpenMode(mode, tempPath_);
}

bool YTempStream::OpenPath(const char* mode, const YStr& path) {
    if (!IsMemory()) YFileClass::Close();
    // Also clears tempPath_, so a named file is neither deleted by the destructor nor reopened by
    // Open.
    DeleteTemp();
    memoryMode_ = 0;
    return OpenMode(mode, path);
}

bool YTempStream::Close() {
    if (IsMemory()) return true;
    Flush();
    return YFileClass::Close();
}

int YTempStream::Write(const void* bytes, int n) {
    if (!IsMemory()) return YFile::Write(bytes, n);
    if (n <= 0) return 0;
    const int length = buffer_.Length();
    // Reserves for the larger of n and length: a full buffer of 1000 bytes taking 4 more grows to
    // 2000. The INT_MAX / 2 test keeps the sum within int.
    if (buffer_.Capacity() - length < n && n <= INT_MAX / 2 - length)
        buffer_.Reserve(length + std::max(n, length), true); // doubles: appends stay linear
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

constexpr int kChunk = 65536;

// Gathers the many small writes of a set stream into chunks for the file.
class ChunkWriter : public YFileClass {
public:
    explicit ChunkWriter(YFileClass& target) : target_(target) { chunk_.reserve(kChunk); }
    // Returns n even if the chunk does not reach the target. The failure stays in failed_ and
    // shows in Flush, which must be called at the end to send the last chunk.
    int Write(const void* bytes, int n) override {
        if (n <= 0) return 0;
        const auto* b = static_cast<const std::uint8_t*>(bytes);
        chunk_.insert(chunk_.end(), b, b + n);
        if (chunk_.size() >= kChunk) Flush();
        return n;
    }
    bool Flush() override {
        if (chunk_.empty()) return !failed_;
        const int n = static_cast<int>(chunk_.size());
        if (target_.Write(chunk_.data(), n) != n) failed_ = true;
        chunk_.clear();
        return !failed_;
    }

private:
    YFileClass& target_;
    std::vector<std::uint8_t> chunk_;
    bool failed_ = false;
};

// Serves the many small reads of a set stream from chunks of the file.
class ChunkReader : public YFileClass {
public:
    explicit ChunkReader(YFileClass& source) : source_(source), chunk_(kChunk) {}
    int Read(void* buffer, int n) override {
        auto* out = static_cast<std::uint8_t*>(buffer);
        int copied = 0;
        while (copied < n) {
            if (pos_ == size_ && !Refill()) break;
            const int take = std::min(n - copied, size_ - pos_);
            std::memcpy(out + copied, chunk_.data() + pos_, static_cast<std::size_t>(take));
            pos_ += take;
            copied += take;
        }
        return copied > 0 ? copied : -1;
    }
    std::int64_t GetSize() override { return source_.GetSize(); }
    std::int64_t Tell() override {
        // The source is ahead by the unread part of the chunk: with 65536 bytes fetched and 212
        // used, the position is 212. The length checks in set reading depend on this.
        const std::int64_t at = source_.Tell();
        return at < 0 ? at : at - (size_ - pos_);
    }

private:
    bool Refill() {
        const int got = source_.Read(chunk_.data(), kChunk);
        pos_ = 0;
        size_ = got > 0 ? got : 0;
        return size_ > 0;
    }
    YFileClass& source_;
    std::vector<std::uint8_t> chunk_;
    int pos_ = 0;
    int size_ = 0;
};

} // namespace

int YShapeSet_SaveFile(const YStr& path, const YShapeSet& set) {
    YTempStream stream;
    if (!stream.OpenPath("c", path)) return 0;
    std::uint8_t header[12] = {};
    PutI32(header, YShape::kVersion);
    ChunkWriter writer(stream);
    writer.Write(header, 12);
    const int written = set.Write(writer, 0, 0, false);
    // The last chunk has to go out before Close. Both calls run before the result is judged, so
    // the file is closed after a failed write too.
    const bool flushed = writer.Flush();
    const bool closed = stream.Close();
    return flushed && closed ? written : 0;
}

int YShapeSet_LoadFile(const YStr& path, YShapeSet& set, YShapeReadEnd* end) {
    // Set first so that a failed open or a wrong header reports a refusal; set.Read replaces it
    // otherwise.
    if (end) *end = YShapeReadEnd::kRefused;
    YTempStream stream;
    if (!stream.OpenPath("r", path)) return 0;
    std::uint8_t header[12];
    ChunkReader reader(stream);
    int read = 0;
    if (reader.Read(header, 12) == 12 && GetI32(header) == YShape::kVersion)
        read = set.Read(reader, 0, 0, YShape::kVersion, end);
    stream.Close();
    return read;
}
