/*
 * Wraps one kernel file handle, with null standing for closed. OpenMode turns the mode string into
 * access and creation flags, and the other methods pass straight to the kernel and report failure
 * as -1. The free functions work on paths alone and open no YRawFile.
 */
#include "foundation/yrawfile.h"

#include "foundation/ymem.h"
#include "platform/winkernel.h"

#include <cstring>

namespace {

struct OpenRule {
    DWORD access;
    DWORD creation;
    bool toEnd;
};

OpenRule RuleOf(const char* mode) {
    if (std::strcmp(mode, "c") == 0) return {GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, false};
    if (std::strcmp(mode, "a") == 0) return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, true};
    if (std::strcmp(mode, "wc") == 0) return {GENERIC_WRITE, OPEN_ALWAYS, false};
    // Any other mode string, "r" included, opens an existing file for reading.
    return {GENERIC_READ, OPEN_EXISTING, false};
}

} // namespace

bool YRawFile::OpenMode(const char* mode, const YStr& path) {
    // The old file is closed before anything can fail, so a failed open leaves the object closed.
    Close();
    if (path.Length() == 0) return false;
    const OpenRule rule = RuleOf(mode ? mode : "r");
    YMem wide;
    wide.SetWide(path);
    HANDLE h = CreateFileW(wide.WideCStr(), rule.access, FILE_SHARE_READ, nullptr, rule.creation,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null and would make IsOpen
    // true if stored.
    if (h == INVALID_HANDLE_VALUE || !h) return false;
    handle_ = h;
    if (rule.toEnd && Seek(0, 2) < 0) Close();
    return IsOpen();
}

void YRawFile::Close() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
}

HANDLE YRawFile::Detach() {
    HANDLE h = handle_;
    // Clearing the member keeps the destructor from closing a handle that the caller must now
    // close.
    handle_ = nullptr;
    return h;
}

int YRawFile::Read(void* buffer, int n) {
    DWORD got = 0;
    if (!handle_ || n <= 0 || !ReadFile(handle_, buffer, static_cast<DWORD>(n), &got, nullptr))
        return -1;
    // A successful read of zero bytes is the end of the file. Fewer than n bytes may arrive, so
    // callers must use the count.
    return got == 0 ? -1 : static_cast<int>(got);
}

int YRawFile::Write(const void* bytes, int n) {
    DWORD put = 0;
    if (!handle_ || n < 0 || !WriteFile(handle_, bytes, static_cast<DWORD>(n), &put, nullptr))
        return -1;
    return static_cast<int>(put);
}

std::int64_t YRawFile::Seek(std::int64_t offset, int origin) {
    if (!handle_) return -1;
    LARGE_INTEGER distance{};
    LARGE_INTEGER position{};
    distance.QuadPart = offset;
    // Origins 0, 1 and 2 equal FILE_BEGIN, FILE_CURRENT and FILE_END, so no translation is needed.
    if (!SetFilePointerEx(handle_, distance, &position, static_cast<DWORD>(origin))) return -1;
    return position.QuadPart;
}

std::int64_t YRawFile::GetSize() {
    LARGE_INTEGER size{};
    if (!handle_ || !GetFileSizeEx(handle_, &size)) return -1;
    return size.QuadPart;
}

bool YRawFile_Exists(const YStr& path) {
    if (path.Length() == 0) return false;
    YMem wide;
    wide.SetWide(path);
    // Folders have attributes too, so they count as existing.
    return GetFileAttributesW(wide.WideCStr()) != INVALID_FILE_ATTRIBUTES;
}

bool YRawFile_Delete(const YStr& path) {
    if (path.Length() == 0) return false;
    YMem wide;
    wide.SetWide(path);
    return DeleteFileW(wide.WideCStr()) != 0;
}

bool YRawFile_CreateTemp(YStr& name) {
    name.Clear();
    char16_t folder[MAX_PATH + 1] = {};
    char16_t file[MAX_PATH + 16] = {};
    const DWORD n = GetTempPathW(MAX_PATH, folder);
    if (n == 0 || n > MAX_PATH) return false;
    // The number 0 makes the system pick a unique name and create the file, which reserves it;
    // removing it is left to the caller.
    if (GetTempFileNameW(folder, u"~", 0, file) == 0) return false;
    name.SetWideACP(file);
    return name.Length() > 0;
}
