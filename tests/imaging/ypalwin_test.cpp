// The palette grid view: its text form, cell queries and colour helpers.
#include "imaging/ypalwin.h"
#include "tests/imaging/editview_fixture.h"

#include "tests/controls/controlsfixture.h"
#include "tests/support/ytest_env.h"
#include "tests/window/pngwrite.h"
#include "window/ydc.h"
#include "window/ydib.h"
#include "window/ygraphics.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

YStr Str(const std::string& s) {
    YStr out;
    out.SetCStr(s.c_str());
    return out;
}

std::string Std(const YStr& s) {
    return std::string(s.CStr());
}

class YPalWinTest : public ctltest::ControlsTest {
protected:
    // Gives a grid of 2 columns and 3 rows with one text per cell in each table. Texts are counted
    // from 1 and run down the columns, so cell (x, y) has index x * height + y + 1, and cell (1,
    // 2) is 1 * 3 + 2 + 1 = 6. The count given to AllocTextTables is therefore width times height.
    YPalWin* MakeView() {
        YPalWin* v = Keep(new YPalWin);
        EXPECT_TRUE(v->Create({0, 0, 299, 199}, dlg_, 78));
        v->Setup(0, 2, 3);
        v->AllocTextTables(6);
        Pump();
        return v;
    }
    // Reads the number plane, which holds the entry number that follows # in the text form.
    static std::uint32_t B(YPalWin* v, int x, int y) {
        return v->GetEditImage()->B()->GetPixel(x, y);
    }
};

TEST_F(YPalWinTest, SetupMakesMarkAndNumberPlanes) {
    YPalWin* v = MakeView();
    const YADIB* planes = v->GetEditImage();
    ASSERT_NE(planes->A(), nullptr);
    ASSERT_NE(planes->B(), nullptr);
    EXPECT_EQ(planes->A()->BitsPerPixel(), 8);
    EXPECT_EQ(planes->B()->BitsPerPixel(), 16);
    EXPECT_EQ(v->GetImageSize().width, 2);
    EXPECT_EQ(v->GetImageSize().height, 3);
    EXPECT_EQ(v->tool, YDBase::kToolCell);
    EXPECT_EQ(v->ZoomX(), 13);
    // One side of 0 discards both, so the usable height 5 also gives way to the default 10 x 11.
    v->Setup(0, 0, 5);
    EXPECT_EQ(v->GetImageSize().width, 10);
    EXPECT_EQ(v->GetImageSize().height, 11);
}

TEST_F(YPalWinTest, WritesColumnsWithHeadersAndBreaks) {
    YPalWin* v = MakeView();
    // A colour has red in its low byte, so 0x0000FF is written as 255, 0, 0. The cell is index 6,
    // the last line of the second column.
    v->GetEditImage()->D()->SetPixel(1, 2, 0x0000FF);
    v->SetAValue(1, 2, 3);
    v->GetEditImage()->B()->SetPixel(0, 0, 300);
    v->tables[0]->GetAt(6)->SetCStr("Red");
    YStr text;
    YPalWin::FormatText(v, text);
    // An entry line holds the number, red, green, blue, the mark and three texts; empty texts keep
    // their tabs. The first cell shows the number set above, while the others, which were given
    // none, are written with their index.
    EXPECT_EQ(Std(text), "@VER\t1.0\n@SIZE\t2\t3\n"
                         "; 1\n#300\t255\t255\t255\t0\t\t\t\n#2\t255\t255\t255\t0\t\t\t\n"
                         "#3\t255\t255\t255\t0\t\t\t\n@BR\n"
                         "; 2\n#4\t255\t255\t255\t0\t\t\t\n#5\t255\t255\t255\t0\t\t\t\n"
                         "#6\t255\t0\t0\t3\tRed\t\t\n@BR\n");
}

TEST_F(YPalWinTest, RoundTripKeepsSizeColoursMarksAndTexts) {
    YPalWin* v = MakeView();
    v->Setup(0, 3, 2);
    v->AllocTextTables(6);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            // With 3 columns of 2 rows the index runs from 1 to 6, so the colours all differ and
            // the marks are 1, 2, 3, 4, 0 and 1.
            const int i = v->CellIndex(x, y);
            v->GetEditImage()->D()->SetPixel(x, y, YColor_RGB(i * 10, i * 20, 255 - i));
            v->SetAValue(x, y, static_cast<std::uint32_t>(i % 5));
            v->tables[0]->GetAt(i)->SetCStr(("N" + std::to_string(i)).c_str());
            v->tables[1]->GetAt(i)->SetCStr(i % 2 ? "odd" : "");
            v->tables[2]->GetAt(i)->SetCStr(i == 4 ? "1,1,2,3" : "");
        }
    // Cell (2, 1) is index 2 * 2 + 1 + 1 = 6. A number unlike the index shows that the parse takes
    // it from the text and does not count anew.
    v->GetEditImage()->B()->SetPixel(2, 1, 1000);
    YStr text;
    YPalWin::FormatText(v, text);
    YPalWin* w = MakeView();
    ASSERT_TRUE(YPalWin::ParseText(w, text));
    ASSERT_EQ(w->GetImageSize().width, 3);
    ASSERT_EQ(w->GetImageSize().height, 2);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            const int i = v->CellIndex(x, y);
            EXPECT_EQ(w->GetPixelColor(x, y), v->GetPixelColor(x, y));
            EXPECT_EQ(w->GetAValue(x, y), v->GetAValue(x, y));
            // Compared with the index and not with v's plane, because v's other cells were given
            // no number and FormatText filled the index in.
            EXPECT_EQ(B(w, x, y), i == 6 ? 1000u : static_cast<std::uint32_t>(i));
            YStr got, want;
            for (int t = 0; t < 3; ++t) {
                EXPECT_TRUE(w->GetCellText(got, t, x, y));
                v->GetCellText(want, t, x, y);
                EXPECT_EQ(Std(got), Std(want)) << t;
            }
        }
    // Writing the parsed view again must give the same text, which also covers what the cell
    // checks leave out, such as the header lines and the order of entries.
    YStr again;
    YPalWin::FormatText(w, again);
    EXPECT_EQ(Std(again), Std(text));
    // The parse turns this flag on when it meets a stripe text, here the one of cell 4.
    EXPECT_EQ(w->flags & YPalWin::kFlagStripes, YPalWin::kFlagStripes);
}

struct ParseCase {
    const char* name;
    const char* text;
    bool result;
    int width, height;               // grid afterwards (2 x 3 when unchanged)
    // Both lists need the same length, as one loop runs over the size of d and indexes the two. A
    // grid of one row lists one cell, since it has no (0, 1).
    std::vector<std::uint32_t> d, a; // cell (0, 0) and (0, 1)
    std::uint32_t b0;
    const char* name0;
    // Name of cell (0, 1), or of (1, 0) in a single row of several cells, or of (0, 0) again in a
    // grid of one cell.
    const char* name1;
    // The whole flag word after the parse. An empty text leaves 0x1; the others end with 0x3, even
    // those refused for their size, and a filled stripe field adds 0x4.
    std::uint16_t flags;
};

// The bound is 65535 cells: 255 x 255 is 65025 and passes, 256 x 256 is 65536 and is refused with
// the old grid kept. Channels keep their low 8 bits, so 257, -1 and 512 become 1, 255 and 0,
// together 0x00FF01. Mark 4 is kept, while 5 and x count as 0. The next column starts at @BR, so
// without it the second entry of a one-row grid falls below the grid and is dropped.
const ParseCase kParseCases[] = {
    {"Empty", "", false, 2, 3, {0xFFFFFF, 0xFFFFFF}, {0, 0}, 0, "", "", 0x1},
    // Sizes: 0, negative or no number give the 10 x 11 grid; the bound is the cell count.
    {"OneLine", "@VER\t1.0\n", true, 10, 11, {0xFFFFFF, 0xFFFFFF}, {0, 0}, 0, "", "", 0x3},
    {"SizeNotNumber",
     "@VER\n@SIZE\tx\t3\n#1\t1\t2\t3\n",
     true,
     10,
     11,
     {0x030201, 0xFFFFFF},
     {0, 0},
     1,
     "",
     "",
     0x3},
    {"SizeZero", "@VER\n@SIZE\t0\t3\n", true, 10, 11, {0xFFFFFF, 0xFFFFFF}, {0, 0}, 0, "", "", 0x3},
    {"SizeNegative",
     "@VER\n@SIZE\t4\t-3\n",
     true,
     10,
     11,
     {0xFFFFFF, 0xFFFFFF},
     {0, 0},
     0,
     "",
     "",
     0x3},
    {"SizeMissing", "@VER\n@SIZE\t3\n", true, 10, 11, {0xFFFFFF, 0xFFFFFF}, {0, 0}, 0, "", "", 0x3},
    {"SizeBlanksSignAndTail",
     "@VER\n@SIZE\t  +3 columns\t2x\n",
     true,
     3,
     2,
     {0xFFFFFF, 0xFFFFFF},
     {0, 0},
     0,
     "",
     "",
     0x3},
    {"Size255",
     "@VER\n@SIZE\t255\t255\n",
     true,
     255,
     255,
     {0xFFFFFF, 0xFFFFFF},
     {0, 0},
     0,
     "",
     "",
     0x3},
    {"Wide", "@VER\n@SIZE\t1000\t3\n", true, 1000, 3, {0xFFFFFF, 0xFFFFFF}, {0, 0}, 0, "", "", 0x3},
    {"WidestAtTheBound",
     "@VER\n@SIZE\t65535\t1\n",
     true,
     65535,
     1,
     {0xFFFFFF},
     {0},
     0,
     "",
     "",
     0x3},
    {"TallestAtTheBound",
     "@VER\n@SIZE\t1\t65535\n",
     true,
     1,
     65535,
     {0xFFFFFF, 0xFFFFFF},
     {0, 0},
     0,
     "",
     "",
     0x3},
    {"CellsOverTheBound",
     "@VER\n@SIZE\t256\t256\n",
     false,
     2,
     3,
     {0xFFFFFF, 0xFFFFFF},
     {0, 0},
     0,
     "",
     "",
     0x3},
    {"SideOverTheBound",
     "@VER\n@SIZE\t65536\t1\n",
     false,
     2,
     3,
     {0xFFFFFF, 0xFFFFFF},
     {0, 0},
     0,
     "",
     "",
     0x3},
    {"FourFields",
     "@VER\n@SIZE\t1\t2\n#7\t255\t0\t0\n",
     true,
     1,
     2,
     {0x0000FF, 0xFFFFFF},
     {0, 0},
     7,
     "",
     "",
     0x3},
    {"Marks",
     "@VER\n@SIZE\t1\t2\n#1\t0\t0\t0\t5\tA\n#2\t0\t0\t0\tx\tB\n",
     true,
     1,
     2,
     {0, 0},
     {0, 0},
     1,
     "A",
     "B",
     0x3},
    {"MarkFour",
     "@VER\n@SIZE\t1\t2\n#1\t0\t0\t0\t4\n#2\t0\t0\t0\t1\n",
     true,
     1,
     2,
     {0, 0},
     {4, 1},
     1,
     "",
     "",
     0x3},
    {"LowBitsOfChannels",
     "@VER\n@SIZE\t1\t1\n#9\t257\t-1\t512\n",
     true,
     1,
     1,
     {0x00FF01},
     {0},
     9,
     "",
     "",
     0x3},
    {"CrLf",
     "@VER\r\n@SIZE\t1\t2\r\n; 1\r\n#1\t1\t2\t3\t2\tA\t\t\r\n#2\t0\t0\t0\t0\tB\r\n@BR\r\n",
     true,
     1,
     2,
     {0x030201, 0},
     {2, 0},
     1,
     "A",
     "B",
     0x3},
    {"MissingBreak",
     "@VER\n@SIZE\t2\t1\n#1\t0\t0\t0\t0\tA\n#2\t0\t0\t0\t0\tB\n",
     true,
     2,
     1,
     {0},
     {0},
     1,
     "A",
     "",
     0x3},
    {"RowsBeyondHeight",
     "@VER\n@SIZE\t2\t1\n#1\t0\t0\t0\t0\tA\n#2\t9\t9\t9\t1\tB\n@BR\n#3\t5\t5\t5\t0\tC\n@BR\n"
     "#4\t1\t1\t1\t0\tD\n",
     true,
     2,
     1,
     {0},
     {0},
     1,
     "A",
     "C",
     0x3},
    {"Stripes",
     "@VER\n@SIZE\t1\t2\n#1\t0\t0\t0\t0\tA\tB\t2,1,2\n",
     true,
     1,
     2,
     {0, 0xFFFFFF},
     {0, 0},
     1,
     "A",
     "",
     0x7},
    {"GarbledStripes",
     "@VER\n@SIZE\t1\t1\n#1\t0\t0\t0\t0\tA\t\t,,x,\n",
     true,
     1,
     1,
     {0},
     {0},
     1,
     "A",
     "A",
     0x7},
    {"Comments",
     "@VER\n@SIZE\t1\t1\n;#5\t1\t1\t1\n\n#6\t0\t0\t0\n",
     true,
     1,
     1,
     {0},
     {0},
     6,
     "",
     "",
     0x3},
};

// Starts from the 2 x 3 view of the base fixture, a size by which a refused text can be seen to
// change nothing.
class YPalWinParseTest : public YPalWinTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(YPalWinParseTest, GridPlanesTablesAndFlags) {
    const ParseCase& c = GetParam();
    YPalWin* v = MakeView();
    EXPECT_EQ(YPalWin::ParseText(v, Str(c.text)), c.result);
    // The size is asserted before the cells are read, because the positions read below depend on
    // it.
    ASSERT_EQ(v->GetImageSize().width, c.width);
    ASSERT_EQ(v->GetImageSize().height, c.height);
    for (std::size_t y = 0; y < c.d.size(); ++y) {
        EXPECT_EQ(v->GetPixelColor(0, static_cast<int>(y)), c.d[y]) << y;
        EXPECT_EQ(v->GetAValue(0, static_cast<int>(y)), c.a[y]) << y;
    }
    EXPECT_EQ(B(v, 0, 0), c.b0);
    EXPECT_EQ(Std(v->CellName(0, 0)), c.name0);
    // MissingBreak, 2 x 1, looks at (1, 0) and finds no name; GarbledStripes, 1 x 1, looks at (0,
    // 0) twice and so lists A twice.
    EXPECT_EQ(Std(v->CellName(c.width > 1 && c.height == 1 ? 1 : 0, c.height > 1 ? 1 : 0)),
              c.name1);
    EXPECT_EQ(v->flags, c.flags);
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique and without
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Texts, YPalWinParseTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(YPalWinTest, ReadsEveryLineOfALongText) {
    YPalWin* v = MakeView();
    // 200 x 60 cells make 12000 entries, and the last one is 199 * 60 + 59 + 1 = 12000, so a parse
    // that stopped early would miss the cell checked below.
    std::string text = "@VER\t1.0\n@SIZE\t200\t60\n";
    for (int x = 0; x < 200; ++x) {
        text += "; " + std::to_string(x + 1) + "\n";
        for (int y = 0; y < 60; ++y)
            text += "#" + std::to_string(x * 60 + y + 1) + "\t1\t2\t3\t0\tN\n";
        text += "@BR\n";
    }
    ASSERT_TRUE(YPalWin::ParseText(v, Str(text)));
    EXPECT_EQ(B(v, 199, 59), 12000u);
    EXPECT_EQ(Std(v->CellName(199, 59)), "N");
}

TEST_F(YPalWinTest, AWidePaletteComesBackWhole) {
    YPalWin* v = MakeView();
    // Laid out just as FormatText writes it, trailing tabs included, so that the text written back
    // can be compared with it whole. Red is taken modulo 256 to stay a channel value; column 599
    // has 87.
    std::string text = "@VER\t1.0\n@SIZE\t600\t2\n";
    for (int x = 0; x < 600; ++x) {
        text += "; " + std::to_string(x + 1) + "\n";
        for (int y = 0; y < 2; ++y)
            text += "#" + std::to_string(x * 2 + y + 1) + "\t" + std::to_string(x % 256) + "\t0\t" +
                    std::to_string(y) + "\t0\tN" + std::to_string(x) + "\t\t\n";
        text += "@BR\n";
    }
    ASSERT_TRUE(YPalWin::ParseText(v, Str(text)));
    EXPECT_EQ(v->GetImageSize().width, 600);
    EXPECT_EQ(B(v, 599, 1), 1200u);
    EXPECT_EQ(v->GetPixelColor(599, 1), YColor_RGB(599 % 256, 0, 1));
    EXPECT_EQ(Std(v->CellName(599, 1)), "N599");
    YStr again;
    YPalWin::FormatText(v, again);
    EXPECT_EQ(Std(again), text);
}

TEST_F(YPalWinTest, LoadTextFileDropsCommentLines) {
    YPalWin* v = MakeView();
    const std::string path = (ytest::PrivateRoot() / "ypalwin_load.txt").string();
    // Binary mode keeps the line ends as they are given, with no carriage returns added on
    // Windows.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("@VER\t1.0\n@SIZE\t1\t1\n; 1\n#4\t0\t0\t255\t0\tBlue\n@BR\n", f);
    std::fclose(f);
    EXPECT_TRUE(YPalWin::LoadTextFile(v, Str(path)));
    // The comment line before the entry takes up no row, so entry 4 lands in cell (0, 0). Blue is
    // the high byte of the three, hence 0xFF0000.
    EXPECT_EQ(v->GetPixelColor(0, 0), 0xFF0000u);
    EXPECT_EQ(Std(v->CellName(0, 0)), "Blue");
    EXPECT_FALSE(YPalWin::LoadTextFile(v, Str(path + ".missing")));
}

TEST_F(YPalWinTest, CellQueries) {
    YPalWin* v = MakeView();
    // Indices 5, 3 and 6 are the cells (1, 1), (0, 2) and (1, 2).
    v->tables[0]->GetAt(5)->SetCStr("-");
    v->tables[0]->GetAt(3)->SetCStr("Green");
    v->tables[0]->GetAt(6)->SetCStr("Green");
    EXPECT_EQ(v->CellIndex(1, 2), 6);
    // Index 0 means no cell, which is what a position outside the grid gives.
    EXPECT_EQ(v->CellIndex(2, 0), 0);
    EXPECT_EQ(v->CellIndex(0, -1), 0);
    int x = -1, y = -1;
    // Two cells are called Green, and the lower index, 3, wins over 6.
    EXPECT_TRUE(v->FindItem(Str("Green"), &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 2);
    // The whole name has to match. A miss sets both outputs to 0, which is also a real position,
    // so a caller has to look at the result.
    EXPECT_FALSE(v->FindItem(Str("Gree"), &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    YStr out;
    // Index 7 lies past the six cells, and table 3 past the tables 0 to 2.
    EXPECT_FALSE(v->GetItemText(7, 0, out));
    EXPECT_FALSE(v->GetItemText(1, 3, out));
    EXPECT_TRUE(v->GetItemText(3, 0, out));
    EXPECT_EQ(Std(out), "Green");
    EXPECT_FALSE(v->CanPlaceCellCursor(1, 1)); // "-"
    EXPECT_FALSE(v->CanPlaceCellCursor(0, 0)); // empty
    EXPECT_TRUE(v->CanPlaceCellCursor(0, 2));
    // A mark of 1 bars the cursor from a cell that its name would allow.
    v->SetAValue(0, 2, 1);
    EXPECT_FALSE(v->CanPlaceCellCursor(0, 2));
    // With the flags cleared, a dash no longer keeps the cursor out.
    v->flags = 0;
    EXPECT_TRUE(v->CanPlaceCellCursor(1, 1));
    ASSERT_TRUE(v->SetCellCursor(false, 1, 2));
    EXPECT_EQ(Std(v->CurrentCellName()), "Green");
    v->GetEditImage()->D()->SetPixel(1, 2, 0x123456);
    EXPECT_EQ(v->GetColorAtCursor(), 0x123456u);
}

TEST_F(YPalWinTest, CropKeepsTextsWithTheirCells) {
    YPalWin* v = MakeView();
    for (int i = 1; i <= 6; ++i)
        v->tables[0]->GetAt(i)->SetCStr(("N" + std::to_string(i)).c_str());
    // The corners are inclusive: column 1, rows 1 to 2. As the height drops from 3 to 2, the old
    // indices 5 and 6 become 1 and 2, so the texts have to be moved too, or the cells would show
    // N1 and N2.
    v->CropToSelection(1, 1, 1, 2, true);
    ASSERT_EQ(v->GetImageSize().width, 1);
    ASSERT_EQ(v->GetImageSize().height, 2);
    EXPECT_EQ(v->tables[0]->GetCount(), 2);
    EXPECT_EQ(Std(v->CellName(0, 0)), "N5");
    EXPECT_EQ(Std(v->CellName(0, 1)), "N6");
}

TEST_F(YPalWinTest, CellTipShowsPositionNameAndSecondText) {
    YPalWin* v = MakeView();
    v->tables[0]->GetAt(6)->SetCStr("Red");
    v->tables[1]->GetAt(6)->SetCStr("deep");
    v->tables[0]->GetAt(2)->SetCStr("Plain");
    v->hintSeparator.SetCStr("-");
    v->ShowCellTip(6);
    // Positions count from 1 unless the option below is set, so cell (1, 2) reads (2,3). The
    // separator stands right before the name, and the second text follows in parentheses if there
    // is one.
    EXPECT_EQ(Std(v->GetHint()), "(2,3) -Red (deep)");
    // A changed option shows once the tip moves to another cell: index 2 is cell (0, 1), and then
    // reads (0,1) instead of (1,2).
    v->optionFlags = YPalWin::kOptionFromZero;
    v->ShowCellTip(6);
    EXPECT_EQ(Std(v->GetHint()), "(2,3) -Red (deep)"); // same cell: unchanged
    v->ShowCellTip(2);
    EXPECT_EQ(Std(v->GetHint()), "(0,1) -Plain");
}

TEST_F(YPalWinTest, PressesAreKeptPerButton) {
    YPalWin* v = MakeView();
    YMouseEvent left;
    left.buttons = YMouseEvent::kLeft;
    left.SetEventButton(YMouseEvent::kEventLeft);
    left.x = 30;
    left.y = 40;
    v->OnToolDown(v->tool, left);
    YMouseEvent right;
    right.buttons = YMouseEvent::kRight;
    right.SetEventButton(YMouseEvent::kEventRight);
    right.x = 5;
    right.y = 6;
    // The right press comes second and must leave the position of the left one as it was.
    v->OnToolDown(v->tool, right);
    EXPECT_EQ(v->lastLeftPress.x, 30);
    EXPECT_EQ(v->lastLeftPress.y, 40);
    EXPECT_EQ(v->lastRightPress.x, 5);
    EXPECT_EQ(v->lastRightPress.y, 6);
}

TEST_F(YPalWinTest, PointerOverACellShowsItsTip) {
    YPalWin* v = MakeView();
    ASSERT_TRUE(YPalWin::ParseText(v, Str("@VER\n@SIZE\t2\t3\n#1\t0\t0\t0\t0\tA\n"
                                          "#2\t0\t0\t0\t0\tB\n@BR\n")));
    // The layout is made after the parse, which sets the grid size, and before the picture
    // rectangle is read.
    v->LayoutView();
    const YRect view = v->pictureRect;
    YMouseEvent move;
    move.x = view.left + 3;
    // Cells are 13 pixels high, so 16 pixels down is row 16 / 13 = 1, and the cell is index 2,
    // named B.
    move.y = view.top + 13 + 3;
    v->OnToolSetCursor(v->tool, move);
    EXPECT_EQ(Std(v->GetHint()), "(1,2) B");
    // Past the right edge there is no cell, so the remembered tip cell goes back to 0.
    move.x = view.right + 50;
    v->OnToolSetCursor(v->tool, move);
    EXPECT_EQ(v->lastTipCell, 0);
}

// A painted grid of 2 x 3 cells of 40 x 20 pixels, overlay only, on magenta.
class YPalWinPaintTest : public YPalWinTest {
protected:
    // Magenta has a full red channel, so unpainted pixels stay out of the ranges counted by
    // CountRed below, which end at 0xFE or lower.
    static constexpr COLORREF kBack = 0xFF00FF;
    static constexpr int kW = 40, kH = 20;
    // The cells carry what the paint tests look for: marks 1, 2 and 3 at (0, 1), (0, 2) and (1,
    // 0), a dash at (1, 1), and stripe texts at (0, 0) and (1, 2), the second with a count of 0.
    // ApplyCellSize comes after the parse, when the grid has its final size.
    YPalWin* MakeGrid() {
        YPalWin* v = MakeView();
        v->cellWidth = kW;
        v->cellHeight = kH;
        v->bandWidth = 7;
        EXPECT_TRUE(YPalWin::ParseText(v, Str("@VER\t1.0\n@SIZE\t2\t3\n"
                                              "#1\t0\t0\t0\t0\tRed\t\t3,255,0,0,0,255,0,0,0,255\n"
                                              "#2\t0\t0\t0\t1\tA\n"
                                              "#3\t0\t0\t0\t2\tB\n@BR\n"
                                              "#4\t0\t0\t0\t3\tC\n"
                                              "#5\t0\t0\t0\t0\t-\n"
                                              "#6\t0\t0\t0\t0\tD\t\t0,0,255,0\n@BR\n")));
        v->ApplyCellSize();
        return v;
    }
    // Calls PaintCells alone on a canvas of 80 x 60 pixels, so whatever the overlay leaves out
    // stays magenta. Both rectangles are inclusive: pixels up to (79, 59), cells up to (1, 2).
    std::unique_ptr<YDIB> Paint(YPalWin* v) {
        auto canvas = std::make_unique<YDIB>(true);
        EXPECT_TRUE(canvas->CreateScreen(24, 2 * kW, 3 * kH));
        canvas->Fill(kBack);
        YClientDC screen(nullptr);
        YMemDC mem(&screen);
        mem.Select(canvas.get());
        const YRect all{0, 0, 1, 2};
        v->PaintCells(&mem, {0, 0, 2 * kW - 1, 3 * kH - 1}, all);
        // The canvas outlives both contexts, so it is taken out of mem before they are destroyed
        // on return.
        mem.DeselectAll(false);
        return canvas;
    }
    // Pixels in the inclusive rectangle whose red channel lies in [low, high].
    static int CountRed(const YDIB& p, int x0, int y0, int x1, int y1, int low, int high) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // A colour keeps red in its low byte, and for black, grey and white that byte
                // gives the brightness.
                const int red = static_cast<int>(p.GetColor(x, y) & 0xFF);
                n += red >= low && red <= high;
            }
        return n;
    }
    // Pixels of the colour in the inclusive rectangle.
    static int Count(const YDIB& p, int x0, int y0, int x1, int y1, COLORREF colour) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += p.GetColor(x, y) == colour;
        return n;
    }
};

TEST_F(YPalWinPaintTest, FramesStripesAndWhiteTextArea) {
    YPalWin* v = MakeGrid();
    const auto p = Paint(v);
    EXPECT_EQ(p->GetColor(0, 0), kBack);     // the picture pass owns column 0
    // The outer frame of cell (0, 0) spans x 1 to 39 and y 0 to 18, so column 0 and row 19 stay
    // unpainted.
    EXPECT_EQ(p->GetColor(1, 0), 0xFFFFFFu); // outer frame
    EXPECT_EQ(p->GetColor(39, 18), 0xFFFFFFu);
    EXPECT_EQ(p->GetColor(39, 19), kBack);
    EXPECT_EQ(p->GetColor(2, 1), 0xFFFFFFu); // inner frame
    // Three equal thirds across the band x 3..8, rows 2..16.
    for (int y : {2, 16}) {
        EXPECT_EQ(p->GetColor(3, y), 0x0000FFu);
        EXPECT_EQ(p->GetColor(4, y), 0x0000FFu);
        EXPECT_EQ(p->GetColor(5, y), 0x00FF00u);
        EXPECT_EQ(p->GetColor(6, y), 0x00FF00u);
        EXPECT_EQ(p->GetColor(7, y), 0xFF0000u);
        EXPECT_EQ(p->GetColor(8, y), 0xFF0000u);
    }
    EXPECT_EQ(p->GetColor(3, 17), 0xFFFFFFu);
    // A count of 0 paints one stripe of its colour; cell (1, 2).
    EXPECT_EQ(Count(*p, kW + 3, 2 * kH + 2, kW + 8, 2 * kH + 16, 0x00FF00), 6 * 15);
    // Without flag bit 2 the band keeps the picture.
    v->flags &= ~YPalWin::kFlagStripes;
    // Only the band is given up: the text area from x 9 on is still filled, and its first three
    // columns are white over all 17 rows.
    const auto plain = Paint(v);
    EXPECT_EQ(plain->GetColor(5, 8), kBack);
    EXPECT_EQ(Count(*plain, 9, 1, 11, 17, 0xFFFFFF), 3 * 17);
    EXPECT_EQ(Count(*plain, 9, 1, 38, 17, kBack), 0);
}

TEST_F(YPalWinPaintTest, NamesInBlackGreyWhenDisabledAndDashNotDrawn) {
    YPalWin* v = MakeGrid();
    // Starts 12 pixels into the cell to keep clear of the stripe band at x 3 to 8, whose green and
    // blue have no red and would pass for dark text.
    const auto dark = [](const YDIB& p, int x, int y) {
        return CountRed(p, x + 12, y + 2, x + 38, y + 17, 0, 0x60);
    };
    const auto p = Paint(v);
    EXPECT_GT(dark(*p, 0, 0), 0);
    EXPECT_EQ(dark(*p, kW, kH), 0); // "-"
    // A limit of 0xFE catches even the faint edges of smoothed letters, so the text area has to be
    // plain.
    EXPECT_EQ(CountRed(*p, kW + 9, kH + 1, kW + 38, kH + 17, 0, 0xFE), 0);
    v->flags &= ~YPalWin::kFlagDashBlocks;
    EXPECT_GT(dark(*Paint(v), kW, kH), 0);
    v->EnableTree(false);
    const auto grey = Paint(v);
    // Disabled text leaves nothing darker than 0xC0, yet some pixels short of white, so the name
    // is still drawn.
    EXPECT_EQ(CountRed(*grey, 12, 2, 38, 17, 0, 0xBF), 0);
    EXPECT_GT(CountRed(*grey, 12, 2, 38, 17, 0xC0, 0xFE), 0);
    // Enabled again, so that the blank text area can be put down to the name flag and not to the
    // disabled state.
    v->EnableTree(true);
    v->flags &= ~YPalWin::kFlagNames;
    EXPECT_EQ(CountRed(*Paint(v), 9, 1, 38, 17, 0, 0xFE), 0);
}

TEST_F(YPalWinPaintTest, MarksOneToThree) {
    YPalWin* v = MakeGrid();
    const auto p = Paint(v);
    // Mark 1, cell (0, 1): red frame and cross.
    EXPECT_EQ(p->GetColor(1, kH), 0x0000FFu);
    EXPECT_EQ(p->GetColor(39, kH + 18), 0x0000FFu);
    // The middle of a frame from x 1 to 39 and y 0 to 18 is (20, 9), where the two strokes of the
    // cross meet.
    EXPECT_EQ(p->GetColor(20, kH + 9), 0x0000FFu);
    // Mark 2, cell (0, 2): blue frame, no cross.
    EXPECT_EQ(p->GetColor(1, 2 * kH), 0xFF0000u);
    EXPECT_EQ(p->GetColor(20, 2 * kH + 9), 0xFFFFFFu);
    // Mark 3, cell (1, 0): light grey frame and cross.
    EXPECT_EQ(p->GetColor(kW + 1, 0), 0xC0C0C0u);
    EXPECT_EQ(p->GetColor(kW + 20, 9), 0xC0C0C0u);
    // No mark: white frame.
    EXPECT_EQ(p->GetColor(kW + 1, kH), 0xFFFFFFu);
}

TEST_F(YPalWinPaintTest, HugeStripeCountIsClampedToTheBand) {
    auto canvas = std::make_unique<YDIB>(true);
    ASSERT_TRUE(canvas->CreateScreen(24, 10, 4));
    canvas->Fill(0);
    YClientDC screen(nullptr);
    YMemDC mem(&screen);
    mem.Select(canvas.get());
    YDC_DrawColorStripes(Str("x,,"), &mem, 0, 0, 9, 3);
    // The count is far beyond the ten columns, and a colour is given for the first stripe alone.
    // Column 0 must turn white and column 1 still read black.
    YDC_DrawColorStripes(Str("2000000000,255,255,255"), &mem, 0, 0, 9, 3);
    mem.DeselectAll(false);
    EXPECT_EQ(canvas->GetColor(0, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas->GetColor(1, 0), 0u);
}

TEST_F(YPalWinPaintTest, StripesFollowTheGdiPlusWorldOfABoundContext) {
    auto canvas = std::make_unique<YDIB>(true);
    ASSERT_TRUE(canvas->CreateScreen(24, 24, 10));
    canvas->Fill(0);
    YClientDC screen(nullptr);
    YMemDC mem(&screen);
    mem.Select(canvas.get());
    {
        // The stripes are drawn through mem and not through graphics, so the scale has to reach
        // them by way of the bound context. At 0.1 the 200 x 40 rectangle covers 20 x 4 pixels,
        // red on columns 0 to 9 and blue on 10 to 19. The block ends graphics before mem lets go
        // of the canvas and the pixels are read.
        YGraphics graphics(&mem);
        ASSERT_NE(graphics.Native(), nullptr);
        // This mode puts whole coordinates on pixel borders instead of pixel centres, so the
        // scaled edges do not cut through pixels.
        GdipSetPixelOffsetMode(graphics.Native(), Gdiplus::PixelOffsetModeHalf);
        graphics.Scale(0.1f, 0.1f); // ten world units a pixel
        YDC_DrawColorStripes(Str("2,255,0,0,0,0,255"), &mem, 0, 0, 199, 39);
    }
    mem.DeselectAll(false);
    EXPECT_EQ(canvas->GetColor(2, 1), 0x0000FFu) << "red on the left half";
    EXPECT_EQ(canvas->GetColor(17, 2), 0xFF0000u) << "blue on the right half";
    EXPECT_EQ(canvas->GetColor(5, 6), 0u) << "nothing below the rectangle";
    EXPECT_EQ(canvas->GetColor(21, 1), 0u) << "nothing right of it";
}

TEST_F(YPalWinPaintTest, GalleryOfAPaintedGrid) {
    YPalWin* v = Keep(new YPalWin);
    ASSERT_TRUE(v->Create({0, 0, 319, 219}, dlg_, 79));
    v->cellWidth = 64;
    v->cellHeight = 22;
    v->bandWidth = 9;
    std::string text = "@VER\t1.0\n@SIZE\t4\t6\n";
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 6; ++y) {
            // i counts from 0 and the entry number from 1. The channels stay in range: red reaches
            // 180, green 205, and blue falls to 200 - 8 * 23 = 16.
            const int i = x * 6 + y;
            text += "#" + std::to_string(i + 1) + "\t" + std::to_string(40 * x + 60) + "\t" +
                    std::to_string(35 * y + 30) + "\t" + std::to_string(200 - 8 * i) + "\t" +
                    std::to_string(i % 4) + "\t" + (i == 9 ? "-" : "C" + std::to_string(i + 1)) +
                    "\t\t" + (i % 3 == 0 ? "3,255,0,0,255,255,0,0,0,255" : "") + "\n";
        }
        text += "@BR\n";
    }
    ASSERT_TRUE(YPalWin::ParseText(v, Str(text)));
    v->ApplyCellSize();
    // The buffer is resized and the view painted once the grid and the cell size are settled.
    v->ResizeBackBuffer();
    const std::unique_ptr<YDIB> shown =
        editviewtest::RenderView(v, [v](YDC* dc) { v->PaintAll(dc); });
    const YDIB& canvas = *shown;
    std::vector<COLORREF> pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            pixels.push_back(canvas.GetColor(x, y));
    // More than ten colours rules out a blank or barely painted view.
    EXPECT_GT(std::set<COLORREF>(pixels.begin(), pixels.end()).size(), 10u);
    // Cells are 64 x 22 pixels, so (94, 75) is one column right of (30, 75), and (30, 119) is two
    // rows below it. Entry 2 has i = 1, which gives red 60, green 35 + 30 = 65 and blue 200 - 8 =
    // 192; without a stripe text its band shows that colour.
    ytest::ExpectPixels([&](int x, int y) { return canvas.GetColor(x, y); },
                        {{30, 75, RGB(60, 65, 192)},   // the band of entry 2
                         {94, 75, RGB(100, 65, 144)},  // entry 8, one column right
                         {30, 119, RGB(255, 255, 0)},  // entry 4's middle stripe
                         {50, 58, RGB(255, 255, 255)}, // entry 1's face
                         {300, 200, RGB(140, 140, 140)}});
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/palette_grid_gallery.png",
                                  canvas.Width(), canvas.Height(), pixels));
}

TEST(YColorFromFloatTest, TruncatesEachChannel) {
    // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, 0.999 gives
    // 254.7 and so 254, 0.004 gives 1.02 and so 1, and 0.0039 gives 0.99 and so 0.
    EXPECT_EQ(YColor_FromFloatRGB(1.0, 0.0, 0.5), YColor_RGB(255, 0, 127));
    EXPECT_EQ(YColor_FromFloatRGB(0.999, 0.004, 0.0039), YColor_RGB(254, 1, 0));
}

} // namespace
