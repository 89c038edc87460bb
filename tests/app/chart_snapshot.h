// A chart as the main window shows it, compared field by field: every cell's
// colour, stitch kind and mark (a floating selection drawn over the planes as
// the screen shows it), the colour rows in order, the back stitches, the
// comment and the chart information. Mark-table entry numbers are left out,
// since the reader numbers the entries anew; a cell keeps only whether it
// has one, and its mark.
#pragma once

#include "app/ymywin.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace chartsnap {

// The byte form of a string: equal texts, equal bytes.
inline std::string Bytes(const YStr& s) {
    // A string with no buffer and a string of length zero both give an empty result, so they
    // compare equal. The length is passed explicitly, so a zero byte inside the text does not cut
    // it short.
    return s.Data() ? std::string(reinterpret_cast<const char*>(s.Data()),
                                  static_cast<std::size_t>(s.Length()))
                    : std::string();
}

// A real that equals itself: a NaN equals a NaN of the same bits.
template <class T> struct Real {
    T value = 0;
    Real() = default;
    // Left implicit, like the conversion below, so that plain floats and doubles can be assigned
    // to the fields and the fields can be printed as numbers.
    Real(T v) : value(v) {}
    operator T() const { return value; }
    bool operator==(const Real& other) const {
        // The numeric test comes first, so 0.0 equals -0.0 although their bits differ. The byte
        // test then only matters for NaNs, which numeric comparison never finds equal.
        return value == other.value || std::memcmp(&value, &other.value, sizeof value) == 0;
    }
};

// The defaulted comparison covers every member, so a field added here takes part at once, but it
// has to be filled in ReadCells and printed in Describe to be of use.
struct Cell {
    COLORREF colour = 0;
    std::uint32_t kind = 0;
    bool stitched = false; // an entry of the mark table
    std::uint32_t markCode = 0;
    std::uint16_t markCharset = 0;
    bool operator==(const Cell&) const = default;
};

struct ColourRow {
    COLORREF colour = 0;
    std::string name;
    std::uint32_t markCode = 0;
    std::uint16_t markCharset = 0;
    int lineKind = 0, lineValue1 = 0, lineValue2 = 0;
    bool operator==(const ColourRow&) const = default;
};

struct BackStitch {
    std::int32_t type = 0;
    std::int32_t kind = 0;
    std::uint32_t colour = 0;
    std::uint32_t fillColour = 0;
    std::int32_t lineKind = 0;
    std::int32_t pattern = 0;
    std::int16_t dashPeriod = 0;
    Real<double> width;
    Real<double> frame[6];
    bool operator==(const BackStitch&) const = default;
};

// The chart information the user gives or a command sets; not the dates,
// versions and counts the writer fills in.
struct Information {
    std::string title, author, clothName, password;
    std::int16_t countUnit = 0, threadsPerStitch = 0;
    std::int16_t clothKind = 0, fabricColorIndex = 0;
    std::uint32_t fabricColor = 0;
    Real<float> countX, countY;
    std::int32_t paletteCode = 0;
    std::uint8_t halfDropMode = 0;
    bool operator==(const Information&) const = default;
};

// Holds copies only, no pointers into the window, so a snapshot stays valid for comparison after
// the window's chart changes. The vectors compare in order: the same rows in another sequence make
// a different chart.
struct ChartSnapshot {
    int width = 0, height = 0; // pixels
    std::vector<Cell> cells;   // row by row
    std::vector<ColourRow> rows;
    std::vector<BackStitch> backStitches;
    std::string comment;
    Information info;
    bool operator==(const ChartSnapshot&) const = default;
};

inline void ReadCells(YMyWin& win, ChartSnapshot& s) {
    YStitch& view = win.stitch;
    const YADIB* planes = view.GetEditImage();
    // Without a picture the size stays 0 x 0 and there are no cells; the other readers still run.
    if (!planes || !planes->D() || !planes->D()->Bits()) return;
    s.width = planes->D()->Width();
    s.height = planes->D()->Height();
    const YDBase_Image* record = view.Record();
    // The record is tested here once; the uses of its mask and floating planes below rely on this
    // flag.
    const bool floating = (view.behaviour & YDBase::kBehLifted) && record;
    const YRect over = view.SelectionCells();
    const bool masked = floating && (view.behaviour & YDBase::kBehTransparent) && record->mask;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const YADIB* from = planes;
            int px = x, py = y;
            // The selection's right and bottom edges are inclusive. Under a transparent selection,
            // a nonzero mask pixel lets the chart's own planes show through.
            if (floating && x >= over.left && x <= over.right && y >= over.top &&
                y <= over.bottom &&
                !(masked && record->mask->GetPixel(x - over.left, y - over.top) != 0)) {
                from = &record->floating;
                // The floating planes start at the selection's corner: with over.left at 5, chart
                // pixel x = 7 is read from column 2.
                px = x - over.left;
                py = y - over.top;
            }
            Cell c;
            c.colour = from->D()->GetColor(px, py);
            c.kind = from->B() ? from->B()->GetPixel(px, py) : 0;
            // A missing A plane counts as entry 0, which means not stitched.
            const int entry = from->A() ? static_cast<int>(from->A()->GetPixel(px, py)) : 0;
            c.stitched = entry != 0;
            // When the table returns no entry, the mark code and character set keep their zeros.
            if (const YStitch_MarkTable_Item* e = view.markTable.Entry(entry)) {
                c.markCode = e->mark.code;
                c.markCharset = e->mark.charset;
            }
            // Cells are appended with x running fastest, so pixel (x, y) sits at index y * width +
            // x. Differences turns the index back into a position by the same rule.
            s.cells.push_back(c);
        }
}

inline void ReadRows(YMyWin& win, ChartSnapshot& s) {
    // List items are numbered from 1 to Count() inclusive.
    for (int i = 1; i <= win.colorList.Count(); ++i) {
        const YLBItem_Col* item = win.colorList.GetItem(i);
        if (!item) continue;
        ColourRow r;
        r.colour = item->color;
        r.name = Bytes(item->name);
        r.markCode = item->symbol.code;
        r.markCharset = item->symbol.charset;
        int entry = 0;
        // The line style comes from the mark table, looked up by the row's colour, not from the
        // list item. The entry number is dropped, since it may differ between equal charts.
        win.stitch.markTable.FindColor(item->color, entry, r.lineKind, r.lineValue1, r.lineValue2);
        s.rows.push_back(r);
    }
}

inline void ReadBackStitches(YMyWin& win, ChartSnapshot& s) {
    const YShapeSet* set = win.stitch.GetShapeSet();
    // The set is tested in the loop condition, so a chart without a shape set simply yields no
    // back stitches.
    for (int i = 1; set && i <= set->Count(); ++i) {
        const YShape* shape = set->GetAt(i);
        if (!shape) continue;
        BackStitch b;
        b.type = shape->type;
        b.kind = shape->applicationKind;
        b.colour = shape->colour;
        b.fillColour = shape->fillColour;
        b.lineKind = shape->lineKind;
        b.pattern = shape->pattern;
        b.dashPeriod = shape->dashPeriod;
        b.width = shape->width;
        for (int k = 0; k < 6; ++k)
            b.frame[k] = shape->frame[k];
        s.backStitches.push_back(b);
    }
}

inline void ReadInformation(YMyWin& win, ChartSnapshot& s) {
    const YStitch_ChartInfo& info = win.stitch.chartInfo;
    Information& i = s.info;
    i.title = Bytes(info.title);
    i.author = Bytes(info.author);
    i.clothName = Bytes(info.clothName);
    i.password = Bytes(info.password);
    i.countUnit = info.countUnit;
    i.threadsPerStitch = info.threadsPerStitch;
    i.clothKind = info.cloth.clothKind;
    i.fabricColorIndex = info.cloth.fabricColorIndex;
    i.fabricColor = info.cloth.fabricColor;
    i.countX = info.cloth.countX;
    i.countY = info.cloth.countY;
    i.paletteCode = info.cloth.paletteCode;
    i.halfDropMode = info.cloth.halfDropMode;
}

// The chart the window shows.
inline ChartSnapshot SnapshotOf(YMyWin& win) {
    ChartSnapshot s;
    ReadCells(win, s);
    ReadRows(win, s);
    ReadBackStitches(win, s);
    // The comment is read from the editor window, so the text it holds at this moment is what gets
    // compared.
    s.comment = Bytes(win.commentEdit.GetCaption());
    ReadInformation(win, s);
    return s;
}

inline std::string Describe(const Cell& c) {
    std::ostringstream out;
    // std::hex stays in force until changed, hence std::dec before the kind. A COLORREF keeps red
    // in the low byte: RGB(200, 0, 0) prints as c8 and RGB(0, 0, 200) as c80000.
    out << "colour " << std::hex << c.colour << std::dec << " kind " << c.kind;
    if (c.stitched) out << " mark " << c.markCode << "/" << c.markCharset;
    return out.str();
}

inline std::string Describe(const ColourRow& r) {
    std::ostringstream out;
    out << std::hex << r.colour << std::dec << " \"" << r.name << "\" mark " << r.markCode << "/"
        << r.markCharset << " line " << r.lineKind << "," << r.lineValue1 << "," << r.lineValue2;
    return out.str();
}

inline std::string Describe(const BackStitch& b) {
    std::ostringstream out;
    out << "type " << b.type << " kind " << b.kind << " colour " << std::hex << b.colour << std::dec
        << " frame";
    for (double v : b.frame)
        out << " " << v;
    return out.str();
}

// The names of the fields that differ.
inline std::string InformationDifferences(const Information& a, const Information& b) {
    std::string names;
    const auto name = [&names](bool differs, const char* field) {
        // Each name brings its own leading space, so the list can follow the colon in Differences
        // directly.
        if (differs) names += std::string(" ") + field;
    };
    name(a.title != b.title, "title");
    name(a.author != b.author, "author");
    name(a.clothName != b.clothName, "cloth name");
    name(a.password != b.password, "password");
    name(a.countUnit != b.countUnit, "count unit");
    name(a.threadsPerStitch != b.threadsPerStitch, "threads");
    name(a.clothKind != b.clothKind, "cloth");
    name(a.fabricColorIndex != b.fabricColorIndex || a.fabricColor != b.fabricColor, "fabric");
    // These comparisons use Real's equality, so two NaN counts of the same bits are not named, in
    // agreement with the comparison of the whole structure.
    name(a.countX != b.countX || a.countY != b.countY, "counts");
    name(a.paletteCode != b.paletteCode, "palette");
    name(a.halfDropMode != b.halfDropMode, "half drop");
    return names;
}

// What differs, one line each with the first cell, row or stitch that does;
// empty when the two are the same chart.
inline std::string Differences(const ChartSnapshot& a, const ChartSnapshot& b) {
    std::ostringstream out;
    // With different sizes the same index means different positions, so only the sizes are
    // reported and the cells are not compared.
    if (a.width != b.width || a.height != b.height)
        out << "size " << a.width << "x" << a.height << " / " << b.width << "x" << b.height << "\n";
    else
        for (std::size_t i = 0; i < a.cells.size() && i < b.cells.size(); ++i)
            if (!(a.cells[i] == b.cells[i])) {
                // In a chart 20 pixels wide, index 25 is reported as pixel (5,1).
                out << "pixel (" << i % a.width << "," << i / a.width
                    << "): " << Describe(a.cells[i]) << " / " << Describe(b.cells[i]) << "\n";
                break;
            }
    if (a.rows.size() != b.rows.size())
        out << "rows " << a.rows.size() << " / " << b.rows.size() << "; ";
    // The common part is compared even when the counts differ, which shows where a row was added
    // or lost: rows A, B, C against A, C give "rows 3 / 2; row 2:" with B and C described.
    for (std::size_t i = 0; i < a.rows.size() && i < b.rows.size(); ++i)
        if (!(a.rows[i] == b.rows[i])) {
            out << "row " << i + 1 << ": " << Describe(a.rows[i]) << " / " << Describe(b.rows[i]);
            break;
        }
    // The count and the first differing row share one line, ended here once if either was written.
    if (a.rows != b.rows) out << "\n";
    // Unlike the colour rows, back stitches are compared one by one only when their counts agree.
    if (a.backStitches.size() != b.backStitches.size())
        out << "back stitches " << a.backStitches.size() << " / " << b.backStitches.size() << "\n";
    else
        for (std::size_t i = 0; i < a.backStitches.size(); ++i)
            if (!(a.backStitches[i] == b.backStitches[i])) {
                out << "back stitch " << i + 1 << ": " << Describe(a.backStitches[i]) << " / "
                    << Describe(b.backStitches[i]) << "\n";
                break;
            }
    if (a.comment != b.comment)
        out << "comment \"" << a.comment << "\" / \"" << b.comment << "\"\n";
    if (!(a.info == b.info))
        out << "chart information:" << InformationDifferences(a.info, b.info) << "\n";
    return out.str();
}

} // namespace chartsnap
