/*
 * Implements a panel that hosts child controls and a frame that wraps one such panel as its docked
 * client. Commands from children travel outward: panel and frame each pass them on to their notify
 * target, but the frame handles those of its two scroll bars itself.
 */
#include "frames/yframepanel.h"

#include "controls/yscrollbar.h"
#include "window/ydc.h"
#include "window/yuicolors.h"

namespace {

constexpr int kPanelBorderStyle = 4;

} // namespace

void YFramePanel_PassCommand(YWin* window, std::uint16_t id, std::uint16_t code, HWND sender) {
    YWin0* target = window->GetNotifyTarget();
    // Without a live target the command is dropped.
    if (!target || !target->Handle()) return;
    SendMessageW(target->Handle(), WM_COMMAND, MAKEWPARAM(id, code),
                 reinterpret_cast<LPARAM>(sender));
}

// ---- YPanel -----------------------------------------------------------------

YPanel::YPanel() {
    SetStyleBits(kStyleHostsChildren, true);
    SetInputFlags(InputFlags() | kInputTabStop);
}

void YPanel::OnInit() {
    SetKind(kChild);
}

void YPanel::OnChildFocus(YWin0* child) {
    lastFocus_ = child;
    YWidget::OnChildFocus(child);
}

void YPanel::OnPaint(YDC* dc, YRect inner, YRect) {
    YDC_FillRectUI(dc, inner, 0);
}

void YPanel::OnButtonDown(YMouseEvent) {
    // Clearing the tab-stop flag also stops a click from taking the focus.
    if (InputFlags() & kInputTabStop) SetFocus();
}

void YPanel::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    YFramePanel_PassCommand(this, id, code, sender);
}

void YPanel::SetStyle(int style) {
    style_ = static_cast<std::int16_t>(style);
    SetBorderStyle(style == 1 ? kPanelBorderStyle : 0);
}

// ---- YFramePanel --------------------------------------------------------------

YFramePanel::YFramePanel() {
    client_.SetDock(kDockFill);
}

YFramePanel::~YFramePanel() = default;

void YFramePanel::SetPanelFlags(std::int16_t bits, bool on) {
    flags_ = static_cast<std::int16_t>(on ? (flags_ | bits) : (flags_ & ~bits));
}

void YFramePanel::ResetMargins() {
    layoutMode_ = 0;
    SetBorderStyle(0);
    SetInnerMargins(0, 0, 0, 0);
    client_.SetStyle(0);
}

void YFramePanel::OnCreated(bool* cancel) {
    YFrame::OnCreated(cancel);
    if (*cancel) return;
    // The client is made only after the base accepts the creation, and its failure cancels the
    // whole frame.
    if (!client_.Create(GetInnerRect(), this, kClientId)) *cancel = true;
}

void YFramePanel::OnChildFocus(YWin0* child) {
    lastFocus_ = child;
    YFrame::OnChildFocus(child);
}

void YFramePanel::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    if (id != kHBarId && id != kVBarId) {
        YFramePanel_PassCommand(this, id, code, sender);
        return;
    }
    // Other scroll codes end here, as do position changes that arrive while kFlagRelayout is set.
    if (code != YScrollBar::kCodeSetPos || (flags_ & kFlagRelayout)) return;
    int x = 0, y = 0;
    GetScrollPos(&x, &y);
    scrollPos_ = {x, y};
    // Sent after scrollPos_ is stored, so a target that reads the position sees the new one.
    YWin0_SendCommand(GetNotifyTarget(), 1, this, Id());
}

YWin* YFramePanel::Self() {
    return &client_;
}
