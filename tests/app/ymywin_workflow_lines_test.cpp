// The line layer on the main window, worked as the pixel rows are: every line
// type of the OTHER tab, the select-lines tool's selections, moves, copies,
// deletes, the clipboard and the context menu's Change Color, each undone and
// redone in one of the ways the window offers, with one of the tools active.
// Then a history mixing lines with pixel edits, a colour-table edit, a flip,
// Chart Size and Crop, undone to the start and redone to the end step by step.
#include "colorlist_menu_fixture.h"
#include "workflow_fixture.h"

#include "app/ycw_resize.h"
#include "app/ydlg_resize.h"
#include "app/ydlg_selcolor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace commandtest {
namespace {

using W = WorkflowTest;
using Kinds = YStitch_ColTable_Item;

// A line as the layer should hold it, in line units (picture pixels times 100):
// from (x0, y0) to (x1, y1), in palette colour i.
struct Line {
    int type;
    int kind;
    int colour; // palette cell
    double x0, y0, x1, y1;
    int angle = 0; // a template's angle in degrees
    int lineKind = 0, pattern = 0, dashPeriod = 0;
};

std::string Describe(const Line& l, COLORREF colour) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "type %d kind %d colour %06x (%g,%g)-(%g,%g) angle %d pattern %d,%d,%d", l.type,
                  l.kind, static_cast<unsigned>(colour), l.x0, l.y0, l.x1, l.y1, l.angle,
                  l.lineKind, l.pattern, l.dashPeriod);
    return text;
}

std::string Describe(const YShape& s) {
    Line l{s.type,
           s.applicationKind,
           0,
           s.frame[0],
           s.frame[1],
           s.frame[0] + s.frame[2],
           s.frame[1] + s.frame[5],
           static_cast<int>(s.userValue1),
           s.lineKind,
           s.pattern,
           s.dashPeriod};
    std::string text = Describe(l, s.colour);
    if (s.frame[3] != 0 || s.frame[4] != 0) text += " skewed";
    return text;
}

// The chart's lines are these, in this order.
void ExpectLines(W& t, const std::vector<Line>& lines) {
    std::vector<std::string> expected, held;
    for (const Line& l : lines)
        expected.push_back(Describe(l, t.Colour(l.colour)));
    const YShapeSet* set = t.View().GetShapeSet();
    for (int i = 1; i <= set->Count(); ++i)
        held.push_back(Describe(*set->GetAt(i)));
    EXPECT_EQ(held, expected);
}

// The base chart's two back stitches: colour 3's along the top of row 3 from
// column 5 to 8, colour 4's (line pattern 3) down column 1 from row 6 to 8.
const Line kTop{1, Kinds::kBackstitch, 3, 1000, 600, 1600, 600};
const Line kLeft{1, Kinds::kBackstitch, 4, 200, 1200, 200, 1600, 0, 2, 3, 0};

// A template of the kind clicked with Stamp on at grid point (1400, 1400): the
// box two half cells each way about it; dragged with Stamp off from (1400, 1200)
// to (1800, 1600).
constexpr double kClickBox[] = {1200, 1200, 1600, 1600};
constexpr double kDragBox[] = {1400, 1200, 1800, 1600};

struct TemplateType {
    const char* name;
    int row; // of the back-stitch type list
    int kind;
    int angle;
};
const TemplateType kTemplates[] = {
    {"FrnchKnt", 3, Kinds::kFrenchKnot, 0}, {"Klstr", 4, Kinds::kKlosterBlock, 90},
    {"FourSided", 6, Kinds::kFourSided, 0}, {"AEyelet", 7, Kinds::kAlgerianEyelet, 0},
    {"DovsEye", 8, Kinds::kDovesEye, 0},    {"WvBar", 9, Kinds::kWovenBar, 90},
    {"Picot", 11, Kinds::kPicot, 90},       {"BHE", 14, Kinds::kButtonhole, 135},
};

// ---- Ways to undo and to redo ----

void ToolBarUndo(W& t) {
    t.ClickButton(t.Win().mainToolBar, YMyWin::kCmdUndo);
}
void ToolBarRedo(W& t) {
    t.ClickButton(t.Win().mainToolBar, YMyWin::kCmdRedo);
}
void MenuUndo(W& t) {
    t.MenuCommand(YMyWin::kCmdUndo);
}
void MenuRedo(W& t) {
    t.MenuCommand(YMyWin::kCmdRedo);
}
void CtrlZ(W&) {
    W::Keys({VK_CONTROL}, 'Z');
}
void CtrlY(W&) {
    W::Keys({VK_CONTROL}, 'Y');
}
void CtrlShiftZ(W&) {
    W::Keys({VK_CONTROL, VK_SHIFT}, 'Z');
}
void AltBackspace(W&) {
    W::Keys({VK_MENU}, VK_BACK);
}
using Way = void (*)(W&);
struct Ways {
    Way undo, redo;
};
const Ways kWays[] = {{ToolBarUndo, ToolBarRedo},
                      {MenuUndo, MenuRedo},
                      {CtrlZ, CtrlY},
                      {CtrlShiftZ, ToolBarRedo},
                      {AltBackspace, MenuRedo}};

// ---- Gestures ----

// The OTHER tab's Select tool.
void SelectTool(W& t) {
    t.ChooseTab(W::kTabOther);
    t.ClickButton(t.Win().backStitchPalette, YMyWin::kCmdSelectLines);
}
// A click on the base chart's top back stitch, at grid point (1300, 600).
void ClickTopLine(W& t) {
    SelectTool(t);
    t.ClickPoint(t.Corner(13, 6));
    ASSERT_EQ(t.View().GetShapeSet()->GetAt(1)->selected, 1) << "selected by the click";
}
// A rubber band about the left back stitch, from an empty grid point.
void BandLeftLine(W& t) {
    SelectTool(t);
    t.DragPoints(t.Corner(1, 11), t.Corner(3, 17));
    ASSERT_EQ(t.View().GetShapeSet()->GetAt(2)->selected, 1) << "selected by the band";
    ASSERT_EQ(t.View().GetShapeSet()->GetAt(1)->selected, 0);
}
// A back stitch drawn with V-Line in palette colour 5 from (400, 1800) to (1000, 1800),
// then saved, so that the row has a step before it to stay clear of.
const Line kDrawn{1, Kinds::kBackstitch, 5, 400, 1800, 1000, 1800};
void DrawAndSave(W& t) {
    t.LineTool(1, 5);
    t.DragPoints(t.Corner(4, 18), t.Corner(10, 18));
    t.Command(103);
}

// ---- The rows ----

std::vector<CommandCase> LineCases() {
    static std::vector<std::string> names;
    names.reserve(64);
    std::vector<CommandCase> cases;
    const auto add = [&](std::string name, CommandCase c) {
        names.push_back(std::move(name));
        c.name = names.back().c_str();
        cases.push_back(std::move(c));
    };
    std::size_t way = 0;
    const auto next = [&way]() { return kWays[way++ % std::size(kWays)]; };

    // The straight types, dragged with V-Line from (400, 1200) to (1000, 1200).
    struct Straight {
        const char* name;
        int row;
        Line line;
    };
    const Straight straights[] = {
        {"BackQxe", 1, {1, Kinds::kBackstitch, 5, 400, 1200, 1000, 1200}},
        {"Straight", 2, {1, Kinds::kStraight, 5, 400, 1200, 1000, 1200}},
        {"CutLine", 13, {1, Kinds::kCutLine, 5, 400, 1200, 1000, 1200, 0, 1, 3, 4}},
    };
    for (const Straight& s : straights) {
        const Ways w = next();
        add(std::string("Drag") + s.name, {.name = nullptr,
                                           .run =
                                               [s](W& t) {
                                                   t.LineTool(s.row, 5);
                                                   t.DragPoints(t.Corner(4, 12), t.Corner(10, 12));
                                               },
                                           .check =
                                               [s](W& t) {
                                                   ExpectLines(t, {kTop, kLeft, s.line});
                                               },
                                           .undo = w.undo,
                                           .redo = w.redo});
    }
    for (const TemplateType& k : kTemplates) {
        const Ways click = next(), drag = next();
        const Line clicked{
            4, k.kind, 6, kClickBox[0], kClickBox[1], kClickBox[2], kClickBox[3], k.angle};
        add(std::string("Click") + k.name + "WithStamp",
            {.name = nullptr,
             .run =
                 [k](W& t) {
                     t.LineTool(k.row, 6);
                     t.PointTo(t.Corner(14, 14)); // the stamp follows the pointer
                     t.ClickPoint(t.Corner(14, 14));
                 },
             .prepare = DrawAndSave,
             .check =
                 [clicked](W& t) {
                     ExpectLines(t, {kTop, kLeft, kDrawn, clicked});
                 },
             .undo = click.undo,
             .redo = click.redo});
        const Line dragged{4,           k.kind,      6,           kDragBox[0],
                           kDragBox[1], kDragBox[2], kDragBox[3], k.angle};
        add(std::string("Drag") + k.name + "WithoutStamp",
            {.name = nullptr,
             .run =
                 [k](W& t) {
                     t.LineTool(k.row, 6, true);
                     t.DragPoints(t.Corner(14, 12), t.Corner(18, 16));
                 },
             .check =
                 [dragged](W& t) {
                     ExpectLines(t, {kTop, kLeft, dragged});
                 },
             .undo = drag.undo,
             .redo = drag.redo});
    }
    return cases;
}

const CommandCase kSelectCases[] = {
    // Delete with the tool bar's Undo and Redo.
    {.name = "ClickSelectThenDelete",
     .run =
         [](W& t) {
             ClickTopLine(t);
             W::Keys({}, VK_DELETE);
         },
     .check = [](W& t) { ExpectLines(t, {kLeft}); },
     .undo = ToolBarUndo,
     .redo = ToolBarRedo},
    {.name = "BandSelectThenDragMove",
     .run =
         [](W& t) {
             BandLeftLine(t);
             t.DragPoints(t.Corner(2, 14), t.Corner(6, 15));
         },
     .check =
         [](W& t) {
             ExpectLines(t, {kTop, {1, Kinds::kBackstitch, 4, 600, 1300, 600, 1700, 0, 2, 3, 0}});
         },
     .undo = MenuUndo,
     .redo = MenuRedo},
    // Three arrow presses are one step: one Undo takes the whole move back.
    {.name = "ArrowKeysMove",
     .run =
         [](W& t) {
             ClickTopLine(t);
             W::Keys({}, VK_DOWN);
             W::Keys({}, VK_DOWN);
             W::Keys({}, VK_RIGHT);
         },
     .check =
         [](W& t) {
             ExpectLines(t, {{1, Kinds::kBackstitch, 3, 1100, 800, 1700, 800}, kLeft});
         },
     .undo = ToolBarUndo,
     .redo = ToolBarRedo},
    // With a step before it, so that a second step taken by the key shows.
    {.name = "ArrowKeysMoveUndoneWithCtrlZ",
     .run =
         [](W& t) {
             ClickTopLine(t);
             W::Keys({}, VK_UP);
             W::Keys({}, VK_UP);
         },
     .prepare = DrawAndSave,
     .check =
         [](W& t) {
             ExpectLines(t, {{1, Kinds::kBackstitch, 3, 1000, 400, 1600, 400}, kLeft, kDrawn});
         },
     .undo = CtrlZ,
     .redo = CtrlY},
    {.name = "DragMoveUndoneWithCtrlZ",
     .run =
         [](W& t) {
             ClickTopLine(t);
             t.DragPoints(t.Corner(13, 6), t.Corner(13, 8));
         },
     .prepare = DrawAndSave,
     .check =
         [](W& t) {
             ExpectLines(t, {{1, Kinds::kBackstitch, 3, 1000, 800, 1600, 800}, kLeft, kDrawn});
         },
     .undo = CtrlZ,
     .redo = CtrlY},
    {.name = "CtrlDragCopy",
     .run =
         [](W& t) {
             ClickTopLine(t);
             t.DragPoints(t.Corner(13, 6), t.Corner(13, 10), true);
         },
     .check =
         [](W& t) {
             // The selected line moves; its copy stays in place, at the end of the set.
             ExpectLines(t, {{1, Kinds::kBackstitch, 3, 1000, 1000, 1600, 1000}, kLeft, kTop});
         },
     .undo = AltBackspace,
     .redo = CtrlY},
    {.name = "CtrlX",
     .run =
         [](W& t) {
             ClickTopLine(t);
             W::Keys({VK_CONTROL}, 'X');
         },
     .check = [](W& t) { ExpectLines(t, {kLeft}); },
     .undo = CtrlShiftZ,
     .redo = MenuRedo},
    // Pasted at the top-left of the visible area.
    {.name = "CtrlCThenCtrlV",
     .run =
         [](W& t) {
             ClickTopLine(t);
             W::Keys({VK_CONTROL}, 'C');
             W::Keys({VK_CONTROL}, 'V');
         },
     .prepare = DrawAndSave,
     .check =
         [](W& t) {
             ExpectLines(t, {kTop, kLeft, kDrawn, {1, Kinds::kBackstitch, 3, 0, 0, 600, 0}});
         },
     .undo = CtrlZ,
     .redo = CtrlY},
    {.name = "ContextMenuChangeColor",
     .run =
         [](W& t) {
             ClickTopLine(t);
             DeskScript& script = DeskScript::Get();
             script.Start({W::ChooseCell(6)});
             desktest::MenuChooser::Get().Start(720);
             t.PointTo(t.Corner(13, 6));
             hl::PressButton(desktest::MenuChooser::kRightButton);
             W::Pump();
             desktest::MenuChooser::Get().Stop();
             script.Stop();
         },
     .check =
         [](W& t) {
             Line changed = kTop;
             changed.colour = 6;
             ExpectLines(t, {changed, kLeft});
         },
     .undo = MenuUndo,
     .redo = ToolBarRedo},
    // A line step undone with the CROSS tab's pencil active.
    {.name = "BackStitchUndoneOnTheCrossTab",
     .run =
         [](W& t) {
             t.LineTool(1, 5);
             t.DragPoints(t.Corner(4, 12), t.Corner(10, 12));
         },
     .check =
         [](W& t) {
             ExpectLines(t, {kTop, kLeft, {1, Kinds::kBackstitch, 5, 400, 1200, 1000, 1200}});
         },
     .undo =
         [](W& t) {
             t.ChooseTab(W::kTabCross);
             t.ClickButton(t.Win().drawPalette, YMyWin::kCmdPencil);
             CtrlZ(t);
         },
     .redo = CtrlY},
};

class LineWorkflowTest : public WorkflowTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(LineWorkflowTest, IsAskedAboutSavedAsShownAndUndoneExactly) {
    RunCommandRow(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(LineTypes, LineWorkflowTest, testing::ValuesIn(LineCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(SelectedLines, LineWorkflowTest, testing::ValuesIn(kSelectCases),
                         CaseName);

// ---- A mixed history ----

struct HistoryStep {
    const char* name;
    std::function<void(W&)> run;
};

// A pencil stroke on the CROSS tab in palette colour i along row `row`.
void Pencil(W& t, int i, int row) {
    t.ChooseTab(W::kTabCross);
    t.ClickButton(t.Win().drawPalette, YMyWin::kCmdPencil);
    t.UseColour(i);
    t.Drag({8, row}, {10, row});
}

// A template of the line type row clicked with Stamp on at a grid point.
void Stamp(W& t, int row, int i, YPoint corner) {
    t.LineTool(row, i);
    t.PointTo(t.Corner(corner.x, corner.y));
    t.ClickPoint(t.Corner(corner.x, corner.y));
}

const HistoryStep kHistory[] = {
    {"BackQxe",
     [](W& t) {
         t.LineTool(1, 5);
         t.DragPoints(t.Corner(4, 12), t.Corner(10, 12));
     }},
    {"FrnchKnt",
     [](W& t) {
         Stamp(t, 3, 5, {14, 14});
     }},
    {"Pencil", [](W& t) { Pencil(t, 6, 6); }},
    {"ChangeColor",
     [](W& t) {
         const std::vector<Seen> seen =
             desktest::ColorListCommand(t.Win(), 1, 702, {W::ChooseCell(8)});
         ASSERT_FALSE(seen.empty());
     }},
    // A grid step of the knot's line type, a quarter of a cell, each press.
    {"ArrowMove",
     [](W& t) {
         ClickTopLine(t);
         W::Keys({}, VK_DOWN);
         W::Keys({}, VK_DOWN);
     }},
    // Save writes the floating flip back, as the flip's one step.
    {"FlipAndSave",
     [](W& t) {
         t.Select({1, 1, 3, 4});
         t.Command(401);
         t.Command(103);
     }},
    {"ChartSize",
     [](W& t) {
         t.Run(602, Steps{OnDialog<YDlg_Resize>([](YDlg_Resize& d) {
                   YCW_Resize& c = d.Canvas();
                   c.Field(YCW_Resize::kIdNewWidth)->SetCaption(Str("15"));
                   c.OnCommand(YCW_Resize::kIdNewWidth, YCW_Resize::kCodeChanged, nullptr);
               })});
         ASSERT_EQ(t.View().GetEditImage()->GetSize().width, 30);
     }},
    {"Klstr",
     [](W& t) {
         Stamp(t, 4, 5, {6, 16});
     }},
    // Two columns off the left: the line down column 1 goes with them; those
    // on the new left edge stay.
    {"Crop",
     [](W& t) {
         t.Select({2, 0, 14, 9});
         t.Command(413);
         ASSERT_EQ(t.View().GetEditImage()->GetSize().width, 26);
     }},
    {"Delete",
     [](W& t) {
         SelectTool(t);
         t.ClickPoint(t.Corner(3, 12));
         W::Keys({}, VK_DELETE);
     }},
    {"Pencil2", [](W& t) { Pencil(t, 5, 8); }},
};

// Each step changes the chart; the tool bar's Undo steps back through every
// one to the chart read, and Redo forward again, the chart each time the one
// recorded at that step; an edit after them keeps every line of the last.
TEST_F(WorkflowTest, AMixedHistoryUndoesAndRedoesStepByStep) {
    OpenBaseChart();
    std::vector<ChartSnapshot> charts{SnapshotOf(Win())};
    for (const HistoryStep& step : kHistory) {
        SCOPED_TRACE(step.name);
        step.run(*this);
        Pump();
        charts.push_back(SnapshotOf(Win()));
        ASSERT_NE(Differences(charts[charts.size() - 2], charts.back()), "") << "changed nothing";
    }
    // The lines the history leaves, each moved by the crop's two columns to the left.
    ExpectLines(*this, {{1, Kinds::kBackstitch, 3, 600, 700, 1200, 700},
                        {4, Kinds::kFrenchKnot, 5, 800, 1200, 1200, 1600},
                        {4, Kinds::kKlosterBlock, 5, 0, 1400, 400, 1800, 90}});
    for (std::size_t i = std::size(kHistory); i > 0; --i) {
        SCOPED_TRACE(std::string("Undo of ") + kHistory[i - 1].name);
        ToolBarUndo(*this);
        EXPECT_EQ(Differences(charts[i - 1], SnapshotOf(Win())), "");
    }
    for (std::size_t i = 1; i <= std::size(kHistory); ++i) {
        SCOPED_TRACE(std::string("Redo of ") + kHistory[i - 1].name);
        ToolBarRedo(*this);
        EXPECT_EQ(Differences(charts[i], SnapshotOf(Win())), "");
    }
    Pencil(*this, 7, 2);
    EXPECT_EQ(SnapshotOf(Win()).backStitches, charts.back().backStitches);
}

// Stitches placed by clicks, undone and redone and undone again, then later
// edits: each keeps the lines on the screen, and the saved chart holds them.
TEST_F(WorkflowTest, LaterEditsKeepTheLinesAClickedStitchesHistoryShows) {
    const Line stitch{1, Kinds::kBackstitch, 5, 400, 1200, 1000, 1200};
    const Line knot{4, Kinds::kFrenchKnot, 5, 1200, 1200, 1600, 1600};
    const Line kloster{4, Kinds::kKlosterBlock, 5, 400, 1400, 800, 1800, 90};
    OpenBaseChart();
    LineTool(1, 5);
    DragPoints(Corner(4, 12), Corner(10, 12));
    Stamp(*this, 3, 5, {14, 14});
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i)
            ToolBarUndo(*this);
        ExpectLines(*this, {kTop, kLeft});
        for (int i = 0; i < 2; ++i)
            ToolBarRedo(*this);
        ExpectLines(*this, {kTop, kLeft, stitch, knot});
    }
    Stamp(*this, 4, 5, {6, 16});
    ExpectLines(*this, {kTop, kLeft, stitch, knot, kloster});
    ToolBarUndo(*this);
    ToolBarUndo(*this);
    ExpectLines(*this, {kTop, kLeft, stitch});
    Pencil(*this, 6, 6);
    ExpectLines(*this, {kTop, kLeft, stitch});
    Command(103);
    ASSERT_TRUE(Win().LoadChart(Win().chartPath));
    ExpectLines(*this, {kTop, kLeft, stitch});
}

// The screen's pixels of the colour within 5 pixels of a client point of the view.
int ShownNear(W& t, YPoint at, COLORREF colour) {
    t.View().Redraw();
    W::Pump();
    int n = 0;
    for (int y = at.y - 5; y <= at.y + 5; ++y)
        for (int x = at.x - 5; x <= at.x + 5; ++x)
            n += hl::ReadPixel(t.View().Handle(), x, y) == colour;
    return n;
}

// A knot clicked with the stamp, then the pointer straight to the tool bar's
// Undo: the screen shows no knot where it was, and Redo shows it again.
TEST_F(WorkflowTest, AnUndoneKnotLeavesTheScreen) {
    OpenBaseChart();
    LineTool(3, 5);
    Win().palette.SetCellCursor(false, 1, 0); // a dark thread, the second column's first
    Win().CurrentColorFromPalette();
    const COLORREF colour = Win().palette.GetPixelColor(1, 0);
    const YPoint knot = Corner(14, 14);
    PointTo(knot);
    ClickPoint(knot);
    ASSERT_EQ(View().GetShapeSet()->Count(), 3);
    ToolBarUndo(*this);
    ASSERT_EQ(View().GetShapeSet()->Count(), 2);
    EXPECT_EQ(ShownNear(*this, knot, colour), 0) << "the undone knot is still shown";
    ToolBarRedo(*this);
    EXPECT_GT(ShownNear(*this, knot, colour), 0) << "the redone knot is not shown";
}

} // namespace
} // namespace commandtest
