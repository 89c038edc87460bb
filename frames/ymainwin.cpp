/*
 * Ties the frame's children together through a few event handlers. OnCreate makes the client
 * container and then restores the position and size that OnHide saved under the same name; the
 * status bar comes separately, from CreateStatusBar. Notifications of the menu bar arrive as
 * commands and end as help text in the status bar. The key, mouse and focus handlers share
 * loneAlt_: an Alt press sets it, the others clear it, and the release reaches the menu bar only
 * if it is still set.
 */
#include "frames/ymainwin.h"

#include "frames/ywindowpos.h"
#include "window/ywinapp.h"

YMainWin::YMainWin() {
    SetKind(kMain);
    Name().AssignText("MainWindow");
}

YMainWin::~YMainWin() = default;

void YMainWin::OnCreate(bool* cancel) {
    client_.SetKind(kChild);
    client_.SetDock(kDockFill);
    // Without its client container the frame is not created, and the saved placement is not read.
    if (!client_.Create(GetClientRect(), this, kClientId)) {
        *cancel = true;
        return;
    }
    YWindowPos_LoadPosition(Name(), this);
    YWindowPos_LoadSize(this, Name());
}

void YMainWin::OnHide() {
    YWindowPos_SavePosition(this, Name());
    YWindowPos_SaveSize(this, Name());
}

void YMainWin::CreateStatusBar() {
    YArray<YStatusBarItem>& panes = statusBar_.Panes();
    panes.Allocate(1);
    YStr empty;
    statusBar_.SetFirstPane(kFirstPaneWidth, empty);
    if (YStatusBarItem* pane = panes.GetAt(1)) pane->flags |= YStatusBar::kStretch;
    statusBar_.SetPaneCount(1);
    statusBar_.SetShownGroup(1);
    statusBar_.SetGripFlags(YStatusBar::kGripFlagLeft | YStatusBar::kGripFlagRight);
    if (statusBar_.Create({0, kStatusBarTop, 0, 0}, this, kStatusBarId)) LayoutChildren();
}

YWin* YMainWin::Self() {
    return client_.Self();
}

// ---- Menu help ----------------------------------------------------------------

void YMainWin::OnMenuNotify(std::uint16_t code) {
    if (code == YMenu::kCodeHot) {
        if (const YStr* help = menuBar_.GetHotItemHelp(); help && help->Count() > 0) {
            statusBar_.SetText(*help);
            return;
        }
    }
    // Reached for every other code and also for a hot item without help text.
    statusBar_.Refresh();
}

void YMainWin::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    if (id == kMenuBarId) OnMenuNotify(code);
}

// ---- Keys ---------------------------------------------------------------------

void YMainWin::OnKeyDown(YKey key, bool* stop) {
    if (key.key == kKeyAltAlone) {
        // With Ctrl held the key is AltGr (Ctrl+Alt), not a lone Alt.
        if (loneAlt_ && !key.IsCtrl() && menuBar_.Handle()) {
            menuBar_.ToggleKeyboardMode();
            *stop = true;
        }
        loneAlt_ = false;
        return;
    }
    // Each other key resets the flag: Alt then F stores false, so the release that follows leaves
    // the menu bar alone.
    loneAlt_ = key.key == VK_MENU && !key.IsCtrl();
    if (key.key == VK_F4 && key.IsAlt()) {
        if (auto* frame = dynamic_cast<YWin*>(YWinApp_MainFrame())) frame->SendClose();
    }
}

// A press of a mouse button or a change of focus between the Alt press and its
// release (Alt+drag, a window switch) makes it no lone Alt.
void YMainWin::OnChildFocus(YWin0*) {
    loneAlt_ = false;
}

void YMainWin::OnButtonDown(YMouseEvent) {
    loneAlt_ = false;
}

void YMainWin::OnChildButtonDown(YMouseEvent) {
    loneAlt_ = false;
}

void YMainWin::OnSetFocus() {
    loneAlt_ = false;
    YWin::OnSetFocus();
}

void YMainWin::OnKillFocus() {
    loneAlt_ = false;
    YWin::OnKillFocus();
}

void YMainWin::OnDeactivate() {
    loneAlt_ = false;
    YWin::OnDeactivate();
}
