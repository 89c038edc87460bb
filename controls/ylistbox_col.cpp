/*
 * Holds rows that carry a colour and a key beside their text, sorts them by a rule chosen per
 * column, and paints colour columns as swatches. Clear, DeleteCurrent and AddItemWithUndo change
 * the list first and record it afterwards, so the newest record describes the list as it now
 * stands. Restoring goes the other way: the list is emptied, the snapshot's rows are copied in,
 * and then they are sorted and laid out again. Painting works on a copy of the row held in
 * drawItem_, which the swatch code reads.
 */
#include "controls/ylistbox_col.h"

#include "controls/yheader.h"
#include "foundation/ycolor.h"
#include "foundation/yparse.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ytextruns.h"

#include <algorithm>

namespace {

struct SortContext {
    int column;
    int kind;
    int direction;
};

// Compares instead of subtracting, so distant integers cannot overflow and hues less than 1 apart
// do not round to equal.
template <class T> int Sign(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareKeys(const YLBItem_Col& x, const YLBItem_Col& y, const SortContext& c) {
    switch (c.kind) {
    case YListBox_Col::kSortColour:
        return Sign(YListBox_Col_Hue(x.color), YListBox_Col_Hue(y.color));
    case YListBox_Col::kSortKey:
        return Sign(x.key, y.key);
    case YListBox_Col::kSortNumber:
        // Parsed as decimal numbers, 9 comes before 10; as text, "10" would come first.
        return Sign(YStr_ParseInt(YListBox_Field(x.text, c.column), 10),
                    YStr_ParseInt(YListBox_Field(y.text, c.column), 10));
    default:
        return YListBox_CompareFields(x.text, y.text, c.column);
    }
}

// Rows equal in the column follow their item keys, up in either direction, so
// that sorting again never moves them.
int CompareItems(void* a, void* b, YPtrSort*, void* context) {
    const auto& x = *static_cast<YLBItem_Col*>(a);
    const auto& y = *static_cast<YLBItem_Col*>(b);
    const auto& c = *static_cast<SortContext*>(context);
    if (const int order = CompareKeys(x, y, c)) return order;
    // The sorter turns the order round for descending, so the keys are swapped to cancel that. For
    // keys 3 and 7 in a descending sort the result is Sign(7, 3) = 1, which counts as in order
    // there, and 3 stays ahead of 7.
    return c.direction == 1 ? Sign(x.key, y.key) : Sign(y.key, x.key);
}

} // namespace

int YLBItem_Col::Compare(const YListBoxItemBase& other, int, int) const {
    return YStr::Compare(text, static_cast<const YLBItem_Col&>(other).text, false);
}

// DrawItem fills drawItem_ through this method, so a field left out here would be stale while
// painting.
void YLBItem_Col::Copy(const YLBItem_Col& other) {
    selected = other.selected;
    text = other.text;
    color = other.color;
    symbol = other.symbol;
    name = other.name;
    key = other.key;
}

void YColorToUnitRGB(COLORREF color, double& r, double& g, double& b) {
    r = GetRValue(color) / 255.0;
    g = GetGValue(color) / 255.0;
    b = GetBValue(color) / 255.0;
}

double YListBox_Col_Hue(COLORREF color) {
    double r = 0, g = 0, b = 0, h = 0, s = 0, v = 0;
    YColorToUnitRGB(color, r, g, b);
    YColor_RGBToHSV(r, g, b, h, s, v);
    return h;
}

// ---- Undo -------------------------------------------------------------------

void YUndo_YListBox_Col::Restore(YVarItem* record) {
    // The type id is checked first because the cast below does no checking of its own.
    if (!owner || !record || record->TypeId() != kVarItemListBoxColList) return;
    const auto& snapshot = static_cast<YVarItem_YListBox_Col_List*>(record)->items;
    owner->Reset(true);
    int copied = 0;
    // The loop covers the capacity, which can exceed the number of rows, and skips empty slots.
    // Only rows that were really added are counted.
    for (int i = 1; i <= snapshot.GetCapacity(); ++i) {
        const YLBItem_Col* item = snapshot.GetAt(i);
        if (item && owner->items_.Add(*item)) ++copied;
    }
    // Adding straight to items_ bypasses the list's own AddItem, so the count is set by hand. It
    // must be right before Resort, because Sort handles only the first count_ slots.
    owner->count_ = copied;
    owner->ClearSelection();
    // The rows come back in the order the list shows, not in the record's.
    owner->Resort();
    owner->UpdateLayout();
}

void YUndo_YListBox_Col::Record() {
    if (!enabled || !owner) return;
    auto* record = new YVarItem_YListBox_Col_List;
    for (int i = 1; i <= owner->Count(); ++i)
        if (const YLBItem_Col* item = owner->GetItem(i)) record->items.Add(*item);
    // A record that Push refuses still belongs to this method and is freed here.
    if (!history.Push(record)) delete record;
}

void YUndo_YListBox_Col::AfterRestore() {
    if (owner) owner->Redraw();
}

// ---- List -------------------------------------------------------------------

YListBox_Col::YListBox_Col() {
    items_.SetGrowStep(kGrowStep);
    undo_.owner = this;
}

YListBox_Col::~YListBox_Col() {
    // The history goes and the owner link is cut before the rows are removed; from then on Record
    // and Restore return at once.
    undo_.history.Clear();
    undo_.owner = nullptr;
    items_.RemoveAll();
}

void YListBox_Col::Clear() {
    Reset(true);
    undo_.Record();
}

std::uint32_t* YListBox_Col::SelectedFlag(int index) {
    YLBItem_Col* item = items_.GetAt(index);
    return item ? &item->selected : nullptr;
}

bool YListBox_Col::DeleteAllItems() {
    items_.RemoveAll();
    return true;
}

bool YListBox_Col::AllocItems(int n) {
    return items_.Allocate(n);
}

bool YListBox_Col::GrowItems(int n) {
    return items_.Grow(n);
}

int YListBox_Col::Capacity() {
    return items_.GetCapacity();
}

bool YListBox_Col::DeleteItem(int index) {
    return items_.RemoveAt(index);
}

bool YListBox_Col::SetItem(int index, const void* source, int) {
    if (!source) return false;
    YArrayPos pos;
    pos.Set(&items_, index);
    pos.Put(source);
    return true;
}

bool YListBox_Col::DeleteCurrent() {
    const bool deleted = YLBClass::DeleteCurrent();
    undo_.Record();
    return deleted;
}

bool YListBox_Col::AddItemWithUndo(const YLBItem_Col& item, bool relayout) {
    const bool added = AddItem(&item, relayout, 0);
    // Recorded even when adding failed, in which case the snapshot repeats the unchanged list.
    undo_.Record();
    return added;
}

YLBItem_Col* YListBox_Col::GetCurrentItem() const {
    return current_ >= 1 && current_ <= count_ ? items_.GetAt(current_) : nullptr;
}

void YListBox_Col::Sort(int column, int direction, int) {
    SortContext context{column, SortKind(column), direction};
    YListBox_SortSlots(items_, count_, direction, CompareItems, &context, &current_);
}

// The colour comes from drawItem_, so the row must have been copied there first. The brush and pen
// are locals, and both slots are released before they go out of scope, since a GDI object must not
// be deleted while selected.
void YListBox_Col::DrawSwatch(YDC* dc, const YRect& rect) const {
    YBrush brush(drawItem_.color);
    YPen pen(1, RGB(0, 0, 0));
    dc->Select(brush);
    YDC_FillRect(dc, rect);
    dc->Select(pen);
    YDC_DrawFrame(dc, rect);
    dc->DeselectSlot(YDC::kSlotBrush);
    dc->DeselectSlot(YDC::kSlotPen);
}

bool YListBox_Col::DrawItem(YDC* dc, YTextStyle* style, int x1, int y1, int x2, int y2, int,
                            int index, bool) {
    const YLBItem_Col* item = items_.GetAt(index);
    if (!item) return false;
    drawItem_.Copy(*item);
    const YHeader* header = Header();
    if (!header) {
        // Without a header each row shows a swatch 28 pixels wide, then a gap of 4 before the
        // text.
        DrawSwatch(dc, {x1 + 3, y1 + 2, x1 + 31, y2 - 2});
        YRichText::DrawInRect(dc, style, YRichText::kAlignLeft | YRichText::kAlignMiddle,
                              {x1 + 35, y1, x2, y2}, YSubStr::Of(drawItem_.text), 0, 0);
        return true;
    }
    // A colour column needs a field in the text too, though its content is not drawn: with two
    // fields under three columns, a colour column in third place gets no swatch.
    const int fields = static_cast<int>(YListBox_StyledFields(drawItem_.text).size());
    const int n = std::min(fields, header->ColumnCount());
    int x = x1;
    for (int i = 1; i <= n; ++i) {
        // Only the first column is indented. With x1 = 0, x2 = 200 and widths 60 and 80, a swatch
        // in the first column spans 8 to 55, and text in the second, which starts at 61, spans 63
        // to 139.
        const int left = i == 1 ? x + 3 : x;
        const int right = std::min(x + header->ColumnWidth(i), x2);
        if (SortKind(i) == kSortColour) {
            DrawSwatch(dc, {left + 5, y1 + 3, right - 5, y2 - 3});
        } else {
            const YStr field = YListBox_StyledField(drawItem_.text, i);
            YRichText::DrawInRect(dc, style, header->ColumnAlignment(i) | YRichText::kAlignMiddle,
                                  {left + 2, y1 - 2, right - 2, y2 - 2}, YSubStr::Of(field), 0, 0);
        }
        x = right + 1;
    }
    return true;
}
