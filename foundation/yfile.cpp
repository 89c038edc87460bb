/*
 * Adds one shared buffer to a file, used either for bytes read ahead or for bytes waiting to be
 * written. pendingWrite_ tells which, and FlushBuffer settles either use before a seek or a change
 * of direction. Reading takes bytes from the buffer and calls Refill when it runs out; text and
 * line ends are written through WriteBytes.
 */
#include "foundation/yfile.h"

namespace {

constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;

} // namespace

YFile::YFile(int buffering) {
    // Only bits 2 to 5 are taken from the caller; the other bits hold the empty mark and the line
    // end.
    mode_ = static_cast<std::uint16_t>(kBufferEmpty | (buffering & 0x3C));
    SetCRLF();
}

YFile::~YFile() {
    // Closed here, while the overrides and buffer_ still exist; in the base destructor virtual
    // calls would no longer reach this class's Flush.
    Close();
}

YFileB::~YFileB() {
    Close();
}

void YFile::SetCRLF() {
    SetLineEnd(kLineEndCRLF);
    separator_ = YChar{kLF, kCharsetBasic};
}

void YFile::SetLineEnd(int kind) {
    kind &= 3;
    const int length = kind == kLineEndCRLF ? 2 : 1;
    // Bits 6 and 7 hold the kind, bits 8 to 10 its length in bytes: LF gives 0x80 | 0x100 = 0x180.
    mode_ = static_cast<std::uint16_t>((mode_ & ~0x07C0) | (kind << 6) | (length << 8));
}

void YFile::MarkEmpty() {
    mode_ |= kBufferEmpty;
}

void YFile::AllocateBuffer(int n) {
    buffer_.Free();
    // The spare room takes the extra byte that Refill may append after a CR.
    buffer_.Reserve(n + 2, false);
}

void YFile::RecordPosition() {
    const std::int64_t position = Tell();
    bufferFilePos_ = position > 0 ? position : 0;
    // bufferPos_ counts from 1: the next byte to read is Data()[bufferPos_ - 1].
    bufferPos_ = 1;
    SetFlag(kEndOfFile, false);
}

int YFile::SetBufferSize(int n) {
    if (!Buffers() || n <= 0) return 0;
    if (n == bufferSize_) return n;
    // Must come before AllocateBuffer, which frees the buffer and any bytes waiting in it.
    FlushBuffer();
    if (n + 2 > buffer_.Capacity()) {
        AllocateBuffer(n);
        if (buffer_.Capacity() < n + 2) return 0;
    }
    bufferSize_ = n;
    return n;
}

void YFile::Start(int openType) {
    EnsureBuffer();
    FlushBuffer();
    Seek(0, openType == kOpenAppend ? kSeekEnd : kSeekBegin);
    RecordPosition();
}

bool YFile::Rewind() {
    Flush();
    Seek(0, kSeekBegin);
    RecordPosition();
    return true;
}

std::int64_t YFile::Seek(std::int64_t offset, int origin) {
    // Positions are the reader's and writer's: the buffer is settled first.
    if (pendingWrite_ || !BufferEmpty()) FlushBuffer();
    // With the buffer settled, an offset from the current position counts from the reader's place,
    // not from the end of the chunk read ahead.
    return YFileClass::Seek(offset, origin);
}

void YFile::EnsureBuffer() {
    if (bufferSize_ > 0) return;
    AllocateBuffer(kDefaultBufferSize);
    if (buffer_.Capacity() >= kDefaultBufferSize + 2) bufferSize_ = kDefaultBufferSize;
}

bool YFile::Flush() {
    return FlushBuffer();
}

bool YFile::FlushBuffer() {
    if (pendingWrite_) {
        if (IsOpen() && buffer_.Length() > 0) {
            WriteWhole(buffer_);
            FlushOS();
        }
    } else if (!BufferEmpty() && IsOpen() && (Flags() & kSeekable)) {
        // Bytes read ahead are dropped; the file goes back to the reader's place.
        YFileClass::Seek(bufferFilePos_ + bufferPos_ - 1, kSeekBegin);
    }
    buffer_.SetLength(0);
    pendingWrite_ = false;
    MarkEmpty();
    bufferPos_ = 1;
    SetFlag(kEndOfFile, false);
    return !HasWriteFailed();
}

int YFile::WriteDirect(const void* bytes, int n) {
    // Waiting bytes go out first to keep the order of writes.
    if (pendingWrite_ && buffer_.Length() > 0 && WriteWhole(buffer_) < 0) return -1;
    buffer_.SetLength(0);
    pendingWrite_ = false;
    return Write(bytes, n);
}

int YFile::WriteBytes(const void* bytes, int n) {
    if (!Buffers()) return Write(bytes, n);
    if (!(mode_ & kWriteBehind) || n <= 0 || !bytes) return 0;
    if (!IsOpen()) return -1;
    EnsureBuffer();
    if (!pendingWrite_ && !BufferEmpty()) FlushBuffer();
    // With a 16384-byte buffer, 20000 bytes bypass it. If 16000 wait and 500 arrive, the 16000 are
    // written and the 500 wait.
    if (n > bufferSize_) return WriteDirect(bytes, n);
    if (buffer_.Length() + n > bufferSize_ && WriteDirect(nullptr, 0) < 0) return -1;
    buffer_.Append(n, bytes);
    pendingWrite_ = true;
    return n;
}

int YFile::WriteRaw(const YStr& s, int n) {
    const int count = n < s.Length() ? n : s.Length();
    if (count <= 0) return 0;
    return Buffers() ? WriteBytes(s.Data(), count) : Write(s.Data(), count);
}

int YFile::WriteNewline() {
    static constexpr std::uint8_t kCRLF[2] = {kCR, kLF};
    static constexpr std::uint8_t kOnlyLF[1] = {kLF};
    const int kind = LineEndKind();
    int written = 0;
    if (kind == kLineEndCR || kind == kLineEndCRLF)
        written = WriteBytes(kCRLF, (mode_ >> 8) & 7);
    else if (kind == kLineEndLF)
        written = WriteBytes(kOnlyLF, 1);
    if (mode_ & kFlushEachLine) Flush();
    return written;
}

int YFile::WriteText(const YStr& s) {
    const std::uint8_t* bytes = s.Data();
    const int n = s.Length();
    int written = 0;
    int from = 0;
    // Runs to i == n so that the text after the last LF is written too. Each LF becomes the file's
    // own line end, which the result does not count: "a\nb" returns 2.
    for (int i = 0; i <= n; ++i) {
        if (i < n && bytes[i] != kLF) continue;
        if (i > from) {
            const int done = WriteBytes(bytes + from, i - from);
            if (done < 0) return written > 0 ? written : -1;
            written += done;
        }
        if (i < n) WriteNewline();
        from = i + 1;
    }
    return written;
}

int YFile::WriteLine(const YStr& s) {
    const int text = WriteText(s);
    const int end = WriteNewline();
    return (text > 0 ? text : 0) + (end > 0 ? end : 0);
}

YFile& YFile::WriteTextChained(const YStr& s) {
    WriteText(s);
    return *this;
}

YFile& YFile::WriteCStrChained(const char* text) {
    YStr wrapped;
    wrapped.WrapAnsi(text ? text : "");
    WriteText(wrapped);
    return *this;
}

int YFile::Read(YStr& s, int n) {
    if (s.IsReadOnly()) return -1;
    if (!(mode_ & kReadAhead)) {
        if (pendingWrite_) FlushBuffer();
        s.Clear();
        s.Reserve(n, false);
        return ReadStr(s, n);
    }
    s.Clear();
    if (IsEndOfFile() || n <= 0) return -1;
    s.Reserve(n, false);
    const int limit = n < s.Capacity() ? n : s.Capacity();
    int copied = 0;
    while (copied < limit) {
        if ((BufferEmpty() || bufferPos_ > buffer_.Length()) && !Refill()) break;
        const int left = buffer_.Length() - bufferPos_ + 1;
        // Takes what the chunk still has and lets Refill supply the rest: 20000 bytes come as
        // 16384 and 3616.
        const int take = limit - copied < left ? limit - copied : left;
        s.Append(take, buffer_.Data() + bufferPos_ - 1);
        bufferPos_ += take;
        copied += take;
    }
    s.SetCharCount(s.Length());
    return s.Length() > 0 ? s.Length() : -1;
}

bool YFile::Refill() {
    EnsureBuffer();
    if (pendingWrite_) FlushBuffer();
    const std::int64_t position = Tell();
    bufferFilePos_ = position > 0 ? position : 0;
    // The position was noted before this read, because FlushBuffer needs the offset of the chunk's
    // first byte.
    const int got = bufferSize_ > 0 ? ReadStr(buffer_, bufferSize_) : -1;
    if (got <= 0) {
        buffer_.SetLength(0);
        MarkEmpty();
        bufferPos_ = 1;
        SetFlag(kEndOfFile, true);
        return false;
    }
    if (buffer_.Data()[got - 1] == kCR) {
        // Keep a CR LF pair inside one chunk.
        std::uint8_t next = 0;
        if (YFileClass::Read(&next, 1) == 1) buffer_.Append(1, &next);
        // The one-byte read may have met the end of the file, but this chunk is still unread, so
        // the flag must not stop Read yet.
        SetFlag(kEndOfFile, false);
    }
    bufferPos_ = 1;
    mode_ &= static_cast<std::uint16_t>(~kBufferEmpty);
    return true;
}
