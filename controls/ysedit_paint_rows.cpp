/*
 * Draws the edit in two passes, each on a client-sized bitmap of its own: the status strip above
 * topMargin, then the rows from topRow down. Every row the walk reaches is measured, even outside
 * the request, since the widest one sets the horizontal bar's range; only requested rows are
 * drawn. A drawn row is split at the edges of its selection into up to three runs. PaintRows sets
 * the bitmap, text style, selection range and text origin that the row helpers read, and the first
 * two are its locals, so the helpers work only while it runs. Later steps cover what earlier ones
 * spilled, which fixes their order.
 */
#include "controls/ysedit_paint.h"

#include "controls/yscrollbar.h"
#include "foundation/yfmt.h"
#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/yglyph.h"
#include "window/ytextout.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>
#include <utility>

namespace {

// Interface colour entries.
constexpr unsigned kOutOfRangeBrush = 12;
constexpr unsigned kInputRowPen = 33;
constexpr unsigned kSeparatorPen = 62;
constexpr unsigned kRuledPen = 63;
constexpr unsigned kLightPen = 64; // also the gutter's brush
constexpr unsigned kStatusBrush = 81;
constexpr unsigned kStatusText = 82;
constexpr unsigned kTextBrush = 83;
constexpr unsigned kTextColour = 84;
constexpr unsigned kMarkerColour = 85;
constexpr unsigned kSelectionBrush = 86;
constexpr unsigned kSelectionText = 87;

constexpr COLORREF kSilver = 0xC0C0C0;
constexpr COLORREF kDarkGrey = 0x404040;
constexpr COLORREF kGreen = 0x008000;
constexpr const char* kMarkerFace = "Courier New";
constexpr int kCellWidth = 8;
constexpr int kSmallFontSize = 12;
constexpr int kInterfaceFontSet = 3;
constexpr int kFixedFontSet = 2;
constexpr int kArrowDown = 1;
constexpr int kBarReserve = 15;
constexpr int kStrokeLength = 3;
// Rows longer than this are measured by their characters' advances and drawn
// only where the text area shows them.
constexpr int kLongRun = 4096;

// Measuring and drawing both count: an unselected row of 10 characters adds 20. The total is never
// reset, so a caller compares two readings.
thread_local std::uint64_t t_laidOut = 0;

// COLORREF keeps red in its low byte, so 0x0000FF marks a CR in red and 0xFF0000 an LF in blue.
COLORREF LineEndColour(int endType) {
    switch (endType) {
    case YSEditLineData::kEndCR:
        return 0x0000FF;
    case YSEditLineData::kEndLF:
        return 0xFF0000;
    default:
        return kDarkGrey;
    }
}

// A memory device context over a bitmap of the window's client size.
class OffScreen {
public:
    OffScreen(YDC* target, const YRect& client) : mem_(target) {
        // If either the context or the bitmap fails, ok_ stays false and the pass that wanted the
        // buffer returns without painting.
        if (!mem_.Handle() || !bitmap_.CreateCompatible(target, client.Width(), client.Height()))
            return;
        mem_.Select(bitmap_);
        mem_.SetExtraObject(&bitmap_);
        // Text goes over backgrounds that are already filled, so it must not bring a background
        // colour of its own.
        SetBkMode(mem_.Handle(), TRANSPARENT);
        ok_ = true;
    }
    bool Ok() const { return ok_; }
    YMemDC* DC() { return &mem_; }
    // Copies a band of the bitmap to the same place on the target.
    void CopyBand(YDC* target, int left, int top, int right, int bottom) {
        // Both edges belong to the band: equal values copy one pixel row, and a top below the
        // bottom copies nothing.
        if (top <= bottom)
            YDC::BitBlt(target, left, top, &mem_, {left, top, right, bottom}, SRCCOPY);
    }

private:
    YMemDC mem_;
    YBitmap bitmap_;
    bool ok_ = false;
};

// A plain text in a font of the face on the baseline y; returns its width.
int DrawPlain(YDC* dc, int size, COLORREF colour, int x, int y, const char* text) {
    YStr face;
    face.AssignText(kMarkerFace);
    YFont font(face, size);
    dc->Select(font);
    ::SetTextColor(dc->Handle(), colour);
    YStr s;
    s.AssignText(text);
    const int width = YDC_TextOutCoded(dc, x, y, YSubStr::Of(s));
    // The font is destroyed on return, and GDI objects must not be deleted while selected.
    // DrawLineWith lets go of its pen for the same reason.
    dc->DeselectSlot(YDC::kSlotFont);
    return width;
}

void DrawLineWith(YDC* dc, COLORREF colour, YPoint from, YPoint to) {
    YPen pen(1, colour);
    dc->Select(pen);
    YDC_Line(dc, from, to);
    dc->DeselectSlot(YDC::kSlotPen);
}

} // namespace

YSEditPainter::YSEditPainter(YSEdit* edit, YDC* dc, const YSEdit::PaintRequest& request)
    : e_(edit), dc_(dc), request_(request) {
    all_ = request.firstRow == YSEdit::kPaintAllRows;
    statusOnly_ = request.firstRow == YSEdit::kPaintStatusOnly;
    // The special first rows are not row numbers and must not be reordered.
    if (!all_ && !statusOnly_) {
        // This comes before the swap, which would otherwise turn (5, 0) into (0, 5) instead of (5,
        // 5). A selection dragged upward arrives as (7, 3) and becomes (3, 7).
        if (request_.lastRow == 0) request_.lastRow = request_.firstRow;
        if (request_.lastRow < request_.firstRow) std::swap(request_.firstRow, request_.lastRow);
    }
    const bool enabled = e_->IsEnabled();
    const bool outOfRange = (e_->stateFlags & YSEdit::kStateOutOfRange) != 0;
    background_ = YUIColors_Brush(enabled && outOfRange ? kOutOfRangeBrush : kTextBrush);
    textColour_ = enabled ? YUIColors_Color(kTextColour) : kSilver;
    // With row frames on, one pixel is kept free at the top and bottom of each row for the frame
    // lines.
    inset_ = (e_->viewFlags & YSEdit::kViewRowFrames) ? 1 : 0;
}

void YSEditPainter::Run() {
    // The strip is painted for row requests too, so the status keeps up with the caret.
    PaintTopStrip();
    if (!statusOnly_) PaintRows();
}

// Uses mem_ and style_, so it can be called only after PaintRows has set them.
int YSEditPainter::Width(const YSubStr& text) {
    t_laidOut += static_cast<std::uint64_t>(std::max(0, text.charCount));
    return YSEdit::MeasureText(mem_, style_, text);
}

void YSEditPainter::PaintTopStrip() {
    const YRect& inner = request_.inner;
    const int top = e_->topMargin;
    if (!e_->HasStatusLine()) {
        // Without a status line the margin is filled straight on the target; a zero margin has
        // nothing to fill.
        if (top >= 1)
            e_->PaintBackground(dc_, {inner.left, inner.top, inner.right, top - 1}, background_);
        return;
    }
    OffScreen buffer(dc_, e_->GetClientRect());
    if (!buffer.Ok()) return;
    YMemDC* mem = buffer.DC();
    YTextStyle style(mem);
    style.fontSetIndex = kInterfaceFontSet;
    style.SetPixelHeight(kSmallFontSize);
    // With topMargin 20 the strip ends at y 18, the separator is at 19 and the rows begin at 20.
    const YRect strip{inner.left, inner.top, inner.right, top - 2};
    YStr text;
    e_->BuildStatusText(&text, [&](const YStr& s) {
        // The text starts at x 2 and the right edge is included: with strip.right 99, a text 98
        // pixels wide covers 2 to 99 and still fits.
        return 2 + YSEdit::MeasureText(mem, &style, YSubStr::Of(s)) <= strip.right + 1;
    });
    const YSubStr view = YSubStr::Of(text);
    e_->PaintTextRun(mem, strip, strip, YUIColors_Brush(kStatusBrush), YUIColors_Color(kStatusText),
                     2, top - 2 - e_->rowPadding, &view, &style);
    YUIColors_UsePen(mem, kSeparatorPen);
    YDC_DrawHLine(mem, inner.left, inner.right, top - 1);
    buffer.CopyBand(dc_, inner.left, inner.top, inner.right, top - 1);
}

void YSEditPainter::PaintRows() {
    OffScreen buffer(dc_, e_->GetClientRect());
    if (!buffer.Ok()) return;
    mem_ = buffer.DC();
    YTextStyle style(mem_);
    e_->InitTextStyle(&style);
    style_ = &style;
    // range_ holds the start column, start row, end column and end row, with absolute rows and an
    // end column that is not itself selected.
    hasSelection_ = e_->GetSelectionRange(range_);
    // scrollX is added, so a negative value moves the text left.
    x0_ = e_->scrollX + inset_ + e_->leftMargin;
    right_ = request_.inner.right;
    // Starting from zero makes the bar's range follow the rows laid out now, not the widest row
    // ever seen.
    e_->maxTextWidth = 0;

    const bool multi = e_->IsMultiLine();
    // Multi-line text gets one more row, for the part of a row that shows under the last full one.
    const int rows = e_->visibleRows + (multi ? 1 : 0);
    YListIter walk;
    // The walk has its own iterator, so painting leaves the caret's cursor where it is.
    walk.Attach(&e_->lines);
    walk.ToIndex(e_->topRow);
    int y = e_->topMargin;
    for (int v = 1; v <= rows; ++v) {
        Row row;
        if (!TakeRow(walk, &row)) break;
        const bool last = PaintRow(row, v, y);
        // y advances before the loop can end, so endY_ is the first pixel under the last row.
        y += e_->rowHeight;
        if (last || !multi) break;
        walk.Next();
    }
    endY_ = y;

    const int bottom = request_.inner.bottom;
    // The margins come after the rows because text and run backgrounds are not clipped: scrolled
    // text can reach into the left margin and backgrounds into the right one.
    PaintMargins(bottom);
    // In multi-line text the fill starts at leftMargin, which spares the separator just drawn one
    // pixel to its left.
    if (all_ && endY_ <= bottom)
        e_->PaintBackground(mem_,
                            {multi ? e_->leftMargin : request_.inner.left, endY_, right_, bottom},
                            background_);
    if (e_->stateFlags & YSEdit::kStateCaretRowLine) {
        // This is the caret row's last pixel line: with rowHeight 16, topMargin 20 and caretRow 3,
        // the row covers 52 to 67 and the line is at 67.
        const int lineY = e_->rowHeight * e_->caretRow + e_->topMargin - 1;
        DrawLineWith(mem_, kGreen, {e_->leftMargin, lineY}, {right_ - e_->rightMargin, lineY});
    }
    if (all_) {
        buffer.CopyBand(dc_, request_.inner.left, e_->topMargin, right_, bottom);
    } else {
        // With the same sizes, rows 2 to 3 give the band 36 to 67. The bottom is limited to the
        // inner area, as the extra row can reach past it.
        const int top = e_->topMargin + (request_.firstRow - 1) * e_->rowHeight;
        const int end = e_->topMargin + request_.lastRow * e_->rowHeight - 1;
        buffer.CopyBand(dc_, request_.inner.left, std::max<int>(top, e_->topMargin), right_,
                        std::min(end, bottom));
    }
    if (YScrollBar* bar = e_->HBar())
        bar->SetRange(0, e_->maxTextWidth,
                      request_.inner.Width() - e_->rightMargin - e_->leftMargin - kBarReserve);
}

bool YSEditPainter::TakeRow(const YListIter& walk, Row* out) {
    // Only multi-line rows have a record. A single line leaves it null and kind at 0, which is why
    // other methods test record first.
    if (e_->IsMultiLine()) {
        const auto* record = static_cast<const YSEditLineData*>(walk.GetItem());
        if (!record) return false;
        out->record = record;
        out->text = YSubStr::Of(*record);
        out->kind = record->Kind();
        return true;
    }
    const YStr& caption = e_->Text().caption;
    out->text = YSubStr::Of(caption);
    const YChar delimiter = e_->displayDelimiter;
    if ((e_->stateFlags & YSEdit::kStateClickReport) && delimiter.code != 0) {
        const int at = caption.FindChar(delimiter);
        // FindChar counts from 1: in "ab|cd" with delimiter '|' it gives 3 and Left(2) shows "ab".
        // A leading delimiter shows nothing.
        if (at > 0) out->text = caption.Left(at - 1);
    } else if (e_->IsPassword()) {
        out->text = YSubStr::Of(e_->MaskedText(caption));
    }
    return true;
}

bool YSEditPainter::PaintRow(const Row& row, int v, int y) {
    const bool multi = e_->IsMultiLine();
    const bool last = multi && row.kind == YSEditLineData::kKindLast;
    const bool inRange = all_ || (v >= request_.firstRow && v <= request_.lastRow);
    // The position just past the last character is the row's width, so a long row needs no layout
    // to be measured.
    int w = IsLong(row) ? e_->ColumnToPixel(row.record, row.text.charCount + 1) : Width(row.text);
    if (inRange) {
        const int absRow = e_->topRow + v - 1;
        // For y 52, rowHeight 16 and an inset of 1 this spans 53 to 66, leaving 52 and 67 to the
        // frame lines.
        const YRect rowRect{x0_, y + inset_, request_.paint.right, y + e_->rowHeight - inset_ - 1};
        const int baseline =
            y + e_->rowHeight - e_->rowPadding - inset_ - 1 - (multi ? e_->lineSpacing : 0);
        const Selected sel = SelectionOf(row, absRow);
        PaintRuns(row, sel, rowRect, baseline);
        const int textRight = right_ - e_->rightMargin;
        // The last run's background reaches beyond its text, so a selection ending the row would
        // colour the space after it. This fill puts the plain background back, and must therefore
        // precede the line-end mark, which may be selected.
        if (x0_ + w + 1 < textRight)
            e_->PaintBackground(mem_, {x0_ + w, rowRect.top, textRight, rowRect.bottom},
                                background_);
        if (e_->editFlags & YSEdit::kEditRuledLines) {
            YUIColors_UsePen(mem_, kRuledPen);
            YDC_DrawHLine(mem_, e_->leftMargin + inset_, textRight, y + e_->rowHeight - 1);
        }
        const bool marks = multi && (e_->editFlags & YSEdit::kEditLineEndMarks);
        if (marks &&
            (row.kind == YSEditLineData::kKindLineEnd || row.kind == YSEditLineData::kKindWrapped))
            PaintLineEnd(row, sel.lineEnd, w, rowRect, baseline);
        if (e_->viewFlags & YSEdit::kViewRowFrames) PaintRowFrames(absRow, y);
        if (last && (e_->editFlags & YSEdit::kEditEofMarker))
            w += PaintEndMarker(w, rowRect, baseline);
    }
    e_->maxTextWidth = std::max(e_->maxTextWidth, w);
    return last;
}

YSEditPainter::Selected YSEditPainter::SelectionOf(const Row& row, int absRow) const {
    Selected s;
    const int count = row.text.charCount;
    if (e_->IsMultiLine() && e_->SelectionKind() == YSEditSelection::kKindRows) {
        // Whole-row selection is read from the marks in the records; the range only decides
        // whether the row's end is selected too.
        if (row.record && (row.record->marks & YSEditLineData::kMarkRowSelected)) {
            s.to = count + 1;
            s.lineEnd = !hasSelection_ || absRow != range_[3];
        }
        return s;
    }
    // The default from 1 to 1 is an empty selection, which PaintRuns draws as one plain run.
    if (!hasSelection_ || absRow < range_[1] || absRow > range_[3]) return s;
    // For a selection from row 2, column 3 to row 4, column 5, row 2 is selected from 3 to its
    // end, row 3 whole, and row 4 in columns 1 to 4. The clamp keeps columns beyond a short row at
    // count + 1.
    s.from = absRow == range_[1] ? std::clamp(range_[0], 1, count + 1) : 1;
    s.to = absRow == range_[3] ? std::clamp(range_[2], 1, count + 1) : count + 1;
    s.lineEnd = absRow != range_[3];
    return s;
}

void YSEditPainter::PaintRuns(const Row& row, const Selected& sel, const YRect& rowRect,
                              int baseline) {
    const int count = row.text.charCount;
    // An empty row still goes through one empty run, so that its background is painted.
    if (count == 0 || sel.to <= sel.from) {
        PaintRun(row, 1, count + 1, false, rowRect, baseline);
        return;
    }
    // Runs go from left to right because each one fills to the row's right edge and the next
    // paints over the excess. Seven characters with 3 to 5 selected give [1, 3), [3, 5) and [5,
    // 8).
    if (sel.from > 1) PaintRun(row, 1, sel.from, false, rowRect, baseline);
    PaintRun(row, sel.from, sel.to, true, rowRect, baseline);
    if (sel.to <= count) PaintRun(row, sel.to, count + 1, false, rowRect, baseline);
}

bool YSEditPainter::IsLong(const Row& row) const {
    // A row of exactly kLongRun characters is still laid out whole, and so is a single-line text
    // of whatever length.
    return row.record && row.text.charCount > kLongRun;
}

void YSEditPainter::PaintRun(const Row& row, int from, int to, bool selected, const YRect& rowRect,
                             int baseline) {
    const YRect area{e_->leftMargin + inset_, rowRect.top, right_ - e_->rightMargin,
                     rowRect.bottom};
    if (IsLong(row)) {
        // From the character the area's left edge cuts to the one past its right edge.
        const YStr* text = row.record;
        // If the area shows columns 500 to 620 of a run from 1 to 10001, shown is 499 and end 621,
        // so 122 characters are laid out. A run wholly outside the area is clamped to an empty
        // part.
        const int shown = std::clamp(e_->PixelToColumn(text, area.left - x0_) - 1, from, to);
        const int end = std::clamp(e_->PixelToColumn(text, area.right - x0_) + 1, shown, to);
        PaintPart(YSubStr(text->Mid(shown, end - shown)), x0_ + e_->ColumnToPixel(text, shown),
                  selected, area, rowRect, baseline);
        return;
    }
    const YStr text(row.text);
    // The run starts where the text before it ends, so that text is measured again; a run from
    // column 1 needs no measuring.
    const int x = x0_ + (from > 1 ? Width(text.Left(from - 1)) : 0);
    PaintPart(text.Mid(from, to - from), x, selected, area, rowRect, baseline);
}

void YSEditPainter::PaintPart(const YSubStr& run, int x, bool selected, const YRect& area,
                              const YRect& rowRect, int baseline) {
    YBrush* brush = selected ? YUIColors_Brush(kSelectionBrush) : background_;
    const COLORREF colour = selected ? YUIColors_Color(kSelectionText) : textColour_;
    t_laidOut += static_cast<std::uint64_t>(std::max(0, run.charCount));
    e_->PaintTextRun(mem_, area, {x, rowRect.top, rowRect.right, rowRect.bottom}, brush, colour, x,
                     baseline, &run, style_);
}

void YSEditPainter::PaintLineEnd(const Row& row, bool selected, int w, const YRect& rowRect,
                                 int baseline) {
    // The mark's cell starts one pixel after the text: with x0_ 50 and w 40 it covers 91 to 98.
    const int cell = x0_ + w + 1;
    e_->PaintBackground(mem_, {cell, rowRect.top, cell + kCellWidth - 1, rowRect.bottom},
                        selected ? YUIColors_Brush(kSelectionBrush) : background_);
    // guideX is relative to the text's origin, so the guide scrolls with the text; 0 means none.
    // It comes after the cell's fill, which could otherwise cover it.
    if (e_->guideX != 0) {
        const int x = x0_ + e_->guideX;
        DrawLineWith(mem_, kSilver, {x, rowRect.top}, {x, rowRect.bottom});
    }
    if (row.kind == YSEditLineData::kKindWrapped) {
        DrawPlain(mem_, e_->fontSize, kSilver, cell, baseline - 2, "<");
        return;
    }
    YPen pen(1, LineEndColour(row.record ? row.record->EndType() : 0));
    mem_->Select(pen);
    YDC_DrawArrowInCell(mem_, kArrowDown, cell, baseline);
    mem_->DeselectSlot(YDC::kSlotPen);
}

int YSEditPainter::PaintEndMarker(int w, const YRect& rowRect, int baseline) {
    if (e_->guideX != 0) {
        YUIColors_UsePen(mem_, kRuledPen);
        YDC_DrawVLine(mem_, x0_ + e_->guideX, rowRect.top, rowRect.bottom);
    }
    const int cell = x0_ + w + 1;
    YDC_FillCellInset(mem_, background_, cell, baseline);
    return DrawPlain(mem_, e_->fontSize, YUIColors_Color(kMarkerColour), cell, baseline,
                     YSEdit::EndOfTextMarker());
}

void YSEditPainter::PaintRowFrames(int absRow, int y) {
    // Rows from inputRow to the last line get the input pen, the others the light one.
    const bool input = absRow >= e_->inputRow && absRow <= e_->lines.GetCount();
    YUIColors_UsePen(mem_, input ? kInputRowPen : kLightPen);
    const int left = e_->leftMargin;
    const int right = right_ - e_->rightMargin;
    const int bottom = y + e_->rowHeight - 1;
    YDC_DrawHLine(mem_, left, right, y);
    YDC_DrawHLine(mem_, left, right, bottom);
    for (const int x : {left, right}) {
        // The sides are drawn only as corner strokes of 3 pixels: a row from 52 to 67 gets 52 to
        // 54 and 65 to 67, with the middle left open.
        YDC_DrawVLine(mem_, x, y, y + kStrokeLength - 1);
        YDC_DrawVLine(mem_, x, bottom - kStrokeLength + 1, bottom);
    }
}

void YSEditPainter::PaintMargins(int bottom) {
    const int top = e_->topMargin;
    e_->PaintBackground(mem_, {right_ - e_->rightMargin + 1, top, right_, bottom}, background_);
    e_->PaintBackground(mem_, {request_.inner.left, top, e_->leftMargin - 1, bottom}, background_);
    if (e_->IsMultiLine()) {
        YUIColors_UsePen(mem_, kSeparatorPen);
        // The separator takes the last pixel column of the left margin, so it must follow that
        // margin's fill.
        YDC_DrawVLine(mem_, e_->leftMargin - 1, top, bottom);
        if (e_->stateFlags & YSEdit::kStateGutter) PaintGutter();
    }
}

void YSEditPainter::PaintGutter() {
    YTextStyle style(mem_);
    style.fontSetIndex = kFixedFontSet;
    style.SetPixelHeight(kSmallFontSize);
    const int left = request_.inner.left;
    const int right = e_->leftMargin - 3;
    YListIter walk;
    walk.Attach(&e_->lines);
    walk.ToIndex(e_->topRow);
    int y = e_->topMargin;
    // The step to the next row is in the loop header, so the continue below still advances y and
    // the walk together.
    for (int v = 1; v <= e_->visibleRows; ++v, y += e_->rowHeight, walk.Next()) {
        const auto* record = static_cast<const YSEditLineData*>(walk.GetItem());
        if (!record) break;
        // Rows that continue a wrapped line carry no number.
        if (!record->IsFirstRow()) continue;
        YStr number;
        // Numbers are padded to six places, so 42 becomes four blanks and "42" and the digits line
        // up on the right.
        YStr_Format(number, YFmtArg_Spec("%6d", record->number));
        const YSubStr view = YSubStr::Of(number);
        const YRect rect{left, y, right, y + e_->rowHeight - 1};
        const int baseline = y + e_->rowHeight - e_->rowPadding - 1 - e_->lineSpacing;
        e_->PaintTextRun(mem_, rect, rect, YUIColors_Brush(kLightPen), kDarkGrey, left, baseline,
                         &view, &style);
    }
    if (e_->stateFlags & YSEdit::kStateCaretRowLine) {
        // The same height as in PaintRows, whose line starts only at leftMargin; drawn after the
        // numbers, whose backgrounds would cover it.
        const int lineY = e_->rowHeight * e_->caretRow + e_->topMargin - 1;
        DrawLineWith(mem_, kGreen, {left, lineY}, {right, lineY});
    }
}

std::uint64_t YSEditPaint_LaidOutCharacters() {
    return t_laidOut;
}
