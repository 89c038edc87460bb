/*
 * Turns the two ends of a selection, which may lie in either order, into an ordered range and
 * copies out the text between them. Both text methods take their bounds from Range and leave the
 * output alone when it reports nothing selected. Rows and columns count from 1, and the end column
 * lies one past the last selected character.
 */
#include "controls/ysedit_select.h"

#include <algorithm>
#include <utility>

bool YSEditSelection::Range(const YSEditLineList* rows, int out[4]) const {
    int startColumn = anchorColumn;
    int startRow = anchorRow;
    int endCol = endColumn;
    int endR = endRow;
    if (kind == kKindRows) {
        if (startRow > endR) std::swap(startRow, endR);
        // Whole rows ignore the columns of both ends. Ends at rows 5 and 3 become rows 3 to 5,
        // with the end column one past row 5's text. A single empty row gives column 1 twice and
        // so counts as nothing selected.
        startColumn = 1;
        const YSEditLineData* last = rows ? rows->RowAt(endR) : nullptr;
        endCol = last ? last->Count() + 1 : 1;
    } else if (startRow > endR || (startRow == endR && startColumn > endCol)) {
        std::swap(startRow, endR);
        std::swap(startColumn, endCol);
    }
    out[0] = startColumn;
    out[1] = startRow;
    out[2] = endCol;
    out[3] = endR;
    return exists && (startColumn != endCol || startRow != endR);
}

namespace {

// The rows are walked by their nodes from the first one on.
int ReserveFor(const YSEditLineList& rows, const int range[4]) {
    int need = 0;
    YListNode* node = rows.GetNode(range[1]);
    for (int n = range[1]; node && n <= range[3]; ++n, node = node->next)
        need += static_cast<const YSEditLineData*>(node->item)->Length() + 8;
    if (need == 0) need = 200 * (range[3] - range[1] + 1);
    // Rounds up to a multiple of 32 and adds 32 more: a need of 40 reserves 96.
    return (need + 31) / 32 * 32 + 32;
}

// A wrapped row continues on the next one without a line end.
void AppendRowEnd(const YSEditLineData& row, YStr* out) {
    if (row.Kind() == YSEditLineData::kKindWrapped) return;
    const YChar marker = YSEditLineData::SetEndMarker(row.EndType());
    out->AddChar(marker.code, marker.charset);
}

} // namespace

bool YSEditSelection::RowsText(const YSEditLineList& rows, YStr* out) const {
    int range[4];
    if (!Range(&rows, range)) return false;
    out->Clear();
    out->Reserve(ReserveFor(rows, range), false);
    const int startColumn = range[0];
    const int startRow = range[1];
    const int endCol = range[2];
    const int endR = range[3];
    YListNode* node = rows.GetNode(startRow);
    for (int n = startRow; node && n <= endR; ++n, node = node->next) {
        const auto* row = static_cast<const YSEditLineData*>(node->item);
        if (n == startRow && n == endR) {
            // The end column is exclusive: columns 3 to 7 give the four characters 3 to 6.
            out->AppendSub(row->Mid(startColumn, endCol - startColumn));
        } else if (n == startRow) {
            out->AppendSub(row->MidToEnd(startColumn));
            AppendRowEnd(*row, out);
        } else if (n == endR) {
            // An end at column 1 takes nothing from this row, but the line end of the row before
            // it is already in the text.
            out->AppendSub(row->Left(endCol - 1));
        } else {
            out->AppendStr(*row);
            AppendRowEnd(*row, out);
        }
    }
    return out->Count() > 0;
}

bool YSEditSelection::LineText(const YStr& text, YStr* out) const {
    int range[4];
    if (!Range(nullptr, range)) return false;
    out->AssignSub(text.Mid(range[0], range[2] - range[0]));
    return out->Count() > 0;
}
