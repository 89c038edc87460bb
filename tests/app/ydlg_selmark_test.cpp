// The mark and line-pattern dialogs: their frames, the rows they list and
// what the caller reads back.
#include "app/ydlg_sellinepat.h"
#include "app/ydlg_selmark.h"
#include "chart/ylangtext.h"
#include "chart/ystitch_marks.h"
#include "controls/yheader.h"
#include "tests/app/chartdlg_fixture.h"
#include "tests/window/gdifixture.h"
#include "window/ygdiobj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chartdlgtest {
namespace {

// Reads the list from 1 to Count(), since its items are numbered from 1, and keeps the line feeds
// between columns, so a test compares the number and the sample of a row as one string.
std::vector<std::string> Rows(const YListBox& list) {
    std::vector<std::string> rows;
    for (int i = 1; i <= list.Count(); ++i)
        rows.push_back(Utf8(list.GetItem(i)->text));
    return rows;
}

// The row a default mark gets: its number, a line feed and the mark's rich text.
std::string MarkRow(int n) {
    YStr text = Str(std::to_string(n).c_str());
    // The line feed ends the first column's text; what MarkToText appends after it becomes the
    // second column.
    text.AppendChar(10, kCharsetBasic, true);
    YStitch_MarkTable::MarkToText(YStitch_MarkTable::DefaultMark(n), text);
    return Utf8(text);
}

// Shared by the frame tests of both dialogs. The texts are compared in UTF-8, against TitleOf and
// the prompt's caption.
struct FrameCase {
    int language;
    const char* caption;
    const char* prompt;
};

// The fixture owns the mark table and the dialog gets its address. Tests set the entries with Use
// before OpenFilled, because the rows depend on the marks in use when FillList runs.
class SelMarkTest : public ChartDlgTest {
protected:
    YDlg_SelMark* OpenFilled() {
        YDlg_SelMark* d = Open<YDlg_SelMark>();
        // The table must be set before FillList, which leaves out the defaults found in it.
        d->markTable = &table_;
        d->FillList();
        return d;
    }
    // Puts a mark into a table entry, counted from 1, with a colour that differs by entry: entry 1
    // gets 0x102031, entry 2 gets 0x102032. A list already filled is not refilled here.
    void Use(int entry, YChar mark) {
        YStitch_MarkTable_Item* e = table_.Entry(entry);
        e->color = 0x102030 + entry;
        e->mark = mark;
    }
    void SetUp() override {
        ChartDlgTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // table that was not created.
        ASSERT_TRUE(table_.Create());
    }
    YStitch_MarkTable table_;
};

TEST_F(SelMarkTest, FrameListAndTextsInBothLanguages) {
    const FrameCase cases[] = {
        {kUILanguageEnglish, "Mark Selection", "Please select new mark."},
        {kUILanguageJapanese, "マークの選択", "マークを選択してください。"},
    };
    for (const FrameCase& c : cases) {
        // The language is set before the dialog opens, because the title and prompt are expected
        // in the language in force at that moment. The column headings are expected in English in
        // both.
        YSetUILanguage(c.language);
        YDlg_SelMark* d = Open<YDlg_SelMark>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetWindowSize().width, 260);
        EXPECT_EQ(d->GetWindowSize().height, 400);
        EXPECT_EQ(TitleOf(d), c.caption);
        EXPECT_EQ(Utf8(d->prompt.GetCaption()), c.prompt);
        EXPECT_EQ(d->prompt.Id(), 100);
        EXPECT_EQ(RectOf(&d->prompt), "7,5,206,32");
        EXPECT_EQ(d->list.Id(), 201);
        EXPECT_EQ(RectOf(&d->list), "7,40,246,309");
        ASSERT_EQ(d->list.ColumnCount(), 2);
        EXPECT_EQ(Utf8(d->list.Header()->Column(1)->caption), "No.");
        EXPECT_EQ(d->list.Header()->ColumnWidth(1), 40);
        EXPECT_EQ(Utf8(d->list.Header()->Column(2)->caption), "Mark");
        EXPECT_EQ(d->list.Header()->ColumnWidth(2), 50);
        ASSERT_EQ(d->ButtonCount(), 2);
        EXPECT_EQ(d->BarButton(1)->Id(), YDlgBase::kIdOk);
        EXPECT_EQ(d->BarButton(2)->Id(), YDlgBase::kIdCancel);
    }
}

TEST_F(SelMarkTest, AFreshTableOffersEveryDefaultUnderItsNumber) {
    YDlg_SelMark* d = OpenFilled();
    const std::vector<std::string> rows = Rows(d->list);
    // This has to be an ASSERT: the loop below indexes rows up to 227 and would read past the end
    // of a shorter list.
    ASSERT_EQ(rows.size(), 228u);
    for (int n = 1; n <= 228; ++n)
        EXPECT_EQ(rows[n - 1], MarkRow(n)) << n;
}

struct GapCase {
    std::vector<int> used;    // default marks given to entries 1, 2, ...
    std::vector<int> missing; // numbers the list leaves out
    int rows;
};

// The row count is 228 less the missing numbers, so {88} gives 228 - 2 = 226. The last case uses
// its marks in descending order, which must not matter.
const GapCase kGaps[] = {
    {{1}, {1}, 227},
    {{1, 3, 200}, {1, 3, 200}, 225},
    // Defaults 88 and 89 are the same Symbol-basic mark: using one uses both.
    {{88}, {88, 89}, 226},
    {{228, 93}, {228, 93}, 226},
};

TEST_F(SelMarkTest, MarksInUseLeaveGapsInTheNumbers) {
    for (const GapCase& c : kGaps) {
        // Entries of the case before must be gone: {88} fills entry 1 alone and expects 3 and 200
        // listed again, which the previous case had put in entries 2 and 3.
        table_.Create();
        for (std::size_t i = 0; i < c.used.size(); ++i)
            Use(static_cast<int>(i) + 1, YStitch_MarkTable::DefaultMark(c.used[i]));
        YDlg_SelMark* d = OpenFilled();
        const std::vector<std::string> rows = Rows(d->list);
        EXPECT_EQ(static_cast<int>(rows.size()), c.rows);
        std::vector<std::string> expected;
        // The remaining rows keep their own numbers instead of being counted anew: with default 1
        // in use, the first row still reads 2.
        for (int n = 1; n <= 228; ++n)
            if (std::find(c.missing.begin(), c.missing.end(), n) == c.missing.end())
                expected.push_back(MarkRow(n));
        EXPECT_EQ(rows, expected);
    }
}

TEST_F(SelMarkTest, ATableUsingEveryDefaultGivesAnEmptyList) {
    for (int n = 1; n <= 228; ++n)
        Use(n, YStitch_MarkTable::DefaultMark(n));
    YDlg_SelMark* d = OpenFilled();
    EXPECT_EQ(d->list.Count(), 0);
    // With no row to select, SelectedMark reports false, so a caller has to test the result before
    // using the mark.
    YChar mark{};
    EXPECT_FALSE(d->SelectedMark(mark));
}

TEST_F(SelMarkTest, AMarkOfTheUsersOwnLeavesTheDefaultsListed) {
    Use(1, YChar{'!', kMarkLatin});
    EXPECT_EQ(OpenFilled()->list.Count(), 228);
}

TEST_F(SelMarkTest, TheCallerReadsTheDefaultOfTheSelectedRowsNumber) {
    Use(1, YStitch_MarkTable::DefaultMark(1));
    Use(2, YStitch_MarkTable::DefaultMark(2));
    YDlg_SelMark* d = OpenFilled();
    // Row 1 is default 3, row 83 default 85 (the first Symbol-basic mark, stored escaped).
    const std::pair<int, int> picks[] = {{1, 3}, {83, 85}, {226, 228}};
    // With defaults 1 and 2 in use, row r shows default r + 2, so 226 is the last row. Reading the
    // mark by row instead of by the number shown would be off by two.
    for (auto [row, number] : picks) {
        d->list.SetCurSel(row, 0, false);
        YChar mark{};
        ASSERT_TRUE(d->SelectedMark(mark)) << row;
        EXPECT_EQ(mark, YStitch_MarkTable::DefaultMark(number)) << row;
    }
}

// Filled, then shown, as the program runs it: the first row is current and the
// list has the focus, so Down goes on to the second row; Tab and Enter take it.
TEST_F(SelMarkTest, TheListStartsFocusedOnItsFirstRow) {
    Use(1, YStitch_MarkTable::DefaultMark(1));
    Use(2, YStitch_MarkTable::DefaultMark(2));
    // Key 0 means that no key is pressed. The dialog is opened anew for each pair, so the keys do
    // not add up: Down gives the second row, default 4, and End the last, 228.
    const std::pair<UINT, int> keys[] = {{0, 3}, {VK_DOWN, 4}, {VK_HOME, 3}, {VK_END, 228}};
    for (auto [key, number] : keys) {
        YDlg_SelMark* d = OpenWith<YDlg_SelMark>([this](YDlg_SelMark* dialog) {
            dialog->markTable = &table_;
            dialog->FillList();
        });
        EXPECT_EQ(GetFocus(), d->list.Handle()) << key;
        if (key != 0) {
            Key(key, true);
            Key(key, false);
            Pump();
        }
        // The mark is read before Tab and Enter are sent, since those close the dialog.
        YChar mark{};
        ASSERT_TRUE(d->SelectedMark(mark)) << key;
        EXPECT_EQ(mark, YStitch_MarkTable::DefaultMark(number)) << key;
        for (const UINT next : {VK_TAB, VK_RETURN}) {
            Key(next, true);
            Key(next, false);
        }
        Pump();
        EXPECT_TRUE(Closed(d)) << key;
        EXPECT_EQ(Result(d), 1) << key;
    }
}

class SelLinePatTest : public ChartDlgTest {};

TEST_F(SelLinePatTest, FrameListAndTextsInBothLanguages) {
    const FrameCase cases[] = {
        {kUILanguageEnglish, "Line Patter Selection", "Please select new line pattern."},
        {kUILanguageJapanese, "線種の選択", "線種を選択してください。"},
    };
    for (const FrameCase& c : cases) {
        YSetUILanguage(c.language);
        YDlg_SelLinePat* d = Open<YDlg_SelLinePat>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetWindowSize().width, 260);
        EXPECT_EQ(d->GetWindowSize().height, 300);
        EXPECT_EQ(TitleOf(d), c.caption);
        EXPECT_EQ(Utf8(d->prompt.GetCaption()), c.prompt);
        EXPECT_EQ(RectOf(&d->prompt), "7,5,206,32");
        EXPECT_EQ(d->list.Id(), 201);
        // Both the window and the list are 100 less here than in the mark dialog: 300 against 400,
        // and 209 against 309.
        EXPECT_EQ(RectOf(&d->list), "7,40,246,209");
        ASSERT_EQ(d->list.ColumnCount(), 2);
        EXPECT_EQ(Utf8(d->list.Header()->Column(1)->caption), "No.");
        EXPECT_EQ(d->list.Header()->ColumnWidth(1), 40);
        EXPECT_EQ(Utf8(d->list.Header()->Column(2)->caption), "Pattern");
        EXPECT_EQ(d->list.Header()->ColumnWidth(2), 130);
        EXPECT_EQ(d->list.PatternColumn(), 2);
        EXPECT_EQ(d->ButtonCount(), 2);
    }
}

TEST_F(SelLinePatTest, RowsOfTheTableAndTheSelectedOne) {
    std::vector<std::string> expected;
    // Table rows count from 0 and the numbers shown from 1, so table row 12 reads "13" and
    // "BS:12". The two PT rows that follow make 15 in all.
    for (int row = 0; row <= 12; ++row)
        expected.push_back(std::to_string(row + 1) + "\nBS:" + std::to_string(row));
    expected.push_back("14\nPT:00000001:02");
    expected.push_back("15\nPT:00000003:04");
    // Covers the first row, one in the middle, both PT rows and no row. Table row 5 becomes list
    // row 6 and SelectedRow turns it back into 5; -1 stays -1 both ways.
    for (int current : {0, 5, 13, 14, -1}) {
        YDlg_SelLinePat* d = Open<YDlg_SelLinePat>();
        d->FillList(current);
        EXPECT_EQ(Rows(d->list), expected);
        EXPECT_EQ(d->list.Current(), current < 0 ? -1 : current + 1);
        EXPECT_EQ(d->SelectedRow(), current) << "-1: a pattern of no row, none selected";
    }
}

// Kind 1 writes its first value as eight hexadecimal digits and its second in decimal: 26 becomes
// 0000001A, while 12 stays 12 and not 0C. Kind 2 writes the first value alone, in decimal.
TEST_F(SelLinePatTest, DashBitsAreWrittenInHexadecimal) {
    EXPECT_EQ(Utf8(YDlg_SelLinePat::PatternText(1, 0x11, 4)), "PT:00000011:04");
    EXPECT_EQ(Utf8(YDlg_SelLinePat::PatternText(1, 26, 12)), "PT:0000001A:12");
    EXPECT_EQ(Utf8(YDlg_SelLinePat::PatternText(2, 7, 0)), "BS:7");
}

// Each row's sample, painted by the list, equals the line drawn straight from
// the table's values.
TEST_F(SelLinePatTest, EachSampleIsThePatternOfItsTableRow) {
    YDlg_SelLinePat* d = Open<YDlg_SelLinePat>();
    d->FillList(0);
    constexpr int kW = 130, kH = 22;
    for (int row = 0; row < kLinePatternRows; ++row) {
        SCOPED_TRACE(row);
        // Both canvases get the same size, white ground and pen, so a differing pixel can come
        // from the line drawing alone.
        gditest::Canvas painted(kW, kH), drawn(kW, kH);
        for (gditest::Canvas* c : {&painted, &drawn})
            c->Fill(0xFFFFFF);
        YPen pen(1, 0);
        painted.dc.Select(pen);
        drawn.dc.Select(pen);
        // Field 2 is the text after the line feed, such as "BS:0"; the list is handed this text
        // and has to work out the pattern from it.
        const YStr field = YListBox_Field(d->list.GetItem(row + 1)->text, 2);
        d->list.DrawItemText(&painted.dc, 2, 0, 0, kW - 1, kH - 1, YSubStr::Of(field), 0, nullptr,
                             0);
        int kind = 0, value1 = 0, value2 = 0;
        YStitch_LinePattern(row, kind, value1, value2);
        // The expected line runs from x = 3 to 126 at y = 11, which leaves three pixels free on
        // either side of the 130 pixel cell.
        const int y = kH / 2;
        if (kind == 1)
            YDC_DrawDashLine(&drawn.dc, static_cast<std::uint32_t>(value1), value2, 3, y, kW - 4, y,
                             2.0);
        else
            YDC_DrawPatternLine(&drawn.dc, 0, value1, 4.0, 3, y, kW - 4, y, 4.0);
        int ink = 0;
        for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px) {
                // ASSERT stops at the first differing pixel; otherwise one wrong sample could
                // report up to 130 x 22 = 2860 failures.
                ASSERT_EQ(painted.At(px, py), drawn.At(px, py)) << px << "," << py;
                ink += drawn.At(px, py) != 0xFFFFFF;
            }
        // Two blank canvases would also be equal, so at least one pixel must differ from white.
        EXPECT_GT(ink, 0);
        // The pen is declared after the canvases and so destroyed before them; it has to be out of
        // both device contexts by then.
        painted.dc.DeselectAll(false);
        drawn.dc.DeselectAll(false);
    }
}

} // namespace
} // namespace chartdlgtest
