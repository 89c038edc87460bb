// The button's placement, mouse and key handling, look transitions and
// notifications.
#include "controls/ybutton.h"

#include "platform/winres.h"
#include "window/ydc.h"
#include "window/ypopuphelp.h"
#include "window/yresdll.h"
#include "window/yuicolors.h"

namespace {

constexpr unsigned kLabelColour = 50;

HCURSOR ArrowCursor() {
    return static_cast<HCURSOR>(LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_CURSOR, 0, 0,
                                           LR_SHARED | LR_DEFAULTSIZE));
}

} // namespace

YButton::YButton() {
    // Without a colour table the label is black.
    labelColour_ = YUIColors_Table() ? YUIColors_Color(kLabelColour) : 0;
    SetMouseFlags(kMouseDoubleClicks, false);
    SetLabelAlignment(kLabelCentre);
    const HCURSOR hand = YResDll_Cursors().handPoint;
    SetCursor(hand ? hand : ArrowCursor());
}

YButton::~YButton() = default;

bool YButton::Create(YWin0* parent, std::uint16_t id, int x, int y, int width, const YStr& caption,
                     int alignment) {
    SetCaption(caption);
    SetLabelAlignment(alignment);
    const int left = (alignment & kLabelRight) ? x - width : x;
    const YRect r{left, y - HeightAbove(), left + width, y + HeightBelow()};
    return YWin0::Create(r, parent, id);
}

bool YButton::Create(YWin0* parent, std::uint16_t id, const YRect& rect) {
    // Zero anchor heights make PlaceLabel lay the caption out inside the rectangle instead of on
    // an anchor line.
    SetAnchorHeights(0, 0);
    return YWin0::Create(rect, parent, id);
}

void YButton::SetButtonFlags(std::uint16_t bits, bool on) {
    flags_ = on ? (flags_ | bits) : (flags_ & ~bits);
}

void YButton::SetTextColor(COLORREF colour) {
    labelColour_ = colour;
    if (IsVisible()) Redraw();
}

// Sets two things: the pressed bit, which follows the pointer, and the visual state, which stays
// while the pointer is away and so remembers that the press began here.
void YButton::Press(int x, int y) {
    SetWidgetState(kStatePressed, true);
    SetVisualState(IsChecked() ? kVisualPressedChecked : kVisualPressed);
    const YPoint p{x, y};
    Repaint(&p);
}

void YButton::Release(int x, int y, bool toggle, bool notify) {
    const YPoint p{x, y};
    if (!IsPressed()) {
        // The pointer left while held: the look before the press comes back.
        if (VisualState() == kVisualPressed) SetVisualState(kVisualNormal);
        if (VisualState() == kVisualPressedChecked) SetVisualState(kVisualChecked);
        Repaint(&p);
        return;
    }
    SetWidgetState(kStatePressed, false);
    // Without kFlagToggles a release leaves the button checked, however often it is pressed. With
    // it, the check flips only when toggle is set, so a cancelled press keeps the old state.
    if (!(flags_ & kFlagToggles))
        SetWidgetState(kStateChecked, true);
    else if (toggle)
        SetWidgetState(kStateChecked, !IsChecked());
    SetVisualState(IsChecked() ? kVisualChecked : kVisualNormal);
    Repaint(&p);
    if (!notify) return;
    // The new state is set and painted before anyone is told. The check is read again after this
    // call, so a handler that clears it also prevents the group notification.
    Notify(kCodeClicked);
    if (IsChecked() && (WidgetState() & kStateReportGroup)) Notify(kCodeGroupChecked);
}

void YButton::Notify(std::uint16_t code) {
    // The group moves its selection first, so the notify target hears of the change when it is
    // already made.
    if (code == kCodeGroupChecked && Group()) Group()->SelectButton(this);
    YWin0_SendCommand(GetNotifyTarget(), code, this, Id());
}

void YButton::Repaint(const YPoint* point) {
    // Paints straight to the window instead of waiting for a paint message, so a press shows at
    // once.
    YClientDC dc(this);
    if (!dc.Handle()) return;
    Draw(&dc, GetClientRect(), point);
}

void YButton::OnPaint(YDC* dc, YRect, YRect) {
    Draw(dc, GetClientRect(), nullptr);
}

bool YButton::Inside(const YMouseEvent& event) const {
    return YRect_Contains(GetClientRect(), event.Point());
}

void YButton::OnButtonDown(YMouseEvent event) {
    if (event.GetEventButton() != YMouseEvent::kEventLeft) return;
    // The press is reported and focus taken even for a locked member. Such a member then skips
    // Press, so the later Release finds nothing pressed and does not notify.
    Notify(kCodePressed);
    if (InputFlags() & kInputTabStop) SetFocus();
    if (IsLockedMember()) return;
    Press(event.x, event.y);
}

void YButton::OnMouseMove(YMouseEvent event) {
    if (event.IsLeftDown()) {
        const bool inside = Inside(event);
        const YPoint p = event.Point();
        // Only a press that began here comes back: it keeps its pressed look while away.
        const int visual = VisualState();
        const bool heldHere = visual == kVisualPressed || visual == kVisualPressedChecked;
        if (inside && !IsPressed() && heldHere) {
            SetWidgetState(kStatePressed, true);
            Repaint(&p);
        } else if (!inside && IsPressed()) {
            // Only the pressed bit is cleared. The visual state must stay, or coming back with the
            // button still held could not be told from a drag that started elsewhere.
            SetWidgetState(kStatePressed, false);
            Repaint(&p);
        }
        return;
    }
    if (event.IsRightDown()) return;
    Hover(event);
}

// Without a button held the pointer is tracked by capture while it is over
// the button.
void YButton::Hover(const YMouseEvent& event) {
    const bool inside = Inside(event);
    bool changed = false;
    if (inside) {
        // Capture is taken on the first move inside, so that the move that leaves the button still
        // arrives here and can end the hot look.
        if (::GetCapture() != Handle()) {
            SetCapture();
            changed = true;
        }
    } else {
        ReleaseCapture();
        changed = true;
    }
    SetWidgetState(kStateHot, inside);
    // Moves within the button repaint only when kFlagRepaintOnMove is set; entering and leaving
    // repaint regardless.
    if ((flags_ & kFlagRepaintOnMove) || changed) {
        const YPoint p = event.Point();
        Repaint(&p);
    }
    if (!(WidgetState() & kStateShowHint)) return;
    if (!YPopupHelp_Get()) YPopupHelp_Init();
    if (YPopupHelp_Get()) YPopupHelp_Show(this, GetHint());
}

void YButton::OnButtonUp(YMouseEvent event) {
    Release(event.x, event.y, true, true);
}

void YButton::OnKeyDown(YKey key, bool* stop) {
    // A held key repeats its key-down message; the flag lets only the first one press the button.
    if (key.key == VK_SPACE && !(flags_ & kFlagSpaceHeld)) {
        if (!IsLockedMember()) {
            flags_ |= kFlagSpaceHeld;
            Press(1, 1);
        }
        *stop = true;
    }
    // Esc takes back a press made with Space. With both arguments false, a toggling button returns
    // to its earlier look, unchanged and without notifying.
    if ((flags_ & kFlagSpaceHeld) && key.key == VK_ESCAPE) {
        flags_ &= ~kFlagSpaceHeld;
        Release(1, 1, false, false);
        *stop = true;
    }
}

void YButton::OnKeyUp(YKey key, bool* stop) {
    // A Space that went down in another window, or was cancelled by Esc, must not click here.
    if (key.key != VK_SPACE || !(flags_ & kFlagSpaceHeld)) return;
    flags_ &= ~kFlagSpaceHeld;
    Release(1, 1, true, true);
    *stop = true;
}

void YButton::OnSetFocus() {
    Repaint(nullptr);
    // If Space was released while the focus was elsewhere, OnKeyUp did not see it. A flag left set
    // would make OnKeyDown ignore the next Space.
    flags_ &= ~kFlagSpaceHeld;
}

void YButton::OnKillFocus() {
    Repaint(nullptr);
}

YCheckBox::YCheckBox() {
    SetFaceBits(kFaceToggle, true);
    // With this bit, a release that leaves the box checked also sends kCodeGroupChecked, by which
    // Notify selects it in its group.
    SetWidgetState(kStateReportGroup, true);
    SetLabelAlignment(kLabelLeft);
}
