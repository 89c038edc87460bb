// The tool events of the line layer and the draw-line tool (510): the
// template click, the rubber-band line, continuing the last line from its
// handles and links to the shapes at a line's ends.
#include "imaging/ypboxv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// ---- Dispatch --------------------------------------------------------------------------------

void YPBoxV::OnToolDown(int activeTool, const YMouseEvent& event) {
    EndKeyMove();
    if (activeTool == kToolDrawLine)
        LineToolDown(event);
    else if (activeTool == kToolRange && LineMode())
        SelectToolDown(event);
    else
        YPBox::OnToolDown(activeTool, event);
}

void YPBoxV::OnToolDrag(int activeTool, const YMouseEvent& event) {
    if (activeTool == kToolDrawLine)
        LineToolDrag(event);
    else if (activeTool == kToolRange && LineMode())
        SelectToolDrag(event);
    else
        YPBox::OnToolDrag(activeTool, event);
}

void YPBoxV::OnToolUp(int activeTool, const YMouseEvent& event) {
    autoScroll.Stop();
    const bool left = event.GetEventButton() == YMouseEvent::kEventLeft;
    // The release of another button ends the gesture: the line dragged is dropped.
    if (activeTool == kToolDrawLine && !left && (lineFlags & kLineDragging))
        CancelLineOperation(activeTool);
    else if (activeTool == kToolDrawLine)
        LineToolUp(event);
    else if (activeTool == kToolRange && LineMode())
        SelectToolUp(event);
    else
        YPBox::OnToolUp(activeTool, event);
}

void YPBoxV::OnToolSetCursor(int activeTool, const YMouseEvent& event) {
    if (activeTool == kToolDrawLine)
        LineToolSetCursor(event);
    else if (activeTool == kToolRange && LineMode())
        SelectToolSetCursor(event);
    else
        YPBox::OnToolSetCursor(activeTool, event);
}

// ---- Draw-line tool --------------------------------------------------------------------------

void YPBoxV::LineToolDown(const YMouseEvent& event) {
    if (event.GetEventButton() != YMouseEvent::kEventLeft) return;
    if ((lineFlags & kLineTemplate) && templateShape) {
        // The click just made placed it.
        if (RepeatPress()) return;
        double frame[6];
        std::copy(templateShape->frame, templateShape->frame + 6, frame);
        // A template larger than the chart has no place on it.
        if (!YShapeFrame_ShiftInside(frame, ChartArea())) return;
        YShape* line = NewLine(frame);
        if (!line) return;
        // The undo record must hold the set without the new line, so it is pushed before Add; the
        // line is built earlier still, so that a failed NewLine leaves no open record.
        PushShapeUndo();
        // Read after the undo push, which can itself cut the redo list, so that a later difference
        // means a new redo record.
        const YVarItem* before = redoList.Current();
        if (shapes.Add(line)) {
            // Mode 1 with the last position records just the added line, and ApplyShapeItem then
            // appends it instead of replacing the set: with 4 shapes before, Count() is 5 and only
            // shape 5 is copied.
            PushShapeRedo(shapes.Count(), 1);
        } else {
            delete line;
            DropOpenShapeUndo();
        }
        NotifyLineStep("DrawLine", before);
        // PushShapeRedo left only the new line in keptCopy; this puts the whole set back.
        RefreshShapeCopy();
        RefreshView(true);
        Redraw();
        return;
    }
    const YPoint p = ViewPoint(event);
    lineFlags |= kLineDragging;
    DeleteCurrentLine();
    const double empty[6] = {};
    current = NewLine(empty);
    ownsCurrent_ = current != nullptr;
    if (lineFlags & kLineLink) UpdateLinkTarget(p);
    // The shape under the press is kept as the start, because the drag goes on to move linkEnd.
    linkStart = linkEnd;
    BeginShape(event);
    lineFlags &= ~kLineContinuing;
    if (!(lineFlags & kLineContinue)) return;
    int number = 0;
    const int at = HandleAt(p, &number);
    YShape* last = at > 0 ? shapes.GetAt(at) : nullptr;
    if (!last || (number != 1 && number != 2)) return;
    const YDPoint end = number == 1 ? last->FirstPoint() : last->LastPoint();
    // The start corner moves from the pressed spot to the line's own end, truncated to whole
    // numbers: with a vectorUnit of 2, an end at x = 10.75 gives 21.
    shapeRect.left = previousShapeRect.left = static_cast<int>(vectorUnit * end.x);
    shapeRect.top = previousShapeRect.top = static_cast<int>(vectorUnit * end.y);
    grabbedIndex = at;
    grabbedHandle = number;
    lineFlags |= kLineContinuing;
}

void YPBoxV::LineToolDrag(const YMouseEvent& event) {
    if (!event.IsLeftDown() || (lineFlags & kLineTemplate)) return;
    const YPoint p = ViewPoint(event);
    pointerPos = ClientToVector(p.x, p.y);
    if (lineFlags & kLineLink) UpdateLinkTarget(p);
    DragShape(event, false);
    if (current) LineFrameOnChart(current->frame);
    toolFlags |= kFlagFeedback;
    Redraw();
    autoScroll.rect = pressRect;
    autoScroll.Track(event.x, event.y);
}

void YPBoxV::LineToolUp(const YMouseEvent& event) {
    if (event.GetEventButton() != YMouseEvent::kEventLeft || (lineFlags & kLineTemplate)) return;
    // A line cancelled during its drag draws nothing.
    if (!(lineFlags & kLineDragging)) return;
    DeleteCurrentLine();
    current = nullptr;
    FreeFloating();
    lineFlags &= ~kLineDragging;
    toolFlags &= ~kFlagFeedback;
    selectionState = 0;
    // Worked out before the flag is cleared; it takes both a grabbed end and continue mode still
    // on at release.
    const bool continuing =
        (lineFlags & (kLineContinuing | kLineContinue)) == (kLineContinuing | kLineContinue);
    lineFlags &= ~kLineContinuing;
    // A press and release on one spot, such as 40 to 40 both ways, counts as one pixel each way
    // and draws nothing; a flat line, one pixel high but longer, goes on. The return comes before
    // the undo push, so no record is left open.
    double frame[6];
    // A line released past the chart's edge ends where it meets the edge.
    if ((std::abs(shapeRect.right - shapeRect.left) + 1 <= 1 &&
         std::abs(shapeRect.bottom - shapeRect.top) + 1 <= 1) ||
        !LineFrameOnChart(frame)) {
        Redraw();
        return;
    }
    if (lineFlags & kLineLink) UpdateLinkTarget(ViewPoint(event));
    const int n = shapes.Count();
    PushShapeUndo();
    const YVarItem* before = redoList.Current();
    YShape* line = continuing ? shapes.GetAt(grabbedIndex) : nullptr;
    if (line) {
        line->SetPointType(pointType);
        // The released end is origin + u + v: a frame of (10, 20, 30, 0, 0, 5) gives (40, 25).
        const double x = frame[0] + frame[2] + frame[4], y = frame[1] + frame[3] + frame[5];
        // Pulling from the last point (handle 2) appends the new point, mode 0; pulling from the
        // first inserts it in front, mode 1.
        line->EditPoint(grabbedHandle == 2 ? 0 : 1, 0, x, y);
    } else if ((line = NewLine(frame)) != nullptr) {
        if (shapes.Add(line)) {
            grabbedIndex = shapes.Count();
        } else {
            delete line;
            line = nullptr;
        }
    }
    bool highlighted = false;
    // Ids given by a set start at 1, so 0 means no link yet; a continued line keeps the start link
    // it has, while a new end link replaces the old. Links store ids, not pointers, since undo
    // swaps the shapes for copies that keep their ids.
    if (line && linkStart && line->startLink.shapeId == 0) line->startLink.shapeId = linkStart->id;
    if (line && linkEnd) line->endLink.shapeId = linkEnd->id;
    for (YShape* s : {linkStart, linkEnd})
        if (s && shapes.shapes.FindNode(s)) {
            highlighted |= s->hot != 0;
            s->hot = 0;
        }
    linkStart = linkEnd = nullptr;
    if (highlighted) Redraw();
    if (lineFlags & kLineContinue) ShowLastLineHandles();
    // A continued line changed in place, so its redo record holds the whole set.
    if (line && continuing)
        PushShapeRedo(1, 0);
    else
        PushShapeRedo(n + 1, 1);
    NotifyLineStep("DrawLine", before);
    RefreshShapeCopy();
    RefreshView(true);
    Redraw();
}

// Turns shapeRect into a vector frame and cuts its diagonal to the chart. When nothing lies
// inside, u and v become zero, so the preview has no length, and false tells LineToolUp to add no
// line.
bool YPBoxV::LineFrameOnChart(double frame[6]) {
    ImageRectToFrame(shapeRect, frame);
    if (YShapeFrame_CutToArea(frame, ChartArea())) return true;
    frame[2] = frame[3] = frame[4] = frame[5] = 0.0;
    return false;
}

// The owner's log gets the step's tag once its records are on the lists, and
// no tag for a step that recorded nothing.
void YPBoxV::NotifyLineStep(const char* label, const YVarItem* redoBefore) {
    // PushShapeRedo adds no record when recording is off or a push failed, so an unchanged current
    // record means there is no step to report.
    if (redoList.Current() == redoBefore) return;
    // PushShapeRedo clears editLabel, so the tag is set after it and lasts for this one notice.
    SetEditLabel(label);
    NotifyEdit();
    editLabel.Clear();
}

void YPBoxV::LineToolSetCursor(const YMouseEvent& event) {
    const YPoint p = ViewPoint(event);
    pointerPos = ClientToVector(p.x, p.y);
    HCURSOR cursor = lineCursors[kCursorDrawLine];
    if (lineType == 1) {
        if (lineFlags & kLineLink) {
            YShape* before = linkEnd;
            UpdateLinkTarget(p);
            if (before != linkEnd) Redraw();
        }
        int number = 0;
        if (HandleAt(p, &number) > 0) cursor = lineCursors[kCursorCross];
    }
    ShowLineCursor(cursor);
    if (!(lineFlags & kLineTemplate) || !templateShape || !(unitScale > 0)) return;
    // After HoldTemplate the template stays hidden while the pointer rests at the held position;
    // the first real move shows it again.
    if (templateHeld_ && event.x == templateHeldAt_.x && event.y == templateHeldAt_.y) return;
    templateHeld_ = false;
    templateAway_ = false;
    // Windows uses up a leave request when it sends WM_MOUSELEAVE, so each move asks again.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, Handle(), 0};
    TrackMouseEvent(&track);
    // Half a cell in vector units: a CellSize() of 4 at unitScale 2 gives h = 1, and a
    // templateHalfX of 3 then reaches 3 units to each side of gx.
    const double h = CellSize() * (1.0 / unitScale) * 0.5;
    // Snaps down to the grid, below zero too: with a step of 5, 17.3 gives 15 and -2 gives -5.
    const double gx = std::floor(pointerPos.x / gridStepX) * gridStepX;
    const double gy = std::floor(pointerPos.y / gridStepY) * gridStepY;
    const double x0 = gx - templateHalfX * h, y0 = gy - templateHalfY * h;
    YShapeFrame_FromRect(x0, y0, gx + templateHalfX * h, gy + templateHalfY * h,
                         templateShape->frame);
    // At the chart's edge the template stops, as a move of lines does.
    YShapeFrame_ShiftInside(templateShape->frame, ChartArea());
    Redraw();
}

void YPBoxV::HideTemplateAway() {
    if (templateAway_ || !(lineFlags & kLineTemplate) || !templateShape) return;
    templateAway_ = true;
    Redraw();
}

// StepLines calls this after an undo or redo; the template is hidden until the pointer leaves
// lastClient.
void YPBoxV::HoldTemplate() {
    if (!(lineFlags & kLineTemplate) || !templateShape) return;
    templateHeld_ = true;
    templateHeldAt_ = lastClient;
    HideTemplateAway();
}

// ---- Links and the last line's handles -------------------------------------------------------

YShape* YPBoxV::FindLinkTarget(YPoint p) {
    YShape* best = nullptr;
    double bestDistance = 1e10;
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        auto* s = static_cast<YShape*>(node->item);
        if (s->type == YShape::kLine) continue;
        const YRect r = YRect_Normalized(FrameToClientRect(s->frame));
        if (!YRect_Contains({r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, p)) continue;
        const double d = DistanceAt(*s, p);
        // On equal distances the shape earlier in the list wins; with no candidate best stays
        // null.
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return bestDistance <= kNearLine ? best : nullptr;
}

void YPBoxV::UpdateLinkTarget(YPoint p) {
    YShape* target = FindLinkTarget(p);
    // linkEnd may point at a shape that an undo step has since replaced, so it is looked up in the
    // set before its mark is touched.
    if (linkEnd && linkEnd != target && shapes.shapes.FindNode(linkEnd)) linkEnd->hot = 0;
    linkEnd = target;
    if (target) target->hot = 1;
}

void YPBoxV::ShowLastLineHandles() {
    if (tool != kToolDrawLine || lineType != 1 || !(lineFlags & kLineContinue)) return;
    const YShape* line = grabbedIndex > 0 ? shapes.GetAt(grabbedIndex) : nullptr;
    if (!line) return;
    const YDPoint a = line->FirstPoint(), b = line->LastPoint();
    double frame[6];
    // The frame runs from first to last point, not around the bounding box, so the handles sit on
    // the ends of a line with several points; its extents may be negative.
    YShapeFrame_FromRect(a.x, a.y, b.x, b.y, frame);
    handles.RemoveAll();
    BuildHandles(0, YShape::kLine, grabbedIndex, kHandleLastLine, FrameToClientRect(frame),
                 VectorToImageRect(frame[0], frame[1], frame[2], frame[5]));
}
