/*
 * Ties a window's life to a holder object, with the window registry deciding whether the window
 * still exists. A modal Show blocks in the window's own loop; a modeless one returns at once.
 */
#include "window/yform.h"

#include "window/ywinapp.h"

YFormClass::~YFormClass() {
    // A window no longer registered has been deleted by the registry.
    if (YWinApp_IsRegistered(window_) && (window_->StyleWord() & YWin0::kStyleModal)) Destroy();
}

bool YFormClass::Create(YWin0* parent, std::uint16_t id, YWin0* window) {
    owner_ = parent;
    id_ = id;
    window_ = YWinApp_CreateWindow(parent, id, window);
    if (!window_ && window) delete window;
    return window_ != nullptr;
}

void YFormClass::Show() {
    if (!window_) return;
    if (!(window_->StyleWord() & YWin0::kStyleModal)) {
        if (window_->Handle()) ShowWindow(window_->Handle(), window_->ShowCommand());
        return;
    }
    window_->SetStyleBits(YWin0::kStyleParentDisabled, true);
    // Disabled before the loop starts, so that the owner takes no input while the modal window
    // runs.
    if (owner_) owner_->EnableTree(false);
    if (window_->Handle()) ShowWindow(window_->Handle(), SW_SHOWNORMAL);
    window_->RunModal();
    window_->DetachFromParent();
}

void YFormClass::Destroy() {
    if (YWinApp_IsRegistered(window_)) {
        // Unlinked without deletion first; the next call destroys the window.
        YWinApp_Registry()->windows.RemoveNode(YWinApp_Registry()->windows.FindNode(window_),
                                               false);
        YWinApp_DestroyWindow(window_);
    }
    window_ = nullptr;
}
