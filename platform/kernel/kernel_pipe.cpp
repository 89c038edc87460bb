/*
 * Creates anonymous pipes and lets a reader look into one without taking data from it. CreatePipe
 * wraps the two ends of a system pipe in file objects and gives each a handle. PeekNamedPipe asks
 * the kernel how many bytes wait and, given a buffer, copies some of them through CopyWaiting. An
 * empty pipe counts as broken once its writers are gone, so bytes they left behind can still be
 * seen before that.
 */
#include "platform/kernel/kernel_fileobj.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/winprocess.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace ykernel;

namespace {

// Copies waiting bytes without consuming them: tee duplicates pipe content.
DWORD CopyWaiting(int fd, char* buffer, DWORD size) {
    int scratch[2];
    // Non-blocking, so a read from the scratch pipe ends rather than hangs when it runs dry. The
    // scratch pipe may hold less than was asked for, and then the result is smaller than size.
    if (pipe2(scratch, O_CLOEXEC | O_NONBLOCK) != 0) return 0;
    ssize_t copied = tee(fd, scratch[1], size, SPLICE_F_NONBLOCK);
    DWORD done = 0;
    while (copied > 0 && done < static_cast<DWORD>(copied)) {
        ssize_t n = read(scratch[0], buffer + done, static_cast<size_t>(copied) - done);
        if (n <= 0) break;
        done += static_cast<DWORD>(n);
    }
    close(scratch[0]);
    close(scratch[1]);
    return done;
}

bool WritersGone(int fd) {
    struct pollfd poller = {fd, POLLIN, 0};
    // POLLHUP alone means that the writers have closed and nothing is left; with POLLIN set as
    // well, data still waits.
    return poll(&poller, 1, 0) == 1 && (poller.revents & POLLHUP) && !(poller.revents & POLLIN);
}

} // namespace

BOOL CreatePipe(PHANDLE hReadPipe, PHANDLE hWritePipe, LPSECURITY_ATTRIBUTES lpPipeAttributes,
                DWORD nSize) {
    if (!hReadPipe || !hWritePipe) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        FailErrno(errno);
        return FALSE;
    }
    // Only a wish: if the system refuses the size, the pipe keeps its default capacity.
    if (nSize > 0) fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(nSize));
    bool inherit = lpPipeAttributes && lpPipeAttributes->bInheritHandle;
    auto reader = std::make_shared<FileObject>(fds[0], true, false, true);
    auto writer = std::make_shared<FileObject>(fds[1], false, true, true);
    HANDLE read = InsertHandle(std::move(reader), inherit);
    if (!read) {
        close(fds[1]);
        return FALSE;
    }
    HANDLE write = InsertHandle(std::move(writer), inherit);
    if (!write) {
        CloseHandle(read);
        return FALSE;
    }
    *hReadPipe = read;
    *hWritePipe = write;
    return TRUE;
}

BOOL PeekNamedPipe(HANDLE hNamedPipe, LPVOID lpBuffer, DWORD nBufferSize, LPDWORD lpBytesRead,
                   LPDWORD lpTotalBytesAvail, LPDWORD lpBytesLeftThisMessage) {
    auto file = LookupFile(hNamedPipe);
    if (!file) return FALSE;
    if (!file->IsPipe()) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    int available = 0;
    if (ioctl(file->Fd(), FIONREAD, &available) != 0) {
        FailErrno(errno);
        return FALSE;
    }
    if (available == 0 && file->Readable() && WritersGone(file->Fd())) {
        SetLastError(ERROR_BROKEN_PIPE);
        return FALSE;
    }
    DWORD copied = 0;
    if (lpBuffer && nBufferSize && available > 0)
        copied = CopyWaiting(file->Fd(), static_cast<char*>(lpBuffer),
                             std::min(nBufferSize, static_cast<DWORD>(available)));
    // With 100 bytes waiting and a 40-byte buffer, a full copy gives 40, 100 and 0; a byte stream
    // has no message with a remainder.
    if (lpBytesRead) *lpBytesRead = copied;
    if (lpTotalBytesAvail) *lpTotalBytesAvail = static_cast<DWORD>(available);
    if (lpBytesLeftThisMessage) *lpBytesLeftThisMessage = 0;
    return TRUE;
}
