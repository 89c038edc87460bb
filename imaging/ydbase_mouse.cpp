// The editing view's mouse and keyboard slots, the drag auto-scroll, the base
// tools (hand, cell cursor, pick) and the cell cursor and mark bands.
#include "imaging/ydbase.h"

#include "controls/yscrollbar.h"

#include <algorithm>
#include <cmath>

namespace {

// True if the button is held during the event or is the one that raised it, so it serves moves as
// well as presses and releases.
bool HasButton(const YMouseEvent& e, std::uint16_t held, int button) {
    return (e.buttons & held) != 0 || e.GetEventButton() == button;
}

// The window's cursor alone would show at the next cursor update; the system call changes it at
// once.
void ShowCursor(YWin2* window, HCURSOR cursor) {
    window->SetCursor(cursor);
    ::SetCursor(cursor);
}

HCURSOR Arrow() {
    return LoadCursorW(nullptr, IDC_ARROW);
}

// Scrolls a bar by a number of its positions without telling anyone.
bool ScrollBar(YScrollBar* bar, int delta) {
    // The result tells whether the position really moved, so callers can skip the redraw when a
    // bar is missing or already at its end.
    if (!bar || delta == 0) return false;
    const int old = bar->Position();
    bar->ScrollBy(delta);
    return bar->Position() != old;
}

} // namespace

// ---- Window slots ----------------------------------------------------------------------------

bool YDBase::InsidePressRect(int x, int y) const {
    return x >= pressRect.left && x <= pressRect.right && y >= pressRect.top &&
           y <= pressRect.bottom;
}

// The mouse handlers call this before InsidePressRect, so that one event is tested against the
// current layout.
void YDBase::UpdatePressRect() {
    LayoutView();
    pressRect = pictureRect;
}

// SetCellPos clears kBehReports when it refuses a cell, which silences the remaining reports of
// that press; OnButtonUp sets the bit again. The code follows the button noted at the press, not
// the one in this event.
void YDBase::ReportMouse(const YMouseEvent&, std::uint16_t left, std::uint16_t right) {
    if (!(viewOptions & kViewReportMouse) || !(behaviour & kBehReports)) return;
    Notify((behaviour & kBehRightPress) ? right : left);
}

// Meant to be called while the first press report is being handled: OnButtonDown tests
// pressRefused right after it. With pressInView cleared, the later release is ignored too.
void YDBase::RefusePress() {
    pressRefused = true;
    pressInView = false;
    if (GetCapture() == Handle()) ReleaseCapture();
}

void YDBase::OnButtonDown(YMouseEvent event) {
    if (!IsEnabled()) return;
    pressInView = true;
    pressRefused = false;
    if (InputFlags() & kInputTabStop) SetFocus();
    UpdatePressRect();
    const int button = event.GetEventButton();
    if (button == YMouseEvent::kEventLeft) behaviour &= ~kBehRightPress;
    if (button == YMouseEvent::kEventRight) behaviour |= kBehRightPress;
    lastClient = pressClient = {event.x, event.y};
    const bool rounding = (viewOptions & kViewRoundPos) != 0;
    // True when kBehHalfDrop is set and kBehHalfDropFree is clear.
    const bool halfDropFree = (behaviour & (kBehHalfDrop | kBehHalfDropFree)) == kBehHalfDrop;
    mouseImage = ClientToImage(rounding, SnapMode() == 1, true, event.x, event.y);
    // Saved before the hand may take over for this press; OnButtonUp puts it back.
    toolAtPress = tool;
    pressImage = ClientToImage(rounding, halfDropFree, true, event.x, event.y);
    DrawRulersToWindow();
    // A press beside the picture ends the running tool operation and may flip a row or column
    // mark. It returns before this method takes the capture or starts a tool.
    if (!InsidePressRect(event.x, event.y)) {
        EndToolOperation(tool);
        YPoint cell;
        const int band = rowMarks && columnMarks ? ClientToCell(event.x, event.y, &cell) : 0;
        if (band == 1) rowMarks[cell.y] = !rowMarks[cell.y];
        if (band == 2) columnMarks[cell.x] = !columnMarks[cell.x];
        Redraw();
        return;
    }
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    if (GetCapture() != Handle()) SetCapture();
    // The middle button, or the right one where kBehRightHand allows it, borrows the hand for one
    // press, but not while the left button is down.
    const bool rightHand = button == YMouseEvent::kEventRight && (behaviour & kBehRightHand);
    if (!event.IsLeftDown() && (rightHand || button == YMouseEvent::kEventMiddle)) tool = kToolHand;
    // The owner hears of a press twice, before and after the tool acts. The first report is its
    // chance to refuse, and then the borrowed hand must be given back here.
    ReportMouse(event, kCodeLeftPress, kCodeRightPress);
    if (pressRefused) {
        tool = toolAtPress;
        return;
    }
    OnToolDown(tool, event);
    ReportMouse(event, kCodeLeftPressed, kCodeRightPressed);
}

void YDBase::OnDoubleClick(YMouseEvent event) {
    if (!IsEnabled()) return;
    UpdatePressRect();
    if (!InsidePressRect(event.x, event.y) || !(viewOptions & kViewReportMouse)) return;
    Notify(event.GetEventButton() == YMouseEvent::kEventRight ? kCodeRightDouble : kCodeLeftDouble);
}

void YDBase::OnMouseMove(YMouseEvent event) {
    const bool hover = (paint & kPaintHoverCapture) != 0;
    // Hovering also takes the capture, so that a move outside the view is still seen and the end
    // of the hover can be noticed.
    if (hover && GetCapture() != Handle()) SetCapture();
    UpdatePressRect();
    const YPoint at{event.x, event.y};
    // Both conditions are needed: a press beside the picture sets pressInView too, and the capture
    // may be held merely for hovering.
    const bool dragging = pressInView && GetCapture() == Handle();
    if (dragging) {
        // Needs the previous pointer position, so it comes before lastClient is overwritten.
        motionSinceLast = {at.x - lastClient.x, at.y - lastClient.y};
        lastEvent = event;
        motionSincePress = {at.x - pressClient.x, at.y - pressClient.y};
    }
    lastClient = at; // the tool hooks read the pointer's image position
    if (dragging)
        OnToolDrag(tool, event);
    else
        OnToolSetCursor(tool, event);
    // Read after the hook because a hook can scroll the view, as HandDrag does, which puts another
    // image pixel under the same pointer.
    mouseImage = GetMouseImagePos();
    DrawRulersToWindow();
    if (!hover || pressInView) return;
    const YRect inner = GetInnerRect();
    // WindowFromPoint works in screen coordinates. It also catches another window lying over the
    // view, which the bounds test alone would miss.
    const YPoint screen = ClientToScreen(at.x, at.y);
    const bool over = at.x >= 0 && at.y >= 0 && at.x <= inner.right && at.y <= inner.bottom &&
                      WindowFromPoint(POINT{screen.x, screen.y}) == Handle();
    if (!over && GetCapture() == Handle()) ReleaseCapture();
}

void YDBase::OnMouseWheel(YMouseEvent event) {
    // Stored before the notification so the owner can read the event while handling it. The view
    // does not scroll by itself here.
    wheelEvent = event;
    if (viewOptions & kViewReportMouse) Notify(kCodeWheel, true);
}

void YDBase::OnButtonUp(YMouseEvent event) {
    if (!pressInView) return;
    pressInView = false;
    lastClient = {event.x, event.y};
    mouseImage = GetMouseImagePos();
    DrawRulersToWindow();
    // If the capture was lost during the press, the tool's release step is skipped, but the tool
    // is still restored and the release reported.
    if (GetCapture() == Handle()) {
        OnToolUp(tool, event);
        ReleaseCapture();
    }
    tool = toolAtPress;
    ReportMouse(event, kCodeLeftReleased, kCodeRightReleased);
    behaviour |= kBehReports;
}

void YDBase::OnKeyDown(YKey key, bool* stop) {
    YFrame::OnKeyDown(key, stop);
    if (!IsEnabled()) return;
    if (key.key == VK_ESCAPE || key.key == VK_RETURN) EndToolOperation(tool);
    if (!(viewOptions & kViewClipboard)) return;
    if (key.key == VK_DELETE) ClearSelection(true);
    // The masked modifiers must equal Ctrl exactly, so Ctrl+Shift+C does nothing. Delete is
    // handled above this test and works with any modifiers.
    if ((key.modifiers & YKey::kAnyModifier) != YKey::kCtrl) return;
    if (key.key == 'C') Copy(true);
    if (key.key == 'X') Cut(true);
    if (key.key == 'V') Paste();
}

void YDBase::OnTimer(std::uint32_t id) {
    if (id != YAutoScroll::kTimerId) {
        YFrame::OnTimer(id);
        return;
    }
    // The directions are bits, so a vertical and a horizontal step can happen in one tick.
    const std::uint16_t d = autoScroll.directions;
    YScrollBar* v = VBar();
    YScrollBar* h = HBar();
    bool scrolled = false;
    if (d & YAutoScroll::kUp) scrolled |= ScrollBar(v, v ? -v->LineStep() : 0);
    if (d & YAutoScroll::kDown) scrolled |= ScrollBar(v, v ? v->LineStep() : 0);
    if (d & YAutoScroll::kLeft) scrolled |= ScrollBar(h, h ? -h->LineStep() : 0);
    if (d & YAutoScroll::kRight) scrolled |= ScrollBar(h, h ? h->LineStep() : 0);
    // The pointer may be still while the picture moves beneath it, so its image position is taken
    // anew on every tick.
    mouseImage = GetMouseImagePos();
    if (scrolled) Redraw();
}

// The bars report reaching an end as 410 and 411, which the frame would pass on
// as 401 to 404: codes the owner reads as the view's own. Only a view that
// relays them on purpose lets them through.
void YDBase::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    const bool bar = id == kHBarId || id == kVBarId;
    const bool atEnd = code == YScrollBar::kCodeAtStart || code == YScrollBar::kCodeAtEnd;
    if (bar && atEnd && !relayBarEnds) return;
    YFrame::OnCommand(id, code, sender);
}

// ---- Base tools ------------------------------------------------------------------------------

void YDBase::OnToolDown(int activeTool, const YMouseEvent& event) {
    if (!InsidePressRect(event.x, event.y)) return;
    const int button = event.GetEventButton();
    switch (activeTool) {
    case kToolHand: {
        const bool right = button == YMouseEvent::kEventRight && (behaviour & kBehRightHand);
        const bool middle = button == YMouseEvent::kEventMiddle;
        if (!(button == YMouseEvent::kEventLeft || right || middle)) break;
        // A middle press shows the grasping cursor only if the hand scrolls; for the other buttons
        // a hand that just reports is enough.
        const std::uint16_t bits = middle ? kViewHandScrolls : kViewHandScrolls | kViewHandReports;
        if (viewOptions & bits) ShowCursor(this, cursors[kCursorGrasp]);
        break;
    }
    case kToolRange:
        if (button == YMouseEvent::kEventLeft) OnRangeDown(activeTool, event);
        if (button == YMouseEvent::kEventRight) OpenRangeMenu(event);
        break;
    case kToolCell: {
        if (button != YMouseEvent::kEventLeft) break;
        // Taken before SetCellPos overwrites the selection, as these cells must be repainted
        // afterwards.
        const YRect old = SelectionCells();
        const YPoint p = GetMouseImagePos();
        if (!SetCellPos(p.x, p.y)) break;
        // Repainting the old cells with the frame off erases the old cursor; the frame is then
        // switched on and drawn at the new cells.
        SetFrameMode(0);
        RepaintRect(old.left, old.top, old.right, old.bottom);
        SetFrameMode(1);
        const YRect now = SelectionCells();
        RepaintRect(now.left, now.top, now.right, now.bottom);
        break;
    }
    default:
        break;
    }
}

void YDBase::HandDrag(const YMouseEvent& event) {
    if (viewOptions & kViewHandScrolls) {
        ShowCursor(this, cursors[kCursorGrasp]);
        const int c = CellSize();
        // Turns pointer motion into whole cells. With cells of 16 pixels, a motion of 70 at zoom 2
        // gives 35 image pixels and 2 cells; below zoom 1 the motion is not scaled, so 70 gives 4.
        // The cast and the division both cut toward zero, so left and right behave alike.
        const auto amount = [c](int motion, double zoom) {
            const double pixels = zoom >= 1 ? motion / zoom : motion;
            return static_cast<int>(pixels) / c;
        };
        const int dx = amount(motionSincePress.x, ZoomX());
        const int dy = amount(motionSincePress.y, ZoomY());
        // The sign is reversed because the picture follows the hand: dragging right lowers the
        // scroll position.
        const bool h = ScrollBar(HBar(), -dx);
        const bool v = ScrollBar(VBar(), -dy);
        // The origin moves only after a real scroll, so motions smaller than a cell add up until
        // they make a step. It then restarts on both axes.
        if (h || v) {
            pressClient = {event.x, event.y};
            Redraw();
        }
    }
    if (viewOptions & kViewHandReports) {
        ShowCursor(this, cursors[kCursorGrasp]);
        Notify(kCodeHandMoved);
    }
}

// The range tool follows the left button alone, while the hand accepts any button that may have
// started it.
void YDBase::OnToolDrag(int activeTool, const YMouseEvent& event) {
    if (activeTool == kToolHand) {
        const bool right = HasButton(event, YMouseEvent::kRight, YMouseEvent::kEventRight) &&
                           (behaviour & kBehRightHand);
        if (HasButton(event, YMouseEvent::kLeft, YMouseEvent::kEventLeft) ||
            HasButton(event, YMouseEvent::kMiddle, YMouseEvent::kEventMiddle) || right)
            HandDrag(event);
        return;
    }
    if (activeTool == kToolRange && event.IsLeftDown()) OnRangeDrag(activeTool, event);
}

void YDBase::OnToolUp(int activeTool, const YMouseEvent& event) {
    // Stops first and for every tool, so no timer tick scrolls the view after the release.
    autoScroll.Stop();
    const int button = event.GetEventButton();
    switch (activeTool) {
    case kToolHand:
    case kToolCell:
        if ((button == YMouseEvent::kEventLeft || button == YMouseEvent::kEventMiddle) &&
            (viewOptions & (kViewHandScrolls | kViewHandReports)))
            ShowCursor(this, cursors[kCursorOpenHand]);
        break;
    case kToolRange:
        if (button == YMouseEvent::kEventLeft) OnRangeUp(activeTool, event);
        break;
    case kToolPick:
        if (button == YMouseEvent::kEventLeft) {
            const YPoint p = GetMouseImagePos();
            SetCellPos(p.x, p.y);
            SetTool(previousTool, 0);
        } else if (button == YMouseEvent::kEventRight) {
            SetCellPos(mouseImage.x, mouseImage.y);
        }
        Notify(kCodePicked);
        break;
    default:
        break;
    }
}

void YDBase::OnToolSetCursor(int activeTool, const YMouseEvent& event) {
    // The arrow stays for points outside the picture and for tools without a cursor of their own.
    // For the range tool it also shows beside a selection whose state is above 1.
    HCURSOR cursor = Arrow();
    if (InsidePressRect(event.x, event.y)) {
        if (activeTool == kToolHand && (viewOptions & (kViewHandScrolls | kViewHandReports)))
            cursor = cursors[kCursorOpenHand];
        if (activeTool == kToolRange) {
            const YRect r = GetSelectionRect();
            const YPoint p = GetMouseImagePos();
            const bool over = p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
            if (selectionState <= 1)
                cursor = cursors[kCursorRange];
            else if (over)
                cursor = LoadCursorW(nullptr, IDC_SIZEALL);
        }
        if (activeTool == kToolPick) cursor = cursors[kCursorPick];
    }
    // A cursor slot may be empty, and a null cursor would hide the pointer.
    ShowCursor(this, cursor ? cursor : Arrow());
}

// ---- Cell cursor and mark bands --------------------------------------------------------------

bool YDBase::SetCellPos(int x, int y) {
    SetFrameMode(1);
    const YPoint cell = CellOrigin(x, y);
    x = cell.x;
    y = cell.y;
    if (!CanPlaceCellCursor(x, y)) {
        behaviour &= ~kBehReports;
        return false;
    }
    // Both corners are the same cell origin: the far corner names the origin of the last cell, not
    // its last pixel, as in PlacePaste.
    selection = {x, y, x, y};
    return true;
}

bool YDBase::SetCellCursor(bool centre, int column, int row) {
    const int c = CellSize();
    const YRect old = SelectionCells();
    const YPoint at = CellPlace(column, row);
    if (!SetCellPos(at.x, at.y)) return false;
    if (centre) {
        const YSize size = GetImageSize();
        const YSize page = GetPageSize();
        // Puts the cell in the middle of the page within the scroll range. For column 20 with
        // 16-pixel cells, a page of 200 and a picture of 640: 320 - 100 = 220, below the limit of
        // 441, so the bar is set to 220 / 16 = 13. A picture smaller than the page gives a
        // negative limit, which becomes 0.
        const auto place = [](int cell, int visible, int total) {
            return std::max(0, std::min(cell - visible / 2, total - visible + 1));
        };
        const int sx = place(column * c, page.width, size.width);
        const int sy = place(row * c, page.height, size.height);
        if (HBar()) HBar()->SetPos(sx / c, false);
        if (VBar()) VBar()->SetPos(sy / c, false);
        Redraw();
        return true;
    }
    // Read after SetCellPos, which has switched the frame on; the old cells are repainted without
    // it and the new ones with this mode.
    const int mode = FrameMode();
    SetFrameMode(0);
    RepaintRect(old.left, old.top, old.right, old.bottom);
    SetFrameMode(mode);
    const YRect now = SelectionCells();
    RepaintRect(now.left, now.top, now.right, now.bottom);
    return true;
}

int YDBase::ClientToCell(int x, int y, YPoint* cell) {
    const int c = CellSize();
    const YSize size = GetImageSize();
    int sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    const double zx = ZoomX(), zy = ZoomY();
    // Adding half the zoom rounds to the nearest image pixel: at zoom 4, a distance of 13 gives 15
    // / 4 = 3 and a distance of 14 gives 16 / 4 = 4.
    const int px = static_cast<int>((x - innerLeft_ + zx / 2) / zx) + sx;
    const int py = static_cast<int>((y - innerTop_ + zy / 2) / zy) + sy;
    // The cell is filled in for every point, even when the result is 0, and is clamped to the grid
    // so it can index the marks: 640 pixels in cells of 16 allow 0..39. The inner max keeps the
    // upper bound from falling below 0, which std::clamp requires.
    cell->x = std::clamp(px / c, 0, std::max(size.width / c - 1, 0));
    cell->y = std::clamp(py / c, 0, std::max(size.height / c - 1, 0));
    int result = 0;
    // 1 stands for the row band left of the picture, 2 for the column band. The second test does
    // not exclude the picture itself, so callers must rule that out first, as OnButtonDown does;
    // where both hold, 2 wins.
    if (x < innerLeft_ && y > pictureRect.top && y < pictureRect.bottom) result = 1;
    if (x > pictureRect.left && x < pictureRect.right && y > stripHeight) result = 2;
    return result;
}
