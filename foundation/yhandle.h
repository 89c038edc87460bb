// Owners of kernel objects: waitable handles, mutexes, threads and views of
// named file mappings.
#pragma once

#include "platform/wintypes.h"

#include <cstdint>

// Any waitable kernel handle; null when none is held.
class YHandle {
public:
    YHandle() = default;
    virtual ~YHandle();
    YHandle(const YHandle&) = delete;
    YHandle& operator=(const YHandle&) = delete;

    // Closes a held handle and forgets it; the close result (0 with no handle).
    virtual int Close();
    // Closes what was held, then takes the handle.
    virtual void Attach(HANDLE handle);
    virtual HANDLE GetHandle() const { return handle_; }
    // False when the object was signalled; true for a failed or abandoned wait.
    // False as well with no handle.
    virtual bool WaitForever();
    // True with no handle or a negative time; otherwise true only when the
    // object was signalled within the time.
    virtual bool Wait(int milliseconds);

protected:
    HANDLE handle_ = nullptr;
};

class YMutex : public YHandle {};

// A thread running YThread::Run. The object must outlive the thread.
class YThread : public YHandle {
public:
    ~YThread() override;
    // Also forgets the thread id.
    int Close() override;
    // The thread's work; empty here.
    virtual void Run();

    // Starts the thread (YThread_StartRoutine with this object); false when
    // the system refuses.
    bool Start(bool suspended = false);

    std::uint32_t threadId = 0;
    volatile bool running = false;
    bool initCom = false;
    std::uint32_t comFlags = 0;
};

// Thread entry: runs the YThread passed as parameter.
DWORD YThread_StartRoutine(void* thread);

// A view of a named file mapping.
class YShMem {
public:
    YShMem() = default;
    virtual ~YShMem();
    YShMem(const YShMem&) = delete;
    YShMem& operator=(const YShMem&) = delete;

    // Unmaps and closes a held mapping.
    virtual void Close();
    // Maps a view of the stored size (1 to 15 bytes, else 16) from offset 0.
    bool Map();
    // Takes a mapping handle with the view access and size to map later.
    void Attach(HANDLE mapping, std::uint32_t viewAccess, int viewSize);
    void* View() const { return view_; }
    HANDLE GetHandle() const { return mapping_; }

private:
    void Unmap();

    HANDLE mapping_ = nullptr;
    void* view_ = nullptr;
    std::uint32_t access_ = 0;
    int size_ = 0;
};
