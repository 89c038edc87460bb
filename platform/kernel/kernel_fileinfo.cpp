/*
 * Turns Linux statx results into the Win32 view of a file: attributes, times, size, device, inode
 * and link count. QueryPath and QueryFd differ only in how they reach the file; both hand the
 * result to one fill step, so a path and a descriptor are described by the same rules.
 * GetFileInformationByHandle resolves a handle to its descriptor, queries that and splits the
 * 64-bit values into Win32 halves.
 */
#include "platform/kernel/kernel_fileobj.h"
#include "platform/kernel/kernel_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace ykernel {

namespace {

FILETIME FromStamp(const struct statx_timestamp& stamp) {
    return SplitFileTime(FileTimeFromUnix(stamp.tv_sec, stamp.tv_nsec));
}

bool Hidden(const std::string& name) {
    size_t slash = name.find_last_of('/');
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    // ".git" is hidden, while ".", ".." and an empty name are not.
    return last.size() > 1 && last[0] == '.' && last != "..";
}

void Fill(const struct statx& st, const std::string& name, FileInfo* info) {
    DWORD attributes = 0;
    if (S_ISDIR(st.stx_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
    // Only the owner's write bit counts, not whether the calling process may write.
    if (!(st.stx_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (Hidden(name)) attributes |= FILE_ATTRIBUTE_HIDDEN;
    info->attributes = attributes;
    info->size = S_ISDIR(st.stx_mode) ? 0 : st.stx_size;
    info->accessed = FromStamp(st.stx_atime);
    info->written = FromStamp(st.stx_mtime);
    // Not every filesystem records a birth time; the mask tells, and the write time stands in.
    info->created = (st.stx_mask & STATX_BTIME) ? FromStamp(st.stx_btime) : info->written;
    // Major 8 with minor 0x123 gives 0x100823: the minor's low byte stays at the bottom and its
    // higher bits move above the major.
    info->device =
        (st.stx_dev_minor & 0xFFu) | (st.stx_dev_major << 8) | ((st.stx_dev_minor & ~0xFFu) << 12);
    info->inode = st.stx_ino;
    info->links = st.stx_nlink;
}

constexpr unsigned kMask = STATX_BASIC_STATS | STATX_BTIME;

} // namespace

bool QueryPath(const std::string& path, FileInfo* info) {
    struct statx st;
    // The second call describes the link itself when its target cannot be reached.
    if (statx(AT_FDCWD, path.c_str(), 0, kMask, &st) != 0 &&
        statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, kMask, &st) != 0)
        return false;
    Fill(st, path, info);
    return true;
}

bool QueryFd(int fd, const std::string& name, FileInfo* info) {
    struct statx st;
    if (statx(fd, "", AT_EMPTY_PATH, kMask, &st) != 0) return false;
    Fill(st, name, info);
    return true;
}

} // namespace ykernel

using namespace ykernel;

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation) {
    auto file = LookupFile(hFile);
    if (!file) return FALSE;
    if (!lpFileInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FileInfo info;
    if (!QueryFd(file->Fd(), {}, &info)) {
        FailErrno(errno);
        return FALSE;
    }
    BY_HANDLE_FILE_INFORMATION& out = *lpFileInformation;
    out.dwFileAttributes = info.attributes;
    out.ftCreationTime = info.created;
    out.ftLastAccessTime = info.accessed;
    out.ftLastWriteTime = info.written;
    out.dwVolumeSerialNumber = info.device;
    out.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    out.nFileSizeLow = static_cast<DWORD>(info.size);
    out.nNumberOfLinks = info.links;
    out.nFileIndexHigh = static_cast<DWORD>(info.inode >> 32);
    out.nFileIndexLow = static_cast<DWORD>(info.inode);
    return TRUE;
}
