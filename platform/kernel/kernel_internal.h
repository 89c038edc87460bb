// Helpers shared by the kernel sources of the layer (not for other layers).
#pragma once

#include "platform/winerror.h"
#include "platform/wintypes.h"

#include <cstdint>
#include <string>

namespace ykernel {

// errno -> Win32 error code; FailErrno stores it as the last error.
DWORD ErrorFromErrno(int err);
void FailErrno(int err);
// ENOENT answers ERROR_PATH_NOT_FOUND when the folder of the path is missing.
DWORD ErrorForPath(int err, const std::string& path);
void FailPath(int err, const std::string& path);

// UTF-16 <-> UTF-8 for paths and names. Bytes that are not UTF-8 travel as
// the lone surrogates U+DC80..U+DCFF, so every native name survives.
std::string PathToUtf8(LPCWSTR path);
std::u16string NameToUtf16(const std::string& name);
// Copies with a terminating NUL; false when it does not fit.
bool CopyWide(const std::u16string& text, WCHAR* out, size_t capacity);

// FILETIME counts from Unix times.
std::uint64_t FileTimeFromUnix(std::int64_t seconds, long nanoseconds);
FILETIME SplitFileTime(std::uint64_t value);
std::uint64_t JoinFileTime(const FILETIME& ft);

// Critical sections of the layer: a thread suspended by SuspendThread is
// stopped only outside them (the suspension is deferred to their end).
class SuspendGuard {
public:
    SuspendGuard();
    ~SuspendGuard();
    SuspendGuard(const SuspendGuard&) = delete;
    SuspendGuard& operator=(const SuspendGuard&) = delete;
};

// Folder of per-user runtime objects (mutex names), created mode 0700.
std::string RuntimeFolder();

} // namespace ykernel
