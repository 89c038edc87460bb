/*
 * Reports the caret's place in logical terms and the character under it. In a multi-line edit both
 * methods read the row the cursor stands on, so SyncCurrentLine() must have followed the last
 * change of caretRow or topRow; a single-line edit has no such row.
 */
#include "controls/ysedit.h"

namespace {

constexpr YChar kBlank{' ', kCharsetBasic};

YChar Control(char code) {
    return YChar{static_cast<std::uint32_t>(code), kCharsetControl};
}

// What stands after a row's last character.
YChar RowEnd(const YSEditLineData& row) {
    switch (row.Kind()) {
    case YSEditLineData::kKindLast:
        return Control('Z');
    case YSEditLineData::kKindWrapped:
        return Control('A');
    default:
        return row.EndType() == YSEditLineData::kEndNone
                   ? kBlank
                   : YSEditLineData::SetEndMarker(row.EndType());
    }
}

} // namespace

void YSEdit::GetCaretPosition(int out[2]) const {
    const auto* row =
        IsMultiLine() ? static_cast<const YSEditLineData*>(cursor.GetItem()) : nullptr;
    if (row) {
        // A logical line may span several rows: column 3 of a row whose firstColumn is 11 is
        // reported as column 13.
        out[0] = caretColumn + row->firstColumn - 1;
        out[1] = row->number;
    } else {
        out[0] = caretColumn;
        out[1] = topRow + caretRow - 1;
    }
}

YChar YSEdit::GetCharAtCaret() const {
    if (!IsMultiLine()) {
        const YStr& caption = Text().caption;
        return caretColumn <= caption.Count() ? caption.CharAt(caretColumn)
                                              : YChar{0, kCharsetBasic};
    }
    const auto* row = static_cast<const YSEditLineData*>(cursor.GetItem());
    if (!row) return kBlank;
    return caretColumn > row->Count() ? RowEnd(*row) : row->CharAt(caretColumn);
}
