// The master undo log: the tags and chain flags each action writes, and every
// store after the action, after Undo and after Redo (the colour list with the
// counts of the chart); the log's depth, its switch and long mixed sequences
// undone and redone step by step.
#include "colortable_fixture.h"

#include "imaging/ypbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using mywintest::ChartState;
using mywintest::ColorTableTest;
using mywintest::Str;

// Declared ahead because the two types need each other: a case holds steps that take the fixture,
// and the fixture takes the case as its parameter.
class TagSequence;
using Step = std::function<void(TagSequence&)>;

// One row of the action table. The setup and the check may be null, but the action may not, and
// the tags must hold at least one entry because the test reads the last one. The tags are those
// the action adds, in the order written, each ending in its chain flag. The check runs twice, so
// it must only look and leave the stores as they are.
struct TagCase {
    const char* name;
    Step setup;
    Step action;
    std::vector<std::string> tags;
    // What must hold after the action (and again after Redo).
    Step check;
};

// The table's steps are plain lambdas and not members, so they reach the fixture only through
// these forwarding methods. Cells are given as column and row, while the planes that P() returns
// are read in pixels, two to a cell each way.
class TagSequence : public ColorTableTest, public testing::WithParamInterface<TagCase> {
public:
    // Public faces of the fixture for the table's steps.
    int AddRow(int n, bool chain = false) { return Add(n, chain); }
    void StitchCells(int n, std::initializer_list<std::pair<int, int>> cells) { Stitch(n, cells); }
    YShape* AddLine(int n, int kind = YStitch_ColTable_Item::kBackstitch, double x = 2.0) {
        return Line(n, kind, x);
    }
    void Row(int n) { SelectRow(n); }
    void ClickCell(int c, int r) { Click(c, r); }
    void DrawWith(int n) { Draw(n); }
    YMyWin& W() { return Win(); }
    YStitch& V() { return View(); }
    YADIB& P() { return Planes(); }
};

// Runs one case through action, Undo and Redo and compares whole snapshots of the stores. After
// Undo and Redo the plain State() is held against the earlier CountedState(), so a step that
// restores the picture but leaves another store behind fails here.
TEST_P(TagSequence, WritesItsTagsAndUndoesAndRedoesEveryStoreAsOneStep) {
    const TagCase& c = GetParam();
    if (c.setup) c.setup(*this);
    const ChartState before = CountedState();
    const std::vector<std::string> tagsBefore = Tags();
    const std::string labelBefore = UndoLabel();
    // Each step, the action's, its Undo's and its Redo's, is a change Save has yet to write.
    const auto saved = [this] { View().RefreshView(false); };
    const auto changed = [this] { return (View().viewOptions & YDBase::kViewModified) != 0; };
    // Called again before Undo and before Redo, so that each later changed() speaks for its own
    // step and not for one that came before it.
    saved();
    c.action(*this);
    EXPECT_TRUE(changed()) << "after the action";
    std::vector<std::string> added = Tags();
    // Without this the erase below could run past the end of the vector. Cutting off as many tags
    // as there were before leaves just the action's own, which holds only while the setup's tags
    // are still at the front of the log.
    ASSERT_GE(added.size(), tagsBefore.size());
    added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(tagsBefore.size()));
    EXPECT_EQ(added, c.tags);
    const std::string last = c.tags.back();
    // The label shows the last tag without its flag: cutting two characters from "IMG:Draw
    // Pixel/0" gives "Undo - IMG:Draw Pixel".
    EXPECT_EQ(UndoLabel(), "Undo - " + last.substr(0, last.size() - 2));
    EXPECT_EQ(UndoStates(), "1/0 1/0");
    if (c.check) c.check(*this);
    const ChartState after = CountedState();

    saved();
    Win().Undo();
    EXPECT_EQ(State(), before) << "after Undo";
    EXPECT_TRUE(changed()) << "after Undo";
    EXPECT_EQ(UndoLabel(), labelBefore);
    // The string reads undo/redo for the menu and then for the tool bar, so characters 2 and 6 are
    // the Redo states and 0 and 4 the Undo states. Redo must be on in both. Whether Undo is on
    // depends on what the setup logged, so only the agreement of menu and tool bar is checked.
    const std::string states = UndoStates();
    EXPECT_EQ(states[2], '1') << states;
    EXPECT_EQ(states[6], '1') << states;
    EXPECT_EQ(states[0], states[4]) << states;

    saved();
    Win().Redo();
    EXPECT_EQ(State(), after) << "after Redo";
    EXPECT_TRUE(changed()) << "after Redo";
    EXPECT_EQ(UndoLabel(), "Undo - " + last.substr(0, last.size() - 2));
    EXPECT_EQ(UndoStates(), "1/0 1/0");
    if (c.check) c.check(*this);
}

using T = TagSequence;

// A flag of 1 ties a tag to the one after it and the closing 0 ends the group, so a list such as
// 1, 1, 0 is taken back by a single Undo. Each list must therefore end in a tag with flag 0.
const TagCase kCases[] = {
    {"AddTheFirstColour",
     nullptr,
     [](T& t) { t.AddRow(1); },
     {"MKT:SetClor/1", "CLT:SetClor/0"},
     [](T& t) {
         EXPECT_EQ(t.W().colorList.Count(), 1);
         EXPECT_EQ(t.V().markTable.Entry(1)->mark.code, 0x2023u);
     }},
    {"AStitchInANewColour",
     [](T& t) {
         // No row is added first: the click itself has to bring the colour into the table and the
         // list, which is why one stitch writes three tags.
         t.V().SetTool(YPBox::kToolPencil, 0);
         t.DrawWith(4);
     },
     [](T& t) { t.ClickCell(3, 2); },
     {"MKT:SetClor/1", "CLT:SetClor/1", "IMG:Draw Pixel/0"},
     [](T& t) {
         ASSERT_EQ(t.W().colorList.Count(), 1);
         // Cell (3, 2) begins at pixel (6, 4). The A plane holds the number of the table entry, 1
         // for the first colour used, and not the colour's place in the palette, which is the
         // fourth.
         EXPECT_EQ(t.P().A()->GetPixel(6, 4), 1u);
         EXPECT_EQ(t.P().D()->GetColor(6, 4), mywintest::kPaletteColours[3]);
     }},
    {"ReplaceAColour",
     [](T& t) {
         t.AddRow(1);
         t.AddRow(2);
         t.StitchCells(1, {{0, 0}, {5, 5}});
         t.StitchCells(2, {{1, 1}});
         t.AddLine(1);
         t.Row(1);
     },
     [](T& t) { t.W().ReplaceColor(mywintest::kPaletteColours[4], mywintest::YStrOf("P5")); },
     {"MKT:SetClor/1", "CLT:SetClor/1", "IMG:ColReplace/0"},
     [](T& t) {
         // Pixel (10, 10) belongs to cell (5, 5), stitched in colour 1. The entry takes the new
         // colour but keeps its number, so the D plane changes while the A plane still says 1.
         const COLORREF p5 = mywintest::kPaletteColours[4];
         EXPECT_EQ(t.P().D()->GetColor(10, 10), p5);
         EXPECT_EQ(t.P().A()->GetPixel(10, 10), 1u) << "the entry stays";
         EXPECT_EQ(static_cast<COLORREF>(t.V().markTable.Entry(1)->color), p5);
         EXPECT_EQ(t.V().shapes.GetAt(1)->colour, p5);
         EXPECT_EQ(Str(t.W().colorList.GetItem(1)->name), "P5");
         // The name is kept both as a member of the row and as a field of its text, and a
         // replacement has to change the two together.
         EXPECT_EQ(Str(YListBox_Field(t.W().colorList.GetItem(1)->text, 4)), "P5");
     }},
    {"CombineThreeIntoFive",
     [](T& t) {
         for (int n = 1; n <= 5; ++n)
             t.AddRow(n);
         t.StitchCells(3, {{0, 0}, {1, 0}, {2, 0}});
         t.StitchCells(5, {{4, 4}});
         t.AddLine(3);
         t.Row(3);
     },
     [](T& t) { t.W().CombineColors(mywintest::kPaletteColours[4]); },
     {"MKT:Combined/1", "CLT:Combined/1", "IMG:Col Combined/0"},
     [](T& t) {
         const COLORREF p5 = mywintest::kPaletteColours[4];
         // No pixel may still point at entry 3, since that entry is free afterwards and a leftover
         // index would refer to nothing in use.
         for (int y = 0; y < 20; ++y)
             for (int x = 0; x < 40; ++x)
                 ASSERT_NE(t.P().A()->GetPixel(x, y), 3u) << x << "," << y;
         // The three cells of colour 3 in the top row cover pixels 0 to 5. They take index 5, not
         // 4: the list shrinks to four rows, but the table's entries are not renumbered.
         for (int x = 0; x < 6; ++x) {
             EXPECT_EQ(t.P().A()->GetPixel(x, 0), 5u);
             EXPECT_EQ(t.P().D()->GetColor(x, 0), p5);
         }
         EXPECT_EQ(t.V().shapes.GetAt(1)->colour, p5);
         EXPECT_EQ(t.W().colorList.Count(), 4);
         EXPECT_FALSE(t.V().markTable.Entry(3)->InUse());
     }},
    {"ChangeAMark",
     [](T& t) {
         t.AddRow(1);
         t.AddRow(2);
         t.Row(2);
     },
     [](T& t) { t.W().ChangeMark('x', kMarkLatin); },
     {"MKT:ChgMark/1", "CLT:ChgMark/0"},
     [](T& t) {
         EXPECT_EQ(t.V().markTable.Entry(2)->mark.code, static_cast<std::uint32_t>('x'));
         EXPECT_EQ(t.W().colorList.GetItem(2)->symbol.code, static_cast<std::uint32_t>('x'));
     }},
    {"ChangeALinePattern",
     [](T& t) {
         t.AddRow(1);
         t.AddRow(2);
         t.AddLine(1);
         t.AddLine(2);
         t.Row(1);
     },
     [](T& t) { t.W().ChangeLinePattern(14); },
     {"IMG:VChgLinePat/1", "MKT:ChgLinePat/0"},
     [](T& t) {
         // Pattern 14 becomes line kind 1 with the values 1 and 2. The entry and the line of the
         // selected colour both take the kind, while the line of colour 2 stays at 0.
         EXPECT_EQ(t.V().markTable.Entry(1)->lineKind, 1);
         EXPECT_EQ(t.V().markTable.Entry(1)->lineValue1, 1);
         EXPECT_EQ(t.V().markTable.Entry(1)->lineValue2, 2);
         EXPECT_EQ(t.V().shapes.GetAt(1)->lineKind, 1);
         EXPECT_EQ(t.V().shapes.GetAt(2)->lineKind, 0);
     }},
    {"DeleteAColourWithBackStitches",
     [](T& t) {
         t.AddRow(1);
         t.AddRow(2);
         t.StitchCells(1, {{2, 2}, {3, 2}});
         t.StitchCells(2, {{4, 2}});
         t.AddLine(1);
         t.AddLine(2, YStitch_ColTable_Item::kBackstitch, 8.0);
         // A second kind of line in the same colour: the deletion goes by colour and not by kind,
         // so this knot must vanish along with the back stitch.
         t.AddLine(1, YStitch_ColTable_Item::kFrenchKnot, 12.0);
     },
     [](T& t) { t.W().DeleteColor(mywintest::kPaletteColours[0]); },
     {"MKT:DelColor/1", "CLT:DelColor/1", "IMG:DelColor/0"},
     [](T& t) {
         // Emptied cells go back to white with index 0. Cell (4, 2), at pixel (8, 4), keeps index
         // 2 although the entry before it is gone.
         EXPECT_EQ(t.P().D()->GetColor(4, 4), 0xFFFFFFu);
         EXPECT_EQ(t.P().A()->GetPixel(4, 4), 0u);
         EXPECT_EQ(t.P().A()->GetPixel(8, 4), 2u);
         ASSERT_EQ(t.V().shapes.Count(), 1);
         EXPECT_EQ(t.V().shapes.GetAt(1)->colour, mywintest::kPaletteColours[1]);
         ASSERT_EQ(t.W().colorList.Count(), 1);
         EXPECT_EQ(Str(YListBox_Field(t.W().colorList.GetItem(1)->text, 1)), "1");
     }},
    {"ReplaceAColourWithoutLines",
     [](T& t) {
         t.AddRow(1);
         t.StitchCells(1, {{7, 7}});
         // The only line is in colour 2, so replacing colour 1 has just cells to change, yet it
         // must write the same three tags as a replacement that changes lines too.
         t.AddLine(2);
         t.Row(1);
     },
     [](T& t) { t.W().ReplaceColor(mywintest::kPaletteColours[5], mywintest::YStrOf("P6")); },
     {"MKT:SetClor/1", "CLT:SetClor/1", "IMG:ColReplace/0"},
     [](T& t) { EXPECT_EQ(t.P().D()->GetColor(14, 14), mywintest::kPaletteColours[5]); }},
    {"DeleteAColourOnlyOnBackStitches",
     [](T& t) {
         t.AddRow(1);
         t.AddRow(2);
         t.StitchCells(1, {{7, 7}});
         // Colour 2 has no cell, so the deletion changes only lines, and the stitch of colour 1
         // must keep its index.
         t.AddLine(2);
     },
     [](T& t) { t.W().DeleteColor(mywintest::kPaletteColours[1]); },
     {"MKT:DelColor/1", "CLT:DelColor/1", "IMG:DelColor/0"},
     [](T& t) {
         EXPECT_EQ(t.V().shapes.Count(), 0);
         EXPECT_EQ(t.P().A()->GetPixel(14, 14), 1u);
     }},
    {"FloodFillKeepsTheViewsLabel",
     [](T& t) {
         t.AddRow(1);
         t.StitchCells(1, {{0, 0}, {1, 0}, {0, 1}});
         t.V().SetTool(YPBox::kToolFill, 0);
         t.DrawWith(2);
     },
     [](T& t) { t.ClickCell(0, 0); },
     {"MKT:SetClor/1", "CLT:SetClor/1", "IMG:Img_Fill/0"},
     [](T& t) {
         // The filled region is an L of three cells. Pixel (0, 2) lies in cell (0, 1) and pixel
         // (2, 0) in cell (1, 0), both inside it; pixel (4, 0) lies in cell (2, 0), just outside.
         EXPECT_EQ(t.P().D()->GetColor(0, 2), mywintest::kPaletteColours[1]);
         EXPECT_EQ(t.P().A()->GetPixel(2, 0), 2u);
         EXPECT_EQ(t.P().D()->GetColor(4, 0), 0xFFFFFFu) << "the fill stays in its region";
     }},
    {"LinesDeletedByTheView",
     [](T& t) {
         t.AddRow(1);
         t.AddLine(1);
         // Only this line is selected, so one of the two remains. The colour keeps its entry and
         // its row, hence a single tag without a chain.
         t.AddLine(1, YStitch_ColTable_Item::kBackstitch, 9.0)->selected = 1;
     },
     [](T& t) { t.V().DeleteSelection(); },
     {"IMG:Line Deleted/0"},
     [](T& t) { EXPECT_EQ(t.V().shapes.Count(), 1); }},
};

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Actions, TagSequence, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TagCase>& info) {
                             return std::string(info.param.name);
                         });

using MasterLog = ColorTableTest;

// A colour edit records a line step only where lines change and a picture step
// only where cells change, yet always one view step for its one tag.
TEST_F(MasterLog, ColourEditsRecordOnlyTheViewStepsTheyNeed) {
    // Colour 1 is used by a cell, colour 2 by a line and colour 3 by both, one colour for each
    // combination counted below.
    Add(1);
    Add(2);
    Add(3);
    Stitch(1, {{0, 0}});
    Line(2);
    Stitch(3, {{1, 1}});
    Line(3, YStitch_ColTable_Item::kBackstitch, 8.0);
    const auto records = [&] { return View().undoList.GetCount(); };
    int n = records();
    SelectRow(1);
    Win().ReplaceColor(Colour(7), Name(7));
    EXPECT_EQ(records() - n, 1) << "cells only";
    n = records();
    SelectRow(2);
    Win().ReplaceColor(Colour(8), Name(8));
    EXPECT_EQ(records() - n, 1) << "lines only";
    n = records();
    SelectRow(3);
    Win().ReplaceColor(Colour(9), Name(9));
    EXPECT_EQ(records() - n, 2) << "both";
    n = records();
    Win().DeleteColor(RGB(9, 9, 9));
    EXPECT_EQ(records(), n) << "no row: nothing at all";
    // The new colour is used nowhere, so its deletion has nothing to change in the view, but it
    // still needs a view record for Undo to step over.
    Win().AddColor(RGB(9, 9, 9), Name(9), nullptr, true, false);
    Win().DeleteColor(RGB(9, 9, 9));
    EXPECT_EQ(records() - n, 1) << "neither: still one step for the tag";
    // The first Undo takes back the deletion and the second the added colour. The line still in
    // colour 9 shows that the view stepped over the empty record and did not undo the replacement
    // before it.
    Win().Undo();
    Win().Undo();
    EXPECT_EQ(Win().colorList.Count(), 3);
    EXPECT_EQ(View().shapes.GetAt(2)->colour, Colour(9));
}

TEST_F(MasterLog, UndoAloneIsDisabledWithNothingAtTheCursor) {
    EXPECT_EQ(UndoLabel(), "Undo");
    EXPECT_EQ(UndoStates(), "0/0 0/0");
    Add(1);
    Win().Undo();
    EXPECT_EQ(UndoLabel(), "Undo");
    EXPECT_EQ(UndoStates(), "0/1 0/1");
    // With the cursor already at the start this Undo changes nothing, and what can be redone must
    // survive it.
    Win().Undo();
    EXPECT_EQ(Win().colorList.Count(), 0);
    EXPECT_EQ(UndoStates(), "0/1 0/1");
}

TEST_F(MasterLog, LinesPastedByTheViewAreOneStep) {
    Add(1);
    View().SetTool(YPBoxV::kToolSelectLines, 0);
    Line(1)->selected = 1;
    View().CopyLines(false);
    View().DeselectAll();
    const ChartState before = CountedState();
    View().PasteLines();
    EXPECT_EQ(Tags().back(), "IMG:Line Pasted/0");
    EXPECT_EQ(View().shapes.Count(), 2);
    const ChartState after = CountedState();
    Win().Undo();
    EXPECT_EQ(State(), before);
    Win().Redo();
    EXPECT_EQ(State(), after);
}

TEST_F(MasterLog, RedoStopsAfterFiftyOneChainedRecords) {
    // Chained records of no store: Redo passes them without restoring anything.
    for (int i = 0; i < 24; ++i)
        Win().PushTag("XXX:Chained", true);
    Win().PushTag("XXX:Last", false);
    while (Win().masterLog.history.cursor > 0)
        Win().masterLog.StepBack();
    Win().Redo();
    EXPECT_EQ(Win().masterLog.history.cursor, 25) << "the log holds fewer than 51";
    YUndoTagLog& log = Win().masterLog;
    // Raised because the log would otherwise drop records before 70 were in. None of the 70 ends
    // the chain, so only the limit inside Redo can stop it, at 51.
    log.history.limit = 80;
    log.history.Clear();
    for (int i = 0; i < 70; ++i)
        Win().PushTag("XXX:Chained", true);
    while (log.history.cursor > 0)
        log.StepBack();
    Win().Redo();
    EXPECT_EQ(log.history.cursor, 51);
}

TEST_F(MasterLog, AnActionPushedOutOfTheLogIsNoLongerUndoneAndTheStoresStayInStep) {
    View().SetTool(YPBox::kToolPencil, 0);
    Draw(1);
    Click(0, 0); // three tags
    std::vector<ChartState> states{CountedState()};
    // Each click hits a fresh cell: i = 19 gives (19, 1) and i = 20 gives (0, 2). Row 0 is left
    // alone so that the first stitch stays as it was. The colour is known by now, so each click
    // adds one tag, 27 in all with the first three.
    for (int i = 1; i <= 24; ++i) {
        Click(i % 20, 1 + i / 20);
        states.push_back(CountedState());
    }
    // The first action's three chained tags left the log as one group.
    ASSERT_EQ(Win().masterLog.history.GetCount(), 24);
    EXPECT_EQ(Tags().front(), "IMG:Draw Pixel/0");
    // states[0] was taken after the first click, so 24 undos lead back to it and not to the empty
    // chart. The checks assert because every later step builds on the one before.
    for (int i = 23; i >= 0; --i) {
        Win().Undo();
        ASSERT_EQ(State(), states[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(UndoStates(), "0/1 0/1");
    const ChartState oldest = State();
    EXPECT_EQ(Win().colorList.Count(), 1) << "the colour of the dropped action stays";
    EXPECT_EQ(Planes().A()->GetPixel(0, 0), 1u);
    Win().Undo();
    EXPECT_EQ(State(), oldest);
    for (int i = 1; i <= 24; ++i) {
        Win().Redo();
        ASSERT_EQ(State(), states[static_cast<std::size_t>(i)]) << i;
    }
}

// Picture clears take two view records for one tag, so the view drops its oldest
// step while the log still holds its tags: that action is not half undone.
TEST_F(MasterLog, AnActionTheViewNoLongerHoldsIsDroppedWhole) {
    View().SetTool(YPBox::kToolPencil, 0);
    Draw(1);
    Click(0, 0); // three tags, one view record
    const ChartState first = CountedState();
    // Twelve clears add 24 view records to the first click's one, which makes 25; the next click
    // is the 26th and pushes out the oldest.
    for (int i = 0; i < 12; ++i)
        View().ClearImage(false);
    Click(5, 5); // the view drops the first click
    ASSERT_EQ(Tags().front(), "MKT:SetClor/1");
    ASSERT_EQ(Tags().back(), "IMG:Draw Pixel/0");
    // Thirteen undos take back the second click and the twelve clears, which leaves only the first
    // click's tags before the cursor.
    for (int i = 0; i < 13; ++i)
        Win().Undo();
    EXPECT_EQ(UndoLabel(), "Undo - IMG:Draw Pixel");
    EXPECT_EQ(State(), first);
    // The log still offers this action, but the view cannot take back its stitch. Undoing only the
    // table and the list would leave a stitch whose colour has no entry, so the whole group is
    // given up.
    Win().Undo();
    EXPECT_EQ(State(), first) << "the row, the entry and the stitch stay together";
    EXPECT_EQ(Win().colorList.Count(), 1);
    EXPECT_EQ(UndoLabel(), "Undo");
    EXPECT_EQ(UndoStates(), "0/1 0/1");
}

TEST_F(MasterLog, TheLogIsOffDuringAnImportAndTheHistoriesStartAgain) {
    Add(1);
    Win().masterLogOn = false;
    Add(2);
    Add(3);
    Stitch(2, {{1, 1}});
    EXPECT_EQ(Tags(), (std::vector<std::string>{"MKT:SetClor/1", "CLT:SetClor/0"}));
    Win().masterLogOn = true;
    // The stores have changed without tags, so older tags no longer describe steps from the
    // present state. All histories must start afresh before the next action is logged.
    Win().ResetUndoHistories();
    EXPECT_TRUE(Tags().empty());
    EXPECT_EQ(UndoStates(), "0/0 0/0");
    const ChartState imported = CountedState();
    Add(4);
    Win().Undo();
    EXPECT_EQ(State(), imported);
    // Nothing before the import can be reached any more, so the second Undo must leave the chart
    // alone.
    Win().Undo();
    EXPECT_EQ(State(), imported);
}

// Pixel, line and colour actions in turn: every store matches at every step back and forth.
TEST_F(MasterLog, MixedActionsUndoAndRedoEndToEnd) {
    YShape* line = Line(1);
    // This line is not selected later and so outlives the deletion. It gives the replacement of
    // colour 1, and the actions after it, a line to work on besides the cells.
    Line(1, YStitch_ColTable_Item::kBackstitch, 7.0);
    std::vector<ChartState> states{CountedState()};
    const auto keep = [&] { states.push_back(CountedState()); };
    View().SetTool(YPBox::kToolPencil, 0);
    Draw(1);
    Click(1, 1);
    keep();
    Draw(2);
    Click(2, 1);
    keep();
    Click(3, 1);
    keep();
    line->selected = 1;
    View().DeleteSelection();
    keep();
    SelectRow(1);
    Win().ReplaceColor(Colour(6), Name(6));
    keep();
    SelectRow(2);
    Win().ChangeMark('q', kMarkLatin);
    keep();
    Win().ChangeLinePattern(3);
    keep();
    // The 6 is the colour's number and not a position, since the list holds only two rows here.
    // Colour 6 is what colour 1 was replaced by, so the merge into colour 2 works on the result of
    // an earlier action.
    SelectRow(6);
    Win().CombineColors(Colour(2));
    keep();
    Draw(3);
    Click(4, 4);
    keep();
    Win().DeleteColor(Colour(2));
    keep();
    // Ten actions were kept after the starting state, so n is 10. All of them must still be in the
    // log, or the walk back would stop short of state 0.
    const int n = static_cast<int>(states.size()) - 1;
    for (int i = n - 1; i >= 0; --i) {
        Win().Undo();
        ASSERT_EQ(State(), states[static_cast<std::size_t>(i)]) << "undo to " << i;
    }
    EXPECT_EQ(UndoStates(), "0/1 0/1");
    for (int i = 1; i <= n; ++i) {
        Win().Redo();
        ASSERT_EQ(State(), states[static_cast<std::size_t>(i)]) << "redo to " << i;
    }
    EXPECT_EQ(UndoStates(), "1/0 1/0");
}

TEST_F(MasterLog, PasteFollowsTheClipboardAndTheChartsState) {
    Add(1);
    View().SetTool(YPBoxV::kToolSelectLines, 0);
    Line(1)->selected = 1;
    View().CopyLines(false);
    const auto paste = [&] { return Win().MenuBar().IsItemEnabled(YMyWin::kCmdPaste) ? 1 : 0; };
    // Setting the flags does not touch the commands by itself, so the test calls this after every
    // change before it reads the menu.
    Win().UpdatePasteState();
    EXPECT_EQ(paste(), 1);
    EXPECT_TRUE(ToolEnabled(YMyWin::kCmdPaste));
    Win().readOnly = true;
    Win().UpdatePasteState();
    EXPECT_EQ(paste(), 0);
    // Cleared before the other flag is set, so that each of the two is shown to disable Paste on
    // its own.
    Win().readOnly = false;
    Win().lockedEditing = true;
    Win().UpdatePasteState();
    EXPECT_EQ(paste(), 0);
    EXPECT_FALSE(ToolEnabled(YMyWin::kCmdPaste));
}

} // namespace
