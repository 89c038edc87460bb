/*
 * Holds the last error code and translates errno values into Windows codes. The translation is a
 * table search, with an extra check of the file system for paths, because ENOENT alone does not
 * say whether the file or its folder is missing. The Fail functions translate and store the code
 * in one step.
 */
#include "platform/kernel/kernel_internal.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Each thread has its own code, so a failure on one thread does not disturb another.
thread_local DWORD tLastError = ERROR_SUCCESS;

struct ErrnoCode {
    int err;
    DWORD code;
};

constexpr ErrnoCode kCodes[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {EEXIST, ERROR_FILE_EXISTS},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EBUSY, ERROR_BUSY},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {EPIPE, ERROR_NO_DATA},
    {EAGAIN, ERROR_LOCK_VIOLATION},
    {EIO, ERROR_IO_DEVICE},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    {EFBIG, ERROR_FILE_TOO_LARGE},
    {ESPIPE, ERROR_INVALID_FUNCTION},
    {ETIMEDOUT, ERROR_TIMEOUT},
    {ENOEXEC, ERROR_BAD_EXE_FORMAT},
    {ENOSYS, ERROR_NOT_SUPPORTED},
    {EOPNOTSUPP, ERROR_NOT_SUPPORTED},
    {EILSEQ, ERROR_NO_UNICODE_TRANSLATION},
};

bool FolderExists(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;
    // For /a/b/c.txt this checks /a/b, and for /c.txt the root; a bare name lies in the current
    // folder and passes above.
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

DWORD GetLastError() {
    return tLastError;
}

void SetLastError(DWORD dwErrCode) {
    tLastError = dwErrCode;
}

namespace ykernel {

DWORD ErrorFromErrno(int err) {
    for (const ErrnoCode& entry : kCodes)
        if (entry.err == err) return entry.code;
    // Any value that is not in the table, zero included, ends up here.
    return ERROR_GEN_FAILURE;
}

void FailErrno(int err) {
    SetLastError(ErrorFromErrno(err));
}

DWORD ErrorForPath(int err, const std::string& path) {
    // The folder check calls stat, which may change errno, so callers hand the original value in
    // as err.
    if (err == ENOENT && !FolderExists(path)) return ERROR_PATH_NOT_FOUND;
    return ErrorFromErrno(err);
}

void FailPath(int err, const std::string& path) {
    SetLastError(ErrorForPath(err, path));
}

} // namespace ykernel
