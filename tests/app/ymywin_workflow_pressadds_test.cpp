// Which presses add the drawing colour to the colour list: with palette cell 1
// (white like the fabric) current, a paste placed within a chart or in a chart
// opened after the copy, a click and a drag of the select tool, the eraser and
// the picker leave the list as it was, or add only the paste's own colours;
// the pencil still adds the colour it stitches in. The count label and the
// colour table count the list's colours.
#include "workflow_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace commandtest {
namespace {

constexpr std::uint16_t kCmdEraser = 115;

struct PressCase {
    const char* name;
    bool baseChart; // the base chart, else a blank one
    std::function<void(WorkflowTest&)> run;
    std::vector<int> colours; // palette cells of the list afterwards, in list order
};

void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.name;
}

class PressAddsTest : public WorkflowTest, public testing::WithParamInterface<PressCase> {};

// Colour 3's two cells copied with the select tool.
void CopyColour3(WorkflowTest& t) {
    t.Select({5, 1, 6, 1});
    t.Keys({VK_CONTROL}, 'C');
}

// Ctrl+V with cell 1 current, the floating paste dragged to (8, 6) and put down
// by a click of the select tool beside it.
void PasteAndPlace(WorkflowTest& t) {
    t.UseColour(1);
    SetFocus(t.View().Handle());
    t.Keys({VK_CONTROL}, 'V');
    ASSERT_EQ(t.View().selectionState, 4) << "floating";
    t.Drag({0, 0}, {8, 6});
    t.Drag({2, 8}, {2, 8});
    ASSERT_EQ(t.View().selectionState, 0) << "put down";
}

const PressCase kCases[] = {
    {"PasteWithinTheChart",
     true,
     [](WorkflowTest& t) {
         CopyColour3(t);
         PasteAndPlace(t);
     },
     {2, 3, 4, 7}},
    {"PasteIntoAnotherChart",
     true,
     [](WorkflowTest& t) {
         CopyColour3(t);
         ASSERT_NO_FATAL_FAILURE(t.OpenBlankChart());
         PasteAndPlace(t);
     },
     {3}},
    {"SelectClick",
     false,
     [](WorkflowTest& t) {
         t.UseColour(1);
         t.Command(YMyWin::kCmdSelect);
         t.Drag({4, 4}, {4, 4});
     },
     {}},
    {"SelectDrag",
     false,
     [](WorkflowTest& t) {
         t.UseColour(1);
         t.Command(YMyWin::kCmdSelect);
         t.Drag({1, 1}, {6, 5});
         EXPECT_EQ(t.View().selectionState, 2);
     },
     {}},
    {"Eraser",
     true,
     [](WorkflowTest& t) {
         t.UseColour(1);
         t.Command(kCmdEraser);
         t.Drag({1, 1}, {1, 1});
     },
     {2, 3, 4, 7}},
    {"Picker",
     true,
     [](WorkflowTest& t) {
         t.UseColour(1);
         t.Command(YMyWin::kCmdPick);
         t.Drag({5, 1}, {5, 1});
     },
     {2, 3, 4, 7}},
    {"PencilAddsItsColour",
     false,
     [](WorkflowTest& t) {
         t.UseColour(5);
         t.Command(YMyWin::kCmdPencil);
         t.Drag({4, 4}, {4, 4});
     },
     {5}},
};

TEST_P(PressAddsTest, OnlyAStitchInTheDrawingColourAddsIt) {
    const PressCase& c = GetParam();
    if (c.baseChart)
        ASSERT_NO_FATAL_FAILURE(OpenBaseChart());
    else
        ASSERT_NO_FATAL_FAILURE(OpenBlankChart());
    ASSERT_NO_FATAL_FAILURE(c.run(*this));
    Pump();
    std::vector<int> colours;
    for (int i = 1; i <= List().Count(); ++i) {
        int cell = 0;
        for (int n = 1; n <= 9 && !cell; ++n)
            if (List().GetItem(i)->color == Colour(n)) cell = n;
        colours.push_back(cell);
    }
    EXPECT_EQ(colours, c.colours);
    PressRecount();
    const std::string label = YStr(Win().countLabel.GetCaption()).CStr();
    EXPECT_EQ(label.rfind(" Total " + std::to_string(c.colours.size()) + " Color /", 0), 0u)
        << label;
    int rows = 0;
    for (int i = 1; i <= View().colTable.GetCount(); ++i)
        rows += !View().colTable.GetAt(i)->IsHeader() &&
                View().colTable.GetAt(i)->stitchType == YStitch_ColTable_Item::kCross;
    EXPECT_EQ(rows, static_cast<int>(c.colours.size())) << "the colour table's cross rows";
}

INSTANTIATE_TEST_SUITE_P(Presses, PressAddsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PressCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace commandtest
