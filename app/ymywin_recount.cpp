// The stitch recount: the chart view's colour-table rows by stitch type, the
// counts in the colour list's fifth column and the count label.
#include "app/ymywin.h"

#include "chart/ylangtext.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kStitchTypes = 12;
constexpr int kCutLine = YStitch_ColTable_Item::kCutLine;

using ColourCounts = std::unordered_map<std::uint32_t, std::int32_t>;

// Counts by index value: a cell whose colour is the first one met under its
// index is counted in place; any other colour goes to the map.
class CellTally {
public:
    // The first colour met under an index owns its slot for the rest of the scan. Red, red, blue
    // under index 5 leave red 2 in the slot and blue 1 in the map. The mask keeps larger index
    // values inside the 256 slots, and two that share a slot still count right, because the colour
    // decides.
    void Add(std::uint32_t index, std::uint32_t colour, ColourCounts& other) {
        Slot& s = slots_[index & 0xFF];
        if (s.count == 0 || s.colour == colour) {
            s.colour = colour;
            ++s.count;
        } else {
            ++other[colour];
        }
    }
    // Adds instead of assigning, since one colour can own several slots and also have an entry in
    // the map. Empty slots are skipped, or they would put a zero entry for black in it.
    void MergeInto(ColourCounts& counts) const {
        for (const Slot& s : slots_)
            if (s.count) counts[s.colour] += s.count;
    }

private:
    struct Slot {
        std::uint32_t colour = 0;
        std::int32_t count = 0;
    };
    Slot slots_[256];
};

// Full-cross cells of each colour: one pixel a cell, where the index is not 0.
ColourCounts CountCells(YDBase& view) {
    ColourCounts counts;
    const YADIB* planes = view.GetEditImage();
    const YDIB* d = planes ? planes->D() : nullptr;
    const YDIB* a = planes ? planes->A() : nullptr;
    if (!d || !a || !d->Bits() || !a->Bits()) return counts;
    const int c = view.CellSize();
    const int w = std::min(d->Width(), a->Width()), h = std::min(d->Height(), a->Height());
    const bool direct = d->BitsPerPixel() == 24 && a->BitsPerPixel() == 8;
    CellTally tally;
    for (int y = 0; y < h; y += c) {
        const std::uint8_t* dRow = d->RowBits(y);
        const std::uint8_t* aRow = a->RowBits(y);
        for (int x = 0; x < w; x += c) {
            const std::uint32_t index = direct ? aRow[x] : a->GetPixel(x, y);
            if (index == 0) continue;
            const std::uint8_t* p = dRow + 3 * x;
            // Row bytes run blue, green, red, so they are swapped into a COLORREF. Colours the
            // tally cannot hold spill into the same map it is merged into after the scan.
            tally.Add(index, direct ? RGB(p[2], p[1], p[0]) : d->GetColor(x, y), counts);
        }
    }
    tally.MergeInto(counts);
    return counts;
}

// The type fills the upper 32 bits and the colour the lower, so different pairs never share a key:
// type 2 with colour 0x0000FF gives 0x2000000FF.
std::uint64_t ShapeKey(int type, std::uint32_t colour) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(type)) << 32) | colour;
}

// Shapes of each stitch type and colour.
std::unordered_map<std::uint64_t, std::int32_t> CountShapes(YPBoxV& view) {
    std::unordered_map<std::uint64_t, std::int32_t> counts;
    for (YListNode* node = view.GetShapeSet()->shapes.GetHead(); node; node = node->next) {
        const auto* s = static_cast<const YShape*>(node->item);
        ++counts[ShapeKey(s->applicationKind, s->colour)];
    }
    return counts;
}

template <class Map, class Key> std::int32_t CountOf(const Map& counts, Key key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

// The count of -1 sets a heading apart from the colour rows, whose counts are 0 or more.
YStitch_ColTable_Item HeaderRow(int type) {
    YStitch_ColTable_Item item;
    item.Init();
    item.stitchType = type;
    item.color = 0;
    item.count = -1;
    item.markCode = 0x20;
    item.markCharset = ' ';
    return item;
}

// 12 cross stitches and 3 others read 12+3, and 12 alone reads 12; 0 cross stitches with 3 others
// still read 0+3.
YStr CountText(std::int32_t cross, std::int32_t others) {
    char buffer[32];
    if (others > 0)
        std::snprintf(buffer, sizeof buffer, "%d+%d", cross, others);
    else
        std::snprintf(buffer, sizeof buffer, "%d", cross);
    YStr text;
    text.AssignText(buffer);
    return text;
}

} // namespace

// Pixels and shapes are scanned once into maps, and the rows then only look their numbers up. The
// table and the total are emptied first, so nothing from an earlier count is carried over.
void YMyWin::RecountStitches() {
    stitch.colTable.RemoveAll();
    stitch.stitchTotal = 0;
    const auto cells = CountCells(stitch);
    const auto shapes = CountShapes(stitch);
    // Type 0 is read from the cells and other types from the shapes, so a shape of kind 0 adds to
    // no count here.
    const auto count = [&](int type, COLORREF colour) {
        return type == 0 ? CountOf(cells, colour) : CountOf(shapes, ShapeKey(type, colour));
    };
    const int rows = colorList.Count();
    std::vector<std::int32_t> cross(static_cast<std::size_t>(rows) + 1, 0);
    std::vector<std::int32_t> others(static_cast<std::size_t>(rows) + 1, 0);
    for (int i = 1; i <= rows; ++i) {
        const YLBItem_Col* row = colorList.GetItem(i);
        const auto k = static_cast<std::size_t>(i);
        // A missing row leaves both sums at 0. Cut lines stay out of the sums, and a chart colour
        // that is not in the list adds nothing to the total.
        for (int t = 0; row && t < kStitchTypes; ++t)
            if (t != kCutLine) (t == 0 ? cross : others)[k] += count(t, row->color);
        stitch.stitchTotal += cross[k] + others[k];
    }
    for (int t = 0; t < kStitchTypes; ++t) {
        if (t == kCutLine) continue;
        bool headed = false;
        for (int i = 1; i <= rows; ++i) {
            const YLBItem_Col* row = colorList.GetItem(i);
            if (!row) continue;
            const std::int32_t n = count(t, row->color);
            // A colour without stitches is listed with the cross stitches, counted 0:
            // the table shows every colour the chart counts.
            const auto k = static_cast<std::size_t>(i);
            // A colour with 0 cross and 3 other stitches is skipped for type 0 and gets a row only
            // under the types it has.
            if (n <= 0 && (t != 0 || cross[k] + others[k] > 0)) continue;
            // The heading waits for the first row of its type, so a type without rows gets none.
            if (!headed) stitch.colTable.Add(HeaderRow(t));
            headed = true;
            YStitch_ColTable_Item item;
            item.Init();
            item.stitchType = t;
            item.color = row->color;
            item.count = n;
            int entry = 0;
            // MarkOf below takes the entry looked up here, so the two calls keep this order.
            stitch.markTable.FindColor(row->color, entry, item.lineKind, item.lineValue1,
                                       item.lineValue2);
            YChar mark;
            stitch.markTable.MarkOf(entry, row->color, mark, item.textColor);
            item.markCode = mark.code;
            item.markCharset = mark.charset;
            row->name.CopyTo(item.threadName);
            stitch.colTable.Add(item);
        }
    }
    std::int32_t cuts = 0;
    for (YListNode* node = stitch.GetShapeSet()->shapes.GetHead(); node; node = node->next)
        if (static_cast<const YShape*>(node->item)->applicationKind == kCutLine) ++cuts;
    if (cuts > 0) {
        stitch.colTable.Add(HeaderRow(kCutLine));
        // Starting from a heading gives the row its blank mark; the -1 then has to be replaced by
        // the number of cuts.
        YStitch_ColTable_Item item = HeaderRow(kCutLine);
        item.color = 0x0000FF;
        item.count = cuts;
        item.lineKind = 1;
        item.lineValue1 = 3;
        item.lineValue2 = 4;
        stitch.colTable.Add(item);
    }
    std::int32_t used = 0;
    for (int i = 1; i <= rows; ++i) {
        YLBItem_Col* row = colorList.GetItem(i);
        if (!row) continue;
        const auto k = static_cast<std::size_t>(i);
        ColorRowText(row->text, kColCount, CountText(cross[k], others[k]), kRowSeparator);
        if (cross[k] + others[k] > 0) ++used;
    }
    stitch.usedColors = used;
    // CountStatusText reads the window's own copy of the total, so it is set before the label is
    // refreshed.
    stitchTotal = stitch.stitchTotal;
    UpdateCountStatus();
    // A list sorted by its counts follows them.
    colorList.Resort();
    colorList.Redraw();
}

// The colour figure is one less than the next colour number, so 8 shows as 7; it does not come
// from the used colours counted above.
YStr YMyWin::CountStatusText() const {
    char colours[16], total[16];
    std::snprintf(colours, sizeof colours, "%d", nextColorNumber - 1);
    std::snprintf(total, sizeof total, "%d", stitchTotal);
    YStr text = YLangText(" Total ", u" 全 ");
    text.SetText(colours, true);
    text.AppendStr(YLangText(" Color", u" 色"));
    text.SetText(" / ", true);
    text.SetText(total, true);
    text.SetText(" Count", true);
    return text;
}

void YMyWin::UpdateCountStatus() {
    // The chart prints the colours the label counts.
    stitch.chartInfo.cloth.colorCount = nextColorNumber - 1;
    countLabel.SetCaption(CountStatusText());
    countLabel.Redraw();
}
