// The list base: header and columns, items count, selection, layout,
// scrolling, hit testing and painting.
#include "controls/ylbclass.h"

#include "controls/yheader.h"
#include "controls/yscrollbar.h"
#include "window/ydc.h"
#include "window/ydib.h"
#include "window/ydraw.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>

namespace {

constexpr unsigned kBelowRows = 40;
constexpr unsigned kRowFace = 41;
constexpr unsigned kRowText = 42;
constexpr unsigned kSelectedFocused = 43;
constexpr unsigned kSelectedUnfocused = 44;
constexpr unsigned kRowLine = 48;
constexpr int kListBorderStyle = 1;

} // namespace

YLBClass::YLBClass() {
    SetBorderStyle(kListBorderStyle);
    SetInputFlags(InputFlags() | kInputTabStop);
}

YLBClass::~YLBClass() {
    header_.reset();
}

int YLBClass::GetResult() {
    return current_ >= 1 && current_ <= count_ ? current_ : 0;
}

void YLBClass::OnAfterCreate() {
    YFrame::OnAfterCreate();
    UpdateLayout();
}

void YLBClass::OnResize(int sizeState) {
    YFrame::OnResize(sizeState);
    UpdateLayout();
}

// ---- Base behaviour of the item slots ----------------------------------------

void YLBClass::Clear() {
    Reset(true);
}

// current_ becomes -1, which ClearSelection reads as no current row. With relayout false the
// caller still has to call Relayout.
void YLBClass::Reset(bool relayout) {
    DeleteAllItems();
    count_ = 0;
    current_ = -1;
    if (relayout) Relayout();
}

void YLBClass::Relayout() {
    if (YScrollBar* bar = VBar()) bar->SetPos(0, false);
    ScrollTo(1);
    UpdateLayout();
    Redraw();
}

void YLBClass::ToggleSelected(int index) {
    if (std::uint32_t* flag = SelectedFlag(index)) *flag = *flag == 1 ? 0 : 1;
}

// Accepts the ends in either order: 7 and 3 in a list of 5 cover rows 3 to 5. The upper bound is
// at least 1 because std::clamp needs its bounds in order, even for an empty list.
void YLBClass::SelectRange(int a, int b, bool on) {
    a = std::clamp(a, 1, std::max(count_, 1));
    b = std::clamp(b, 1, std::max(count_, 1));
    for (int i = std::min(a, b); i <= std::max(a, b); ++i)
        if (std::uint32_t* flag = SelectedFlag(i)) *flag = on ? 1 : 0;
}

// An index of -1 addresses every slot up to Capacity(), not just the count_ rows in use.
void YLBClass::SetSelected(int index, bool on) {
    if (index != -1) {
        if (std::uint32_t* flag = SelectedFlag(index)) *flag = on ? 1 : 0;
        return;
    }
    for (int i = 1; i <= Capacity(); ++i)
        if (std::uint32_t* flag = SelectedFlag(i)) *flag = on ? 1 : 0;
}

bool YLBClass::ClearSelection() {
    if (current_ >= 1)
        SetSelected(current_, false);
    else
        SetSelected(-1, false);
    return false;
}

// Selection storage belongs to derived classes; with null here, the selection methods above change
// no flag.
std::uint32_t* YLBClass::SelectedFlag(int) {
    return nullptr;
}

void YLBClass::OnCurrentChanged(int) {}

void YLBClass::HitAction(int, int, int, int* action) {
    *action = kActionSelect;
}

void YLBClass::OnDoubleClickAt(int, int) {}
void YLBClass::OnItemActivated() {}

bool YLBClass::DeleteAllItems() {
    return false;
}

bool YLBClass::AllocItems(int) {
    return false;
}

bool YLBClass::GrowItems(int) {
    return false;
}

// Capacity 0 and the failing slots around it make AddItem fail until a derived class supplies
// storage.
int YLBClass::Capacity() {
    return 0;
}

bool YLBClass::DeleteItem(int) {
    return false;
}

bool YLBClass::DrawItem(YDC*, YTextStyle*, int, int, int, int, int, int, bool) {
    return false;
}

bool YLBClass::SetItem(int, const void*, int) {
    return false;
}

void YLBClass::Sort(int, int, int) {}

// DeleteItem runs while count_ still includes the row. current_ keeps its number unless it falls
// past the end: deleting row 5 of 5 leaves 4, row 2 leaves 2, and the sole row gives -1.
bool YLBClass::DeleteCurrent() {
    if (current_ < 1 || current_ > count_ || !DeleteItem(current_)) return false;
    --count_;
    if (current_ > count_) current_ = count_ >= 1 ? count_ : -1;
    return true;
}

void YLBClass::OnColumnClick(const YMouseEvent&, int, int, bool*) {}
void YLBClass::OnColumnDoubleClick(const YMouseEvent&, int, int, bool*) {}

// ---- Header and columns -----------------------------------------------------

bool YLBClass::CreateHeader(int n) {
    // A second call keeps the existing header and ignores n.
    if (header_) return true;
    if (!Handle()) return false;
    auto header = std::make_unique<YHeader>();
    header->SetBorderStyle(kHeaderBorderStyle);
    header->SetAnchors(kAnchorRightFromRight);
    if (!header->Create({0, 0, 0, 0}, this, kHeaderId)) return false;
    // The right edge keeps its distance from the list's right edge.
    const YBorderMargins m = YWin_BorderMargins(BorderStyle(), HasFocusFrame());
    header->SetInitialRect(m.left, m.top, m.right, m.top + YHeader::kHeight - 1);
    header->SetColumnCount(n);
    header_ = std::move(header);
    SetInnerMargins(innerLeft_, YHeader::kHeight, innerRight_, innerBottom_);
    LayoutChildren();
    // A negative n would become a huge size_t, hence the lower bound of 0.
    sortKinds_.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
    UpdateLayout();
    return true;
}

int YLBClass::ColumnCount() const {
    return header_ ? header_->ColumnCount() : 0;
}

void YLBClass::SetColumn(int column, const YStr& caption, int width, int alignment) {
    if (header_) header_->SetColumn(column, caption, width, alignment);
}

void YLBClass::SetColumnSortKind(int column, int kind) {
    if (column >= 1 && column <= static_cast<int>(sortKinds_.size()))
        sortKinds_[static_cast<std::size_t>(column - 1)] = kind;
}

int YLBClass::SortKind(int column) const {
    if (column < 1 || column > static_cast<int>(sortKinds_.size())) return 0;
    return sortKinds_[static_cast<std::size_t>(column - 1)] & kSortKindMask;
}

void YLBClass::EnableColumnSort(int column) {
    if (!header_) return;
    // This bit lets the header press and report the column. SetColumn zeroes the flags, so it has
    // to be called before this.
    if (YHeaderItem* item = header_->Column(column)) item->itemFlags |= YHeaderItem::kClickable;
}

// Stores the key before Resort, which reads it, then clears the mark of each other column. With
// marked false the rows are sorted but no arrow is shown.
void YLBClass::SortShown(int column, int direction, bool marked) {
    sortedColumn_ = column;
    sortedDirection_ = direction;
    Resort();
    if (header_) {
        for (int i = 1; i <= header_->ColumnCount(); ++i)
            if (YHeaderItem* item = header_->Column(i))
                item->SetMark(marked && i == column ? direction : 0);
        header_->SetSortColumn(column);
        header_->Redraw();
    }
    Redraw();
}

// Repeats the last sort, for instance after rows were added; it does nothing while sortedColumn_
// is 0 or less.
void YLBClass::Resort() {
    if (sortedColumn_ > 0) Sort(sortedColumn_, sortedDirection_, 0);
}

void YLBClass::SetContextMenu(const YStr& text) {
    contextMenu_ = text;
    contextPopup_ = text.Count() > 0 ? 1 : 0;
}

void YLBClass::SetHoverSelection(bool on) {
    modeFlags_ = on ? (modeFlags_ | kModeHoverSelect) : (modeFlags_ & ~kModeHoverSelect);
}

// ---- Items and selection ----------------------------------------------------

bool YLBClass::AddItem(const void* source, bool relayout, int kind) {
    if (count_ < 0) return false;
    if (count_ >= Capacity()) GrowItems(1);
    if (count_ >= Capacity()) return false;
    // The row is counted before it is filled, so an implementation of SetItem sees an index within
    // count_; a failure takes it back.
    ++count_;
    if (!SetItem(count_, source, kind)) {
        --count_;
        return false;
    }
    if (relayout) {
        UpdateLayout();
        YWin0::Redraw();
    }
    return true;
}

void YLBClass::SetCurSel(int index, int, bool notify) {
    // Any index outside the list, 0 included, means the last row; an empty list is left alone.
    if (index < 1 || index > count_) index = count_;
    if (index < 1) return;
    const int old = current_;
    // Must run while current_ still names the old row, whose flag it clears.
    ClearSelection();
    const bool scrolled = ScrollIntoView(index);
    current_ = index;
    SetSelected(index, true);
    if (scrolled) {
        Redraw();
    } else {
        RedrawItem(current_);
        if (old != current_) RedrawItem(old);
    }
    OnCurrentChanged(current_);
    if (!notify) return;
    // The notification is only recorded here in pendingCode_, not sent.
    modeFlags_ |= kModePressed;
    pendingCode_ = kCodeSelected;
}

bool YLBClass::GetCurSel(int* index) const {
    const bool valid = current_ >= 1 && current_ <= count_;
    *index = valid ? current_ : 0;
    return valid;
}

void YLBClass::Notify(std::uint16_t code, bool post) {
    if (post)
        YWin0_PostCommand(GetNotifyTarget(), code, this, Id());
    else
        YWin0_SendCommand(GetNotifyTarget(), code, this, Id());
}

// ---- Layout and scrolling ---------------------------------------------------

void YLBClass::UpdateLayout() {
    const int width = header_ ? header_->TotalWidth() : 0;
    // Ten rows of 20 give a height of 222: one spare row and 2 more units beyond the last.
    SetScrollSizeZoom(width, (count_ + 1) * itemHeight_ + 2, 1.0, 0, {0, 0, 0, 0});
    // Read after the scroll size is set, because bars appearing or vanishing change the visible
    // height.
    YRect visible;
    GetVisibleRect(&visible);
    const int h = visible.bottom - visible.top + 1;
    // A height of 105 with rows of 20 holds 5 whole rows, 6 counting the cut one.
    rowsPerPage_ = itemHeight_ > 0 ? std::max(h, 0) / itemHeight_ : 0;
    rowsPerPageCeil_ = itemHeight_ > 0 ? (std::max(h, 0) + itemHeight_ - 1) / itemHeight_ : 0;
    if (YScrollBar* bar = VBar()) {
        if (itemHeight_ > 0) bar->SetLineStep(itemHeight_);
        if (itemHeight_ > 0) bar->SetPageStep(kPageRows * itemHeight_);
    }
}

bool YLBClass::ScrollIntoView(int index) {
    if (!VBar() || !(FrameFlags() & kFlagVBarShown)) return false;
    const int first = FirstVisible();
    // With row 1 first and a page of 5 whole rows plus a cut sixth, row 7 scrolls to row 3, so
    // that 3 to 7 show. Row 6 counts as visible and causes no scroll.
    if (index >= first && rowsPerPage_ < count_ && index >= first + rowsPerPageCeil_) {
        ScrollTo(std::clamp(index - rowsPerPage_ + 1, 1, count_));
        return true;
    }
    if (index >= first) return false;
    ScrollTo(index);
    return true;
}

int YLBClass::FirstVisible() const {
    const YScrollBar* bar = VBar();
    if (!bar || itemHeight_ <= 0) return 1;
    // The bar counts pixels: position 45 with rows of 20 gives row 3. PaintItems starts at a whole
    // row, so the remainder is dropped.
    return bar->Position() / itemHeight_ + 1;
}

// Moves and redraws the bar alone; repainting the rows is up to the caller.
void YLBClass::ScrollTo(int index) {
    YScrollBar* bar = VBar();
    if (!bar) return;
    const int before = bar->Position();
    bar->SetPos(std::max(index - 1, 0) * itemHeight_, false);
    if (bar->Position() == before) return;
    bar->Layout();
    bar->Redraw();
}

int YLBClass::HitTest(int, int y) const {
    if (itemHeight_ <= 0) return 0;
    // With innerTop_ 20, rows of 20 and row 3 first, y 65 gives offset 45 and so row 5.
    const int offset = y - innerTop_;
    // Rows above the first (under the header) count as the first visible one.
    const int row = offset < 0 ? -1 : offset / itemHeight_;
    const int index = row < 0 ? FirstVisible() : FirstVisible() + row;
    return index >= 1 && index <= count_ ? index : 0;
}

int YLBClass::ColumnAt(int x, int) const {
    if (!header_) return 0;
    const YScrollBar* bar = HBar();
    const int pos = bar ? bar->Position() : 0;
    // Horizontal positions count from 1 once scrolled: 31 shifts the columns left by 30, while 0
    // and 1 shift nothing. PaintItems uses the same rule.
    int start = pos > 0 ? -(pos - 1) : 0;
    for (int i = 1; i <= header_->ColumnCount(); ++i) {
        const int w = header_->ColumnWidth(i);
        if (x >= start && x <= start + w) return i;
        start += w;
    }
    return 0;
}

// ---- Painting ---------------------------------------------------------------

void YLBClass::Redraw() {
    YClientDC dc(this);
    if (!dc.Handle()) return;
    const YRect inner = GetInnerRect();
    PaintItems(&dc, inner, inner, 1, -1);
}

void YLBClass::OnPaint(YDC* dc, YRect inner, YRect paint) {
    PaintItems(dc, inner, paint, 1, -1);
}

bool YLBClass::RedrawItem(int index) {
    if (index < 1 || index > count_) return false;
    // Ordinals count from the first visible row: with row 8 first, row 10 is 3. The limit is one
    // above rowsPerPageCeil_, matching the rows a full paint draws.
    const int ordinal = index - FirstVisible() + 1;
    if (ordinal < 1 || ordinal > rowsPerPageCeil_ + 1) return false;
    YClientDC dc(this);
    if (!dc.Handle()) return false;
    const YRect inner = GetInnerRect();
    PaintItems(&dc, inner, inner, ordinal, ordinal);
    return true;
}

void YLBClass::PaintRow(YDC* target, int left, int top, int width, int ordinal, int index) {
    // The row is composed off screen and copied in one step, so no half-drawn row shows.
    YDIB picture(true);
    if (!picture.Create(target, 24, width, itemHeight_)) return;
    {
        // The block ends the memory context before the copy, as GDI lets a bitmap be selected into
        // just one device context at a time.
        YMemDC memory(target);
        if (!memory.Handle()) return;
        memory.Select(picture);
        memory.SetExtraObject(&picture);
        const bool selected = IsSelected(index);
        unsigned face = kRowFace;
        if (selected) face = HasFocus() ? kSelectedFocused : kSelectedUnfocused;
        YUIColors_UseBrush(&memory, face);
        YDC_FillRect(&memory, {0, 0, width - 1, itemHeight_ - 2});
        ::SetTextColor(memory.Handle(), YUIColors_Color(kRowText));
        SetBkMode(memory.Handle(), TRANSPARENT);
        YTextStyle style(&memory);
        DrawItem(&memory, &style, 0, 0, width - 1, itemHeight_ - 2, ordinal, index, selected);
        YUIColors_UsePen(&memory, kRowLine);
        YDC_DrawHLine(&memory, 0, width - 1, itemHeight_ - 1);
    }
    picture.Draw(target, left, top, {0, 0, width - 1, itemHeight_ - 1});
}

void YLBClass::PaintItems(YDC* dc, const YRect& inner, const YRect& paint, int first, int last) {
    if (itemHeight_ <= 0) return;
    const YScrollBar* hBar = HBar();
    const int hPos = hBar ? hBar->Position() : 0;
    const int offset = hPos > 0 ? hPos - 1 : 0;
    firstVisible_ = FirstVisible();
    const bool toEnd = last < 0;
    if (toEnd) last = first + rowsPerPageCeil_;
    // Scrolled by 30 with inner.right 299, a row must be 330 wide to reach the right edge; wider
    // columns extend it further.
    const int width = std::max(inner.right + 1 + offset, header_ ? header_->TotalWidth() : 0);
    int drawn = 0;
    for (int o = first; o <= last; ++o) {
        const int index = firstVisible_ + o - 1;
        if (index > count_) break;
        PaintRow(dc, inner.left - offset, innerTop_ + (o - 1) * itemHeight_, width, o, index);
        ++drawn;
    }
    if (!toEnd) return;
    const bool endsEarly = firstVisible_ + rowsPerPage_ - 1 > count_;
    const int perPage = endsEarly ? rowsPerPage_ : rowsPerPageCeil_;
    // drawn can be 7 where 6 rows fit, so it is capped before the fill is placed. If only three
    // rows of 20 remain on a longer page, the fill starts 60 below innerTop_.
    const int top = innerTop_ + std::min(drawn, perPage) * itemHeight_;
    if (top > paint.bottom) return;
    YUIColors_UseBrush(dc, kBelowRows);
    YDC_FillRect(dc, {paint.left, top, paint.right, paint.bottom});
}
