/*
 * Implements the Win32 clipboard calls over one process-wide board guarded by a mutex, with an
 * optional provider as the link to other programs. While the board is foreign, its entries are
 * format numbers listed by the provider, and their bytes are read on first request. A writer opens
 * the clipboard, empties it, which makes the content local, sets data, and closes it, which
 * publishes the result. CF_TEXT and CF_UNICODETEXT are made from each other on demand and cached
 * apart from the real entries.
 */
#include "platform/clip_codec.h"
#include "platform/headless_services.h"
#include "platform/winclip.h"
#include "platform/winlocale.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

// One format on the board. A non-null block belongs to the clipboard and is released through
// GlobalFreeOwned.
struct Entry {
    UINT format = 0;
    HGLOBAL block = nullptr; // null for a foreign format not read yet
};

struct Clipboard {
    std::mutex mutex;
    // Together with openThread this decides who may read or write; openThread keeps its old value
    // after a close, so it means nothing unless this is set.
    bool open = false;
    HWND openedBy = nullptr;
    std::thread::id openThread;
    HWND owner = nullptr;
    bool foreign = true; // the entries describe another program's offer
    // Set by EmptyClipboard and SetClipboardData; without it CloseClipboard publishes nothing.
    bool changed = false;
    // Defers a loss of ownership to CloseClipboard, so that handles given to the opening thread
    // are not freed under it.
    bool lostWhileOpen = false;
    DWORD sequence = 1;
    std::vector<Entry> entries;
    // Text converted from an entry. It is dropped whenever the entries change, since it would
    // otherwise show old content.
    std::vector<Entry> synthesized;
    std::shared_ptr<yplat::ClipboardProvider> provider;
};

Clipboard& Board() {
    static Clipboard board;
    return board;
}

// Unread foreign entries have a null block and need no release.
void FreeEntries(std::vector<Entry>& entries) {
    for (const Entry& entry : entries)
        if (entry.block) yplat::GlobalFreeOwned(entry.block);
    entries.clear();
}

void Clear(Clipboard& board) {
    FreeEntries(board.entries);
    FreeEntries(board.synthesized);
}

// The pointer goes into the vector, so adding to or clearing that list makes it stale. Format 0
// finds nothing, because neither RefreshForeign nor SetClipboardData stores it.
Entry* FindEntry(std::vector<Entry>& entries, UINT format) {
    for (Entry& entry : entries)
        if (entry.format == format) return &entry;
    return nullptr;
}

bool OpenedHere(const Clipboard& board) {
    return board.open && board.openThread == std::this_thread::get_id();
}

// Copies the whole block, including whatever follows the text terminator; WideText and AnsiText
// cut that off later. A block that can't be locked gives an empty result.
std::vector<BYTE> BlockBytes(HGLOBAL block) {
    std::vector<BYTE> bytes(GlobalSize(block));
    const void* data = GlobalLock(block);
    if (!data) return {};
    if (!bytes.empty()) std::memcpy(bytes.data(), data, bytes.size());
    GlobalUnlock(block);
    return bytes;
}

// Copies the data and takes ownership as SetClipboardData does for a caller's block, so both kinds
// are released the same way.
HGLOBAL OwnedBlock(const void* data, size_t size) {
    HGLOBAL block = yplat::GlobalFromBytes(data, size);
    if (block) yplat::GlobalTakeOwnership(block);
    return block;
}

// Reads a foreign format into a block the clipboard owns.
HGLOBAL Fetch(Clipboard& board, Entry& entry) {
    // A block already read is reused, so the provider is asked once per format after a successful
    // read.
    if (entry.block || !board.provider) return entry.block;
    std::vector<BYTE> bytes;
    // A failed read leaves the block null, so the next request tries again.
    if (!board.provider->ReadForeign(entry.format, bytes)) return nullptr;
    entry.block = OwnedBlock(bytes.data(), bytes.size());
    return entry.block;
}

// The text up to the first zero or the end of the block.
std::u16string WideText(const std::vector<BYTE>& bytes) {
    // An odd last byte is dropped: 5 bytes give 2 units. Copying avoids reading the bytes through
    // a wider pointer type.
    std::u16string text(bytes.size() / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * 2);
    const size_t end = text.find(u'\0');
    if (end != std::u16string::npos) text.resize(end);
    return text;
}

std::string AnsiText(const std::vector<BYTE>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    const size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    return text;
}

// The 0 for other formats is passed straight to FindEntry, which then finds no source.
UINT SourceOf(UINT format) {
    if (format == CF_TEXT) return CF_UNICODETEXT;
    if (format == CF_UNICODETEXT) return CF_TEXT;
    return 0;
}

// Makes one text format from the other. Callers look for a real entry first, as this function
// doesn't check for one.
HGLOBAL Synthesize(Clipboard& board, UINT format) {
    if (Entry* cached = FindEntry(board.synthesized, format)) return cached->block;
    Entry* source = FindEntry(board.entries, SourceOf(format));
    if (!source || !Fetch(board, *source)) return nullptr;
    const std::vector<BYTE> bytes = BlockBytes(source->block);
    HGLOBAL block = nullptr;
    if (format == CF_TEXT) {
        const std::string text = yplat::Utf16ToCodePage(WideText(bytes), GetACP());
        // The terminator is stored too: "abc" takes 4 bytes here and 8 bytes in the UTF-16 branch.
        block = OwnedBlock(text.c_str(), text.size() + 1);
    } else {
        const std::u16string text = yplat::CodePageToUtf16(AnsiText(bytes), GetACP());
        block = OwnedBlock(text.c_str(), (text.size() + 1) * 2);
    }
    // A failed conversion is not cached and is tried again on the next request.
    if (block) board.synthesized.push_back({format, block});
    return block;
}

// Checks the listing only and reads nothing, so a foreign format can be available and still yield
// null from GetClipboardData.
bool Available(Clipboard& board, UINT format) {
    return format != 0 &&
           (FindEntry(board.entries, format) || FindEntry(board.entries, SourceOf(format)));
}

// Formats to list after the real ones: the synthesized texts not present.
std::vector<UINT> AllFormats(Clipboard& board) {
    std::vector<UINT> formats;
    for (const Entry& entry : board.entries)
        formats.push_back(entry.format);
    // Available is also true for real entries, so the search keeps them from appearing twice. A
    // lone CF_TEXT lists as CF_TEXT, CF_UNICODETEXT.
    for (UINT format : {UINT{CF_UNICODETEXT}, UINT{CF_TEXT}})
        if (Available(board, format) &&
            std::find(formats.begin(), formats.end(), format) == formats.end())
            formats.push_back(format);
    return formats;
}

// Rebuilds the foreign listing and frees bytes read from an earlier offer. Local content is left
// alone. Duplicate and zero formats from the provider are skipped.
void RefreshForeign(Clipboard& board) {
    if (!board.foreign) return;
    Clear(board);
    if (!board.provider) return;
    for (UINT format : board.provider->ForeignFormats())
        if (format != 0 && !FindEntry(board.entries, format))
            board.entries.push_back({format, nullptr});
}

// Checks only the size field at the start: in a 1000-byte block a header size of 124 passes, while
// 12 or 2000 fails.
bool ValidDib(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    if (size < 40) return false;
    DWORD headerSize = 0;
    const void* data = GlobalLock(block);
    if (!data) return false;
    std::memcpy(&headerSize, data, sizeof(headerSize));
    GlobalUnlock(block);
    return headerSize >= 40 && headerSize <= size;
}

bool ValidFormat(UINT format) {
    if (format == 0) return false;
    if (format < 0xC000) return true;
    // Only the existence of a name matters, so room for one character and the terminator is
    // enough.
    WCHAR name[2];
    return GetClipboardFormatNameW(format, name, 2) > 0;
}

// Runs under the board's mutex, which is not recursive, so the provider must not call back into
// these functions on the same thread. Without a provider the content stays inside the process.
void Publish(Clipboard& board) {
    if (!board.provider) return;
    std::vector<yplat::ClipboardItem> items;
    for (const Entry& entry : board.entries)
        items.push_back({entry.format, BlockBytes(entry.block)});
    // Adds the missing text form, so the provider gets both whenever one can be converted.
    for (UINT format : {UINT{CF_UNICODETEXT}, UINT{CF_TEXT}})
        if (!FindEntry(board.entries, format))
            if (HGLOBAL block = Synthesize(board, format))
                items.push_back({format, BlockBytes(block)});
    board.provider->Publish(items);
}

} // namespace

BOOL OpenClipboard(HWND hWndNewOwner) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (board.open) {
        // Opening again with the same thread and window succeeds but is not counted: a single
        // CloseClipboard ends it.
        if (OpenedHere(board) && board.openedBy == hWndNewOwner) return TRUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    board.open = true;
    board.openedBy = hWndNewOwner;
    board.openThread = std::this_thread::get_id();
    board.changed = false;
    RefreshForeign(board);
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (!OpenedHere(board)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    // Publishing comes before the state is reset, and is skipped if another program took the
    // clipboard meanwhile.
    if (board.changed && !board.lostWhileOpen) Publish(board);
    if (board.lostWhileOpen) {
        Clear(board);
        board.foreign = true;
        board.owner = nullptr;
        board.lostWhileOpen = false;
    }
    board.open = false;
    board.openedBy = nullptr;
    board.changed = false;
    return TRUE;
}

// Must come before SetClipboardData, which refuses to add to a foreign board.
BOOL EmptyClipboard() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (!OpenedHere(board)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    Clear(board);
    board.foreign = false;
    board.owner = board.openedBy;
    board.changed = true;
    ++board.sequence;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (!OpenedHere(board) || board.foreign) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (!ValidFormat(uFormat) || !yplat::IsGlobalHandle(hMem) ||
        (uFormat == CF_DIB && !ValidDib(hMem))) {
        // Tells a bad handle from a good handle with an unusable format or picture.
        SetLastError(yplat::IsGlobalHandle(hMem) ? ERROR_INVALID_DATA : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // One block under two entries would be freed twice. Synthesized blocks count too, so a handle
    // from GetClipboardData can't be set again.
    for (const auto* list : {&board.entries, &board.synthesized})
        for (const Entry& entry : *list)
            if (entry.block == hMem) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
    // Ownership moves only after the checks above, so a block they reject stays with the caller.
    if (!yplat::GlobalTakeOwnership(hMem)) return nullptr;
    // Replacing in place keeps the format's position in the enumeration order.
    if (Entry* existing = FindEntry(board.entries, uFormat)) {
        yplat::GlobalFreeOwned(existing->block);
        existing->block = hMem;
    } else {
        board.entries.push_back({uFormat, hMem});
    }
    FreeEntries(board.synthesized);
    board.changed = true;
    ++board.sequence;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (!OpenedHere(board)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // The returned block still belongs to the clipboard. A real entry wins even when its read
    // fails; no conversion is tried then.
    if (Entry* entry = FindEntry(board.entries, uFormat)) return Fetch(board, *entry);
    if (SourceOf(uFormat)) return Synthesize(board, uFormat);
    return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    // Refreshing while open would free blocks the opening thread may be using.
    if (!board.open) RefreshForeign(board);
    return Available(board, format) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (!OpenedHere(board)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    // A return of 0 means both the end and an error, so the last error is cleared to tell them
    // apart.
    SetLastError(ERROR_SUCCESS);
    const std::vector<UINT> formats = AllFormats(board);
    if (format == 0) return formats.empty() ? 0 : formats.front();
    auto it = std::find(formats.begin(), formats.end(), format);
    // A format that isn't listed ends the enumeration, just as the last one does.
    return (it == formats.end() || ++it == formats.end()) ? 0 : *it;
}

int CountClipboardFormats() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (!board.open) RefreshForeign(board);
    return static_cast<int>(AllFormats(board).size());
}

HWND GetClipboardOwner() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    return board.foreign ? nullptr : board.owner;
}

HWND GetOpenClipboardWindow() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    return board.open ? board.openedBy : nullptr;
}

DWORD GetClipboardSequenceNumber() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    return board.sequence;
}

namespace yplat {

// Changes only the link; the entries stay as they are until the next refresh.
void SetClipboardProvider(std::shared_ptr<ClipboardProvider> provider) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    board.provider = std::move(provider);
}

void ClipboardOwnershipLost() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    // CloseClipboard finishes the job when the clipboard is open.
    if (board.open) {
        board.lostWhileOpen = true;
        return;
    }
    Clear(board);
    board.foreign = true;
    board.owner = nullptr;
    ++board.sequence;
}

namespace headless {

std::vector<ClipboardItem> ClipboardContents() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    std::vector<ClipboardItem> items;
    if (board.foreign) return items;
    for (const Entry& entry : board.entries)
        items.push_back({entry.format, BlockBytes(entry.block)});
    return items;
}

// Returns the board to its starting state, but the sequence number keeps counting.
void ResetClipboard() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    Clear(board);
    board.open = false;
    board.openedBy = nullptr;
    board.owner = nullptr;
    board.foreign = true;
    board.changed = false;
    board.lostWhileOpen = false;
    board.provider.reset();
}

} // namespace headless
} // namespace yplat
