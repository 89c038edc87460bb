// Selecting lines: the hit measure, click and rectangle selection, the
// selection frame with its handles, the selection codes and the line colour.
#include "imaging/ypboxv.h"

#include <algorithm>

namespace {

// Expects a normalized rectangle; with left and right swapped, d would shrink it.
YRect Grown(const YRect& r, int d) {
    return {r.left - d, r.top - d, r.right + d, r.bottom + d};
}

YShape* ShapeOf(YListNode* node) {
    return static_cast<YShape*>(node->item);
}

} // namespace

// ---- Hit measure -----------------------------------------------------------------------------

double YPBoxV::DistanceAt(const YShape& shape, YPoint p, const YRect* device) {
    // A given device rectangle replaces the shape's own, which lets the cursor test measure the
    // current shape on the selection frame. Start and end keep the direction of the rectangle, and
    // only frame.rect is normalized.
    const YRect r = device ? *device : FrameToClientRect(shape.frame);
    YShape_DeviceFrame frame;
    frame.start = {r.left, r.top};
    frame.end = {r.right, r.bottom};
    frame.rect = YRect_Normalized(r);
    const YShape_DrawParams params = HitParams();
    return shape.HitTest(params, frame, {static_cast<double>(p.x), static_cast<double>(p.y)});
}

// A coarse test ahead of the exact measure. The margin of 2 gives flat lines a height to hit: one
// at y 50 is tested from 48 to 52.
bool YPBoxV::NearShape(const YShape& shape, YPoint p) {
    return YRect_Contains(Grown(YRect_Normalized(FrameToClientRect(shape.frame)), 2), p);
}

double YPBoxV::SelectedDistance(YPoint p) {
    // Also the result when no selected line is near p.
    double best = kFarSelection;
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        const YShape& s = *ShapeOf(node);
        if (s.selected == 1 && NearShape(s, p)) best = std::min(best, DistanceAt(s, p));
    }
    return best;
}

// ---- Selecting -------------------------------------------------------------------------------

bool YPBoxV::ClickSelect(bool keep, bool deselectOnMiss, YPoint p) {
    // The nearest line wins, and at equal distance the one earlier in the list, since the
    // comparison is strict.
    double best = 1e10;
    YShape* hit = nullptr;
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        YShape* s = ShapeOf(node);
        // Without keep every mark is cleared during the walk, even if nothing is hit, so the
        // toggle below can only switch a line on. Switching off needs keep.
        if (!keep) s->selected = 0;
        if (!NearShape(*s, p)) continue;
        const double d = DistanceAt(*s, p);
        if (d < best) {
            best = d;
            hit = s;
        }
    }
    if (!hit || best > kNearLine) {
        if (deselectOnMiss) {
            DeselectAll();
            Redraw();
        }
        return false;
    }
    if (hit->selected) {
        hit->selected = 0;
        current = nullptr;
    } else {
        hit->selected = 1;
        current = hit;
    }
    // Must follow the change of mark, as it recounts the selection and rebuilds the handles. While
    // lines remain selected and ownsCurrent_ is not set, it also puts the selection box in place
    // of the current set above.
    UpdateSelectionFrame();
    Redraw();
    return true;
}

// Replaces the selection with the lines that lie wholly inside the band; touching it is not
// enough. Right and bottom allow one extra pixel: with a band ending at 100, a line ending at 101
// is taken and one at 102 is not.
bool YPBoxV::SelectInRect(int x0, int y0, int x1, int y1) {
    const YRect band = YRect_SetNormalized(x0, y0, x1, y1);
    bool any = false;
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        YShape* s = ShapeOf(node);
        s->selected = 0;
        const YRect r = YRect_Normalized(ShapeImageRect(*s));
        if (r.left >= band.left && r.top >= band.top && r.right <= band.right + 1 &&
            r.bottom <= band.bottom + 1) {
            s->selected = 1;
            any = true;
        }
    }
    if (!any) {
        DeselectAll();
        return false;
    }
    UpdateSelectionFrame();
    Redraw();
    return true;
}

void YPBoxV::DeselectAll() {
    bool any = false;
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        YShape* s = ShapeOf(node);
        any |= s->selected != 0;
        s->selected = 0;
    }
    // Read before the handles go. SelectInRect and ClickSelect may have cleared the marks already,
    // and then the handles alone show that a selection existed and its end must be reported.
    const bool hadHandles = handles.GetCount() > 0;
    handles.RemoveAll();
    selectedCount = 0;
    selectionClient[1] = selectionClient[2] = {};
    if (!ownsCurrent_) current = nullptr;
    referenceRect = {};
    if (!any && !hadHandles) return;
    Redraw();
    NotifySelectionState(false);
}

// Derives count, bounds, box and handles from the selected marks, so it has to run after marks or
// frames change. With nothing selected it resets only the handles and the count, then reports the
// empty state.
void YPBoxV::UpdateSelectionFrame() {
    handles.RemoveAll();
    selectedCount = 0;
    int n = 0;
    YRect u{};
    YDRect bounds{};
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        const YShape& s = *ShapeOf(node);
        if (s.selected != 1) continue;
        const YRect r = YRect_Normalized(FrameToClientRect(s.frame));
        const double* f = s.frame;
        const YDRect b{std::min(f[0], f[0] + f[2]), std::min(f[1], f[1] + f[5]),
                       std::max(f[0], f[0] + f[2]), std::max(f[1], f[1] + f[5])};
        // The first line is taken unconditionally because u starts at zero. Each vector bound
        // comes from the line that sets the matching view side: after a left of 40, one of 25
        // replaces both u.left and bounds.x1.
        if (n == 0 || r.left < u.left) u.left = r.left, bounds.x1 = b.x1;
        if (n == 0 || r.top < u.top) u.top = r.top, bounds.y1 = b.y1;
        if (n == 0 || r.right > u.right) u.right = r.right, bounds.x2 = b.x2;
        if (n == 0 || r.bottom > u.bottom) u.bottom = r.bottom, bounds.y2 = b.y2;
        ++n;
    }
    if (n == 0) {
        NotifySelectionState(false);
        return;
    }
    selectedCount = n;
    selectionBounds = bounds;
    selectionImage = ClientToImageRect(u);
    const YRect grown = Grown(u, kFrameGrow);
    for (YRect& r : selectionClient)
        r = grown;
    selectionBox.Clear();
    selectionBox.SetType(YShape::kMarker);
    selectionBox.drawFlags = (selectionBox.drawFlags & ~YShape::kOutlineKindMask) |
                             (YShape::kOutlineMarker << YShape::kOutlineKindShift);
    ImageRectToFrame(selectionImage, selectionBox.frame);
    if (!ownsCurrent_) current = &selectionBox;
    // The box's handles go in first, and HandleAt returns the first match, so they win over a
    // line's handles where the two overlap.
    BuildHandles(1, YShape::kMarker, -1, kHandleBox, grown, selectionImage);
    int position = 0;
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        const YShape& s = *ShapeOf(node);
        // Counts unselected lines too, because GrabShape looks the shape up by this position in
        // the whole list.
        ++position;
        if (s.selected != 1) continue;
        BuildHandles(0, s.type, position, n == 1 ? kHandleSingle : kHandleEach,
                     FrameToClientRect(s.frame), ShapeImageRect(s));
    }
    NotifySelectionState(true);
}

// ---- Handles ---------------------------------------------------------------------------------

void YPBoxV::BuildHandles(int placement, int shapeType, int shapePos, int kind, const YRect& v,
                          const YRect& image) {
    // The order of these tables fixes the handle numbers: 1 top-left, 2 bottom-right, 3 top-right,
    // 4 bottom-left, then top, bottom, left and right. BoxCursor, GrabShape and DragHandle depend
    // on it.
    const int l = v.left, t = v.top, r = v.right, b = v.bottom;
    const int mx = (l + r) / 2, my = (t + b) / 2;
    const int h = kHandleHalf, w = 2 * kHandleHalf;
    // Centred squares and the selection box's inside squares, handles 1 to 8.
    const YRect centred[8] = {{l - h, t - h, l + h, t + h},   {r - h, b - h, r + h, b + h},
                              {r - h, t - h, r + h, t + h},   {l - h, b - h, l + h, b + h},
                              {mx - h, t - h, mx + h, t + h}, {mx - h, b - h, mx + h, b + h},
                              {l - h, my - h, l + h, my + h}, {r - h, my - h, r + h, my + h}};
    // Moves the squares inward so that they stay within the frame: with a half size of 3 and a
    // left of 20, a centred square spans 17 to 23, an inside one 20 to 26.
    const YRect inside[8] = {{l, t, l + w, t + w},       {r - w, b - w, r, b},
                             {r - w, t, r, t + w},       {l, b - w, l + w, b},
                             {mx - h, t, mx + h, t + w}, {mx - h, b - w, mx + h, b},
                             {l, my - h, l + w, my + h}, {r - w, my - h, r, my + h}};
    const YPoint points[4] = {{image.left, image.top},
                              {image.right, image.bottom},
                              {image.right, image.top},
                              {image.left, image.bottom}};
    // A line gets only handles 1 and 2, its start and end.
    const int count = shapeType == YShape::kLine ? 2 : 8;
    for (int i = 0; i < count; ++i) {
        auto* handle = new (std::nothrow) YShape_Sels;
        if (!handle) return;
        // Only corners have an image point of their own; the side handles reuse the last one.
        const YPoint at = i < 4 ? points[i] : points[3];
        const YRect& square = placement == 1 ? inside[i] : centred[i];
        *handle = {at.x,
                   at.y,
                   square.left,
                   square.top,
                   square.right,
                   square.bottom,
                   shapePos,
                   static_cast<std::int16_t>(i + 1),
                   static_cast<std::int16_t>(kind)};
        // The list owns the handle once added. On failure it is deleted, and the handles built so
        // far remain.
        if (!handles.AddTail(handle)) {
            delete handle;
            return;
        }
    }
}

// Returns the shape position stored with the first handle containing p, -1 for the selection box
// or 0 for none; number may be null.
int YPBoxV::HandleAt(YPoint p, int* number) {
    for (YListNode* node = handles.GetHead(); node; node = node->next) {
        const auto* h = static_cast<const YShape_Sels*>(node->item);
        if (!YRect_Contains({h->left, h->top, h->right, h->bottom}, p)) continue;
        if (number) *number = h->number;
        return h->shapePos;
    }
    if (number) *number = 0;
    return 0;
}

// Leaves the selected marks alone. SelectToolUp comes here for an empty band, after the press has
// already deselected the lines.
void YPBoxV::ClearHandles() {
    handles.RemoveAll();
    Redraw();
    NotifySelectionState(false);
}

// ---- Selection hooks and codes ---------------------------------------------------------------

void YPBoxV::NotifySelectionState(bool present) {
    if (!LineMode()) {
        YPBox::NotifySelectionState(present);
        return;
    }
    Notify(present ? kCodeLinesSelected : kCodeNoLines, true);
}

void YPBoxV::OnRangeSelected() {
    if (!LineMode()) return;
    selectionState = 0;
    lineFlags &= ~kLineBand;
    // The corners may come in any order, as SelectInRect normalizes them.
    SelectInRect(shapeRect.left, shapeRect.top, shapeRect.right, shapeRect.bottom);
    CommitFloatingSelection(false);
    Redraw();
}

void YPBoxV::OnRangeCancelled() {
    if (!LineMode()) return;
    DeselectAll();
    Redraw();
}

// Reports the first selected line in list order, even if others differ in colour. A null colour
// just asks whether a line is selected, and on false the target is not written.
bool YPBoxV::GetSelectedColor(std::uint32_t* colour) {
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        const YShape& s = *ShapeOf(node);
        if (s.selected != 1) continue;
        if (colour) *colour = s.colour;
        return true;
    }
    return false;
}

// Pushes no undo record here, and redraws even when no line is selected.
void YPBoxV::SetSelectedColor(std::uint32_t colour) {
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        YShape* s = ShapeOf(node);
        if (s->selected == 1) s->SetLineColour(colour);
    }
    Redraw();
}
