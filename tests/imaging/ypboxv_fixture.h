// A line-layer view on the headless desktop at zoom 4 over a 60 x 50 picture,
// undo recording on, with pointer helpers in picture pixels or view pixels.
#pragma once

#include "imaging/ypboxv.h"
#include "tests/imaging/editview_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace editviewtest {

// A line from (x0, y0) to (x1, y1) in picture pixels, added to the set.
inline YShape* AddLine(YPBoxV* v, double x0, double y0, double x1, double y1,
                       int type = YShape::kLine) {
    auto* s = new YShape;
    double f[6];
    YShapeFrame_FromRect(x0, y0, x1, y1, f);
    s->Reset(type, f);
    EXPECT_TRUE(v->shapes.Add(s));
    return s;
}

class LineViewTest : public EditViewTest {
protected:
    static constexpr int kZoom = 4;

    YPBoxV* MakeLines(int tool = YPBoxV::kToolDrawLine) {
        YPBoxV* v = Keep(new YPBoxV);
        EXPECT_TRUE(OpenView(v, dlg_, {0, 0, 299, 249}, 60, 50));
        v->SetZoom(kZoom);
        v->ResetUndo();
        v->SetTool(tool, 0);
        Pump();
        TakeCommands();
        return v;
    }
    // The client point at the centre of picture pixel (x, y).
    static int C(int x) { return x * kZoom + 1; }
    // Pointer events at client points.
    static void Hover(YPBoxV* v, int x, int y, std::uint16_t keys = 0) {
        v->OnMouseMove(MouseAt(x, y, YMouseEvent::kNone, 0, keys));
    }
    static void Down(YPBoxV* v, int x, int y, std::uint16_t keys = 0, bool right = false) {
        v->OnButtonDown(MouseAt(x, y, right ? YMouseEvent::kEventRight : YMouseEvent::kEventLeft,
                                right ? YMouseEvent::kRight : YMouseEvent::kLeft, keys));
    }
    static void Drag(YPBoxV* v, int x, int y, std::uint16_t keys = 0) {
        v->OnMouseMove(MouseAt(x, y, YMouseEvent::kNone, YMouseEvent::kLeft, keys));
    }
    static void Up(YPBoxV* v, int x, int y, std::uint16_t keys = 0, bool right = false) {
        v->OnButtonUp(
            MouseAt(x, y, right ? YMouseEvent::kEventRight : YMouseEvent::kEventLeft, 0, keys));
    }
    // Hover, press, drag in steps and release, all at client points.
    static void Gesture(YPBoxV* v, YPoint from, YPoint to, std::uint16_t keys = 0) {
        Hover(v, from.x, from.y, keys);
        Down(v, from.x, from.y, keys);
        for (int i = 1; i <= 4; ++i)
            Drag(v, from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4, keys);
        Up(v, to.x, to.y, keys);
    }
    // The codes sent at once, then those posted.
    std::vector<int> Sent() { return Codes(); }
    std::vector<int> Posted() {
        Pump();
        return Codes();
    }
    static std::vector<double> Frame(const YShape* s) {
        return std::vector<double>(s->frame, s->frame + 6);
    }
    static void Esc(YPBoxV* v) {
        YKey key;
        key.key = VK_ESCAPE;
        bool stop = false;
        v->OnKeyDown(key, &stop);
    }
    static int UndoCount(YPBoxV* v) { return v->undoList.GetCount(); }
    static int RedoCount(YPBoxV* v) { return v->redoList.GetCount(); }
};

} // namespace editviewtest
