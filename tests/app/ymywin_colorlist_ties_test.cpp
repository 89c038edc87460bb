// The "Selected" list's counts and order after the edits that sort it again:
// a combine, a replace and a delete show the counts the chart has, Undo and
// Redo, past the history's depth too, give them back; codes and counts sort by
// their numbers, and rows equal in the sorted column never trade places.
#include "colorlist_menu_fixture.h"
#include "workflow_fixture.h"

#include "app/ydlg_selcolor.h"
#include "controls/yheader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace colortiestest {

using namespace commandtest;

constexpr std::uint16_t kCmdChangeColor = 702, kCmdDeleteColor = 706;
constexpr int kColSwatch = YMyWin::kColSwatch, kColCount = YMyWin::kColCount;

class ColorListTiesTest : public WorkflowTest {
public:
    // Three greys of the palette, of one hue, with two stitches each in the chart.
    std::vector<COLORREF> greys;
    void FindGreys() {
        greys.clear();
        const YSize size = Win().palette.GetImageSize();
        for (int row = 0; row < size.height && greys.size() < 3; ++row)
            for (int column = 0; column < size.width && greys.size() < 3; ++column) {
                const COLORREF c = Win().palette.GetPixelColor(column, row);
                const bool grey = GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
                if (grey && c != RGB(255, 255, 255) && c != Colour(2) && c != Colour(3) &&
                    c != Colour(6) && std::find(greys.begin(), greys.end(), c) == greys.end())
                    greys.push_back(c);
            }
        ASSERT_EQ(greys.size(), 3u) << "three greys in the palette";
        std::sort(greys.begin(), greys.end());
    }
    // The greys, palette cell 2 with three stitches and cell 3 with one,
    // saved and read back.
    void OpenTiedChart() {
        YMyWin& win = Win();
        FindGreys();
        ASSERT_TRUE(View().CreateImage(kWidth * 2, kHeight * 2, 24));
        View().ImageReplaced(true);
        View().markTable.Clear();
        win.colorList.Clear();
        win.nextColorNumber = 1;
        for (COLORREF grey : greys)
            ASSERT_TRUE(win.AddColorIfMissing(grey, false, false));
        for (int i : {2, 3})
            ASSERT_TRUE(win.AddColorIfMissing(Colour(i), false, false)) << i;
        for (int g = 0; g < 3; ++g)
            for (int x = 1; x <= 2; ++x)
                Put(x + 3 * g, 1, greys[static_cast<std::size_t>(g)]);
        for (int x = 1; x <= 3; ++x)
            Put(x, 3, Colour(2));
        Put(1, 5, Colour(3));
        ASSERT_TRUE(win.WriteChart(PathStr("ties.qxe")));
        ASSERT_TRUE(win.LoadChart(PathStr("ties.qxe")));
        Pump();
    }
    void Put(int column, int row, COLORREF colour) {
        YADIB& p = *View().GetEditImage();
        const auto entry = static_cast<std::uint32_t>(View().markTable.IndexOfColor(colour));
        for (int q = 0; q < 4; ++q) {
            const int x = column * 2 + q % 2, y = row * 2 + q / 2;
            p.D()->SetPixel(x, y, colour);
            p.A()->SetPixel(x, y, entry);
            p.B()->SetPixel(x, y, YStitch::kFullCross);
        }
        View().MarkPlanesChanged();
    }
    // The colour the screen shows in the swatch of each row, top to bottom.
    std::vector<COLORREF> DrawnColours() {
        ShowSelected();
        YListBox_Col& list = List();
        const YRect client = list.GetClientRect();
        const int x = list.GetInnerRect().left + list.Header()->ColumnWidth(1) + 16;
        std::vector<COLORREF> drawn;
        for (int k = 1; k <= list.Count(); ++k) {
            const int row = list.FirstVisible() + k - 1;
            int y = client.bottom;
            while (y >= client.top && list.HitTest(x, y) != row)
                --y;
            EXPECT_GE(y, client.top) << "row " << row << " drawn";
            drawn.push_back(
                yplat::headless::ReadPixel(list.Handle(), x, y - list.ItemHeight() / 2));
        }
        return drawn;
    }
    // The greys in the order the list draws them.
    std::vector<COLORREF> DrawnGreys() {
        std::vector<COLORREF> drawn;
        for (COLORREF c : DrawnColours())
            if (std::find(greys.begin(), greys.end(), c) != greys.end()) drawn.push_back(c);
        return drawn;
    }
    // Change Color on the row of a colour, choosing palette cell i.
    void ChangeColour(COLORREF colour, int cell) {
        const int row = Win().FindColorRow(colour);
        ASSERT_GT(row, 0);
        desktest::ColorListCommand(Win(), row, kCmdChangeColor, Steps{ChooseCell(cell)});
        Pump();
    }
    // Each row's count text by colour.
    std::map<COLORREF, std::string> Counts() {
        std::map<COLORREF, std::string> counts;
        for (int i = 1; i <= List().Count(); ++i) {
            const YLBItem_Col* row = List().GetItem(i);
            counts[row->color] = YStr(YListBox_Field(row->text, kColCount)).CStr();
        }
        return counts;
    }
    // The counts shown are those "!" gives.
    void ExpectCountsOfTheChart(const char* when) {
        const auto shown = Counts();
        PressRecount();
        EXPECT_EQ(shown, Counts()) << when;
    }
};

// Combining cell 3 into cell 2 and replacing cell 2 by cell 6: the counts
// shown are the chart's at once, and after Undo and Redo of each.
TEST_F(ColorListTiesTest, ACombineAndAReplaceShowTheCountsOfTheChart) {
    OpenTiedChart();
    ChangeColour(Colour(3), 2);
    ASSERT_EQ(Win().FindColorRow(Colour(3)), 0) << "combined";
    EXPECT_EQ(Counts()[Colour(2)], "4");
    ExpectCountsOfTheChart("after the combine");
    ChangeColour(Colour(2), 6);
    ASSERT_GT(Win().FindColorRow(Colour(6)), 0) << "replaced";
    EXPECT_EQ(Counts()[Colour(6)], "4");
    ExpectCountsOfTheChart("after the replace");
    Command(YMyWin::kCmdUndo);
    ExpectCountsOfTheChart("after Undo of the replace");
    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(Counts()[Colour(2)], "3");
    ExpectCountsOfTheChart("after Undo of the combine");
    Command(YMyWin::kCmdRedo);
    EXPECT_EQ(Counts()[Colour(2)], "4");
    ExpectCountsOfTheChart("after Redo of the combine");
    Command(YMyWin::kCmdRedo);
    ExpectCountsOfTheChart("after Redo of the replace");
}

// Each row's count text and the count label as a count of the chart's cells
// and lines gives them, against what the list shows.
struct ListCounts {
    std::map<COLORREF, std::string> rows;
    std::string label;
    bool operator==(const ListCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ListCounts& c) {
    out << "\"" << c.label << "\"";
    for (const auto& [colour, text] : c.rows)
        out << " " << std::hex << colour << std::dec << ":" << text;
    return out;
}

class ColorListHistoryTest : public ColorListTiesTest {
public:
    ListCounts Shown() { return {Counts(), YStr(Win().countLabel.GetCaption()).CStr()}; }
    // Full crosses counted a pixel a cell, lines by colour (cut lines apart).
    ListCounts OfTheChart() {
        std::map<COLORREF, int> cross, others;
        const YADIB& p = *View().GetEditImage();
        const int step = View().CellSize();
        for (int y = 0; y < p.D()->Height(); y += step)
            for (int x = 0; x < p.D()->Width(); x += step)
                if (p.A()->GetPixel(x, y) != 0) ++cross[p.D()->GetColor(x, y)];
        const YShapeSet& set = *View().GetShapeSet();
        for (int i = 1; i <= set.Count(); ++i)
            if (const YShape* shape = set.GetAt(i);
                shape && shape->applicationKind != YStitch_ColTable_Item::kCutLine)
                ++others[shape->colour];
        ListCounts counts;
        int total = 0;
        for (int i = 1; i <= List().Count(); ++i) {
            const COLORREF c = List().GetItem(i)->color;
            std::string text = std::to_string(cross[c]);
            if (others[c] > 0) text += "+" + std::to_string(others[c]);
            counts.rows[c] = text;
        }
        for (const auto* tally : {&cross, &others})
            for (const auto& [colour, n] : *tally) {
                total += n;
                EXPECT_TRUE(n == 0 || counts.rows.count(colour))
                    << std::hex << colour << " is stitched and not listed";
            }
        counts.label = " Total " + std::to_string(List().Count()) + " Color / " +
                       std::to_string(total) + " Count";
        return counts;
    }
    void ExpectTheChartsCounts(const std::string& when) {
        EXPECT_EQ(Shown(), OfTheChart()) << when;
    }
    void CtrlKey(UINT key) {
        SetFocus(View().Handle());
        hl::KeyDown(VK_CONTROL);
        hl::PressKey(key);
        hl::KeyUp(VK_CONTROL);
        Pump();
    }
    // A pencil stroke along a row of cells in palette colour i.
    void Stroke(int i, int row) {
        UseColour(i);
        Command(YMyWin::kCmdPencil);
        Drag({1, row}, {4, row});
        Pump();
    }
};

// Strokes beyond the history's depth, a combine, a replace and a delete, then
// Undo and Redo past every record: after each step the list shows the chart's
// own counts, row by row and in the count label.
TEST_F(ColorListHistoryTest, UndoAndRedoPastTheHistoryShowTheChartsCounts) {
    OpenTiedChart();
    AddBackStitch(Colour(3), 1, 8, 3, 8);
    AddBackStitch(greys[1], 5, 8, 7, 8);
    PressRecount();
    for (int n = 0; n < 20; ++n)
        Stroke(n % 3 == 0 ? 4 : 2, 6 + n % 4);
    PressRecount();
    ChangeColour(Colour(3), 2);
    ASSERT_EQ(Win().FindColorRow(Colour(3)), 0) << "combined";
    ExpectTheChartsCounts("after the combine");
    ChangeColour(Colour(2), 6);
    ASSERT_GT(Win().FindColorRow(Colour(6)), 0) << "replaced";
    ExpectTheChartsCounts("after the replace");
    desktest::ColorListCommand(Win(), Win().FindColorRow(greys[1]), kCmdDeleteColor, {});
    Pump();
    ASSERT_EQ(Win().FindColorRow(greys[1]), 0) << "deleted";
    ExpectTheChartsCounts("after the delete");
    ASSERT_EQ(Win().masterLog.history.GetCount(), YVarItemList::kDefaultLimit) << "a full history";
    for (int n = 1; n <= 60; ++n) {
        CtrlKey('Z');
        ExpectTheChartsCounts("after Undo " + std::to_string(n));
    }
    for (int n = 1; n <= 60; ++n) {
        CtrlKey('Y');
        ExpectTheChartsCounts("after Redo " + std::to_string(n));
    }
}

// Thread codes and counts as the list shows them, a row each.
struct CodedRow {
    const char* code;
    const char* count;
};
const CodedRow kCodedRows[] = {
    {"150", "100"},   {"DB0022L", "2+37"}, {"917", "26+1"}, {"32", "4"},
    {"B5200", "5+1"}, {"349", "9"},        {"Ecru", "0"},
};

struct NumberSortCase {
    const char* name;
    int column;
    int clicks;                     // 1 up, 2 down
    std::vector<std::string> order; // the column's texts, top to bottom
};

const NumberSortCase kNumberSorts[] = {
    {"CodeUp", YMyWin::kColName, 1, {"DB0022L", "B5200", "Ecru", "32", "150", "349", "917"}},
    {"CodeDown", YMyWin::kColName, 2, {"917", "349", "150", "32", "DB0022L", "B5200", "Ecru"}},
    {"CountUp", kColCount, 1, {"0", "2+37", "4", "5+1", "9", "26+1", "100"}},
    {"CountDown", kColCount, 2, {"100", "26+1", "9", "5+1", "4", "2+37", "0"}},
};

class NumberSort : public ColorListTiesTest, public testing::WithParamInterface<NumberSortCase> {};

// Codes and counts sort by the number they begin with: a code beginning with a
// letter reads 0, and rows of one number keep their "#" order.
TEST_P(NumberSort, CodesAndCountsSortByTheirNumbers) {
    const NumberSortCase& c = GetParam();
    YMyWin& win = Win();
    win.colorList.Clear();
    win.nextColorNumber = 1;
    int i = 2;
    for (const CodedRow& row : kCodedRows) {
        ASSERT_TRUE(win.AddColor(Colour(i++), Str(row.code), nullptr, false, false));
        YLBItem_Col* item = List().GetItem(List().Count());
        YMyWin::ColorRowText(item->text, kColCount, Str(row.count), YMyWin::kRowSeparator);
    }
    for (int n = 0; n < c.clicks; ++n)
        ClickCaption(c.column);
    std::vector<std::string> shown;
    for (int k = 1; k <= List().Count(); ++k)
        shown.push_back(YStr(YListBox_Field(List().GetItem(k)->text, c.column)).CStr());
    EXPECT_EQ(shown, c.order);
}

INSTANTIATE_TEST_SUITE_P(Columns, NumberSort, testing::ValuesIn(kNumberSorts),
                         [](const testing::TestParamInfo<NumberSortCase>& i) {
                             return std::string(i.param.name);
                         });

struct SortCase {
    const char* name;
    int column;
    int clicks; // 1 up, 2 down
};

const SortCase kSorts[] = {
    {"ColourUp", kColSwatch, 1},
    {"ColourDown", kColSwatch, 2},
    {"CountUp", kColCount, 1},
    {"CountDown", kColCount, 2},
};

struct StepCase {
    const char* name;
    std::function<void(ColorListTiesTest&)> run;
};

const StepCase kSteps[] = {
    {"Recount", [](ColorListTiesTest& t) { t.PressRecount(); }},
    {"RecountAgain", [](ColorListTiesTest& t) { t.PressRecount(); }},
    {"Replace", [](ColorListTiesTest& t) { t.ChangeColour(t.Colour(2), 6); }},
    {"Combine", [](ColorListTiesTest& t) { t.ChangeColour(t.Colour(3), 6); }},
    {"Undo", [](ColorListTiesTest& t) { t.Command(YMyWin::kCmdUndo); }},
    {"UndoAgain", [](ColorListTiesTest& t) { t.Command(YMyWin::kCmdUndo); }},
    {"Redo", [](ColorListTiesTest& t) { t.Command(YMyWin::kCmdRedo); }},
    {"RedoAgain", [](ColorListTiesTest& t) { t.Command(YMyWin::kCmdRedo); }},
    {"RecountAtTheEnd", [](ColorListTiesTest& t) { t.PressRecount(); }},
};

class TiedRows : public ColorListTiesTest, public testing::WithParamInterface<SortCase> {};

// The greys are equal under the colour and the count columns: sorted, they
// are drawn in "#" order, and every later step draws them in that order again.
TEST_P(TiedRows, KeepTheirOrderThroughEveryResort) {
    const SortCase& c = GetParam();
    OpenTiedChart();
    for (int i = 0; i < c.clicks; ++i)
        ClickCaption(c.column);
    const std::vector<COLORREF> sorted = DrawnGreys();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted, greys) << "equal rows in their numbers' order";
    for (const StepCase& step : kSteps) {
        step.run(*this);
        EXPECT_EQ(DrawnGreys(), sorted) << "after " << step.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, TiedRows, testing::ValuesIn(kSorts),
                         [](const testing::TestParamInfo<SortCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace colortiestest
