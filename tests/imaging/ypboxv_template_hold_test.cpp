// The template after an Undo or Redo: with the pointer left where it placed a
// stitch, the template is not drawn (it would show the undone stitch) until
// the pointer moves from there.
#include "platform/headless.h"
#include "tests/imaging/ypboxv_fixture.h"

#include <gtest/gtest.h>

namespace editviewtest {
namespace {

class TemplateHoldTest : public LineViewTest {
protected:
    static constexpr COLORREF kThread = RGB(200, 20, 40);
    // The point template (line kind 5) in the thread colour.
    YPBoxV* MakeStamp() {
        YPBoxV* v = MakeLines();
        v->SetLineType(YShape::kPolyline);
        v->lineKind = 5;
        v->SetLineColour(kThread);
        v->PrepareLineTemplate();
        return v;
    }
    // The pointer onto a client point, as the desktop moves it.
    static void PointTo(YPBoxV* v, int x, int y) {
        POINT at{x, y};
        ClientToScreen(v->Handle(), &at);
        yplat::headless::MoveMouse(at.x, at.y);
    }
    // The client pixels of the thread colour.
    int Shown(YPBoxV* v) {
        Pump();
        const YRect r = v->GetClientRect();
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += yplat::headless::ReadPixel(v->Handle(), x, y) == kThread;
        return n;
    }
};

TEST_F(TemplateHoldTest, NotDrawnAfterAnUndoOrRedoUntilThePointerMoves) {
    YPBoxV* v = MakeStamp();
    PointTo(v, C(20), C(20));
    const int one = Shown(v);
    ASSERT_GE(one, 4) << "the template under the pointer";
    yplat::headless::PressButton(0);
    yplat::headless::ReleaseButton(0);
    Pump();
    ASSERT_EQ(v->shapes.Count(), 1);
    EXPECT_GE(Shown(v), one) << "the placed stitch, the template on it";
    v->Undo();
    ASSERT_EQ(v->shapes.Count(), 0);
    EXPECT_EQ(Shown(v), 0) << "nothing after the Undo";
    PointTo(v, C(20), C(20));
    EXPECT_EQ(Shown(v), 0) << "a move to where the pointer is moves nothing";
    PointTo(v, C(20) + 1, C(20));
    EXPECT_EQ(Shown(v), one) << "the template follows the pointer again";
    v->Redo();
    ASSERT_EQ(v->shapes.Count(), 1);
    EXPECT_EQ(Shown(v), one) << "the stitch redone, no template beside it";
    PointTo(v, C(40), C(40));
    EXPECT_GE(Shown(v), 2 * one) << "the stitch and the template";
}

} // namespace
} // namespace editviewtest
