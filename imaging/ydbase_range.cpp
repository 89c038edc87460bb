// The range tool: its selection state machine (0 none, 1 dragging out,
// 2 selected, 3 moving, 4 floating, 5 moving the floating set) and its context menu.
#include "imaging/ydbase.h"

#include "controls/ymenu.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Ctrl held alone: neither Shift nor Alt with it.
bool CtrlOnly(const YMouseEvent& e) {
    return e.IsCtrl() && !e.IsShift() && GetKeyState(VK_MENU) >= 0;
}

bool Inside(const YRect& r, const YPoint& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

} // namespace

void YDBase::OnRangeSelected() {}
void YDBase::OnRangeCancelled() {}

// A range takes the cells of the layout under the pointer, and a moved range
// follows them, so that it holds and moves whole cells of the layout: a range
// on a shifted column or row starts half a cell on, and a move to one takes
// the half cell with it.
YPoint YDBase::LayoutPointAt(const YMouseEvent& event) {
    const bool free = (behaviour & (kBehHalfDrop | kBehHalfDropFree)) == kBehHalfDrop;
    return ClientToImage((viewOptions & kViewRoundPos) != 0, free, true, event.x, event.y);
}

// State 0, left press: a new rectangle starts at the press.
void YDBase::StartRange(const YMouseEvent& event) {
    paint &= ~(kPaintAreaKindMask | kPaintDragged);
    pressClient = {event.x, event.y};
    const YPoint p = LayoutPointAt(event);
    selection = {p.x, p.y, p.x, p.y};
    SetFrameMode(1);
    behaviour &= ~(kBehTransformLift | kBehLifted);
    selectionState = 1;
}

void YDBase::OnRangeDown(int, const YMouseEvent& event) {
    const int state = selectionState;
    if (state == 0) {
        StartRange(event);
        return;
    }
    if (state != 2 && state != 4) return;
    const YPoint p = LayoutPointAt(event);
    const YRect cells = SelectionCells();
    moveOffset = {cells.left - p.x, cells.top - p.y};
    if (Inside(GetSelectionRect(), p)) return;
    CommitFloatingSelection(true);
    selectionState = 0;
    if (state == 2) StartRange(event);
}

void YDBase::RepaintSelection(bool frameShown) {
    const YRect r = SelectionCells();
    SetFrameMode(frameShown ? 1 : 0);
    RepaintRect(r.left, r.top, r.right, r.bottom);
}

void YDBase::MoveSelectionTo(const YMouseEvent& event) {
    if (motionSinceLast.x == 0 && motionSinceLast.y == 0) return;
    const YPoint p = LayoutPointAt(event);
    const YRect cells = SelectionCells();
    const YPoint to{p.x + moveOffset.x, p.y + moveOffset.y};
    if (to.x == cells.left && to.y == cells.top) return;
    const int c = CellSize();
    const YRect old = cells;
    selection = {to.x, to.y, to.x + cells.right - cells.left + 1 - c,
                 to.y + cells.bottom - cells.top + 1 - c};
    SetFrameMode(0);
    RepaintRect(old.left, old.top, old.right, old.bottom);
    viewOptions |= kViewFloatingShown;
    RepaintSelection(true);
    autoScroll.rect = pressRect;
    autoScroll.Track(event.x, event.y);
}

void YDBase::OnRangeDrag(int, const YMouseEvent& event) {
    switch (selectionState) {
    case 1: {
        paint |= kPaintDragged;
        RepaintSelection(false);
        const YPoint p = LayoutPointAt(event);
        selection.right = p.x;
        selection.bottom = p.y;
        RepaintSelection(true);
        autoScroll.rect = pressRect;
        autoScroll.Track(event.x, event.y);
        break;
    }
    case 2:
        if (viewOptions & kViewLayers) {
            LiftSelection({});
            paint &= ~kPaintAreaKindMask;
            behaviour |= kBehLifted;
            if (!CtrlOnly(event)) {
                if (!(paint & kPaintAreaEditsOff)) {
                    undoWord |= kUndoChain;
                    VacateSelection();
                    const YRect r = GetSelectionRect();
                    CompositeLayers(r.left, r.top, r.right, r.bottom);
                }
                paint |= 0x8;
            } else {
                paint |= 0x4;
                // The copy is written at its commit: the picture is changed.
                if (!(paint & kPaintAreaEditsOff)) RefreshView(true);
            }
        }
        selectionState = 3;
        MoveSelectionTo(event);
        break;
    case 4:
        if (CtrlOnly(event)) {
            paint = static_cast<std::uint16_t>((paint | 0x4) & ~0x18);
            if (!(paint & kPaintAreaEditsOff)) {
                DropFloating(true);
                const YRect r = GetSelectionRect();
                CompositeLayers(r.left, r.top, r.right, r.bottom);
                RecordAreaEdit();
            }
        }
        behaviour |= kBehLifted;
        selectionState = 5;
        MoveSelectionTo(event);
        break;
    case 3:
    case 5:
        MoveSelectionTo(event);
        break;
    default:
        break;
    }
}

void YDBase::OnRangeUp(int, const YMouseEvent& event) {
    if (selectionState == 3 || selectionState == 5) {
        selectionState = 4;
        return;
    }
    if (selectionState != 1) return;
    const YPoint p = LayoutPointAt(event);
    selection.right = p.x;
    selection.bottom = p.y;
    if (!(paint & kPaintDragged)) {
        SetFrameMode(0);
        selection = {};
        selectionState = 0;
        OnRangeCancelled();
        return;
    }
    const YRect r = SelectionCells();
    const int c = CellSize();
    selection = {r.left, r.top, r.right + 1 - c, r.bottom + 1 - c};
    RepaintRect(r.left, r.top, r.right, r.bottom);
    if (FrameMode() == 0) return;
    OnRangeSelected();
    NotifySelectionState(true);
    selectionState = 2;
}

void YDBase::OpenRangeMenu(const YMouseEvent& event) {
    if (contextMenu.Count() == 0) return;
    contextPoint = {event.x, event.y};
    contextCommand = 0;
    const int popup = (paint & kPaintDragged) ? contextPopup[1] : contextPopup[0];
    // The menu tracks the mouse itself.
    if (GetCapture() == Handle()) ReleaseCapture();
    YContextMenu record;
    if (!YMenu_OpenContextMenu(contextMenu, popup, event.x, event.y, this, &record)) return;
    Notify(kCodeMenuOpened);
    const std::uint16_t chosen = YMenu_TrackContextMenu(&record);
    if (chosen) {
        contextCommand = chosen;
        Notify(kCodeMenuChosen);
    }
    YMenu_CloseContextMenu(&record);
}
