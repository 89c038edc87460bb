/*
 * Shows, hides, closes and enables windows, and wraps their text, capture, focus and repainting.
 * Closing means asking OnClose, hiding the window and raising the flag that RunModal waits on; the
 * handle and the object remain. Hide and Close both enable a parent that was disabled for this
 * window, and the native calls are skipped without a handle.
 */
#include "window/ywin0.h"

#include "foundation/ycharset.h"
#include "foundation/ymem.h"

#include <vector>

void YWin0::Show() {
    if (hwnd_) ShowWindow(hwnd_, showCmd_);
}

void YWin0::Hide() {
    if ((style_ & kStyleParentDisabled) && parent_) parent_->EnableTree(true);
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool YWin0::Close(int result) {
    bool cancel = false;
    OnClose(&cancel);
    if (cancel) return false;
    // The parent is enabled before this window disappears, since Windows could otherwise activate
    // a window of another program.
    if ((style_ & kStyleParentDisabled) && parent_) parent_->EnableTree(true);
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    // The children's answers are ignored, so one that cancels does not stop the main window from
    // closing.
    if (GetKind() == kMain && childList_) {
        for (YListNode* n = childList_->children.GetHead(); n; n = n->next)
            static_cast<YWin0*>(n->item)->Close(0);
    }
    if (childList_) {
        // The result is stored before the flag goes up, because RunModal returns it once its loop
        // ends.
        result_ = result;
        childList_->closed = 1;
    }
    return true;
}

void YWin0::EnableTree(bool enable, int) {
    if (!hwnd_) return;
    EnableWindow(hwnd_, enable);
    if (childList_) {
        for (YListNode* n = childList_->children.GetHead(); n; n = n->next) {
            YWin0* child = static_cast<YWin0*>(n->item);
            // A modal child keeps its own state, so it stays usable while the window under it is
            // disabled. Deeper levels are not visited.
            if (!(child->style_ & kStyleModal) && child->hwnd_) EnableWindow(child->hwnd_, enable);
        }
    }
    Redraw();
}

void YWin0::BringToTop() {
    if (hwnd_) SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool YWin0::SetText(const YStr& text) {
    if (!hwnd_) return false;
    YMem wide;
    const char16_t* units = wide.SetWide(text) > 0 ? wide.WideCStr() : nullptr;
    return SetWindowTextW(hwnd_, units ? units : u"") != 0;
}

int YWin0::GetText(YStr& text) {
    text.Clear();
    if (!hwnd_) return 0;
    const int length = GetWindowTextLengthW(hwnd_);
    // Rounds up with room to spare: 20 characters give 64 bytes and thus 33 units, enough for the
    // terminator.
    const int bytes = (2 * length / 32 + 1) * 32;
    std::vector<char16_t> buffer(static_cast<size_t>(bytes / 2 + 1), u'\0');
    const int got = GetWindowTextW(hwnd_, buffer.data(), static_cast<int>(buffer.size()));
    text.SetWide(buffer.data(), YCharset_FromKeyboard());
    return got;
}

bool YWin0::IsVisible() const {
    return hwnd_ && IsWindowVisible(hwnd_);
}

bool YWin0::IsEnabled() const {
    return hwnd_ && IsWindowEnabled(hwnd_);
}

bool YWin0::TakesInput() const {
    return IsEnabled() && IsVisible();
}

bool YWin0::IsMaximized() const {
    return hwnd_ && IsZoomed(hwnd_);
}

void YWin0::SetCapture() {
    if (hwnd_) ::SetCapture(hwnd_);
    state_ |= kStateCapture;
}

// The bit goes first: the window told of the change knows it let go itself.
void YWin0::ReleaseCapture() {
    state_ &= ~kStateCapture;
    if (hwnd_) ::ReleaseCapture();
}

void YWin0::SetFocus() {
    if (hwnd_) ::SetFocus(hwnd_);
}

void YWin0::Redraw() {
    if (!hwnd_) return;
    InvalidateRect(hwnd_, nullptr, TRUE);
    // Paints at once instead of waiting for the message queue.
    UpdateWindow(hwnd_);
}
