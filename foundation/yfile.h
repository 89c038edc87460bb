// Files: a thin wrapper of one operating-system file handle, and the buffered
// file with line reading, line writing and chained calls.
//
// Failures are results (-1, 0 or false) plus the error flag and the kept
// last-error code of the operating system. A failed write, flush or close is
// kept until TakeError or the next Open: later successes do not hide it, and
// Flush and Close report it. Offsets and sizes are 64-bit.
#pragma once

#include "foundation/ycharset.h"
#include "foundation/ystr.h"

#include <cstdint>

class YFileClass {
public:
    // Flag word.
    static constexpr std::uint16_t kError = 0x0001;        // the last operation failed
    static constexpr std::uint16_t kOpen = 0x0002;         // a handle is held
    static constexpr std::uint16_t kOwnsHandle = 0x0004;   // closing closes the handle
    static constexpr std::uint16_t kSeekable = 0x0008;     // Seek allowed
    static constexpr std::uint16_t kSizable = 0x0010;      // size and truncation allowed
    static constexpr std::uint16_t kWriteFailed = 0x0020;  // a write, flush or close failed
    static constexpr std::uint16_t kEndOfFile = 0x0400;    // a read found no more bytes
    static constexpr std::uint16_t kStartReached = 0x0800; // the backward reader hit offset 0

    // Rights of Open.
    static constexpr int kRightRead = 0x1;
    static constexpr int kRightWrite = 0x2;
    static constexpr int kShareRead = 0x4;
    static constexpr int kShareWrite = 0x8; // instead of kShareRead

    // Open types.
    static constexpr int kOpenPlain = 0;
    static constexpr int kOpenAppend = 3;    // positioned at the end; write right added
    static constexpr int kOpenCreate = 5;    // created or truncated; write right added
    static constexpr int kOpenCreateNew = 6; // fails when the file exists; no sharing

    // Seek origins.
    static constexpr int kSeekBegin = 0;
    static constexpr int kSeekCurrent = 1;
    static constexpr int kSeekEnd = 2;

    YFileClass();
    virtual ~YFileClass();
    YFileClass(const YFileClass&) = delete;
    YFileClass& operator=(const YFileClass&) = delete;

    // False when the operating system refused to close the handle.
    virtual bool CloseHandle();
    virtual std::int64_t Seek(std::int64_t offset, int origin);
    virtual std::int64_t Tell();
    virtual int Read(void* buffer, int n);
    virtual int Write(const void* bytes, int n);
    virtual int ReadToCapacity(YStr& s);
    virtual int ReadStr(YStr& s, int n);
    virtual int WriteWhole(const YStr& s);
    virtual int WriteStr(const YStr& s, int n);
    virtual std::int64_t GetSize();
    virtual bool Truncate(std::int64_t size);
    virtual bool FlushOS();
    virtual void Start(int openType);
    // Writes what waits; false when a write, flush or close failed since Open.
    virtual bool Flush();

    // Opens by a mode string: "r", "w", "rw" (+ "c": create when missing),
    // "c" (create or truncate, read and write), "a" / "ac" (append).
    bool OpenMode(const char* mode, const YStr& path);
    bool Open(const YStr& path, int rights, int openType, bool createIfMissing);
    // Flushes and closes; false when a write, flush or the close failed since
    // Open. A failure stays readable (HasError, LastError) after closing.
    bool Close();
    // The kept error code (0 when none); clears the error.
    std::uint32_t TakeError();

    void* Handle() const { return handle_; }
    std::uint16_t Flags() const { return flags_; }
    std::uint32_t LastError() const { return lastError_; }
    bool IsOpen() const { return (flags_ & kOpen) != 0; }
    bool HasError() const { return (flags_ & kError) != 0; }
    bool IsEndOfFile() const { return (flags_ & kEndOfFile) != 0; }
    bool IsStartReached() const { return (flags_ & kStartReached) != 0; }
    bool HasWriteFailed() const { return (flags_ & kWriteFailed) != 0; }

    // Handles opened and not yet closed by this class, process-wide (diagnostic).
    static int OpenFileCount();

protected:
    // Takes a handle opened elsewhere (for pipes and other inherited handles).
    void AttachHandle(void* handle, bool owns);
    // Records a failure reported by the operating system; a kept write
    // failure keeps its code.
    void SetFailed();
    // A failure that may have lost written bytes: kept until TakeError or Open.
    void SetWriteFailed();
    // Clears the error unless a write failure is kept.
    void SetSucceeded();
    void SetFlag(std::uint16_t bit, bool on);

private:
    void ResetState();

    void* handle_ = nullptr;
    std::uint32_t lastError_ = 0;
    std::uint16_t flags_ = 0;
};

class YFile : public YFileClass {
public:
    // Buffering bits given at construction.
    static constexpr std::uint16_t kReadAhead = 0x0004;
    static constexpr std::uint16_t kWriteBehind = 0x0008;
    static constexpr std::uint16_t kFlushEachLine = 0x0010;
    static constexpr int kDefaultBufferSize = 16384;

    // Line-end kinds.
    static constexpr int kLineEndNone = 0;
    static constexpr int kLineEndCR = 1;
    static constexpr int kLineEndLF = 2;
    static constexpr int kLineEndCRLF = 3;

    explicit YFile(int buffering = kReadAhead | kWriteBehind);
    ~YFile() override;

    // Seeks from the reader's or writer's place: waiting bytes are written and
    // bytes read ahead dropped first.
    std::int64_t Seek(std::int64_t offset, int origin) override;
    void Start(int openType) override;
    bool Flush() override;

    // Reads one line without its line end; -1 when the file had ended.
    virtual int ReadLineDefault(YStr& s, bool store = true);
    virtual int ReadLine(YStr& s, int* kind, bool store = true);
    // Reads the line before the current position, walking back to the separator.
    virtual int ReadPrevLine(YStr& s, bool store = true);
    virtual int WriteText(const YStr& s);
    virtual int WriteNewline();
    virtual int WriteLine(const YStr& s);
    virtual YFile& WriteCStrChained(const char* text);
    virtual YFile& WriteTextChained(const YStr& s);
    virtual YFile& ReadLineChained(YStr& s);

    using YFileClass::Read;
    // Reads n bytes into the string; its length, or -1 when nothing was read.
    int Read(YStr& s, int n);
    int WriteBytes(const void* bytes, int n);
    int WriteRaw(const YStr& s, int n);

    void SetCRLF();
    void SetLineEnd(int kind);
    int LineEndKind() const { return (mode_ >> 6) & 3; }
    void SetSeparator(YChar c) { separator_ = c; }
    int SetBufferSize(int n);
    int BufferSize() const { return bufferSize_; }
    bool Rewind();
    // Writes the waiting bytes and drops those read ahead; false as Flush.
    bool FlushBuffer();
    std::uint16_t Mode() const { return mode_; }

private:
    static constexpr std::uint16_t kBufferEmpty = 0x0001;

    bool Buffers() const { return (mode_ & (kReadAhead | kWriteBehind)) != 0; }
    bool BufferEmpty() const { return (mode_ & kBufferEmpty) != 0; }
    void MarkEmpty();
    void AllocateBuffer(int n);
    void EnsureBuffer();
    void RecordPosition();
    // Loads the next chunk for forward reading; false at the end of the file.
    bool Refill();
    // Loads the chunk before the buffer for backward reading; false at the start.
    bool LoadPrevious();
    // The byte before the buffer position, loading earlier chunks; -1 at the start.
    int PeekBack();
    void AppendPlain(YStr& s, const std::uint8_t* bytes, int n);
    int WriteDirect(const void* bytes, int n);

    YStr buffer_;
    int bufferSize_ = 0;
    std::int64_t bufferFilePos_ = 0;
    int bufferPos_ = 1;
    bool pendingWrite_ = false; // the buffer holds bytes waiting to be written
    std::uint16_t mode_ = 0;
    YChar separator_{10, kCharsetBasic};
};

// The pack container's file (unbuffered by default).
class YFileB : public YFile {
public:
    explicit YFileB(int buffering = 0) : YFile(buffering) {}
    ~YFileB() override;
};
