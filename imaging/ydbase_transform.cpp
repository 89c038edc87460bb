// Flips and rotations of the selection: the selection becomes a floating set,
// its D colours and A values move into a result set, and the result is lifted
// back as the floating selection.
#include "imaging/ydbase.h"

#include <functional>

namespace {

bool HasPixels(const YDIB* plane) {
    return plane && plane->Bits();
}

} // namespace

// One transform of a view's selection.
struct YDBase_Transform {
    explicit YDBase_Transform(YDBase* v) : view(v) {}

    // Lifts a selected area and vacates it (chained to the commit that follows);
    // false when there is nothing to transform.
    bool Begin() {
        if (view->FrameMode() == 0 || !view->Record()) return false;
        rect = view->GetSelectionRect();
        width = rect.right - rect.left + 1;
        height = rect.bottom - rect.top + 1;
        if (width <= 1 && height <= 1) return false;
        // State 2 is a selection still lying in the picture: it is lifted here and goes on as
        // state 4, a floating one.
        if (view->selectionState == 2) {
            view->LiftSelection({});
            view->selectionState = 4;
            view->behaviour |= YDBase::kBehTransformLift;
        }
        // Tested after the lift, which may have produced no planes.
        if (!HasPixels(view->Record()->floating.D())) return false;
        view->FillFloatingTransparent();
        if (view->behaviour & YDBase::kBehTransformLift) {
            // The vacate step carries the chain flag, so undoing the later commit goes on to
            // restore the vacated area in the same Undo. PushRedoRect drops the flag again at the
            // end of that step.
            view->undoWord |= YDBase::kUndoChain;
            view->VacateSelection();
            view->behaviour &= ~YDBase::kBehTransformLift;
        }
        return true;
    }

    // Result pixel (to.x, to.y) of every source pixel of the selection.
    bool Move(int resultW, int resultH, const std::function<YPoint(int, int)>& to) {
        const YADIB& floating = view->Record()->floating;
        const YDIB* fa = floating.A();
        const YDIB* fb = floating.B();
        // Created apart from the floating set, which stays as it was when this fails.
        if (!result.Create(24, fa ? fa->BitsPerPixel() : 0, fb ? fb->BitsPerPixel() : 0, resultW,
                           resultH))
            return false;
        const YDIB* d = floating.D();
        const bool values = HasPixels(fa) && HasPixels(result.A());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const YPoint p = to(x, y);
                // The result's D plane is 24 bits whatever the source has, so colours are moved,
                // not raw pixel values; A keeps its depth and its values.
                result.D()->SetPixel(p.x, p.y, d->GetColor(x, y));
                if (values) result.A()->SetPixel(p.x, p.y, fa->GetPixel(x, y));
            }
        return true;
    }

    // The result becomes the floating selection.
    void End(bool turned) {
        // Kept until CommitFloatingSelection, where RecordAreaEdit names the step with it.
        view->transformLabel = turned ? "Area Rotated" : "Area Flipped";
        const YSize size = result.GetSize();
        if (turned) {
            const int c = view->CellSize();
            // The selection stores the corner cells' top-left pixels, so a cell is taken off: left
            // 16, width 48 and 16-pixel cells give right = 48.
            view->selection = {rect.left, rect.top, rect.left + size.width - c,
                               rect.top + size.height - c};
        }
        view->CreateFloating(size.width, size.height);
        view->LiftFloating(result, view->background[0], true, 0, 0, size.width - 1,
                           size.height - 1);
        view->selectionState = 4;
        view->viewOptions |= YDBase::kViewFloatingShown;
        view->behaviour |= YDBase::kBehLifted;
        const YSize picture = view->GetImageSize();
        if (picture.width > 0 && picture.height > 0) view->RefreshView(true);
        view->Redraw();
        result.Free();
    }

    YDBase* view;
    YRect rect{};
    int width = 0;
    int height = 0;
    YADIB result{true};
};

void YDBase_FlipSelection(YDBase* view, int direction) {
    if (direction != 0 && direction != 1) return;
    YDBase_Transform t(view);
    if (!t.Begin()) return;
    const int w = t.width, h = t.height;
    // Direction 0 mirrors top to bottom, 1 left to right; with h = 3 row 0 goes to row 2 and row 1
    // stays.
    const bool moved = direction == 0 ? t.Move(w, h,
                                               [h](int x, int y) {
                                                   return YPoint{x, h - 1 - y};
                                               })
                                      : t.Move(w, h, [w](int x, int y) {
                                            return YPoint{w - 1 - x, y};
                                        });
    if (moved) t.End(false);
}

void YDBase_RotateSelection(YDBase* view, int angle) {
    if (angle != 90 && angle != 180 && angle != 270) return;
    YDBase_Transform t(view);
    if (!t.Begin()) return;
    const int w = t.width, h = t.height;
    bool moved = false;
    // Clockwise, with width and height swapped: of a 3 by 2 selection the top-left pixel goes to
    // (1, 0), the right end of the first row in a 2 by 3 result.
    if (angle == 90) moved = t.Move(h, w, [h](int x, int y) { return YPoint{h - 1 - y, x}; });
    if (angle == 180)
        moved = t.Move(w, h, [w, h](int x, int y) { return YPoint{w - 1 - x, h - 1 - y}; });
    // The other way round: there the top-left pixel goes to (0, 2), the bottom-left corner.
    if (angle == 270) moved = t.Move(h, w, [w](int x, int y) { return YPoint{y, w - 1 - x}; });
    if (moved) t.End(true);
}
