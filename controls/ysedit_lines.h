// The editor's text as display rows: one record per row, each a string with
// its place in the logical text, and the list that owns them in display order.
#pragma once

#include "foundation/ylist.h"
#include "foundation/ylistiter.h"
#include "foundation/ystr.h"

#include <cstdint>

struct YSEditLineData : public YStr {
    // Row kinds (bits 0-2 of the flags word).
    static constexpr int kKindLineEnd = 1; // ends a logical line with a line end
    static constexpr int kKindWrapped = 2; // the logical line continues on the next row
    static constexpr int kKindLast = 3;    // the last row of the text, no line end
    // Line-end types (bits 3-5).
    static constexpr int kEndNone = 0;
    static constexpr int kEndCR = 1;
    static constexpr int kEndLF = 2;
    static constexpr int kEndCRLF = 3;
    static constexpr std::uint16_t kKindMask = 0x07;
    static constexpr std::uint16_t kEndMask = 0x38;
    static constexpr int kEndShift = 3;
    static constexpr std::uint16_t kFirstRow = 0x40;
    // Marks.
    static constexpr std::uint16_t kMarkRewrapped = 0x1;
    static constexpr std::uint16_t kMarkRowSelected = 0x2;

    YSEditLineData() = default;
    YSEditLineData(const YSEditLineData& other) : YStr(other) { CopyFields(other); }
    YSEditLineData& operator=(const YSEditLineData& other) {
        Assign(other);
        return *this;
    }

    // Copies text, kind, end type, number, first-row bit, first column and mark bit 0.
    void Assign(const YSEditLineData& other);

    int Kind() const { return flags & kKindMask; }
    void SetKind(int kind);
    int EndType() const { return (flags & kEndMask) >> kEndShift; }
    void SetEndType(int type);
    bool IsFirstRow() const { return (flags & kFirstRow) != 0; }
    void SetFirstRow(bool on);

    // The control character that stands for a line end of the type in the text.
    static YChar SetEndMarker(int type);
    // The line-end type a character in the text stands for.
    static int LineEndType(YChar c);

    std::uint16_t flags = kKindLast | kFirstRow;
    int number = 0;
    int firstColumn = 1;
    std::uint16_t marks = 0;

private:
    void CopyFields(const YSEditLineData& other);
};

// Appends the character, doubling the string's room when it runs out: a long
// text built a character at a time is copied a few times, not every 32 bytes.
void YSEditLine_AddChar(YStr* text, YChar c);

// The rows with the count of logical lines they hold.
class YSEditLineList : public YList<YSEditLineData> {
public:
    // Empties the list, attaches the cursor and leaves one new row under it;
    // false only for a null list.
    static bool Reset(YSEditLineList* list, YListIter* cursor);

    // Numbers the rows by logical line; returns and stores the logical count.
    int Renumber();
    void ClearMarks();
    int LogicalCount() const { return logicalCount_; }

    // Row n (1-based), null outside 1..count.
    YSEditLineData* RowAt(int n) const { return GetAt(n); }
    // A new empty row as row n + 1 (n = 0: the first row); null when none could be made.
    YSEditLineData* InsertAfter(int n);
    // A new empty row after the cursor's row; the cursor ends on it. Returns it.
    YSEditLineData* InsertAfterCursor(YListIter* cursor);
    // A copy of the record before the cursor's row (appended when the cursor
    // stands on nothing); the cursor keeps its row, or takes the copy.
    YSEditLineData* InsertBeforeCursor(YListIter* cursor, const YSEditLineData& record);
    YSEditLineData* Append();
    void DeleteRow(int n);
    // Deletes n rows from the node on (fewer at the list's end); returns the
    // node after them.
    YListNode* DeleteRows(YListNode* from, int n);

private:
    int logicalCount_ = 0;
};
