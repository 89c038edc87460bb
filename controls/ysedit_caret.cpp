// The editor's caret: where its window stands and how wide it is, which row
// and column lie under a pixel, the caret's logical position and the
// horizontal scrolling that keeps it in view.
#include "controls/ysedit.h"

#include "controls/yscrollbar.h"
#include "foundation/ystrpos.h"
#include "window/ydc.h"
#include "window/yime.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Also the fallback in overwrite mode when no character with a width stands under the caret, as at
// the end of a row.
constexpr int kInsertCaretWidth = 2;

// Character advances in the edit's text style, each character measured once
// per walk. Runs add up their characters' advances, so the width of a prefix
// is the sum of its characters' advances. Control codes, mark glyphs and
// formulas take their size from the font of the text before them, so they are
// measured after the last character of an ordinary charset.
class AdvanceWalk {
public:
    // The widths kept here hold for one device context, size and font set, so each caller builds a
    // fresh walk. A width of -1 marks an entry not yet measured; 0 is a valid width.
    AdvanceWalk(YDC* dc, int fontSize, int fontSet) : dc_(dc), style_(dc) {
        style_.SetPixelHeight(fontSize);
        style_.fontSetIndex = fontSet;
        slots_.fill(Slot{});
        basic_.fill(-1);
    }

    // The advance of the next character of the text walked.
    int Advance(YChar c) {
        // Low basic codes index a table directly and skip the hashing below. They still become the
        // context, because a control code or mark that follows is measured after them.
        if (c.charset == kCharsetBasic && c.code < kBasicCodes) {
            context_ = c;
            hasContext_ = true;
            int& width = basic_[c.code];
            if (width < 0) width = Measure(c, false);
            return width;
        }
        // A dependent character can have a different width after another font, so the key holds
        // the charset of its context. The 0x100 bit keeps "after charset 0" apart from "no
        // context".
        const bool dependent = c.charset >= kCharsetControl && hasContext_;
        const std::uint64_t key = (static_cast<std::uint64_t>(c.code) << 24) |
                                  (static_cast<std::uint64_t>(c.charset) << 16) |
                                  (dependent ? 0x100u | context_.charset : 0u);
        // Dependent characters do not replace the context: two marks in a row are both measured
        // after the same ordinary character.
        if (c.charset < kCharsetControl) {
            context_ = c;
            hasContext_ = true;
        }
        // Shifting a 64-bit product by 54 leaves the top 10 bits, an index from 0 to 1023. The
        // shift must change together with the size of slots_.
        std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 54);
        for (std::size_t probes = 0; probes < kProbes; ++probes) {
            Slot& slot = slots_[i];
            // Entries are not removed during a walk, so an empty slot proves that the key is not
            // stored further along.
            if (slot.width < 0) {
                slot.key = key;
                slot.width = Measure(c, dependent);
                return slot.width;
            }
            if (slot.key == key) return slot.width;
            i = (i + 1) % slots_.size();
        }
        // After eight slots taken by other keys the character is measured without being stored;
        // the result is the same, just slower.
        return Measure(c, dependent);
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        int width = -1;
    };
    static constexpr std::size_t kProbes = 8;
    static constexpr std::uint32_t kBasicCodes = 256;

    int Measure(YChar c, bool afterContext) {
        if (!dc_->Handle()) return 0;
        YStr text;
        // The context is measured alone and then together with the character. If it is 8 pixels
        // wide and the pair 20, the advance is 12.
        if (afterContext) text.AddChar(context_.code, context_.charset);
        const int before = afterContext ? Width(text) : 0;
        text.AddChar(c.code, c.charset);
        return Width(text) - before;
    }

    int Width(const YStr& text) {
        YRichText::Measure(dc_, YSubStr::Of(text), &style_);
        // The right edge is inclusive: a box from 0 to 7 is 8 pixels wide.
        return style_.box.right - style_.box.left + 1;
    }

    YDC* dc_;
    YTextStyle style_;
    YChar context_{};
    bool hasContext_ = false;
    std::array<Slot, 1024> slots_;
    std::array<int, kBasicCodes> basic_;
};

// Width of the first n characters and, when wanted, the advance of the next one.
int PrefixWidth(AdvanceWalk& walk, const YStr& text, int n, int* nextAdvance) {
    int width = 0;
    int seen = 0;
    // Stays 0 when the text has no character after the first n, which PlaceCaret() takes as the
    // end of the row.
    if (nextAdvance) *nextAdvance = 0;
    // One character beyond n is visited only when its advance is wanted, so the branch that writes
    // through nextAdvance is not reached with a null pointer. n must not be negative, as -1 asks
    // for the whole text.
    YStr_ForEachChar(text, nextAdvance ? n + 1 : n, [&](YChar c) {
        const int advance = walk.Advance(c);
        if (seen++ < n)
            width += advance;
        else
            *nextAdvance = advance;
        return true;
    });
    return width;
}

} // namespace

int YSEdit::ColumnToPixel(const YStr* text, int column) {
    // The result is the distance from the start of the text, without margins or scrolling. Column
    // 1 starts at 0, so nothing needs measuring.
    if (column < 2 || !text || text->Count() == 0) return 0;
    text = MeasuredText(text);
    YClientDC dc(this);
    AdvanceWalk walk(&dc, fontSize, fontSet);
    return PrefixWidth(walk, *text, column - 1, nullptr);
}

// Measures the text just as it is passed, without MeasuredText(), unlike the two conversions
// around it.
std::vector<int> YSEdit::CharAdvances(const YStr& text) {
    YClientDC dc(this);
    AdvanceWalk walk(&dc, fontSize, fontSet);
    std::vector<int> advances;
    advances.reserve(static_cast<std::size_t>(text.Count()));
    YStr_ForEachChar(text, -1, [&](YChar c) {
        advances.push_back(walk.Advance(c));
        return true;
    });
    return advances;
}

// x counts from the start of the text, so the caller takes off margin and scrolling first. The
// result lies between 1 and the character count plus 1.
int YSEdit::PixelToColumn(const YStr* text, int x) {
    if (x < 1 || !text || text->Count() == 0) return 1;
    text = MeasuredText(text);
    YClientDC dc(this);
    AdvanceWalk walk(&dc, fontSize, fontSet);
    int previous = 0;
    // Kept when x lies beyond the last character.
    int column = text->Count() + 1;
    int i = 0;
    YStr_ForEachChar(*text, -1, [&](YChar c) {
        ++i;
        const int full = previous + walk.Advance(c);
        if (x < full) {
            // The nearer edge wins and a tie goes left. With advances of 8 and 8, x = 13 is 3 from
            // the right edge of the second character and 5 from its left, giving column 3; x = 12
            // gives column 2.
            column = full - x < x - previous ? i + 1 : i;
            return false;
        }
        previous = full;
        return true;
    });
    return column;
}

void YSEdit::PlaceCaret() {
    const YStr* text = CurrentLineText();
    if (!text) return;
    int w = 0;
    int at = 0;
    // At column 1 in insert mode the offset is 0 and the next character's width is not used, so
    // the measuring is skipped.
    if (caretColumn > 1 || !(editFlags & kEditInsert)) {
        YClientDC dc(this);
        AdvanceWalk walk(&dc, fontSize, fontSet);
        w = PrefixWidth(walk, *MeasuredText(text), caretColumn - 1, &at);
    }
    // scrollX is zero or negative, so adding it shifts the caret left along with the text.
    const int x = ((viewFlags & kViewRowFrames) ? 1 : 0) + w + scrollX + leftMargin;
    const int y = rowHeight * (caretRow - 1) + topMargin;
    caret.SetPos(x, y);
    const int width = (editFlags & kEditInsert) || at <= 0 ? kInsertCaretWidth : at;
    caret.SetSize(width, caret.Height());
    int left = 0;
    const int area = TextAreaWidth(&left, nullptr);
    const bool inside = x >= left && x <= left + area;
    if (!inside) HideCaret();
    // RestartCaret() reads this flag and does not start a caret that is scrolled out of the text
    // area.
    viewFlags = static_cast<std::uint16_t>(inside ? viewFlags | kViewCaretVisible
                                                  : viewFlags & ~kViewCaretVisible);
    PlaceImeWindow();
}

void YSEdit::PlaceImeWindow() {
    // Reads the caret's own position, so it has to follow caret.SetPos().
    YIme_SetCompositionPos(Handle(), caret.X() + 2, lineSpacing + caret.Y() + 2);
}

int YSEdit::PixelToRow(int y) const {
    if (!IsMultiLine()) return 1;
    const int height = std::max<int>(1, rowHeight);
    // The height is at least 1 to avoid dividing by zero. With rows of 16 pixels and a top margin
    // of 2, y = 40 gives 38 / 16 + 1 = 3; a point above the text is clamped to row 1.
    int r = std::clamp((y - topMargin) / height + 1, 1, std::max<int>(1, visibleRows));
    // Below the last line the last row is taken: with topRow 5 and 6 lines, row 4 becomes 6 - 5 +
    // 1 = 2.
    if (topRow + r - 1 > lines.GetCount()) r = lines.GetCount() - topRow + 1;
    return std::max(1, r);
}

void YSEdit::MoveCaretToPoint(int x, int y) {
    // The row is settled and the cursor moved to it before the line's text is fetched, since the
    // column has to be measured in the clicked row.
    caretRow = PixelToRow(y);
    SyncCurrentLine(false);
    const YStr* text = CurrentLineText();
    caretColumn = text ? PixelToColumn(text, x - leftMargin - scrollX) : 1;
    ClampCaretColumn(text, true);
    goalX = caretX;
    PlaceCaret();
}

void YSEdit::ClampCaretColumn(const YStr* text, bool recomputeX) {
    if (!text) {
        caretColumn = minColumn;
    } else {
        // The lower bound is applied last, so minColumn wins over the end of a shorter row.
        caretColumn = std::max(std::min(caretColumn, text->Count() + 1), minColumn);
        // In the input row the caret stays behind the prompt: with a promptLength of 3, columns 1
        // to 3 become 4.
        if (IsMultiLine() && promptLength > 0 && topRow + caretRow - 1 == inputRow &&
            caretColumn <= promptLength)
            caretColumn = promptLength + 1;
    }
    if (recomputeX) caretX = ColumnToPixel(text, caretColumn);
}

void YSEdit::ClampCaretToLine(bool recomputeX) {
    ClampCaretColumn(CurrentLineText(), recomputeX);
}

void YSEdit::SyncCurrentLine(bool force) {
    if (!IsMultiLine()) return;
    const int target = topRow + caretRow - 1;
    // A cursorRow of 0 means that the cursor's place is unknown. Callers also force a fresh lookup
    // when the steps below could start from an outdated row.
    if (cursorRow == 0 || force || !cursor.GetNode()) {
        cursor.ToIndex(target);
    } else {
        for (int n = cursorRow; n < target; ++n)
            cursor.Next();
        for (int n = cursorRow; n > target; --n)
            cursor.Prev();
    }
    const int mode = Mode();
    if (mode == kModeConsoleReadOnly || mode == kModeConsoleInput) {
        // In the console modes input is accepted from inputRow to the last row; InsertText()
        // refuses to work without this flag. In other modes the flag is left alone.
        const bool accepted = inputRow <= target && target <= lines.GetCount();
        viewFlags = static_cast<std::uint16_t>(accepted ? viewFlags | kViewInputAccepted
                                                        : viewFlags & ~kViewInputAccepted);
    }
    cursorRow = target;
}

// Takes a logical column and line, not a row on screen, and ignores values out of range. caretX,
// goalX and the caret window are left as they were.
void YSEdit::SetCaretPosition(int column, int line) {
    const int logical = IsMultiLine() ? lines.LogicalCount() : 1;
    if (line < 1 || line > logical || column < 1) return;
    if (column == 1 && line == 1) {
        topRow = caretColumn = caretRow = 1;
        cursorRow = 0;
        SyncCurrentLine(true);
        return;
    }
    if (!IsMultiLine()) {
        caretColumn = std::min(column, Text().caption.Count() + 1);
        return;
    }
    int e = 1;
    const YSEditLineData* row = nullptr;
    for (YListNode* node = lines.GetHead(); node; node = node->next, ++e) {
        row = static_cast<const YSEditLineData*>(node->item);
        // The place after a wrapped row's last character is the next row's start.
        const int end =
            row->firstColumn + row->Count() - (row->Kind() == YSEditLineData::kKindWrapped ? 1 : 0);
        if (row->number == line &&
            (row->Count() == 0 || (row->firstColumn <= column && column <= end)))
            break;
        // Leaves at the last node before e is raised, so an unmatched position falls back to the
        // last row.
        if (!node->next) break;
    }
    // Scrolls just far enough: a row above the view becomes the top row, one below becomes the
    // last full row. With e = 30 and fullRows = 10, topRow becomes 21.
    caretRow = e - topRow + 1;
    if (caretRow < 1) {
        caretRow = 1;
        topRow = e;
    } else if (caretRow > fullRows) {
        topRow = e - fullRows + 1;
        caretRow = fullRows;
    }
    SyncCurrentLine(true);
    const int count = row ? row->Count() : 0;
    // Logical column 13 in a row whose firstColumn is 11 is column 3 of that row.
    caretColumn = std::clamp(column - (row ? row->firstColumn : 1) + 1, 1, count + 1);
}

int YSEdit::ScrollCaretIntoViewX() {
    int bits = 0;
    const YStr* text = CurrentLineText();
    if (caretColumn == 1) {
        if (scrollX != 0) bits = 0x100;
        scrollX = 0;
    } else if (text) {
        const int w = ColumnToPixel(text, caretColumn);
        const int reserve = Mode() == kModeSingleLine ? 0 : 8;
        const int inner = Handle() ? GetClientRect().Width() - MarginLeft() - MarginRight() : 0;
        const bool vbar = VBar() && (FrameFlags() & kFlagVBarShown);
        const int limit = inner - rightMargin - leftMargin - reserve - (vbar ? 16 : 1);
        const int step = std::max<int>(1, scrollStep);
        int steps = 0;
        if (w + scrollX > limit) {
            // Rounds up to whole steps: 10 pixels too many with a step of 8 make 2 steps. The
            // result is held within the 16 bits of scrollX.
            steps = (w + scrollX - limit + step - 1) / step;
            scrollX = static_cast<std::int16_t>(std::max<int>(INT16_MIN, scrollX - steps * step));
            bits = steps == 1 ? 0x302 : 0x100;
        } else if (w + scrollX < 0) {
            steps = (-(w + scrollX) + step - 1) / step;
            // Capped at 0, since the text must not move right of its starting place.
            scrollX = static_cast<std::int16_t>(std::min(0, scrollX + steps * step));
            bits = steps == 1 ? 0x301 : 0x100;
        }
    }
    if (YScrollBar* bar = HBar()) {
        const int old = bar->Position();
        bar->SetPos(-scrollX, false);
        if (bar->Position() != old) bar->Redraw();
    }
    return bits;
}

void YSEdit::SaveCaretBeforeScroll() {
    // A second call before RestoreCaret() must not overwrite the place saved first.
    if (!(editFlags & kEditConsoleCaret) || (editFlags & kEditCaretSaved)) return;
    savedCaret[0] = caretColumn;
    savedCaret[1] = caretX;
    savedCaret[2] = caretRow;
    savedCaret[3] = topRow;
    // While the place is saved, typing does not replace the selection; RestoreCaret() sets that
    // flag again.
    editFlags = static_cast<std::uint16_t>((editFlags & ~kEditReplaceSelection) | kEditCaretSaved);
}

void YSEdit::SuspendCaret() {
    caret.StopBlink();
    // A notification still waiting is dropped as well.
    pendingNotify = 0;
}

void YSEdit::RestartCaret(bool redraw) {
    if (!HasFocus() || !(stateFlags & kStateCaretAllowed) || !(viewFlags & kViewCaretVisible) ||
        (stateFlags & kStateComposing))
        return;
    // A blinking caret is drawn again at once by starting it afresh.
    if (redraw) caret.StopBlink();
    caret.StartBlink();
}

void YSEdit::RestoreCaret() {
    constexpr std::uint16_t kSavedConsole = kEditConsoleCaret | kEditCaretSaved;
    if ((editFlags & kSavedConsole) != kSavedConsole) return;
    caretColumn = savedCaret[0];
    caretX = savedCaret[1];
    caretRow = savedCaret[2];
    topRow = savedCaret[3];
    // Walks from the row the cursor is on now. The clamp after it is needed because the saved
    // column may no longer fit the row's text.
    SyncCurrentLine(false);
    ClampCaretToLine(true);
    SuspendCaret();
    UpdateView(ClearSelection() | 0x80, true);
    editFlags = static_cast<std::uint16_t>((editFlags & ~kEditCaretSaved) | kEditReplaceSelection);
}
