/*
 * Builds recursive mutexes whose names other processes can see. CreateMutexW first looks for a
 * live object under the escaped name in this process; failing that it makes one and, if named,
 * claims a lock file in the runtime folder. The locks on that file tell only whether another
 * process holds the name, while owner and count live in the object under its own mutex. Destroying
 * the object closes the file, which gives the name up.
 */
#include "platform/kernel/kernel_handles.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/kernel_names.h"
#include "platform/winprocess.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <unistd.h>

using namespace ykernel;

namespace {

// Byte 0 serialises creators, byte 1 is held (shared) by every live holder.
constexpr off_t kGuardByte = 0;
constexpr off_t kHolderByte = 1;

// F_OFD locks belong to the open file description rather than the process, so closing the
// descriptor drops them. EINTR repeats the call, as a signal can break off a blocking wait.
bool Lock(int fd, short type, off_t byte, bool wait) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0)
        if (errno != EINTR) return false;
    return true;
}

bool HeldByOthers(int fd, off_t byte) {
    struct flock lock = {};
    // A write lock conflicts even with shared locks, so asking for one reveals any holder; F_UNLCK
    // coming back means there is no conflict.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

class MutexObject : public Object {
public:
    explicit MutexObject(int nameFd = -1) : nameFd_(nameFd) {}
    ~MutexObject() override {
        if (nameFd_ >= 0) close(nameFd_);
    }
    Kind GetKind() const override { return Kind::Mutex; }

    DWORD Wait(DWORD milliseconds) override {
        DWORD self = GetCurrentThreadId();
        std::unique_lock<std::mutex> lock(mutex_);
        auto free = [this] { return owner_ == 0; };
        // A thread that already owns the mutex skips the wait and only raises the count, so two
        // waits need two releases.
        if (owner_ != self) {
            if (milliseconds == INFINITE)
                released_.wait(lock, free);
            else if (!released_.wait_for(lock, std::chrono::milliseconds(milliseconds), free))
                return WAIT_TIMEOUT;
            owner_ = self;
        }
        ++count_;
        return WAIT_OBJECT_0;
    }

    bool Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (owner_ != GetCurrentThreadId()) {
            SetLastError(ERROR_NOT_OWNER);
            return false;
        }
        if (--count_ == 0) {
            owner_ = 0;
            // Waking one waiter is enough, since only one can become the owner.
            released_.notify_one();
        }
        return true;
    }

private:
    int nameFd_;
    std::mutex mutex_;
    std::condition_variable released_;
    DWORD owner_ = 0;
    unsigned count_ = 0;
};

NameRegistry<MutexObject>& Names() {
    static auto* names = new NameRegistry<MutexObject>;
    return *names;
}

// Holds the name system-wide; *existed tells whether another process held it.
int HoldName(const std::string& escaped, bool* existed) {
    *existed = false;
    std::string folder = RuntimeFolder();
    if (folder.empty()) return -1;
    std::string path = folder + "/mutex-" + escaped;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    SuspendGuard guard;
    if (!Lock(fd, F_WRLCK, kGuardByte, true)) {
        close(fd);
        return -1;
    }
    *existed = HeldByOthers(fd, kHolderByte);
    // Taken while the guard byte is still locked; otherwise two creators could both find no holder
    // and both report a new name.
    bool held = Lock(fd, F_RDLCK, kHolderByte, false);
    Lock(fd, F_UNLCK, kGuardByte, false);
    if (!held) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName) {
    bool inherit = lpMutexAttributes && lpMutexAttributes->bInheritHandle;
    std::string name = lpName ? EscapeName(lpName) : std::string();
    if (!name.empty()) {
        if (auto existing = Names().Find(name)) {
            HANDLE handle = InsertHandle(existing, inherit);
            if (handle) SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }
    bool existed = false;
    int nameFd = name.empty() ? -1 : HoldName(name, &existed);
    auto mutex = std::make_shared<MutexObject>(nameFd);
    if (!name.empty()) Names().Add(name, mutex);
    // A fresh object has no owner, so this wait succeeds at once. If another process already holds
    // the name, initial ownership is not taken.
    if (bInitialOwner && !existed) mutex->Wait(0);
    HANDLE handle = InsertHandle(mutex, inherit);
    if (handle) SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE hMutex) {
    auto mutex = LookupHandleOf<MutexObject>(hMutex, Kind::Mutex);
    return mutex && mutex->Release() ? TRUE : FALSE;
}
