// Lines end on the picture: a segment cut where it leaves an area, a line or a
// kind dragged without its template and released past each edge, a template
// clicked at each edge, and handle drags of a line, a side and the selection
// box (scaling and turning the lines round) past the edges.
#include "tests/imaging/ypboxv_edit_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

const YDRect kArea{0, 0, 40, 30};

TEST(LineCut, ASegmentIsCutWhereItLeavesTheArea) {
    struct Case {
        const char* name;
        YDPoint a, b;
        bool kept;
        YDPoint ka, kb;
    };
    const Case cases[] = {
        {"inside", {2, 3}, {12, 9}, true, {2, 3}, {12, 9}},
        {"along the left edge", {0, 3}, {0, 9}, true, {0, 3}, {0, 9}},
        {"out to the right", {30, 27}, {50, 17}, true, {30, 27}, {40, 22}},
        {"out to the left", {30, 27}, {-10, 7}, true, {30, 27}, {0, 12}},
        {"out above", {30, 27}, {20, -13}, true, {30, 27}, {23.25, 0}},
        {"out below", {30, 27}, {35, 37}, true, {30, 27}, {31.5, 30}},
        {"in from the left", {-10, 7}, {30, 27}, true, {0, 12}, {30, 27}},
        {"across, both ends out", {-10, 15}, {50, 15}, true, {0, 15}, {40, 15}},
        {"past the area", {-10, 40}, {50, 35}, false, {}, {}},
        {"touching a corner from outside", {-5, 5}, {0, 0}, false, {}, {}},
        {"a point inside", {4, 4}, {4, 4}, true, {4, 4}, {4, 4}},
        {"a point outside", {44, 4}, {44, 4}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YDPoint a = c.a, b = c.b;
        ASSERT_EQ(YShape_ClipSegment(a, b, kArea), c.kept);
        if (!c.kept) continue;
        EXPECT_DOUBLE_EQ(a.x, c.ka.x);
        EXPECT_DOUBLE_EQ(a.y, c.ka.y);
        EXPECT_DOUBLE_EQ(b.x, c.kb.x);
        EXPECT_DOUBLE_EQ(b.y, c.kb.y);
    }
}

// A frame keeps its direction and, skewed, its shape: its axes shrink together.
TEST(LineCut, AFrameIsCutAlongItsDiagonal) {
    struct Case {
        const char* name;
        double frame[6];
        bool kept;
        double cut[6];
    };
    const Case cases[] = {
        {"drawn backwards", {30, 27, -40, 0, 0, -20}, true, {30, 27, -30, 0, 0, -15}},
        {"skewed", {30, 10, 16, 4, 4, 16}, true, {30, 10, 8, 2, 2, 8}},
        {"wholly outside", {45, 10, 5, 0, 0, 5}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double f[6];
        std::copy(c.frame, c.frame + 6, f);
        ASSERT_EQ(YShapeFrame_CutToArea(f, kArea), c.kept);
        if (!c.kept) continue;
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(f[i], c.cut[i], 1e-12) << i;
    }
}

// The start and end of a shape's frame.
std::vector<double> Ends(const YShape& s) {
    return {s.frame[0], s.frame[1], s.frame[0] + s.frame[2], s.frame[1] + s.frame[5]};
}

void ExpectEnds(const YShape& s, const std::vector<double>& want) {
    const std::vector<double> held = Ends(s);
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(held[i], want[i], 1e-9) << "coordinate " << i;
}

void ExpectOnArea(const YShapeSet& set, const YDRect& area) {
    for (int i = 1; i <= set.Count(); ++i) {
        const YDRect b = YShape_Bounds(*set.GetAt(i));
        EXPECT_TRUE(b.x1 >= area.x1 && b.y1 >= area.y1 && b.x2 <= area.x2 && b.y2 <= area.y2)
            << "shape " << i << " reaches (" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2
            << ")";
    }
}

class LineOnChartTest : public LineEditTest {
protected:
    YPBoxV* MakeDrawView(int lineType) {
        YPBoxV* v = MakeLineView(40, 30);
        v->SetTool(YPBoxV::kToolDrawLine, 0);
        v->SetLineType(lineType);
        v->lineKind = 1;
        return v;
    }
    // The square's centre of a handle: of a shape's (position) or of the box (-1).
    static YPoint HandlePoint(YPBoxV* v, int position, int number) {
        for (int i = 1; i <= v->handles.GetCount(); ++i) {
            const YShape_Sels* h = v->handles.GetAt(i);
            if (h->shapePos == position && h->number == number)
                return {(h->left + h->right) / 2, (h->top + h->bottom) / 2};
        }
        ADD_FAILURE() << "no handle " << number << " of " << position;
        return {};
    }
    // A drag of a handle to a picture point.
    static void DragHandleTo(YPBoxV* v, YPoint handle, double x, double y) {
        v->OnMouseMove(MouseAt(handle.x, handle.y, YMouseEvent::kNone, 0));
        v->OnButtonDown(MouseAt(handle.x, handle.y, YMouseEvent::kEventLeft, YMouseEvent::kLeft));
        v->OnMouseMove(MouseAt(handle.x + 2, handle.y + 2, YMouseEvent::kNone, YMouseEvent::kLeft));
        Drag(v, x, y);
        Up(v, x, y);
    }
};

struct ReleaseCase {
    const char* name;
    double x, y;             // where the drag from (30, 27) is released
    std::vector<double> end; // the stored start and end
};

const ReleaseCase kReleases[] = {
    {"Left", -10, 7, {30, 27, 0, 12}},
    {"Right", 50, 17, {30, 27, 40, 22}},
    {"Above", 20, -13, {30, 27, 23.25, 0}},
    {"Below", 35, 37, {30, 27, 31.5, 30}},
};

// A line, and a kind dragged without its template, released past each edge: cut
// where it meets the edge, its direction kept, one step; the feedback shows it so.
TEST_F(LineOnChartTest, ALineReleasedPastAnEdgeEndsOnIt) {
    for (const int type : {YShape::kLine, YShape::kPolyline})
        for (const ReleaseCase& c : kReleases) {
            SCOPED_TRACE(std::string(c.name) + (type == YShape::kLine ? " line" : " kind"));
            YPBoxV* v = MakeDrawView(type);
            Hover(v, 30, 27);
            Down(v, 30, 27);
            Drag(v, 30, 27);
            Drag(v, c.x, c.y);
            ASSERT_NE(v->current, nullptr);
            ExpectEnds(*v->current, c.end);
            Up(v, c.x, c.y);
            ASSERT_EQ(v->shapes.Count(), 1);
            EXPECT_EQ(v->shapes.GetAt(1)->type, type);
            ExpectEnds(*v->shapes.GetAt(1), c.end);
            EXPECT_EQ(v->undoList.GetCount(), 1);
            v->Undo();
            EXPECT_EQ(v->shapes.Count(), 0);
            v->Redo();
            ExpectEnds(*v->shapes.GetAt(1), c.end);
        }
}

// Pressed on the edge and dragged away from the picture: nothing of it lies on
// the picture, and nothing is drawn or recorded.
TEST_F(LineOnChartTest, ALineWithOnlyItsStartOnThePictureIsNotDrawn) {
    YPBoxV* v = MakeDrawView(YShape::kLine);
    Gesture(v, 0, 10, -8, 12);
    EXPECT_EQ(v->shapes.Count(), 0);
    EXPECT_EQ(v->undoList.GetCount(), 0);
}

// A template three half cells each way about its grid point stops at each edge
// as a move does; one larger than the picture places nothing.
TEST_F(LineOnChartTest, ATemplateClickedAtAnEdgeLiesOnThePicture) {
    struct Case {
        const char* name;
        double x, y;
        std::vector<double> frame;
    };
    const Case cases[] = {
        {"left", 0.5, 15.5, {0, 13.5, 3, 16.5}},
        {"top", 20.5, 0.5, {18.5, 0, 21.5, 3}},
        {"right", 39.5, 15.5, {37, 13.5, 40, 16.5}},
        {"bottom", 20.5, 29.5, {18.5, 27, 21.5, 30}},
        {"top-left corner", 0.5, 0.5, {0, 0, 3, 3}},
        {"inside", 20.5, 15.5, {18.5, 13.5, 21.5, 16.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YPBoxV* v = MakeDrawView(YShape::kPolyline);
        v->templateHalfX = v->templateHalfY = 3.0;
        v->PrepareLineTemplate();
        Hover(v, c.x, c.y);
        ASSERT_NE(v->templateShape, nullptr);
        ExpectEnds(*v->templateShape, c.frame);
        Down(v, c.x, c.y);
        Up(v, c.x, c.y);
        ASSERT_EQ(v->shapes.Count(), 1);
        ExpectEnds(*v->shapes.GetAt(1), c.frame);
    }
    YPBoxV* v = MakeLineView(2, 2);
    v->SetTool(YPBoxV::kToolDrawLine, 0);
    v->SetLineType(YShape::kPolyline);
    v->templateHalfX = v->templateHalfY = 3.0;
    v->PrepareLineTemplate();
    Hover(v, 1, 1);
    Down(v, 1, 1);
    Up(v, 1, 1);
    EXPECT_EQ(v->shapes.Count(), 0);
    EXPECT_EQ(v->undoList.GetCount(), 0);
}

// The end handle of a line dragged past the right edge: cut there, its start
// and direction kept; dragged back in, it follows the pointer again.
TEST_F(LineOnChartTest, ALinesHandleDraggedPastAnEdgeCutsItThere) {
    YPBoxV* v = MakeLineView(40, 30);
    AddLine(v, 5, 5, 15, 5);
    Select(v, {1});
    DragHandleTo(v, HandlePoint(v, 1, 2), 60, 15);
    ExpectEnds(*v->shapes.GetAt(1), (std::vector<double>{5, 5, 40, 5 + 10 * 35.0 / 55}));
    EXPECT_EQ(v->undoList.GetCount(), 1);
    DragHandleTo(v, HandlePoint(v, 1, 2), 30, 20);
    ExpectEnds(*v->shapes.GetAt(1), (std::vector<double>{5, 5, 30, 20}));
}

// A rectangle's right side dragged past the right edge stops at the edge.
TEST_F(LineOnChartTest, ASideHandleStopsAtTheEdge) {
    YPBoxV* v = MakeLineView(40, 30);
    auto* rect = new YShape;
    double frame[6];
    YShapeFrame_FromRect(10, 10, 20, 20, frame);
    rect->Reset(YShape::kRect, frame);
    ASSERT_TRUE(v->shapes.Add(rect));
    v->RefreshShapeCopy();
    Select(v, {1});
    DragHandleTo(v, HandlePoint(v, 1, 8), 60, 15);
    ExpectEnds(*v->shapes.GetAt(1), (std::vector<double>{10, 10, 40, 20}));
}

// The selection box scaled past the bottom-right corner, and turned round past
// the top-left one: the lines stay on the picture, reaching the edges they met.
TEST_F(LineOnChartTest, TheSelectionBoxScalesAndTurnsTheLinesOnThePicture) {
    struct Case {
        const char* name;
        double x, y;
    };
    for (const Case& c : {Case{"scaled", 70, 55}, Case{"turned round", -30, -25}}) {
        SCOPED_TRACE(c.name);
        YPBoxV* v = MakeLineView(40, 30);
        AddLine(v, 10, 10, 20, 10);
        AddLine(v, 10, 14, 20, 18);
        Select(v, {1, 2});
        DragHandleTo(v, HandlePoint(v, -1, 2), c.x, c.y);
        ExpectOnArea(v->shapes, kArea);
        const YDRect box = YShapeSet_SelectionBounds(v->shapes);
        if (c.x > 0) {
            EXPECT_GT(box.x2, 35.0) << "scaled up";
            EXPECT_GT(box.y2, 25.0) << "scaled up";
        } else {
            EXPECT_LT(box.x1, 1.0);
            EXPECT_LT(box.y1, 3.0);
            EXPECT_LT(v->shapes.GetAt(1)->frame[2], 0.0) << "turned round";
        }
        v->Undo();
        ExpectEnds(*v->shapes.GetAt(1), (std::vector<double>{10, 10, 20, 10}));
    }
}

} // namespace
} // namespace editviewtest
