/*
 * Implements the row records and the list that owns them. A row packs its kind, line-end type and
 * first-row bit into one flags word, and the setters change just their own bits. The insert
 * methods allocate a row, hand it to the list and delete it again if the list refuses it. They do
 * not number anything: logical numbers, first-row bits and the logical count are brought up to
 * date by Renumber, which relies on the row kinds being right.
 */
#include "controls/ysedit_lines.h"

#include "foundation/yalloc.h"

#include <algorithm>

void YSEditLine_AddChar(YStr* text, YChar c) {
    // A character with the markers around it takes at most 10 bytes.
    constexpr int kCharRoom = 16;
    // With capacity 32 and length 20 only 12 bytes are free, so the room grows to max(64, 36) =
    // 64; a string with no capacity gets 16.
    if (text->Capacity() - text->Length() < kCharRoom)
        text->Reserve(std::max(2 * text->Capacity(), text->Length() + kCharRoom), true);
    text->AddChar(c.code, c.charset);
}

void YSEditLineData::Assign(const YSEditLineData& other) {
    if (this == &other) return;
    YStr::operator=(other);
    CopyFields(other);
}

void YSEditLineData::CopyFields(const YSEditLineData& other) {
    // Replaces just these bits and the rewrapped mark; the destination keeps its own
    // kMarkRowSelected.
    constexpr std::uint16_t kCopied = kKindMask | kEndMask | kFirstRow;
    flags = static_cast<std::uint16_t>((flags & ~kCopied) | (other.flags & kCopied));
    number = other.number;
    firstColumn = other.firstColumn;
    marks = static_cast<std::uint16_t>((marks & ~kMarkRewrapped) | (other.marks & kMarkRewrapped));
}

void YSEditLineData::SetKind(int kind) {
    flags = static_cast<std::uint16_t>((flags & ~kKindMask) | (kind & kKindMask));
}

void YSEditLineData::SetEndType(int type) {
    // The type is shifted and then masked, so kEndCRLF (3) is stored as 0x18 and an out-of-range
    // type cannot reach the kind or first-row bits.
    flags = static_cast<std::uint16_t>((flags & ~kEndMask) | ((type << kEndShift) & kEndMask));
}

void YSEditLineData::SetFirstRow(bool on) {
    flags = static_cast<std::uint16_t>(on ? flags | kFirstRow : flags & ~kFirstRow);
}

YChar YSEditLineData::SetEndMarker(int type) {
    // Types other than CR and LF, kEndNone included, give '@'.
    const char marker = type == kEndCR ? '-' : type == kEndLF ? '*' : '@';
    return YChar{static_cast<std::uint32_t>(marker), kCharsetControl};
}

// Reads back what SetEndMarker made for CR, LF and CRLF. It does not test whether c is a line end
// at all, so the caller must know that first.
int YSEditLineData::LineEndType(YChar c) {
    if (c == YChar{'-', kCharsetControl} || c == YChar{0x0D, kCharsetBasic}) return kEndCR;
    if (c == YChar{'*', kCharsetControl}) return kEndLF;
    return kEndCRLF;
}

bool YSEditLineList::Reset(YSEditLineList* list, YListIter* cursor) {
    if (!list) return false;
    list->RemoveAll();
    // The count stays 0 until Renumber runs, although the list then holds one row.
    list->logicalCount_ = 0;
    list->Append();
    if (cursor) cursor->Attach(list);
    return true;
}

// Rows of kinds wrapped, wrapped, line end, last get the numbers 1, 1, 1, 2; the first and fourth
// are marked as first rows, and the count is 2.
int YSEditLineList::Renumber() {
    int number = 1;
    int count = 0;
    bool previousWrapped = false;
    for (YListNode* node = GetHead(); node; node = node->next) {
        auto* row = static_cast<YSEditLineData*>(node->item);
        row->number = number;
        row->SetFirstRow(!previousWrapped);
        previousWrapped = row->Kind() == YSEditLineData::kKindWrapped;
        if (!previousWrapped) {
            ++number;
            ++count;
        }
    }
    logicalCount_ = count;
    return count;
}

void YSEditLineList::ClearMarks() {
    for (YListNode* node = GetHead(); node; node = node->next)
        static_cast<YSEditLineData*>(node->item)->marks &= ~YSEditLineData::kMarkRewrapped;
}

YSEditLineData* YSEditLineList::InsertAfter(int n) {
    // The row starts as kKindLast with number 0; the caller sets its kind and renumbers.
    auto* row = YAlloc_New<YSEditLineData>();
    if (!row) return nullptr;
    if (!InsertAt(row, n + 1)) {
        YAlloc_Delete(row);
        return nullptr;
    }
    return row;
}

YSEditLineData* YSEditLineList::InsertAfterCursor(YListIter* cursor) {
    YListNode* node = cursor->GetNode();
    // On the last row, or on nothing, there is no next row to insert before, so the new one is
    // appended.
    if (!node || !node->next) {
        YSEditLineData* row = Append();
        if (row) cursor->ToIndex(GetCount());
        return row;
    }
    auto* row = YAlloc_New<YSEditLineData>();
    if (!row) return nullptr;
    // Steps onto the next row to insert before it; stepping back then lands on the new row, or on
    // the starting row if the insert failed.
    cursor->Next();
    if (!InsertBefore(row, cursor->GetNode())) {
        YAlloc_Delete(row);
        cursor->Back();
        return nullptr;
    }
    cursor->Back();
    return row;
}

YSEditLineData* YSEditLineList::InsertBeforeCursor(YListIter* cursor,
                                                   const YSEditLineData& record) {
    auto* row = YAlloc_New<YSEditLineData>(record);
    if (!row) return nullptr;
    YListNode* at = cursor->GetNode();
    // Taken before the insert shifts the rows: with the cursor on row 3, the copy becomes row 3
    // and the cursor goes to 4, its old row.
    const int position = at ? cursor->GetPosition() : GetCount() + 1;
    if (!InsertBefore(row, at)) {
        YAlloc_Delete(row);
        return nullptr;
    }
    cursor->ToIndex(at ? position + 1 : GetCount());
    return row;
}

YSEditLineData* YSEditLineList::Append() {
    auto* row = YAlloc_New<YSEditLineData>();
    if (!row) return nullptr;
    if (!AddTail(row)) {
        YAlloc_Delete(row);
        return nullptr;
    }
    return row;
}

void YSEditLineList::DeleteRow(int n) {
    YListNode* node = GetNode(n);
    if (node) RemoveNode(node, true);
}

YListNode* YSEditLineList::DeleteRows(YListNode* from, int n) {
    for (; from && n > 0; --n) {
        // Read before RemoveNode, after which the node must not be touched.
        YListNode* next = from->next;
        RemoveNode(from, true);
        from = next;
    }
    return from;
}
