/*
 * Builds a modal dialog from a form and keeps OK in step with the validity of its input.
 * SetupFrame sets a provisional rectangle, then OnCreate has BuildForm fill the form before
 * FinishLayout reads its type, title and tab order. Commands recheck the form, and the first focus
 * is given once, on activation.
 */
#include "frames/ydialogbox.h"

#include "controls/ywidget.h"
#include "foundation/yapp.h"
#include "frames/ywin_center.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kCodeClicked = 1;
constexpr int kMinWidth = 340;

} // namespace

std::uint32_t YDialogBox_ButtonKind(const YStr& type) {
    return type.EqualsAnsi("OKCANCEL") ? YDlgBase::kBarOkCancel : 0;
}

YDialogBox::YDialogBox() {
    SetStyleBits(kStyleVisible, false);
}

YDialogBox::~YDialogBox() = default;

void YDialogBox::SetupFrame() {
    YDlgBase::SetupFrame();
    int w = 0;
    int h = 0;
    GetFormSize(&w, &h);
    // The edges are inclusive: starting at 10, a width of 200 ends at 209.
    SetInitialRect(10, 10, w + 9, h + 9);
}

void YDialogBox::OnCreate(bool*) {
    SetText(YApp::InstanceName());
    form_.SetOwner(this);
    form_.SetTabOrderBuilder(&TabOrder());
    form_.Reset();
    BuildForm();
    FinishLayout();
}

void YDialogBox::GetFormSize(int*, int*) {}
void YDialogBox::BuildForm() {}
void YDialogBox::OnFormCommand(std::uint16_t, std::uint16_t) {}

void YDialogBox::ComputeSize(int* width, int* height) const {
    // A form from 10 to 309 is 300 wide; with both side margins and 6 more that is 326, which the
    // minimum raises to 340.
    const YRect& r = form_.FormRect();
    const YDlgLayout& layout = DlgLayout();
    *width = std::max(kMinWidth, (r.right - r.left + 1) + 2 * r.left + 6);
    *height = r.top + (r.bottom - r.top + 1) + FrameExtent() + layout.frameAllowance +
              layout.bottomGap + layout.buttonHeight + layout.separatorGap + 20;
}

void YDialogBox::ResizeToForm() {
    int w = 0;
    int h = 0;
    ComputeSize(&w, &h);
    Resize(w, h);
}

void YDialogBox::FinishLayout() {
    DlgLayout().kind = YDialogBox_ButtonKind(form_.TypeText());
    SetHeaderText(form_.Title());
    // A form without its own tab order walks its controls in creation order.
    SetTabOrder(form_.TabOrderText().Count() > 0 ? form_.TabOrderText() : TabOrder().Ids());
    // Needs the kind and the form's tab order set first: it picks the buttons by the kind and
    // appends their ids to that order.
    BuildButtonBar();
    YWin_CenterOver(Parent(), this, 0, 0);
    flags_ |= kFocusFirstPending;
}

void YDialogBox::FocusDefaultButton() {
    FocusFirst();
}

void YDialogBox::FocusFirst() {
    // Later activations leave the focus where it is.
    if (!(flags_ & kFocusFirstPending)) return;
    flags_ &= ~kFocusFirstPending;
    YWidget* first = form_.FirstFocusId() ? form_.FindWidget(form_.FirstFocusId()) : nullptr;
    if (!first || !first->Handle() || !first->IsEnabled()) {
        // No first control that can take the focus: the first tab stop that can.
        if (YChildList* list = Children()) list->tabPosition = 0;
        FocusNextControl(0);
        return;
    }
    // This does not pass through FocusNextControl, so the tab stop and the default mark are
    // updated here.
    first->SetFocus();
    SyncTabStop(first);
    FocusNext();
}

void YDialogBox::UpdateOkButton() {
    EnableOkButton(!form_.HasInvalidInput());
}

// OK never ends the dialog while a control holds an invalid value, whichever
// way it arrives (Esc of an OK-only bar sends it too).
void YDialogBox::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    const bool invalid = form_.HasInvalidInput();
    // With invalid input id 1 is held back, while 2 to 5 still close the dialog.
    if (id >= kIdOk && id <= 5 && code == kCodeClicked && !(id == kIdOk && invalid)) Close(id);
    EnableOkButton(!invalid);
    OnFormCommand(id, code);
}
