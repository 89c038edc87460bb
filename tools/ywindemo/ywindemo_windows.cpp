/*
 * Builds a frame window with three child panes and paints a stitch chart, rich text and arrow
 * shapes in them from constants. OpenDemoFrame works out the layout, creates the frame, corrects
 * its size to the client area it really got, and then has it create the panes. The glyph and text
 * panes are placed from the chart's rectangle, so a change of chart size moves the whole layout.
 * Each OnPaint fills its inner area first and draws everything anew, keeping no state between
 * calls.
 */
#include "tools/ywindemo/ywindemo_windows.h"

#include "foundation/ystr.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/yglyph.h"
#include "window/ymarkfont.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/ywinapp.h"

#include <cstdlib>
#include <vector>

namespace ywindemo {

namespace {

struct Thread {
    COLORREF colour;
    int mark;
};

// Six stranded-cotton shades and the symbol each one is charted with.
constexpr Thread kThreads[] = {
    {RGB(190, 30, 45), 0x2029}, {RGB(240, 150, 160), 0x2028}, {RGB(255, 200, 40), 0x2023},
    {RGB(40, 130, 70), 0x202D}, {RGB(0, 94, 160), 0x2043},    {RGB(110, 50, 130), 0x206C},
};
// Taken from the table, so ThreadOf follows when a shade is added or removed.
constexpr int kThreadCount = static_cast<int>(sizeof kThreads / sizeof kThreads[0]);

constexpr int kGap = 8;
constexpr COLORREF kFrameFace = RGB(236, 233, 224);

YBorderMargins PaneMargins() {
    return YWin_BorderMargins(kPaneBorder, true);
}

// A pane rectangle (inclusive) around an inner area of the size.
YRect PaneAt(int left, int top, int innerWidth, int innerHeight) {
    // Right and bottom are inclusive, hence the - 1: left 10, margins of 2 and an inner width of
    // 200 give right 213, which is 204 pixels in all.
    const YBorderMargins m = PaneMargins();
    return {left, top, left + m.left + innerWidth + m.right - 1,
            top + m.top + innerHeight + m.bottom - 1};
}

// The 2 makes room for the closing grid line, which may be a bold one of two pixels.
constexpr int kChartWidth = GridLine(kColumns) + 2 + kChartInset;
constexpr int kChartHeight = GridLine(kRows) + 2 + kChartInset;
constexpr int kGlyphWidth = 200;
constexpr int kTextHeight = 110;

void Fill(YDC* dc, COLORREF colour, const YRect& rect) {
    YBrush brush(colour);
    dc->Select(brush);
    YDC_FillRect(dc, rect);
}

// A vertical or horizontal grid line, two pixels wide when bold.
void GridStroke(YDC* dc, int i, bool vertical) {
    const bool bold = i % kBoldEvery == 0;
    YPen pen(1, bold ? kBoldColour : kGridColour);
    dc->Select(pen);
    const int at = GridLine(i);
    const int end = vertical ? GridLine(kRows) + 1 : GridLine(kColumns) + 1;
    for (int k = 0; k < (bold ? 2 : 1); ++k) {
        if (vertical)
            YDC_DrawVLine(dc, at + k, GridLine(0), end);
        else
            YDC_DrawHLine(dc, GridLine(0), end, at + k);
    }
}

void PaintCells(YDC* dc) {
    YMarkFont marks(dc);
    // The filled cell is kPitch - 1 pixels across; a symbol two pixels smaller, drawn one pixel
    // in, keeps a one-pixel margin on every side.
    const int glyph = kPitch - 3;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int thread = ThreadOf(column, row);
            // A negative thread is an empty stitch and shows the paper filled in before.
            if (thread < 0) continue;
            const int x = GridLine(column) + 1;
            const int y = GridLine(row) + 1;
            // Starts one pixel past the grid line's position, to leave that pixel to the line
            // drawn later.
            Fill(dc, ThreadColour(thread), {x, y, x + kPitch - 2, y + kPitch - 2});
            SetTextColor(dc->Handle(), MarkColour(thread));
            marks.SetSize(glyph, glyph);
            marks.DrawGlyph(ThreadMark(thread), x + 1, y + 1);
        }
    }
}

// Rich text built from pieces: plain text, style codes, classified UTF-16
// text and formula runs.
class RichLine {
public:
    // Each building method returns the line itself, so that pieces can be chained in reading
    // order.
    RichLine& Plain(const char* text) {
        s_.SetText(text, true);
        return *this;
    }
    RichLine& Code(const char* code) {
        s_.AppendRef(YTextRef::RichCode(code));
        return *this;
    }
    RichLine& Wide(const char16_t* text, int preferred = kCharsetNoPreference) {
        YStr part;
        part.SetWide(text, preferred);
        s_.AppendStr(part);
        return *this;
    }
    // A formula with plain-text operands.
    RichLine& Formula(const char* name, const std::vector<const char*>& operands) {
        // 0x0F opens and 0x0E closes, both for the formula and for each operand inside it. "SUP"
        // with the operand "2" becomes 0F 53 55 50 0F 32 0E 0E, eight bytes.
        bytes_.push_back({0x0F});
        std::vector<std::uint8_t>& b = bytes_.back();
        for (const char* p = name; *p; ++p)
            b.push_back(static_cast<std::uint8_t>(*p));
        for (const char* op : operands) {
            b.push_back(0x0F);
            for (const char* p = op; *p; ++p)
                b.push_back(static_cast<std::uint8_t>(*p));
            b.push_back(0x0E);
        }
        b.push_back(0x0E);
        s_.AppendRef({kCharsetFormula, kCharsetFormula, b.data(), static_cast<int>(b.size()), 1});
        return *this;
    }
    YSubStr View() const { return YSubStr::Of(s_); }

private:
    YStr s_;
    // Keeps the bytes of every formula for the life of the line, because AppendRef is handed a
    // pointer to them. When the outer list grows, the inner vectors are moved and their buffers
    // stay where they are.
    std::vector<std::vector<std::uint8_t>> bytes_;
};

void DrawLine(YDC* dc, const RichLine& line, int y) {
    // Each line gets its own style, reset before use, so a style code in one line does not carry
    // over to the next.
    YTextStyle style(dc);
    style.Reset();
    style.SetPointSize(11);
    YRichText::DrawRuns(dc, 8, y, line.View(), &style, true);
}

} // namespace

int ThreadOf(int column, int row) {
    // Distance from the chart's centre in steps, measured along rows and columns, which makes the
    // pattern a diamond. The coordinates are doubled because the centre of an even count lies
    // between two cells. On a 20 by 12 chart, column 10, row 6 gives (1 + 1) / 2 = 1, while the
    // corner gives (19 + 11) / 2 = 15 and stays empty.
    const int d = (std::abs(2 * column - (kColumns - 1)) + std::abs(2 * row - (kRows - 1))) / 2;
    if (d > 10) return -1;
    // Two steps share a shade, so distances 0 to 10 run through threads 0 to 5.
    return (d / 2) % kThreadCount;
}

// The index must be from 0 to kThreadCount - 1; the -1 that ThreadOf gives for an empty stitch has
// to be sorted out first, as PaintCells does.
COLORREF ThreadColour(int thread) {
    return kThreads[thread].colour;
}

int ThreadMark(int thread) {
    return kThreads[thread].mark;
}

COLORREF MarkColour(int thread) {
    const COLORREF c = ThreadColour(thread);
    // The weights add up to 1000, so the result runs to 255000 and the limit stands for a
    // brightness of 140. The yellow (255, 200, 40) gives 198205 and a black mark, the blue (0, 94,
    // 160) gives 73418 and a white one.
    const int luma = 299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c);
    return luma > 140000 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

DemoPane::DemoPane() {
    SetKind(kChild);
    SetStyleBits(kStyleVisible, true);
    SetFocusFrame(true);
    SetBorderStyle(kPaneBorder);
}

void DemoPane::OnButtonDown(YMouseEvent) {
    // Lets a click move the focus to the pane, as Tab does.
    SetFocus();
}

void ChartPane::OnPaint(YDC* dc, YRect inner, YRect) {
    Fill(dc, kPaper, inner);
    PaintCells(dc);
    // The lines go over the cells, thin ones first, so that the bold ones run unbroken across
    // them.
    for (int c = 0; c <= kColumns; ++c)
        if (c % kBoldEvery != 0) GridStroke(dc, c, true);
    for (int r = 0; r <= kRows; ++r)
        if (r % kBoldEvery != 0) GridStroke(dc, r, false);
    for (int c = 0; c <= kColumns; c += kBoldEvery)
        GridStroke(dc, c, true);
    for (int r = 0; r <= kRows; r += kBoldEvery)
        GridStroke(dc, r, false);
}

void RichTextPane::OnPaint(YDC* dc, YRect inner, YRect) {
    Fill(dc, kPaper, inner);
    // Keeps the text from painting a background box over the paper colour.
    SetBkMode(dc->Handle(), TRANSPARENT);
    RichLine english;
    english.Plain("Cross ").Code("C09").Plain("stitch").Code("C00").Plain(" chart, ");
    english.Code("b+").Plain("20 x 12").Code("b-").Plain(" stitches, ").Code("i+");
    english.Plain("six threads").Code("i-");
    DrawLine(dc, english, 24);
    RichLine japanese;
    japanese.Wide(u"\u30AF\u30ED\u30B9\u30B9\u30C6\u30C3\u30C1\u56F3\u6848 ", kCharsetSJIS);
    japanese.Code("b+").Wide(u"\u523A\u7E4D", kCharsetSJIS).Code("b-");
    DrawLine(dc, japanese, 54);
    RichLine formula;
    formula.Plain("Fabric: ").Formula("FRCac", {"20", "14"}).Plain(" inch = 3.6 cm, area x");
    formula.Formula("SUP", {"2"});
    DrawLine(dc, formula, 92);
}

void GlyphPane::OnPaint(YDC* dc, YRect inner, YRect) {
    Fill(dc, kPaper, inner);
    YBrush ink(RGB(30, 60, 120));
    YPen line(1, RGB(30, 60, 120));
    const int flags[] = {kGlyphLeft,
                         kGlyphRight,
                         kGlyphUp,
                         kGlyphDown | kArrowBar,
                         kGlyphRight | kArrowDouble,
                         kGlyphUp | kArrowFramed};
    // Three glyphs a row in steps of 32 pixels, each 24 pixels wide: i = 4 lands at x 40, y 40.
    // The bound must match the length of flags.
    for (int i = 0; i < 6; ++i) {
        const int x = 8 + (i % 3) * 32;
        const int y = 8 + (i / 3) * 32;
        dc->Select(ink);
        dc->Select(line);
        YDC_DrawArrowGlyph(dc, flags[i], {x, y, x + 23, y + 23});
    }
    // The arrows end at y 63 and the last triangle at x 111, which leaves the columns from 120 on
    // for the line shapes below.
    for (int kind = 1; kind <= 4; ++kind) {
        const int x = 8 + (kind - 1) * 28;
        dc->Select(ink);
        YDC_DrawTriangle(dc, kind, {x, 80, x + 19, 99});
    }
    dc->Select(line);
    YDC_DrawTick(dc, 2, {120, 8, 151, 31});
    YDC_DrawSideArrowLines(dc, {120, 44, 151, 63});
    YDC_DrawArrowLines(dc, 1, {160, 8, 183, 31});
    YDC_DrawArrowLines(dc, 0, {160, 44, 183, 63});
}

DemoFrame::DemoFrame() {
    SetKind(kMain);
    SetStyleBits(kStyleHostsChildren, true);
    SetBorderStyle(kFrameBorder);
}

DemoFrame::~DemoFrame() {
    delete chart_;
    delete text_;
    delete glyphs_;
}

// Rests on constants and border margins alone, so OpenDemoFrame can size the window from the
// layout before any pane exists.
YRect DemoFrame::ChartRect() {
    const YBorderMargins m = YWin_BorderMargins(kFrameBorder, false);
    return PaneAt(m.left + kGap, m.top + kGap, kChartWidth, kChartHeight);
}

YRect DemoFrame::GlyphRect() {
    const YRect chart = ChartRect();
    // The chart's right edge is inclusive; + 1 steps to the first free pixel before the gap is
    // added.
    return PaneAt(chart.right + 1 + kGap, chart.top, kGlyphWidth, kChartHeight);
}

YRect DemoFrame::TextRect() {
    const YRect chart = ChartRect();
    const YRect glyphs = GlyphRect();
    const YBorderMargins m = PaneMargins();
    // Spans the chart and glyph panes together. PaneAt adds the margins again, so they are taken
    // off here: from left 10 to right 509 with margins of 2, the inner width is 496.
    return PaneAt(chart.left, chart.bottom + 1 + kGap,
                  glyphs.right - chart.left + 1 - m.left - m.right, kTextHeight);
}

bool DemoFrame::AddPane(DemoPane* pane, const YRect& rect, std::uint16_t id) {
    // A pane that could not be created is not entered in the list of children.
    if (!pane->Create(rect, this, id)) return false;
    pane->SetOwner(this);
    Children()->members.AddTail(pane);
    return true;
}

bool DemoFrame::CreatePanes() {
    // All three are allocated before the first is created, so the destructor has every pointer to
    // delete even when AddPane fails part-way.
    chart_ = new ChartPane;
    text_ = new RichTextPane;
    glyphs_ = new GlyphPane;
    if (!AddPane(chart_, ChartRect(), kChartId) || !AddPane(text_, TextRect(), kTextId) ||
        !AddPane(glyphs_, GlyphRect(), kGlyphId))
        return false;
    YStr order;
    order.AssignText("101,102,103");
    SetTabOrder(order);
    chart_->SetFocus();
    return true;
}

void DemoFrame::OnPaint(YDC* dc, YRect inner, YRect) {
    Fill(dc, kFrameFace, inner);
}

void DemoFrame::OnKeyDown(YKey key, bool* stop) {
    // Escape together with a modifier key goes on to the base class.
    if (key.key == VK_ESCAPE && !key.modifiers) {
        *stop = true;
        SendClose();
        // Returns at once, so that the base handler does not run on a frame that closing may have
        // destroyed.
        return;
    }
    YWin::OnKeyDown(key, stop);
}

DemoFrame* OpenDemoFrame(int left, int top) {
    auto* frame = new DemoFrame;
    const YRect glyphs = DemoFrame::GlyphRect();
    const YRect text = DemoFrame::TextRect();
    const YBorderMargins m = YWin_BorderMargins(kFrameBorder, false);
    const int clientWidth = glyphs.right + 1 + kGap + m.right;
    const int clientHeight = text.bottom + 1 + kGap + m.bottom;
    // The wanted client size serves as the outer size at first, because the real client area is
    // known only once the window exists.
    frame->SetInitialRect(left, top, left + clientWidth - 1, top + clientHeight - 1);
    if (!YWinApp_CreateWindow(nullptr, 0, frame)) return nullptr;
    const YSize outer = frame->GetWindowSize();
    const YRect client = frame->GetClientRect();
    // Adds what the client area fell short. If 600 pixels were wanted and an outer width of 600
    // left 590 inside, the new outer width is 600 + 600 - 590 = 610.
    frame->Resize(outer.width + clientWidth - (client.right - client.left + 1),
                  outer.height + clientHeight - (client.bottom - client.top + 1));
    YStr title;
    title.AssignText("Window layer demo");
    frame->SetText(title);
    if (!frame->CreatePanes()) return nullptr;
    // Comes last, when the size is final and the panes are in place.
    frame->Show();
    return frame;
}

} // namespace ywindemo
