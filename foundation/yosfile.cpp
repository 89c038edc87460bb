/*
 * Wraps Win32 calls for paths, environment values, folders and file writing, using UTF-16 strings.
 * Its main job is replacing a file without exposing a half-written one: Begin opens a temporary
 * file and Write fills it, or Adopt takes over a finished file, and then Commit flushes, closes
 * and installs it over the target. A non-empty temp_ marks a replacement still pending, and Abort
 * deletes that file. Once a write has failed, the replacement can no longer be committed.
 */
#include "foundation/yosfile.h"

#include "foundation/yleftover.h"
#include "foundation/ystr.h"
#include "platform/winenv.h"
#include "platform/winkernel.h"

#include <string>

namespace {

// Others may read the file while it is open but not write, rename or delete it. Failure is
// INVALID_HANDLE_VALUE, not null, so callers that keep the handle convert it.
HANDLE Open(const std::u16string& path, DWORD access, DWORD disposition) {
    return CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), access, FILE_SHARE_READ, nullptr,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAll(HANDLE file, const void* bytes, int n) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    while (n > 0) {
        DWORD written = 0;
        // WriteFile may take fewer bytes than asked, hence the loop; a write of zero bytes counts
        // as failure, or the loop might not end.
        if (!WriteFile(file, p, static_cast<DWORD>(n), &written, nullptr) || written == 0)
            return false;
        p += written;
        n -= static_cast<int>(written);
    }
    return true;
}

} // namespace

std::u16string YOsPath_FromStr(const YStr& path) {
    YMem wide;
    const int units = wide.SetWide(path);
    const char16_t* text = wide.WideCStr();
    return text ? std::u16string(text, static_cast<size_t>(units)) : std::u16string();
}

void YOsPath_ToStr(const std::u16string& path, YStr& out) {
    out.SetWideACP(path.c_str());
}

std::u16string YOsPath_Executable() {
    WCHAR buffer[4096];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
    // A path too long for the buffer is cut off and reported with the full buffer size, so that
    // result is refused as well.
    if (n == 0 || n >= 4096) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), n);
}

std::u16string YOsEnv_Get(const char16_t* name) {
    const auto* wname = reinterpret_cast<LPCWSTR>(name);
    // This call counts the terminator and the later one does not: a value of "abc" gives 4 here
    // and 3 there.
    const DWORD size = GetEnvironmentVariableW(wname, nullptr, 0);
    if (size == 0) return {};
    std::u16string value(size, u'\0');
    const DWORD n = GetEnvironmentVariableW(wname, reinterpret_cast<LPWSTR>(value.data()), size);
    // The value grew between the two calls and did not fit.
    if (n >= size) return {};
    value.resize(n);
    return value;
}

std::u16string YOsEnv_Folder(const char16_t* variable, const char16_t* homeTail) {
    std::u16string value = YOsEnv_Get(variable);
    if (!value.empty() && value[0] == u'/') return value;
    std::u16string home = YOsEnv_Get(u"HOME");
    if (home.empty() || home[0] != u'/') return {};
    // Trims "/srv/app//" to "/srv/app", so homeTail has to bring its own leading slash. A lone "/"
    // is kept.
    while (home.size() > 1 && home.back() == u'/')
        home.pop_back();
    return home + homeTail;
}

std::u16string YOsPath_Final(const std::u16string& path) {
    const auto* wide = reinterpret_cast<LPCWSTR>(path.c_str());
    std::u16string final(MAX_PATH, u'\0');
    DWORD n = YKernel_FinalPath(wide, reinterpret_cast<LPWSTR>(final.data()), MAX_PATH);
    // A result this large is taken as the buffer size needed for one more try.
    if (n >= MAX_PATH) {
        final.assign(n, u'\0');
        n = YKernel_FinalPath(wide, reinterpret_cast<LPWSTR>(final.data()), n);
    }
    // When no final path can be had, the caller gets its own path back.
    if (n == 0 || n >= final.size()) return path;
    final.resize(n);
    return final;
}

bool YOsPath_IsFolder(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.c_str()));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool YOsDir_CreatePath(const std::u16string& path) {
    if (path.empty() || path[0] != u'/') return false;
    // The search starts after the root slash, so "/a/b/c" is handled as "/a", "/a/b" and then the
    // whole path.
    for (size_t slash = path.find(u'/', 1);; slash = path.find(u'/', slash + 1)) {
        const std::u16string level = path.substr(0, slash);
        // The folder is checked again after a failed create, because another process may have made
        // it in the meantime.
        if (!level.empty() && !YOsPath_IsFolder(level) &&
            !CreateDirectoryW(reinterpret_cast<LPCWSTR>(level.c_str()), nullptr) &&
            !YOsPath_IsFolder(level))
            return false;
        if (slash == std::u16string::npos) return true;
    }
}

bool YOsFile_Append(const std::u16string& path, const void* bytes, int n) {
    HANDLE file = Open(path, GENERIC_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) return false;
    // A newly opened handle starts at offset 0, where a write would overwrite the existing
    // contents.
    bool ok = SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER;
    ok = ok && WriteAll(file, bytes, n);
    CloseHandle(file);
    return ok;
}

YReplaceFile::~YReplaceFile() {
    Abort();
}

bool YReplaceFile::Begin(const std::u16string& target) {
    Abort();
    target_ = YOsPath_Final(target);
    replaced_ = false;
    error_ = 0;
    // The new file belongs beside the target because ReplaceFileW cannot work across volumes.
    temp_ = YFile_NewBeside(target_, u".tmp");
    handle_ = Open(temp_, GENERIC_WRITE, CREATE_ALWAYS);
    if (handle_ == INVALID_HANDLE_VALUE) {
        error_ = GetLastError();
        handle_ = nullptr;
        // Without this, a later Abort would delete a file that this object never opened.
        temp_.clear();
        return false;
    }
    failed_ = false;
    return true;
}

// On success the finished file belongs to this object, and Abort or the destructor deletes it
// unless it is committed. If it cannot be found, temp_ stays empty.
bool YReplaceFile::Adopt(const std::u16string& finished, const std::u16string& target) {
    Abort();
    target_ = YOsPath_Final(target);
    replaced_ = false;
    failed_ = false;
    error_ = 0;
    if (GetFileAttributesW(reinterpret_cast<LPCWSTR>(finished.c_str())) ==
        INVALID_FILE_ATTRIBUTES) {
        error_ = GetLastError();
        return false;
    }
    temp_ = finished;
    return true;
}

bool YReplaceFile::Write(const void* bytes, int n) {
    if (!handle_ || failed_) return false;
    if (!WriteAll(handle_, bytes, n)) {
        // Stays set until the next Begin or Adopt, so later writes are refused and Commit fails
        // instead of installing a file with a gap.
        failed_ = true;
        error_ = GetLastError();
    }
    return !failed_;
}

bool YReplaceFile::Commit() {
    if (temp_.empty()) return false;
    // Flushing comes first, so that the target's name is not given to data that may not have
    // reached the disk. On failure the new file is deleted, unless it has already taken the
    // target's place.
    if (!FlushNewVersion() || !Install()) {
        if (replaced_)
            temp_.clear();
        else
            Abort();
        return false;
    }
    temp_.clear();
    return true;
}

bool YReplaceFile::FlushNewVersion() {
    // An adopted file has no handle yet, and FlushFileBuffers needs one with write access.
    if (!handle_) {
        handle_ = Open(temp_, GENERIC_WRITE, OPEN_EXISTING);
        if (handle_ == INVALID_HANDLE_VALUE) {
            handle_ = nullptr;
            error_ = GetLastError();
            return false;
        }
    }
    const bool flushed = !failed_ && FlushFileBuffers(handle_);
    // After a failed write, error_ already holds the first cause and is kept.
    if (!failed_ && !flushed) error_ = GetLastError();
    // Closed even after a failure, and before Install, because the open handle's sharing mode
    // would block the rename.
    const bool closed = CloseHandle(handle_);
    if (flushed && !closed) error_ = GetLastError();
    handle_ = nullptr;
    return flushed && closed;
}

bool YReplaceFile::Install() {
    const auto* from = reinterpret_cast<LPCWSTR>(temp_.c_str());
    const auto* to = reinterpret_cast<LPCWSTR>(target_.c_str());
    bool done = ReplaceFileW(to, from, nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr);
    // ReplaceFileW needs an existing target, so a first-time save falls back to a move. The
    // attribute check makes sure that it is the target that is missing and not the new file.
    if (!done && GetLastError() == ERROR_FILE_NOT_FOUND &&
        GetFileAttributesW(to) == INVALID_FILE_ATTRIBUTES)
        done = MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (done) return true;
    // Saved before the attribute check below, which can set an error of its own.
    error_ = GetLastError();
    // A folder that could not be flushed after the rename: the target is new.
    replaced_ = GetFileAttributesW(from) == INVALID_FILE_ATTRIBUTES;
    return false;
}

void YReplaceFile::Abort() {
    // The file has to be closed before it can be deleted.
    Close();
    if (!temp_.empty()) DeleteFileW(reinterpret_cast<LPCWSTR>(temp_.c_str()));
    temp_.clear();
}

void YReplaceFile::Close() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
}
