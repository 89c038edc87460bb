/*
 * Implements the Win32 clipboard calls over one process-wide board guarded by a mutex, for text,
 * pictures and other global blocks, with a provider as the link to other programs. Foreign content
 * is listed when the clipboard is opened or queried and read on first request. Local content
 * starts with EmptyClipboard, grows through SetClipboardData and is published by CloseClipboard.
 * Missing text and picture formats are converted from real entries by a table of sources and
 * cached until the entries change.
 */
#include "platform/clipboard/clip_dib.h"
#include "platform/codepage/textconv.h"
#include "platform/headless_services.h"
#include "platform/winclip.h"
#include "platform/winlocale.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Entry {
    UINT format = 0;
    HGLOBAL block = nullptr; // null for a foreign format not read yet; CF_BITMAP: the bitmap
    // Holding the object keeps it alive, so FreeEntry can tell whether the handle still refers to
    // it.
    std::shared_ptr<yplat::BitmapObject> bitmap; // CF_BITMAP only
};

// The formats made on request from others, in listing order, with their sources
// by preference.
struct Synthesis {
    UINT format;
    // Tried from left to right; 0 marks an unused slot.
    UINT sources[2];
};
// The sources are looked up among the real entries only, so conversions are never chained and the
// circular pairs here can't loop.
constexpr Synthesis kSyntheses[] = {
    {CF_UNICODETEXT, {CF_TEXT, 0}},  {CF_TEXT, {CF_UNICODETEXT, 0}},
    {CF_DIB, {CF_DIBV5, CF_BITMAP}}, {CF_BITMAP, {CF_DIB, CF_DIBV5}},
    {CF_DIBV5, {CF_DIB, CF_BITMAP}},
};

const Synthesis* SynthesisOf(UINT format) {
    for (const Synthesis& synthesis : kSyntheses)
        if (synthesis.format == format) return &synthesis;
    return nullptr;
}

bool IsPicture(UINT format) {
    return format == CF_DIB || format == CF_DIBV5;
}

struct Clipboard {
    std::mutex mutex;
    bool open = false;
    HWND openedBy = nullptr;
    std::thread::id openThread;
    HWND owner = nullptr;
    bool foreign = true; // the entries describe another program's offer
    // Set by EmptyClipboard and SetClipboardData, and tells CloseClipboard there is something to
    // publish.
    bool changed = false;
    // Puts off a loss of ownership until CloseClipboard, because the opening thread may still use
    // handles it was given.
    bool lostWhileOpen = false;
    bool unanswered = false; // another program's clipboard did not answer in time
    DWORD sequence = 1;
    std::vector<Entry> entries;
    // Conversions made so far. They are dropped with every change to the entries they came from.
    std::vector<Entry> synthesized;
    std::shared_ptr<yplat::ClipboardProvider> provider;
};

Clipboard& Board() {
    static Clipboard board;
    return board;
}

// A bitmap is deleted only while its handle still names it.
void FreeEntry(const Entry& entry) {
    // For a bitmap the block field is a GDI handle, which must not go to the global memory
    // functions.
    if (entry.format != CF_BITMAP) {
        if (entry.block) yplat::GlobalFreeOwned(entry.block);
    } else if (entry.bitmap && yplat::GetGdiObject(entry.block) == entry.bitmap) {
        // If the application has already deleted the bitmap, the handle may name another object by
        // now, and that one must survive.
        DeleteObject(entry.block);
    }
}

void FreeEntries(std::vector<Entry>& entries) {
    for (const Entry& entry : entries)
        FreeEntry(entry);
    entries.clear();
}

void Clear(Clipboard& board) {
    FreeEntries(board.entries);
    FreeEntries(board.synthesized);
}

// The pointer goes into the vector and becomes stale when that list grows or is cleared.
Entry* FindEntry(std::vector<Entry>& entries, UINT format) {
    for (Entry& entry : entries)
        if (entry.format == format) return &entry;
    return nullptr;
}

// The thread id is not reset on close, so the open flag has to be tested with it.
bool OpenedHere(const Clipboard& board) {
    return board.open && board.openThread == std::this_thread::get_id();
}

std::vector<BYTE> BlockBytes(HGLOBAL block) {
    // Takes the full block size, which may include bytes after a text terminator; the text readers
    // cut at the first zero.
    std::vector<BYTE> bytes(GlobalSize(block));
    const void* data = GlobalLock(block);
    if (!data) return {};
    if (!bytes.empty()) std::memcpy(bytes.data(), data, bytes.size());
    GlobalUnlock(block);
    return bytes;
}

// The bytes other programs see: none for a bitmap handle.
std::vector<BYTE> EntryBytes(const Entry& entry) {
    // ClipboardContents therefore still lists a bitmap, but with empty data.
    return entry.format == CF_BITMAP ? std::vector<BYTE>{} : BlockBytes(entry.block);
}

HGLOBAL OwnedBlock(const void* data, size_t size) {
    HGLOBAL block = yplat::GlobalFromBytes(data, size);
    if (block) yplat::GlobalTakeOwnership(block);
    return block;
}

// Reads a foreign format into a block the clipboard owns; a picture must pass
// the packed DIB checks.
HGLOBAL Fetch(Clipboard& board, Entry& entry) {
    // Bitmap entries leave here at once, as their handle is set when they are added.
    if (entry.block || !board.provider) return entry.block;
    std::vector<BYTE> bytes;
    if (!board.provider->ReadForeign(entry.format, bytes)) return nullptr;
    // Checked before the block is stored, so a bad foreign picture is never cached and each
    // request reads it again.
    if (IsPicture(entry.format) && !yplat::ReadPackedDib(bytes.data(), bytes.size(), nullptr)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    entry.block = OwnedBlock(bytes.data(), bytes.size());
    return entry.block;
}

// The text up to the first zero or the end of the block.
std::u16string WideText(const std::vector<BYTE>& bytes) {
    // Half a unit at the end is ignored: 7 bytes give 3 units.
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

// The first source present for a synthesized format, read.
Entry* SourceFor(Clipboard& board, const Synthesis& synthesis) {
    // If a source can't be read, the next one is tried: CF_DIB can still come from CF_BITMAP when
    // CF_DIBV5 fails. A bitmap needs no read.
    for (UINT format : synthesis.sources)
        if (Entry* source = format ? FindEntry(board.entries, format) : nullptr)
            if (format == CF_BITMAP || Fetch(board, *source)) return source;
    return nullptr;
}

// Handles both text directions; any format but CF_TEXT is taken as UTF-16. The terminator is part
// of the block, so "abc" becomes 4 or 8 bytes.
Entry MakeText(UINT format, const Entry& source) {
    const std::vector<BYTE> bytes = BlockBytes(source.block);
    if (format == CF_TEXT) {
        const std::string text = yplat::Utf16ToCodePage(WideText(bytes), GetACP());
        return {format, OwnedBlock(text.c_str(), text.size() + 1), nullptr};
    }
    const std::u16string text = yplat::CodePageToUtf16(AnsiText(bytes), GetACP());
    return {format, OwnedBlock(text.c_str(), (text.size() + 1) * 2), nullptr};
}

// Every picture conversion goes through a ClipDib: the source is decoded into it and the wanted
// format is written from it. A null block in the result tells Synthesize that it failed.
Entry MakePicture(UINT format, const Entry& source) {
    yplat::ClipDib dib;
    const bool read = source.format == CF_BITMAP
                          ? source.bitmap && yplat::DibFromBitmap(*source.bitmap, dib)
                          : yplat::ReadPackedDibBlock(source.block, &dib);
    if (!read) return {format, nullptr, nullptr};
    if (format == CF_BITMAP) {
        // The handle and its object are stored together, because FreeEntry deletes the bitmap only
        // if both still match.
        HBITMAP bitmap = yplat::BitmapFromDib(dib);
        return {format, bitmap,
                yplat::GetGdiObjectAs<yplat::BitmapObject>(bitmap, yplat::GdiKind::Bitmap)};
    }
    const std::vector<BYTE> bytes = yplat::WritePackedDib(dib, format == CF_DIBV5);
    return {format, OwnedBlock(bytes.data(), bytes.size()), nullptr};
}

// Returns the cached conversion or makes one. The caller must have looked for a real entry first.
// A format without a table row or a readable source gives null.
HGLOBAL Synthesize(Clipboard& board, UINT format) {
    if (Entry* cached = FindEntry(board.synthesized, format)) return cached->block;
    const Synthesis* synthesis = SynthesisOf(format);
    Entry* source = synthesis ? SourceFor(board, *synthesis) : nullptr;
    if (!source) return nullptr;
    Entry made = (format == CF_TEXT || format == CF_UNICODETEXT) ? MakeText(format, *source)
                                                                 : MakePicture(format, *source);
    // Failures are not cached, so a later request converts again.
    if (!made.block) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    board.synthesized.push_back(made);
    return made.block;
}

// Looks at the listing without reading or converting, so a true answer doesn't promise that
// GetClipboardData succeeds.
bool Available(Clipboard& board, UINT format) {
    if (format == 0) return false;
    if (FindEntry(board.entries, format)) return true;
    const Synthesis* synthesis = SynthesisOf(format);
    if (!synthesis) return false;
    for (UINT source : synthesis->sources)
        if (source && FindEntry(board.entries, source)) return true;
    return false;
}

// The real formats, then the synthesized ones not present.
std::vector<UINT> AllFormats(Clipboard& board) {
    std::vector<UINT> formats;
    for (const Entry& entry : board.entries)
        formats.push_back(entry.format);
    // Real formats pass the availability test too, so they are searched for to avoid listing them
    // twice. A lone CF_BITMAP lists as CF_BITMAP, CF_DIB, CF_DIBV5.
    for (const Synthesis& synthesis : kSyntheses)
        if (Available(board, synthesis.format) &&
            std::find(formats.begin(), formats.end(), synthesis.format) == formats.end())
            formats.push_back(synthesis.format);
    return formats;
}

// Lists the foreign offer anew and frees what was read from the previous one; local content is
// kept.
void RefreshForeign(Clipboard& board) {
    board.unanswered = false;
    if (!board.foreign) return;
    Clear(board);
    if (!board.provider) return;
    // The provider reports a timeout through the last error, so an old value must not be mistaken
    // for its answer.
    SetLastError(ERROR_SUCCESS);
    // A bitmap handle cannot come from another program; its picture comes as CF_DIB.
    for (UINT format : board.provider->ForeignFormats())
        if (format != 0 && format != CF_BITMAP && !FindEntry(board.entries, format))
            board.entries.push_back({format, nullptr, nullptr});
    // An empty list alone can simply mean an empty clipboard; only together with the timeout does
    // it count as no answer.
    board.unanswered = board.entries.empty() && GetLastError() == ERROR_TIMEOUT;
}

bool ValidFormat(UINT format) {
    if (format == 0) return false;
    if (format < 0xC000) return true;
    // The call serves only to find out whether the format is registered; the name itself is not
    // used.
    WCHAR name[2];
    return GetClipboardFormatNameW(format, name, 2) > 0;
}

// The provider is called with the mutex held and must not re-enter the clipboard functions on this
// thread.
void Publish(Clipboard& board) {
    if (!board.provider) return;
    std::vector<yplat::ClipboardItem> items;
    // A bitmap handle has no bytes to send; the loop below offers its picture as CF_DIB.
    for (const Entry& entry : board.entries)
        if (entry.format != CF_BITMAP) items.push_back({entry.format, BlockBytes(entry.block)});
    // CF_DIBV5 is not added here, so it is published only when it was set itself.
    for (UINT format : {UINT{CF_UNICODETEXT}, UINT{CF_TEXT}, UINT{CF_DIB}})
        if (!FindEntry(board.entries, format))
            if (HGLOBAL block = Synthesize(board, format))
                items.push_back({format, BlockBytes(block)});
    board.provider->Publish(items);
}

// Covers synthesized handles as well: one that GetClipboardData returned already belongs to the
// board, and a second entry for it would release it twice.
bool OnClipboard(Clipboard& board, HANDLE handle) {
    for (const auto* list : {&board.entries, &board.synthesized})
        for (const Entry& entry : *list)
            if (entry.block == handle) return true;
    return false;
}

// A bitmap for CF_BITMAP, else a global block; a picture block must pass the
// packed DIB checks.
bool Acceptable(UINT format, HANDLE handle, Entry& entry) {
    // Filled in before the checks, so the entry is meaningful only when the result is true.
    entry = {format, handle, nullptr};
    if (format == CF_BITMAP) {
        entry.bitmap = yplat::GetGdiObjectAs<yplat::BitmapObject>(handle, yplat::GdiKind::Bitmap);
        if (!entry.bitmap) SetLastError(ERROR_INVALID_HANDLE);
        return entry.bitmap != nullptr;
    }
    // Tested before the format, so a bad handle is reported as such even when the format is
    // invalid too.
    if (!yplat::IsGlobalHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (!ValidFormat(format) ||
        (IsPicture(format) && !yplat::ReadPackedDibBlock(handle, nullptr))) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

} // namespace

BOOL OpenClipboard(HWND hWndNewOwner) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (board.open) {
        // A repeated open by the same thread and window is accepted without counting, and the
        // first CloseClipboard ends them all.
        if (OpenedHere(board) && board.openedBy == hWndNewOwner) return TRUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    board.open = true;
    board.openedBy = hWndNewOwner;
    board.openThread = std::this_thread::get_id();
    board.changed = false;
    // Lists the foreign formats once per opening, so they stay the same until the clipboard is
    // closed or emptied.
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
    // Must run before the fields are reset, and not after a loss, when the clipboard already
    // belongs to another program.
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

// Turns the board local, which SetClipboardData requires. The window given to OpenClipboard
// becomes the owner.
BOOL EmptyClipboard() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (!OpenedHere(board)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    Clear(board);
    // The content is now local, so an earlier timeout no longer explains a missing format.
    board.unanswered = false;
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
    Entry added;
    if (!Acceptable(uFormat, hMem, added)) return nullptr;
    // Runs before ownership is taken, so the refused handle keeps its present owner.
    if (OnClipboard(board, hMem)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Bitmaps have no global block to take over; from here on FreeEntry deletes them.
    if (uFormat != CF_BITMAP && !yplat::GlobalTakeOwnership(hMem)) return nullptr;
    if (Entry* existing = FindEntry(board.entries, uFormat)) {
        // The old data is freed first, and the new entry keeps its place in the listing.
        FreeEntry(*existing);
        *existing = added;
    } else {
        board.entries.push_back(added);
    }
    // Conversions may come from the replaced data, or may duplicate the format just added.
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
    // Lets the caller tell a format that is simply absent, with no error, from a failed read or
    // conversion.
    SetLastError(ERROR_SUCCESS);
    // A real entry is final: if its read fails, no other source is tried. The handle returned
    // stays the clipboard's property.
    if (Entry* entry = FindEntry(board.entries, uFormat)) return Fetch(board, *entry);
    HANDLE made = Synthesize(board, uFormat);
    // Set last, so that the timeout is what the caller sees.
    if (!made && board.unanswered) SetLastError(ERROR_TIMEOUT);
    return made;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    // While the clipboard is open a refresh would free blocks already handed out, so the existing
    // list is used.
    if (!board.open) RefreshForeign(board);
    // A false result with ERROR_TIMEOUT means that the other program did not answer, not that the
    // format is missing.
    SetLastError(board.unanswered ? ERROR_TIMEOUT : ERROR_SUCCESS);
    return Available(board, format) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    if (!OpenedHere(board)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    // Cleared because 0 is returned both at the end of the list and on failure.
    SetLastError(ERROR_SUCCESS);
    const std::vector<UINT> formats = AllFormats(board);
    if (format == 0) return formats.empty() ? 0 : formats.front();
    auto it = std::find(formats.begin(), formats.end(), format);
    // Returns the format after the given one; the last format and an unlisted one both give 0.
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
    // Null can also mean that the clipboard was opened without a window.
    return board.open ? board.openedBy : nullptr;
}

DWORD GetClipboardSequenceNumber() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    return board.sequence;
}

namespace yplat {

// A new display connection owns no selection yet: what the clipboard held under
// the previous one is gone, and reads go to the selection's owner.
void SetClipboardProvider(std::shared_ptr<ClipboardProvider> provider) {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    // Passing null, passing the same provider again or calling while the clipboard is open changes
    // only the link and keeps the content.
    if (provider && provider != board.provider && !board.open) {
        Clear(board);
        board.foreign = true;
        board.owner = nullptr;
        ++board.sequence;
    }
    board.provider = std::move(provider);
}

void ClipboardOwnershipLost() {
    Clipboard& board = Board();
    std::lock_guard lock(board.mutex);
    // The flag is handled by CloseClipboard, which then drops the content instead of publishing
    // it.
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
    // Foreign entries may have no block yet, so only local content is reported, without the
    // synthesized formats.
    if (board.foreign) return items;
    for (const Entry& entry : board.entries)
        items.push_back({entry.format, EntryBytes(entry)});
    return items;
}

// Frees the content and detaches the provider, even while the clipboard is open. The sequence
// number is not set back.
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
