/*
 * Implements the Windows file calls on POSIX descriptors. CreateFileW opens a descriptor, checks
 * sharing, truncates where asked and wraps the result in a FileObject behind a handle; the other
 * calls look that object up, check its access rights and work on its descriptor. Pipes take their
 * own path in reading and writing, because they deliver partial data and can lose their other end.
 * The standard streams are wrapped the same way on first use. Per-thread switches let tests make a
 * write or an open fail.
 */
#include "platform/headless_files.h"
#include "platform/kernel/kernel_fileobj.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/kernel_share.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ykernel {

FileObject::FileObject(int fd, bool readable, bool writable, bool pipe, bool owned)
    : fd_(fd), readable_(readable), writable_(writable), pipe_(pipe), owned_(owned) {}

FileObject::~FileObject() {
    // The file is unlinked while its descriptors are still open, so the name goes before the share
    // lock is released.
    if (!deletePath_.empty()) unlink(deletePath_.c_str());
    // The lock may sit on the file's own descriptor; the comparison keeps that one from being
    // closed twice.
    if (lockFd_ >= 0 && lockFd_ != fd_) close(lockFd_);
    // Standard streams are wrapped as not owned, so descriptors 0 to 2 stay open.
    if (owned_) close(fd_);
}

std::shared_ptr<FileObject> LookupFile(HANDLE handle) {
    return LookupHandleOf<FileObject>(handle, Kind::File);
}

std::shared_ptr<Object> RebuildFile(int fd, const std::string& text) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return nullptr;
    // The access rights come from the descriptor itself; the text only tells whether it is a pipe.
    int mode = flags & O_ACCMODE;
    return std::make_shared<FileObject>(fd, mode != O_WRONLY, mode != O_RDONLY, text == "pipe");
}

} // namespace ykernel

using namespace ykernel;

namespace {

constexpr DWORD kReadRights = GENERIC_READ | GENERIC_ALL | FILE_READ_DATA;
constexpr DWORD kWriteRights = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA;

struct OpenRequest {
    std::string path;
    bool read, write;
    DWORD disposition;
    DWORD flags;
};

// Opens the descriptor; *existed tells whether the file was there before.
int OpenDescriptor(const OpenRequest& request, bool* existed) {
    // A request for neither reading nor writing, such as one that only wants the file's times,
    // still opens read-only, because open needs some mode.
    int access = request.write ? (request.read ? O_RDWR : O_WRONLY) : O_RDONLY;
    int base = access | O_CLOEXEC | O_NOCTTY;
    if (request.flags & FILE_FLAG_WRITE_THROUGH) base |= O_DSYNC;
    // Counts only when the file is created, and the process umask still applies.
    mode_t mode = (request.flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    const char* path = request.path.c_str();
    switch (request.disposition) {
    case CREATE_NEW:
        *existed = false;
        return open(path, base | O_CREAT | O_EXCL, mode);
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
        *existed = true;
        return open(path, base);
    default: // CREATE_ALWAYS, OPEN_ALWAYS
        // A plain O_CREAT would not tell whether the file was there, so opening and exclusive
        // creation are tried in turn. EEXIST means another process created the file in between,
        // and the open is tried again.
        for (;;) {
            int fd = open(path, base);
            if (fd >= 0 || errno != ENOENT) {
                *existed = true;
                return fd;
            }
            fd = open(path, base | O_CREAT | O_EXCL, mode);
            if (fd >= 0 || errno != EEXIST) {
                *existed = false;
                return fd;
            }
        }
    }
}

bool Truncate(int fd, bool writable, const std::string& path) {
    if (writable) return ftruncate(fd, 0) == 0;
    // ftruncate needs a writable descriptor, so CREATE_ALWAYS without write access has to truncate
    // by path.
    return truncate(path.c_str(), 0) == 0;
}

unsigned ShareAccessOf(const OpenRequest& request, DWORD rights) {
    unsigned access = 0;
    if (request.read) access |= kAccessRead;
    if (request.write) access |= kAccessWrite;
    if (rights & DELETE) access |= kAccessDelete;
    return access;
}

// Writes to let through before the injected failure; -1 when none is armed.
thread_local int gWritesBeforeFailure = -1;

// The path every open fails for; empty when none is denied.
thread_local std::string gDeniedPath;

// True when this write is the injected failure.
bool InjectedFailure() {
    if (gWritesBeforeFailure < 0) return false;
    // Armed with 2, the counter goes from 2 to 1 to 0 while two writes pass; the third fails and
    // leaves -1, so the failure happens once.
    if (gWritesBeforeFailure-- > 0) return false;
    SetLastError(ERROR_DISK_FULL);
    return true;
}

HANDLE Fail(int fd, DWORD error) {
    if (fd >= 0) close(fd);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// Writes to a pipe without readers fail with EPIPE instead of raising SIGPIPE.
ssize_t WriteQuiet(int fd, const void* data, size_t n) {
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    // SIGPIPE from a write goes to the writing thread, so blocking it in this thread is enough to
    // hold it back.
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was already waiting belongs to someone else and must not be consumed below.
    bool wasPending = sigismember(&pending, SIGPIPE);
    ssize_t written = write(fd, data, n);
    int err = errno;
    if (written < 0 && err == EPIPE && !wasPending) {
        struct timespec zero = {0, 0};
        // Takes the signal this write raised, or it would be delivered as soon as the old mask
        // returns. The zero timeout keeps the call from waiting.
        sigtimedwait(&pipeSet, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    // Restored because the signal calls above may have changed errno, which the caller reads.
    errno = err;
    return written;
}

} // namespace

// Checks the arguments, opens, checks sharing, truncates and only then creates the handle.
// Failures before the FileObject exists go through Fail, which closes the descriptor and returns
// INVALID_HANDLE_VALUE rather than null.
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE) {
    if (!lpFileName) return Fail(-1, ERROR_INVALID_PARAMETER);
    OpenRequest request{PathToUtf8(lpFileName), (dwDesiredAccess & kReadRights) != 0,
                        (dwDesiredAccess & kWriteRights) != 0, dwCreationDisposition,
                        dwFlagsAndAttributes};
    if (request.path.empty()) return Fail(-1, ERROR_PATH_NOT_FOUND);
    if (!gDeniedPath.empty() && request.path == gDeniedPath) return Fail(-1, ERROR_ACCESS_DENIED);
    // TRUNCATE_EXISTING is refused without write access, before the file is touched.
    if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING ||
        (dwCreationDisposition == TRUNCATE_EXISTING && !request.write))
        return Fail(-1, ERROR_INVALID_PARAMETER);
    bool existed = false;
    int fd = OpenDescriptor(request, &existed);
    if (fd < 0) {
        DWORD error = ErrorForPath(errno, request.path);
        return Fail(-1, error == ERROR_INVALID_HANDLE ? ERROR_ACCESS_DENIED : error);
    }
    struct stat info;
    if (fstat(fd, &info) != 0) return Fail(fd, ErrorFromErrno(errno));
    // Directories open only with FILE_FLAG_BACKUP_SEMANTICS.
    if (S_ISDIR(info.st_mode) && !(dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS))
        return Fail(fd, ERROR_ACCESS_DENIED);
    // Matches OpenDescriptor, which opens read-only when neither right was asked for.
    bool readable = request.read || !request.write;
    int lockFd = AcquireShare(fd, readable, ShareAccessOf(request, dwDesiredAccess), dwShareMode);
    // The value -2 reports a conflict with another open of the same file.
    if (lockFd == -2) return Fail(fd, ERROR_SHARING_VIOLATION);
    // Truncation waits until sharing is granted, so a refused open leaves the contents as they
    // were. This is why OpenDescriptor does not use O_TRUNC.
    bool truncate = dwCreationDisposition == TRUNCATE_EXISTING ||
                    (dwCreationDisposition == CREATE_ALWAYS && existed);
    if (truncate && !Truncate(fd, request.write, request.path)) {
        // Saved first, because close may overwrite errno.
        int err = errno;
        if (lockFd >= 0 && lockFd != fd) close(lockFd);
        return Fail(fd, ErrorFromErrno(err));
    }
    // No path below closes the descriptors by hand; from here that is the work of the object's
    // destructor.
    auto object = std::make_shared<FileObject>(fd, readable, request.write, S_ISFIFO(info.st_mode));
    object->SetLockFd(lockFd);
    if (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) object->DeleteOnClose(request.path);
    bool inherit = lpSecurityAttributes && lpSecurityAttributes->bInheritHandle;
    HANDLE handle = InsertHandle(std::move(object), inherit);
    if (!handle) return INVALID_HANDLE_VALUE;
    // OPEN_EXISTING also sets existed, but only the two dispositions that may create a file report
    // ERROR_ALREADY_EXISTS. The call still succeeds then.
    bool reportExisted =
        existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
    SetLastError(reportExisted ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped) {
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    auto file = LookupFile(hFile);
    if (!file) return FALSE;
    if (lpOverlapped || (!lpBuffer && nNumberOfBytesToRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!file->Readable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto* out = static_cast<char*>(lpBuffer);
    DWORD done = 0;
    // A file is read until the request is filled or the file ends: asking for 100 bytes with 40
    // left returns TRUE and 40. A pipe returns after its first chunk, since waiting for the rest
    // could block.
    while (done < nNumberOfBytesToRead) {
        ssize_t n = read(file->Fd(), out + done, nNumberOfBytesToRead - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
            FailErrno(errno == EBADF ? EACCES : errno);
            return FALSE;
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
        if (file->IsPipe()) break;
    }
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
    // A pipe that yields nothing has no writers left, which is reported as an error; the end of a
    // file is a success with zero bytes.
    if (file->IsPipe() && done == 0 && nNumberOfBytesToRead > 0) {
        SetLastError(ERROR_BROKEN_PIPE);
        return FALSE;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
    auto file = LookupFile(hFile);
    if (!file) return FALSE;
    if (lpOverlapped || (!lpBuffer && nNumberOfBytesToWrite)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!file->Writable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Comes after the checks and skips pipes, so the test counter counts only valid calls on
    // files, once per call however many writes the loop needs.
    if (!file->IsPipe() && InjectedFailure()) return FALSE;
    const auto* in = static_cast<const char*>(lpBuffer);
    DWORD done = 0;
    while (done < nNumberOfBytesToWrite) {
        ssize_t n = file->IsPipe() ? WriteQuiet(file->Fd(), in + done, nNumberOfBytesToWrite - done)
                                   : write(file->Fd(), in + done, nNumberOfBytesToWrite - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
            // A write that makes no progress is treated as a full disk, since repeating it could
            // loop forever. The bytes written so far are already reported.
            FailErrno(n == 0 ? ENOSPC : errno);
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod) {
    auto file = LookupFile(hFile);
    if (!file) return FALSE;
    // Indexed by the move method, so the order must follow FILE_BEGIN, FILE_CURRENT and FILE_END;
    // the check below keeps the index in range.
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (dwMoveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    off_t position = lseek(file->Fd(), liDistanceToMove.QuadPart, kWhence[dwMoveMethod]);
    if (position < 0) {
        // The move method is already checked, so EINVAL here means that the target position is not
        // valid.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
        return FALSE;
    }
    if (lpNewFilePointer) lpNewFilePointer->QuadPart = position;
    return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                     DWORD dwMoveMethod) {
    LARGE_INTEGER distance;
    // With a high part, the low part counts as unsigned: -1 with a high part of 0 moves 4294967295
    // bytes forward. Without one it is signed, and -1 moves one byte back.
    if (lpDistanceToMoveHigh)
        distance.QuadPart = static_cast<LONGLONG>(
            (static_cast<ULONGLONG>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
            static_cast<DWORD>(lDistanceToMove));
    else
        distance.QuadPart = lDistanceToMove;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(hFile, distance, &position, dwMoveMethod))
        return INVALID_SET_FILE_POINTER;
    if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = position.u.HighPart;
    // A valid low part can equal INVALID_SET_FILE_POINTER, so callers need the cleared error to
    // tell success from failure.
    SetLastError(NO_ERROR);
    return position.u.LowPart;
}

BOOL SetEndOfFile(HANDLE hFile) {
    auto file = LookupFile(hFile);
    if (!file) return FALSE;
    if (!file->Writable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    off_t position = lseek(file->Fd(), 0, SEEK_CUR);
    // Cuts the file at the current position, or extends it with zeros when the position lies
    // beyond the end.
    if (position < 0 || ftruncate(file->Fd(), position) != 0) {
        FailErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
    auto file = LookupFile(hFile);
    if (!file) return FALSE;
    if (!file->Writable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // EINVAL and EROFS mean that the descriptor does not support syncing, as with a pipe, and
    // count as success.
    if (fsync(file->Fd()) != 0 && errno != EINVAL && errno != EROFS) {
        FailErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
    auto file = LookupFile(hFile);
    if (!file) return FALSE;
    struct stat info;
    if (fstat(file->Fd(), &info) != 0) {
        FailErrno(errno);
        return FALSE;
    }
    // Pipes, devices and directories report a size of 0.
    if (lpFileSize) lpFileSize->QuadPart = S_ISREG(info.st_mode) ? info.st_size : 0;
    return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(hFile, &size)) return INVALID_FILE_SIZE;
    if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size.u.HighPart);
    // Cleared for the same reason as in SetFilePointer: the low half of a real size can equal
    // INVALID_FILE_SIZE.
    SetLastError(NO_ERROR);
    return size.u.LowPart;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                 LPFILETIME lpLastWriteTime) {
    auto file = LookupFile(hFile);
    if (!file) return FALSE;
    FileInfo info;
    if (!QueryFd(file->Fd(), {}, &info)) {
        FailErrno(errno);
        return FALSE;
    }
    if (lpCreationTime) *lpCreationTime = info.created;
    if (lpLastAccessTime) *lpLastAccessTime = info.accessed;
    if (lpLastWriteTime) *lpLastWriteTime = info.written;
    return TRUE;
}

HANDLE GetStdHandle(DWORD nStdHandle) {
    static HANDLE handles[3] = {};
    static std::once_flag once;
    std::call_once(once, [] {
        for (int fd = 0; fd < 3; ++fd) {
            int flags = fcntl(fd, F_GETFL);
            // A stream that is closed at the first call keeps a null handle.
            if (flags < 0) continue;
            struct stat info;
            // Everything but a regular file counts as a pipe, so reading from a terminal returns
            // after one line instead of waiting for a full buffer.
            bool pipe = fstat(fd, &info) == 0 && !S_ISREG(info.st_mode);
            int mode = flags & O_ACCMODE;
            handles[fd] = InsertHandle(
                std::make_shared<FileObject>(fd, mode != O_WRONLY, mode != O_RDONLY, pipe, false));
        }
    });
    // The three constants run downwards from STD_INPUT_HANDLE, giving 0, 1 and 2. Other values
    // wrap to large unsigned numbers or exceed 2, and the check below refuses them.
    DWORD index = STD_INPUT_HANDLE - nStdHandle;
    if (index > 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return handles[index];
}

namespace yplat::headless {

void FailFileWrite(int skip) {
    // Negative counts become 0, so the next write fails; a stored negative value would mean that
    // nothing is armed.
    gWritesBeforeFailure = skip < 0 ? 0 : skip;
}

void ClearFileWriteFailure() {
    gWritesBeforeFailure = -1;
}

void DenyFileOpen(const char* path) {
    // Compared with the converted path exactly as CreateFileW receives it, so another spelling of
    // the same file is not denied. Null or an empty path lifts the denial.
    gDeniedPath = path ? path : "";
}

void ClearFileOpenDenial() {
    gDeniedPath.clear();
}

} // namespace yplat::headless
