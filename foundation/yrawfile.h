// An unbuffered file over one kernel handle, opened by a short mode string,
// with the few path services the instance lock and the pack container use.
#pragma once

#include "foundation/ystr.h"
#include "platform/wintypes.h"

#include <cstdint>

class YRawFile {
public:
    YRawFile() = default;
    ~YRawFile() { Close(); }
    YRawFile(const YRawFile&) = delete;
    YRawFile& operator=(const YRawFile&) = delete;

    // "r" read an existing file; "wc" write, create when missing, never
    // truncate; "c" read and write, always recreated; "a" read and write an
    // existing file from its end. Reading is shared, writing never.
    bool OpenMode(const char* mode, const YStr& path);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    HANDLE GetHandle() const { return handle_; }
    // Hands the handle over to the caller; the object is closed afterwards.
    HANDLE Detach();

    // Bytes read, or -1 at the end of the file or on failure.
    int Read(void* buffer, int n);
    // Bytes written, or -1 on failure.
    int Write(const void* bytes, int n);
    // New position, or -1 on failure. Origin 0 start, 1 current, 2 end.
    std::int64_t Seek(std::int64_t offset, int origin);
    std::int64_t Tell() { return Seek(0, 1); }
    // The file size, -1 on failure.
    std::int64_t GetSize();

private:
    HANDLE handle_ = nullptr;
};

bool YRawFile_Exists(const YStr& path);
bool YRawFile_Delete(const YStr& path);
// Reserves a new empty file in the temporary folder; name is empty on failure.
bool YRawFile_CreateTemp(YStr& name);
