// The rulers and strip the window shows after pointer moves, zooms, scrolls
// and repaints, drawn by what changed, against a whole redraw.
#include "editview_fixture.h"

#include "platform/headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

// Takes one view through a chain of changes and after each compares the window's strip and ruler
// bands, pixel by pixel, with DrawRulers painting them all on a separate canvas. The view carries
// over from step to step, so each starts from what the steps before left on screen, and their
// order is part of the test. The second test uses pointer moves alone and calls no drawing method
// after them.
struct Step {
    const char* name;
    std::function<void(YDBase*)> run;
};

// Pixels of the strip and bands where the window (inside its margins) differs
// from a whole redraw.
int DifferFromWhole(YDBase* v, std::string* first) {
    // DrawRulers fills these during RenderView, so they can be read only afterwards. Their right
    // and bottom edges are inclusive.
    YRect rects[3];
    const auto whole = RenderView(
        v, [&](YDC* dc) { v->DrawRulers(dc, &rects[0], &rects[1], &rects[2]); }, kUnpainted);
    int differ = 0;
    for (const YRect& r : rects)
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                // The window is read with its margins while the canvas begins inside them, hence
                // the offset.
                const COLORREF shown = yplat::headless::ReadPixel(v->Handle(), x + v->MarginLeft(),
                                                                  y + v->MarginTop());
                if (shown == whole->GetColor(x, y)) continue;
                // The count is tested before it goes up, so only the first difference leaves its
                // position.
                if (differ++ == 0) *first = std::to_string(x) + "," + std::to_string(y);
            }
    return differ;
}

TEST_F(EditViewTest, RulersDrawnByWhatChangedMatchAWholeRedraw) {
    YDBase* v = MakeView(320, 240, 2, 120, 90, 2);
    v->behaviour |= YDBase::kBehCentreArrow;
    // Gives the window a complete image for the steps to build on.
    v->Redraw();
    // The steps that only flip gridMarks ask for no repaint themselves, so the DrawRulersToWindow
    // call in the loop has to notice the change.
    const std::vector<Step> steps = {
        {"move", [](YDBase* w) { MoveTo(w, 60, 70); }},
        {"move one cell", [](YDBase* w) { MoveTo(w, 62, 70); }},
        {"move within the cell", [](YDBase* w) { MoveTo(w, 63, 70); }},
        {"move far", [](YDBase* w) { MoveTo(w, 250, 200); }},
        {"marks on", [](YDBase* w) { w->gridMarks |= YDBase::kMarkLines; }},
        {"move to the corner", [](YDBase* w) { MoveTo(w, 40, 40); }},
        {"move next to the left band", [](YDBase* w) { MoveTo(w, 34, 150); }},
        {"move next to the top band", [](YDBase* w) { MoveTo(w, 150, 37); }},
        {"zoom 4", [](YDBase* w) { w->SetZoom(4); }},
        {"move after the zoom", [](YDBase* w) { MoveTo(w, 100, 120); }},
        {"scroll right", [](YDBase* w) { w->SetHScrollPos(30); }},
        {"scroll down", [](YDBase* w) { w->SetVScrollPos(20); }},
        {"move after the scroll", [](YDBase* w) { MoveTo(w, 101, 121); }},
        {"picture repainted", [](YDBase* w) { w->RepaintRect(0, 0, 119, 89); }},
        {"move after the repaint", [](YDBase* w) { MoveTo(w, 200, 90); }},
        {"modified", [](YDBase* w) { w->RefreshView(true); }},
        {"marks off", [](YDBase* w) { w->gridMarks &= ~YDBase::kMarkLines; }},
        {"move off the picture", [](YDBase* w) { MoveTo(w, 5, 5); }},
        {"zoom 1.5", [](YDBase* w) { w->SetZoom(1.5); }},
        {"move at zoom 1.5", [](YDBase* w) { MoveTo(w, 77, 133); }},
        {"whole redraw", [](YDBase* w) { w->Redraw(); }},
        {"move back", [](YDBase* w) { MoveTo(w, 60, 70); }},
        {"not modified", [](YDBase* w) { w->RefreshView(false); }},
        {"zoom 1 centred",
         [](YDBase* w) {
             // Replaces only the centring field, so the behaviour bits outside the mask stay as
             // they are.
             w->behaviour = (w->behaviour & ~YDBase::kCentreMask) | (1 << YDBase::kCentreShift);
             w->SetZoom(1);
             w->Redraw();
         }},
        {"repainted whole while centred", [](YDBase* w) { w->Redraw(); }},
        {"move while centred", [](YDBase* w) { MoveTo(w, 150, 150); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run(v);
        v->DrawRulersToWindow();
        std::string first;
        EXPECT_EQ(DifferFromWhole(v, &first), 0) << "first at " << first;
    }
}

TEST_F(EditViewTest, StripDrawnByWhatChangedMatchesAWholeRedraw) {
    YDBase* v = MakeView(320, 240, 1, 120, 90, 2);
    v->Redraw();
    // The third point lies one pixel below the second. MoveTo alone has to bring the window up to
    // date here, as nothing else draws before the comparison.
    for (const YPoint p : {YPoint{60, 70}, YPoint{250, 200}, YPoint{250, 201}, YPoint{10, 30}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        MoveTo(v, p.x, p.y);
        std::string first;
        EXPECT_EQ(DifferFromWhole(v, &first), 0) << "first at " << first;
    }
}

} // namespace
} // namespace editviewtest
