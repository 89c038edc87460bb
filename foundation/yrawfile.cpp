#include "foundation/yrawfile.h"

#include "foundation/ymem.h"
#include "platform/winkernel.h"

bool YRawFile_Exists(const YStr& path) {
    if (path.Length() == 0) return false;
    YMem wide;
    wide.SetWide(path);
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
    if (GetTempFileNameW(folder, u"~", 0, file) == 0) return false;
    name.SetWideACP(file);
    return name.Length() > 0;
}
