// Line wrapping: a logical line too wide for the wrap width is shown as
// several rows, each but the last of the wrapped kind. Lines break at the
// character that overflows.
#include "controls/ysedit.h"

#include <algorithm>

namespace {

constexpr int kRepaintAll = 0x100;

// The rows of one logical line from a row on, joined.
struct Gathered {
    YStr text;
    int rows = 0;
    // The column, within the whole logical line, at which the gathered text begins.
    int firstColumn = 1;
    bool firstRow = true;
    int number = 0;
    int kind = YSEditLineData::kKindLast;
    int endType = YSEditLineData::kEndNone;
    int caretOffset = -1; // 0-based offset of the caret in the text, -1 outside
};

// Lengths of the pieces the widths fill, each at least one character long.
std::vector<int> SplitPieces(const std::vector<int>& widths, int limit) {
    std::vector<int> pieces;
    int start = 0;
    int width = 0;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        // A piece may fill the limit exactly. Widths of 4, 4 and 4 with a limit of 10 give pieces
        // of 2 and 1. The test on start lets a character wider than the limit stand alone instead
        // of making an empty piece.
        if (i > start && width + widths[static_cast<std::size_t>(i)] > limit) {
            pieces.push_back(i - start);
            start = i;
            width = 0;
        }
        width += widths[static_cast<std::size_t>(i)];
    }
    // The rest is added even when it is empty, so a line without characters still gets one piece.
    pieces.push_back(static_cast<int>(widths.size()) - start);
    return pieces;
}

Gathered GatherLine(YSEditLineList& lines, int index, int caretIndex, int caretColumn) {
    Gathered g;
    const YSEditLineData* previous = lines.RowAt(index - 1);
    // Starting in the middle of a line, the column carries on from the row before: first column 11
    // and 10 characters give 21.
    if (previous && previous->Kind() == YSEditLineData::kKindWrapped) {
        g.firstColumn = previous->firstColumn + previous->Count();
        g.firstRow = false;
    }
    for (int n = index; const YSEditLineData* row = lines.RowAt(n); ++n) {
        // With 10 characters gathered so far, a caret at column 3 of this row has offset 12.
        if (n == caretIndex) g.caretOffset = g.text.Count() + caretColumn - 1;
        if (g.rows == 0) g.number = row->number;
        g.text.AppendStr(*row);
        ++g.rows;
        // Overwritten row by row, so the values of the line's last row remain, to be given to the
        // last new piece.
        g.kind = row->Kind();
        g.endType = row->EndType();
        if (g.kind != YSEditLineData::kKindWrapped) break;
    }
    // If the rows ran out on a wrapped one, there is nothing left for it to continue on.
    if (g.kind == YSEditLineData::kKindWrapped) g.kind = YSEditLineData::kKindLast;
    return g;
}

} // namespace

// Joins the rest of a logical line from this row on and splits it again at the wrap width. The old
// rows are replaced by new ones, so row pointers into that stretch do not survive a call that
// wraps. It returns 0 when nothing was done.
int YSEdit::WrapRow(int index, bool adjustCaret, bool force, int* added) {
    if (added) *added = 0;
    if (!WrapsRows()) return 0;
    const YSEditLineData* row = lines.RowAt(index);
    // Rows marked as rewrapped are passed over; a caller that wants them done again clears the
    // mark first.
    if (!row || (row->marks & YSEditLineData::kMarkRewrapped)) return 0;
    const bool wrapped = row->Kind() == YSEditLineData::kKindWrapped;
    // An emptied wrapped row still joins the rest of its line.
    if (row->Count() == 0 && !wrapped) return 0;
    const bool byCount = WrapMeasure() == kWrapMeasureCount;
    // A wrapped row is redone even if it fits, since it may now have room for text from the next
    // row. When characters are counted, this happens on force alone.
    bool needed = wrapped && (force || !byCount);
    if (!needed && byCount) needed = row->Count() > wrapWidth;
    if (!needed && !byCount) {
        int width = 0;
        for (int advance : CharAdvances(*row))
            width += advance;
        needed = width > wrapWidth;
    }
    if (!needed) return 0;

    // Taken before the rows are replaced, while the caret still refers to the old ones.
    const int caretIndex = topRow + caretRow - 1;
    const Gathered g = GatherLine(lines, index, caretIndex, caretColumn);
    const std::vector<int> widths =
        byCount ? std::vector<int>(static_cast<std::size_t>(g.text.Count()), 1)
                : CharAdvances(g.text);
    const std::vector<int> pieces = SplitPieces(widths, wrapWidth);
    // The index stays the same because each deletion moves the following rows up.
    for (int n = 0; n < g.rows; ++n)
        lines.DeleteRow(index);

    int from = 1;
    int caretPiece = 0;
    int caretPieceColumn = 1;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        // For index 5 the pieces go in after rows 4, 5, 6 and so on, which keeps them in order.
        YSEditLineData* piece = lines.InsertAfter(index - 1 + static_cast<int>(p));
        if (!piece) break;
        const bool last = p + 1 == pieces.size();
        piece->AssignSub(g.text.Mid(from, pieces[p]));
        piece->SetKind(last ? g.kind : YSEditLineData::kKindWrapped);
        piece->SetEndType(last ? g.endType : YSEditLineData::kEndNone);
        piece->SetFirstRow(p == 0 && g.firstRow);
        piece->marks |= YSEditLineData::kMarkRewrapped;
        piece->number = g.number;
        piece->firstColumn = g.firstColumn + from - 1;
        // A caret after a wrapped piece's last character stands on the next piece.
        const int offset = g.caretOffset - (from - 1);
        if (g.caretOffset >= 0 && offset >= 0 && (offset < pieces[p] || last)) {
            if (caretPiece == 0) {
                caretPiece = index + static_cast<int>(p);
                caretPieceColumn = offset + 1;
            }
        }
        from += pieces[p];
    }
    // Negative when the joined text needs fewer rows than before.
    if (added) *added = static_cast<int>(pieces.size()) - g.rows;

    if (adjustCaret && caretPiece > 0) {
        caretRow = caretPiece - topRow + 1;
        if (caretRow < 1) {
            topRow = caretPiece;
            caretRow = 1;
        } else if (caretRow > fullRows) {
            // Scrolls just far enough: with top row 5, 8 full rows and the caret on row 14, the
            // caret row would be 10, so the top becomes 7 and the caret row 8.
            topRow += caretRow - fullRows;
            caretRow = fullRows;
        }
        caretColumn = caretPieceColumn;
        lines.Renumber();
    }
    // The row the cursor stood on may have been deleted, so its remembered number is dropped
    // before the current line is looked up again.
    cursorRow = 0;
    SyncCurrentLine(true);
    ClampCaretToLine(true);
    return kRepaintAll;
}

int YSEdit::ReflowCaretRow(bool adjustCaret) {
    if (!WrapsRows()) return 0;
    SyncCurrentLine(false);
    auto* row = static_cast<YSEditLineData*>(cursor.GetItem());
    if (!row) return 0;
    // From the row before a continuation, so that a shortened piece joins it.
    int index = topRow + caretRow - 1;
    if (!row->IsFirstRow() && index > 1) {
        // Both rows lose the mark: WrapRow would refuse to start at the one before, and this one
        // has changed.
        row->marks &= ~YSEditLineData::kMarkRewrapped;
        row = lines.RowAt(--index);
    }
    row->marks &= ~YSEditLineData::kMarkRewrapped;
    return WrapRow(index, adjustCaret, true, nullptr);
}

// Wraps just the rows in and next to the view, downward from the top row or upward from the
// bottom. Rows further off wait until scrolling brings them in.
void YSEdit::Reflow(bool fromTop, bool force, bool keepCaret) {
    if (!WrapsRows()) return;
    int position[2];
    SyncCurrentLine(false);
    GetCaretPosition(position);
    const int span = visibleRows + 1;
    auto rewrap = [&](int n) {
        YSEditLineData* row = lines.RowAt(n);
        if (!row || ((row->marks & YSEditLineData::kMarkRewrapped) && !force)) return;
        row->marks &= ~YSEditLineData::kMarkRewrapped;
        // The caret is not adjusted here, so WrapRow does not shift topRow while the rows are
        // being walked.
        WrapRow(n, false, force, nullptr);
    };
    if (fromTop) {
        int n = topRow;
        // The row count is read again on each step because wrapping can add or remove rows. New
        // pieces carry the mark and are passed over unless force is set.
        for (int covered = 0; covered < span && n <= lines.GetCount(); ++covered) {
            rewrap(n);
            ++n;
        }
    } else {
        // With top row 16, 10 visible rows and 25 rows in all, this walks from row 25 up to row
        // 15.
        const int last = std::min(lines.GetCount(), topRow + visibleRows);
        for (int n = last; n >= 1 && n > last - span; --n)
            rewrap(n);
    }
    lines.Renumber();
    cursorRow = 0;
    SyncCurrentLine(true);
    if (keepCaret) {
        // Puts back the position read before the wrapping, since its row may have moved.
        SetCaretPosition(position[0], position[1]);
        UpdateView(kRepaintAll, true);
    } else {
        ClampCaretToLine(true);
    }
}
