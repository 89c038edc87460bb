// Lines kept on the chart: a move's offset stops where the box meets an edge,
// a pasted set is placed inside and leaves out what cannot lie in it; on the
// view, arrow runs and drags against each edge, and pastes into a smaller picture.
#include "tests/imaging/ypboxv_edit_fixture.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editviewtest {
namespace {

const YDRect kArea{0, 0, 40, 30};

struct OffsetCase {
    const char* name;
    YDRect box;
    YDPoint move, kept;
};

TEST(LineEdges, AMoveStopsWhereTheBoxMeetsTheEdge) {
    const OffsetCase cases[] = {
        {"inside", {5, 5, 15, 9}, {3, -2}, {3, -2}},
        {"to the left edge", {5, 5, 15, 9}, {-8, 0}, {-5, 0}},
        {"to the top edge", {5, 5, 15, 9}, {0, -8}, {0, -5}},
        {"to the right edge", {5, 5, 15, 9}, {30, 0}, {25, 0}},
        {"to the bottom edge", {5, 5, 15, 9}, {0, 30}, {0, 21}},
        {"into a corner", {5, 5, 15, 9}, {-9, 40}, {-5, 21}},
        {"on the edge already", {0, 0, 10, 4}, {-1, -1}, {0, 0}},
        {"the whole area", {0, 0, 40, 30}, {1, 1}, {0, 0}},
        {"past an edge, not further", {-4, 2, 6, 8}, {-2, 0}, {0, 0}},
        {"past an edge, back in", {-4, 2, 6, 8}, {3, 0}, {3, 0}},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const YDPoint d = YShape_OffsetInside(c.box, kArea, c.move.x, c.move.y);
        EXPECT_DOUBLE_EQ(d.x, c.kept.x);
        EXPECT_DOUBLE_EQ(d.y, c.kept.y);
    }
}

YShape* Line(YShapeSet& set, double x0, double y0, double x1, double y1) {
    auto* s = new YShape;
    double frame[6];
    YShapeFrame_FromRect(x0, y0, x1, y1, frame);
    s->Reset(YShape::kLine, frame);
    EXPECT_TRUE(set.Add(s));
    return s;
}

std::vector<std::string> Boxes(const YShapeSet& set) {
    std::vector<std::string> out;
    for (int i = 1; i <= set.Count(); ++i) {
        const YDRect b = YShape_Bounds(*set.GetAt(i));
        out.push_back(std::to_string(static_cast<int>(b.x1)) + "," +
                      std::to_string(static_cast<int>(b.y1)) + "-" +
                      std::to_string(static_cast<int>(b.x2)) + "," +
                      std::to_string(static_cast<int>(b.y2)));
    }
    return out;
}

struct PlaceCase {
    const char* name;
    std::vector<YDRect> lines;
    std::vector<std::string> placed;
};

TEST(LineEdges, APastedSetIsPlacedInsideAndLeavesOutWhatCannotLieThere) {
    const PlaceCase cases[] = {
        {"inside stays", {{2, 3, 12, 3}, {4, 5, 4, 9}}, {"2,3-12,3", "4,5-4,9"}},
        {"past the right and bottom, moved back",
         {{35, 26, 45, 26}, {37, 28, 37, 32}},
         {"30,24-40,24", "32,26-32,30"}},
        {"past the left and top, moved in", {{-5, -2, 5, -2}}, {"0,0-10,0"}},
        // The top-left stays inside; what reaches past the right or bottom is left out.
        {"larger than the area",
         {{10, 10, 20, 10}, {40, 20, 44, 24}, {60, 12, 62, 14}, {10, 30, 10, 50}},
         {"0,0-10,0", "30,10-34,14"}},
        {"a line longer than the area", {{0, 0, 50, 0}}, {}},
        {"nothing", {}, {}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        YShapeSet set;
        for (const YDRect& r : c.lines)
            Line(set, r.x1, r.y1, r.x2, r.y2);
        EXPECT_EQ(YShapeSet_PlaceInside(set, kArea), static_cast<int>(c.placed.size()));
        EXPECT_EQ(Boxes(set), c.placed);
    }
}

// The view's picture is 40 x 30 at unit scale 1: its chart area in vector units is kArea.
class LineEdgeViewTest : public LineEditTest {
protected:
    // Line (5, 5)-(15, 5), selected, arrow steps of 2 by 3.
    YPBoxV* MakeEdgeView() {
        YPBoxV* v = MakeLineView(40, 30);
        v->SetVectorGridStep(2.0, 3.0);
        AddLine(v, 5, 5, 15, 5);
        Select(v, {1});
        AllCodes();
        return v;
    }
    static std::string Box(YPBoxV* v) { return Boxes(v->shapes).front(); }
};

struct EdgeCase {
    const char* name;
    std::uint32_t key;
    int presses;
    const char* box; // the line's box after the presses
};

// Each run ends at the edge: one step, Undo takes it back whole; presses at the
// edge itself move nothing.
TEST_F(LineEdgeViewTest, ArrowRunsStopAtEachEdge) {
    const EdgeCase cases[] = {
        {"Left", VK_LEFT, 4, "0,5-10,5"},
        {"Up", VK_UP, 3, "5,0-15,0"},
        {"Right", VK_RIGHT, 14, "30,5-40,5"},
        {"Down", VK_DOWN, 10, "5,30-15,30"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        YPBoxV* v = MakeEdgeView();
        ASSERT_EQ(v->ChartArea().x2, kArea.x2);
        ASSERT_EQ(v->ChartArea().y2, kArea.y2);
        for (int i = 0; i < c.presses; ++i)
            KeyDown(v, c.key);
        EXPECT_EQ(Box(v), c.box);
        EXPECT_EQ(v->undoList.GetCount(), 1) << "one step";
        v->Undo();
        EXPECT_EQ(Box(v), "5,5-15,5");
    }
}

// The pointer goes on past the edge and the line stays there; coming back, it
// follows again from the point where it stopped.
TEST_F(LineEdgeViewTest, DragsStopAtEachEdge) {
    struct DragCase {
        const char* name;
        YDPoint to;
        const char* box;
    };
    const DragCase cases[] = {
        {"left", {-20, 5}, "0,5-10,5"},
        {"up", {10, -20}, "5,0-15,0"},
        {"right", {60, 5}, "30,5-40,5"},
        {"down", {10, 45}, "5,30-15,30"},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        YPBoxV* v = MakeEdgeView();
        Hover(v, 10, 5);
        Down(v, 10, 5);
        Drag(v, 10, 5);
        Drag(v, (10 + c.to.x) / 2, (5 + c.to.y) / 2);
        Drag(v, c.to.x, c.to.y);
        EXPECT_EQ(Box(v), c.box) << "while dragged";
        Up(v, c.to.x, c.to.y);
        EXPECT_EQ(Box(v), c.box);
        EXPECT_EQ(v->undoList.GetCount(), 1);
        v->Undo();
        EXPECT_EQ(Box(v), "5,5-15,5");
    }
    YPBoxV* v = MakeEdgeView();
    Hover(v, 10, 5);
    Down(v, 10, 5);
    Drag(v, 10, 5);
    Drag(v, 10, -6); // stopped at the top edge, 5 up
    Drag(v, 10, 2);  // 2 down from the point where it stopped
    Up(v, 10, 2);
    EXPECT_EQ(Box(v), "5,2-15,2");
}

// Lines copied from a larger picture, pasted into the 40 x 30 one at the
// context-menu point: placed inside, what cannot lie there left out, one step.
TEST_F(LineEdgeViewTest, APasteIntoASmallerPictureKeepsEveryLineInside) {
    YPBoxV* big = MakeLineView(200, 150);
    AddLine(big, 10, 10, 20, 10);
    AddLine(big, 30, 20, 34, 24);
    AddLine(big, 90, 90, 95, 95);
    Select(big, {1, 2, 3});
    KeyDown(big, 'C', YKey::kCtrl);
    struct PasteCase {
        const char* name;
        YPoint at; // the context-menu point, in picture pixels
        std::vector<std::string> placed;
    };
    const PasteCase cases[] = {
        {"at the top-left", {0, 0}, {"0,0-10,0", "20,10-24,14"}},
        {"near the bottom-right", {30, 25}, {"0,0-10,0", "20,10-24,14"}},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        YPBoxV* v = MakeLineView(40, 30);
        v->contextPoint = {Cx(c.at.x), Cx(c.at.y)};
        v->paint |= YDBase::kPaintAtMenuPoint;
        v->PasteLines();
        EXPECT_EQ(Boxes(v->shapes), c.placed);
        EXPECT_EQ(Selected(v), (std::vector<int>{1, 2}));
        EXPECT_EQ(v->undoList.GetCount(), 1) << "one step";
        v->Undo();
        EXPECT_EQ(v->shapes.Count(), 0);
        v->Redo();
        EXPECT_EQ(Boxes(v->shapes), c.placed);
    }
    // Two lines that fit, pasted near the bottom-right: moved back inside whole.
    big->DeselectAll();
    Select(big, {1, 2});
    KeyDown(big, 'C', YKey::kCtrl);
    YPBoxV* v = MakeLineView(40, 30);
    v->contextPoint = {Cx(35), Cx(28)};
    v->paint |= YDBase::kPaintAtMenuPoint;
    v->PasteLines();
    EXPECT_EQ(Boxes(v->shapes), (std::vector<std::string>{"16,16-26,16", "36,26-40,30"}));
}

// A set that cannot lie on the picture at all pastes nothing and records nothing.
TEST_F(LineEdgeViewTest, APasteOfNothingThatFitsRecordsNothing) {
    YPBoxV* big = MakeLineView(200, 150);
    AddLine(big, 10, 10, 90, 10);
    Select(big, {1});
    KeyDown(big, 'C', YKey::kCtrl);
    YPBoxV* v = MakeLineView(40, 30);
    AllCodes();
    v->PasteLines();
    EXPECT_EQ(v->shapes.Count(), 0);
    EXPECT_EQ(v->undoList.GetCount(), 0);
    for (const int code : AllCodes())
        EXPECT_TRUE(code == YPBoxV::kCodeNoLines) << code;
}

// Ctrl+C, X and V are the view's in every tool and stop there; outside the
// line tool a block of lines pastes too.
TEST_F(LineEdgeViewTest, TheClipboardKeysStopAtTheViewInEveryTool) {
    YPBoxV* v = MakeEdgeView();
    v->viewOptions |= YDBase::kViewClipboard;
    KeyDown(v, 'C', YKey::kCtrl);
    v->SetTool(YPBox::kToolPencil, 0);
    YKey key;
    key.key = 'V';
    key.modifiers = YKey::kCtrl;
    bool stop = false;
    v->OnKeyDown(key, &stop);
    EXPECT_TRUE(stop);
    EXPECT_EQ(v->shapes.Count(), 2) << "pasted";
    EXPECT_EQ(v->GetShownTool(), YPBoxV::kToolSelectLines);
}

} // namespace
} // namespace editviewtest
