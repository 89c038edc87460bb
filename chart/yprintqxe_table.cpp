// The colour table: its title and rule, then the rows column by column, each a
// swatch with its mark or stripes, a line sample or a specialty-stitch sample,
// with the thread name and stitch count. A table wider than the page goes on
// over the next pages, each with the whole columns that fit.
#include "chart/yprintqxe.h"

#include "chart/ylangtext.h"
#include "chart/ystitch.h"
#include "chart/ystitch_marks.h"
#include "chart/ystitch_overlay.h"
#include "foundation/ycolor.h"
#include "foundation/yfmt.h"
#include "frames/yprintcanvas.h"
#include "imaging/ypalwin.h"
#include "imaging/ypatline.h"
#include "imaging/yshape.h"
#include "window/ydc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr double kRulePen = 0.2;
constexpr double kFramePen = 0.1;
constexpr double kStrokePen = 0.5;
constexpr double kCutLinePen = 0.3;
constexpr double kSpecialtyPen = 0.3;
constexpr double kStrokeSegment = 0.5;
constexpr double kCutLineSegment = 0.1;
// Added by OR to the code of a vector mark to give the glyph number: mark code 5 is drawn as glyph
// 0x2005.
constexpr std::uint16_t kVectorGlyph = 0x2000;
// The count's place right of the thread name, and the code whose gap before it
// every longer code keeps.
constexpr double kCountOffset = 13.0;
constexpr const char* kShortCode = "0000";

// Stitch type, template kind and variant of the specialty-stitch samples.
struct Specialty {
    int type;
    int kind;
    int variant;
};
// Backstitch, straight stitch and cut line have no entry, since DrawLineSample draws them itself.
// The template kind is not the stitch type: a Kloster block is type 3 but kind 1, so the two
// numbers must not be swapped.
constexpr Specialty kSpecialties[] = {
    {YStitch_ColTable_Item::kFrenchKnot, 2, 0}, {YStitch_ColTable_Item::kKlosterBlock, 1, 0},
    {YStitch_ColTable_Item::kFourSided, 3, 0},  {YStitch_ColTable_Item::kAlgerianEyelet, 4, 0},
    {YStitch_ColTable_Item::kDovesEye, 5, 0},   {YStitch_ColTable_Item::kWovenBar, 6, 0},
    {YStitch_ColTable_Item::kPicot, 7, 0},      {YStitch_ColTable_Item::kButtonhole, 8, 10},
};

const Specialty* SpecialtyOf(int type) {
    for (const Specialty& s : kSpecialties)
        if (s.type == type) return &s;
    return nullptr;
}

YStr StitchTypeName(int type, bool beads) {
    // Indexed by stitch type, so the order must follow the StitchType enum. A type outside the
    // list gives an empty name, and in a bead chart the cross stitch alone changes its name.
    static constexpr const char* kNames[] = {
        "Cross Stitch", "Backstitch",      "French Knot",       "Kloster Block",
        "Four-Sided",   "Algerian Eyelet", "Dove's Eye",        "Woven Bar",
        "Picot",        "Cut Line",        "Buttonhole Edging", "Straight"};
    YStr s;
    if (type == YStitch_ColTable_Item::kCross && beads)
        s.AssignText("Beads");
    else if (type >= 0 && type < static_cast<int>(std::size(kNames)))
        s.AssignText(kNames[type]);
    return s;
}

YDRect Inset(const YDRect& r, double d) {
    return {r.x1 + d, r.y1 + d, r.x2 - d, r.y2 - d};
}

// Converts millimetres to whole device units, cutting off the fraction: at 12 units per mm, 1.2 mm
// gives 14. The clamp comes before the cast because converting a double beyond the int range is
// undefined; NaN and the infinities give 0.
int Units(const YPrintCanvas& canvas, double mm) {
    const double v = mm * canvas.unitsPerMM;
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -2.0e9, 2.0e9)) : 0;
}

} // namespace

// ---- Arrangement ----------------------------------------------------------------------------

int YPrintQXE::TableColumnsDrawn() const {
    const int rows = view ? view->colTable.GetCount() : 0;
    const double perColumn = std::max(rowsPerTableColumn, 1.0);
    // Rounds up so that a part-filled column counts: 95 rows at 40 per column make 3. An empty
    // table or a missing view still gives one column.
    return std::max(1, static_cast<int>(std::ceil(rows / perColumn)));
}

int YPrintQXE::TableColumnsPerPage() const {
    const double width = layout.printableRect.x2 - layout.printableRect.x1;
    const double n = std::floor(width / layout.tableColumnWidth);
    // At least one column goes on a page even when it is wider than the paper, so the divisions by
    // this number are defined. The limit of 1000 also catches the infinite quotient of a zero
    // column width before the cast.
    return n >= 1 ? static_cast<int>(std::min(n, 1000.0)) : 1;
}

int YPrintQXE::TablePages() const {
    const int perPage = TableColumnsPerPage();
    // Integer division rounded up: 7 columns at 3 per page give (7 + 2) / 3 = 3 pages.
    return (TableColumnsDrawn() + perPage - 1) / perPage;
}

bool YPrintQXE::IsTablePage(int page) const {
    // The table's pages run on from the information page: with infoPage 4 and three table pages
    // these are 4, 5 and 6. An infoPage of 0 means that no page belongs to the table.
    return infoPage > 0 && page >= infoPage && page < infoPage + TablePages();
}

int YPrintQXE::TableColumnsOnPage(int page) const {
    const int perPage = TableColumnsPerPage();
    const int first = std::max(page - infoPage, 0) * perPage;
    // What is left after the earlier pages, up to a full page. With 7 columns, 3 per page and
    // infoPage 4, page 6 starts at column 6 and holds one.
    return std::clamp(TableColumnsDrawn() - first, 1, perPage);
}

void YPrintQXE::DrawTablePage(YPrintCanvas& canvas, double& y) {
    double x = 0;
    if (layout.page == infoPage) {
        DrawInfoBlock(canvas, x, y);
    } else {
        // Pages after the first have no information block, so the table starts at the top of the
        // chart area. The width handed over is that of this page's own columns, so a last page
        // with fewer columns is centred by its real width.
        x = canvas.CenterX(TableColumnsOnPage(layout.page) * layout.tableColumnWidth);
        y = layout.chartArea.y1;
    }
    DrawColorTable(canvas, x, y);
}

// ---- The table ------------------------------------------------------------------------------

YStr YPrintQXE::TableTitle() const {
    YStr title = YLangText("Color Table", u"カラーテーブル");
    YStr maker;
    // Version 0 leaves out the version suffix, so palette code 1 gives "Color Table (DMC)" in
    // English.
    YStitch_ThreadMakerName(0, view->chartInfo.cloth.paletteCode, maker);
    title.SetText(" (", true);
    title.AppendStr(maker);
    title.SetText(")", true);
    return title;
}

// Draws the part of the table that belongs to layout.page and leaves y below its longest column,
// so the caller can go on from there. Row numbers run through the whole table: each page works out
// its first row from its distance to infoPage.
void YPrintQXE::DrawColorTable(YPrintCanvas& canvas, double x, double& y) {
    const int columns = TableColumnsOnPage(layout.page);
    canvas.SetFontSizePt(layout.tableTextSize);
    SetTextColor(canvas.dc->Handle(), kBlack);
    canvas.DrawText(x, y, TableTitle());
    y += 1.0;
    YPrintQXE_Tools tools(canvas);
    tools.Pen(kBlack, kRulePen);
    canvas.DrawLine(x, y, x + columns * layout.tableColumnWidth, y);
    y += 1.0;

    const int perColumn = std::max(static_cast<int>(rowsPerTableColumn), 1);
    const int firstColumn = std::max(layout.page - infoPage, 0) * TableColumnsPerPage();
    const int count = view->colTable.GetCount();
    const int first = firstColumn * perColumn;
    const int last = std::min(count, first + columns * perColumn);
    // Must be set before the loop, because DrawTableRow reads it for every count. It is measured
    // over the whole table and not this page's rows, so the counts stand at the same offset on all
    // pages.
    countOffset_ = CountOffset(canvas);
    for (int i = first; i < last; ++i) {
        // GetAt counts from 1, the loop from 0. A null entry leaves its place blank, since the
        // position comes from i and the rows after it do not move up.
        const YStitch_ColTable_Item* item = view->colTable.GetAt(i + 1);
        if (!item) continue;
        // Rows fill a column downwards before the next one starts: with 40 rows per column, k = 85
        // lands in column 2, row 5, both counted from 0. The 1.2 mm left margin is taken off again
        // in CountOffset.
        const int k = i - first;
        const double top = y + (k % perColumn) * layout.tableRowHeight;
        const double cellX = x + (k / perColumn) * layout.tableColumnWidth + 1.2;
        DrawTableRow(canvas, tools, *item, cellX, top);
    }
    // The first column is the longest, so 85 rows at 40 per column move y by 40 row heights and 12
    // rows by 12.
    const int tallest = std::min(last - first, perColumn);
    y += std::max(tallest, 0) * layout.tableRowHeight;
}

// Used for measuring in CountOffset as well as for drawing, so the reserved width matches the
// printed text.
YStr YPrintQXE::CountText(const YStitch_ColTable_Item& item) {
    YStr count;
    count.AssignText("(");
    YStr_AppendFormat(count, YFmtArg_Decimal(item.count));
    count.SetText(" ct)", true);
    return count;
}

// 13 mm right of the names, or further when a name would leave its count less
// room than a four-digit code gets there; the same for every row of the table,
// and no further than the widest count still fits the table column.
double YPrintQXE::CountOffset(YPrintCanvas& canvas) {
    canvas.SetFontSizePt(layout.tableTextSize);
    YStr code;
    code.AssignText(kShortCode);
    // The space a four-digit code leaves before its count. If "0000" measures 8 mm the gap is 5
    // mm; a longest name of 11 mm then asks for an offset of 16 mm, while one of 6 mm asks for 11
    // and stays at the 13 mm minimum.
    const double gap = kCountOffset - canvas.GetTextExtent(code).width;
    double name = 0, count = 0;
    for (int i = 1; i <= view->colTable.GetCount(); ++i) {
        const YStitch_ColTable_Item* item = view->colTable.GetAt(i);
        // Header rows print no count and use another text size, so they must not widen the offset.
        if (!item || item->IsHeader()) continue;
        name = std::max(name, canvas.GetTextExtent(item->threadName).width);
        count = std::max(count, canvas.GetTextExtent(CountText(*item)).width);
    }
    // Mirrors the row layout: the 1.2 mm margin from DrawColorTable, then the swatch side and the
    // 2.25 mm gap from DrawTableRow. Change them together, or the widest count may run into the
    // next column.
    const double room = layout.tableColumnWidth - 1.2 - (layout.tableRowHeight - 1.0) - 2.25;
    return std::max(kCountOffset, std::min(name + gap, room - count));
}

void YPrintQXE::DrawTableRow(YPrintCanvas& canvas, YPrintQXE_Tools& tools,
                             const YStitch_ColTable_Item& item, double cellX, double top) {
    const bool beads = layout.style == YStitch_ClothInfo::kStyleBeads;
    // A header row takes a full row place but has neither sample nor count; its -1 marks the row
    // and must not be printed.
    if (item.IsHeader()) {
        canvas.SetFontSizePt(layout.textSize);
        SetTextColor(canvas.dc->Handle(), kBlack);
        YStr name;
        name.AppendRef(YTextRef::RichCode("b+"));
        name.AppendStr(StitchTypeName(item.stitchType, beads));
        name.AppendRef(YTextRef::RichCode("0"));
        canvas.DrawText(cellX, top + 4.0, name);
        return;
    }
    // One millimetre less than the row, split above and below, keeps neighbouring swatches apart:
    // a 5 mm row at 20 has its swatch from 20.5 to 24.5.
    const double side = layout.tableRowHeight - 1.0;
    const YDRect swatch{cellX, top + 0.5, cellX + side, top + 0.5 + side};
    if (item.stitchType == YStitch_ColTable_Item::kCross)
        DrawSwatch(canvas, tools, item, swatch);
    else
        DrawLineSample(canvas, tools, item, Inset(swatch, layout.thickInset));

    // Set again for each row, because drawing a mark in the swatch changes the font size and the
    // text colour.
    canvas.SetFontSizePt(layout.tableTextSize);
    SetTextColor(canvas.dc->Handle(), kBlack);
    const double textX = cellX + side + 2.25, baseline = swatch.y2 - 0.4;
    canvas.DrawText(textX, baseline, item.threadName);
    canvas.DrawText(textX + countOffset_, baseline, CountText(item));
}

// The palette cell's stripe description (table 2) of a thread name; empty when none.
YStr YPrintQXE::StripesOf(const YStr& threadName) const {
    YStr stripes;
    int x = 0, y = 0;
    // With no palette, an empty name or no matching cell the text stays empty, and DrawSwatch
    // falls back to the flat colour.
    if (palette && threadName.Count() > 0 && palette->FindItem(threadName, &x, &y))
        palette->GetCellText(stripes, YPalWin::kTableStripes, x, y);
    return stripes;
}

// The order matters: the fill goes down first, the mark on top of it, and the frame last so that
// the fill does not cover its edge.
void YPrintQXE::DrawSwatch(YPrintCanvas& canvas, YPrintQXE_Tools& tools,
                           const YStitch_ColTable_Item& item, const YDRect& swatch) {
    const bool fill = flags.Has(YPrintFlags::kFill);
    const COLORREF colour = PrintColour(item.color);
    if (fill) {
        // Stripes are looked up for colour printing alone; otherwise the empty text leads to the
        // flat fill with the colour from PrintColour.
        const YStr stripes = layout.colourPrinting ? StripesOf(item.threadName) : YStr();
        if (stripes.Count() > 0) {
            YDC_DrawColorStripes(stripes, canvas.dc, Units(canvas, swatch.x1),
                                 Units(canvas, swatch.y1), Units(canvas, swatch.x2) - 1,
                                 Units(canvas, swatch.y2) - 1);
        } else {
            tools.Brush(colour);
            canvas.FillRect(swatch.x1, swatch.y1, swatch.x2, swatch.y2);
        }
    }
    if (flags.Has(YPrintFlags::kMark))
        DrawTableMark(canvas, item, fill ? YColor_Contrast(colour) : kBlack,
                      Inset(swatch, layout.thickInset));
    tools.Pen(layout.thinGridColour, kFramePen);
    canvas.FrameRect(swatch.x1, swatch.y1, swatch.x2, swatch.y2);
}

void YPrintQXE::DrawTableMark(YPrintCanvas& canvas, const YStitch_ColTable_Item& item,
                              COLORREF colour, const YDRect& box) {
    // Code 0 means the colour has no mark, so the swatch stays plain.
    if (item.markCode == 0) return;
    SetTextColor(canvas.dc->Handle(), colour);
    // Vector marks are sized to the box and placed by its top left corner, whereas font marks are
    // placed by their baseline near the bottom edge.
    if (item.markCharset == kMarkVector) {
        canvas.SetSymbolSize(box.x2 - box.x1, box.y2 - box.y1);
        canvas.DrawSymbol(static_cast<int>(item.markCode | kVectorGlyph), box.x1, box.y1);
        return;
    }
    canvas.SetFontHeightMM(box.y2 - box.y1 - 0.5);
    YStr text;
    YStitch_MarkTable::MarkToPrintText({item.markCode, static_cast<YCharset>(item.markCharset)},
                                       text);
    canvas.DrawText(box.x1 + 0.02, box.y2 - 0.02, text);
}

// ---- Line and specialty samples -------------------------------------------------------------

void YPrintQXE::DrawLineSample(YPrintCanvas& canvas, YPrintQXE_Tools& tools,
                               const YStitch_ColTable_Item& item, const YDRect& box) {
    const COLORREF colour =
        layout.colourPrinting && flags.Has(YPrintFlags::kFill) ? item.color : kBlack;
    const int k = canvas.unitsPerMM;
    switch (item.stitchType) {
    case YStitch_ColTable_Item::kBackstitch:
    case YStitch_ColTable_Item::kStraight: {
        tools.Pen(colour, kStrokePen);
        // Three strokes form a step: down the left side to the middle, across, then down on the
        // right. For a box from 0,0 to 4,4 the corners are 0,2 and 4.25,2.
        const double middle = (box.y1 + box.y2) / 2, right = box.x2 + 0.25;
        const double strokes[3][4] = {{box.x1, box.y1, box.x1, middle},
                                      {box.x1, middle, right, middle},
                                      {right, middle, right, box.y2}};
        for (const auto& s : strokes)
            DrawStroke(canvas, item, colour, s[0], s[1], s[2], s[3]);
        return;
    }
    case YStitch_ColTable_Item::kCutLine:
        // A single dashed diagonal from the top left to the bottom right corner, with its segment
        // length turned into device units like the ends.
        tools.Pen(colour, kCutLinePen);
        YDC_DrawDashLine(canvas.dc, static_cast<std::uint32_t>(item.lineValue1), item.lineValue2,
                         Units(canvas, box.x1), Units(canvas, box.y1), Units(canvas, box.x2),
                         Units(canvas, box.y2), kCutLineSegment * k);
        return;
    default:
        DrawSpecialtySample(canvas, tools, item.stitchType, colour, box);
        return;
    }
}

// Draws one stroke in the row's own line style. The dash and pattern routines take device units,
// so ends, segment and pattern width are converted first; the plain line takes millimetres and
// uses the pen the caller has selected.
void YPrintQXE::DrawStroke(YPrintCanvas& canvas, const YStitch_ColTable_Item& item, COLORREF colour,
                           double x0, double y0, double x1, double y1) {
    const double segment = kStrokeSegment * canvas.unitsPerMM;
    const int d[4] = {Units(canvas, x0), Units(canvas, y0), Units(canvas, x1), Units(canvas, y1)};
    switch (item.lineKind) {
    case 1:
        YDC_DrawDashLine(canvas.dc, static_cast<std::uint32_t>(item.lineValue1), item.lineValue2,
                         d[0], d[1], d[2], d[3], segment);
        return;
    case 2:
        YDC_DrawPatternLine(canvas.dc, colour, item.lineValue1, kStrokePen * canvas.unitsPerMM,
                            d[0], d[1], d[2], d[3], segment);
        return;
    default:
        canvas.DrawLine(x0, y0, x1, y1);
        return;
    }
}

void YPrintQXE::DrawSpecialtySample(YPrintCanvas& canvas, YPrintQXE_Tools& tools, int type,
                                    COLORREF colour, const YDRect& box) {
    const Specialty* specialty = SpecialtyOf(type);
    // A type without a template leaves the sample place empty.
    if (!specialty) return;
    tools.Pen(colour, kSpecialtyPen);
    tools.Brush(colour);
    YShape shape;
    double frame[6];
    YShapeFrame_FromRect(box.x1, box.y1, box.x2, box.y2, frame);
    shape.Reset(YShape::kPolyline, frame);
    // The point list must exist before the template is written through shape.points, so a failure
    // ends the sample here.
    if (!shape.NewPoints()) return;
    YStitch_StitchShapePoints(*shape.points, specialty->kind, specialty->variant);
    shape.colour = colour;
    shape.fillColour = colour;
    YShape_DrawParams params;
    // The frame is in millimetres, so the zoom carries the scale to device units; converting the
    // box beforehand would scale it twice.
    params.SetZoom(canvas.unitsPerMM, canvas.unitsPerMM);
    params.unit = 1.0;
    params.penFactor = 10.0;
    params.referenceScale = 1.0;
    shape.Draw(canvas.dc, params);
}
