// The select-lines tool on a headless view: clicks at and beyond 4.0 pixels,
// Shift, equal distances, the rubber band and its slack, the handles of one and
// of several lines, handle drags, moving, duplicating, Esc during a gesture and
// the line context menu.
#include "imaging/yshape_varitem.h"
#include "tests/controls/menufixture.h"
#include "tests/imaging/imaging_fixture.h"
#include "tests/imaging/ypboxv_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace editviewtest {
namespace {

using imagingtest::Str;

// Drives the select-lines tool with simulated hovers, presses, drags and releases, and checks what
// ends up selected, what the lines' frames hold and which command codes the view gives out.
// MakeSet supplies the lines for most tests; at its zoom one picture unit is 4 view pixels, so y
// 30 lies at row 120. A gesture starts with a hover, whose flags tell what lies under the pointer.
// Selecting alone leaves the undo list empty, while a finished move, duplicate or handle drag adds
// one entry to the undo list and one to the redo list.
class LineSelectTest : public LineViewTest {
protected:
    // Lines A (5, 5)-(25, 5) and B (5, 15)-(25, 15), the rectangle R (10, 30)-(30, 45).
    YPBoxV* MakeSet() {
        // The lines take positions and ids 1, 2 and 3 in the order they are added, and the tests
        // name them by these numbers, so a new line belongs at the end.
        YPBoxV* v = MakeLines(YPBoxV::kToolSelectLines);
        a_ = AddLine(v, 5, 5, 25, 5);
        b_ = AddLine(v, 5, 15, 25, 15);
        r_ = AddLine(v, 10, 30, 30, 45, YShape::kRect);
        // The lines were added straight to the set, so the view's kept copy is brought level with
        // it before any gesture.
        v->RefreshShapeCopy();
        return v;
    }
    // The hover comes first so that the view has already looked up what lies at the point when the
    // press arrives.
    static void Click(YPBoxV* v, int x, int y, std::uint16_t keys = 0) {
        Hover(v, x, y, keys);
        Down(v, x, y, keys);
        Up(v, x, y, keys);
    }
    // Gives positions in the set, counted from 1, not ids; after a duplicate the two differ.
    static std::vector<int> Selected(YPBoxV* v) {
        std::vector<int> out;
        for (int i = 1; i <= v->shapes.Count(); ++i)
            if (v->shapes.GetAt(i)->selected) out.push_back(i);
        return out;
    }
    static int Count(const std::vector<int>& codes, int code) {
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }
    // These point into the set of the latest MakeSet. After an Undo or Redo the tests read lines
    // through shapes.GetAt instead.
    YShape* a_ = nullptr;
    YShape* b_ = nullptr;
    YShape* r_ = nullptr;
};

TEST_F(LineSelectTest, TheSelectToolRunsAsTheRangeToolInLineMode) {
    YPBoxV* v = MakeLines(YPBoxV::kToolSelectLines);
    // The view stores the range tool and tells line mode apart by other state, so code that looks
    // at tool alone can't distinguish the two; GetShownTool and LineMode can.
    EXPECT_EQ(v->tool, YDBase::kToolRange);
    EXPECT_EQ(v->GetShownTool(), YPBoxV::kToolSelectLines);
    EXPECT_TRUE(v->LineMode());
    EXPECT_EQ(v->SnapMode(), 2);
    EXPECT_NE(v->behaviour & YDBase::kBehGreenFrame, 0);
    EXPECT_NE(v->paint & YDBase::kPaintAreaEditsOff, 0);
    v->SetTool(YPBox::kToolPencil, 0);
    EXPECT_FALSE(v->LineMode());
    EXPECT_EQ(v->SnapMode(), 0);
    for (HCURSOR c : v->lineCursors)
        EXPECT_NE(c, nullptr);
}

// R's top edge lies at view row 120; a click at row 124 is 4.0 from it.
TEST_F(LineSelectTest, AClickSelectsALineWithinFourPixelsAndNoFurther) {
    YPBoxV* v = MakeSet();
    // Row 125 is 5 pixels below the edge at row 120, so the click misses and posts 406; one row
    // higher it selects and posts 405. Both codes are posted, not sent, and Posted gives back only
    // what came since its last call.
    Click(v, 60, 125);
    EXPECT_EQ(Selected(v), (std::vector<int>{}));
    EXPECT_EQ(Sent(), (std::vector<int>{}));
    EXPECT_EQ(Posted(), (std::vector<int>{406}));
    Click(v, 60, 124);
    EXPECT_EQ(Selected(v), (std::vector<int>{3}));
    EXPECT_EQ(Posted(), (std::vector<int>{405}));
    EXPECT_EQ(v->selectedCount, 1);
    EXPECT_EQ(v->current, &v->selectionBox);
    // A plain click on another line selects it alone.
    Click(v, C(15), C(5));
    EXPECT_EQ(Selected(v), (std::vector<int>{1}));
    EXPECT_EQ(UndoCount(v), 0);
}

TEST_F(LineSelectTest, ShiftTogglesALineAndKeepsTheOthers) {
    YPBoxV* v = MakeSet();
    Click(v, C(15), C(5));
    Click(v, C(15), C(15), YMouseEvent::kShift);
    EXPECT_EQ(Selected(v), (std::vector<int>{1, 2}));
    // The box handles come first in the list, so a line's own handles start at 9: 8 + 2 + 2 = 12
    // here, and 8 + 2 = 10 once one line is left. That last line's handles then change kind from
    // kHandleEach to kHandleSingle.
    EXPECT_EQ(v->selectedCount, 2);
    // Eight box handles, then two each for the straight lines, drawn as "several".
    ASSERT_EQ(v->handles.GetCount(), 12);
    EXPECT_EQ(v->handles.GetAt(1)->kind, YPBoxV::kHandleBox);
    EXPECT_EQ(v->handles.GetAt(9)->kind, YPBoxV::kHandleEach);
    EXPECT_EQ(v->handles.GetAt(9)->shapePos, 1);
    EXPECT_EQ(v->handles.GetAt(11)->shapePos, 2);
    Click(v, C(15), C(15), YMouseEvent::kShift);
    EXPECT_EQ(Selected(v), (std::vector<int>{1}));
    ASSERT_EQ(v->handles.GetCount(), 10);
    EXPECT_EQ(v->handles.GetAt(9)->kind, YPBoxV::kHandleSingle);
}

TEST_F(LineSelectTest, OfTwoLinesAtTheSameDistanceTheFirstInTheSetWins) {
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left first" : "right first");
        YPBoxV* v = MakeLines(YPBoxV::kToolSelectLines);
        // Right edge of the left box at view column 80, left edge of the right one at 84.
        if (leftFirst) AddLine(v, 10, 10, 20, 20, YShape::kRect);
        AddLine(v, 21, 10, 31, 20, YShape::kRect);
        if (!leftFirst) AddLine(v, 10, 10, 20, 20, YShape::kRect);
        // Column 82 is 2 pixels from both edges, and row 60 (y 15) lies within the height of both
        // boxes. Swapping the order of adding changes which box is at position 1, so a rule that
        // favoured the left or the right box would fail one of the passes.
        Click(v, 82, 60);
        EXPECT_EQ(Selected(v), (std::vector<int>{1}));
    }
}

TEST_F(LineSelectTest, ABandSelectsTheLinesInsideWithOnePixelOfSlack) {
    struct BandCase {
        YPoint from, to;
        std::vector<int> selected;
    };
    // The slack is on the right and bottom: a band to 24 reaches 24 + 1 = 25, where A and B end,
    // and one to 23 does not. Likewise 14 reaches B at y 15 and 13 misses it. On the left there is
    // none: a band from 6 misses lines that start at 5. A line must lie wholly inside, and the
    // direction of the drag doesn't matter.
    const BandCase cases[] = {
        {{4, 4}, {24, 16}, {1, 2}}, {{4, 4}, {23, 16}, {}},     {{6, 4}, {30, 16}, {}},
        {{4, 4}, {24, 13}, {1}},    {{4, 4}, {24, 14}, {1, 2}}, {{24, 16}, {4, 4}, {1, 2}},
        {{9, 29}, {29, 44}, {3}},   {{40, 40}, {50, 48}, {}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        YPBoxV* v = MakeSet();
        Hover(v, C(c.from.x), C(c.from.y));
        Down(v, C(c.from.x), C(c.from.y));
        Drag(v, C(c.to.x), C(c.to.y));
        EXPECT_NE(v->lineFlags & YPBoxV::kLineBand, 0);
        Up(v, C(c.to.x), C(c.to.y));
        EXPECT_EQ(Selected(v), c.selected);
        EXPECT_EQ(v->lineFlags & YPBoxV::kLineBand, 0);
        EXPECT_EQ(v->selectionState, 0);
        EXPECT_EQ(Sent(), (std::vector<int>{}));
        // A band that catches nothing posts no code at all, unlike a click on an empty spot, which
        // posts 406.
        EXPECT_EQ(Posted(), c.selected.empty() ? std::vector<int>{} : std::vector<int>{405});
    }
}

TEST_F(LineSelectTest, TheSelectionBoxHandlesLieInTheTwelvePixelMargin) {
    YPBoxV* v = MakeSet();
    ASSERT_TRUE(v->SelectInRect(4, 4, 24, 16));
    // Union of the view rectangles (20, 20)-(100, 60), grown by 12.
    const YRect grown = v->selectionClient[0];
    EXPECT_EQ(grown.left, 8);
    EXPECT_EQ(grown.bottom, 72);
    for (int i = 1; i <= 8; ++i) {
        const YShape_Sels* h = v->handles.GetAt(i);
        EXPECT_EQ(h->shapePos, -1);
        EXPECT_EQ(h->number, i);
        EXPECT_GE(h->left, grown.left);
        EXPECT_LE(h->right, grown.right);
        EXPECT_GE(h->top, grown.top);
        EXPECT_LE(h->bottom, grown.bottom);
        const bool inMargin = h->left < 20 || h->right > 100 || h->top < 20 || h->bottom > 60;
        EXPECT_TRUE(inMargin) << i;
    }
    EXPECT_EQ(v->handles.GetAt(2)->left, 106);
    EXPECT_EQ(v->handles.GetAt(2)->imageX, 25);
    EXPECT_EQ(v->selectionImage.right, 25);
    EXPECT_DOUBLE_EQ(v->selectionBounds.y2, 15);
    std::uint32_t colour = 1;
    // The colour is read from A, the first selected line. Setting it changes both the line and the
    // fill colour of the selected lines and leaves the unselected R alone.
    a_->colour = 0xABCDEF;
    ASSERT_TRUE(v->GetSelectedColor(&colour));
    EXPECT_EQ(colour, 0xABCDEFu);
    v->SetSelectedColor(0x0000FF);
    EXPECT_EQ(b_->colour, 0x0000FFu);
    EXPECT_EQ(b_->fillColour, 0x0000FFu);
    EXPECT_NE(r_->colour, 0x0000FFu);
    v->DeselectAll();
    EXPECT_FALSE(v->GetSelectedColor(&colour));
    EXPECT_EQ(v->handles.GetCount(), 0);
}

TEST_F(LineSelectTest, BoxHandleTwoScalesAboutTheTopLeftAndBackRestores) {
    YPBoxV* v = MakeSet();
    ASSERT_TRUE(v->SelectInRect(4, 4, 24, 16));
    Pump();
    TakeCommands();
    const std::vector<double> a = Frame(a_), b = Frame(b_);
    Hover(v, 109, 69);
    EXPECT_NE(v->lineFlags & YPBoxV::kLineHandle, 0);
    Down(v, 109, 69);
    // A grabbedIndex of -1 stands for the selection box, 0 for no grab, and a positive number for
    // the position of the line whose own handle is held.
    EXPECT_EQ(v->grabbedIndex, -1);
    EXPECT_EQ(v->grabbedHandle, 2);
    Drag(v, C(35), C(20));
    Drag(v, C(45), C(25));
    // Reference (5, 5)-(25, 15), drag (5, 5)-(45, 25).
    EXPECT_DOUBLE_EQ(a_->frame[0], 5);
    EXPECT_DOUBLE_EQ(a_->frame[1], 5);
    // The scale counts both end cells: (45 - 5 + 1) / (25 - 5 + 1) = 41/21 across and (25 - 5 + 1)
    // / (15 - 5 + 1) = 21/11 down. A's width becomes about 39.05 and B's y about 24.09.
    EXPECT_NEAR(a_->frame[2], 20.0 * 41 / 21, 1e-9);
    EXPECT_NEAR(b_->frame[1], 5 + 10.0 * 21 / 11, 1e-9);
    // Back at the reference corner the factors are 21/21 and 11/11, and the frames must match
    // exactly. Each step therefore has to scale the frames held at the press, not the result of
    // the step before, or rounding would build up. The gesture did change the lines on its way, so
    // it still counts as an undo step.
    Drag(v, C(25), C(15));
    Up(v, C(25), C(15));
    EXPECT_EQ(Frame(a_), a);
    EXPECT_EQ(Frame(b_), b);
    EXPECT_EQ(Sent(), (std::vector<int>{431, 430}));
    EXPECT_EQ(Str(v->editLabel), "Modify Point");
    EXPECT_EQ(Selected(v), (std::vector<int>{1, 2}));
    EXPECT_EQ(v->grabbedIndex, 0);
    EXPECT_EQ(UndoCount(v), 1);
    EXPECT_EQ(RedoCount(v), 1);
}

TEST_F(LineSelectTest, HandleOneOfALineRunsItFromTheEndPointToThePointer) {
    YPBoxV* v = MakeSet();
    Click(v, C(15), C(5));
    TakeCommands();
    Hover(v, 20, 20);
    EXPECT_NE(v->lineFlags & YPBoxV::kLineHandle, 0);
    Down(v, 20, 20);
    EXPECT_EQ(v->grabbedIndex, 1);
    EXPECT_EQ(v->grabbedHandle, 1);
    EXPECT_EQ(v->current, a_);
    Drag(v, C(8), C(9));
    Drag(v, C(10), C(12));
    Up(v, C(10), C(12));
    // The end that stays put becomes the frame's start: from (25, 5) the extents -15 and 7 lead to
    // the pointer at (10, 12). Dragging handle 1 thus reverses the line's stored direction.
    EXPECT_EQ(Frame(a_), (std::vector<double>{25, 5, -15, 0, 0, 7}));
    EXPECT_EQ(Sent(), (std::vector<int>{431, 430}));
    EXPECT_EQ(Selected(v), (std::vector<int>{1}));
    EXPECT_EQ(a_->selected2, 0);
}

TEST_F(LineSelectTest, AGestureThatNeverMovesRecordsNothing) {
    YPBoxV* v = MakeSet();
    Click(v, C(15), C(5));
    TakeCommands();
    const std::vector<double> a = Frame(a_);
    // A handle grab, a move and a duplicate, each pressed and released in place.
    for (std::uint16_t keys : {0, 0, int{YMouseEvent::kCtrl}}) {
        // Without keys the press lands on A's handle at view (20, 20); with Ctrl it lands on the
        // line itself, where it would duplicate. The plain move in place follows after the loop.
        const YPoint at = keys ? YPoint{C(15), C(5)} : YPoint{20, 20};
        Hover(v, at.x, at.y);
        Down(v, at.x, at.y, keys);
        Drag(v, at.x, at.y, keys);
        Up(v, at.x, at.y, keys);
        EXPECT_EQ(Frame(a_), a);
    }
    Hover(v, C(15), C(5));
    Down(v, C(15), C(5));
    Drag(v, C(15), C(5));
    Up(v, C(15), C(5));
    EXPECT_EQ(Sent(), (std::vector<int>{}));
    EXPECT_EQ(UndoCount(v), 0);
    EXPECT_EQ(v->shapes.Count(), 3);
    EXPECT_EQ(v->viewOptions & YDBase::kViewModified, 0);
}

TEST_F(LineSelectTest, MovingShiftsTheSelectionAfterTheFirstStep) {
    YPBoxV* v = MakeSet();
    Click(v, C(15), C(5));
    TakeCommands();
    Hover(v, C(15), C(5));
    EXPECT_NE(v->lineFlags & YPBoxV::kLineOverSelection, 0);
    Down(v, C(15), C(5));
    EXPECT_EQ(v->MoveKind(), YPBoxV::kMoveMove);
    // The first drag step only sets the point from which the shift is measured; nothing moves and
    // no code is sent. 431 goes out with the first real change and 430 at the end of the gesture.
    Drag(v, C(16), C(5));
    EXPECT_EQ(Sent(), (std::vector<int>{}));
    Drag(v, C(20), C(8));
    EXPECT_EQ(Sent(), (std::vector<int>{431}));
    Drag(v, C(25), C(12));
    Up(v, C(25), C(12));
    // The shift runs from the first drag point (16, 5), not from the press at (15, 5): 25 - 16 = 9
    // and 12 - 5 = 7 take A from (5, 5) to (14, 12).
    EXPECT_EQ(Frame(a_), (std::vector<double>{14, 12, 20, 0, 0, 0}));
    EXPECT_EQ(Frame(b_), (std::vector<double>{5, 15, 20, 0, 0, 0}));
    EXPECT_EQ(Sent(), (std::vector<int>{430}));
    EXPECT_EQ(Str(v->editLabel), "Line Moved");
    EXPECT_EQ(v->MoveKind(), 0);
    EXPECT_EQ(v->lineFlags & YPBoxV::kLineChanged, 0);
    EXPECT_NE(v->viewOptions & YDBase::kViewModified, 0);
    EXPECT_EQ(Selected(v), (std::vector<int>{1}));
    EXPECT_EQ(v->selectionImage.left, 14);
    EXPECT_EQ(UndoCount(v), 1);
    EXPECT_EQ(RedoCount(v), 1);
}

TEST_F(LineSelectTest, DuplicatingLeavesCopiesWithTheOldIdsAndMovesFreshOnes) {
    YPBoxV* v = MakeSet();
    b_->startLink.shapeId = a_->id; // B starts on A
    r_->endLink.shapeId = a_->id;   // and so does R
    // The links were set directly on the lines, so the kept copy is refreshed again before the
    // gesture.
    v->RefreshShapeCopy();
    ASSERT_TRUE(v->SelectInRect(4, 4, 24, 16));
    TakeCommands();
    Hover(v, C(15), C(5));
    Down(v, C(15), C(5), YMouseEvent::kCtrl);
    EXPECT_EQ(v->MoveKind(), YPBoxV::kMoveDuplicate);
    Drag(v, C(16), C(5), YMouseEvent::kCtrl);
    EXPECT_EQ(v->shapes.Count(), 3);
    Drag(v, C(20), C(6), YMouseEvent::kCtrl);
    // The copies are made with the first real shift, not at the press, so a Ctrl press that never
    // moves leaves the set as it was.
    EXPECT_EQ(v->shapes.Count(), 5);
    Up(v, C(20), C(6), YMouseEvent::kCtrl);
    EXPECT_EQ(Sent(), (std::vector<int>{431, 430}));
    EXPECT_EQ(Str(v->editLabel), "Line Duplicated");
    // The copies in place keep ids 1 and 2; the moved lines took 4 and 5.
    const YShape* copyA = v->shapes.GetAt(4);
    const YShape* copyB = v->shapes.GetAt(5);
    EXPECT_EQ(copyA->id, 1);
    EXPECT_EQ(copyB->id, 2);
    EXPECT_EQ(Frame(copyA), (std::vector<double>{5, 5, 20, 0, 0, 0}));
    EXPECT_EQ(copyA->selected, 0);
    EXPECT_EQ(a_->id, 4);
    EXPECT_EQ(b_->id, 5);
    EXPECT_EQ(Frame(a_), (std::vector<double>{9, 6, 20, 0, 0, 0}));
    std::set<int> ids;
    for (int i = 1; i <= v->shapes.Count(); ++i)
        ids.insert(v->shapes.GetAt(i)->id);
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(r_->endLink.shapeId, 1);      // R still names the A that stayed
    EXPECT_EQ(copyB->startLink.shapeId, 1); // the B that stayed too
    EXPECT_EQ(b_->startLink.shapeId, 4);    // the moved B follows the moved A
    EXPECT_EQ(Selected(v), (std::vector<int>{1, 2}));
    // The undo record holds the set before the copies, the redo record the set after.
    const auto* undo = static_cast<const YVarItem_YShapeSet*>(v->undoList.GetAt(1));
    ASSERT_EQ(undo->TypeId(), kVarItemShapeSet);
    EXPECT_EQ(undo->shapes.Count(), 3);
    // The redo record is already there before any Undo, written together with the undo record.
    const auto* redo = static_cast<const YVarItem_YShapeSet*>(v->redoList.GetAt(1));
    EXPECT_EQ(redo->shapes.Count(), 5);
    // One Undo takes the copies away, one Redo brings back both kinds.
    ASSERT_TRUE(v->Undo());
    ASSERT_EQ(v->shapes.Count(), 3);
    EXPECT_EQ(Frame(v->shapes.GetAt(1)), (std::vector<double>{5, 5, 20, 0, 0, 0}));
    EXPECT_EQ(v->shapes.GetAt(1)->id, 1);
    ASSERT_TRUE(v->Redo());
    ASSERT_EQ(v->shapes.Count(), 5);
    EXPECT_EQ(Frame(v->shapes.GetAt(1)), (std::vector<double>{9, 6, 20, 0, 0, 0}));
    EXPECT_EQ(Frame(v->shapes.GetAt(4)), (std::vector<double>{5, 5, 20, 0, 0, 0}));
    EXPECT_EQ(Selected(v), (std::vector<int>{}));
}

TEST_F(LineSelectTest, EscDuringAMoveEndsItWhereItIsAndDeselects) {
    YPBoxV* v = MakeSet();
    Click(v, C(15), C(5));
    TakeCommands();
    Hover(v, C(15), C(5));
    Down(v, C(15), C(5));
    Drag(v, C(16), C(5));
    Drag(v, C(18), C(7));
    // Esc keeps the shift made so far instead of taking it back: from (16, 5) to (18, 7) is 2 each
    // way, so A stays at (7, 7). It closes the gesture as a release would, with 430 and one undo
    // step.
    Esc(v);
    EXPECT_EQ(Selected(v), (std::vector<int>{}));
    EXPECT_EQ(v->lineFlags & (YPBoxV::kLineOverSelection | YPBoxV::kLineChanged), 0);
    EXPECT_EQ(v->current, nullptr);
    EXPECT_EQ(Frame(a_), (std::vector<double>{7, 7, 20, 0, 0, 0}));
    EXPECT_EQ(Sent(), (std::vector<int>{431, 430}));
    // The button is still down after Esc, so later drags and the release still arrive; they must
    // neither move the line nor record a second step.
    Drag(v, C(30), C(30));
    Up(v, C(30), C(30));
    EXPECT_EQ(Frame(a_), (std::vector<double>{7, 7, 20, 0, 0, 0}));
    EXPECT_EQ(Sent(), (std::vector<int>{}));
    EXPECT_EQ(UndoCount(v), 1);
    EXPECT_EQ(RedoCount(v), 1);
}

TEST_F(LineSelectTest, EscDuringAHandleDragThatHasNotMovedRecordsNothing) {
    YPBoxV* v = MakeSet();
    Click(v, C(15), C(5));
    Hover(v, 20, 20);
    Down(v, 20, 20);
    // The handle is let go with no change made, so neither Esc nor the release that follows may
    // record a step.
    Esc(v);
    EXPECT_EQ(v->grabbedIndex, 0);
    EXPECT_EQ(a_->selected2, 0);
    Up(v, 20, 20);
    EXPECT_EQ(UndoCount(v), 0);
    EXPECT_EQ(Frame(a_), (std::vector<double>{5, 5, 20, 0, 0, 0}));
}

TEST_F(LineSelectTest, TheCursorNamesWhatAPressWouldDo) {
    YPBoxV* v = MakeSet();
    ASSERT_TRUE(v->SelectInRect(4, 4, 24, 16));
    struct CursorCase {
        YPoint at;
        LPCWSTR system; // null: the view's own cursor
        int handleIndex;
        std::uint16_t flags;
    };
    // The first four points lie on box handles in the margin. At (20, 20) A's own handle and A
    // itself coincide, and the handle must win, so only kLineHandle is set. (60, 21) is one pixel
    // below A, away from its handles, and means a move.
    const CursorCase cases[] = {
        {{109, 69}, IDC_SIZENWSE, -1, YPBoxV::kLineHandle},
        {{109, 11}, IDC_SIZENESW, -1, YPBoxV::kLineHandle},
        {{60, 11}, IDC_SIZENS, -1, YPBoxV::kLineHandle},
        {{11, 40}, IDC_SIZEWE, -1, YPBoxV::kLineHandle},
        {{20, 20}, IDC_CROSS, 1, YPBoxV::kLineHandle},
        {{60, 21}, IDC_SIZEALL, 0, YPBoxV::kLineOverSelection},
        {{60, 200}, nullptr, 0, 0},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        Hover(v, c.at.x, c.at.y);
        EXPECT_EQ(v->lineFlags & (YPBoxV::kLineHandle | YPBoxV::kLineOverSelection), c.flags);
        if (c.system)
            EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.system));
        else
            EXPECT_EQ(GetCursor(), v->cursors[YDBase::kCursorRange]);
    }
}

class LineMenuTest : public ctltest::MenuTest {};

TEST_F(LineMenuTest, ARightPressOpensTheLinePopupAndReportsTheChoice) {
    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "over the selection" : "away");
        auto* v = Keep(new YPBoxV);
        ASSERT_TRUE(OpenView(v, frame_, {0, 0, 299, 249}, 60, 50));
        v->SetZoom(4);
        v->SetTool(YPBoxV::kToolSelectLines, 0);
        // The line is marked directly instead of by a click, so the selection frame has to be
        // worked out by an explicit call.
        AddLine(v, 5, 5, 25, 5)->selected = 1;
        v->UpdateSelectionFrame();
        v->contextMenu =
            imagingtest::Text("@<`1;Cut`203;Copy`204;>;@<`2;Delete`206;Paste`205;>;@>");
        // The first entry names the popup for a press away from the selection, the second the one
        // for a press over it. That is why the choice is 204 from the first list in one pass and
        // 205 from the second in the other.
        v->linePopup[0] = 1;
        v->linePopup[1] = 2;
        Pump();
        TakeCommands();
        std::vector<int> codes;
        ChooseWhenOpened(77, YPBoxV::kCodeLineMenuOpened, 3, &codes);
        const YPoint at = over ? YPoint{60, 21} : YPoint{60, 150};
        v->OnMouseMove(MouseAt(at.x, at.y, YMouseEvent::kNone, 0, 0));
        v->OnButtonDown(MouseAt(at.x, at.y, YMouseEvent::kEventRight, YMouseEvent::kRight, 0));
        v->OnButtonUp(MouseAt(at.x, at.y, YMouseEvent::kEventRight, 0, 0));
        EXPECT_EQ(codes, (std::vector<int>{413, 412}));
        EXPECT_EQ(v->contextCommand, over ? 205 : 204);
        EXPECT_EQ(v->contextPoint.y, at.y);
        // The command handler is taken off before the second press. With an empty menu text that
        // press must set contextCommand to 0 and not leave the earlier choice standing.
        frame_->onCommand = nullptr;
        v->contextMenu.Clear();
        v->OnButtonDown(MouseAt(at.x, at.y, YMouseEvent::kEventRight, YMouseEvent::kRight, 0));
        v->OnButtonUp(MouseAt(at.x, at.y, YMouseEvent::kEventRight, 0, 0));
        EXPECT_EQ(v->contextCommand, 0);
    }
}

} // namespace
} // namespace editviewtest
