/*
 * Wraps Win32 handles in owners that close what they hold on destruction and before they take a
 * new one. A thread passes itself to its start routine, which calls Run and then clears running;
 * closing its handle does not stop it, so the object must outlive the routine. Shared memory keeps
 * a mapping and at most one view, and unmaps the view before it closes the mapping.
 */
#include "foundation/yhandle.h"

#include "platform/winkernel.h"
#include "platform/winole.h"

YHandle::~YHandle() {
    YHandle::Close();
}

int YHandle::Close() {
    if (!handle_) return 0;
    const int result = CloseHandle(handle_);
    handle_ = nullptr;
    return result;
}

void YHandle::Attach(HANDLE handle) {
    Close();
    handle_ = handle;
}

bool YHandle::WaitForever() {
    if (!handle_) return false;
    return WaitForSingleObject(handle_, INFINITE) != WAIT_OBJECT_0;
}

bool YHandle::Wait(int milliseconds) {
    if (!handle_ || milliseconds < 0) return true;
    return WaitForSingleObject(handle_, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
}

YThread::~YThread() {
    YThread::Close();
}

int YThread::Close() {
    threadId = 0;
    return YHandle::Close();
}

void YThread::Run() {}

bool YThread::Start(bool suspended) {
    Close();
    DWORD id = 0;
    // Set before CreateThread, because the new thread may end and clear it before the call
    // returns; setting it later could leave it true for good.
    running = true;
    HANDLE h =
        CreateThread(nullptr, 0, YThread_StartRoutine, this, suspended ? CREATE_SUSPENDED : 0, &id);
    if (!h) {
        running = false;
        return false;
    }
    handle_ = h;
    threadId = id;
    return true;
}

DWORD YThread_StartRoutine(void* parameter) {
    if (!parameter) return 0;
    auto* thread = static_cast<YThread*>(parameter);
    // CoUninitialize must pair with a successful CoInitializeEx, hence the stored result.
    const bool com = thread->initCom && CoInitializeEx(nullptr, thread->comFlags) >= 0;
    thread->Run();
    thread->running = false;
    if (com) CoUninitialize();
    return 0;
}

YShMem::~YShMem() {
    YShMem::Close();
}

void YShMem::Unmap() {
    if (view_) UnmapViewOfFile(view_);
    view_ = nullptr;
}

void YShMem::Close() {
    if (!mapping_) return;
    Unmap();
    CloseHandle(mapping_);
    mapping_ = nullptr;
}

void YShMem::Attach(HANDLE mapping, std::uint32_t viewAccess, int viewSize) {
    Close();
    mapping_ = mapping;
    access_ = viewAccess;
    size_ = viewSize;
}

bool YShMem::Map() {
    Unmap();
    if (!mapping_) return false;
    const int bytes = size_ >= 1 && size_ <= 15 ? size_ : 16;
    view_ = MapViewOfFile(mapping_, access_, 0, 0, static_cast<SIZE_T>(bytes));
    return view_ != nullptr;
}
