// A floating paste, then each way of leaving the range tool: the pasted
// stitches are in the chart's planes, one Undo takes them back, and the saved
// file holds them. The flips and turns keep the paste floating.
#include "workflow_fixture.h"

#include "app/ypreviewqxe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace commandtest {
namespace {

using W = WorkflowTest;
class FloatingPasteTest;
using Leave = std::function<void(FloatingPasteTest&)>;

struct LeaveCase {
    const char* name;
    Leave leave;
    bool otherChart = false; // pasted into a chart opened after the copy
};

class FloatingPasteTest : public WorkflowTest, public testing::WithParamInterface<LeaveCase> {
public:
    // Colour 3's two cells (5, 1) and (6, 1) copied and pasted at the top left,
    // with V-Line the OTHER tab's tool, as after drawing back stitches.
    void CopyAndPaste(bool otherChart) {
        Select({5, 1, 6, 1});
        Keys({VK_CONTROL}, 'C');
        if (otherChart) {
            ASSERT_TRUE(Win().LoadChart(PathStr("base.qxe")));
            Pump();
        }
        ClickTab(Win().stitchTabs.TabBar(), kTabOther);
        ClickButton(Win().backStitchPalette, YMyWin::kCmdDrawLine);
        ClickTab(Win().stitchTabs.TabBar(), kTabCross);
        SetFocus(View().Handle());
        Keys({VK_CONTROL}, 'V');
        ASSERT_EQ(View().selectionState, 4) << "floating";
    }
    // The cell's colour in the chart's planes, 0 when it is not stitched.
    COLORREF Planes(int column, int row) {
        YADIB& p = *View().GetEditImage();
        if (p.A()->GetPixel(column * 2, row * 2) == 0) return 0;
        return p.D()->GetColor(column * 2, row * 2);
    }
    bool Floating() { return (View().behaviour & YDBase::kBehLifted) != 0; }
    void ExpectPasted(const char* where) {
        EXPECT_EQ(Planes(0, 0), Colour(3)) << where;
        EXPECT_EQ(Planes(1, 0), Colour(3)) << where;
    }
    // A Cancel to the save question, which must come.
    void Cancelled(std::uint16_t id) {
        const std::vector<Seen> asked = Answering({kCancel}, [&] { Command(id); });
        ASSERT_EQ(asked.size(), 1u) << "the paste is a change";
        EXPECT_EQ(asked[0].text, kPrompt);
    }
};

void ClickSelect(FloatingPasteTest& t) {
    t.ClickButton(t.Win().drawPalette, YMyWin::kCmdSelect);
}

const LeaveCase kLeaves[] = {
    {"Pencil",
     [](FloatingPasteTest& t) { t.ClickButton(t.Win().drawPalette, YMyWin::kCmdPencil); }},
    {"SelectAgain", ClickSelect},
    {"OtherTabAndBack",
     [](FloatingPasteTest& t) {
         t.ClickTab(t.Win().stitchTabs.TabBar(), W::kTabOther);
         t.ClickTab(t.Win().stitchTabs.TabBar(), W::kTabCross);
     }},
    {"OtherTabInAnotherChart",
     [](FloatingPasteTest& t) { t.ClickTab(t.Win().stitchTabs.TabBar(), W::kTabOther); }, true},
    {"CommentTab", [](FloatingPasteTest& t) { t.ClickTab(t.Win().stitchTabs.TabBar(), 3); }},
    {"Save", [](FloatingPasteTest& t) { t.Command(103); }},
    {"SaveAs",
     [](FloatingPasteTest& t) {
         hl::PushFileDialogChoice(t.Path("as.qxe").string());
         t.Command(104);
     }},
    {"Print",
     [](FloatingPasteTest& t) {
         t.Command(YMyWin::kCmdPreview);
         YPreviewQXE* preview = t.Win().previewHolder.Get();
         ASSERT_NE(preview, nullptr);
         preview->BackButton().Notify(YButton::kCodeClicked);
         t.Pump();
     }},
    {"Close", [](FloatingPasteTest& t) { t.Cancelled(107); }},
    {"New", [](FloatingPasteTest& t) { t.Cancelled(101); }},
    {"Open", [](FloatingPasteTest& t) { t.Cancelled(102); }},
    {"Import", [](FloatingPasteTest& t) { t.Cancelled(105); }},
    {"CloseInAnotherChart", [](FloatingPasteTest& t) { t.Cancelled(107); }, true},
};

TEST_P(FloatingPasteTest, TheStitchesStayAndOneUndoTakesThemBack) {
    const LeaveCase& c = GetParam();
    OpenBaseChart();
    CopyAndPaste(c.otherChart);
    ASSERT_EQ(Planes(0, 0), COLORREF{0}) << "not yet in the chart";
    c.leave(*this);
    EXPECT_FALSE(Floating());
    ExpectPasted("left");
    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(Planes(0, 0), COLORREF{0}) << "undone";
    EXPECT_EQ(Planes(1, 0), COLORREF{0}) << "undone";
    EXPECT_EQ(Planes(5, 1), Colour(3)) << "the copied cells stay";
    Command(YMyWin::kCmdRedo);
    ExpectPasted("redone");
    Command(103);
    ASSERT_TRUE(Win().LoadChart(Win().chartPath));
    ExpectPasted("saved");
}

INSTANTIATE_TEST_SUITE_P(Ways, FloatingPasteTest, testing::ValuesIn(kLeaves),
                         [](const testing::TestParamInfo<LeaveCase>& i) {
                             return std::string(i.param.name);
                         });

// The flips and turns act on the paste and keep it floating; the pencil then
// writes it into the chart as one step.
TEST_F(WorkflowTest, FlipsAndTurnsKeepAPasteFloating) {
    OpenBaseChart();
    Select({5, 1, 6, 1});
    Keys({VK_CONTROL}, 'C');
    Keys({VK_CONTROL}, 'V');
    for (const int id : {401, 402, 410, 410}) {
        Command(id);
        EXPECT_EQ(View().selectionState, 4) << id;
        EXPECT_NE(View().behaviour & YDBase::kBehLifted, 0) << id;
    }
    ClickButton(Win().drawPalette, YMyWin::kCmdPencil);
    EXPECT_EQ(View().behaviour & YDBase::kBehLifted, 0);
    YADIB& p = *View().GetEditImage();
    EXPECT_EQ(p.D()->GetColor(0, 0), Colour(3)) << "turned twice: two cells across again";
    EXPECT_EQ(p.D()->GetColor(2, 0), Colour(3));
}

} // namespace
} // namespace commandtest
