// The text editor's painting: the status line text, which rows the repaint
// bits paint again, and the pixels of rows, selection, line-end marks, the end
// marker and the gutter on the headless desktop.
#include "controlsfixture.h"
#include "seditrows.h"

#include "controls/ysedit.h"
#include "foundation/ytextconv.h"
#include "platform/winlocale.h"
#include "tests/window/pngwrite.h"
#include "window/ydc.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using ctltest::ControlsTest;
namespace hl = yplat::headless;

// Drops the charset and cuts each code to one byte, which suits the ASCII texts compared here.
std::string Plain(const YStr& s) {
    std::string out;
    for (int i = 1; i <= s.Count(); ++i)
        out += static_cast<char>(s.CharAt(i).code);
    return out;
}

TEST(SEditStatus, FormatsEachStateOfTheLine) {
    struct Case {
        YSEditStatus status;
        const char* text;
    };
    // A mark that is off leaves blanks of its own width, and the column is padded to four places,
    // so the figures after them keep their position. The character shows as its code in hex, 'A'
    // as 41, and an escaped one as U+ and its code point. A language without a name leaves empty
    // brackets.
    const Case cases[] = {
        {{true, true, 5, 3, 10, 3, true, {'A', kCharsetBasic}, 1033},
         "* "
         "Rec "
         "   5 :3/10  (3) INS [41] Latin (Basic) [English (United States)]"},
        {{false, false, 12, 0, 1, 1, false, {0, kCharsetBasic}, 1041},
         "  "
         "    "
         "  12 :0/1  (1) OVR [0] Latin (Basic) [Japanese]"},
        {{false, false, 1, 2, 2, 2, true, {YChar_Escape16(0x03B1), 0x24}, 1033},
         "  "
         "    "
         "   1 :2/2  (2) INS [U+03B1] Greek [English (United States)]"},
        {{false, false, 1, 2, 2, 2, true, {YChar_Escape32(0x4E2D), 0x40}, 1033},
         "  "
         "    "
         "   1 :2/2  (2) INS [U+4E2D] CJK [English (United States)]"},
        {{false, false, 1, 2, 2, 2, true, {0x889F, kCharsetSJIS}, 1047},
         "  "
         "    "
         "   1 :2/2  (2) INS [889F] Japanese Kanji []"},
        {{false, false, 1, 2, 2, 2, true, {YChar_EscapeWide32(0x20BB7), kCharsetUnicode32}, 1033},
         "  "
         "    "
         "   1 :2/2  (2) INS [U+20BB7] Unicode (32-4) [English (United States)]"},
        {{false, false, 1, 2, 2, 2, true, {YChar_EscapeWide32(0x1F9F5), kCharsetUnicode32}, 1033},
         "  "
         "    "
         "   1 :2/2  (2) INS [U+1F9F5] Unicode (32-4) [English (United States)]"},
    };
    for (const Case& c : cases) {
        YStr text;
        YSEdit_FormatStatus(c.status, &text);
        EXPECT_EQ(Plain(text), c.text);
    }
}

// A narrow status line leaves out the padding, then the keyboard's language,
// then the charset's name.
TEST(SEditStatus, EachShorteningLeavesOutMore) {
    const YSEditStatus status{false, false, 5, 3, 10, 3, true, {'A', kCharsetBasic}, 1033};
    const YSEditStatus marked{true, true, 5, 3, 10, 3, true, {'A', kCharsetBasic}, 1033};
    struct Case {
        const YSEditStatus* status;
        int shortening;
        const char* text;
    };
    // The whole form of an unmarked line starts with nine blanks: two for the modified mark, four
    // for "Rec " and three that pad the column 5 to four places. Unpadded, all nine go, but marks
    // that are set stay.
    const Case cases[] = {
        {&status, kStatusWhole,
         "         5 :3/10  (3) INS [41] Latin (Basic) [English (United States)]"},
        {&status, kStatusUnpadded, "5 :3/10  (3) INS [41] Latin (Basic) [English (United States)]"},
        {&marked, kStatusUnpadded,
         "* Rec 5 :3/10  (3) INS [41] Latin (Basic) [English (United States)]"},
        {&status, kStatusNoLanguage, "5 :3/10  (3) INS [41] Latin (Basic)"},
        {&status, kStatusNoCharset, "5 :3/10  (3) INS [41]"},
    };
    for (const Case& c : cases) {
        YStr text;
        YSEdit_FormatStatus(*c.status, &text, c.shortening);
        EXPECT_EQ(Plain(text), c.text) << c.shortening;
    }
}

// In the control charset the letter picks a name, which stands directly after INS where the
// bracketed code and the charset's name would otherwise be.
TEST(SEditStatus, NamesTheControlCharactersUnderTheCaret) {
    struct Case {
        char code;
        const char* name;
    };
    const Case cases[] = {{')', " [:TAB:] "},   {'-', " [:CR:] "},  {'*', " [:LF:] "},
                          {'@', " [:CR+LF:] "}, {'Z', " [:EOF:] "}, {'A', " [:CONT:] "}};
    for (const Case& c : cases) {
        // The search text begins with INS, so this relies on a default status being in insert
        // mode.
        YSEditStatus status;
        status.atCaret = {static_cast<std::uint32_t>(c.code), kCharsetControl};
        YStr text;
        YSEdit_FormatStatus(status, &text);
        EXPECT_NE(Plain(text).find(std::string("INS") + c.name), std::string::npos) << c.code;
    }
}

// Rows: "alpha beta" (CR), "gamma" wrapped, "delta" (LF), "" (CR LF), "omega" last.
void FillRows(YSEdit* edit) {
    // The five rows form four lines, since "gamma" runs on into "delta"; renumbered, they read 1,
    // 2, 2, 3, 4.
    sedittest::PutRows(edit->lines,
                       {{"alpha beta", YSEditLineData::kKindLineEnd, YSEditLineData::kEndCR},
                        {"gamma", YSEditLineData::kKindWrapped, 0},
                        {"delta", YSEditLineData::kKindLineEnd, YSEditLineData::kEndLF},
                        {"", YSEditLineData::kKindLineEnd, YSEditLineData::kEndCRLF},
                        {"omega", YSEditLineData::kKindLast, 0}});
}

// The facts are gathered from the editor's fields alone, so no window is created here.
TEST(SEditStatus, FactsComeFromTheCaretRowAndTheModes) {
    YSEdit edit;
    edit.SetMode(YSEdit::kModeMultiLine);
    FillRows(&edit);
    YSEditLineData* wrapped = edit.lines.RowAt(2);
    // A wrapped row's first column counts from the start of its whole line. With the caret at
    // column 3 of the row, the status shows 11 + 3 - 1 = 13.
    wrapped->firstColumn = 11;
    edit.cursor.ToIndex(2);
    edit.caretRow = 2;
    edit.caretColumn = 3;
    edit.stateFlags |= YSEdit::kStateModified;
    edit.editFlags &= ~YSEdit::kEditInsert;
    YSEditStatus facts = edit.StatusFacts();
    EXPECT_TRUE(facts.modified);
    EXPECT_FALSE(facts.insert);
    EXPECT_EQ(facts.column, 13);
    EXPECT_EQ(facts.line, wrapped->number);
    EXPECT_EQ(facts.rowNumber, wrapped->number);
    EXPECT_EQ(facts.lineCount, 4);
    EXPECT_EQ(facts.atCaret, (YChar{'m', kCharsetBasic}));
    // Column 6 is one past the five characters of "gamma", so the character at the caret is the
    // row's end: 'A' for a wrapped row, 'Z' for the last one, '*' for LF.
    edit.caretColumn = 6;
    EXPECT_EQ(edit.StatusFacts().atCaret, (YChar{'A', kCharsetControl}));
    // Only the cursor moves here and caretRow stays 2, so the row at the caret is the one the
    // cursor stands on.
    edit.cursor.ToIndex(5);
    EXPECT_EQ(edit.StatusFacts().atCaret, (YChar{'Z', kCharsetControl}));
    edit.cursor.ToIndex(3);
    EXPECT_EQ(edit.StatusFacts().atCaret, (YChar{'*', kCharsetControl}));
}

// An edit that records the view row of every text run it paints (0: the status line).
class RecordingEdit : public YSEdit {
public:
    // Notes the row and then paints through the base class, so the pixels come out as in a plain
    // editor. A row for which no text run is painted leaves no trace in the set.
    void PaintTextRun(YDC* dc, const YRect& area, const YRect& rect, YBrush* brush, COLORREF colour,
                      int x, int y, const YSubStr* text, YTextStyle* style) override {
        // The rectangle is measured without the outer margin, unlike the client positions of
        // RowTop. With rows 19 pixels high, a run 38 below topMargin is view row 3; a run above
        // topMargin belongs to the status line.
        rows.insert(rect.top < topMargin ? 0 : (rect.top - topMargin) / rowHeight + 1);
        YSEdit::PaintTextRun(dc, area, rect, brush, colour, x, y, text, style);
    }
    std::set<int> Take() {
        std::set<int> out;
        // The swap empties the record, so each Take covers only what was painted since the one
        // before.
        out.swap(rows);
        return out;
    }
    std::set<int> rows;
};

class SEditPaint : public ControlsTest {
protected:
    // A multi-line edit of 8 full rows holding the rows of FillRows.
    template <class T = YSEdit> T* MakeEdit(int extraRows = 0) {
        auto* edit = Keep(new T);
        edit->SetMode(YSEdit::kModeMultiLine);
        EXPECT_TRUE(edit->YWin0::Create({10, 10, 309, 10 + 8 * 19 + 27}, dlg_, 120));
        FillRows(edit);
        // The extra rows go in between "alpha beta" and "gamma". Six of them make eleven rows, so
        // the eight full view rows and the partly visible ninth all hold text and are recorded
        // when painted.
        for (int i = 0; i < extraRows; ++i) {
            YSEditLineData* row = edit->lines.InsertAfter(1);
            row->AssignText("more");
            row->SetKind(YSEditLineData::kKindLineEnd);
        }
        // The rows were put in behind the editor's back: number them, then set up the view and the
        // scroll bars, and let the pending paints run before a test starts to record or to read
        // pixels.
        edit->lines.Renumber();
        edit->ResetView();
        edit->LayoutScrollBars();
        Pump();
        EXPECT_TRUE(edit->IsVisible());
        return edit;
    }
    // Writes the two ends and the flag directly, without ordering them or painting; the selection
    // kind stays as it is. Positions are column first, then row in the list, not in the view.
    static void Select(YSEdit* edit, int c1, int r1, int c2, int r2) {
        edit->selAnchor[0] = c1;
        edit->selAnchor[1] = r1;
        edit->selEnd[0] = c2;
        edit->selEnd[1] = r2;
        edit->editFlags |= YSEdit::kEditSelection;
    }
    // Measures with the editor's own text style, so the expected positions follow whichever font
    // it uses.
    static int TextWidth(YSEdit* edit, const char* text) {
        YClientDC dc(edit);
        YTextStyle style(&dc);
        edit->InitTextStyle(&style);
        YStr s;
        s.AssignText(text);
        return YSEdit::MeasureText(&dc, &style, YSubStr::Of(s));
    }
    // Client x of the text start and y of a view row's top, inner margins added.
    static int X(YSEdit* e, int x) { return e->MarginLeft() + x; }
    // View rows count from 1 below the status line, so row 1 starts at topMargin.
    static int RowTop(YSEdit* e, int v) {
        return e->MarginTop() + e->topMargin + (v - 1) * e->rowHeight;
    }
    // Both edges count: a rectangle from x to x + w - 1 is w pixels wide.
    static int Count(YSEdit* e, YRect r, bool (*match)(COLORREF)) {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                n += match(Pixel(e, x, y));
        return n;
    }
    static void SaveGallery(YWin0* w, const char* name) {
        const YRect r = w->GetClientRect();
        std::vector<COLORREF> pixels;
        for (int y = 0; y <= r.bottom; ++y)
            for (int x = 0; x <= r.right; ++x)
                pixels.push_back(Pixel(w, x, y));
        // The client rectangle's right and bottom are the last pixels inside it, hence the + 1 for
        // the picture's size.
        EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/" + name, r.right + 1,
                                      r.bottom + 1, pixels));
    }
};

TEST_F(SEditPaint, RequestsPaintTheirRowsAndTheStatusLine) {
    auto* edit = MakeEdit<RecordingEdit>(6);
    struct Case {
        int first;
        int last;
        std::set<int> rows;
    };
    // 0, 0 asks for every row; a single row has 0 as its second number; two rows may come in
    // either order; -1 stands for the status line alone, which is painted along with every other
    // request too.
    const Case cases[] = {{0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                          {3, 0, {0, 3}},
                          {5, 2, {0, 2, 3, 4, 5}},
                          {-1, 0, {0}}};
    for (const Case& c : cases) {
        edit->Take();
        edit->RepaintRows(c.first, c.last);
        EXPECT_EQ(edit->Take(), c.rows) << c.first << "," << c.last;
    }
}

TEST_F(SEditPaint, TheFirstGroupOfTheBitsIsPaintedAlone) {
    auto* edit = MakeEdit<RecordingEdit>(6);
    edit->caretRow = 4;
    // Given from its lower end to its upper one: list rows 2 to 6, which are also view rows while
    // the view is at the top.
    Select(edit, 2, 6, 1, 2);
    struct Case {
        int bits;
        std::set<int> rows;
    };
    // The groups are tried in the order 0x100 (everything), 0x40 (the selected rows), 0x20 (the
    // caret row and the one above), 0x10 (the caret row) and 0x80 (the status line). The first one
    // set decides, so 0x20 with 0x10 and 0x80 gives rows 3 and 4. No bits paint nothing, not even
    // the status line.
    const Case cases[] = {
        {0x100 | 0x40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0x40 | 0x20 | 0x10, {0, 2, 3, 4, 5, 6}},
        {0x20 | 0x10 | 0x80, {0, 3, 4}},
        {0x10 | 0x80, {0, 4}},
        {0x80, {0}},
        {0, {}},
    };
    for (const Case& c : cases) {
        edit->Take();
        edit->RepaintParts(c.bits);
        EXPECT_EQ(edit->Take(), c.rows) << std::hex << c.bits;
    }
    // A selection reaching above the top paints from the first view row on.
    edit->topRow = 4;
    // With topRow 4, list row 5 is view row 5 - 4 + 1 = 2. Rows 1 to 3 lie above the view, so
    // painting starts at view row 1.
    Select(edit, 1, 1, 3, 5);
    edit->Take();
    edit->RepaintParts(0x40);
    EXPECT_EQ(edit->Take(), (std::set<int>{0, 1, 2}));
    // The caret on the first row and the row above it.
    edit->caretRow = 1;
    // Nothing lies above view row 1, so only the caret row itself is left.
    edit->RepaintParts(0x20);
    EXPECT_EQ(edit->Take(), (std::set<int>{0, 1}));
}

TEST_F(SEditPaint, AScrolledViewRepaintsAllOrTheUncoveredRows) {
    auto* edit = MakeEdit<RecordingEdit>(6);
    edit->maxTextWidth = 999;
    // In the default mode a scroll paints every row. It also measures the widest text again, which
    // is why the 999 put in by hand has to shrink.
    edit->RepaintParts(0x308);
    EXPECT_EQ(edit->Take(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_LT(edit->maxTextWidth, 999);
    // Moving the window contents paints only the rows the move uncovered.
    edit->modeWord |= YSEdit::kModeScrollByMove;
    struct Case {
        int bits;
        std::set<int> rows;
    };
    // With 0x08 the uncovered rows are at the bottom: 8 and the partly visible 9. With 0x04 it is
    // row 1 at the top. Adding 0x20 takes in the next row towards the middle, 7 or 2. Plain 0x100
    // names no direction, so there is nothing to move and all rows are painted.
    const Case cases[] = {{0x108, {0, 8, 9}},
                          {0x128, {0, 7, 8, 9}},
                          {0x304, {0, 1}},
                          {0x324, {0, 1, 2}},
                          {0x100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const Case& c : cases) {
        edit->Take();
        edit->RepaintParts(c.bits);
        EXPECT_EQ(edit->Take(), c.rows) << std::hex << c.bits;
    }
}

TEST_F(SEditPaint, AnInputLanguageChangeRepaintsTheNamedLanguage) {
    auto* edit = MakeEdit<RecordingEdit>();
    // The low word of a keyboard layout handle is its language identifier.
    const auto language = [] { return LOWORD(reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0))); };
    // The target must differ from the present language, or there would be no change to paint; 1041
    // is Japanese and 1049 Russian.
    const LANGID target = language() == 1041 ? 1049 : 1041;
    edit->Take();
    hl::SwitchKeyboardLayout(target);
    // The editor learns of the new layout through its messages, so they have to run before the
    // record is read.
    Pump();
    EXPECT_EQ(edit->Take(), (std::set<int>{0}));
    YStr text;
    edit->BuildStatusText(&text);
    const std::string name = target == 1041 ? "[Japanese]" : "[Russian]";
    EXPECT_NE(Plain(text).find(name), std::string::npos) << Plain(text);
}

// A character past U+FFFF, typed in, is named by its whole code.
TEST_F(SEditPaint, TheStatusLineNamesACharacterBeyondTheBasicPlaneWhole) {
    // Typed keys go to the window with the focus, so the editor takes it first.
    auto* edit = MakeEdit();
    edit->SetFocus();
    Pump();
    hl::TypeText(u"\U00020BB7\U0001F9F5");
    // Each of the two characters is a surrogate pair in UTF-16, yet one key press steps over it
    // whole: two presses bring the caret back before the first.
    hl::PressKey(VK_LEFT);
    hl::PressKey(VK_LEFT);
    Pump();
    YStr text;
    edit->BuildStatusText(&text);
    EXPECT_NE(Plain(text).find(" [U+20BB7] "), std::string::npos) << Plain(text);
    hl::PressKey(VK_RIGHT);
    Pump();
    edit->BuildStatusText(&text);
    EXPECT_NE(Plain(text).find(" [U+1F9F5] "), std::string::npos) << Plain(text);
}

TEST_F(SEditPaint, ClearingTheModifiedMarkRepaintsTheStatusLineOnce) {
    auto* edit = MakeEdit<RecordingEdit>();
    edit->stateFlags |= YSEdit::kStateModified;
    edit->Take();
    edit->ClearModified();
    EXPECT_EQ(edit->Take(), (std::set<int>{0})) << "the status line without its mark";
    YStr text;
    edit->BuildStatusText(&text);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with the mark.
    EXPECT_EQ(Plain(text).rfind("* ", 0), std::string::npos) << Plain(text);
    // A second call finds the flag already clear and must not paint at all.
    edit->ClearModified();
    EXPECT_TRUE(edit->Take().empty()) << "nothing to clear";
}

bool IsSelection(COLORREF c) {
    return c == YUIColors_Color(86);
}
bool IsBackground(COLORREF c) {
    return c == YUIColors_Color(83);
}
// Bounds on each channel rather than one exact value, so nearby shades count as well; IsRed works
// the same way.
bool IsBlue(COLORREF c) {
    return GetBValue(c) > 0xC0 && GetRValue(c) < 0x60 && GetGValue(c) < 0x60;
}
bool IsRed(COLORREF c) {
    return GetRValue(c) > 0xC0 && GetBValue(c) < 0x60 && GetGValue(c) < 0x60;
}
bool IsDarkGrey(COLORREF c) {
    return c == 0x404040;
}
// The sum of the channels has to stay under 384: 0x404040 gives 192 and is dark, 0xC0C0C0 gives
// 576 and is not.
bool IsDark(COLORREF c) {
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x80;
}

TEST_F(SEditPaint, SelectionRunsAndLineEndCellsTakeTheirColours) {
    auto* edit = MakeEdit();
    // Row 1 whole with its line end, row 2 from column 1 up to "gam".
    Select(edit, 1, 1, 4, 2);
    edit->Redraw();
    const int x0 = X(edit, edit->leftMargin);
    const int top1 = RowTop(edit, 1);
    const int w1 = TextWidth(edit, "alpha beta");
    // Counted along the row's top pixel line, where the letters don't break up the selection
    // colour, so the count equals the text's width exactly.
    EXPECT_EQ(Count(edit, {x0, top1, x0 + w1 - 1, top1}, IsSelection), w1);
    // Row 1 is selected past its last character, so its line-end cell, one pixel after the text,
    // has the selection colour too; twenty pixels on, the background is back.
    EXPECT_EQ(Count(edit, {x0 + w1 + 1, top1, x0 + w1 + 8, top1}, IsSelection), 8);
    EXPECT_TRUE(IsBackground(Pixel(edit, x0 + w1 + 20, top1)));
    const int top2 = RowTop(edit, 2);
    const int wGam = TextWidth(edit, "gam");
    const int w2 = TextWidth(edit, "gamma");
    // The selection ends before column 4, so the colour must stop after "gam" even though the
    // row's text goes on.
    EXPECT_EQ(Count(edit, {x0, top2, x0 + wGam - 1, top2}, IsSelection), wGam);
    EXPECT_EQ(Count(edit, {x0 + wGam, top2, x0 + w2 + 30, top2}, IsSelection), 0);
    // The end row's line end stays unselected.
    EXPECT_TRUE(IsBackground(Pixel(edit, x0 + w2 + 4, top2)));

    // Arrows: the cell's column x + 4 from the baseline up.
    struct Case {
        int row;
        const char* text;
        bool (*colour)(COLORREF);
    };
    // The arrow's colour tells the line ends apart: red for CR, blue for LF, dark grey for CR LF.
    // Row 4 is empty, so its cell starts right at the text's left edge.
    for (const Case& c :
         {Case{1, "alpha beta", IsRed}, Case{3, "delta", IsBlue}, Case{4, "", IsDarkGrey}}) {
        const int cell = x0 + TextWidth(edit, c.text) + 1;
        const int top = RowTop(edit, c.row);
        EXPECT_GE(Count(edit, {cell + 2, top + 1, cell + 7, top + 14}, c.colour), 8) << c.row;
    }
    // The wrapped row's "<" in silver.
    const int wrapCell = x0 + w2 + 1;
    // The mark's grey is only bounded: brighter than 0x90, which leaves out dark text, and below
    // 0xF0, which leaves out white.
    EXPECT_GT(Count(edit, {wrapCell, top2, wrapCell + 10, top2 + 18},
                    [](COLORREF c) { return GetRValue(c) > 0x90 && GetRValue(c) < 0xF0; }),
              0);
}

TEST_F(SEditPaint, TheEndMarkerFollowsTheLastRowAndTheRestIsBackground) {
    auto* edit = MakeEdit();
    edit->Redraw();
    const int x0 = X(edit, edit->leftMargin);
    const int top5 = RowTop(edit, 5);
    const int w5 = TextWidth(edit, "omega");
    // The marker is drawn right after the last row's text, in blue, and no red line-end arrow
    // comes with it.
    EXPECT_GT(Count(edit, {x0 + w5 + 1, top5, x0 + w5 + 60, top5 + 18}, IsBlue), 10);
    EXPECT_EQ(Count(edit, {x0, top5, x0 + w5 + 60, top5 + 18}, IsRed), 0);
    // The widest text takes in the end marker and not just the characters, by at least 30 pixels
    // here.
    EXPECT_GE(edit->maxTextWidth, w5 + 30);
    // Below the last row: background only, to the left margin's line.
    const YRect below{x0, RowTop(edit, 6), X(edit, 280), RowTop(edit, 9) - 1};
    // Every pixel counts, so one stray mark below the last row fails this. Width and Height
    // include both edges, as Count does.
    EXPECT_EQ(Count(edit, below, IsBackground), below.Width() * below.Height());
    // The line at the left margin's edge runs on beside rows that have no text.
    EXPECT_EQ(Pixel(edit, X(edit, edit->leftMargin - 1), RowTop(edit, 7)), YUIColors_Color(62));
    // Status line: its background above the separator.
    EXPECT_EQ(Pixel(edit, X(edit, 250), edit->MarginTop() + 1), YUIColors_Color(81));
    // The separator is the last pixel line above topMargin, just over view row 1.
    EXPECT_EQ(Pixel(edit, X(edit, 250), edit->MarginTop() + edit->topMargin - 1),
              YUIColors_Color(62));
}

TEST_F(SEditPaint, DisabledAndOutOfRangeEditsChangeTheirColours) {
    auto* edit = MakeEdit();
    const int x0 = X(edit, edit->leftMargin);
    const YRect row1{x0, RowTop(edit, 1), x0 + TextWidth(edit, "alpha beta"), RowTop(edit, 2) - 1};
    edit->Redraw();
    EXPECT_GT(Count(edit, row1, [](COLORREF c) { return c == 0; }), 10);
    // Out of range changes the background behind the rows; it is sampled 200 pixels in, beyond the
    // text of row 1.
    edit->stateFlags |= YSEdit::kStateOutOfRange;
    edit->Redraw();
    EXPECT_EQ(Pixel(edit, x0 + 200, RowTop(edit, 1)), YUIColors_Color(12));
    // Being disabled wins over being out of range: that flag is still set, yet the background is
    // the plain one again and the black text turns to light grey.
    EnableWindow(edit->Handle(), FALSE);
    edit->Redraw();
    EXPECT_TRUE(IsBackground(Pixel(edit, x0 + 200, RowTop(edit, 1))));
    EXPECT_EQ(Count(edit, row1, [](COLORREF c) { return c == 0; }), 0);
    EXPECT_GT(Count(edit, row1, [](COLORREF c) { return c == 0xC0C0C0; }), 10);
}

TEST_F(SEditPaint, TheGutterNumbersFirstRowsOnly) {
    auto* edit = MakeEdit();
    // The margin is widened by hand to give the numbers room; x0 in the other tests follows
    // leftMargin, but the gutter positions here are fixed.
    edit->leftMargin = 48;
    edit->stateFlags |= YSEdit::kStateGutter | YSEdit::kStateCaretRowLine;
    edit->caretRow = 3;
    edit->Redraw();
    const auto gutter = [&](int v) {
        // With rows 19 pixels high, this stops one pixel line short of the row's last, where the
        // caret row's line runs. That green adds up to only 128 and would count as dark.
        return YRect{X(edit, 0), RowTop(edit, v), X(edit, 45), RowTop(edit, v) + 17};
    };
    EXPECT_GT(Count(edit, gutter(1), IsDark), 5);
    // Row 3 is "delta", which continues the wrapped "gamma", so it has no number of its own
    // although the caret is on it. Row 6 is past the last row.
    EXPECT_EQ(Count(edit, gutter(3), IsDark), 0);
    EXPECT_GT(Count(edit, gutter(4), IsDark), 5);
    EXPECT_EQ(Count(edit, gutter(6), IsDark), 0);
    // The caret row's line runs under row 3, in the margin and in the text area.
    const int lineY = RowTop(edit, 4) - 1;
    EXPECT_EQ(Pixel(edit, X(edit, 20), lineY), 0x008000u);
    EXPECT_EQ(Pixel(edit, X(edit, 200), lineY), 0x008000u);
}

TEST_F(SEditPaint, TheEditorFrameHasTwoRings) {
    auto* edit = MakeEdit();
    // The frame is painted by its own call and not by Redraw, so a change such as SetReadOnly
    // needs this call again before the pixels are read.
    edit->RepaintBorder();
    const YRect c = edit->GetClientRect();
    EXPECT_EQ(Pixel(edit, 0, 0), YUIColors_Color(33));
    EXPECT_EQ(Pixel(edit, c.right, c.bottom), YUIColors_Color(63));
    EXPECT_EQ(Pixel(edit, 1, 1), YUIColors_Color(64));
    // Read-only, the outer ring's top left corner takes the colour that its bottom right corner
    // had before.
    edit->SetReadOnly(true);
    edit->RepaintBorder();
    EXPECT_EQ(Pixel(edit, 0, 0), YUIColors_Color(63));
}

TEST_F(SEditPaint, ASingleLineEditMasksItsPasswordAndFramesInsideTheFocusFrame) {
    auto* edit = Keep(new YSEdit);
    ASSERT_TRUE(edit->Create(dlg_, 121, 20, 40, 200));
    Pump();
    // A single-line editor keeps its text in the caption and not in the list of rows.
    edit->Text().caption.AssignText("secret");
    edit->modeWord |= YSEdit::kModePassword;
    Select(edit, 2, 1, 4, 1);
    edit->Redraw();
    // One star stands for each character, so columns keep their meaning: a selection from 2 to 4
    // covers the second and third stars. Positions are therefore measured in stars, not in the
    // letters of the text.
    EXPECT_EQ(Plain(edit->maskedText), "******");
    const int x0 = X(edit, edit->leftMargin);
    const int top = edit->MarginTop() + edit->topMargin;
    const int before = TextWidth(edit, "*");
    const int selected = TextWidth(edit, "**");
    EXPECT_EQ(Count(edit, {x0 + before, top, x0 + before + selected - 1, top}, IsSelection),
              selected);
    EXPECT_TRUE(IsBackground(Pixel(edit, x0 + before - 1, top)));
    const int masked = TextWidth(edit, "******");
    // Nothing dark follows the stars, neither a line-end arrow nor an end marker, as a multi-line
    // editor would show there.
    EXPECT_EQ(Count(edit, {x0 + masked + 1, top, x0 + 150, top + 14}, IsDark), 0);
    EXPECT_GT(Count(edit, {x0, top, x0 + masked, top + 14}, IsDark), 10);
    edit->RepaintBorder();
    // The rings start two pixels in, which leaves the outermost pixels to the focus frame.
    EXPECT_EQ(Pixel(edit, 2, 2), YUIColors_Color(33));
    EXPECT_EQ(Pixel(edit, 3, 3), YUIColors_Color(64));
}

TEST_F(SEditPaint, GalleryOfAPaintedEditor) {
    auto* edit = MakeEdit();
    // The selection starts inside row 1 and ends inside row 3, so the picture shows a partly
    // selected row at either end and, between them, the wrapped row selected whole.
    Select(edit, 3, 1, 4, 3);
    edit->stateFlags |= YSEdit::kStateModified;
    edit->Redraw();
    edit->RepaintBorder();
    // The only check is that the picture could be written; its pixels are compared with nothing.
    SaveGallery(edit, "sedit_painted.png");
}

} // namespace
