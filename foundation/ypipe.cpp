/*
 * Lets a pipe handle be used as a YFile and its waiting bytes be inspected before they are read.
 */
#include "foundation/ypipe.h"

#include "platform/winprocess.h"

YPipe::~YPipe() {
    Close();
}

void YPipe::Attach(void* handle) {
    Close();
    AttachHandle(handle, false);
    SetFlag(kSeekable | kSizable, true);
    SetSucceeded();
}

int YPipe::Peek(YStr& s) {
    DWORD copied = 0;
    DWORD available = 0;
    void* buffer = s.Capacity() > 0 ? s.Data() : nullptr;
    const DWORD room = buffer ? static_cast<DWORD>(s.Capacity()) : 0;
    if (!IsOpen() || !PeekNamedPipe(Handle(), buffer, room, &copied, &available, nullptr))
        return -1;
    // With no capacity nothing is copied, and the string keeps its length while the count is still
    // returned.
    if (copied != 0) s.SetLength(static_cast<int>(copied));
    return static_cast<int>(available);
}
