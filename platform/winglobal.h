// Global memory blocks (GlobalAlloc family) and the thread's last-error value.
// Every block, GMEM_FIXED included, is a handle from a table: the memory is
// reached through GlobalLock only, and a foreign or stale handle is refused.
#pragma once

#include "platform/winerror.h"
#include "platform/wintypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DDESHARE 0x2000
#define GMEM_SHARE GMEM_DDESHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000

#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_NOT_ENOUGH_MEMORY
#define ERROR_NOT_ENOUGH_MEMORY 8L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158L
#endif


// Blocks larger than this are refused (ERROR_NOT_ENOUGH_MEMORY).
constexpr SIZE_T kGlobalMaxBytes = SIZE_T{1} << 30;

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// Null with ERROR_INVALID_HANDLE for a foreign handle.
LPVOID GlobalLock(HGLOBAL hMem);
// TRUE while the block stays locked; FALSE with ERROR_SUCCESS when the count
// reached zero, FALSE with ERROR_NOT_LOCKED when it was not locked.
BOOL GlobalUnlock(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);
UINT GlobalFlags(HGLOBAL hMem);
// Null on success; the handle itself when it could not be freed (foreign,
// or owned by the clipboard).
HGLOBAL GlobalFree(HGLOBAL hMem);
// A locked block is not resized (null, ERROR_INVALID_PARAMETER); GMEM_ZEROINIT
// clears the bytes the block gains.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);

namespace yplat {

// For the clipboard: a block handed over to the system can no longer be freed
// or reallocated by the program; it stays lockable. False for a foreign handle.
bool GlobalTakeOwnership(HGLOBAL hMem);
// Frees a block the clipboard owns.
void GlobalFreeOwned(HGLOBAL hMem);
// A new block (GMEM_MOVEABLE) holding a copy of the bytes; null when too large.
HGLOBAL GlobalFromBytes(const void* data, SIZE_T size);
bool IsGlobalHandle(HGLOBAL hMem);

// Zero-filled memory for large pictures. A block of kLargeBlockBytes and more
// is mapped on its own, starting on a large-page boundary and advised onto the
// system's large pages (where it has them), so that its first writes fault once
// per large page rather than once per page, and goes back to the system when
// freed; a smaller one comes from the heap. FreeLargeBlock takes the size the
// block was made with. Null when bytes is 0 or memory runs out.
constexpr SIZE_T kLargeBlockBytes = SIZE_T{2} << 20;
void* AllocLargeBlock(SIZE_T bytes);
void FreeLargeBlock(void* block, SIZE_T bytes);

} // namespace yplat
