// The colour table's rows and look-ups: row texts and numbers, adding colours,
// the colour-list row of a colour, the drawing colour and the palette cells.
#include "app/ymywin.h"

#include "chart/ylangtext.h"
#include "foundation/yparse.h"
#include "frames/ymsgbox.h"
#include "imaging/yadib.h"
#include "imaging/ypalwin.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr std::uint32_t kMessageKind = 1024; // OK

YStr Decimal(long long value) {
    // Enough for any 64-bit value: at most 20 characters with the sign, plus the terminating zero.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    YStr text;
    text.AssignText(buffer);
    return text;
}

YStr MarkText(YChar mark) {
    YStr text;
    YStitch_MarkTable::MarkToText(mark, text);
    return text;
}

// The first palette cell, column by column, whose name is neither empty nor "0".
bool FirstNamedCell(YPalWin& palette, int* x, int* y) {
    // The outputs are written only when a cell is found; otherwise the caller's values stay.
    const YSize size = palette.GetImageSize();
    for (int col = 0; col < size.width; ++col)
        for (int row = 0; row < size.height; ++row) {
            const YStr name = palette.CellName(col, row);
            if (name.Count() > 0 && !name.EqualsAnsi("0")) {
                *x = col;
                *y = row;
                return true;
            }
        }
    return false;
}

} // namespace

// The hidden style runs (the mark's font codes) stay with their column.
void YMyWin::ColorRowText(YStr& text, int column, const YStr& newText, std::uint32_t separator) {
    // Columns count from 1, so smaller values name no field and leave the text alone.
    if (column < 1) return;
    std::vector<YTextRef> fields = YListBox_StyledFields(text);
    // A row shorter than the wanted column is filled up with empty fields. Setting column 4 of a
    // text that holds only "5" gives "5", two empty fields and the new text.
    while (static_cast<int>(fields.size()) < column)
        fields.push_back({});
    YStr out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Empty fields get their separator too, or the columns after them would move to the left.
        if (i > 0) out.AppendChar(separator, kCharsetBasic, true);
        if (static_cast<int>(i) + 1 == column)
            out.AppendStr(newText);
        else if (fields[i].byteCount > 0)
            out.AppendRef(fields[i]);
    }
    // Replaced only at the end, because the fields kept above were read from this text.
    text = out;
}

bool YMyWin::CreateColorListHeader() {
    if (!colorList.CreateHeader(5)) return false;
    // The order must match the fields that AddColor joins into a row: number, colour, mark, code,
    // count. The number column has width 0, yet its text is needed, as RenumberColors reads it.
    const struct {
        const char* english;
        const char16_t* japanese;
        int width;
        int alignment;
        int sortKind;
    } columns[] = {
        // Alignments: 0 centred, 1 left, 2 right.
        {"#", u"#", 0, 2, YListBox_Col::kSortNumber},
        {"Col", u"色", 30, 1, YListBox_Col::kSortColour},
        {"Mark", u"記号", 35, 0, 0},
        {"Code", u"色番号", 55, 2, YListBox_Col::kSortNumber},
        {"Ct", u"数", 55, 2, YListBox_Col::kSortNumber},
    };
    int column = 1;
    for (const auto& c : columns) {
        colorList.SetColumn(column, YLangText(c.english, c.japanese), c.width, c.alignment);
        colorList.SetColumnSortKind(column, c.sortKind);
        ++column;
    }
    // The mark column has no sort kind and is not enabled for sorting; neither is the number
    // column.
    for (int sorted : {kColSwatch, kColName, kColCount})
        colorList.EnableColumnSort(sorted);
    return true;
}

// The numbers close up in their own order, whatever order the list shows;
// the list is then sorted again in that order.
void YMyWin::RenumberColors() {
    std::vector<YLBItem_Col*> rows;
    for (int i = 1; i <= colorList.Count(); ++i)
        if (YLBItem_Col* row = colorList.GetItem(i)) rows.push_back(row);
    const auto number = [](const YLBItem_Col* row) {
        return YStr_ParseInt(YListBox_Field(row->text, kColNumber), 10);
    };
    // Sorts only the collected pointers, not the list itself. Numbers 1, 2, 4, 5 after a deletion
    // become 1, 2, 3, 4, and rows with equal numbers keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&](const YLBItem_Col* a, const YLBItem_Col* b) {
        return number(a) < number(b);
    });
    int n = 0;
    for (YLBItem_Col* row : rows) {
        // The key and the shown number must stay equal, as AddColor also sets them from one value.
        row->key = ++n;
        ColorRowText(row->text, kColNumber, Decimal(n), kRowSeparator);
    }
    // Keeps the rule that the next number is the row count plus one; the chart information works
    // out its number of colours from it.
    nextColorNumber = colorList.Count() + 1;
    colorList.Resort();
    UpdateCountStatus();
    colorList.Redraw();
}

// Rows count from 1, so 0 can mean "not found" and callers may test the result like a bool.
int YMyWin::FindColorRow(COLORREF colour) const {
    for (int i = 1; i <= colorList.Count(); ++i) {
        const YLBItem_Col* row = colorList.GetItem(i);
        if (row && row->color == colour) return i;
    }
    return 0;
}

// Gives the colour a table entry and a mark, then appends its row. When no entry can be assigned
// it returns false with the entry at 0, and neither list nor log is changed.
bool YMyWin::AddColor(COLORREF colour, const YStr& name, int* entry, bool select, bool chain) {
    YChar mark;
    int assigned = 0;
    if (entry) *entry = 0;
    // Without an entry its stitches would be written with index 0, "no stitch".
    if (!stitch.markTable.AssignDefaultMark(colour, mark, assigned)) return false;
    if (entry) *entry = assigned;
    YLBItem_Col row;
    row.color = colour;
    row.name = name;
    row.symbol = {mark.code, mark.charset};
    row.key = nextColorNumber++;
    row.text = Decimal(row.key);
    row.text.AppendChar(kRowSeparator, kCharsetBasic, true);
    // Two separators in a row leave the colour field without text; the swatch comes from the row's
    // colour.
    row.text.AppendChar(kRowSeparator, kCharsetBasic, true);
    row.text.AppendStr(MarkText(mark));
    row.text.AppendChar(kRowSeparator, kCharsetBasic, true);
    row.text.AppendStr(name);
    const bool added = colorList.AddItemWithUndo(row, true);
    if (added) colorList.SetCurSel(colorList.Count(), select ? 1 : 0, false);
    if (masterLogOn) {
        stitch.markUndo.Record();
        PushTag("MKT:SetClor", true);
        // With chain true the record is joined to the caller's next one; with false the step ends
        // here.
        PushTag("CLT:SetClor", chain);
        UpdateUndoMenu();
    }
    RenumberColors();
    return added;
}

// True only when a row was really added: a colour that already has one, or that the palette does
// not know, gives false.
bool YMyWin::AddColorIfMissing(COLORREF colour, bool select, bool chain) {
    if (FindColorRow(colour)) return false;
    int x = 0, y = 0;
    YStr name;
    if (!YPalWin_FindColor(&y, &x, &palette, colour, name)) return false;
    return AddColor(colour, name, nullptr, select, chain);
}

bool YMyWin::SelectColorRow(COLORREF colour) {
    const int index = FindColorRow(colour);
    if (!index) return false;
    colorList.SetCurSel(index, 0, false);
    return true;
}

void YMyWin::SelectColorRowOfCurrent(bool select, bool chain) {
    if (!SelectColorRow(stitch.foreground[0])) AddCurrentPaletteColor(select, chain);
}

// Only a tool that stitches in the drawing colour adds it: a selection, the
// press that places a paste, the eraser and the picker leave the list alone.
void YMyWin::OnChartPress() {
    if (!PlacesDrawingColor(stitch.tool)) {
        SelectColorRow(stitch.foreground[0]);
        return;
    }
    SelectColorRowOfCurrent(true, true);
    // After the call above, a colour still without an entry means the table had no room. The press
    // is refused, since its stitches would get index 0.
    if (stitch.markTable.IndexOfColor(stitch.foreground[0])) return;
    stitch.RefusePress();
    ShowColorTableFull();
}

bool YMyWin::PlacesDrawingColor(int tool) {
    constexpr int kTools[] = {YPBox::kToolPencil,      YPBox::kToolBrush,   YPBox::kToolLine,
                              YPBox::kToolBoxFill,     YPBox::kToolFrame,   YPBox::kToolFill,
                              YPBox::kToolEllipseFill, YPBox::kToolEllipse, YPBoxV::kToolDrawLine};
    return std::find(std::begin(kTools), std::end(kTools), tool) != std::end(kTools);
}

void YMyWin::ShowColorTableFull() {
    YMsgBox_Show(this, kMessageKind,
                 YLangText("This chart already holds 227 colors. No more colors can be added.",
                           u"このチャートにはすでに227色あります。これ以上色を追加できません。"),
                 YLangText("Color Table", u"カラーテーブル"));
}

// The row is named after the thread of its colour, wherever the cursor is.
void YMyWin::AddCurrentPaletteColor(bool select, bool chain) {
    // The entry stays 0 when AddColor fails, and that 0 goes into foreground[1], the index
    // belonging to the colour in foreground[0].
    int entry = 0, row = 0, column = 0;
    const COLORREF colour = stitch.foreground[0];
    YStr name;
    if (!YPalWin_FindColor(&row, &column, &palette, colour, name)) name = drawingColorName;
    AddColor(colour, name, &entry, select, chain);
    stitch.foreground[1] = static_cast<std::uint32_t>(entry);
}

// The one place where the drawing colour is set: the index and colour in the view, the name, the
// colour window and the style for new lines. The three methods below differ only in where they
// take these values from.
void YMyWin::SetCurrentColor(int entry, COLORREF colour, const YStr& name, int lineKind, int value1,
                             int value2) {
    stitch.foreground[1] = static_cast<std::uint32_t>(entry);
    stitch.foreground[0] = colour;
    name.CopyTo(drawingColorName);
    YCurColWin::Entry& shown = curColWin.entries[YCurColWin::kDrawing];
    shown.colour = colour;
    shown.name = name;
    curColWin.Refresh();
    // New lines look like the lines of the colour after a line-pattern change;
    // cut lines keep theirs.
    stitch.SetLineColour(colour);
    if (!CutLineOn(stitch.lineStyle)) {
        stitch.lineStyle.lineKind = lineKind;
        stitch.lineStyle.pattern = value1;
        stitch.lineStyle.dashPeriod = static_cast<std::int16_t>(value2);
    }
}

// Follows the current row of the list, or the palette cursor when no row is current. If the
// palette lacks the row's colour, the drawing colour stays as it was.
void YMyWin::SyncCurrentColor(bool scroll) {
    const YLBItem_Col* row = colorList.GetCurrentItem();
    if (!row) {
        CurrentColorFromPalette();
        return;
    }
    const COLORREF colour = row->color;
    // Start values for a colour the table may not hold; entry 0 means that it has none yet.
    int entry = 0, kind = 0, value1 = 0, value2 = 0;
    stitch.markTable.FindColor(colour, entry, kind, value1, value2);
    YStr name;
    if (SelectPaletteColor(colour, name, scroll))
        SetCurrentColor(entry, colour, name, kind, value1, value2);
}

void YMyWin::CurrentColorFromPalette() {
    const COLORREF colour = palette.GetColorAtCursor();
    int entry = 0, kind = 0, value1 = 0, value2 = 0;
    stitch.markTable.FindColor(colour, entry, kind, value1, value2);
    SetCurrentColor(entry, colour, palette.CurrentCellName(), kind, value1, value2);
}

// Sets the same colour again to pick up its present entry and line pattern from the mark table.
void YMyWin::KeepCurrentColor() {
    const COLORREF colour = stitch.foreground[0];
    int entry = 0, kind = 0, value1 = 0, value2 = 0;
    stitch.markTable.FindColor(colour, entry, kind, value1, value2);
    // A copy is needed because SetCurrentColor writes drawingColorName while still reading the
    // name it was given.
    const YStr name = drawingColorName;
    SetCurrentColor(entry, colour, name, kind, value1, value2);
}

// Gives 1 when the colour is stitched, 2 when only lines use it and 0 when nothing does. Stitches
// are looked at first, so a colour used both ways gives 1.
int YMyWin::ColorInUse(COLORREF colour) {
    YADIB* planes = stitch.GetEditImage();
    if (planes && YADIB_HasStitchedColor(*planes, colour)) return 1;
    return YShapeSet_CountColor(&stitch, -1, colour) > 0 ? 2 : 0;
}

bool YMyWin::SelectPaletteColor(COLORREF colour, YStr& name, bool scroll) {
    int row = 0, column = 0;
    // The look-up returns row before column, while SetCellCursor takes the column first.
    if (!YPalWin_FindColor(&row, &column, &palette, colour, name)) return false;
    palette.SetCellCursor(scroll, column, row);
    return true;
}

void YMyWin::SelectColorByName(const YStr& name) {
    // An unknown name falls back to the first named cell; in a palette without names the cursor
    // does not move.
    if (YPalWin_SelectByName(&palette, name)) return;
    int x = 0, y = 0;
    if (FirstNamedCell(palette, &x, &y)) palette.SetCellCursor(true, x, y);
}
