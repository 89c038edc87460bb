// Line undo: round trips over mixed picture and line steps with their codes,
// chained brackets, the kept copy, records that never got their redo half,
// and nothing recorded while recording is off.
#include "imaging/yshape_varitem.h"
#include "tests/imaging/ypboxv_edit_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

// Runs a line view through pointer gestures, keys and direct calls, and compares its whole state
// and the codes it sends before and after Undo and Redo. The recorded changes put one half in the
// undo list and the other in the redo list, so the tests expect equal counts and matching cursors
// in both. UndoStep rows let one test play a table of changes forward, then back, then forward
// again. Codes pile up until they are read, so a test discards the earlier ones before it checks
// those of a single call.
struct UndoStep {
    const char* name;
    std::function<void(YPBoxV*)> act;
    // Two where a line record and a picture record are chained: one Undo takes both back, but each
    // record still sends its own code.
    int records; // records of the step in each list
};

class LineUndoTest : public LineEditTest {
protected:
    // A pencil dot at (x, y) in the foreground values.
    static void Pencil(YPBoxV* v, int x, int y) {
        v->SetTool(YPBox::kToolPencil, 0);
        Down(v, x, y);
        Up(v, x, y);
    }
    static void DrawLine(YPBoxV* v, double x0, double y0, double x1, double y1) {
        v->SetTool(YPBoxV::kToolDrawLine, 0);
        Gesture(v, x0, y0, x1, y1);
    }
    // Selects the line under (x, y) with a click of the select-lines tool.
    static void Pick(YPBoxV* v, double x, double y) {
        // The select tool stays active afterwards, so a Gesture that starts at the same point
        // drags the picked line.
        v->SetTool(YPBoxV::kToolSelectLines, 0);
        Hover(v, x, y);
        Down(v, x, y);
        Up(v, x, y);
    }
};

TEST_F(LineUndoTest, MixedStepsRoundTrip) {
    YPBoxV* v = MakeLineView();
    v->foreground[0] = 0x00FF00;
    v->foreground[1] = 4;
    v->foreground[2] = 6;
    const UndoStep steps[] = {
        {"pencil", [](YPBoxV* w) { Pencil(w, 3, 3); }, 1},
        {"line", [](YPBoxV* w) { DrawLine(w, 10, 10, 20, 10); }, 1},
        {"second line", [](YPBoxV* w) { DrawLine(w, 10, 20, 10, 26); }, 1},
        {"move",
         [](YPBoxV* w) {
             // The first line runs from (10, 10) to (20, 10), so (15, 10) is its middle. The drag
             // by (2, 3) puts it on row 13, from x 12 to 22, which is where the later steps pick
             // it.
             Pick(w, 15, 10);
             Gesture(w, 15, 10, 17, 13);
         },
         1},
        {"duplicate",
         [](YPBoxV* w) {
             Pick(w, 17, 13);
             // With Ctrl the drag leaves the original on row 13 and puts a copy four rows lower;
             // the paste step still picks the original at (15, 13).
             Gesture(w, 17, 13, 19, 17, YMouseEvent::kCtrl);
         },
         1},
        {"delete",
         [](YPBoxV* w) {
             Pick(w, 10, 23);
             KeyDown(w, VK_DELETE);
         },
         1},
        {"paste",
         [](YPBoxV* w) {
             Pick(w, 15, 13);
             KeyDown(w, 'C', YKey::kCtrl);
             KeyDown(w, 'V', YKey::kCtrl);
         },
         1},
        {"second pencil", [](YPBoxV* w) { Pencil(w, 30, 20); }, 1},
        {"owner bracket",
         [](YPBoxV* w) {
             // Passing true chains the lines' record to the one that follows. The picture bracket
             // passes false and ends the chain, so the two edits are one step of two records.
             w->BeginShapeEdit(true);
             for (int i = 1; i <= w->shapes.Count(); ++i)
                 w->shapes.GetAt(i)->colour = 0x123456;
             w->EndShapeEdit();
             w->BeginImageChange(false);
             w->GetEditImage()->D()->SetPixel(1, 1, 0x654321);
             w->EndImageChange();
         },
         2},
        {"canvas", [](YPBoxV* w) { w->CropToSelection(-2, -3, 41, 31, false); }, 2},
        {"fill", [](YPBoxV* w) { w->FillRecorded(0x00FFFF, 2, 0, true); }, 2},
    };
    // One entry more than there are steps: states[i] is the view before step i and states[i + 1]
    // the view after it.
    std::vector<LineViewState> states{State(v)};
    int records = 0;
    for (const UndoStep& step : steps) {
        step.act(v);
        records += step.records;
        SCOPED_TRACE(step.name);
        ASSERT_EQ(v->undoList.GetCount(), records);
        ASSERT_EQ(v->redoList.GetCount(), records);
        // A step that changed nothing would pass the round trip without testing it.
        ASSERT_NE(State(v), states.back()) << "the step changed something";
        states.push_back(State(v));
    }
    // Drops the codes of the forward run, so the first check below sees those of its own Undo
    // alone.
    AllCodes();
    EXPECT_EQ(v->shapes.Count(), 0) << "the fill removes every line";
    // Both edges of the canvas step count: -2 to 41 is 44 columns. The fill after it keeps the
    // size.
    EXPECT_EQ(v->GetImageSize().width, 44);

    const int count = static_cast<int>(std::size(steps));
    for (int i = count - 1; i >= 0; --i) {
        SCOPED_TRACE(std::string("undo ") + steps[i].name);
        v->Undo();
        EXPECT_EQ(State(v), states[static_cast<std::size_t>(i)]);
        // One 451 for each record taken back. On the first step, with its single record, the 432
        // goes in front and gives {432, 451}.
        std::vector<int> expected(static_cast<std::size_t>(steps[i].records), 451);
        if (i == 0) expected.insert(expected.end() - 1, 432); // nothing left to undo
        EXPECT_EQ(UndoCodes(), expected);
        EXPECT_EQ(v->selectedCount, 0);
        EXPECT_EQ(StreamOf(v->keptCopy), StreamOf(v->shapes)) << "the kept copy follows";
    }
    v->Undo();
    EXPECT_EQ(UndoCodes(), std::vector<int>{}) << "nothing left to undo";
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(std::string("redo ") + steps[i].name);
        v->Redo();
        EXPECT_EQ(State(v), states[static_cast<std::size_t>(i) + 1]);
        std::vector<int> expected(static_cast<std::size_t>(steps[i].records), 431);
        // The 452 comes before the last record's 431: the fill has two records, so its codes are
        // {431, 452, 431}.
        if (i == count - 1) expected.insert(expected.end() - 1, 452);
        EXPECT_EQ(UndoCodes(), expected);
        EXPECT_EQ(StreamOf(v->keptCopy), StreamOf(v->shapes));
    }
    v->Redo();
    EXPECT_EQ(UndoCodes(), std::vector<int>{}) << "nothing left to redo";
}

TEST_F(LineUndoTest, UndoNotifiesInOrderAndDeselects) {
    YPBoxV* v = MakeLineView();
    AddLine(v, 5, 5, 15, 5);
    Select(v, {1});
    v->BeginShapeEdit(false);
    v->shapes.GetAt(1)->colour = 0x00FF00;
    v->EndShapeEdit();
    EXPECT_EQ(AllCodes(), (std::vector<int>{431, 405})) << "a redo push sends nothing";
    Select(v, {1});
    // Selecting again gives Undo something to deselect, and reading the codes here keeps those of
    // the Select out of the checks below.
    AllCodes();
    v->Undo();
    EXPECT_EQ(Codes(), (std::vector<int>{432, 451})) << "sent";
    // Codes read before the pump were sent during the call; those read after it were posted and
    // arrive with the message loop.
    Pump();
    const std::vector<int> posted = Codes();
    EXPECT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), 406) << "no line is selected after Undo";
    EXPECT_EQ(v->shapes.GetAt(1)->colour, 0x0000FFu);
    EXPECT_EQ(v->shapes.GetAt(1)->selected, 0);
    v->Redo();
    EXPECT_EQ(Codes(), (std::vector<int>{452, 431}));
    EXPECT_EQ(v->shapes.GetAt(1)->colour, 0x00FF00u);
}

TEST_F(LineUndoTest, AppendRecordsRedoOnlyTheNewShapes) {
    YPBoxV* v = MakeLineView();
    AddLine(v, 5, 5, 15, 5);
    v->PushShapeUndo();
    AddLine(v, 5, 8, 15, 8);
    // Shapes count from 1, so the redo half starts at the second and holds one shape. Redo must
    // add it behind the line that stayed, not replace the set.
    v->PushShapeRedo(2, 1);
    // The cast checks nothing itself, so the type is asserted before any field is read.
    const auto* redo = static_cast<const YVarItem_YShapeSet*>(v->redoList.Current());
    ASSERT_EQ(redo->TypeId(), kVarItemShapeSet);
    EXPECT_EQ(redo->context1, 1);
    EXPECT_EQ(redo->shapes.Count(), 1);
    const shapetest::Bytes after = StreamOf(v->shapes);
    v->Undo();
    EXPECT_EQ(v->shapes.Count(), 1);
    v->Redo();
    EXPECT_EQ(StreamOf(v->shapes), after);
    EXPECT_FALSE(v->ApplyShapeItem(nullptr));
    v->PushUndoRect(0, 0, 0, 0, true);
    EXPECT_FALSE(v->ApplyShapeItem(v->undoList.Current())) << "a picture record";
}

TEST_F(LineUndoTest, ArrowMovesAreOneStepAndKeepTheKeptCopyCurrent) {
    YPBoxV* v = MakeLineView();
    // Right moves by the x step and Down by the y step: (5, 5) becomes (7, 8).
    v->SetVectorGridStep(2.0, 3.0);
    AddLine(v, 5, 5, 15, 5);
    Select(v, {1});
    // Brings the kept copy level with the line just added. The modified flag is then cleared, so
    // only the keys can have set it.
    v->ResetUndo();
    v->viewOptions &= ~YDBase::kViewModified;
    AllCodes();
    KeyDown(v, VK_RIGHT);
    KeyDown(v, VK_DOWN);
    EXPECT_EQ(v->undoList.GetCount(), 1) << "one step for the run";
    EXPECT_EQ(UndoCodes(), std::vector<int>{431});
    EXPECT_TRUE(v->viewOptions & YDBase::kViewModified);
    const shapetest::Bytes moved = StreamOf(v->shapes);
    EXPECT_EQ(StreamOf(v->keptCopy), moved);
    // A handle drag records its old state from the kept copy: it undoes only itself.
    v->shapes.GetAt(1)->frame[2] = 20.0;
    // The shape has already changed by now, so its old state must come from the kept copy. The
    // first Undo returns to (7, 8), the second to (5, 5).
    v->PushShapeUndoFromCopy();
    v->PushShapeRedo(1, 0);
    v->Undo();
    EXPECT_EQ(StreamOf(v->shapes), moved);
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 7.0);
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 8.0);
    v->Undo();
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 5.0);
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 5.0);
}

TEST_F(LineUndoTest, AMoveThatNeverMovedLeavesNoRecord) {
    YPBoxV* v = MakeLineView();
    AddLine(v, 10, 10, 20, 10);
    LineUndoTest::Pick(v, 15, 10);
    Hover(v, 15, 10);
    Down(v, 15, 10);
    Up(v, 15, 10);
    // If the click had left a record, the count would be 2 and the Undo would not reach the dot.
    Pencil(v, 3, 3);
    EXPECT_EQ(v->undoList.GetCount(), 1);
    EXPECT_EQ(v->redoList.GetCount(), 1);
    v->Undo();
    EXPECT_EQ(v->GetEditImage()->D()->GetPixel(3, 3), 0xFFFFFFu);
    EXPECT_EQ(v->undoList.cursor, 0);
    EXPECT_EQ(v->redoList.cursor, 0);
}

TEST_F(LineUndoTest, AnUnpairedUndoIsDroppedBeforeTheNextRecord) {
    YPBoxV* v = MakeLineView();
    AddLine(v, 10, 10, 20, 10);
    for (int i = 0; i < 3; ++i) {
        v->BeginShapeEdit(false);
        v->shapes.GetAt(1)->colour = static_cast<std::uint32_t>(i + 1);
        v->EndShapeEdit();
    }
    // Two Undos go from colour 3 back to 1, with one record of the three still applied.
    v->Undo();
    v->Undo();
    v->PushShapeUndo(); // a gesture that pushed its undo half and then changed nothing
    v->BeginShapeEdit(false);
    v->shapes.GetAt(1)->colour = 9;
    v->EndShapeEdit();
    // What remains is the step to colour 1 and the step from 1 to 9; the undone records and the
    // unpaired half are gone.
    EXPECT_EQ(v->undoList.GetCount(), 2);
    EXPECT_EQ(v->redoList.GetCount(), 2);
    // Undo must pass over this half and take back the 9, and Redo must still find the record that
    // restores it.
    v->PushShapeUndo();
    v->Undo();
    EXPECT_EQ(v->shapes.GetAt(1)->colour, 1u);
    EXPECT_EQ(v->undoList.cursor, v->redoList.cursor);
    v->Redo();
    EXPECT_EQ(v->shapes.GetAt(1)->colour, 9u);
}

TEST_F(LineUndoTest, ResizeCanvasKeepsTheLinesOnThePicture) {
    YPBoxV* v = MakeLineView();
    // The picture moves by (4, 6) pixels, which at two pixels to the unit is (2, 3): the line goes
    // from (5, 5) to (7, 8).
    v->unitScale = 2.0;
    AddLine(v, 5, 5, 15, 5);
    v->ResizeCanvas(-4, -6, 39, 29, 4, 6);
    ASSERT_EQ(v->shapes.Count(), 1) << "the new picture keeps the lines";
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 7.0);
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 8.0);
    EXPECT_TRUE(v->undoList.GetAt(1)->IsChained());
    EXPECT_FALSE(v->undoList.GetAt(2)->IsChained());
    // A chain bit left set would tie the next, separate step to this one.
    EXPECT_EQ(v->undoWord & YDBase::kUndoChain, 0);
    // A crop passes through it: the lines keep their place on the picture.
    v->unitScale = 1.0;
    // The size after the resize: -4 to 39 is 44 columns and -6 to 29 is 36 rows.
    v->AllocLineMarks(44, 36);
    // At scale 1 the crop's corner is taken off directly: (7, 8) less (3, 2) is (4, 6).
    v->CropToSelection(3, 2, 30, 20, false);
    ASSERT_EQ(v->shapes.Count(), 1);
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 4.0);
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 6.0);
    v->Undo();
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 7.0);
}

TEST_F(LineUndoTest, ResetUndoTakesTheLinesAsTheKeptState) {
    YPBoxV* v = MakeLineView();
    v->undoWord = 0;
    AddLine(v, 5, 5, 15, 5);
    EXPECT_EQ(v->keptCopy.Count(), 0) << "no copy while recording is off";
    // Recording is still off here, and the copy is taken all the same.
    v->ResetUndo();
    EXPECT_EQ(StreamOf(v->keptCopy), StreamOf(v->shapes));
}

TEST_F(LineUndoTest, NothingIsRecordedWhileRecordingIsOff) {
    YPBoxV* v = MakeLineView();
    AddLine(v, 5, 5, 15, 5);
    AddLine(v, 5, 9, 15, 9);
    v->undoWord = 0;
    AllCodes();
    Select(v, {1});
    v->DeleteSelection();
    EXPECT_EQ(v->shapes.Count(), 1);
    Select(v, {1});
    KeyDown(v, 'C', YKey::kCtrl);
    KeyDown(v, 'V', YKey::kCtrl);
    EXPECT_EQ(v->shapes.Count(), 2);
    // An empty chained bracket must not leave the chain bit behind; undoWord is checked to be 0 at
    // the end.
    v->BeginShapeEdit(true);
    v->EndShapeEdit();
    v->CropToSelection(-1, -1, 40, 30, false);
    v->PushShapeUndo();
    v->PushShapeUndoFromCopy();
    v->PushShapeRedo(1, 0);
    v->FillRecorded(0xFFFFFF, 0, 0, false);
    EXPECT_EQ(v->shapes.Count(), 0);
    EXPECT_EQ(v->undoList.GetCount(), 0);
    EXPECT_EQ(v->redoList.GetCount(), 0);
    EXPECT_EQ(v->undoWord, 0);
    EXPECT_FALSE(v->StepShapeUndo(false));
    v->Undo();
    v->Redo();
    const std::vector<int> codes = AllCodes();
    // Other codes may still come, since the edits themselves go on working; only those of the undo
    // state are ruled out.
    for (int c : codes)
        EXPECT_TRUE(c != 430 && c != 431 && c != 432 && c != 451 && c != 452) << c;
}

} // namespace
} // namespace editviewtest
