/*
 * Keeps Win32-style share modes between opens by placing shared locks on bytes far beyond the
 * file's data, one set for the access an open uses and one for the access it denies to others.
 * AcquireShare takes a per-file guard, looks for clashing bytes left by other opens and, if there
 * are none, adds its own before letting the guard go. The records belong to the open file
 * description, so they vanish when its last descriptor is closed and need no cleanup call.
 * ChangeUnlessShared uses the same guard and bytes to hold back an unlink or rename.
 */
#include "platform/kernel/kernel_share.h"

#include "platform/kernel/kernel_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace ykernel {

namespace {

// Lock bytes: three "holds access" bytes, then three "denies access" bytes.
constexpr off_t kLockBase = 0x7FFFFFFF00000000LL;
// Kinds 0, 1 and 2 are the bit positions of read, write and delete in ShareAccess.
constexpr int kAccessKinds = 3;

off_t HoldByte(int kind) {
    return kLockBase + kind;
}
off_t DenyByte(int kind) {
    return kLockBase + kAccessKinds + kind;
}

// Asks whether a write lock would fit, since that clashes with the read locks Hold places. Locks
// of fd's own open file description do not count, and a failed query reads as not held.
bool Held(int fd, off_t byte) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
    return lock.l_type != F_UNLCK;
}

// A read lock lets many openers mark the same byte at once. It requires a descriptor open for
// reading, which is why AcquireShare may open a second one.
bool Hold(int fd, off_t byte) {
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The share mode bit that allows access of the given kind.
DWORD ShareBit(int kind) {
    return 1u << kind;
}

// Serialises check-and-record among all openers of one file.
class FileGuard {
public:
    explicit FileGuard(int fd) : fd_(fd) {
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileGuard() { flock(fd_, LOCK_UN); }
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;

private:
    // Built before the constructor body and destroyed after the destructor body, so the thread
    // cannot be stopped while it owns the flock and block every other opener.
    SuspendGuard suspend_;
    int fd_;
};

// Access 3 (read, write) with share 1 (read) looks at deny bytes 0 and 1, then at hold bytes 1 and
// 2.
bool Conflicts(int fd, unsigned access, DWORD share) {
    for (int kind = 0; kind < kAccessKinds; ++kind) {
        if ((access & (1u << kind)) && Held(fd, DenyByte(kind))) return true;
        if (!(share & ShareBit(kind)) && Held(fd, HoldByte(kind))) return true;
    }
    return false;
}

void Record(int fd, unsigned access, DWORD share) {
    for (int kind = 0; kind < kAccessKinds; ++kind) {
        if (access & (1u << kind)) Hold(fd, HoldByte(kind));
        if (!(share & ShareBit(kind))) Hold(fd, DenyByte(kind));
    }
}

} // namespace

// When the result differs from dataFd it is a second descriptor that must stay open as long as the
// share mode is to last.
int AcquireShare(int dataFd, bool dataReadable, unsigned access, DWORD share) {
    int fd = dataFd;
    if (!dataReadable) {
        // Opening through /proc gives a new open file description on the same file, even if its
        // path has since been renamed or removed.
        std::string self = "/proc/self/fd/" + std::to_string(dataFd);
        fd = open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return -1;
    }
    {
        // The scope ends the guard before fd is closed below, as the guard unlocks through fd.
        FileGuard guard(fd);
        if (!Conflicts(fd, access, share)) {
            Record(fd, access, share);
            return fd;
        }
    }
    if (fd != dataFd) close(fd);
    SetLastError(ERROR_SHARING_VIOLATION);
    return -2;
}

bool ChangeUnlessShared(const std::string& path, int (*change)(const std::string&, const void*),
                        const void* context) {
    // If no descriptor can be had, the change runs without a check and its own errno value decides
    // the result.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    int err = 0;
    if (fd < 0) {
        err = change(path, context);
    } else {
        {
            FileGuard guard(fd);
            // Byte 2 is the delete kind. The guard stays held through the change, so no opener can
            // record a denial between check and change.
            if (Held(fd, DenyByte(2)))
                err = -1;
            else
                err = change(path, context);
        }
        close(fd);
    }
    // -1 is free to mark a sharing conflict because errno values are positive.
    if (err == -1) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    if (err != 0) {
        FailPath(err, path);
        return false;
    }
    return true;
}

} // namespace ykernel
