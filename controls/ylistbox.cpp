/*
 * Keeps rows of text in an owned array and paints them through one overridable text painter. Field
 * lookup, comparison, sorting and drawing under a header rest on the same cut of the text at its
 * line breaks, so a column number means the same field to each of them. Sorting moves the pointers
 * in the array's slots and leaves the items where they are in memory. The current index is a
 * position, not a pointer, and has to follow its item when the slots move.
 */
#include "controls/ylistbox.h"

#include "controls/yheader.h"
#include "window/ydc.h"
#include "window/ytextruns.h"
#include "window/yuicolors.h"

#include <algorithm>
#include <vector>

namespace {

// The context is the address of the column number in Sort's own frame, valid because sorting ends
// before Sort returns.
int CompareTexts(void* a, void* b, YPtrSort*, void* context) {
    const int column = *static_cast<int*>(context);
    return static_cast<YListBoxItem*>(a)->Compare(*static_cast<YListBoxItem*>(b), column, 0);
}

// A field's characters without the hidden runs before and after them.
YStr PlainField(const YTextRef& field) {
    YStr styled;
    styled.AssignRef(field);
    return YStr(styled.Mid(1, styled.Count()));
}

} // namespace

int YListBoxItemBase::Compare(const YListBoxItemBase&, int, int) const {
    return 0;
}

// The cast is unchecked, so both items must be YListBoxItem objects. The flags are ignored.
int YListBoxItem::Compare(const YListBoxItemBase& other, int column, int) const {
    const auto& o = static_cast<const YListBoxItem&>(other);
    return YListBox_CompareFields(text, o.text, column);
}

void YListBoxItem::Copy(const YListBoxItem& other) {
    selected = other.selected;
    text = other.text;
    data = other.data;
}

YStr YListBox_Field(const YStr& text, int n) {
    const std::vector<YTextRef> fields = YListBox_StyledFields(text);
    // Fields count from 1 and the vector from 0: with three fields, n of 1 to 3 reads entries 0 to
    // 2, while 0 or 4 gives an empty string.
    if (n < 1 || n > static_cast<int>(fields.size())) return YStr();
    return PlainField(fields[static_cast<std::size_t>(n - 1)]);
}

std::vector<YTextRef> YListBox_StyledFields(const YStr& text) {
    return YStr_LineRefs(text);
}

YStr YListBox_StyledField(const YStr& text, int n) {
    const std::vector<YTextRef> fields = YListBox_StyledFields(text);
    YStr field;
    if (n >= 1 && n <= static_cast<int>(fields.size()))
        field.AssignRef(fields[static_cast<std::size_t>(n - 1)]);
    return field;
}

// The result is narrowed to -1, 0 or 1, the values YListBox_SortSlots hands the sorter as its
// in-order and reversed results. A field missing from both texts compares as empty on both sides,
// hence equal.
int YListBox_CompareFields(const YStr& a, const YStr& b, int n) {
    const int c = YStr::Compare(YListBox_Field(a, n), YListBox_Field(b, n), false);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool YListBox_SortSlots(YArrayClass& items, int n, int direction, YPtrSort::CompareFn compare,
                        void* context, int* current) {
    // A count above the capacity would run past the slot array.
    n = std::min(n, items.GetCapacity());
    void** slots = items.GetSlots();
    if (!slots || n < 2) return true;
    // Empty slots stay behind the items.
    std::vector<void*> filled;
    for (int i = 0; i < n; ++i)
        if (slots[i]) filled.push_back(slots[i]);
    // The item is remembered by pointer, since its index means nothing once the slots are
    // reordered. An index out of range or on an empty slot leaves *current unchanged.
    void* kept = *current >= 1 && *current <= n ? slots[*current - 1] : nullptr;
    YPtrSort sorter;
    // Nothing has been written to the slots yet, so a failure here leaves the list as it was.
    if (!sorter.Init()) return false;
    sorter.compare = compare;
    sorter.context = context;
    // Descending order comes from swapping the two expected results, so one comparison function
    // serves both directions.
    sorter.inOrderResult = direction == 1 ? -1 : 1;
    sorter.reversedResult = -sorter.inOrderResult;
    const bool sorted = sorter.Sort(filled.data(), static_cast<int>(filled.size()));
    // Clearing first leaves the gaps at the end: slots A, empty, B with n = 3 become A, B, empty,
    // and a current index of 3 on B becomes 2.
    std::fill(slots, slots + n, nullptr);
    std::copy(filled.begin(), filled.end(), slots);
    if (kept) {
        const auto at = std::find(filled.begin(), filled.end(), kept);
        *current = static_cast<int>(at - filled.begin()) + 1;
    }
    return sorted;
}

YListBox::YListBox() {
    items_.SetGrowStep(kGrowStep);
}

YListBox::~YListBox() {
    items_.RemoveAll();
}

std::uint32_t* YListBox::SelectedFlag(int index) {
    YListBoxItem* item = items_.GetAt(index);
    return item ? &item->selected : nullptr;
}

bool YListBox::DeleteAllItems() {
    items_.RemoveAll();
    return true;
}

bool YListBox::AllocItems(int n) {
    return items_.Allocate(n);
}

bool YListBox::GrowItems(int n) {
    return items_.Grow(n);
}

int YListBox::Capacity() {
    return items_.GetCapacity();
}

bool YListBox::SetItem(int index, const void* source, int kind) {
    if (!source) return false;
    YArrayPos pos;
    pos.Set(&items_, index);
    if (kind == 0) {
        pos.Put(source);
        return true;
    }
    // The new item starts unselected and with empty data; only kind 0 can bring those along.
    const YListBoxItem item(*static_cast<const YStr*>(source), YStr());
    pos.Put(&item);
    return true;
}

bool YListBox::AddItem(const YStr& text, const YStr& data) {
    const YListBoxItem item(text, data);
    return YLBClass::AddItem(&item, false, 0);
}

YListBoxItem* YListBox::GetCurrentItem() const {
    return current_ >= 1 && current_ <= count_ ? items_.GetAt(current_) : nullptr;
}

int YListBox::SelectByData(const YStr& data) {
    for (int i = 1; i <= count_; ++i) {
        const YListBoxItem* item = items_.GetAt(i);
        if (!item || !YStr::Equals(item->data, data)) continue;
        SetCurSel(i, 0, false);
        return i;
    }
    return 0;
}

void YListBox::Sort(int column, int direction, int) {
    YListBox_SortSlots(items_, count_, direction, CompareTexts, &column, &current_);
}

void YListBox::DrawItemText(YDC* dc, int, int x1, int y1, int x2, int y2, const YSubStr& text, int,
                            YTextStyle* style, int alignment) {
    ::SetTextColor(dc->Handle(), YUIColors_Color(kTextColour));
    YRichText::DrawInRect(dc, style, alignment | YRichText::kAlignMiddle, {x1, y1, x2, y2}, text, 0,
                          0);
}

bool YListBox::DrawItem(YDC* dc, YTextStyle* style, int x1, int y1, int x2, int y2, int, int index,
                        bool) {
    const YListBoxItem* item = items_.GetAt(index);
    if (!item) return false;
    const YHeader* header = Header();
    if (!header) {
        // Without a header the text is not cut: it goes to the painter whole, as column 1.
        DrawItemText(dc, 1, x1 + 3, y1, x2, y2, YSubStr::Of(item->text), 0, style,
                     YRichText::kAlignLeft);
        return true;
    }
    const std::vector<YTextRef> fields = YListBox_StyledFields(item->text);
    // Fields beyond the last column are not drawn, and columns beyond the last field stay blank.
    const int n = std::min(static_cast<int>(fields.size()), header->ColumnCount());
    int x = x1;
    for (int i = 1; i <= n; ++i) {
        // Columns are cut off at the row's right edge and stand one pixel apart. With x1 = 0, x2 =
        // 120 and widths 100 and 50, the first text gets 5 to 98, and the second starts its column
        // at 101 and gets 103 to 118.
        const int right = std::min(x + header->ColumnWidth(i), x2);
        const YStr field = PlainField(fields[static_cast<std::size_t>(i - 1)]);
        DrawItemText(dc, i, i == 1 ? x + 5 : x + 2, y1, right - 2, y2, YSubStr::Of(field), 0, style,
                     header->ColumnAlignment(i));
        x = right + 1;
    }
    return true;
}
