// Commands of the menu bar and the main tool bar on their way to the command
// executor, and the window's activation.
#include "app/ymywin.h"

namespace {

constexpr int kTabComment = 3;
constexpr std::uint16_t kCmdCut = 203;
constexpr std::uint16_t kCmdCopy = 204;

// The comment editor's command of an edit id 201 to 205; 0 for another id.
int EditorCommand(std::uint16_t id) {
    switch (id) {
    case YMyWin::kCmdUndo:
        return YSEdit::kCmdUndo;
    case YMyWin::kCmdRedo:
        return YSEdit::kCmdRedo;
    case kCmdCut:
        return YSEdit::kCmdCut;
    case kCmdCopy:
        return YSEdit::kCmdCopy;
    case YMyWin::kCmdPaste:
        return YSEdit::kCmdPaste;
    default:
        return 0;
    }
}

} // namespace

void YMyWin::RouteCommand(std::uint16_t id) {
    const bool comment = stitchTabs.TabBar().Current() == kTabComment;
    if (const int command = EditorCommand(id); comment && command) {
        commentEdit.StopAutoScroll();
        commentEdit.UpdateView(commentEdit.ExecuteCommand(command, false), true);
        commentEdit.Redraw();
        commentEdit.SetFocus();
        return;
    }
    if (id == kCmdPaste) stitch.paint &= static_cast<std::uint16_t>(~YDBase::kPaintAtMenuPoint);
    if (id >= kCmdFirstRecent && id <= kCmdLastRecent) {
        OpenRecentFile(id);
        return;
    }
    DoCommand(id);
}

void YMyWin::OnActivate(int how) {
    YAppFrame_W::OnActivate(how);
    if (stitchTabs.TabBar().Current() == kTabComment) {
        editCommandUI.Update();
        // Typing after a window switch goes on in the comment.
        commentEdit.SetFocus();
        return;
    }
    UpdatePasteState();
    stitch.SetFocus();
}
