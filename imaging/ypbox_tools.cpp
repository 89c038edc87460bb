// The four tool events of the pixel tools, the shape drag and the flood fill.
#include "imaging/yadib_draw.h"
#include "imaging/ypbox.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The Win32 call changes the pointer at once; the window is given the same cursor.
void ShowCursor(YWin2* window, HCURSOR cursor) {
    window->SetCursor(cursor);
    ::SetCursor(cursor);
}

// A drag may run left or up from its anchor, so corners are put in order before they are used as
// an area.
YRect Normalised(const YRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

bool Same(const YRect& a, const YRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

const char* ShapeLabel(int tool) {
    switch (tool) {
    case YPBox::kToolLine:
        return "Img_Line";
    case YPBox::kToolBoxFill:
        return "Img_BoxFill";
    case YPBox::kToolFrame:
        return "Img_Frame";
    case YPBox::kToolEllipseFill:
        return "Img_EllipseFill";
    default:
        return "Img_Ellipse";
    }
}

// The button of a double click, which the event gives only as held.
int DoubleClickButton(const YMouseEvent& event) {
    // With several buttons held, left goes before right and right before middle.
    if (event.GetEventButton() != YMouseEvent::kNone) return event.GetEventButton();
    if (event.IsLeftDown()) return YMouseEvent::kEventLeft;
    if (event.IsRightDown()) return YMouseEvent::kEventRight;
    return event.IsMiddleDown() ? YMouseEvent::kEventMiddle : YMouseEvent::kNone;
}

} // namespace

// The view is laid out before pictureRect is read, so this is more than a plain query. The event
// is in client coordinates and the right and bottom edges count as inside.
bool YPBox::InsidePicture(const YMouseEvent& event) {
    LayoutView();
    return event.x >= pictureRect.left && event.x <= pictureRect.right &&
           event.y >= pictureRect.top && event.y <= pictureRect.bottom;
}

// For edits that are already in the planes: the undo step takes the old pixels from the copy, the
// redo step follows. The copy must be refreshed last, or the undo step would hold the new pixels.
void YPBox::RecordFromCopy(const YRect& rect, const char* label) {
    SetEditLabel(label);
    NotifyEdit();
    PushUndoRectFromCopy(rect.left, rect.top, rect.right, rect.bottom);
    PushRedoRect(rect.left, rect.top, rect.right, rect.bottom, true);
    RefreshUndoCopy();
}

// ---- Tool events -----------------------------------------------------------------------------

void YPBox::OnDoubleClick(YMouseEvent event) {
    // The button must be settled first, since the click run stores it and ContinuesClickRun
    // compares it with that of the next press.
    event.SetEventButton(DoubleClickButton(event));
    clickRun_ = {true, static_cast<DWORD>(GetMessageTime()), event.Point(), event.GetEventButton()};
    // While this is set, OnButtonDown treats the press as a repeat and leaves the run just opened
    // alone.
    doubleClicking_ = true;
    OnButtonDown(event);
    doubleClicking_ = false;
    YDBase::OnDoubleClick(event);
}

// Tells whether a press follows a double click closely enough in button, time and place to count
// as part of it. The unsigned subtraction stays right when the message time wraps: from 0xFFFFFFF0
// to 0x10 gives 32 ms.
bool YPBox::ContinuesClickRun(const YMouseEvent& event) const {
    const ClickRun& run = clickRun_;
    return run.open && event.GetEventButton() == run.button &&
           static_cast<DWORD>(GetMessageTime()) - run.time <= GetDoubleClickTime() &&
           std::abs(event.x - run.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(event.y - run.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

void YPBox::OnButtonDown(YMouseEvent event) {
    // Must be worked out before the run is closed below. An ordinary press closes it, so one press
    // at most continues a double click.
    repeatPress_ = doubleClicking_ || ContinuesClickRun(event);
    if (!doubleClicking_) clickRun_.open = false;
    YDBase::OnButtonDown(event);
}

void YPBox::OnToolDown(int activeTool, const YMouseEvent& event) {
    const ToolClass kind = ClassOf(activeTool);
    if (kind == kClassNone) {
        YDBase::OnToolDown(activeTool, event);
        return;
    }
    // A press that is refused here leaves the stroke state untouched.
    if (Locked() || !InsidePicture(event)) return;
    // Strokes and fills take their undo record from the copy: it must equal
    // the planes before their first pixel.
    if (kind != kClassShape) RefreshUndoCopy();
    const YPoint p = kind == kClassPencil ? PencilImagePos() : GetMouseImagePos();
    // Collects mouse positions, not painted pixels; OnToolUp adds the size of the cell or the
    // footprint.
    strokeRect = {p.x, p.y, p.x, p.y};
    strokePainted_ = false;
    // A repeated press paints nothing where the click just made painted; a
    // drag from it paints on from there.
    switch (kind) {
    case kClassPencil:
        if (RepeatPress())
            lastPoint = p;
        else
            PlotStroke(event, true);
        break;
    case kClassBrush: {
        toolFlags |= kFlagFeedback;
        selectionState = 1;
        // Sets selection, which BrushStroke takes as its footprint, so it must come first.
        BrushRectAtMouse(activeTool);
        const bool erase = activeTool == kToolEraser;
        if (RepeatPress())
            lastPoint = p;
        else
            BrushStroke(erase, erase ? eraser.shape : brush.shape, true, selection, event);
        // Shows the brush feedback even when a repeated press painted nothing.
        const YRect r = SelectionCells();
        CompositeLayers(r.left, r.top, r.right, r.bottom);
        RepaintRect(r.left, r.top, r.right, r.bottom);
        break;
    }
    case kClassShape:
        toolFlags |= kFlagFeedback;
        BeginShape(event);
        break;
    // A fill is finished and recorded within the press; OnToolUp has no branch for it.
    default:
        FloodFill(event);
        break;
    }
}

void YPBox::OnToolDrag(int activeTool, const YMouseEvent& event) {
    const ToolClass kind = ClassOf(activeTool);
    if (kind == kClassNone) {
        YDBase::OnToolDrag(activeTool, event);
        return;
    }
    if (Locked()) return;
    const YPoint p = kind == kClassPencil ? PencilImagePos() : GetMouseImagePos();
    // Grows with positions that painted nothing as well, so the undo area may be larger than the
    // stroke.
    strokeRect = {std::min(strokeRect.left, p.x), std::min(strokeRect.top, p.y),
                  std::max(strokeRect.right, p.x), std::max(strokeRect.bottom, p.y)};
    if (kind == kClassPencil) PlotStroke(event, false);
    if (kind == kClassBrush) {
        const YRect old = SelectionCells();
        BrushRectAtMouse(activeTool);
        // Moves that leave the brush on the same cells neither repaint nor paint.
        if (!Same(old, SelectionCells())) {
            // The feedback at the old place is taken away before the new pixels are drawn.
            RepaintWithoutFeedback(old);
            const bool erase = activeTool == kToolEraser;
            BrushStroke(erase, erase ? eraser.shape : brush.shape, false, selection, event);
        }
    }
    if (kind == kClassShape) DragShape(event, true);
    autoScroll.rect = pressRect;
    autoScroll.Track(event.x, event.y);
}

void YPBox::OnToolUp(int activeTool, const YMouseEvent& event) {
    const ToolClass kind = ClassOf(activeTool);
    if (kind == kClassNone) {
        YDBase::OnToolUp(activeTool, event);
        return;
    }
    // Stops before the lock test, so scrolling ends even if the picture was locked during the
    // drag.
    autoScroll.Stop();
    if (Locked()) return;
    const int c = CellSize();
    if (kind == kClassPencil) {
        // A repeated press that never painted would add an empty undo step.
        if (RepeatPress() && !strokePainted_) return;
        // The positions are starts of cells, so c - 1 takes in the last one whole; LayoutReach
        // adds the half cell by which shifted cells may lie outside.
        RecordFromCopy(LayoutReach({strokeRect.left, strokeRect.top, strokeRect.right + c - 1,
                                    strokeRect.bottom + c - 1}),
                       "Draw Pixel");
    } else if (kind == kClassBrush) {
        const bool erase = activeTool == kToolEraser;
        const YPBox_Footprint& f = erase ? eraser : brush;
        // A stroke released outside the picture keeps its pixels, so it is
        // recorded all the same; only the last stamp is skipped.
        if (InsidePicture(event)) BrushStroke(erase, f.shape, false, selection, event);
        if (RepeatPress() && !strokePainted_) return;
        // Widens the mouse positions by the footprint. With c = 2, left 0 and right 1, positions
        // 10 to 20 give columns 10 to 20 + 2 * 2 - 1 = 23.
        RecordFromCopy(LayoutReach({strokeRect.left - c * f.left, strokeRect.top - c * f.top,
                                    strokeRect.right + c * (f.right + 1) - 1,
                                    strokeRect.bottom + c * (f.bottom + 1) - 1}),
                       "Draw Brush");
    } else if (kind == kClassShape) {
        EndShape(activeTool, event);
    }
}

// Besides the pointer this keeps the brush feedback under the mouse. A negative index leaves the
// tool to the base class.
void YPBox::OnToolSetCursor(int activeTool, const YMouseEvent& event) {
    const int index = CursorIndex(activeTool);
    if (index < 0) {
        YDBase::OnToolSetCursor(activeTool, event);
        return;
    }
    if (!InsidePicture(event)) {
        ShowCursor(this, LoadCursorW(nullptr, IDC_ARROW));
        // Leaving the picture hides the brush feedback; the flag is tested so that further moves
        // outside do not redraw again.
        if (ClassOf(activeTool) == kClassBrush && (toolFlags & kFlagFeedback)) {
            toolFlags &= ~kFlagFeedback;
            SetFrameMode(0);
            Redraw();
        }
        return;
    }
    ShowCursor(this, toolCursors[index] ? toolCursors[index] : LoadCursorW(nullptr, IDC_ARROW));
    if (ClassOf(activeTool) != kClassBrush) return;
    // Read before BrushRectAtMouse overwrites selection, since the old cells have to be repainted
    // without feedback.
    const YRect old = SelectionCells();
    const bool shown = (toolFlags & kFlagFeedback) != 0;
    BrushRectAtMouse(activeTool);
    // Moves within the same cells need no repaint, unless the feedback was hidden until now.
    if (shown && Same(old, SelectionCells())) return;
    RepaintWithoutFeedback(old);
    toolFlags |= kFlagFeedback;
    selectionState = 1;
    SetFrameMode(2);
    const YRect now = SelectionCells();
    RepaintRect(now.left, now.top, now.right, now.bottom);
}

// ---- Shapes ----------------------------------------------------------------------------------

void YPBox::BeginShape(const YMouseEvent&) {
    // A press of the other button during a drag starts the shape again: the
    // band of the drag it ends leaves the screen.
    if (selectionState == 1) RepaintWithoutFeedback(LayoutReach(SelectionCells()));
    // The floating image starts small; DragShape calls EnsureScratch with the area that the shape
    // reaches.
    if (viewOptions & kViewLayers) CreateFloating(5, 5);
    selectionState = 1;
    const YPoint p = GetMouseImagePos();
    // Left and top are the anchor and stay fixed during the drag; TrackShape moves right and
    // bottom.
    shapeRect = previousShapeRect = selection = {p.x, p.y, p.x, p.y};
    const YRect r = SelectionCells();
    CompositeLayers(r.left, r.top, r.right, r.bottom);
    RepaintRect(r.left, r.top, r.right, r.bottom);
}

// Keeps two forms of the shape: shapeRect with the direction of the drag, which a line needs, and
// selection in order, rounded and clamped for the display.
void YPBox::TrackShape(int x, int y, bool constrain) {
    int dx = x - shapeRect.left, dy = y - shapeRect.top;
    if (constrain && (toolFlags & kFlagLineConstraint)) {
        // Keeps the longer direction; equal distances give a horizontal line.
        if (std::abs(dy) > std::abs(dx))
            dx = 0;
        else
            dy = 0;
    } else if (constrain) {
        // Makes both sides as long as the longer one and keeps their directions: -3 and 5 become
        // -5 and 5. A distance of 0 counts as positive.
        const int d = std::max(std::abs(dx), std::abs(dy));
        dx = dx < 0 ? -d : d;
        dy = dy < 0 ? -d : d;
    }
    shapeRect.right = shapeRect.left + dx;
    shapeRect.bottom = shapeRect.top + dy;
    YRect r = Normalised(shapeRect);
    const int c = CellSize();
    // In snap mode 0 the corners move to the start of their cell: with c = 2, 5 becomes 4.
    if (SnapMode() == 0)
        r = {c * (r.left / c), c * (r.top / c), c * (r.right / c), c * (r.bottom / c)};
    selection = ClampRect(r, 1);
}

// The position comes from the current mouse position; the event supplies the Shift key alone.
void YPBox::TrackShapeAtMouse(const YMouseEvent& event) {
    const YPoint p = GetMouseImagePos();
    TrackShape(p.x, p.y, event.IsShift());
}

void YPBox::DragShape(const YMouseEvent& event, bool repaint) {
    previousShapeRect = shapeRect;
    const YRect old = selection;
    const YRect oldCells = SelectionCells();
    TrackShapeAtMouse(event);
    // A move that ends on the same cells needs no repaint, though shapeRect already holds the new
    // corner.
    if (Same(old, selection)) return;
    if (repaint) RepaintWithoutFeedback(oldCells);
    const YRect now = SelectionCells();
    // The preview of a half-drop picture may lie half a cell outside the shape, so the scratch
    // image must hold that too.
    const YRect reach = LayoutReach(now);
    if (viewOptions & kViewLayers)
        EnsureScratch(reach.right - reach.left + 1, reach.bottom - reach.top + 1);
    // Without repaint the shape is tracked but nothing is shown.
    if (!repaint) return;
    const YRect shown = ClampRect(now, 0);
    RepaintRect(shown.left, shown.top, shown.right, shown.bottom);
}

// Right and bottom are the starts of the last cells, unlike those of FootprintRect, which are last
// pixels. Any tool but the brush takes the eraser's footprint.
void YPBox::BrushRectAtMouse(int activeTool) {
    const YPoint p = GetMouseImagePos();
    const YPBox_Footprint& f = activeTool == kToolBrush ? brush : eraser;
    const int c = CellSize();
    selection =
        shapeRect = {p.x - c * f.left, p.y - c * f.top, p.x + c * f.right, p.y + c * f.bottom};
}

// Expects corners that are starts of cells, relative to the plane given, which may be a mask; for
// that reason it must not read shapeRect.
void YPBox::DrawShape(int shapeTool, YDIB* plane, std::uint32_t value, const YRect& line) {
    const int c = CellSize();
    const YRect r = Normalised(line);
    // Boxes, frames and ellipses take in the last cell whole: with c = 2, a right corner of 8
    // becomes 9. The line below uses the corners as dragged, so its pattern runs from the anchor.
    const YRect d{r.left, r.top, r.right + c - 1, r.bottom + c - 1};
    switch (shapeTool) {
    case kToolLine:
        YADIB_DrawLine(plane, value, c, patternValue, patternLength, line.left, line.top,
                       line.right, line.bottom);
        break;
    case kToolBoxFill:
        YADIB_FillBox(plane, value, d.left, d.top, d.right, d.bottom);
        break;
    case kToolFrame:
        YADIB_DrawFrame(c, plane, value, c, patternValue, patternLength, d.left, d.top, d.right,
                        d.bottom);
        break;
    case kToolEllipseFill:
        YADIB_FillEllipse(plane, value, c, d.left, d.top, d.right, d.bottom);
        break;
    default:
        YADIB_DrawEllipse(plane, value, c, patternValue, patternLength, d.left, d.top, d.right,
                          d.bottom);
        break;
    }
}

void YPBox::EndShape(int shapeTool, const YMouseEvent& event) {
    // No shape is in progress, for instance when the press fell outside the picture.
    if (selectionState == 0) {
        FreeFloating();
        return;
    }
    selectionState = 0;
    // The release position counts, even if no drag event reported it.
    TrackShapeAtMouse(event);
    const int c = CellSize();
    const YRect r = Normalised(shapeRect);
    // On a half-drop picture the cells may lie half a cell beyond the shape's corners.
    const YRect d = LayoutReach({r.left, r.top, r.right + c - 1, r.bottom + c - 1});
    // A repeated press released where it was made adds nothing to the cell
    // that the click before it drew.
    if (RepeatPress() && r.left == r.right && r.top == r.bottom) {
        toolFlags &= ~kFlagFeedback;
        RepaintRect(d.left, d.top, d.right, d.bottom);
        FreeFloating();
        return;
    }
    // The button released chooses the values: left gives the foreground, any other the background.
    const std::uint32_t* values = ValuesFor(event.GetEventButton() == YMouseEvent::kEventLeft);
    // The undo step is taken from the planes as they are, so it must come before drawing; strokes
    // and fills use the copy instead.
    PushUndoRect(d.left, d.top, d.right, d.bottom, true);
    SetEditLabel(ShapeLabel(shapeTool));
    NotifyEdit();
    if (DrawsInLayout()) {
        // Not put in order, so a line keeps its direction. DrawInLayout also fixes the half-drop
        // edge, which the plain branch does for each plane itself.
        const YRect grid = GridRect(shapeRect);
        DrawInLayout(grid, values, [&](YDIB* mask, int ox, int oy) {
            DrawShape(shapeTool, mask, 1,
                      {grid.left - ox, grid.top - oy, grid.right - ox, grid.bottom - oy});
        });
    } else if (YADIB* edit = GetEditImage()) {
        for (int i = 0; i < YADIB::kPlaneCount; ++i)
            if (YDIB* plane = edit->Plane(i)) {
                DrawShape(shapeTool, plane, values[i], shapeRect);
                FixHalfDropEdge(i, d);
            }
    }
    RefreshView(true);
    // Comes after the drawing, to hold the new pixels; the copy is then brought level for the next
    // edit.
    PushRedoRect(d.left, d.top, d.right, d.bottom, true);
    RefreshUndoCopy();
    toolFlags &= ~kFlagFeedback;
    const YRect s = SelectionCells();
    CompositeLayers(s.left, s.top, s.right, s.bottom);
    RepaintRect(d.left, d.top, d.right, d.bottom);
    FreeFloating();
}

// ---- Flood fill ------------------------------------------------------------------------------

// Each plane fills the region of its own seed value; the undo step covers all
// of them, and a fill that changes nothing records nothing.
void YPBox::FloodFill(const YMouseEvent& event) {
    YADIB* edit = GetEditImage();
    if (!edit) return;
    const bool left = event.IsLeftDown() || event.GetEventButton() == YMouseEvent::kEventLeft;
    const std::uint32_t* values = ValuesFor(left);
    const YPoint p = GetMouseImagePos();
    bool changed = false;
    YRect all{};
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        YDIB* plane = edit->Plane(i);
        if (!plane) continue;
        // Starts out empty, so a plane whose fill changes nothing can be told by right below left.
        YRect r{0, 0, -1, -1};
        YADIB_FloodFill(plane, values[i], &r, p.x, p.y);
        if (r.right < r.left) continue;
        // The first changed plane sets the area and later ones widen it; joining with the initial
        // zeros would stretch it to the corner at 0,0.
        all = changed ? YRect{std::min(all.left, r.left), std::min(all.top, r.top),
                              std::max(all.right, r.right), std::max(all.bottom, r.bottom)}
                      : r;
        changed = true;
    }
    if (!changed) return;
    CompositeLayers(all.left, all.top, all.right, all.bottom);
    RepaintRect(all.left, all.top, all.right, all.bottom);
    RefreshView(true);
    // Relies on OnToolDown having refreshed the copy before the fill, so the old pixels are still
    // there.
    RecordFromCopy(all, "Img_Fill");
}
