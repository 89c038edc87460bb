// The draw-line tool on a headless view: dragged lines in either direction,
// Shift, a band of one pixel, the template click, continuing the last line
// from its end handles, links to the shapes at a line's ends, Esc during the
// drag, and the status text.
#include "controls/yscrollbar.h"
#include "imaging/ypatline.h"
#include "imaging/yshape_varitem.h"
#include "platform/headless.h"
#include "tests/imaging/imaging_fixture.h"
#include "tests/imaging/ypboxv_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editviewtest {
namespace {

using imagingtest::Str;

// Plays mouse gestures on a view with the draw-line tool and checks the shapes, the command codes
// and the undo and redo records they leave. A press starts a new line, continues the last one from
// a handle, or places a shown template; moves shape a dragged line, and the release finishes and
// records it. The view's lineFlags choose among these paths, so a test sets them before its
// gesture. Positions are given in image pixels and turned into client pixels by P() or C(), apart
// from handle presses, which use client pixels directly at four per image pixel.
class LineDrawTest : public LineViewTest {
protected:
    static YPoint P(int x, int y) { return {C(x), C(y)}; }
    static const YVarItem_YShapeSet* LastRedo(YPBoxV* v) {
        // The list counts from 1, so the index GetCount() is the newest item. A null result stands
        // for no item or one of another type, which is why the tests check it before reading
        // fields.
        const YVarItem* item = v->redoList.GetAt(v->redoList.GetCount());
        return item && item->TypeId() == kVarItemShapeSet
                   ? static_cast<const YVarItem_YShapeSet*>(item)
                   : nullptr;
    }
};

// from and to are image pixels. frame holds the start point, then the extents with their sign, so
// a line drawn leftwards has a negative x extent.
struct DragCase {
    const char* name;
    YPoint from, to;
    std::uint16_t keys;
    std::vector<double> frame;
};

TEST_F(LineDrawTest, ADraggedLineKeepsItsDirectionAndShiftMakesItStraight) {
    // Shift drops the shorter leg: (15, 3) becomes (15, 0) and (2, 15) becomes (0, 15).
    const DragCase cases[] = {
        {"left to right", {5, 5}, {20, 8}, 0, {5, 5, 15, 0, 0, 3}},
        {"right to left", {20, 10}, {5, 12}, 0, {20, 10, -15, 0, 0, 2}},
        {"shift across", {5, 5}, {20, 8}, YMouseEvent::kShift, {5, 5, 15, 0, 0, 0}},
        {"shift down", {5, 5}, {7, 20}, YMouseEvent::kShift, {5, 5, 0, 0, 0, 15}},
        {"one pixel further", {5, 5}, {6, 5}, 0, {5, 5, 1, 0, 0, 0}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        YPBoxV* v = MakeLines();
        Gesture(v, P(c.from.x, c.from.y), P(c.to.x, c.to.y), c.keys);
        EXPECT_EQ(Sent(), (std::vector<int>{431, 430}));
        ASSERT_EQ(v->shapes.Count(), 1);
        const YShape* line = v->shapes.GetAt(1);
        EXPECT_EQ(line->type, YShape::kLine);
        EXPECT_EQ(line->id, 1);
        EXPECT_EQ(Frame(line), c.frame);
        EXPECT_EQ(v->current, nullptr);
        EXPECT_EQ(v->lineFlags & YPBoxV::kLineDragging, 0);
        EXPECT_NE(v->viewOptions & YDBase::kViewModified, 0);
        EXPECT_EQ(UndoCount(v), 1);
        ASSERT_NE(LastRedo(v), nullptr);
        // context1 is 1 for a newly added line; a continued line is recorded with 0.
        EXPECT_EQ(LastRedo(v)->context1, 1);
        EXPECT_EQ(LastRedo(v)->shapes.Count(), 1);
        // The label is set while the edit code is sent and has to be empty again once the gesture
        // is over.
        EXPECT_EQ(Str(v->editLabel), "");
    }
}

TEST_F(LineDrawTest, ABandOfOnePixelDrawsAndRecordsNothing) {
    YPBoxV* v = MakeLines();
    Hover(v, C(5), C(5));
    Down(v, C(5), C(5));
    // One client pixel is a quarter of an image pixel here, so the drag is too short for a line. A
    // drag of one whole image pixel does draw.
    Drag(v, C(5) + 1, C(5) + 1);
    Up(v, C(5) + 1, C(5) + 1);
    EXPECT_EQ(v->shapes.Count(), 0);
    EXPECT_EQ(UndoCount(v), 0);
    EXPECT_EQ(Sent(), (std::vector<int>{}));
    EXPECT_EQ(v->viewOptions & YDBase::kViewModified, 0);
}

TEST_F(LineDrawTest, TheLineStyleGoesIntoEveryNewLine) {
    YPBoxV* v = MakeLines();
    // The style is set once and has to serve both gestures, so drawing the first line must not use
    // it up.
    v->lineStyle.colour = 0x123456;
    v->lineStyle.lineKind = 3;
    v->lineStyle.width = 2.5;
    Gesture(v, P(5, 5), P(20, 8));
    Gesture(v, P(5, 15), P(20, 18));
    ASSERT_EQ(v->shapes.Count(), 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(v->shapes.GetAt(i)->colour, 0x123456u);
        EXPECT_EQ(v->shapes.GetAt(i)->lineKind, 3);
        EXPECT_EQ(v->shapes.GetAt(i)->id, i);
    }
}

// A filled circle of the point template (line kind 5) shows the line colour,
// on the template while it is shown and on the placed line.
TEST_F(LineDrawTest, TheLineColourFillsTheTemplatesFilledPartsToo) {
    constexpr COLORREF kThread = RGB(200, 20, 40);
    YPBoxV* v = MakeLines();
    v->SetLineType(YShape::kPolyline);
    v->lineKind = 5;
    v->PrepareLineTemplate();
    ASSERT_NE(v->templateShape, nullptr);
    // The template already exists when the colour changes, so the setter has to update it as well
    // as the style.
    v->SetLineColour(kThread);
    for (const YShape* s : {&v->lineStyle, v->templateShape}) {
        EXPECT_EQ(s->colour, kThread);
        EXPECT_EQ(s->fillColour, kThread);
    }
    Hover(v, C(20), C(20));
    Down(v, C(20), C(20));
    Up(v, C(20), C(20));
    ASSERT_EQ(v->shapes.Count(), 1);
    EXPECT_EQ(v->shapes.GetAt(1)->fillColour, kThread);
    // The template may still lie under the pointer in the same colour. It is removed and the view
    // repainted, so that the pixels counted below belong to the placed line.
    v->ClearLineTemplate();
    v->Redraw();
    Pump();
    // The circle inside the line's frame: with a white fill not one pixel shows the thread.
    const YRect r = v->FrameToClientRect(v->shapes.GetAt(1)->frame);
    int filled = 0;
    for (int y = r.top - 4; y <= r.bottom + 4; ++y)
        for (int x = r.left - 4; x <= r.right + 4; ++x)
            filled += yplat::headless::ReadPixel(v->Handle(), x, y) == kThread;
    // A low bound, as the circle's exact pixel count does not matter, only that its inside is
    // filled.
    EXPECT_GE(filled, 4);
}

TEST_F(LineDrawTest, ATemplateFollowsTheGridAndAClickPlacesItWhole) {
    YPBoxV* v = MakeLines();
    v->PrepareLineTemplate();
    ASSERT_NE(v->templateShape, nullptr);
    EXPECT_NE(v->lineFlags & YPBoxV::kLineTemplate, 0);
    // The pointer is two client pixels off the grid point and the template has to snap back to it.
    Hover(v, C(10) + 2, C(12));
    // Half a cell times the half size 2 on each side of the grid point (10, 12).
    EXPECT_EQ(Frame(v->templateShape), (std::vector<double>{9, 11, 2, 0, 0, 2}));
    Down(v, C(10) + 2, C(12));
    // The press alone places the template and starts no drag. The move to (30, 30) and the release
    // there must therefore leave the frame as it was.
    EXPECT_EQ(v->lineFlags & YPBoxV::kLineDragging, 0);
    Drag(v, C(30), C(30));
    Up(v, C(30), C(30));
    EXPECT_EQ(Sent(), (std::vector<int>{431, 430}));
    ASSERT_EQ(v->shapes.Count(), 1);
    EXPECT_EQ(Frame(v->shapes.GetAt(1)), (std::vector<double>{9, 11, 2, 0, 0, 2}));
    ASSERT_NE(LastRedo(v), nullptr);
    EXPECT_EQ(LastRedo(v)->context1, 1);
    EXPECT_EQ(LastRedo(v)->shapes.Count(), 1);

    v->SetLineType(4);
    v->lineKind = 1;
    v->PrepareLineTemplate();
    Hover(v, C(30), C(30));
    Down(v, C(30), C(30));
    Up(v, C(30), C(30));
    ASSERT_EQ(v->shapes.Count(), 2);
    const YShape* kind = v->shapes.GetAt(2);
    EXPECT_EQ(kind->type, YShape::kPolyline);
    YShapePoints want;
    // The expected points come from the same generator the kind uses, so the check follows changes
    // to the kind's outline.
    YShape_LineKindPoints(1, want, 0);
    ASSERT_NE(kind->points, nullptr);
    EXPECT_EQ(kind->points->GetCount(), want.GetCount());
    EXPECT_GT(want.GetCount(), 0);
    // Choosing the tool anew drops the template and its flag together; a flag left behind would
    // point to a shape that is gone.
    v->SetTool(YPBoxV::kToolDrawLine, 0);
    EXPECT_EQ(v->templateShape, nullptr);
    EXPECT_EQ(v->lineFlags & YPBoxV::kLineTemplate, 0);
}

// A line dragged, a kind's template clicked and a kind dragged without its
// template: each is one step, its edit code sent once its two records are
// on the lists, so that an owner's log entry always has its step.
TEST_F(LineDrawTest, EveryPlacedLineIsOneStepAnnouncedWhenRecorded) {
    struct PlaceCase {
        const char* name;
        bool shown; // the kind's template is shown
        YPoint to;  // where the drag ends; a click where it starts
    };
    const PlaceCase cases[] = {
        {"a line dragged", false, P(20, 10)},
        {"a template clicked", true, P(10, 10)},
        {"a kind dragged without its template", false, P(20, 10)},
    };
    std::vector<std::string> seen;
    YPBoxV* v = nullptr;
    // The list counts are read inside the handler, at the moment the code arrives. Read after the
    // gesture, they could not show whether the records came first. v is captured by reference
    // because each case makes a new view.
    dlg_->onCommand = [&seen, &v](std::uint16_t, std::uint16_t code, HWND) {
        if (code != YDBase::kCodeEdit) return;
        seen.push_back(std::string(v->editLabel.CStr()) + " " +
                       std::to_string(v->undoList.GetCount()) + "/" +
                       std::to_string(v->redoList.GetCount()));
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        v = MakeLines();
        Gesture(v, P(5, 30), P(25, 30)); // a step before
        // The case name decides here: a name containing "kind" selects the line kind. Renaming a
        // case can therefore change what it tests.
        if (c.shown || std::string(c.name).find("kind") != std::string::npos) {
            v->SetLineType(4);
            v->lineKind = 2;
        }
        if (c.shown) v->PrepareLineTemplate();
        // Drops the entry of the step before, so that exactly one entry is expected. That step is
        // also why the counts are 2/2 and not 1/1.
        seen.clear();
        Gesture(v, P(10, 10), c.to);
        EXPECT_EQ(seen, std::vector<std::string>{"DrawLine 2/2"});
        ASSERT_EQ(v->shapes.Count(), 2);
        v->Undo();
        EXPECT_EQ(v->shapes.Count(), 1) << "the placed line undone alone";
        // The line at y 30 is the one from the step before, so the undo took the right one.
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 30.0);
        v->Redo();
        EXPECT_EQ(v->shapes.Count(), 2);
        v->Undo();
        v->Undo();
        EXPECT_EQ(v->shapes.Count(), 0);
    }
    // The handler refers to locals of this test while the dialog belongs to the fixture, so it
    // must not stay installed after they are gone.
    dlg_->onCommand = nullptr;
}

TEST_F(LineDrawTest, TheLastLineContinuesFromItsEndAndFromItsStart) {
    YPBoxV* v = MakeLines();
    v->lineFlags |= YPBoxV::kLineContinue;
    Gesture(v, P(5, 5), P(15, 5));
    // With the continue option a finished line gets one handle for each end: number 1 at the
    // start, number 2 at the end.
    ASSERT_EQ(v->handles.GetCount(), 2);
    const YShape_Sels* end = v->handles.GetAt(2);
    EXPECT_EQ(end->kind, YPBoxV::kHandleLastLine);
    EXPECT_EQ(end->number, 2);
    EXPECT_EQ(end->shapePos, 1);
    // The end point (15, 5) lies at client (60, 20), and the handle begins 3 pixels before it.
    EXPECT_EQ(end->left, 60 - 3);
    EXPECT_EQ(end->top, 20 - 3);
    TakeCommands();

    // From handle 2: the drag starts at the line's end point and adds a point.
    Gesture(v, {60, 20}, P(25, 10));
    EXPECT_EQ(Sent(), (std::vector<int>{431, 430}));
    ASSERT_EQ(v->shapes.Count(), 1);
    // This pointer is used again after the next gesture, which works because a continued line is
    // changed in place and not replaced.
    YShape* line = v->shapes.GetAt(1);
    EXPECT_EQ(line->type, YShape::kPolygon);
    ASSERT_NE(line->points, nullptr);
    EXPECT_EQ(line->points->GetCount(), 3);
    EXPECT_EQ(line->FirstPoint().x, 5);
    EXPECT_EQ(line->LastPoint().x, 25);
    EXPECT_EQ(line->LastPoint().y, 10);
    // The changed line is recorded whole for a redo.
    ASSERT_NE(LastRedo(v), nullptr);
    EXPECT_EQ(LastRedo(v)->context1, 0);
    EXPECT_EQ(LastRedo(v)->shapes.Count(), 1);

    // From handle 1: a point goes in before the first one.
    ASSERT_EQ(v->handles.GetCount(), 2);
    EXPECT_EQ(v->handles.GetAt(1)->left, 20 - 3);
    Gesture(v, {20, 20}, P(2, 20));
    ASSERT_EQ(v->shapes.Count(), 1);
    EXPECT_EQ(line->points->GetCount(), 4);
    EXPECT_EQ(line->FirstPoint().x, 2);
    EXPECT_EQ(line->FirstPoint().y, 20);
    // The far end stays at 25: a point added at the start must not disturb the last one.
    EXPECT_EQ(line->LastPoint().x, 25);

    // Away from the handles a new line starts.
    Gesture(v, P(40, 40), P(50, 40));
    EXPECT_EQ(v->shapes.Count(), 2);
}

TEST_F(LineDrawTest, LinksNameTheShapesAtTheLineEnds) {
    YPBoxV* v = MakeLines();
    v->lineFlags |= YPBoxV::kLineLink;
    YShape* box = AddLine(v, 30, 30, 40, 40, YShape::kRect);
    YShape* other = AddLine(v, 2, 40, 12, 40);
    // The start lies on the left edge of the box and the end on nothing, so just the start is
    // linked. The second drag does the reverse, ending on the right edge at (40, 35).
    Gesture(v, P(30, 35), P(50, 45));
    ASSERT_EQ(v->shapes.Count(), 3);
    EXPECT_EQ(v->shapes.GetAt(3)->startLink.shapeId, box->id);
    EXPECT_EQ(v->shapes.GetAt(3)->endLink.shapeId, 0);
    Gesture(v, P(10, 10), P(40, 35));
    EXPECT_EQ(v->shapes.GetAt(4)->startLink.shapeId, 0);
    EXPECT_EQ(v->shapes.GetAt(4)->endLink.shapeId, box->id);
    // The highlight shown during the drag has to be gone after the release.
    EXPECT_EQ(box->hot, 0);
    // Straight lines are no link targets.
    Gesture(v, P(7, 40), P(7, 45));
    EXPECT_EQ(v->shapes.GetAt(5)->startLink.shapeId, 0);
    // A link id of 0 means no link. The line's own id is not 0, so the 0 above does not come from
    // the line's id.
    EXPECT_NE(other->id, 0);
    // Without the option nothing is linked.
    v->lineFlags &= ~YPBoxV::kLineLink;
    // The same drag as the first one, so the missing link is due to the option alone.
    Gesture(v, P(30, 35), P(50, 45));
    EXPECT_EQ(v->shapes.GetAt(6)->startLink.shapeId, 0);
}

TEST_F(LineDrawTest, HoveringNearAShapeHighlightsItAsTheLinkTarget) {
    YPBoxV* v = MakeLines();
    v->lineFlags |= YPBoxV::kLineLink;
    YShape* box = AddLine(v, 30, 30, 40, 40, YShape::kEllipse);
    // The middle of the ellipse's top, a point on the outline; moving away has to clear both the
    // target and its mark.
    Hover(v, C(35), C(30));
    EXPECT_EQ(v->linkEnd, box);
    EXPECT_EQ(box->hot, 1);
    Hover(v, C(50), C(50));
    EXPECT_EQ(v->linkEnd, nullptr);
    EXPECT_EQ(box->hot, 0);
}

TEST_F(LineDrawTest, EscDuringTheDragCancelsTheLine) {
    YPBoxV* v = MakeLines();
    Hover(v, C(5), C(5));
    Down(v, C(5), C(5));
    Drag(v, C(15), C(9));
    ASSERT_NE(v->current, nullptr);
    EXPECT_NE(v->toolFlags & YPBox::kFlagFeedback, 0);
    Esc(v);
    EXPECT_EQ(v->current, nullptr);
    EXPECT_EQ(v->lineFlags & YPBoxV::kLineDragging, 0);
    // The button is still down after Esc. The remaining moves and the release must neither revive
    // the line nor send a code.
    Drag(v, C(20), C(9));
    Up(v, C(20), C(9));
    EXPECT_EQ(v->shapes.Count(), 0);
    EXPECT_EQ(Sent(), (std::vector<int>{}));
}

TEST_F(LineDrawTest, TheStatusShowsThePointerOrTheCurrentFrameInCells) {
    YPBoxV* v = MakeLines();
    v->SetCellSize(2);
    // With cells of 2 pixels the pointer (7, 3) shows as (3.5, 1.5).
    v->pointerPos = {7, 3};
    YStr text;
    v->FormatStatus(text);
    // The real item pads a short fraction with spaces.
    EXPECT_EQ(Str(text), "  (3.5 ,1.5 )    : 30 x 25 ");
    auto* box = AddLine(v, 2, 4, 10, 8, YShape::kRect);
    // The current shape now supplies the numbers: from (2, 4) to (10, 8) is 8 by 4 pixels, shown
    // as [4,2] cells. The star comes from the modified flag set below.
    v->current = box;
    v->selectionState = 1;
    v->viewOptions |= YDBase::kViewModified;
    v->FormatStatus(text);
    EXPECT_EQ(Str(text).rfind("* (1", 0), 0u) << Str(text);
    EXPECT_NE(Str(text).find("[4,2]"), std::string::npos) << Str(text);
    v->SetTool(YPBox::kToolPencil, 0);
    v->FormatStatus(text);
    EXPECT_EQ(Str(text).find("("), 2u);
    // Another tool shows whole numbers, although the cell size is unchanged.
    EXPECT_EQ(Str(text).find("."), std::string::npos);
}

TEST_F(LineDrawTest, KindAttributesFollowTheColourAndCreateImageEmptiesTheSet) {
    YPBoxV* v = MakeLines();
    YShape* a = AddLine(v, 1, 1, 9, 1);
    YShape* b = AddLine(v, 1, 3, 9, 3);
    a->colour = 0xFF;
    // The colour 0xFF picks the lines to change. The second line has another colour and keeps its
    // kind 0.
    v->SetKindAttributes(0xFF, 4, 7, 3);
    EXPECT_EQ(a->lineKind, 4);
    EXPECT_EQ(a->pattern, 7);
    EXPECT_EQ(a->dashPeriod, 3);
    EXPECT_EQ(b->lineKind, 0);
    EXPECT_FALSE(v->SelectShapeLayer(1, 1));
    EXPECT_EQ(v->GetShapeLayerId(), 0);
    EXPECT_EQ(v->GetShapeSet(), &v->shapes);
    EXPECT_TRUE(v->CreateImage(20, 20, 24));
    EXPECT_EQ(v->shapes.Count(), 0);
    // The id counter restarts along with the emptied set, so the next line gets id 1 again.
    EXPECT_EQ(v->shapes.nextId, 1);
    // Without the layers option the size comes from ownSize and not from the image just created.
    v->viewOptions &= ~YDBase::kViewLayers;
    v->ownSize = {7, 9};
    EXPECT_EQ(v->GetImageSize().width, 7);
}

} // namespace
} // namespace editviewtest

namespace editviewtest {
namespace {

TEST_F(LineDrawTest, AScrollRebuildsTheLastLinesHandlesWhereTheLineNowShows) {
    YPBoxV* v = MakeLines();
    // An image of 200 x 150 at this zoom is wider than the view, which gives the horizontal bar
    // needed below.
    ASSERT_TRUE(v->CreateImage(200, 150, 24));
    v->ImageReplaced(true);
    v->SetZoom(kZoom);
    v->SetTool(YPBoxV::kToolDrawLine, 0);
    v->lineFlags |= YPBoxV::kLineContinue;
    Gesture(v, P(20, 10), P(30, 10));
    ASSERT_EQ(v->handles.GetCount(), 2);
    EXPECT_EQ(v->handles.GetAt(1)->left, 80 - 3);
    ASSERT_NE(v->HBar(), nullptr);
    v->HBar()->SetPos(10, true);
    Pump();
    int x = 0, y = 0;
    v->GetScrollPos(&x, &y);
    ASSERT_EQ(x, 10);
    ASSERT_EQ(v->handles.GetCount(), 2);
    // Image x 20 now shows at (20 - 10) * 4 = 40, and the end at (30 - 10) * 4 = 80. Handles left
    // at their old places would not catch the press that follows.
    EXPECT_EQ(v->handles.GetAt(1)->left, 40 - 3);
    EXPECT_EQ(v->handles.GetAt(2)->left, 80 - 3);
    // A press on the moved end handle continues the line.
    Gesture(v, {80, 40}, {C(30), C(20)});
    EXPECT_EQ(v->shapes.Count(), 1);
    // The release at client C(30) is image x 30 + 10 = 40 under the scroll.
    EXPECT_EQ(v->shapes.GetAt(1)->LastPoint().x, 40);
}

TEST_F(LineDrawTest, APaintKeepsTheShadedFlagOfTheOwnerAndClearsTheFrameMode) {
    YPBoxV* v = MakeLines();
    AddLine(v, 5, 5, 40, 30)->width = 3;
    const auto shown = [v] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                pixels.push_back(yplat::headless::ReadPixel(v->Handle(), x, y));
        return pixels;
    };
    v->Redraw();
    const std::vector<COLORREF> plain = shown();
    // Two bits go in: the owner's shaded flag has to outlast the paint, while the bit 1 has to be
    // cleared by it.
    v->drawParams.flags = YShape_DrawParams::kShaded | 1;
    v->Redraw();
    EXPECT_EQ(v->drawParams.flags, YShape_DrawParams::kShaded);
    EXPECT_FALSE(shown() == plain) << "the line drawn as a thread line";
    v->drawParams.flags = 0;
    v->Redraw();
    // Back without the flag the pixels equal the first paint, so shading leaves nothing behind in
    // the view.
    EXPECT_TRUE(shown() == plain);
}

} // namespace
} // namespace editviewtest
