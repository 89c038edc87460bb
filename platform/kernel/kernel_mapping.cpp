/*
 * Implements Win32 file mappings on POSIX descriptors and mmap. A mapping is backed by a
 * duplicated file descriptor, by an anonymous memory file, or, when named and without a file, by a
 * shared-memory object other processes can open. Names are looked up in this process's registry
 * first and only then system-wide. MapViewOfFile records each view's length in a table under its
 * own mutex, because UnmapViewOfFile receives just the address. Views and handles are independent:
 * closing the handle leaves mapped views usable.
 */
#include "platform/kernel/kernel_fileobj.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/kernel_names.h"
#include "platform/winprocess.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#define ERROR_INVALID_ADDRESS 487L
#define ERROR_MAPPED_ALIGNMENT 1132L

namespace ykernel {

namespace {

// Owns its descriptor and closes it at the end. Size and access are fixed at construction and
// bound what MapViewOfFile grants.
class MappingObject : public Object {
public:
    MappingObject(int fd, std::uint64_t size, bool writable, std::string sharedName)
        : fd_(fd), size_(size), writable_(writable), sharedName_(std::move(sharedName)) {}
    ~MappingObject() override {
        // Unlinking removes only the name; processes that have the memory open or mapped keep it.
        if (!sharedName_.empty()) shm_unlink(sharedName_.c_str());
        close(fd_);
    }
    Kind GetKind() const override { return Kind::Mapping; }
    int InheritFd() const override { return fd_; }
    std::string InheritText() const override {
        // RebuildMapping parses this text in a child, for example "4096 w".
        return std::to_string(size_) + (writable_ ? " w" : " r");
    }
    int Fd() const { return fd_; }
    std::uint64_t Size() const { return size_; }
    bool Writable() const { return writable_; }

private:
    int fd_;
    std::uint64_t size_;
    bool writable_;
    std::string sharedName_; // unlinked by the creator
};

NameRegistry<MappingObject>& Names() {
    static auto* names = new NameRegistry<MappingObject>;
    return *names;
}

// The user id in the name keeps equal mapping names of different users apart.
std::string SharedName(const std::string& escaped) {
    return "/ykernel-" + std::to_string(getuid()) + "-" + escaped;
}

std::mutex gViewMutex;
std::map<const void*, size_t>& Views() {
    static auto* views = new std::map<const void*, size_t>;
    return *views;
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// A shared-memory object under its system-wide name: created (exclusive) or opened.
int OpenShared(const std::string& name, std::uint64_t size, bool* created) {
    // O_EXCL lets exactly one process succeed, and that one sets the size; the others get EEXIST
    // and open the existing object below.
    int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        *created = true;
        if (ftruncate(fd, static_cast<off_t>(size)) == 0) return fd;
        // The cleanup calls may overwrite errno, which the caller turns into the last error.
        int err = errno;
        shm_unlink(name.c_str());
        close(fd);
        errno = err;
        return -1;
    }
    *created = false;
    if (errno != EEXIST) return -1;
    return shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
}

std::uint64_t SizeOf(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

} // namespace

std::shared_ptr<Object> RebuildMapping(int fd, const std::string& text) {
    std::istringstream fields(text);
    std::uint64_t size = 0;
    std::string access;
    if (!(fields >> size >> access)) return nullptr;
    // The empty shared name keeps a child from unlinking a name its parent created.
    return std::make_shared<MappingObject>(fd, size, access == "w", std::string());
}

} // namespace ykernel

using namespace ykernel;

HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                          DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                          LPCWSTR lpName) {
    // The low byte holds the page protection; section flags such as SEC_COMMIT lie above it and
    // are ignored.
    DWORD protection = flProtect & 0xFF;
    if (protection != PAGE_READONLY && protection != PAGE_READWRITE)
        return Fail(ERROR_INVALID_PARAMETER);
    bool writable = protection == PAGE_READWRITE;
    bool inherit = lpFileMappingAttributes && lpFileMappingAttributes->bInheritHandle;
    std::uint64_t size = (static_cast<std::uint64_t>(dwMaximumSizeHigh) << 32) | dwMaximumSizeLow;
    std::string name = lpName ? EscapeName(lpName) : std::string();
    if (!name.empty()) {
        // A name already known here yields another handle to the same object; the requested size,
        // protection and file are not looked at.
        if (auto existing = Names().Find(name)) {
            HANDLE handle = InsertHandle(existing, inherit);
            if (handle) SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }
    int fd = -1;
    bool created = true;
    std::string sharedName;
    // INVALID_HANDLE_VALUE asks for memory without a file, which then needs an explicit size.
    if (hFile != INVALID_HANDLE_VALUE) {
        auto file = LookupFile(hFile);
        if (!file) return nullptr;
        if (writable && !file->Writable()) return Fail(ERROR_ACCESS_DENIED);
        std::uint64_t fileSize = SizeOf(file->Fd());
        // Zero means the file's current size, so an empty file cannot be mapped without giving
        // one.
        if (size == 0) size = fileSize;
        if (size == 0) return Fail(ERROR_INVALID_PARAMETER);
        // A writable mapping larger than its file extends the file; a read-only one is refused.
        // Asking for 8192 bytes of a 5000-byte file grows it to 8192.
        if (size > fileSize && (!writable || ftruncate(file->Fd(), static_cast<off_t>(size)) != 0))
            return Fail(ERROR_ACCESS_DENIED);
        // The duplicate lets the mapping outlive the caller's file handle.
        fd = fcntl(file->Fd(), F_DUPFD_CLOEXEC, 0);
    } else if (size == 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    } else if (name.empty()) {
        fd = memfd_create("ykernel-mapping", MFD_CLOEXEC);
        if (fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) != 0) {
            close(fd);
            fd = -1;
        }
    } else {
        fd = OpenShared(SharedName(name), size, &created);
        // Only the creator keeps the name, and so only its object unlinks it. Whoever opens an
        // existing object takes its real size instead of the requested one.
        if (created)
            sharedName = SharedName(name);
        else if (fd >= 0)
            size = SizeOf(fd);
    }
    if (fd < 0) {
        FailErrno(errno);
        return nullptr;
    }
    auto mapping = std::make_shared<MappingObject>(fd, size, writable, sharedName);
    if (!name.empty()) Names().Add(name, mapping);
    HANDLE handle = InsertHandle(mapping, inherit);
    // Success also sets the last error, since callers tell a new mapping from an existing one by
    // it even though both return a handle.
    if (handle) SetLastError(created ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return handle;
}

HANDLE OpenFileMappingW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName) {
    if (!lpName || !*lpName) return Fail(ERROR_INVALID_PARAMETER);
    std::string name = EscapeName(lpName);
    if (auto existing = Names().Find(name)) return InsertHandle(existing, bInheritHandle != FALSE);
    bool writable = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    int fd = shm_open(SharedName(name).c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
    if (fd < 0) {
        FailErrno(errno);
        return nullptr;
    }
    // The size comes from the object itself, and the empty name leaves unlinking to the creator.
    return InsertHandle(std::make_shared<MappingObject>(fd, SizeOf(fd), writable, std::string()),
                        bInheritHandle != FALSE);
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
    auto mapping = LookupHandleOf<MappingObject>(hFileMappingObject, Kind::Mapping);
    if (!mapping) return nullptr;
    std::uint64_t offset = (static_cast<std::uint64_t>(dwFileOffsetHigh) << 32) | dwFileOffsetLow;
    // mmap takes only page-aligned offsets: with 4096-byte pages, 8192 passes and 6000 fails.
    if (offset % static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    bool write = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    // In Win32, FILE_MAP_ALL_ACCESS includes the copy bit, so it is singled out to remain a shared
    // mapping.
    bool copy = (dwDesiredAccess & FILE_MAP_COPY) != 0 && dwDesiredAccess != FILE_MAP_ALL_ACCESS;
    // A copy view may be written even on a read-only mapping, because its changes stay private.
    if ((write && !copy && !mapping->Writable()) || offset > mapping->Size()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Zero maps to the end: size 10000 at offset 4096 gives 5904 bytes. An offset equal to the
    // size leaves 0 and is refused next.
    std::uint64_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : mapping->Size() - offset;
    if (length == 0 || offset + length > mapping->Size()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int protection = PROT_READ | (write || copy ? PROT_WRITE : 0);
    void* view = mmap(nullptr, length, protection, copy ? MAP_PRIVATE : MAP_SHARED, mapping->Fd(),
                      static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        FailErrno(errno);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(gViewMutex);
    Views()[view] = length;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
    size_t length;
    {
        std::lock_guard<std::mutex> lock(gViewMutex);
        auto it = Views().find(lpBaseAddress);
        if (it == Views().end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        length = it->second;
        // Erased before munmap: once the range is unmapped, another thread's mmap may return the
        // same address, and a later erase would drop that thread's new entry.
        Views().erase(it);
    }
    munmap(const_cast<void*>(lpBaseAddress), length);
    return TRUE;
}
