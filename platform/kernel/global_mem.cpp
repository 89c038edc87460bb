/*
 * Keeps global memory blocks behind checked handles. Allocation puts a block into one process-wide
 * table, later calls find it there by handle, and the block's own mutex guards its size, flags and
 * lock count. The handle stays the same when a resize replaces the storage, so the address has to
 * be asked for with a lock. Once a block is marked as owned by the system, free and resize
 * requests through the ordinary calls are refused, and GlobalFreeOwned takes it out of the table.
 */
#include "platform/kernel/handles.h"
#include "platform/winerror.h"
#include "platform/winglobal.h"

#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct GlobalBlock {
    std::unique_ptr<BYTE[]> bytes;
    SIZE_T size = 0;
    UINT flags = 0;
    // Outstanding GlobalLock calls; while it is not zero, GlobalReAlloc refuses to replace the
    // storage.
    unsigned lockCount = 0;
    bool ownedBySystem = false;
    std::mutex mutex;
};

yplat::HandleTable<GlobalBlock>& Blocks() {
    static yplat::HandleTable<GlobalBlock> table(yplat::HandleKind::Global);
    return table;
}

std::shared_ptr<GlobalBlock> Find(HGLOBAL hMem) {
    auto block = Blocks().Get(hMem);
    if (!block) SetLastError(ERROR_INVALID_HANDLE);
    return block;
}

// Storage of at least one byte so that an empty block still locks to a pointer.
std::unique_ptr<BYTE[]> NewStorage(SIZE_T size) {
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[size ? size : 1]);
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    if (dwBytes > kGlobalMaxBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto block = std::make_shared<GlobalBlock>();
    block->bytes = NewStorage(dwBytes);
    if (!block->bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Clears at least one byte, matching the minimum that NewStorage allocates for an empty block.
    if (uFlags & GMEM_ZEROINIT) std::memset(block->bytes.get(), 0, dwBytes ? dwBytes : 1);
    block->size = dwBytes;
    block->flags = uFlags & (GMEM_MOVEABLE | GMEM_DDESHARE);
    HGLOBAL handle = Blocks().Add(std::move(block));
    if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

LPVOID GlobalLock(HGLOBAL hMem) {
    auto block = Find(hMem);
    if (!block) return nullptr;
    std::lock_guard lock(block->mutex);
    // The count stops at GMEM_LOCKCOUNT, because GlobalFlags returns it in the bits below the
    // flags and a larger value would spill into them.
    if (block->lockCount < GMEM_LOCKCOUNT) ++block->lockCount;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    auto block = Find(hMem);
    if (!block) return FALSE;
    std::lock_guard lock(block->mutex);
    if (block->lockCount == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->lockCount == 0) {
        // The last unlock also returns FALSE, so the cleared error code is what tells it from a
        // failed call.
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
    auto block = Find(hMem);
    if (!block) return 0;
    std::lock_guard lock(block->mutex);
    return block->size;
}

UINT GlobalFlags(HGLOBAL hMem) {
    auto block = Find(hMem);
    if (!block) return GMEM_INVALID_HANDLE;
    std::lock_guard lock(block->mutex);
    return (block->flags & GMEM_DDESHARE) | block->lockCount;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    auto block = Find(hMem);
    if (!block) return hMem;
    {
        std::lock_guard lock(block->mutex);
        if (block->ownedBySystem) {
            SetLastError(ERROR_INVALID_HANDLE);
            return hMem;
        }
    }
    // The table drops its reference, while the local shared pointer keeps the block alive until
    // this function returns.
    Blocks().Remove(hMem);
    return nullptr;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
    auto block = Find(hMem);
    if (!block) return nullptr;
    std::lock_guard lock(block->mutex);
    if (block->ownedBySystem) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (uFlags & GMEM_MODIFY) {
        // With GMEM_MODIFY the size is ignored and only the moveable flag changes, which is why
        // this works on a locked block too.
        block->flags = (block->flags & ~UINT{GMEM_MOVEABLE}) | (uFlags & GMEM_MOVEABLE);
        return hMem;
    }
    if (block->lockCount != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (dwBytes > kGlobalMaxBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto storage = NewStorage(dwBytes);
    if (!storage) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Growing from 10 to 16 bytes keeps 10 and, with GMEM_ZEROINIT, clears bytes 10 to 15;
    // shrinking to 4 keeps the first 4.
    const SIZE_T kept = dwBytes < block->size ? dwBytes : block->size;
    std::memcpy(storage.get(), block->bytes.get(), kept);
    if ((uFlags & GMEM_ZEROINIT) && dwBytes > kept)
        std::memset(storage.get() + kept, 0, dwBytes - kept);
    block->bytes = std::move(storage);
    block->size = dwBytes;
    return hMem;
}

namespace yplat {

bool GlobalTakeOwnership(HGLOBAL hMem) {
    auto block = Blocks().Get(hMem);
    if (!block) return false;
    std::lock_guard lock(block->mutex);
    block->ownedBySystem = true;
    return true;
}

void GlobalFreeOwned(HGLOBAL hMem) {
    Blocks().Remove(hMem);
}

HGLOBAL GlobalFromBytes(const void* data, SIZE_T size) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!handle) return nullptr;
    auto block = Blocks().Get(handle);
    // A zero size skips the copy, so data may be null then.
    if (size) std::memcpy(block->bytes.get(), data, size);
    return handle;
}

bool IsGlobalHandle(HGLOBAL hMem) {
    return Blocks().Contains(hMem);
}

} // namespace yplat
