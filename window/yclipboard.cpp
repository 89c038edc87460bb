/*
 * Wraps one cycle of the system clipboard and tracks who must free the block in use. A writer
 * calls Open, then AllocData and SetData for each format, then Close; a reader calls GetData in
 * place of the middle two. The lock mode decides the cleanup, as only a write block is freed.
 * Beside this, gTimedOut collects timeouts of format tests between BeginPaste and EndPaste, so a
 * paste that got nothing can give the notice.
 */
#include "window/yclipboard.h"

#include "window/ywin0.h"

#include <utility>

namespace {

bool gTimedOut = false; // a read since the last paste began found no answer in time

std::function<void()>& GiveUpNotice() {
    static std::function<void()> notice;
    return notice;
}

bool ReadTimedOut() {
    return GetLastError() == ERROR_TIMEOUT;
}

void TellGivenUp() {
    // Cleared before the notice, so EndPaste does not tell a second time about a timeout GetData
    // already reported.
    gTimedOut = false;
    if (GiveUpNotice()) GiveUpNotice()();
}

} // namespace

bool YClipboard_HasFormat(UINT format) {
    const bool on = IsClipboardFormatAvailable(format) != FALSE;
    if (!on && ReadTimedOut()) gTimedOut = true;
    return on;
}

void YClipboard_SetGiveUpNotice(std::function<void()> notice) {
    GiveUpNotice() = std::move(notice);
}

void YClipboard_BeginPaste() {
    gTimedOut = false;
}

void YClipboard_EndPaste(bool pasted) {
    if (!pasted && gTimedOut) TellGivenUp();
    gTimedOut = false;
}

void YClipboard::Clear() {
    block_ = nullptr;
    format_ = 0;
    owner_ = nullptr;
    lockMode_ = kUnlocked;
}

// A read block belongs to the clipboard and is only unlocked; a write block that
// was never handed over is still ours and is freed.
void YClipboard::ReleaseBlock() {
    if (block_ && lockMode_ != kUnlocked) GlobalUnlock(block_);
    if (block_ && lockMode_ == kWriteLocked) GlobalFree(block_);
    block_ = nullptr;
    lockMode_ = kUnlocked;
}

bool YClipboard::Open(YWin0* window) {
    Close();
    if (!window || !window->Handle()) return false;
    if (!OpenClipboard(window->Handle())) return false;
    owner_ = window;
    return true;
}

void YClipboard::Close() {
    ReleaseBlock();
    if (owner_) CloseClipboard();
    Clear();
}

void* YClipboard::AllocData(std::size_t bytes, UINT format) {
    if (!owner_) return nullptr;
    // Also frees an earlier write block that was not handed over.
    ReleaseBlock();
    format_ = format;
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE, bytes);
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    block_ = block;
    lockMode_ = kWriteLocked;
    return p;
}

bool YClipboard::SetData() {
    if (!owner_ || lockMode_ != kWriteLocked) return false;
    GlobalUnlock(block_);
    const bool placed = SetClipboardData(format_, block_) != nullptr;
    if (!placed) GlobalFree(block_);
    // After success the system owns the block, and after a refusal it is already freed; either way
    // ReleaseBlock must not see it again.
    block_ = nullptr;
    lockMode_ = kUnlocked;
    return placed;
}

const void* YClipboard::GetData(UINT format) {
    if (!owner_) return nullptr;
    ReleaseBlock();
    HGLOBAL block = GetClipboardData(format);
    if (!block) {
        if (ReadTimedOut()) TellGivenUp();
        return nullptr;
    }
    const void* p = GlobalLock(block);
    if (!p) return nullptr;
    block_ = block;
    lockMode_ = kReadLocked;
    return p;
}

std::size_t YClipboard::DataSize() const {
    // GlobalSize may exceed what the writer asked for, so readers need a stored length or a
    // terminator to find the end.
    return lockMode_ == kReadLocked ? GlobalSize(block_) : 0;
}

void YClipboard::UnlockData() {
    // A pending write block is left alone.
    if (lockMode_ == kReadLocked) ReleaseBlock();
}
