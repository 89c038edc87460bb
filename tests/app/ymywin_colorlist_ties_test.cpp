// The "Selected" list's counts and order after the edits that sort it again:
// a combine and a replace show the counts the chart has, Undo and Redo give
// them back, and rows equal in the sorted column never trade places.
#include "colorlist_menu_fixture.h"
#include "workflow_fixture.h"

#include "app/ydlg_selcolor.h"
#include "controls/ybutton.h"
#include "controls/yheader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace colortiestest {

using namespace commandtest;

constexpr std::uint16_t kCmdChangeColor = 702;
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
    void PressRecount() {
        YButton& b = Win().recountButton;
        const YRect r = b.GetClientRect();
        MoveTo(&b, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Pause();
        Press();
        Release();
        Pump();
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
