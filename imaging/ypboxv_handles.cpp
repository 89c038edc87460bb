// The select-lines tool (the range tool in line mode): pointer, press, drag and
// release, the line context menu, handle drags, moving and duplicating.
#include "imaging/ypboxv.h"

#include "controls/ymenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Takes the numbers BuildHandles gives: 1 and 2 are the top-left and bottom-right corners, 3 and 4
// the other diagonal, 5 and 6 the top and bottom sides. The left and right sides, 7 and 8, fall to
// the default.
LPCWSTR BoxCursor(int number) {
    switch (number) {
    case 1:
    case 2:
        return IDC_SIZENWSE;
    case 3:
    case 4:
        return IDC_SIZENESW;
    case 5:
    case 6:
        return IDC_SIZENS;
    default:
        return IDC_SIZEWE;
    }
}

YShape* ShapeOf(YListNode* node) {
    return static_cast<YShape*>(node->item);
}

} // namespace

// Replaces only the kind bits of lineFlags; the other flags share the word and must survive.
void YPBoxV::SetMoveKind(int kind) {
    lineFlags = static_cast<std::uint16_t>((lineFlags & ~kMoveKindMask) |
                                           ((kind << kMoveKindShift) & kMoveKindMask));
}

// ---- Tool events -----------------------------------------------------------------------------

void YPBoxV::SelectToolSetCursor(const YMouseEvent& event) {
    // Hovering decides what the next press does: it leaves kLineHandle, kLineOverSelection or
    // neither set, never both, and the press, drag and release handlers branch on them.
    const YPoint p = ViewPoint(event);
    pointerPos = ClientToVector(p.x, p.y);
    int number = 0;
    const int h = HandleAt(p, &number);
    // Handles are tried before the selection itself, so one lying over a line wins. HandleAt gives
    // a list position from 1 up for a line's handle, -1 for the selection box and 0 for a miss.
    if (h > 0 || h == -1) {
        lineFlags = static_cast<std::uint16_t>((lineFlags | kLineHandle) & ~kLineOverSelection);
        ShowLineCursor(h > 0 ? lineCursors[kCursorCross] : LoadCursorW(nullptr, BoxCursor(number)));
        return;
    }
    // A box without width or height is widened by a pixel on both sides so that it has an inside
    // to hit: x 40 to 40 becomes 39 to 41.
    YRect r = YRect_Normalized(selectionClient[2]);
    if (r.left == r.right) --r.left, ++r.right;
    if (r.top == r.bottom) --r.top, ++r.bottom;
    if (YRect_Contains(r, p)) {
        // Lying inside the box is not enough. The pointer must be within kNearSelection of the
        // current shape, measured on the selection frame, or of a selected line; without a current
        // shape the first distance is 1e10, a miss.
        const double box = current ? DistanceAt(*current, p, &selectionClient[0]) : 1e10;
        if (box <= kNearSelection || SelectedDistance(p) <= kNearSelection) {
            ShowLineCursor(lineCursors[kCursorSizeAll]);
            lineFlags = static_cast<std::uint16_t>((lineFlags | kLineOverSelection) & ~kLineHandle);
            return;
        }
    }
    ShowLineCursor(cursors[kCursorRange] ? cursors[kCursorRange] : LoadCursorW(nullptr, IDC_ARROW));
    lineFlags &= ~(kLineHandle | kLineOverSelection);
}

// Clears what the last gesture left, then routes the press by the hover flags: move or duplicate
// over the selection, grab on a handle, otherwise pick a line or start a band.
void YPBoxV::SelectToolDown(const YMouseEvent& event) {
    lineFlags &= ~(kLineChanged | kLineDuplicatePending | kLineBand);
    const int button = event.GetEventButton();
    if (button == YMouseEvent::kEventRight) {
        OpenLineMenu(event);
        return;
    }
    if (button != YMouseEvent::kEventLeft) return;
    SetMoveKind(0);
    const YPoint p = ViewPoint(event);
    if (lineFlags & kLineOverSelection) {
        // With Shift the line under the pointer is toggled; a miss here leaves the selection as it
        // is.
        if (event.IsShift()) {
            ClickSelect(true, false, p);
            return;
        }
        // A move pushes its undo record at its first movement, so a press that
        // never moves records nothing.
        if (event.IsCtrl()) {
            // The copies are made by DragMove at the first real movement, so a Ctrl press that
            // never moves duplicates nothing.
            SetMoveKind(kMoveDuplicate);
            lineFlags |= kLineDuplicatePending;
        } else {
            SetMoveKind(kMoveMove);
        }
        BeginMove();
        return;
    }
    if (lineFlags & kLineHandle) {
        grabbedIndex = HandleAt(p, &grabbedHandle);
        GrabShape();
        return;
    }
    // A miss has already deselected everything, with Shift too. The zero selectedCount is what
    // later tells SelectToolUp that this press began a band.
    if (ClickSelect(event.IsShift(), true, p)) return;
    lineFlags |= kLineBand;
    selectedCount = 0;
    BeginShape(event);
}

void YPBoxV::SelectToolDrag(const YMouseEvent& event) {
    // The band flag is dropped first and set again only in the band branch, so a move or a handle
    // drag is never painted with a band.
    lineFlags &= ~kLineBand;
    if (event.IsLeftDown()) {
        if (lineFlags & kLineOverSelection) {
            DragShape(event, false);
            DragMove();
        } else if (lineFlags & kLineHandle) {
            DragShape(event, false);
            DragHandle();
        } else {
            lineFlags |= kLineBand;
            DragShape(event, false);
            Redraw();
        }
    }
    autoScroll.rect = pressRect;
    autoScroll.Track(event.x, event.y);
}

void YPBoxV::SelectToolUp(const YMouseEvent& event) {
    if (event.GetEventButton() != YMouseEvent::kEventLeft) return;
    // Moves and handle drags end in EndLineGesture. Past it, a nonzero selectedCount means the
    // press picked a line, so there is no band to evaluate.
    if (EndLineGesture()) return;
    if (selectedCount != 0) return;
    selectionState = 0;
    // The test holds only when both corners coincide: a band from 50 to 50 gives 0 + 1, one from
    // 50 to 51 gives 2 and selects by rectangle.
    const bool point = std::abs(shapeRect.right - shapeRect.left) + 1 <= 1 &&
                       std::abs(shapeRect.bottom - shapeRect.top) + 1 <= 1;
    if (point) {
        lineFlags &= ~kLineBand;
        ClearHandles();
        return;
    }
    OnRangeSelected();
}

bool YPBoxV::EndLineGesture() {
    const bool changed = (lineFlags & kLineChanged) != 0;
    if (lineFlags & kLineOverSelection) {
        const int kind = MoveKind();
        EndMove();
        if (changed) {
            // DragMove pushed the undo record before the first shift, so only the redo record is
            // still due. The shape copy is refreshed after it to match the finished move.
            PushShapeRedo(1, 0);
            RefreshShapeCopy();
            SetEditLabel(kind == kMoveDuplicate ? "Line Duplicated" : "Line Moved");
            NotifyEdit();
        }
        SetMoveKind(0);
        lineFlags &= ~(kLineChanged | kLineDuplicatePending);
        return true;
    }
    if (!(lineFlags & kLineHandle)) return false;
    // A handle drag alters frames without recording anything, so its undo record is taken from the
    // shape copy, before the redo record and before RefreshShapeCopy replaces that copy.
    if (changed) PushShapeUndoFromCopy();
    ReleaseGrab();
    if (changed) {
        PushShapeRedo(1, 0);
        RefreshShapeCopy();
        SetEditLabel("Modify Point");
        NotifyEdit();
    }
    // Cleared only now because ReleaseGrab reads the flag to decide on refreshing the view.
    lineFlags &= ~kLineChanged;
    return true;
}

void YPBoxV::OpenLineMenu(const YMouseEvent& event) {
    contextPoint = {event.x, event.y};
    // Reset before any early return, so a menu that fails to open or closes without a choice
    // leaves 0 and not the previous command.
    contextCommand = 0;
    if (contextMenu.Count() == 0) return;
    const int popup = (lineFlags & kLineOverSelection) ? linePopup[1] : linePopup[0];
    // The menu tracks the mouse itself.
    if (GetCapture() == Handle()) ReleaseCapture();
    YContextMenu record;
    if (!YMenu_OpenContextMenu(contextMenu, popup, event.x, event.y, this, &record)) return;
    Notify(kCodeLineMenuOpened);
    // A zero result means nothing was chosen and sends no second code. The record is closed after
    // the owner has been told of the choice.
    const std::uint16_t chosen = YMenu_TrackContextMenu(&record);
    if (chosen) {
        contextCommand = chosen;
        Notify(kCodeLineMenuChosen);
    }
    YMenu_CloseContextMenu(&record);
}

// ---- Handle drags ----------------------------------------------------------------------------

void YPBoxV::GrabShape() {
    // Valid values are a list position from 1 up or -1 for the selection box; 0 means that no
    // handle was under the press.
    if (grabbedIndex <= 0 && grabbedIndex != -1) return;
    YShape* s = grabbedIndex == -1 ? &selectionBox : shapes.GetAt(grabbedIndex);
    if (!s) return;
    current = s;
    s->selected2 = 1;
    const YRect r = ShapeImageRect(*s);
    selectionImage = r;
    // Sets shapeRect so that right and bottom hold the dragged corner and left and top the fixed
    // one. For a shape at {10, 20, 110, 70}, handle 3 gives {10, 70, 110, 20}, so the moving end
    // is (110, 20). Side handles 5 and 7 use the default, whose end holds the top and left.
    switch (grabbedHandle) {
    case 2:
    case 6:
    case 8:
        shapeRect = r;
        break;
    case 3:
        shapeRect = {r.left, r.bottom, r.right, r.top};
        break;
    case 4:
        shapeRect = {r.right, r.top, r.left, r.bottom};
        break;
    default:
        shapeRect = {r.right, r.bottom, r.left, r.top};
        break;
    }
    previousShapeRect = shapeRect;
    if (!(paint & kPaintAreaEditsOff)) CreateFloating(5, 5);
    lineFlags |= kLineDragging;
    selection = shapeRect;
    shapes.SaveFrames(true);
    // Stays as it was at the press, so DragHandle measures the scale of the selection against the
    // start of the drag and not against the last event.
    referenceRect = YRect_Normalized(shapeRect);
    // Starting at the grabbed corner lets DragHandle see the first real movement.
    lastDrag = {shapeRect.right, shapeRect.bottom};
    Redraw();
}

// The lines end on the chart: a corner of a shape is cut where its diagonal
// meets the edge, a side or the selection box stops at the edge.
void YPBoxV::DragHandle() {
    // Clamping comes before the comparison, so pulling a side further past the edge is no new
    // movement. Once set, kLineChanged stays for the whole drag, even if the corner returns to its
    // start.
    ClampGrabEnd();
    const YPoint end{shapeRect.right, shapeRect.bottom};
    if (lastDrag.x >= 0 && (end.x != lastDrag.x || end.y != lastDrag.y)) lineFlags |= kLineChanged;
    lastDrag = end;
    if (grabbedIndex == -1 && (lineFlags & kLineChanged)) {
        ScaleSelected(grabbedHandle, referenceRect, shapeRect);
        // The box's rectangle is whole view pixels, the lines may reach past it.
        const YDRect area = ChartArea();
        for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next)
            if (ShapeOf(node)->selected == 1) YShapeFrame_CutToArea(ShapeOf(node)->frame, area);
        // Rebuilds the box and handles from the cut frames, so they follow the lines and not the
        // pointer.
        UpdateSelectionFrame();
    } else if (current && (lineFlags & kLineChanged)) {
        YRect r = shapeRect;
        // A side handle starts from the rectangle stored at the grab and replaces one coordinate.
        // With {10, 20, 110, 70}, dragging handle 8 to x 150 gives {10, 20, 150, 70}, whatever the
        // pointer's y.
        if (grabbedHandle >= 5) r = selectionImage;
        if (grabbedHandle == 5) r.top = end.y;
        if (grabbedHandle == 6) r.bottom = end.y;
        if (grabbedHandle == 7) r.left = end.x;
        if (grabbedHandle == 8) r.right = end.x;
        double frame[6];
        ImageRectToFrame(r, frame);
        // Where no stretch of it would lie on the chart, the shape stays as it was.
        if (YShapeFrame_CutToArea(frame, ChartArea())) std::copy(frame, frame + 6, current->frame);
    }
    Redraw();
}

void YPBoxV::ClampGrabEnd() {
    // Corners of a single shape are left alone, since clamping x and y separately would bend the
    // diagonal; DragHandle cuts their frame instead.
    if (grabbedIndex != -1 && grabbedHandle <= 4) return;
    const YDRect area = ChartArea();
    const double v = vectorUnit != 0 ? vectorUnit : 1.0;
    const bool alongX = grabbedHandle != 5 && grabbedHandle != 6;
    const bool alongY = grabbedHandle != 7 && grabbedHandle != 8;
    // ChartArea is in vector units and shapeRect is not, hence the factor: an x2 of 50 with a
    // vectorUnit of 10 limits right to 500. A side handle is clamped along its own axis only.
    if (alongX) shapeRect.right = std::clamp(shapeRect.right, 0, static_cast<int>(area.x2 * v));
    if (alongY) shapeRect.bottom = std::clamp(shapeRect.bottom, 0, static_cast<int>(area.y2 * v));
}

void YPBoxV::ScaleSelected(int handle, const YRect& reference, const YRect& drag) {
    // The added 1 counts both end pixels and keeps the divisor above zero for a flat selection.
    // From 10..109 to 10..209 the widths are 100 and 200, so sx is 2.
    const double sx = (std::abs(drag.right - drag.left) + 1.0) /
                      (std::abs(reference.right - reference.left) + 1.0);
    const double sy = (std::abs(drag.bottom - drag.top) + 1.0) /
                      (std::abs(reference.bottom - reference.top) + 1.0);
    // A frame holds its start in f[0] and f[1] and its extents in f[2] and f[5]; the rectangle
    // needs both corners.
    const auto vector = [this](const YRect& r) {
        double f[6];
        ImageRectToFrame(r, f);
        return YDRect{f[0], f[1], f[0] + f[2], f[1] + f[5]};
    };
    shapes.ScaleSelected(handle, vector(reference), vector(drag), sx, sy);
}

void YPBoxV::ReleaseGrab() {
    if ((grabbedIndex <= 0 && grabbedIndex != -1) || !current) return;
    // The pointer is kept because current is cleared before the view is refreshed. The shape must
    // be marked selected before UpdateSelectionFrame, which builds handles only for marked lines
    // and may set current again.
    YShape* released = current;
    released->selected2 = 0;
    current = nullptr;
    if (lineFlags & kLineChanged) RefreshView(true);
    released->selected = 1;
    grabbedIndex = grabbedHandle = 0;
    UpdateSelectionFrame();
    lineFlags &= ~kLineDragging;
    toolFlags &= ~kFlagFeedback;
    selectionState = 0;
    Redraw();
}

// ---- Moving and duplicating ------------------------------------------------------------------

void YPBoxV::BeginMove() {
    // No handles are shown during a move; EndMove brings them back through UpdateSelectionFrame,
    // even when nothing moved.
    handles.RemoveAll();
    const double zx = ScaledZoomX(), zy = ScaledZoomY();
    const auto scaled = [zx, zy](const YRect& r) {
        return YRect{static_cast<int>(r.left / zx), static_cast<int>(r.top / zy),
                     static_cast<int>(r.right / zx), static_cast<int>(r.bottom / zy)};
    };
    selection = scaled(selectionClient[1]);
    shapeRect = previousShapeRect = scaled(selectionClient[2]);
    if (!(paint & kPaintAreaEditsOff)) CreateFloating(5, 5);
    lineFlags &= ~kLineDragging;
    RepaintRect(shapeRect.left, shapeRect.top, shapeRect.right, shapeRect.bottom);
    // Marks that no reference point exists yet: the first DragMove only stores one and shifts
    // nothing.
    lastDrag = {-1, -1};
}

// The lines stop where their box meets the chart's edge; the pointer's point
// of them is kept, so they follow again once the pointer comes back to it.
void YPBoxV::DragMove() {
    const YPoint at{shapeRect.right, shapeRect.bottom};
    if (lastDrag.x == -1 && lastDrag.y == -1) {
        lastDrag = at;
        return;
    }
    const YPoint d = MoveOnChart(at.x - lastDrag.x, at.y - lastDrag.y);
    if (d.x == 0 && d.y == 0) return;
    // The undo record must precede the first shift. A duplicate is left out here because its own
    // branch below pushes the record, so one step covers both the copies and the move.
    if (!(lineFlags & kLineChanged) && MoveKind() == kMoveMove) PushShapeUndo();
    lineFlags |= kLineChanged;
    if ((lineFlags & kLineDuplicatePending) && MoveKind() == kMoveDuplicate) {
        PushShapeUndo();
        DuplicateSelected();
        lineFlags &= ~kLineDuplicatePending;
    }
    if (current) {
        MoveSelected(d.x, d.y);
        toolFlags |= kFlagFeedback;
        Redraw();
    }
    // Advances by the distance applied, not the one asked for. From 100 with the pointer at 130
    // and room for 20, it becomes 120, so a pointer coming back to 115 moves the lines by -5.
    lastDrag = {lastDrag.x + d.x, lastDrag.y + d.y};
}

void YPBoxV::EndMove() {
    if (lineFlags & kLineChanged) {
        MarkModified();
        grabbedIndex = grabbedHandle = 0;
    }
    toolFlags &= ~kFlagFeedback;
    UpdateSelectionFrame();
    lineFlags &= ~kLineDragging;
    selectionState = 0;
    Redraw();
}

// The moved lines take fresh ids and the copies left in place keep the old
// ones, so links of other shapes keep naming the lines that stayed; links
// among the moved lines follow them to their new ids.
void YPBoxV::DuplicateSelected() {
    // Gathered first so that the copying loop does not walk the list while AddTail extends it. An
    // old id of 0 marks a line whose copy failed; it keeps its id and links.
    std::vector<std::pair<YShape*, std::int32_t>> moved; // line and its old id
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next)
        if (ShapeOf(node)->selected == 1) moved.push_back({ShapeOf(node), 0});
    for (auto& [s, old] : moved) {
        YShape* copy = YShape::Clone(*s);
        if (!copy) continue;
        copy->selected = copy->selected2 = 0;
        // The list takes the copy over only on success, otherwise it is deleted here.
        if (!shapes.shapes.AddTail(copy)) {
            delete copy;
            continue;
        }
        old = s->id;
        s->id = shapes.nextId;
        if (shapes.nextId < INT32_MAX) ++shapes.nextId;
    }
    const auto renamed = [&moved](std::int32_t id) {
        for (const auto& [s, old] : moved)
            if (old != 0 && old == id) return s->id;
        return id;
    };
    // Runs after all new ids are given out, since a link may name a line later in the vector. Ids
    // not found among the moved lines come back unchanged.
    for (const auto& [s, old] : moved)
        if (old != 0)
            for (YShape_Link* link : {&s->startLink, &s->endLink})
                if (link->shapeId != 0) link->shapeId = renamed(link->shapeId);
    Redraw();
}

YDRect YPBoxV::ChartArea() {
    // Gives the image size in vector units: a width of 1000 with unitScale 2 and vectorUnit 10
    // gives 50. Unusable scales count as 1, which avoids dividing by zero.
    const YSize size = GetImageSize();
    const double u = unitScale > 0 ? unitScale : 1.0;
    const double v = vectorUnit != 0 ? vectorUnit : 1.0;
    return {0, 0, size.width / u / v, size.height / u / v};
}

// Asks in vector units how much of a shift keeps the selection on the chart and converts the
// answer back, truncating toward zero: with a vectorUnit of 10, an allowed 1.26 returns 12.
YPoint YPBoxV::MoveOnChart(int dx, int dy) {
    const double v = vectorUnit != 0 ? vectorUnit : 1.0;
    const YDPoint d =
        YShape_OffsetInside(YShapeSet_SelectionBounds(shapes), ChartArea(), dx / v, dy / v);
    return {static_cast<int>(d.x * v), static_cast<int>(d.y * v)};
}

void YPBoxV::MoveSelected(int dx, int dy) {
    if (shapes.Count() == 0) return;
    const double vx = vectorUnit != 0 ? dx / vectorUnit : dx;
    const double vy = vectorUnit != 0 ? dy / vectorUnit : dy;
    shapes.Offset(vx, vy, true);
    // The client rectangles are in view pixels and need the zoom, the other two take dx and dy as
    // they are: a dx of 4 at a scaled zoom of 2.5 shifts them by 10.
    const int cx = static_cast<int>(dx * ScaledZoomX()), cy = static_cast<int>(dy * ScaledZoomY());
    for (YRect* r : {&selectionClient[1], &selectionClient[2]}) {
        r->left += cx;
        r->right += cx;
        r->top += cy;
        r->bottom += cy;
    }
    for (YRect* r : {&selection, &shapeRect}) {
        r->left += dx;
        r->right += dx;
        r->top += dy;
        r->bottom += dy;
    }
    // The selection box is a marker kept apart from the shape list, so its start is shifted here;
    // its extents stay.
    if (current && current->type == YShape::kMarker) {
        current->frame[0] += vx;
        current->frame[1] += vy;
    }
}

// Returns whether a line was removed. It records and redraws nothing; DeleteSelection wraps it in
// BeginShapeEdit and EndShapeEdit.
bool YPBoxV::RemoveSelectedShapes() {
    bool any = false;
    YListNode* node = shapes.shapes.GetHead();
    while (node) {
        // Read before the removal, after which the node can no longer be followed. The three
        // pointers are cleared first for the same reason, so none still names a removed line.
        YListNode* next = node->next;
        YShape* s = ShapeOf(node);
        if (s->selected == 1) {
            if (current == s) current = nullptr;
            if (linkStart == s) linkStart = nullptr;
            if (linkEnd == s) linkEnd = nullptr;
            shapes.shapes.RemoveNode(node, true);
            any = true;
        }
        node = next;
    }
    return any;
}
