/*
 * Draws and drives a small box that is a size grip or a colour box, depending on the grip bits of
 * the mode. With a target, a press records the pointer and the target's rectangle and takes the
 * capture; each move then computes the new size from those recorded values until the release.
 * Without a target, a press arms a click, which the release reports if it falls inside the box.
 * Painting binds GDI+ to the device context first, because the colour box draws through that
 * binding.
 */
#include "controls/yresizebox.h"

#include "platform/winres.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"
#include "window/yuicolors.h"

#include <algorithm>

namespace {

constexpr unsigned kBackground = 22;
constexpr unsigned kLight = 55;
constexpr unsigned kDark = 60;
constexpr unsigned kGripShadow = 61;

// LR_SHARED cursors belong to the system and must not be destroyed, so the box never frees them.
HCURSOR SharedCursor(int id) {
    return static_cast<HCURSOR>(
        LoadImageA(nullptr, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

// One grip line in a colour, with GDI+ when the device context is bound.
void GripLine(YDC* dc, COLORREF colour, int x1, int y1, int x2, int y2) {
    if (YGraphics* g = dc->Graphics()) {
        YGdipPen pen(colour);
        GpPen* previous = g->Pen();
        g->SetPen(pen.Native());
        YDC_DrawLine(dc, x1, y1, x2, y2);
        // The pen lives only in this block, so the previous one goes back before it is destroyed.
        g->SetPen(previous);
        return;
    }
    YPen pen(1, colour);
    dc->Select(pen);
    MoveToEx(dc->Handle(), x1, y1, nullptr);
    LineTo(dc->Handle(), x2, y2);
}

} // namespace

void YResizeBox_DrawGrip(YDC* dc, const YRect& rect, int side, COLORREF highlight,
                         COLORREF shadow) {
    const int b = rect.bottom;
    // k = 0 is the main line; the dark lines are 3 apart, the light ones between.
    for (int k : {0, 3, 6, 1, 4, 7}) {
        const COLORREF colour = k % 3 == 0 ? shadow : highlight;
        if (side == kGripLeft) {
            const int l = rect.left;
            // Both coordinates change by 8 - k, which makes the line diagonal: 8 pixels for k = 0,
            // down to 1 for k = 7. The right grip mirrors this.
            GripLine(dc, colour, l + 2, b - 10 + k, l + 10 - k, b - 2);
        } else {
            const int r = rect.right;
            GripLine(dc, colour, r - 3, b - 10 + k, r - 11 + k, b - 2);
        }
    }
}

YResizeBox::YResizeBox() {
    colour_ = YUIColors_Color(kBackground);
    sizeNESW_ = SharedCursor(32643);
    sizeNWSE_ = SharedCursor(32642);
    SetInputFlags(InputFlags() & ~kInputTabStop);
    SetCursor(SharedCursor(32512));
}

// The value is taken as a COLORREF; the notify argument is ignored and no command is sent.
bool YResizeBox::SetValue(int value, bool) {
    colour_ = static_cast<COLORREF>(value);
    Redraw();
    return true;
}

int YResizeBox::GetValue() {
    return static_cast<int>(colour_);
}

void YResizeBox::OnPaint(YDC* dc, YRect, YRect) {
    const YRect r = GetClientRect();
    YUIColors_UseBrush(dc, kBackground);
    YDC_FillRect(dc, r);
    // Has to stay alive until painting is done: PaintColourBox uses dc->Graphics() without a null
    // test.
    YGraphics binding(dc);
    YGdipPen pen(colour_);
    binding.SetPen(pen.Native());
    if (IsGrip()) {
        YResizeBox_DrawGrip(dc, r, IsLeftGrip() ? kGripLeft : kGripRight, YUIColors_Color(kLight),
                            YUIColors_Color(kGripShadow));
        return;
    }
    PaintColourBox(dc, r);
}

void YResizeBox::PaintColourBox(YDC* dc, const YRect& r) {
    if (mode_ & kModeNoColour) {
        YUIColors_UseBrush(dc, kBackground);
        YDC_FillRect(dc, r);
    } else {
        YGdipBrush brush(colour_);
        dc->Graphics()->SetBrush(brush.Native());
        YDC_FillRect(dc, r);
        // Detached before the local brush goes out of scope.
        dc->Graphics()->SetBrush(nullptr);
    }
    const int style = mode_ & kBorderStyleMask;
    if (mode_ & kModeBorder) {
        GpPen* light = YUIColors_GdipPen(kLight);
        GpPen* dark = YUIColors_GdipPen(kDark);
        switch (style) {
        case 0:
            YDC_FrameRect(dc, RECT{r.left, r.top, r.right, r.bottom});
            break;
        case 1:
        case 3:
            YDC_DrawBevelEx(dc, light, dark, style == 3, r);
            break;
        // Styles 2 and 4 swap the two pens of 1 and 3, which reverses the relief.
        case 2:
        case 4:
            YDC_DrawBevelEx(dc, dark, light, style == 4, r);
            break;
        default:
            break;
        }
    }
    // A diagonal line in the stored colour marks "no colour". It depends on border style 0 only,
    // not on kModeBorder.
    if ((mode_ & kModeNoColour) && style == 0) {
        YGdipPen pen(colour_);
        dc->Graphics()->SetPen(pen.Native());
        YDC_DrawLine(dc, r.left, r.top, r.right, r.bottom);
    }
}

HCURSOR YResizeBox::GripCursor() const {
    return IsLeftGrip() ? sizeNESW_ : sizeNWSE_;
}

void YResizeBox::ShowCursor(HCURSOR cursor) {
    // The member call sets the window's cursor; the global one changes the pointer at once instead
    // of at the next WM_SETCURSOR.
    SetCursor(cursor);
    ::SetCursor(cursor);
}

void YResizeBox::OnButtonDown(YMouseEvent) {
    if (!target_) {
        clickPressed_ = Id() != 0;
        // With the capture the release arrives here even when the pointer has left the box.
        if (clickPressed_) SetCapture();
        return;
    }
    // Screen coordinates, because the box may move along with its target during the drag.
    GetCursorPos(&dragStart_);
    targetStart_ = target_->GetRectInParent();
    ShowCursor(GripCursor());
    SetCapture();
}

void YResizeBox::OnMouseMove(YMouseEvent) {
    if (!IsGrip()) return;
    if (!(StateWord() & kStateCapture) || !target_) {
        ShowCursor((mode_ & kModeGripMask) == kModeGripRight ? sizeNWSE_ : sizeNESW_);
        return;
    }
    POINT p{};
    GetCursorPos(&p);
    const int dx = p.x - dragStart_.x, dy = p.y - dragStart_.y;
    const YRect& s = targetStart_;
    // The target keeps a usable size: never below the minimum, nor below its start size.
    const int minWidth = std::min(kMinimumTargetSize, s.right - s.left + 1);
    // Rectangles are inclusive, hence the + 1. A target 100 high may shrink to 24; one that starts
    // 10 high keeps 10 as its minimum.
    const int minHeight = std::min(kMinimumTargetSize, s.bottom - s.top + 1);
    int left = s.left, right = s.right;
    // The opposite edge stays fixed. For a target from 100 to 199 with minimum 24, the left edge
    // stops at 176, since 176 to 199 is 24 pixels. Working from the start rectangle lets the edge
    // follow again once the pointer comes back.
    if (IsLeftGrip())
        left = std::min(s.left + dx, s.right - minWidth + 1);
    else
        right = std::max(s.right + dx, s.left + minWidth - 1);
    const int bottom = std::max(s.bottom + dy, s.top + minHeight - 1);
    target_->SetRect(true, left, s.top, right, bottom);
    ShowCursor(GripCursor());
}

void YResizeBox::OnButtonUp(YMouseEvent event) {
    if (StateWord() & kStateCapture) ReleaseCapture();
    if (!clickPressed_) return;
    // Cleared before the command goes out, so the click is already finished when the owner handles
    // it.
    clickPressed_ = false;
    const YSize size = GetWindowSize();
    // Under capture the point can be negative or beyond the box, so it is tested against the size.
    if (event.x >= 0 && event.y >= 0 && event.x < size.width && event.y < size.height)
        YWidget_RelayCommand(this, Id(), kCodeClicked);
}

void YResizeBox::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    YWidget_RelayCommand(this, id, code);
}
