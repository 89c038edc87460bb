// The main window's layout moves: the stitch tab chosen, the comment area under
// its splitter, the right column under its splitter and fold button, and the
// palette tabs enlarged over the window.
#include "app/ymywin.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kL = YWin0::kAnchorLeftFromRight;
constexpr std::uint32_t kT = YWin0::kAnchorTopFromBottom;
constexpr std::uint32_t kR = YWin0::kAnchorRightFromRight;
constexpr std::uint32_t kB = YWin0::kAnchorBottomFromBottom;
constexpr int kTabComment = 3;
constexpr int kChartLeft = 76;
constexpr std::uint16_t kCmdClearAll = 210;
// Room the comment area leaves above it in the right splitter's height.
constexpr int kCommentRoom = 35;

void Place(YWin0& window, int left, int top, int right, int bottom, std::uint32_t anchors) {
    window.SetAnchors(anchors);
    window.SetInitialRect(left, top, right, bottom);
}

void ShowIf(YWin0& window, bool shown) {
    shown ? window.Show() : window.Hide();
}

// The parent of a child set relays out its children at their anchors.
void Relayout(YWin0& child) {
    if (YWin0* parent = child.Parent()) parent->LayoutChildren();
}

// A character that is not a digit counts as 0, so a size padded with blanks still reads.
int Digit(std::uint32_t c) {
    return c >= '0' && c <= '9' ? static_cast<int>(c - '0') : 0;
}

} // namespace

// ---- The stitch tabs --------------------------------------------------------------------------

void YMyWin::OnStitchTabChanged() {
    ShowStitchTab();
    // On the comment tab ShowStitchTab has just set the hand tool, so tool 0 is chosen only on the
    // other tabs.
    if (stitchTabs.TabBar().Current() != kTabComment) SelectTool(0);
    ShowToolPanels();
}

void YMyWin::ShowStitchTab() {
    const bool comment = stitchTabs.TabBar().Current() == kTabComment;
    ShowIf(commentEdit, comment);
    ShowIf(commentSplitter, comment);
    stitch.Show();
    LayoutCommentArea();
    const bool editable = !readOnly && !lockedEditing;
    if (comment) {
        editCommandUI.Update();
        // Clearing is off on the comment tab even when the chart is editable; the other tabs set
        // it again from the two lock flags.
        MenuBar().SetItemState(YMenu::kStateEnable, kCmdClearAll, false);
        commentEdit.SetFocus();
        stitch.SetTool(YDBase::kToolHand, 0);
    } else {
        UpdatePasteState();
        MenuBar().SetItemState(YMenu::kStateEnable, kCmdClearAll, editable);
    }
}

// Character 1 gives the shape and 2 to 4 the size, held to 1 to 4. "/004" gives shape 2 and n 4,
// so m is 3, with 1 cell to the left and top and 2 to the right and bottom: 4 across with the
// centre. An unknown letter falls back to shape 0, and shorter text returns the default brush.
YPBox_Footprint YMyWin::BrushOfText(const YStr& text) {
    YPBox_Footprint brush;
    if (text.Count() < 4) return brush;
    const int n = std::clamp(100 * Digit(text.CharAt(2).code) + 10 * Digit(text.CharAt(3).code) +
                                 Digit(text.CharAt(4).code),
                             1, 4);
    static constexpr char kShapes[] = "RE/\\-|";
    const std::uint32_t first = text.CharAt(1).code;
    int shape = 0;
    for (int i = 0; kShapes[i]; ++i)
        if (first == static_cast<std::uint32_t>(kShapes[i])) shape = i;
    const int m = n - 1;
    brush.shape = n == 1 ? 0 : shape;
    brush.left = brush.top = m / 2;
    brush.right = brush.bottom = m - m / 2;
    return brush;
}

// ---- The comment area ---------------------------------------------------------------------------

void YMyWin::ResizeCommentArea(int offset) {
    const int ceiling = rightSplitter.GetWindowSize().height - kCommentRoom;
    // A positive offset shrinks the area: 200 moved by 30 becomes 170. The minimum is applied
    // last, so it wins when the window is too short for both limits.
    commentHeight = std::max(std::min(commentHeight - offset, ceiling), kMinCommentHeight);
    LayoutCommentArea();
}

void YMyWin::LayoutCommentArea() {
    const int h = commentHeight;
    const bool comment = stitchTabs.TabBar().Current() == kTabComment;
    // Heights are measured up from the bottom edge. With h at 120 the chart ends at 122, the
    // splitter runs from 118 to 114 and the editor from 114 down to 2.
    Place(commentEdit, kChartLeft, h - 6, 2, 2, kT | kR | kB);
    Place(commentSplitter, kChartLeft, h - 2, 0, h - 6, kT | kR | kB);
    Place(stitch, kChartLeft, 0, 2, comment ? h + 2 : 2, kR | kB);
    Relayout(stitch);
}

// ---- The right column ---------------------------------------------------------------------------

void YMyWin::ResizeRightColumn(int offset) {
    const int widest = Self()->GetClientRect().right + 1 - kMinColumnWidth;
    const int width = std::max(std::min(columnWidth - offset, widest), kMinColumnWidth);
    // Dragging also unfolds a folded column, so the button is set to open whatever it showed
    // before.
    SetFoldButtonState(kColumnOpen);
    LayoutRightColumn(width);
}

void YMyWin::ToggleRightColumn() {
    if (columnWidth == kFoldedColumnWidth) {
        SetFoldButtonState(kColumnOpen);
        LayoutRightColumn(savedColumnWidth);
        return;
    }
    // The width is saved before the layout below overwrites columnWidth, or unfolding would have
    // no earlier width to return to.
    savedColumnWidth = columnWidth;
    SetFoldButtonState(kColumnFolded);
    LayoutRightColumn(kFoldedColumnWidth);
}

void YMyWin::LayoutRightColumn(int width) {
    const int c = width;
    Place(rightSplitter, c, 0, c - 5, 0, kL | kR | kB);
    Place(foldPanel, c - 3, 0, 0, 22, kL | kR);
    Place(stitchTabs, 0, 0, c + 2, 0, kR | kB);
    Place(curColWin, c - 7, 24, 0, 44, kL | kR);
    Place(countLabel, c - 7, 46, 19, 66, kL | kR);
    // Stored even while the palette is enlarged and keeps its place, so that TogglePaletteSize can
    // put it back beside the column's current width.
    columnWidth = c;
    if (!paletteEnlarged) Place(paletteTabs, c - 7, 68, 0, 2, kL | kR | kB);
    Self()->LayoutChildren();
}

void YMyWin::TogglePaletteSize() {
    paletteEnlarged = !paletteEnlarged;
    if (paletteEnlarged) {
        const YRect client = Self()->GetClientRect();
        const int width = client.right - client.left + 1, height = client.bottom - client.top + 1;
        // Left is a distance from the right edge: a client area of 1000 by 700 puts the palette's
        // left side 800 from the right and its bottom at 560.
        Place(paletteTabs, width * 8 / 10, 0, 0, height * 8 / 10, kL | kR);
    } else {
        Place(paletteTabs, columnWidth - 7, 68, 0, 2, kL | kR | kB);
    }
    Self()->LayoutChildren();
    // The enlarged palette overlaps its neighbours, so it has to be raised above them.
    if (paletteEnlarged) paletteTabs.BringToTop();
}
