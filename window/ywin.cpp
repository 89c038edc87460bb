/*
 * Sorts window messages into the caption frame, the command and timer virtuals, or the YWin3 level
 * below. The helpers at the end form the sending side: a control finds its notify target and sends
 * or posts a WM_COMMAND, which a YWin target unpacks in RouteCommand and hands to OnCommand.
 */
#include "window/ywin.h"

#include "window/ydc.h"
#include "window/ypalette.h"
#include "window/ywinapp.h"

YWin::YWin() = default;

YWin::~YWin() {
    delete caption_;
    caption_ = nullptr;
}

int YWin::ClassLevel() {
    return 0x200;
}

LRESULT YWin::HandleMessage(YMsg* msg) {
    switch (msg->message) {
    case WM_NCHITTEST:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
        // Both the flag and the layout are needed; with either missing, these messages get the
        // ordinary handling of YWin3.
        if ((captionFlags_ & kCaptionOn) && caption_) return OnNcMouse(msg);
        return YWin3::HandleMessage(msg);
    default:
        return RouteCommand(msg);
    }
}

LRESULT YWin::RouteCommand(YMsg* msg) {
    switch (msg->message) {
    case WM_COMMAND:
        // Commands end here with result 0, whereas a timer message still goes on to YWin3 after
        // OnTimer.
        OnCommand(LOWORD(msg->wParam), HIWORD(msg->wParam), reinterpret_cast<HWND>(msg->lParam));
        return 0;
    case WM_TIMER:
        OnTimer(static_cast<std::uint32_t>(msg->wParam));
        return YWin3::HandleMessage(msg);
    default:
        return YWin3::HandleMessage(msg);
    }
}

void YWin::OnSizeState(int sizeState) {
    if (caption_) LayoutCaption();
    YWin3::OnSizeState(sizeState);
}

void YWin::OnPaintBorder(YDC* dc, YRect client) {
    PaintBorder(dc, this, client);
}

void YWin::OnQueryNewPalette() {
    Redraw();
}

void YWin::OnPaletteChanged() {
    // Only windows with the palette style react. UpdateColors remaps the pixels already on screen,
    // so no repaint is requested.
    if (!(StyleWord() & kStylePalette)) return;
    YClientDC dc(this);
    if (dc.Handle()) UpdateColors(dc.Handle());
}

void YWin::OnSysColorChange() {
    YPalette_Rebuild();
}

void YWin::OnSetFocus() {
    if (focusFrame_) RepaintBorder();
}

void YWin::OnKillFocus() {
    if (focusFrame_) RepaintBorder();
}

void YWin::OnTimer(std::uint32_t) {}
void YWin::OnCommand(std::uint16_t, std::uint16_t, HWND) {}

YWin* YWin::Self() {
    return this;
}

YWin0* YWin::GetParentWin() {
    return Parent();
}

void YWin::SendClose() {
    if (!Handle()) return;
    YWinApp_TraceWindow("Close", this);
    // The message is handled before this returns, and its default handling destroys the window, so
    // callers must not count on the handle afterwards.
    SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

YWin0* YWin::GetNotifyTarget() const {
    return YWin0_GetNotifyTarget(this);
}

YWin0* YWin0_GetNotifyTarget(const YWin0* window) {
    if (!window) return nullptr;
    // The result can still be null, for a window with neither owner nor parent; the send and post
    // helpers accept that.
    if ((window->InputFlags() & YWin0::kInputNotifyParent) || !window->Owner())
        return window->Parent();
    return window->Owner();
}

namespace {

WPARAM CommandWParam(std::uint16_t code, std::uint16_t id) {
    // The id goes in the low word and the code in the high word, as RouteCommand reads them: id 5
    // with code 2 gives 0x00020005.
    return MAKEWPARAM(id, code);
}

LPARAM SenderHandle(YWin0* sender) {
    return reinterpret_cast<LPARAM>(sender ? sender->Handle() : nullptr);
}

} // namespace

LRESULT YWin0_SendCommand(YWin0* target, std::uint16_t code, YWin0* sender, std::uint16_t id) {
    if (!target) return 0;
    // Waits for the target to finish. A YWin target that leaves routing to RouteCommand answers 0.
    return SendMessageA(target->Handle(), WM_COMMAND, CommandWParam(code, id),
                        SenderHandle(sender));
}

bool YWin0_PostCommand(YWin0* target, std::uint16_t code, YWin0* sender, std::uint16_t id) {
    if (!target) return false;
    // True means queued, not handled. The sender may be destroyed before delivery, so the receiver
    // cannot assume the handle is still valid.
    return PostMessageA(target->Handle(), WM_COMMAND, CommandWParam(code, id),
                        SenderHandle(sender)) != 0;
}
