/*
 * Wraps a Windows file handle with opening, seeking, reading, writing and an error state that
 * callers can collect later. Mode text becomes rights, an open type and a create flag, which Open
 * turns into CreateFileW arguments. The other operations then share the handle and the flag word.
 * A write failure is sticky: it outlasts later successes and Close, until TakeError collects it or
 * a new Open or AttachHandle resets the state.
 */
#include "foundation/yfile.h"

#include "platform/winkernel.h"

#include <atomic>
#include <climits>

namespace {

std::atomic<int> gOpenFiles{0};

constexpr std::uint16_t kFreshFlags =
    YFileClass::kOwnsHandle | YFileClass::kSeekable | YFileClass::kSizable;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

struct ModeChoice {
    int rights = YFileClass::kRightRead;
    int openType = YFileClass::kOpenPlain;
    bool create = false;
};

// Letters are case-blind. After a leading "r" or "w" the first three count: "rwc" reads and writes
// an existing or new file, while "w" alone opens an existing file without emptying it. A leading
// "c" creates afresh and "a" appends, with "ac" also creating. Null, empty or unknown text means
// reading an existing file.
ModeChoice ParseMode(const char* mode) {
    ModeChoice choice;
    const char first = mode ? Lower(mode[0]) : 0;
    if (first == 'r' || first == 'w') {
        choice.rights = 0;
        for (int i = 0; i < 3 && mode[i]; ++i) {
            const char c = Lower(mode[i]);
            if (c == 'r') choice.rights |= YFileClass::kRightRead;
            if (c == 'w') choice.rights |= YFileClass::kRightWrite;
            if (c == 'c') choice.create = true;
        }
    } else if (first == 'c') {
        choice.rights = YFileClass::kRightRead | YFileClass::kRightWrite;
        choice.openType = YFileClass::kOpenCreate;
        choice.create = true;
    } else if (first == 'a') {
        choice.rights = YFileClass::kRightRead | YFileClass::kRightWrite;
        choice.openType = YFileClass::kOpenAppend;
        choice.create = Lower(mode[1]) == 'c';
    }
    choice.rights |= YFileClass::kShareRead;
    return choice;
}

DWORD Disposition(int openType, bool create) {
    switch (openType) {
    case YFileClass::kOpenCreate:
        return CREATE_ALWAYS;
    case YFileClass::kOpenCreateNew:
        return CREATE_NEW;
    default:
        return create ? OPEN_ALWAYS : OPEN_EXISTING;
    }
}

} // namespace

YFileClass::YFileClass() {
    ResetState();
}

YFileClass::~YFileClass() {
    Close();
}

int YFileClass::OpenFileCount() {
    return gOpenFiles.load();
}

void YFileClass::ResetState() {
    handle_ = nullptr;
    lastError_ = 0;
    flags_ = kFreshFlags;
}

void YFileClass::SetFailed() {
    // Once a write has failed, its code is kept and later failures do not replace it. Otherwise
    // the last error is fetched here, before another system call can change it; a zero becomes
    // ERROR_GEN_FAILURE so that a failure always carries a code.
    if (!(flags_ & kWriteFailed) || lastError_ == 0) {
        lastError_ = GetLastError();
        if (lastError_ == 0) lastError_ = ERROR_GEN_FAILURE;
    }
    flags_ |= kError;
}

void YFileClass::SetWriteFailed() {
    // SetFailed must run before the sticky bit is set; the other way round, its guard would keep
    // the code of an earlier read failure instead of this write's.
    SetFailed();
    flags_ |= kWriteFailed;
}

void YFileClass::SetSucceeded() {
    if (flags_ & kWriteFailed) return;
    lastError_ = 0;
    flags_ &= static_cast<std::uint16_t>(~kError);
}

std::uint32_t YFileClass::TakeError() {
    const std::uint32_t code = (flags_ & kError) ? lastError_ : 0;
    lastError_ = 0;
    flags_ &= static_cast<std::uint16_t>(~(kError | kWriteFailed));
    return code;
}

void YFileClass::SetFlag(std::uint16_t bit, bool on) {
    flags_ =
        on ? static_cast<std::uint16_t>(flags_ | bit) : static_cast<std::uint16_t>(flags_ & ~bit);
}

void YFileClass::AttachHandle(void* handle, bool owns) {
    Close();
    ResetState();
    if (!handle || handle == INVALID_HANDLE_VALUE) return;
    handle_ = handle;
    flags_ |= kOpen;
    if (!owns) flags_ &= static_cast<std::uint16_t>(~kOwnsHandle);
}

bool YFileClass::OpenMode(const char* mode, const YStr& path) {
    const ModeChoice choice = ParseMode(mode);
    return Open(path, choice.rights, choice.openType, choice.create);
}

bool YFileClass::Open(const YStr& path, int rights, int openType, bool createIfMissing) {
    Flush();
    if (IsOpen() && (flags_ & kOwnsHandle)) CloseHandle();
    ResetState();
    DWORD access = 0;
    if (openType == kOpenAppend || openType == kOpenCreate || openType == kOpenCreateNew)
        rights |= kRightWrite;
    if (rights & kRightRead) access |= GENERIC_READ;
    if (rights & kRightWrite) access |= GENERIC_WRITE;
    DWORD share = 0;
    // Write sharing wins over read sharing and the two are not combined; kOpenCreateNew below
    // overrides both and shares with nobody.
    if (rights & kShareWrite)
        share = FILE_SHARE_WRITE;
    else if (rights & kShareRead)
        share = FILE_SHARE_READ;
    if (openType == kOpenCreateNew) share = 0;
    YMem wide;
    wide.SetWide(path);
    HANDLE handle =
        CreateFileW(reinterpret_cast<LPCWSTR>(wide.WideCStr()), access, share, nullptr,
                    Disposition(openType, createIfMissing), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        SetFailed();
        return false;
    }
    handle_ = handle;
    flags_ |= kOpen;
    ++gOpenFiles;
    if (openType == kOpenAppend) Seek(0, kSeekEnd);
    Start(openType);
    return IsOpen();
}

// Returns false only for a pending write failure, including one raised by the closing itself,
// which is why the flags are saved after CloseHandle. Plain read errors are dropped. The saved
// code is put back after ResetState, so closing again still returns false until TakeError is
// called.
bool YFileClass::Close() {
    Flush();
    if (IsOpen() && (flags_ & kOwnsHandle)) CloseHandle();
    const std::uint16_t kept = flags_ & (kError | kWriteFailed);
    const std::uint32_t code = lastError_;
    ResetState();
    if (!(kept & kWriteFailed)) return true;
    flags_ |= kept;
    lastError_ = code;
    return false;
}

bool YFileClass::CloseHandle() {
    if (!handle_) return true;
    // The leading :: picks the system function over this method of the same name. The handle is
    // forgotten even when closing fails, so it is not closed twice.
    const bool closed = ::CloseHandle(handle_) != FALSE;
    if (!closed) SetWriteFailed();
    handle_ = nullptr;
    --gOpenFiles;
    return closed;
}

std::int64_t YFileClass::Seek(std::int64_t offset, int origin) {
    if (!IsOpen()) {
        flags_ |= kEndOfFile;
        return -1;
    }
    if (!(flags_ & kSeekable)) return 0;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    // A bad origin skips the system call, so an error code is planted below for SetFailed to pick
    // up.
    if (origin < kSeekBegin || origin > kSeekEnd ||
        !SetFilePointerEx(handle_, distance, &position, static_cast<DWORD>(origin))) {
        if (origin < kSeekBegin || origin > kSeekEnd) SetLastError(ERROR_INVALID_PARAMETER);
        SetFailed();
        flags_ |= kEndOfFile;
        return -1;
    }
    SetSucceeded();
    flags_ &= static_cast<std::uint16_t>(~kEndOfFile);
    return position.QuadPart;
}

// This is a seek by zero, so on a seekable handle success also clears kEndOfFile; without
// kSeekable it gives 0.
std::int64_t YFileClass::Tell() {
    return Seek(0, kSeekCurrent);
}

int YFileClass::Read(void* buffer, int n) {
    if (!IsOpen() || !buffer || n <= 0) {
        flags_ |= kEndOfFile;
        return -1;
    }
    DWORD done = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(n), &done, nullptr)) {
        SetFailed();
        flags_ |= kEndOfFile;
        return -1;
    }
    SetSucceeded();
    // Success with no bytes means the end of the file. It returns -1 without an error code, so
    // callers get a positive count or -1.
    if (done == 0) {
        flags_ |= kEndOfFile;
        return -1;
    }
    return static_cast<int>(done);
}

int YFileClass::Write(const void* bytes, int n) {
    if (!IsOpen() || n < 0 || (!bytes && n > 0)) {
        flags_ |= kEndOfFile;
        return -1;
    }
    DWORD done = 0;
    if (n > 0 && !WriteFile(handle_, bytes, static_cast<DWORD>(n), &done, nullptr)) {
        SetWriteFailed();
        flags_ |= kEndOfFile;
        return -1;
    }
    SetSucceeded();
    flags_ &= static_cast<std::uint16_t>(~kEndOfFile);
    return static_cast<int>(done);
}

int YFileClass::ReadToCapacity(YStr& s) {
    return ReadStr(s, s.Capacity());
}

int YFileClass::ReadStr(YStr& s, int n) {
    // A read-only string wraps storage that must not change.
    if (s.IsReadOnly()) return -1;
    // Cleared before the checks, so a failed read leaves s empty rather than stale. The limit to
    // the capacity matters because Read fills the string's own storage.
    s.Clear();
    const int want = n < s.Capacity() ? n : s.Capacity();
    if (!IsOpen() || want <= 0 || !s.Data()) {
        if (!IsOpen()) flags_ |= kEndOfFile;
        return -1;
    }
    const int got = Read(s.Data(), want);
    if (got <= 0) return -1;
    s.SetLength(got);
    s.SetCharCount(got);
    return got;
}

int YFileClass::WriteWhole(const YStr& s) {
    return WriteStr(s, s.Length());
}

int YFileClass::WriteStr(const YStr& s, int n) {
    if (!IsOpen()) return -1;
    const int count = n < s.Length() ? n : s.Length();
    if (count <= 0) return 0;
    return Write(s.Data(), count);
}

// An empty file, a closed one, a handle without kSizable and a failed query all give 0; only the
// failed query records an error.
std::int64_t YFileClass::GetSize() {
    if (!IsOpen() || !(flags_ & kSizable)) return 0;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size)) {
        SetFailed();
        return 0;
    }
    SetSucceeded();
    return size.QuadPart;
}

bool YFileClass::Truncate(std::int64_t size) {
    if (!IsOpen() || !(flags_ & kSizable) || size < 0) return false;
    // SetEndOfFile cuts or extends the file at the current position, so the seek must come first.
    if (Seek(size, kSeekBegin) < 0) return false;
    if (!SetEndOfFile(handle_)) {
        SetWriteFailed();
        return false;
    }
    SetSucceeded();
    return true;
}

bool YFileClass::FlushOS() {
    if (!IsOpen()) return false;
    if (!FlushFileBuffers(handle_)) {
        // A file opened for reading only has nothing to write out.
        if (GetLastError() == ERROR_ACCESS_DENIED) return true;
        SetWriteFailed();
        return false;
    }
    return true;
}

void YFileClass::Start(int) {}

bool YFileClass::Flush() {
    return !HasWriteFailed();
}
