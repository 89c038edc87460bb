// The colour the stitcher chose last is the drawing colour: a palette cell, a
// Search that finds a thread (or finds none after one that did) and a colour-list
// row, each followed by every tool, tab, line type and stamp choice; the box
// shows it after each, and a pencil stroke and a back stitch get it on the
// screen and in the saved file.
#include "workflow_fixture.h"

#include "app/ycurcolwin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace commandtest {
namespace {

using W = WorkflowTest;
using chartsnap::Bytes;

class ChosenColourTest;

struct ChoiceCase {
    const char* name;
    // Makes the choice; the colour chosen.
    std::function<COLORREF(ChosenColourTest&)> choose;
};

class ChosenColourTest : public WorkflowTest, public testing::WithParamInterface<ChoiceCase> {
public:
    // A click on the colour-list row of the colour, on the palette tabs' second page.
    void ClickColourRow(COLORREF colour) {
        ClickTab(Win().paletteTabs.TabBar(), 2);
        YListBox_Col& list = Win().colorList;
        const int index = Win().FindColorRow(colour);
        const YRect inner = list.GetInnerRect();
        for (int y = inner.top; y <= inner.bottom; ++y)
            if (list.HitTest(inner.left + 40, y) == index) {
                MoveTo(&list, inner.left + 40, y + 2);
                Pause();
                Press();
                Release();
                return;
            }
        ADD_FAILURE() << "no row drawn for the colour";
    }
    void ExpectKept(COLORREF chosen, const std::string& after) {
        EXPECT_EQ(View().foreground[0], chosen) << "drawn after " << after;
        EXPECT_EQ(Win().curColWin.entries[YCurColWin::kDrawing].colour, chosen)
            << "shown after " << after;
    }
    // Every choice of tool, tab, line type and stamp, the colour checked after each.
    void ChooseEverything(COLORREF chosen) {
        YTabBar& tabs = Win().stitchTabs.TabBar();
        for (std::uint16_t id = YMyWin::kCmdSelect; id <= YMyWin::kCmdDrag; ++id) {
            ClickButton(Win().drawPalette, id);
            ExpectKept(chosen, "tool " + std::to_string(id));
        }
        ClickTab(tabs, kTabOther);
        ExpectKept(chosen, "the OTHER tab");
        for (const std::uint16_t id : {YMyWin::kCmdSelectLines, YMyWin::kCmdDrawLine}) {
            ClickButton(Win().backStitchPalette, id);
            ExpectKept(chosen, "tool " + std::to_string(id));
        }
        for (int row = 1; row <= Win().backStitchTypes.Count(); ++row) {
            Pause(); // two clicks, not a double click
            ChooseLineType(row);
            ExpectKept(chosen, "line type " + std::to_string(row));
        }
        for (int i = 0; i < 2; ++i) {
            ClickButton(Win().backStitchPalette, YMyWin::kCmdStamp);
            ExpectKept(chosen, "the stamp");
        }
        ChooseLineType(1);
        ClickTab(tabs, 3);
        ClickTab(tabs, kTabCross);
        ExpectKept(chosen, "the COMMENT and CROSS tabs");
    }
};

std::string CellName(ChosenColourTest& t, int i) {
    return Bytes(t.Win().palette.CellName(0, i - 1));
}

// Palette cells 6 and 8 are no row of the base chart; the list's current row is 1.
const ChoiceCase kChoices[] = {
    {"PaletteCell",
     [](ChosenColourTest& t) {
         t.UseColour(6);
         return t.Colour(6);
     }},
    {"SearchFound",
     [](ChosenColourTest& t) {
         t.Search(CellName(t, 8));
         return t.Colour(8);
     }},
    {"SearchNotFound",
     [](ChosenColourTest& t) {
         t.Search(CellName(t, 8));
         t.Search("Blanket");
         return t.Colour(8);
     }},
    {"ColourListRow",
     [](ChosenColourTest& t) {
         t.ClickColourRow(t.Colour(4));
         return t.Colour(4);
     }},
    {"RowThenPaletteCell",
     [](ChosenColourTest& t) {
         t.ClickColourRow(t.Colour(4));
         t.UseColour(6);
         return t.Colour(6);
     }},
};

TEST_P(ChosenColourTest, IsTheColourOfTheNextStitchAndLine) {
    OpenBaseChart();
    const COLORREF chosen = GetParam().choose(*this);
    ASSERT_EQ(View().foreground[0], chosen) << "the choice itself";
    ChooseEverything(chosen);
    ClickButton(Win().drawPalette, YMyWin::kCmdPencil);
    Drag({10, 8}, {10, 8});
    ClickTab(Win().stitchTabs.TabBar(), kTabOther);
    ClickButton(Win().backStitchPalette, YMyWin::kCmdDrawLine);
    DragPoints(Corner(4, 18), Corner(10, 18));
    const YPoint cell = CellPoint(10, 8), line = Corner(7, 18);
    const auto shown = [&](YPoint at) {
        View().Redraw();
        Pump();
        int n = 0;
        for (int y = at.y - 3; y <= at.y + 3; ++y)
            for (int x = at.x - 3; x <= at.x + 3; ++x)
                n += hl::ReadPixel(View().Handle(), x, y) == chosen;
        return n;
    };
    EXPECT_GT(shown(cell), 0) << "the stitch on the screen";
    EXPECT_GT(shown(line), 0) << "the line on the screen";
    Command(103);
    ASSERT_TRUE(Win().LoadChart(Win().chartPath));
    EXPECT_EQ(View().GetEditImage()->D()->GetColor(20, 16), chosen) << "the stitch in the file";
    const YShapeSet* lines = View().GetShapeSet();
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->GetAt(3)->colour, chosen) << "the line in the file";
}

INSTANTIATE_TEST_SUITE_P(Choices, ChosenColourTest, testing::ValuesIn(kChoices),
                         [](const testing::TestParamInfo<ChoiceCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace commandtest
