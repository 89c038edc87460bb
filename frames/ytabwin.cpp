/*
 * Pairs a tab bar with page panels and keeps one panel visible at a time. A choice on the bar
 * arrives as a command, which switches the page and then sends the container's own report to its
 * notify target; Ctrl+Tab and direct calls go through the same switch. Pages count from 1 like the
 * tabs, and in the single-page form every index is mapped to page 1. Options must be set before
 * the window is created, since they decide the bar's visibility and the page margins, and pages
 * are added afterwards because their panels are created as its children.
 */
#include "frames/ytabwin.h"

#include "frames/yframepanel.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"

#include <algorithm>

// Defined here because deleting the panel needs the full YPanel type, which the header only
// declares.
YTabWin_Panel::~YTabWin_Panel() {
    delete panel;
}

YTabWin::YTabWin() {
    SetStyleBits(kStyleHostsChildren, true);
}

// The page panels go first, while the container's window still exists.
YTabWin::~YTabWin() {
    pages_.RemoveAll();
}

void YTabWin::OnInit() {
    SetKind(kChild);
}

void YTabWin::OnCreated(bool* cancel) {
    YWidget::OnCreated(cancel);
    tabBar_.SetAnchors(kAnchorRightFromRight);
    tabBar_.SetStyleBits(kStyleVisible, ShowsTabs());
    // With the right edge anchored, the third number is a margin from the right. The bar is
    // created even when hidden, since adding and selecting pages still work through it.
    tabBar_.Create({2, 0, 2, 26}, this, kTabBarId);
    LayoutChildren();
}

// The second flag is stored inverted: (true, true) gives 0x1 and (true, false) gives 0x3.
void YTabWin::SetOptions(bool showTabs, bool severalPages) {
    options_ =
        static_cast<std::uint16_t>((showTabs ? kShowTabs : 0) | (severalPages ? 0 : kSinglePage));
}

// The new tab becomes current on the bar, but its panel stays hidden until SelectPage shows it.
void YTabWin::AddPage(const YStr& name, const YStr& caption, const YStr& tooltip) {
    tabBar_.AddTab(name, caption, tooltip);
    if (IsSinglePage() && PageCount() > 0) return;
    auto* page = YAlloc_New<YTabWin_Panel>();
    if (!page) return;
    page->panel = new YPanel;
    page->panel->SetStyle(0);
    page->panel->SetDock(kDockFill);
    page->panel->SetAnchors(kAnchorRightFromRight | kAnchorBottomFromBottom);
    page->panel->SetStyleBits(kStyleVisible, false);
    // With tabs, the margins leave the frame lines drawn by Paint uncovered.
    const YRect r = ShowsTabs() ? YRect{2, 27, 2, 2} : YRect{0, 0, 0, 0};
    // The control id is taken before the page joins the list, so it equals the page's index. If
    // either step fails, deleting the page also deletes its panel.
    if (!page->panel->Create(r, this, static_cast<std::uint16_t>(PageCount() + 1)) ||
        !pages_.AddTail(page)) {
        YAlloc_Delete(page);
        return;
    }
    LayoutChildren();
}

void YTabWin::AddPageCaption(const YStr& name, const YStr& caption) {
    AddPage(name, caption, YStr());
}

void YTabWin::SetPageText(int index, const YStr& caption, const YStr& tooltip) {
    if (IsSinglePage()) index = 1;
    YTabBar_ItemInf* tab = tabBar_.Tab(index);
    if (!tab) return;
    tab->caption = caption;
    tab->tooltip = tooltip;
    tabBar_.Redraw();
}

YPanel* YTabWin::GetPage(int index) const {
    const YTabWin_Panel* page = pages_.GetAt(IsSinglePage() ? 1 : index);
    return page ? page->panel : nullptr;
}

void YTabWin::SelectPage(int index) {
    if (IsSinglePage()) index = 1;
    if (index != currentPage_) {
        // Looked up before currentPage_ changes, or the old page could no longer be found to hide.
        YPanel* previous = GetPage(currentPage_);
        currentPage_ = index;
        const int tabs = tabBar_.TabCount();
        // SetCurrent sends no report, so this does not come back through OnCommand.
        tabBar_.SetCurrent(tabs > 0 ? std::clamp(index, 1, tabs) : 0);
        if (previous) previous->Hide();
        if (YPanel* shown = GetPage(index)) {
            shown->BringToTop();
            shown->Show();
        }
    }
    Redraw();
    // Sent even if the page stays the same, which the single-page form relies on, as all its tabs
    // share page 1.
    YWin0_SendCommand(GetNotifyTarget(), kCodeSelected, this, Id());
}

bool YTabWin::TurnPageByKey(YWin3* window, YKey key) {
    if (key.key != VK_TAB || !key.IsCtrl() || key.IsAlt()) return false;
    const int n = PageCount();
    // The key counts as handled even when there is no other page to turn to.
    if (n < 2) return true;
    // With no page selected yet, counting starts from page 1. Of 3 pages, Ctrl+Tab goes from 3 to
    // 1 and Ctrl+Shift+Tab from 1 to 3.
    const int current = std::clamp(currentPage_, 1, n);
    const int page =
        key.IsShift() ? (current == 1 ? n : current - 1) : (current == n ? 1 : current + 1);
    // Read before the switch, so that hiding and showing panels cannot alter the answer.
    const bool onBar = tabBar_.HasFocus();
    SelectPage(page);
    if (!onBar && window) {
        window->SyncTabStop(&tabBar_);
        window->FocusNextControl(0);
    }
    return true;
}

void YTabWin::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    if (id == kTabBarId && code == YTabBar::kCodeSelected) {
        SelectPage(tabBar_.Current());
        return;
    }
    YWidget_RelayCommand(this, id, code);
}

void YTabWin::OnSetFocus() {
    YWidget::OnSetFocus();
    Redraw();
}

void YTabWin::OnKillFocus() {
    YWidget::OnKillFocus();
    Redraw();
}

void YTabWin::Redraw() {
    if (!Handle()) return;
    YClientDC dc(this);
    if (dc.Handle()) Paint(&dc, GetInnerRect());
}

void YTabWin::OnPaint(YDC* dc, YRect inner, YRect) {
    Paint(dc, inner);
}

void YTabWin::Paint(YDC* dc, const YRect& inner) {
    YDC_FillRectUI(dc, inner, 0);
    // Without tabs the pages fill the whole client area, so no frame is drawn. With tabs no top
    // line is needed, as the bar's base line closes the frame.
    if (!ShowsTabs()) return;
    const int top = inner.top + kFrameTop;
    YUIColors_UsePen(dc, kFrameColour);
    YDC_DrawVLine(dc, inner.left + 1, top, inner.bottom);
    YDC_DrawVLine(dc, inner.right - 1, top, inner.bottom);
    YDC_DrawHLine(dc, inner.left + 1, inner.right, inner.bottom - 1);
}
