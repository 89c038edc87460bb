// The colour table worked as a stitcher works it, on the main window: strokes
// and a paste once the table holds 227 colours, the colour list's Line Pattern
// and Change Color through its context menu and their dialogs, and French
// knots on the screen through Change Color, Combine, the line colour change
// and a save and reopen.
#include "chart_pointer.h"
#include "colorlist_menu_fixture.h"
#include "ymywin_doc_fixture.h"

#include "app/ydlg_selcolor.h"
#include "app/ydlg_sellinepat.h"
#include "imaging/ypalwin.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace hl = yplat::headless;
using desktest::DeskScript;
using desktest::OnDialog;
using desktest::Seen;
using doctest::MyWinDocTest;
using Steps = std::vector<DeskScript::Step>;

constexpr COLORREF kRed = 0x0000E0; // the fixture's two rows
constexpr COLORREF kBlue = 0xE00000;
constexpr std::uint16_t kCmdChangeColor = 702;
constexpr std::uint16_t kCmdLinePattern = 703;
constexpr std::uint16_t kCmdChangeLineColor = 720;
constexpr std::uint16_t kIdBackStitchTypes = 223;
constexpr int kFrenchKnotRow = 3;

class ColorWorkflowTest : public MyWinDocTest {
protected:
    void SetUp() override {
        MyWinDocTest::SetUp();
        MakeChart(10, 10);
        Pump();
    }
    void TearDown() override {
        desktest::MenuChooser::Get().Stop();
        MyWinDocTest::TearDown();
    }
    YMyWin& W() { return Win(); }
    YStitch& View() { return Win().stitch; }
    // Palette cell i (1-based, down the first column).
    COLORREF Cell(int i) { return W().palette.GetPixelColor(0, i - 1); }
    // The drawing colour becomes palette cell i, as a click on the cell makes it.
    void Draw(int i) {
        W().palette.SetCellCursor(false, 0, i - 1);
        W().OnCommand(YMyWin::kIdPalette, 11, nullptr);
    }
    // Rows of made-up colours, none on the palette, until the table holds 227.
    void FillTable() {
        std::vector<COLORREF> avoid;
        const YSize grid = W().palette.GetImageSize();
        for (int x = 0; x < grid.width; ++x)
            for (int y = 0; y < grid.height; ++y)
                avoid.push_back(W().palette.GetPixelColor(x, y));
        W().masterLogOn = false; // set up as a chart read with these colours
        for (int i = 0; W().colorList.Count() < YStitch_MarkTable::kMarkedEntries; ++i) {
            const COLORREF c = RGB(i % 256, 7 + i / 256, 250);
            if (std::find(avoid.begin(), avoid.end(), c) != avoid.end()) continue;
            ASSERT_TRUE(W().AddColor(c, doctest::Str("filler"), nullptr, false, false));
        }
        W().masterLogOn = true;
    }
    // A client point inside chart cell (column, row).
    YPoint CellPoint(int column, int row) { return chartpointer::CellPoint(View(), column, row); }
    void ClickCell(int column, int row) { ClickAt(CellPoint(column, row)); }
    void ClickAt(YPoint at) {
        MoveTo(&View(), at.x, at.y);
        Press();
        Release();
    }
    // The cell's colour and index as the picture holds them.
    std::pair<COLORREF, std::uint32_t> CellAt(int column, int row) {
        YADIB& p = *View().GetEditImage();
        return {p.D()->GetColor(column * 2, row * 2), p.A()->GetPixel(column * 2, row * 2)};
    }
    // Right-clicks the colour list's row of the colour and chooses the command;
    // the steps answer the dialogs it opens. The windows seen.
    std::vector<Seen> RowCommand(COLORREF colour, std::uint16_t id, Steps steps) {
        const int row = W().FindColorRow(colour);
        EXPECT_NE(row, 0);
        return desktest::ColorListCommand(W(), row, id, std::move(steps));
    }
    // The thread colour dialog's cursor on the colour, then OK.
    static DeskScript::Step ChooseColour(COLORREF colour) {
        return OnDialog<YDlg_SelColor>([colour](YDlg_SelColor& d) {
            int row = 0, column = 0;
            YStr name;
            ASSERT_TRUE(YPalWin_FindColor(&row, &column, &d.grid, colour, name));
            d.grid.SetCellCursor(false, column, row);
        });
    }
    // Screen pixels of the colour within 5 pixels of a client point.
    int PixelsNear(YPoint at, COLORREF colour) {
        View().Redraw();
        Pump();
        int n = 0;
        for (int y = at.y - 5; y <= at.y + 5; ++y)
            for (int x = at.x - 5; x <= at.x + 5; ++x)
                n += hl::ReadPixel(View().Handle(), x, y) == colour;
        return n;
    }
    static std::string Column(const YLBItem_Col& row, int n) {
        const YStr field(YListBox_Field(row.text, n));
        return std::string(field.CStr(), static_cast<std::size_t>(field.Length()));
    }
};

// ---- A full table ---------------------------------------------------------------------------

// A stroke in a colour the full table cannot take draws nothing and says so
// once; a colour of the table still draws.
TEST_F(ColorWorkflowTest, AStrokeInA228thColourDrawsNothingAndSaysSoOnce) {
    ASSERT_TRUE(W().AddColorIfMissing(Cell(6), false, false));
    FillTable();
    W().SelectTool(YMyWin::kCmdPencil);
    const int steps = W().masterLog.history.GetCount();
    Draw(5);
    // Cells apart, so that the second click is no double click.
    const struct {
        int language;
        int cell;
        std::u16string text, header;
    } messages[] = {
        {kUILanguageEnglish, 5,
         u"This chart already holds 227 colors. No more colors can be added.", u"Color Table"},
        {kUILanguageJapanese, 1,
         u"このチャートにはすでに227色あります。これ以上色を追加できません。", u"カラーテーブル"},
    };
    for (const auto& m : messages) {
        YSetUILanguage(m.language);
        const std::vector<Seen> seen = Answering({1}, [&] { ClickCell(m.cell, 8); });
        ASSERT_EQ(seen.size(), 1u) << m.language;
        EXPECT_EQ(seen[0].text, m.text);
        EXPECT_EQ(seen[0].header, m.header);
        EXPECT_EQ(seen[0].boxKind, 1024u);
        EXPECT_EQ(CellAt(m.cell, 8), std::make_pair(COLORREF{0xFFFFFF}, std::uint32_t{0}));
        EXPECT_EQ(W().colorList.Count(), YStitch_MarkTable::kMarkedEntries);
        EXPECT_EQ(W().FindColorRow(Cell(5)), 0);
        EXPECT_EQ(W().masterLog.history.GetCount(), steps);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    YSetUILanguage(kUILanguageEnglish);

    Draw(6);
    EXPECT_TRUE(Answering({}, [&] { ClickCell(6, 6); }).empty());
    const auto entry = static_cast<std::uint32_t>(View().markTable.IndexOfColor(Cell(6)));
    EXPECT_EQ(CellAt(6, 6), std::make_pair(Cell(6), entry));
}

// A pasted stitch whose colour the full table cannot take becomes the nearest
// colour of the table, with that colour's entry.
TEST_F(ColorWorkflowTest, APasteIntoAFullTableTakesTheNearestTableColour) {
    W().SelectTool(YMyWin::kCmdPencil);
    Draw(5);
    const COLORREF pasted = Cell(5);
    ClickCell(5, 5);
    ASSERT_EQ(CellAt(5, 5).first, pasted);
    YStitch& v = View();
    v.SetTool(YDBase::kToolRange, 0);
    v.selection = {10, 10, 10, 10};
    v.selectionState = 2;
    v.SetFrameMode(1);
    hl::ResetClipboard();
    W().DoCommand(204);
    W().DoCommand(YMyWin::kCmdUndo); // the stroke and its colour row
    ASSERT_EQ(W().FindColorRow(pasted), 0);
    const COLORREF near = GetRValue(pasted) < 255 ? pasted + 1 : pasted - 1;
    ASSERT_TRUE(W().AddColor(near, doctest::Str("near"), nullptr, false, false));
    FillTable();
    W().DoCommand(YMyWin::kCmdPaste);
    Pump();
    YADIB* floating = v.GetFloatImage();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->D()->GetColor(0, 0), near);
    EXPECT_EQ(floating->A()->GetPixel(0, 0),
              static_cast<std::uint32_t>(v.markTable.IndexOfColor(near)));
    EXPECT_EQ(W().colorList.Count(), YStitch_MarkTable::kMarkedEntries);
    hl::ResetClipboard();
}

// ---- Line Pattern ---------------------------------------------------------------------------

// The row picked in the dialog is the pattern the colour and its back
// stitches get; the plain line (row 1) can be picked back; OK on the row first
// shown keeps the pattern.
TEST_F(ColorWorkflowTest, LinePatternAppliesTheRowPicked) {
    auto* line = new YShape;
    double frame[6];
    YShapeFrame_FromRect(100, 100, 400, 100, frame);
    line->Reset(YShape::kLine, frame);
    line->applicationKind = YStitch_ColTable_Item::kBackstitch;
    line->SetLineColour(kRed);
    ASSERT_TRUE(View().shapes.Add(line));
    const struct {
        const char* what;
        int picked; // list row, 0: OK on the row shown
        int row;    // the table row the colour ends with
    } cases[] = {
        {"the plain line", 1, 0},
        {"OK without moving", 0, 5},
        {"a thread line", 7, 6},
        {"the last row", 15, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        W().SelectColorRow(kRed);
        W().ChangeLinePattern(6); // table row 5
        const int picked = c.picked;
        RowCommand(kRed, kCmdLinePattern, {OnDialog<YDlg_SelLinePat>([picked](YDlg_SelLinePat& d) {
                       EXPECT_EQ(d.list.Current(), 6) << "the colour's row shown";
                       if (picked) d.list.SetCurSel(picked, 0, true);
                   })});
        int kind = 0, v1 = 0, v2 = 0, entry = 0, k = 0, a = 0, b = 0;
        YStitch_LinePattern(c.row, kind, v1, v2);
        ASSERT_TRUE(View().markTable.FindColor(kRed, entry, k, a, b));
        EXPECT_EQ(std::vector<int>({k, a, b}), std::vector<int>({kind, v1, v2}));
        EXPECT_EQ(std::vector<int>({line->lineKind, line->pattern, line->dashPeriod}),
                  std::vector<int>({kind, v1, v2}));
    }
}

// ---- Change Color ---------------------------------------------------------------------------

// Into a colour that has a row but no stitch: the two rows become one and the
// recount counts every cell once.
TEST_F(ColorWorkflowTest, ChangeColorIntoAColourWithARowCombinesAndCountsOnce) {
    const COLORREF target = Cell(4);
    ASSERT_TRUE(W().AddColorIfMissing(target, false, false));
    RowCommand(kRed, kCmdChangeColor, {ChooseColour(target)});
    const YListBox_Col& list = W().colorList;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1)->color, kBlue);
    EXPECT_EQ(list.GetItem(2)->color, target);
    EXPECT_EQ(W().FindColorRow(kRed), 0);
    W().RecountStitches();
    EXPECT_EQ(Column(*list.GetItem(2), 5), "2");
    EXPECT_EQ(View().stitchTotal, 4);
    const auto entry = static_cast<std::uint32_t>(View().markTable.IndexOfColor(target));
    EXPECT_EQ(CellAt(0, 0), std::make_pair(target, entry));
}

// ---- French knots ---------------------------------------------------------------------------

// A knot shows its thread on the screen when placed, after Change Color into
// a new colour (replace) and into a listed one (combine), after a line colour
// change, and after a save and reopen.
TEST_F(ColorWorkflowTest, AFrenchKnotShowsItsThreadColourThroughEveryColourChange) {
    const COLORREF first = Cell(3), replaced = Cell(6), lined = Cell(8);
    // The knot lies on the grid point at the cell's top-left corner; the
    // line tools map the pointer onto the line grid.
    const YPoint at = CellPoint(4, 4), corner{at.x - 1, at.y - 1}, away = CellPoint(8, 8);
    W().SelectTool(YMyWin::kCmdDrawLine);
    W().backStitchTypes.SetCurSel(kFrenchKnotRow, 0, false);
    W().OnCommand(kIdBackStitchTypes, YListBox::kCodeSelected, nullptr);
    ASSERT_TRUE(W().AddColorIfMissing(first, true, false));
    W().OnCommand(YMyWin::kIdColorList, YListBox::kCodeSelected, nullptr);
    ClickAt(at);
    MoveTo(&View(), away.x, away.y); // the stamp's preview follows the pointer
    ASSERT_EQ(View().shapes.Count(), 1);
    const auto knot = [this]() -> const YShape& { return *View().shapes.GetAt(1); };
    ASSERT_EQ(knot().applicationKind, YStitch_ColTable_Item::kFrenchKnot);
    EXPECT_GT(PixelsNear(corner, first), 0) << "placed";

    RowCommand(first, kCmdChangeColor, {ChooseColour(replaced)});
    ASSERT_EQ(knot().colour, replaced);
    EXPECT_GT(PixelsNear(corner, replaced), 0) << "replaced";

    const COLORREF listed = Cell(2);
    ASSERT_TRUE(W().AddColorIfMissing(listed, false, false));
    RowCommand(replaced, kCmdChangeColor, {ChooseColour(listed)});
    ASSERT_EQ(knot().colour, listed);
    EXPECT_GT(PixelsNear(corner, listed), 0) << "combined";

    View().shapes.GetAt(1)->selected = 1;
    DeskScript::Get().Start({ChooseColour(lined)});
    W().OnLineMenuCommand(kCmdChangeLineColor);
    DeskScript::Get().Stop();
    ASSERT_EQ(knot().colour, lined);
    EXPECT_GT(PixelsNear(corner, lined), 0) << "line colour";

    ASSERT_TRUE(W().WriteChart(PathStr("knot.qxe")));
    ASSERT_TRUE(W().LoadChart(PathStr("knot.qxe")));
    ASSERT_EQ(View().shapes.Count(), 1);
    EXPECT_EQ(knot().fillColour, lined);
    EXPECT_GT(PixelsNear(corner, lined), 0) << "reopened";
}

} // namespace
