/*
 * Keeps a strip of tabs, numbered from 1 with 0 for none, and paints it straight away when its
 * state changes. Each paint first lays the tabs out and stores their rectangles, and mouse input
 * is then tested against those stored rectangles, so hits match what was last drawn. A click on a
 * tab or a left or right arrow key changes the current tab, repaints and then reports to the
 * parent; a change made by the owner through the public setter is not reported. Mouse moves only
 * change the hot tab, the cursor and the tooltip.
 */
#include "frames/ytabbar.h"

#include "platform/winuser.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ypopuphelp.h"
#include "window/yresdll.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>

namespace {

bool Contains(const YRect& r, int x, int y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// The caption's room inside its tab and a pixel either side of it.
constexpr int kCaptionMargin = 2 + 1;

// Bold is a code inside the text, so measuring and drawing both see it without separate font
// handling.
YStr CaptionText(const YTabBar_ItemInf& tab, bool current) {
    YStr text;
    if (current) text.SetRef(YTextRef::RichCode("b+"), false);
    text.AppendStr(tab.caption);
    return text;
}

} // namespace

YTabBar::YTabBar() {
    // Clicked, the bar takes the focus.
    SetInputFlags(InputFlags() | kInputTabStop);
    hand_ = YResDll_Cursor("IDC_HAND_POINT");
}

YTabBar::~YTabBar() = default;

void YTabBar::OnCreate(bool*) {}

void YTabBar::OnInit() {
    SetKind(kChild);
}

// Returns the tab count on failure as well, so a count that has not grown means nothing was added.
// A third tab returns 3 and becomes current, without a report.
int YTabBar::AddTab(const YStr& name, const YStr& caption, const YStr& tooltip) {
    auto* tab = YAlloc_New<YTabBar_ItemInf>();
    if (!tab) return TabCount();
    tab->name = name;
    tab->caption = caption;
    tab->tooltip = tooltip;
    // Until the list has accepted the tab, this method must free it.
    if (!tabs_.AddTail(tab)) {
        YAlloc_Delete(tab);
        return TabCount();
    }
    SetCurrent(TabCount());
    return TabCount();
}

// The index is not checked: one that matches no tab leaves every tab drawn as not current.
void YTabBar::SetCurrent(int index) {
    current_ = index;
    Redraw();
}

// A 300 pixel strip with 4 tabs, spacing 2 and indent 1 gives (296 - 8 - 3) / 4 = 71. With 20 tabs
// the division gives 12, which is raised to the minimum of 20.
int YTabBar::TabWidth(int innerWidth, int count, int spacing, int indent) {
    if (count <= 0) return 0;
    const int w = innerWidth - 4;
    return std::clamp((w - 2 * count - spacing - indent) / count, kMinTabWidth, kMaxTabWidth);
}

// The two pixel gaps between tabs belong to none and give 0.
int YTabBar::HitTab(int x, int y) const {
    for (int i = 1; i <= TabCount(); ++i)
        if (Contains(Tab(i)->rect, x, y)) return i;
    return 0;
}

// The container the bar lives in hears the choice, whichever window owns the
// bar for its tab order.
void YTabBar::Notify() {
    YWin0_SendCommand(Parent(), kCodeSelected, this, Id());
}

// The current tab is set before the report because the receiver reads it back through Current().
// Selecting the tab that is already current reports again.
void YTabBar::Select(int index) {
    SetCurrent(index);
    Notify();
}

// ---- Input ------------------------------------------------------------------

void YTabBar::OnButtonDown(YMouseEvent event) {
    if (event.GetEventButton() != YMouseEvent::kEventLeft) return;
    // A left click anywhere on the bar takes the focus, even where it hits no tab.
    SetFocus();
    const int tab = HitTab(event.x, event.y);
    if (tab) Select(tab);
}

// Left and right wrap round at the ends; with no current tab, left picks the last and right the
// first. Left, right and down are marked as handled even if there is no tab to move to, while
// other keys leave stop untouched.
void YTabBar::OnKeyDown(YKey key, bool* stop) {
    const int n = TabCount();
    switch (key.key) {
    case VK_LEFT:
        if (n) Select(current_ <= 1 ? n : current_ - 1);
        break;
    case VK_RIGHT:
        if (n) Select(current_ >= n ? 1 : current_ + 1);
        break;
    case VK_DOWN:
        if (YWin3* owner = YWin3_KeyLevel(KeyTarget())) owner->FocusNextControl(0);
        break;
    default:
        return;
    }
    *stop = true;
}

void YTabBar::OnMouseMove(YMouseEvent event) {
    const bool inside = Contains(GetInnerRect(), event.x, event.y);
    // With the capture held, the bar still gets the first move outside it, and that move clears
    // the hot tab and releases the capture.
    if (inside && ::GetCapture() != Handle()) SetCapture();
    if (!inside && ::GetCapture() == Handle()) ReleaseCapture();
    const int tab = inside ? HitTab(event.x, event.y) : 0;
    SetCursor(tab ? hand_ : LoadCursorW(nullptr, IDC_ARROW));
    ::SetCursor(GetCursor());
    // Moves within one tab skip the repaint; the old tooltip is hidden before another tab's is
    // shown.
    if (tab != hot_) {
        hot_ = tab;
        Redraw();
        YPopupHelp_InitAndHide();
    }
    const YTabBar_ItemInf* item = Tab(tab);
    if (!item || item->tooltip.Count() == 0) {
        YPopupHelp_Hide();
        return;
    }
    const YPoint at = ClientToScreen(item->rect.left, item->rect.bottom + 1);
    YPopupHelp_InitAndShowAt(this, item->tooltip, YPopupHelp::kTopLeft, false, at.x, at.y);
}

// The background, the current tab's face and the focus rectangle depend on the focus, hence the
// repaint here and on losing it.
void YTabBar::OnSetFocus() {
    YWidget::OnSetFocus();
    Redraw();
}

void YTabBar::OnKillFocus() {
    YWidget::OnKillFocus();
    Redraw();
}

void YTabBar::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    YWidget_RelayCommand(this, id, code);
}

// ---- Painting ---------------------------------------------------------------

void YTabBar::Redraw() {
    // A bar that is not shown paints when it shows.
    if (!IsVisible()) return;
    // Draws at once instead of waiting for a paint message, so hit tests that follow already use
    // the new layout.
    YClientDC dc(this);
    if (dc.Handle()) Paint(&dc, GetInnerRect());
}

void YTabBar::OnPaint(YDC* dc, YRect inner, YRect) {
    Paint(dc, inner);
}

// Every caption is measured as if current, in bold, so tab widths stay put when the current tab
// changes. A caption 50 pixels wide needs 50 + 2 * 3 = 56.
int YTabBar::CaptionsWidth(YDC* dc) const {
    int widest = 0;
    for (int i = 1; i <= TabCount(); ++i) {
        YTextStyle style(dc);
        style.SetPixelHeight(kCaptionPixels);
        const YStr text = CaptionText(*Tab(i), true);
        YRichText::Measure(dc, YSubStr::Of(text), &style);
        widest = std::max(widest, style.box.right - style.box.left + 1 + 2 * kCaptionMargin);
    }
    return widest;
}

// A caption wider than the shared width widens every tab to it, as far as the
// tabs still fit the strip.
void YTabBar::Layout(YDC* dc, const YRect& inner) {
    // At least 1, so that the division below works on a strip without tabs.
    const int n = std::max(TabCount(), 1);
    const int width = inner.right - inner.left + 1;
    const int shared = TabWidth(width, TabCount(), spacing_, indent_);
    const int share = (width - 4 - 2 * n - spacing_ - indent_) / n;
    const int needed = CaptionsWidth(dc);
    // With 3 tabs on 300 pixels shared is 80 and share is 95: a need of 90 gives 90, a need of 120
    // stops at 95.
    const int w = std::max(shared, std::min(needed, share));
    int left = inner.left + 4;
    for (int i = 1; i <= TabCount(); ++i) {
        YTabBar_ItemInf* tab = Tab(i);
        tab->rect = {left, inner.top + 3, left + w - 1, inner.bottom - 4};
        left = tab->rect.right + 3;
    }
    // Fails when a caption needs more than the width given, or when the minimum width pushes the
    // last tab over the edge: 20 tabs of 20 pixels end at 460 on a strip ending at 299.
    captionsFit_ = TabCount() == 0 || (needed <= w && Tab(TabCount())->rect.right <= inner.right);
}

void YTabBar::Paint(YDC* target, const YRect& rect) {
    Layout(target, rect);
    YWidget_DrawBuffered(target, rect, [&](YDC* dc) {
        const bool focused = HasFocus();
        YUIColors_UseBrush(dc, focused ? kFocusedBackground : kBackground);
        YDC_FillRect(dc, rect);
        YUIColors_UsePen(dc, kOutline);
        // Drawn before the tabs: ordinary tabs end one pixel above this line, and the current one,
        // two pixels longer, must paint over it.
        YDC_DrawHLine(dc, rect.left, rect.right + 1, rect.bottom - 3);
        for (int i = 1; i <= TabCount(); ++i)
            PaintTab(dc, *Tab(i), i);
    });
}

// The current tab reaches down over the base line; every tab has a light top
// and left edge and a dark right edge.
void YTabBar::PaintTab(YDC* dc, const YTabBar_ItemInf& tab, int index) {
    const bool current = index == current_;
    const bool focused = HasFocus();
    YRect r = tab.rect;
    if (current) r.bottom += 2;
    // Being current outranks being hot, so the current tab does not change under the mouse.
    unsigned face = kNormal;
    if (current)
        face = focused ? kFocusedSelected : kSelected;
    else if (index == hot_)
        face = kHot;
    YUIColors_UseBrush(dc, face);
    YDC_FillRect(dc, r);
    YUIColors_UsePen(dc, current ? kLight : kOutline);
    YDC_DrawVLine(dc, r.left, r.top + 1, r.bottom + 1);
    YDC_DrawHLine(dc, r.left + 1, r.right, r.top);
    YUIColors_UsePen(dc, kOutline);
    YDC_DrawVLine(dc, r.right, r.top + 1, r.bottom + 1);
    if (current) YDC_DrawHLine(dc, r.left + 1, r.right, r.top - 1);

    const YStr text = CaptionText(tab, current);
    YTextStyle style(dc);
    style.SetPixelHeight(kCaptionPixels);
    SetTextColor(dc->Handle(), YUIColors_Color(kText));
    SetBkMode(dc->Handle(), TRANSPARENT);
    const YRect inside{r.left + 2, r.top + 1, r.right - 2, r.bottom - 1};
    YRichText::DrawInRect(dc, &style, YRichText::kAlignCentre | YRichText::kAlignMiddle, inside,
                          YSubStr::Of(text), 0, 0);
    // RECT excludes its right and bottom edges, unlike YRect, hence the + 1 on both.
    if (current && focused)
        YDC_DrawFocusRect(dc, YUIColors_Color(kFocusColour),
                          RECT{inside.left, inside.top, inside.right + 1, inside.bottom + 1});
}
