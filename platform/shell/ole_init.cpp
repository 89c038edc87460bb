/*
 * Provides COM and OLE start-up counting and the task memory allocator. Each thread has its own
 * Apartment, where OleInitialize also takes a COM count and OleUninitialize gives it back, so
 * successful calls have to be paired on the same thread. The allocator is one process-wide object
 * that records the size of every block it hands out, and CoTaskMemAlloc, CoTaskMemFree and
 * CoGetMalloc all lead to it.
 */
#include "platform/winole.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Apartment {
    unsigned comCount = 0;
    DWORD model = 0;
    unsigned oleCount = 0;
};

thread_local Apartment t_apartment;

// The task allocator: one object for the process, never deleted.
class TaskMalloc final : public IMalloc {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IMalloc) {
            *ppv = static_cast<IMalloc*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // Lowers the count but never below one, since the object is never deleted. A failed
        // exchange reloads the current count and tries again; a count of 3 becomes 2 and returns
        // 2, while a count of 1 stays 1.
        ULONG now = references_.load();
        while (now > 1 && !references_.compare_exchange_weak(now, now - 1)) {
        }
        return now > 1 ? now - 1 : 1;
    }
    void* Alloc(SIZE_T cb) override {
        // A zero-byte request still gets a real, unique block, but its recorded size is 0.
        void* block = std::malloc(cb ? cb : 1);
        if (!block) return nullptr;
        std::lock_guard lock(mutex_);
        sizes_[block] = cb;
        return block;
    }
    void* Realloc(void* pv, SIZE_T cb) override {
        if (!pv) return Alloc(cb);
        if (cb == 0) {
            // Free takes the mutex itself, so this call has to come before the lock below.
            Free(pv);
            return nullptr;
        }
        std::lock_guard lock(mutex_);
        auto found = sizes_.find(pv);
        if (found == sizes_.end()) return nullptr;
        // The lock is held across realloc because the old address may be reused at once: another
        // thread's Alloc can then record that address only after the old entry is erased. If
        // realloc fails, the old block and its entry stay valid.
        void* block = std::realloc(pv, cb);
        if (!block) return nullptr;
        sizes_.erase(found);
        sizes_[block] = cb;
        return block;
    }
    void Free(void* pv) override {
        if (!pv) return;
        std::lock_guard lock(mutex_);
        // Only addresses found in the table are freed; a foreign or already freed pointer is
        // ignored.
        if (sizes_.erase(pv)) std::free(pv);
    }
    SIZE_T GetSize(void* pv) override {
        std::lock_guard lock(mutex_);
        auto found = sizes_.find(pv);
        return found == sizes_.end() ? static_cast<SIZE_T>(-1) : found->second;
    }
    int DidAlloc(void* pv) override {
        std::lock_guard lock(mutex_);
        return sizes_.count(pv) ? 1 : 0;
    }
    void HeapMinimize() override {}

private:
    std::atomic<ULONG> references_{1};
    std::mutex mutex_;
    std::unordered_map<void*, SIZE_T> sizes_;
};

TaskMalloc& TheMalloc() {
    // Allocated once and never destroyed, so blocks can still be freed while static objects are
    // being torn down.
    static TaskMalloc* malloc = new TaskMalloc;
    return *malloc;
}

} // namespace

HRESULT CoInitializeEx(LPVOID, DWORD dwCoInit) {
    const DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
    Apartment& apartment = t_apartment;
    // A call with another threading model fails without adding to the count, so it must not be
    // paired with CoUninitialize.
    if (apartment.comCount > 0 && apartment.model != model) return RPC_E_CHANGED_MODE;
    if (apartment.comCount++ == 0) {
        apartment.model = model;
        return S_OK;
    }
    return S_FALSE;
}

HRESULT CoInitialize(LPVOID pvReserved) {
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    if (t_apartment.comCount > 0) --t_apartment.comCount;
}

HRESULT OleInitialize(LPVOID) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com)) return com;
    // S_OK needs both counts to have been zero: after an earlier CoInitialize, the first
    // OleInitialize on the thread returns S_FALSE.
    return (t_apartment.oleCount++ == 0 && com == S_OK) ? S_OK : S_FALSE;
}

void OleUninitialize() {
    // Without this check, a surplus call would take away a COM count that a plain CoInitialize had
    // earned.
    if (t_apartment.oleCount == 0) return;
    --t_apartment.oleCount;
    CoUninitialize();
}

HRESULT CoGetMalloc(DWORD dwMemContext, IMalloc** ppMalloc) {
    if (!ppMalloc) return E_POINTER;
    *ppMalloc = nullptr;
    if (dwMemContext != MEMCTX_TASK) return E_INVALIDARG;
    TheMalloc().AddRef();
    *ppMalloc = &TheMalloc();
    return S_OK;
}

LPVOID CoTaskMemAlloc(SIZE_T cb) {
    return TheMalloc().Alloc(cb);
}
void CoTaskMemFree(LPVOID pv) {
    TheMalloc().Free(pv);
}

HRESULT CoLockObjectExternal(IUnknown* pUnk, BOOL fLock, BOOL) {
    if (!pUnk) return E_INVALIDARG;
    if (fLock)
        pUnk->AddRef();
    else
        pUnk->Release();
    return S_OK;
}
