/*
 * Carries out path-based file operations with POSIX calls and reports failures as Windows error
 * codes. Paths are converted to UTF-8 on the way in and to UTF-16 for results. Deleting, moving
 * and replacing hand a callback, Unlink or Rename, to ChangeUnlessShared; the callback answers 0
 * or an errno value. A move across devices can fall back on CopyFileW followed by DeleteFileW.
 * Cleanup calls can overwrite errno and the last error, so the code to report is saved before
 * them.
 */
#include "platform/kernel/kernel_fileobj.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/kernel_share.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ykernel;

namespace {

int Unlink(const std::string& path, const void*) {
    return unlink(path.c_str()) == 0 ? 0 : errno;
}

struct MoveTarget {
    std::string path;
    bool replace;
};

// Without replacement, renameat2 lets the kernel refuse an existing target in the same step.
// EINVAL can mean that the file system lacks this flag, and then lstat looks for the target first,
// so that even a dangling link counts as existing.
int Rename(const std::string& path, const void* context) {
    const auto* target = static_cast<const MoveTarget*>(context);
    if (target->replace) return rename(path.c_str(), target->path.c_str()) == 0 ? 0 : errno;
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target->path.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL) return errno;
    struct stat info; // the file system cannot refuse replacement itself
    if (lstat(target->path.c_str(), &info) == 0) return EEXIST;
    return rename(path.c_str(), target->path.c_str()) == 0 ? 0 : errno;
}

// Flushes the folder holding the path; a file system that cannot is no error.
std::string FolderOf(const std::string& path) {
    // For example "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool SyncFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        FailErrno(errno);
        return false;
    }
    const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int err = errno;
    close(fd);
    if (!synced) FailErrno(err);
    return synced;
}

// The replaced file's mode on the replacement, and its owner and group where
// the system lets this process give them.
bool TakePermissions(const std::string& replacement, const struct stat& replaced) {
    struct stat info;
    if (stat(replacement.c_str(), &info) != 0) return false;
    // Owner and group are tried together first. If that fails and the group differs, the group
    // alone is tried, with -1 leaving the owner as it is; a failure there is accepted.
    if ((info.st_uid != replaced.st_uid || info.st_gid != replaced.st_gid) &&
        chown(replacement.c_str(), replaced.st_uid, replaced.st_gid) != 0 &&
        info.st_gid != replaced.st_gid) {
        [[maybe_unused]] const int ignored =
            chown(replacement.c_str(), static_cast<uid_t>(-1), replaced.st_gid);
    }
    // Set after chown, because a change of owner can clear the set-user-ID and set-group-ID bits.
    const mode_t wanted = replaced.st_mode & 07777;
    if (chmod(replacement.c_str(), wanted) == 0) return true;
    // File systems without permissions give every file the same mode.
    const int err = errno;
    if (stat(replacement.c_str(), &info) == 0 && (info.st_mode & 07777) == wanted) return true;
    errno = err;
    return false;
}

// Judged by the owner's write bit of a regular file. lstat does not follow links, so a link does
// not count as read-only, and neither does a missing path.
bool IsReadOnlyFile(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR);
}

bool CopyContent(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // write may take only part of the data, so the loop goes on after the bytes already done:
        // 65536 read and 40000 written leaves 25536 for the next round.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                if (w == 0) errno = ENOSPC;
                return false;
            }
            done += w;
        }
    }
}

// Follows the links of the last element; false on a loop or a link text
// too long to read.
bool FollowLinks(std::string& path) {
    constexpr int kMaxLinks = 40; // the kernel's own limit
    // A chain of 40 links passes, as the last round finds no further link; a 41st link gives
    // false.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        char buffer[4096];
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
        if (n < 0) return true; // not a link, or nothing there
        if (n == static_cast<ssize_t>(sizeof buffer)) return false;
        std::string text(buffer, static_cast<size_t>(n));
        // A relative link text counts from the link's own folder: "/x/a" pointing to "b" becomes
        // "/x/b".
        path = text[0] == '/' ? text : FolderOf(path) + "/" + text;
    }
    return false;
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && tmp[0] == '/' ? tmp : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::atomic<unsigned> gTempCounter{0};

} // namespace

BOOL DeleteFileW(LPCWSTR lpFileName) {
    std::string path = PathToUtf8(lpFileName);
    // unlink needs write permission on the folder, not on the file, so a read-only file has to be
    // refused here.
    if (IsReadOnlyFile(path)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return ChangeUnlessShared(path, Unlink, nullptr);
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    HANDLE source = CreateFileW(lpExistingFileName, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (source == INVALID_HANDLE_VALUE) return FALSE;
    HANDLE target = CreateFileW(lpNewFileName, GENERIC_WRITE, 0, nullptr,
                                bFailIfExists ? CREATE_NEW : CREATE_ALWAYS, 0, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        CloseHandle(source);
        SetLastError(error);
        return FALSE;
    }
    int from = LookupFile(source)->Fd(), to = LookupFile(target)->Fd();
    bool copied = CopyContent(from, to);
    int err = errno;
    struct stat info;
    // Times are set after the last write, which would otherwise move the modification time again.
    // A read-only mode does no harm to the copy, because the descriptor is already open.
    if (copied && fstat(from, &info) == 0) {
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        futimens(to, times);
        fchmod(to, info.st_mode & 07777);
    }
    CloseHandle(source);
    CloseHandle(target);
    if (!copied) {
        unlink(PathToUtf8(lpNewFileName).c_str());
        FailErrno(err);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
    constexpr DWORD kKnown =
        MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;
    if (!lpExistingFileName || !lpNewFileName || (dwFlags & ~kKnown)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string source = PathToUtf8(lpExistingFileName);
    MoveTarget target{PathToUtf8(lpNewFileName), (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0};
    // With write-through, FALSE can also come after a completed move, when only the flush of the
    // folder failed.
    if (ChangeUnlessShared(source, Rename, &target))
        return !(dwFlags & MOVEFILE_WRITE_THROUGH) || SyncFolderOf(target.path);
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS) error = ERROR_ALREADY_EXISTS;
    if (error == ERROR_NOT_SAME_DEVICE && (dwFlags & MOVEFILE_COPY_ALLOWED)) {
        struct stat info;
        if (stat(source.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            if (!CopyFileW(lpExistingFileName, lpNewFileName, !target.replace)) return FALSE;
            if (DeleteFileW(lpExistingFileName)) return TRUE;
            // The source could not be removed, so the new copy is deleted and the move fails with
            // the reason for that.
            error = GetLastError();
            DeleteFileW(lpNewFileName);
        }
    }
    SetLastError(error);
    return FALSE;
}

BOOL ReplaceFileW(LPCWSTR lpReplacedFileName, LPCWSTR lpReplacementFileName,
                  LPCWSTR lpBackupFileName, DWORD dwReplaceFlags, LPVOID, LPVOID) {
    if (!lpReplacedFileName || !lpReplacementFileName || lpBackupFileName ||
        (dwReplaceFlags & ~REPLACEFILE_WRITE_THROUGH)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string replaced = PathToUtf8(lpReplacedFileName);
    const std::string replacement = PathToUtf8(lpReplacementFileName);
    // Resolved first, so that the rename replaces the file a link points to and the link itself
    // stays.
    if (!FollowLinks(replaced)) {
        SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        return FALSE;
    }
    struct stat info;
    if (stat(replaced.c_str(), &info) != 0) {
        FailPath(errno, replaced);
        return FALSE;
    }
    if (!S_ISREG(info.st_mode) || IsReadOnlyFile(replaced)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Done before the rename, so that the file appears under the replaced name with its mode
    // already set.
    if (!TakePermissions(replacement, info)) {
        FailPath(errno, replacement);
        return FALSE;
    }
    MoveTarget target{replaced, true};
    if (!ChangeUnlessShared(replacement, Rename, &target)) return FALSE;
    return !(dwReplaceFlags & REPLACEFILE_WRITE_THROUGH) || SyncFolderOf(replaced);
}

// Resolves links of the last path element only; a path that does not exist comes back as it is. A
// result of 10 characters returns 10 when it fits, and 11, counting the terminator, when the
// buffer is null or too small.
DWORD YKernel_FinalPath(LPCWSTR lpPath, LPWSTR lpBuffer, DWORD nBufferLength) {
    if (!lpPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path = PathToUtf8(lpPath);
    if (!FollowLinks(path)) {
        SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        return 0;
    }
    const std::u16string wide = NameToUtf16(path);
    if (!lpBuffer || !CopyWide(wide, lpBuffer, nBufferLength))
        return static_cast<DWORD>(wide.size() + 1);
    return static_cast<DWORD>(wide.size());
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    std::string path = PathToUtf8(lpPathName);
    if (mkdir(path.c_str(), 0777) == 0) return TRUE;
    int err = errno;
    if (err == EEXIST)
        SetLastError(ERROR_ALREADY_EXISTS);
    else if (err == ENOENT)
        SetLastError(ERROR_PATH_NOT_FOUND);
    else
        FailErrno(err);
    return FALSE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
    std::string path = PathToUtf8(lpPathName);
    if (rmdir(path.c_str()) == 0) return TRUE;
    if (errno == ENOTDIR)
        SetLastError(ERROR_DIRECTORY);
    else
        FailPath(errno, path);
    return FALSE;
}

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
    std::string path = PathToUtf8(lpFileName);
    FileInfo info;
    if (!QueryPath(path, &info)) {
        FailPath(errno, path);
        return INVALID_FILE_ATTRIBUTES;
    }
    return info.attributes;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
    std::string path = PathToUtf8(lpFileName);
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        FailPath(errno, path);
        return FALSE;
    }
    // Only the read-only attribute has an effect: setting it turns 0644 into 0444, and clearing it
    // turns 0444 into 0644, giving write permission back to the owner alone.
    mode_t mode = info.st_mode & 07777;
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(0222);
    else
        mode |= S_IWUSR;
    if (chmod(path.c_str(), mode) != 0) {
        FailErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
    std::u16string folder = NameToUtf16(TempFolder());
    if (!CopyWide(folder, lpBuffer, nBufferLength)) return static_cast<DWORD>(folder.size() + 1);
    return static_cast<DWORD>(folder.size());
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique,
                      LPWSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = PathToUtf8(lpPathName);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::u16string prefix = lpPrefixString ? std::u16string(lpPrefixString).substr(0, 3) : u"";
    folder += PathToUtf8(prefix.c_str());
    // Only the low 16 bits count. If they are zero, a free number has to be found and its file
    // created; otherwise the name is built without touching the disk.
    unsigned number = uUnique & 0xFFFF;
    bool create = number == 0;
    // Process id and counter spread the starting points: pid 1000 with the counter at 0 gives
    // 31000, so the first try ends in 7918.TMP.
    if (create)
        number = (static_cast<unsigned>(getpid()) * 31 + gTempCounter.fetch_add(1)) & 0xFFFF;
    for (unsigned tries = 0; tries < 0x10000; ++tries, number = (number + 1) & 0xFFFF) {
        // Zero is the failure result, so it cannot serve as a file number.
        if (number == 0) continue;
        char name[16];
        std::snprintf(name, sizeof name, "%X.TMP", number);
        std::string path = folder + name;
        std::u16string wide = NameToUtf16(path);
        if (wide.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        if (create) {
            int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            // O_EXCL makes check and creation one step, so a name that is already taken simply
            // leads to the next number.
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) {
                SetLastError(errno == ENOENT ? ERROR_DIRECTORY : ErrorFromErrno(errno));
                return 0;
            }
            close(fd);
        }
        CopyWide(wide, lpTempFileName, MAX_PATH);
        return number;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR lpFilename, DWORD nSize) {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n < 0) {
        FailErrno(errno);
        return 0;
    }
    std::u16string path = NameToUtf16(std::string(buffer, static_cast<size_t>(n)));
    if (nSize == 0 || !lpFilename) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A path that is too long is cut to nSize - 1 characters plus a terminator, and nSize is
    // returned: with nSize 20, 19 characters are stored.
    if (path.size() >= nSize) {
        path.copy(lpFilename, nSize - 1);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    CopyWide(path, lpFilename, nSize);
    return static_cast<DWORD>(path.size());
}
