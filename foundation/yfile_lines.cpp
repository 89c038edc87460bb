/*
 * Reads text lines forwards and backwards through a chunk buffer over the file. bufferPos_ is the
 * 1-based position of the next unread byte and bufferFilePos_ the file offset of the chunk's first
 * byte; together they give the cursor. ReadLine asks Refill for the next chunk, while ReadPrevLine
 * gets the preceding one from LoadPrevious.
 */
#include "foundation/yfile.h"

#include <string>

namespace {

constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;

} // namespace

void YFile::AppendPlain(YStr& s, const std::uint8_t* bytes, int n) {
    if (n > 0) s.SetRef(YTextRef{kCharsetBasic, kCharsetBasic, bytes, n, n}, true);
}

int YFile::ReadLineDefault(YStr& s, bool store) {
    return ReadLine(s, nullptr, store);
}

YFile& YFile::ReadLineChained(YStr& s) {
    ReadLineDefault(s, true);
    return *this;
}

// With store, -1 means the end came before any byte, so an empty line returns 0 and an
// unterminated last line its count. Without store, the bytes passed over are counted without the
// line end, and only kind tells an empty line from the end.
int YFile::ReadLine(YStr& s, int* kind, bool store) {
    if (kind) *kind = kLineEndNone;
    if (store) {
        if (s.IsReadOnly()) return -1;
        s.Clear();
    }
    int skipped = 0;
    bool any = false;
    int found = kLineEndNone;
    for (;;) {
        if ((BufferEmpty() || bufferPos_ > buffer_.Length()) && !Refill()) break;
        const std::uint8_t* bytes = buffer_.Data();
        const int length = buffer_.Length();
        const int from = bufferPos_ - 1;
        int i = from;
        while (i < length && bytes[i] != kCR && bytes[i] != kLF)
            ++i;
        if (i > from) {
            any = true;
            if (store)
                AppendPlain(s, bytes + from, i - from);
            else
                skipped += i - from;
        }
        if (i == length) {
            MarkEmpty();
            continue;
        }
        if (bytes[i] == kLF) {
            found = kLineEndLF;
            bufferPos_ = i + 2;
        } else if (i + 1 == length) {
            // A CR that still ends the chunk: its LF, if any, starts the next one.
            found = kLineEndCR;
            MarkEmpty();
            if (Refill() && buffer_.Data()[0] == kLF) {
                found = kLineEndCRLF;
                bufferPos_ = 2;
            }
        } else if (bytes[i + 1] == kLF) {
            found = kLineEndCRLF;
            // In "ab", CR, LF, "cd" the CR has index 2, so the position becomes 5, the 1-based
            // place of "c".
            bufferPos_ = i + 3;
        } else {
            found = kLineEndCR;
            bufferPos_ = i + 2;
        }
        break;
    }
    if (kind) *kind = found;
    if (!store) return skipped;
    if (found == kLineEndNone && !any) return -1;
    return s.Count();
}

bool YFile::LoadPrevious() {
    if (pendingWrite_) {
        FlushBuffer();
        const std::int64_t end = Tell();
        bufferFilePos_ = end > 0 ? end : 0;
    }
    const std::int64_t cursor = bufferFilePos_ + (BufferEmpty() ? 0 : bufferPos_ - 1);
    // The new chunk ends at the cursor: cursor 5000 with a buffer size of 4096 loads 4096 bytes
    // from offset 904, and cursor 100 loads 100 bytes from offset 0.
    const std::int64_t start = cursor > bufferSize_ ? cursor - bufferSize_ : 0;
    const int want = static_cast<int>(cursor - start);
    int got = -1;
    if (want > 0 && Seek(start, kSeekBegin) >= 0) got = ReadStr(buffer_, want);
    // A failed seek or read ends the backward walk just as offset 0 does.
    if (got <= 0) {
        buffer_.SetLength(0);
        MarkEmpty();
        bufferFilePos_ = cursor;
        bufferPos_ = 1;
        SetFlag(kStartReached, true);
        return false;
    }
    bufferFilePos_ = start;
    bufferPos_ = got + 1;
    mode_ &= static_cast<std::uint16_t>(~kBufferEmpty);
    return true;
}

int YFile::PeekBack() {
    if ((BufferEmpty() || bufferPos_ <= 1) && !LoadPrevious()) return -1;
    return buffer_.Data()[bufferPos_ - 2];
}

int YFile::ReadPrevLine(YStr& s, bool store) {
    if (store) {
        if (s.IsReadOnly()) return -1;
        s.Clear();
    }
    if (IsStartReached()) return -1;
    // The separator is looked for as its byte: bytes below 0x20 stand only for
    // themselves in the byte form, so a control separator is found exactly.
    const auto separator = static_cast<std::uint8_t>(separator_.code);
    if (PeekBack() == kLF) {
        --bufferPos_;
        if (PeekBack() == kCR) --bufferPos_;
    }
    std::string line;
    for (;;) {
        if ((BufferEmpty() || bufferPos_ <= 1) && !LoadPrevious()) break;
        const std::uint8_t* bytes = buffer_.Data();
        const int end = bufferPos_ - 1;
        int i = end - 1;
        while (i >= 0 && bytes[i] != separator)
            --i;
        // Chunks arrive last one first, so each piece goes in front of what is already collected.
        line.insert(0, reinterpret_cast<const char*>(bytes + i + 1),
                    static_cast<std::size_t>(end - i - 1));
        // The separator stays just before the position. With LF as separator in "ab", LF, "cd",
        // the position becomes 4, and the next call steps over that LF before collecting "ab".
        bufferPos_ = i + 2;
        if (i >= 0) break;
    }
    const int n = static_cast<int>(line.size());
    if (store) AppendPlain(s, reinterpret_cast<const std::uint8_t*>(line.data()), n);
    return n;
}
