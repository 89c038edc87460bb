// A chart page: the page's cells, their fills and partial stitches, the
// symbols, the grid, the row and column numbers with the centre arrows and the
// back stitches.
#include "chart/yprintqxe.h"

#include "chart/ystitch.h"
#include "chart/ystitch_marks.h"
#include "foundation/yfmt.h"
#include "frames/yprintcanvas.h"
#include "frames/yprintjob.h"
#include "imaging/yshape.h"
#include "window/ydc.h"
#include "window/ydib.h"
#include "window/ygraphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr double kThinPen = 0.1;
constexpr double kHeavyPen = 0.25;
constexpr double kFramePen = 0.45;
constexpr double kHalfDropFramePen = 0.2;
constexpr double kStitchLinePen = 0.2;
constexpr double kArrowSize = 2.6;
// Screen pixels per millimetre of the zooms matched to the printed stitch.
constexpr double kScreenPixelsPerMM = 96 / 25.4;

// The chart planes read pixel by pixel; pixels outside the picture hold no stitch.
struct Planes {
    // The planes belong to the view's base image; this struct only borrows them, so it must not
    // outlive that image. A null d means there is nothing to read, while a and b may each be null
    // on their own.
    const YDIB* d = nullptr;
    const YDIB* a = nullptr;
    const YDIB* b = nullptr;
    int width = 0;
    int height = 0;
    // True when d has 24 bits a pixel and the planes a and b, where present, have 8, so rows can
    // be read as plain bytes instead of through a call for each pixel.
    bool direct = false;

    // An early return leaves d null and the size 0 by 0. Inside then rejects every pixel, so Index
    // and Kind answer 0 and a caller needs a check only before it uses Colour.
    explicit Planes(YStitch* view) {
        const YADIB* base = view->GetBaseImage();
        if (!base || !base->D() || !base->D()->Bits()) return;
        d = base->D();
        if (base->A() && base->A()->Bits()) a = base->A();
        if (base->B() && base->B()->Bits()) b = base->B();
        width = d->Width();
        height = d->Height();
        direct = d->BitsPerPixel() == 24 && (!a || a->BitsPerPixel() == 8) &&
                 (!b || b->BitsPerPixel() == 8);
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Unlike Index and Kind, this checks neither the bounds nor d: the pixel must lie in the
    // picture and d must be set.
    COLORREF Colour(int x, int y) const {
        if (!direct) return d->GetColor(x, y);
        // A 24-bit pixel is stored blue, green, red, hence the reversed order of the bytes.
        const std::uint8_t* p = d->RowBits(y) + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
    int Index(int x, int y) const {
        // A missing plane or a pixel past the edge reads as 0, no stitch, so callers may look at
        // neighbours without testing for the picture's border.
        if (!a || !Inside(x, y)) return 0;
        return direct ? a->RowBits(y)[x] : static_cast<int>(a->GetPixel(x, y));
    }
    int Kind(int x, int y) const {
        if (!b || !Inside(x, y)) return 0;
        return direct ? b->RowBits(y)[x] : static_cast<int>(b->GetPixel(x, y));
    }
};

// Cuts towards zero, so 12.9 gives 12 and -12.9 gives -12. The clamp comes before the cast because
// converting a double outside the range of int is undefined; NaN and infinities become 0.
int Trunc(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
}

YRect DeviceRect(const YPrintCanvas& canvas, const YDRect& r) {
    const double k = canvas.unitsPerMM;
    return {Trunc(r.x1 * k), Trunc(r.y1 * k), Trunc(r.x2 * k), Trunc(r.y2 * k)};
}

YDRect Inset(const YDRect& r, double by) {
    return {r.x1 + by, r.y1 + by, r.x2 - by, r.y2 - by};
}

// A smoothing mode for the scope of a drawing, the page's own afterwards.
class SmoothingScope {
public:
    // With no graphics, or none with a native object, the scope holds null and both the
    // constructor and the destructor do nothing. Callers can pass nullptr to leave smoothing
    // alone.
    SmoothingScope(YGraphics* graphics, Gdiplus::SmoothingMode mode)
        : graphics_(graphics && graphics->Native() ? graphics : nullptr) {
        if (!graphics_) return;
        GdipGetSmoothingMode(graphics_->Native(), &old_);
        GdipSetSmoothingMode(graphics_->Native(), mode);
    }
    ~SmoothingScope() {
        if (graphics_) GdipSetSmoothingMode(graphics_->Native(), old_);
    }
    // A copy would set the old mode back a second time, perhaps while the first scope is still
    // drawing.
    SmoothingScope(const SmoothingScope&) = delete;
    SmoothingScope& operator=(const SmoothingScope&) = delete;

private:
    YGraphics* graphics_;
    Gdiplus::SmoothingMode old_ = Gdiplus::SmoothingModeNone;
};

// A run of cells of one colour, in picture pixels (x1 and y1 one past).
struct FillRun {
    int x0, x1, y0, y1;
    COLORREF colour;
};

// Runs along rows joined with the same runs of the rows below.
class FillRuns {
public:
    // The runs of row y, left to right, after those of row y - 1.
    void AddRow(int y, const std::vector<FillRun>& row) {
        // Walks the new row and the open runs side by side, both sorted by x0. A run that repeats
        // the one above takes it over and grows by a row; the others start afresh. For example, an
        // open run over x 0 to 4 and y 2 to 3, met by the same span and colour in row 3, becomes y
        // 2 to 4.
        next_.clear();
        std::size_t i = 0;
        for (const FillRun& r : row) {
            // Open runs that start left of r have no partner in this row, since the runs still to
            // come start further right. They are finished.
            while (i < open_.size() && open_[i].x0 < r.x0)
                done_.push_back(open_[i++]);
            // Start, end and colour must all agree, or the joined run would no longer be a
            // rectangle of one colour. The test of y1 also stops a run from growing across a row
            // that was not added. A run that fails here stays open until a later step of this call
            // moves it to done_.
            const bool same = i < open_.size() && open_[i].x0 == r.x0 && open_[i].x1 == r.x1 &&
                              open_[i].colour == r.colour && open_[i].y1 == y;
            // The continued run keeps its old y0, which is how it comes to span several rows.
            next_.push_back(same ? open_[i++] : r);
            next_.back().y1 = y + 1;
        }
        // Whatever is left lies right of the row's last run, or failed to match it, and so ends
        // above this row.
        done_.insert(done_.end(), open_.begin() + static_cast<std::ptrdiff_t>(i), open_.end());
        // The swap keeps both buffers' storage for the next row; the old runs left in next_ are
        // cleared when that row comes in.
        open_.swap(next_);
    }
    // Every run, those of a colour together.
    const std::vector<FillRun>& ByColour() {
        // Runs that reach the last row are still open and would be lost without this step, so it
        // must be called after the last AddRow.
        done_.insert(done_.end(), open_.begin(), open_.end());
        open_.clear();
        // Stable, so runs of the same colour keep the order in which they were finished.
        std::stable_sort(done_.begin(), done_.end(),
                         [](const FillRun& a, const FillRun& b) { return a.colour < b.colour; });
        return done_;
    }

private:
    std::vector<FillRun> open_; // reaching the last row, left to right
    std::vector<FillRun> next_;
    std::vector<FillRun> done_;
};

YStr Number(int n) {
    return YStr_FromFmt(YFmtArg_Decimal(n));
}

// The least room between two ruler numbers, in millimetres.
constexpr double kRulerGap = 0.3;

// Where a ruler number lies along its ruler, in millimetres.
struct RulerSpan {
    double from, to;
    // Spans that overlap or stand closer than the gap are not clear. From 10 to 12 is clear of a
    // span starting at 12.5, but not of one starting at 12.2.
    bool ClearOf(const RulerSpan& other) const {
        return to + kRulerGap <= other.from || other.to + kRulerGap <= from;
    }
};

// The stitches from first to last (pixels, a stitch apart) whose numbers a
// ruler prints: the page's first and last, which join the pages, and each
// tenth stitch whose number stands clear of those printed beside it. On a page
// too short for both, the last gives way to the first.
template <class SpanOf>
std::vector<int> RulerStops(int first, int last, int step, const SpanOf& spanOf) {
    if (last < first) return {};
    // The range ends on a pixel, not on a stitch's start, so this steps back to the start of the
    // last stitch. With first 0, last 99 and step 2 it gives 98, the stitch numbered 50.
    const int end = first + (last - first) / step * step;
    const RulerSpan endSpan = spanOf(end);
    std::vector<int> stops{first};
    RulerSpan previous = spanOf(first);
    for (int at = first + step; at < end; at += step) {
        // A stitch's number is half its pixel plus one, so pixel 18 carries number 10 and pixel 38
        // number 20.
        if ((at / 2 + 1) % 10 != 0) continue;
        const RulerSpan span = spanOf(at);
        // Each tenth is tested against the last stitch too, so that it never takes the room of the
        // number that joins the pages.
        if (!span.ClearOf(previous) || !span.ClearOf(endSpan)) continue;
        stops.push_back(at);
        previous = span;
    }
    // The tenths kept are already clear of the end, so this fails only when the first number alone
    // is too close. A page of one stitch has end equal to first and prints it once.
    if (end != first && endSpan.ClearOf(previous)) stops.push_back(end);
    return stops;
}

} // namespace

// Gives the left edge of the pixel column, so x + 1 gives its right edge. Pixels count from the
// picture's start, and the page's first one falls on the chart rect's left side.
double YPrintQXE::PixelX(int x) const {
    return layout.chartRect.x1 + (x - layout.cellRange[0]) * layout.mmPerPixelX;
}

double YPrintQXE::PixelY(int y) const {
    return layout.chartRect.y1 + (y - layout.cellRange[1]) * layout.mmPerPixelY;
}

// Turns a cell's column and row into the pixel of its top left corner, two pixels to a cell. The
// parity picks whether odd or even lines are shifted: in mode 1 with parity 0, column 3 of row 4
// starts at (6, 9), while column 2 starts at (4, 8).
YPoint YPrintQXE::HalfDropCell(int column, int row) const {
    const int parity = view->halfDropParity & 1;
    YPoint p{2 * column, 2 * row};
    if (view->halfDropMode == 1 && (column & 1) != parity) ++p.y;
    if (view->halfDropMode == 2 && (row & 1) != parity) ++p.x;
    return p;
}

YPoint YPrintQXE::CellOriginOf(int x, int y) const {
    if (view->halfDropMode != 0) return view->CellOrigin(x, y);
    // Clearing the lowest bit rounds down to the cell's first pixel, so 7 gives 6 and 6 stays.
    return {x & ~1, y & ~1};
}

template <class F> void YPrintQXE::ForEachPageCell(F&& f) const {
    const int* range = layout.cellRange;
    // A shifted column or row starts one pixel on: its first cell starts in the cell above.
    const int up = view->halfDropMode == 1 ? 1 : 0, left = view->halfDropMode == 2 ? 1 : 0;
    for (int row = range[1] / 2 - up; row <= range[3] / 2; ++row)
        for (int column = range[0] / 2 - left; column <= range[2] / 2; ++column) {
            const YPoint p = HalfDropCell(column, row);
            // Only the origin is tested. A shifted cell that starts on the page's last pixel is
            // still passed on, although its second half lies past the range, so f must cut it off
            // where that matters.
            if (p.x < range[0] || p.x > range[2] || p.y < range[1] || p.y > range[3]) continue;
            f(p, column, row);
        }
}

void YPrintQXE::PageCells(int page, int range[4], YDRect& rect) const {
    // Chart pages run left to right and then down. With three columns and the first chart page at
    // 2, page 6 gives k = 4, which is column 1 of row 1. Pages before the first chart page count
    // as the first.
    const int k = std::max(page - firstChartPage, 0);
    const int columns = std::max(PageColumns(), 1);
    const std::size_t column = static_cast<std::size_t>(std::min(k % columns, PageColumns() - 1));
    const std::size_t row = static_cast<std::size_t>(std::min(k / columns, PageRows() - 1));
    const YSize picture = view->GetImageSize();
    range[0] = columnStarts[column];
    // Each start is also the end of the page before it, so one less is the last pixel, inclusive.
    // The picture's edge cuts it short: starts 0 and 100 with a picture 90 wide give 0 to 89.
    range[2] = std::min(columnStarts[column + 1], picture.width) - 1;
    range[1] = rowStarts[row];
    range[3] = std::min(rowStarts[row + 1], picture.height) - 1;
    // Both ends of the range are inclusive, hence the added one.
    const double width = (range[2] - range[0] + 1) * meshX;
    const YDRect& printable = layout.printableRect;
    // The chart is centred across the printable area but hangs from the top of the chart area.
    // With 10 to 200 printable and a width of 150 it starts at 30.
    rect.x1 = printable.x1 + (printable.x2 - printable.x1 - width) / 2;
    if (page == infoPage && placement == kRightOfChart) rect.x1 = RightPlacedChartLeft(width);
    rect.x2 = rect.x1 + width;
    rect.y1 = layout.chartArea.y1;
    rect.y2 = rect.y1 + (range[3] - range[1] + 1) * aspect * meshY;
}

void YPrintQXE::PageCellRange(YPrintCanvas&) {
    // Sets the range and the rect that PixelX, PixelY and the drawing methods work from, so it has
    // to run before any of them for the page.
    PageCells(layout.page, layout.cellRange, layout.chartRect);
}

void YPrintQXE::DrawCellFills(YPrintCanvas& canvas, YPrintQXE_Tools& tools) {
    const Planes planes(view);
    if (!planes.d) return;
    tools.Pen(kBlack, 0.1);
    const bool background = flags.Has(YPrintFlags::kFillBackground);
    const int* range = layout.cellRange;
    FillRuns runs;
    std::vector<FillRun> row;
    // Runs of one colour along a row, grown down while the rows below repeat them.
    for (int y = range[1]; y <= range[3]; ++y) {
        row.clear();
        for (int x = range[0]; x <= range[2]; ++x) {
            const bool stitched = planes.Index(x, y) != 0;
            // An empty pixel that is skipped leaves a gap in the row, which ends the current run.
            if (!stitched && !background) continue;
            // In colour every pixel kept takes its own picture colour, the empty ones included.
            // Otherwise stitches turn grey and the empty pixels white.
            const COLORREF colour = layout.colourPrinting ? planes.Colour(x, y)
                                    : stitched            ? YPrintQXE_Grey(planes.Colour(x, y))
                                                          : kWhite;
            // The test of x1 keeps two runs of the same colour apart when skipped pixels lie
            // between them.
            if (!row.empty() && row.back().x1 == x && row.back().colour == colour)
                ++row.back().x1;
            else
                row.push_back({x, x + 1, y, y + 1, colour});
        }
        // A row without runs goes in as well: it finishes all the open ones.
        runs.AddRow(y, row);
    }
    // The runs never overlap: one colour after another spares the colour changes.
    for (const FillRun& r : runs.ByColour()) {
        tools.Brush(r.colour);
        canvas.FillRect(PixelX(r.x0), PixelY(r.y0), PixelX(r.x1), PixelY(r.y1));
    }
    // Comes last because the partial stitches are painted over the full squares filled above.
    if (layout.style == 0 && planes.b) DrawPartialStitches(canvas, tools);
}

void YPrintQXE::DrawPartialStitches(YPrintCanvas& canvas, YPrintQXE_Tools& tools) {
    const Planes planes(view);
    const int* range = layout.cellRange;
    // Stands for the cloth that shows around a partial stitch: the view's first background colour
    // in colour, plain white otherwise.
    const COLORREF fabric = layout.colourPrinting ? view->background[0] : kWhite;
    const bool marks = flags.Has(YPrintFlags::kMark);
    for (int y = range[1]; y <= range[3]; ++y)
        for (int x = range[0]; x <= range[2]; ++x) {
            const int kind = planes.Kind(x, y);
            if (kind != YStitch::kQuarter && kind != YStitch::kHalfCross &&
                kind != YStitch::kThreeQuarter)
                continue;
            const YPoint cell = CellOriginOf(x, y);
            // Which quarter of its two by two cell the pixel is. These two flags choose both the
            // triangle's corner and the line's direction.
            const bool right = x != cell.x, bottom = y != cell.y;
            const COLORREF colour = PrintColour(planes.Colour(x, y));
            const double x1 = PixelX(x), y1 = PixelY(y), x2 = PixelX(x + 1), y2 = PixelY(y + 1);
            if (kind == YStitch::kThreeQuarter) {
                const int sx = cell.x, sy = cell.y;
                tools.Brush(colour);
                // The corner number adds 1 for right and 2 for bottom, so the top left pixel
                // passes 1 and the bottom right one 4. The box is the whole cell, not the pixel,
                // so the triangle reaches beyond its own quarter.
                canvas.DrawCornerTriangle(1 + (right ? 1 : 0) + (bottom ? 2 : 0), PixelX(sx),
                                          PixelY(sy), PixelX(sx + 2), PixelY(sy + 2));
                continue;
            }
            // Covers the square that DrawCellFills has already painted here in the stitch's
            // colour.
            tools.Brush(fabric);
            canvas.FillRect(x1, y1, x2, y2);
            // With marks on, the quarter stays plain cloth without a line.
            if (marks) continue;
            // From the stitch's outer corner to its centre.
            tools.Pen(colour, kStitchLinePen);
            // For the top left pixel this runs from (x1, y1) to (x2, y2), for the bottom right one
            // from (x2, y2) to (x1, y1); both end in the middle of the cell.
            canvas.DrawLine(right ? x2 : x1, bottom ? y2 : y1, right ? x1 : x2, bottom ? y1 : y2);
        }
}

void YPrintQXE::DrawMarks(YPrintCanvas& canvas) {
    const Planes planes(view);
    if (!planes.a || !planes.b) return;
    const bool fill = flags.Has(YPrintFlags::kFill);
    const int step = std::max(view->CellSize(), 1);
    const int* range = layout.cellRange;
    std::vector<Symbol> symbols;
    // Looks up the mark for a colour index and queues it. An index without a mark, a zero code and
    // a Latin space add nothing. The mark's own text colour is used only when fills are on and the
    // caller does not ask for black.
    const auto add = [&](int index, COLORREF colour, bool black, const YDRect& box) {
        YChar mark;
        std::uint32_t text = 0;
        if (!view->markTable.MarkOf(index, colour, mark, text)) return;
        if (mark.code == 0 || (mark.charset == kMarkLatin && mark.code == ' ')) return;
        symbols.push_back({black || !fill ? kBlack : text, mark.code, mark.charset, box});
    };
    // Decides between one symbol for the whole cell and one for each quarter. The four pixels are
    // read in the order top left, top right, bottom left, bottom right.
    const auto cell = [&](int x, int y) {
        int index[4], kind[4];
        bool mixed = false;
        for (int i = 0; i < 4; ++i) {
            index[i] = planes.Index(x + (i & 1), y + (i >> 1));
            kind[i] = planes.Kind(x + (i & 1), y + (i >> 1));
            // Any kind other than 0, or an index unlike the first, splits the cell. Pixels outside
            // the picture read as index 0, so a stitched cell cut by the picture's edge is split
            // as well.
            mixed = mixed || index[i] != index[0] || kind[i] != 0;
        }
        if (!mixed) {
            if (index[0] == 0) return;
            const YDRect box{PixelX(x), PixelY(y), PixelX(x + 2), PixelY(y + 2)};
            add(index[0], planes.Colour(x, y), false, Inset(box, layout.thickInset));
            return;
        }
        for (int i = 0; i < 4; ++i) {
            // Empty quarters, and kinds numbered above kHalfCross, get no symbol.
            if (index[i] == 0 || kind[i] > YStitch::kHalfCross) continue;
            const int px = x + (i & 1), py = y + (i >> 1);
            const YDRect box{PixelX(px), PixelY(py), PixelX(px + 1), PixelY(py + 1)};
            // DrawPartialStitches lays cloth under these two kinds, so their symbols do not take
            // the text colour meant for a filled square.
            const bool black = kind[i] == YStitch::kQuarter || kind[i] == YStitch::kHalfCross;
            add(index[i], planes.Colour(px, py), black, Inset(box, layout.thinInset));
        }
    };
    if (view->halfDropMode != 0)
        ForEachPageCell([&](YPoint p, int, int) { cell(p.x, p.y); });
    else
        for (int y = range[1]; y <= range[3]; y += step)
            for (int x = range[0]; x <= range[2]; x += step)
                cell(x, y);
    // Symbols are gathered first and drawn in one go, so that they can be sorted by colour.
    DrawSymbols(canvas, symbols);
}

void YPrintQXE::DrawMarksAlt(YPrintCanvas& canvas) {
    const Planes planes(view);
    if (!planes.a || !planes.b) return;
    const bool fill = flags.Has(YPrintFlags::kFill);
    const int* range = layout.cellRange;
    std::vector<Symbol> symbols;
    // One symbol for each cell, taken from its first pixel alone: unlike DrawMarks, this never
    // splits a cell by its quarters or kinds.
    for (int row = range[1] / 2; row <= range[3] / 2; ++row)
        for (int column = range[0] / 2; column <= range[2] / 2; ++column) {
            const YPoint p = HalfDropCell(column, row);
            if (p.x < range[0] || p.x > range[2] || p.y < range[1] || p.y > range[3]) continue;
            const int index = planes.Index(p.x, p.y);
            if (index == 0) continue;
            YChar mark;
            std::uint32_t text = 0;
            if (!view->markTable.MarkOf(index, planes.Colour(p.x, p.y), mark, text)) continue;
            if (mark.code == 0 || (mark.charset == kMarkLatin && mark.code == ' ')) continue;
            const YDRect cell{PixelX(p.x), PixelY(p.y), PixelX(p.x + 2), PixelY(p.y + 2)};
            symbols.push_back(
                {fill ? text : kBlack, mark.code, mark.charset, Inset(cell, layout.thickInset)});
        }
    DrawSymbols(canvas, symbols);
}

// Symbols of one colour and size together, so that the mark font is set up once for them.
void YPrintQXE::DrawSymbols(YPrintCanvas& canvas, std::vector<Symbol>& symbols) {
    // Stable, so symbols of one colour stay in the order they were gathered.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const Symbol& l, const Symbol& r) { return l.colour < r.colour; });
    // On the printer the glyphs go out as their outlines: without smoothing the
    // vector back end would cut every stroke into device-pixel steps.
    const SmoothingScope smoothing(canvas.preview ? nullptr : canvas.graphics,
                                   Gdiplus::SmoothingModeAntiAlias);
    HDC hdc = canvas.dc->Handle();
    // No RGB value has its top byte set, so the first symbol always sets the text colour. The
    // sizes below start at -1 for the same reason.
    COLORREF colour = 0xFFFFFFFF;
    double symbolW = -1, symbolH = -1, textHeight = -1;
    YStr text;
    for (const Symbol& s : symbols) {
        const double w = s.box.x2 - s.box.x1, h = s.box.y2 - s.box.y1;
        if (s.colour != colour) {
            SetTextColor(hdc, s.colour);
            colour = s.colour;
            // Makes the next vector symbol call SetSymbolSize again after a colour change, even at
            // the same size.
            symbolW = -1;
        }
        if (s.charset == kMarkVector) {
            if (w != symbolW || h != symbolH) {
                canvas.SetSymbolSize(w, h);
                symbolW = w;
                symbolH = h;
            }
            canvas.DrawSymbol(static_cast<int>(s.code | 0x2000), s.box.x1, s.box.y1);
            continue;
        }
        // The exact comparison of doubles holds because both sides come from the same expression
        // on boxes of the same height; a tiny difference would only set the font once more.
        if (h - 0.1 != textHeight) {
            canvas.SetFontHeightMM(h - 0.1);
            textHeight = h - 0.1;
            symbolW = -1; // the mark font followed the text height
        }
        text.Clear();
        YStitch_MarkTable::MarkToPrintText({s.code, static_cast<YCharset>(s.charset)}, text);
        canvas.DrawText(s.box.x1 + 0.02, s.box.y2 - 0.02, text);
    }
}

void YPrintQXE::DrawGrid(YPrintCanvas& canvas, YPrintQXE_Tools& tools) {
    // Three layouts: half-drop in style 1 outlines cells, other half-drop charts get shifted
    // lines, and the rest go on to the straight grid below.
    if (layout.style == 1 && view->halfDropMode != 0) {
        DrawHalfDropGrid(canvas, tools);
        return;
    }
    if (view->halfDropMode != 0) {
        DrawShiftedGrid(canvas, tools);
        return;
    }
    const int step = std::max(view->CellSize(), 1);
    const int* range = layout.cellRange;
    const YDRect& rect = layout.chartRect;
    // Thin lines first, the heavy ones over them.
    for (int heavy = 0; heavy < 2; ++heavy) {
        tools.Pen(heavy ? layout.heavyGridColour : layout.thinGridColour,
                  heavy ? kHeavyPen : kThinPen);
        // Positions count from the picture's start, not the page's, so the heavy lines carry on
        // from page to page. With stitches two pixels wide every fifth is heavy; a page that
        // starts at pixel 24 has its first at 30.
        for (int y = range[1]; y <= range[3]; y += step)
            if ((y % 10 == 0) == (heavy == 1))
                canvas.DrawLine(rect.x1, PixelY(y), rect.x2, PixelY(y));
        for (int x = range[0]; x <= range[2]; x += step)
            if ((x % 10 == 0) == (heavy == 1))
                canvas.DrawLine(PixelX(x), rect.y1, PixelX(x), rect.y2);
    }
    // Has to follow the lines, since it paints white over those inside empty cells.
    if (layout.style == 1) DrawBeadsGrid(canvas, tools);
    // The frame goes over everything else. It also closes the right and bottom sides, which the
    // loops above leave out because they draw only each stitch's first edge.
    tools.Pen(layout.heavyGridColour, kFramePen);
    canvas.FrameRect(rect.x1, rect.y1, rect.x2, rect.y2);
}

// Half-drop: the lines across the shifted columns (mode 1) or rows (mode 2) lie
// half a cell on, cell by cell; every fifth line is heavy.
void YPrintQXE::DrawShiftedGrid(YPrintCanvas& canvas, YPrintQXE_Tools& tools) {
    const bool columns = view->halfDropMode == 1;
    const int* range = layout.cellRange;
    const YDRect& rect = layout.chartRect;
    for (int heavy = 0; heavy < 2; ++heavy) {
        tools.Pen(heavy ? layout.heavyGridColour : layout.thinGridColour,
                  heavy ? kHeavyPen : kThinPen);
        // The unbroken lines along the shifted columns or rows.
        if (columns) {
            // Rounding down to an even pixel keeps the lines on column edges when the page starts
            // on an odd one; the test below then drops a line that falls before the page.
            for (int x = range[0] & ~1; x <= range[2]; x += 2)
                if (x >= range[0] && (x % 10 == 0) == (heavy == 1))
                    canvas.DrawLine(PixelX(x), rect.y1, PixelX(x), rect.y2);
        } else {
            for (int y = range[1] & ~1; y <= range[3]; y += 2)
                if (y >= range[1] && (y % 10 == 0) == (heavy == 1))
                    canvas.DrawLine(rect.x1, PixelY(y), rect.x2, PixelY(y));
        }
        // Each cell's side across them, and the one closing a line's last cell.
        ForEachPageCell([&](YPoint p, int column, int row) {
            // Heaviness goes by the row in mode 1 and by the column in mode 2, not by pixels,
            // because the shifted cells start on odd pixels and would never meet a multiple of
            // ten.
            const int index = columns ? row : column;
            const int at = columns ? p.y : p.x, last = columns ? range[3] : range[2];
            for (int side = 0; side < 2; ++side) {
                // A cell's far side is the near side of the next one, so only the last cell in the
                // line draws it. With last at 99, the cell at 96 stops here and the one at 98 goes
                // on.
                if (side == 1 && at + 2 <= last) break;
                if (((index + side) % 5 == 0) != (heavy == 1)) continue;
                // Cuts a cell that starts on the last pixel: at 99 with last 99, the far side
                // moves from 101 back to 100, the edge of the chart.
                const int edge = std::min(at + 2 * side, last + 1);
                if (columns)
                    canvas.DrawLine(PixelX(p.x), PixelY(edge),
                                    PixelX(std::min(p.x + 2, range[2] + 1)), PixelY(edge));
                else
                    canvas.DrawLine(PixelX(edge), PixelY(p.y), PixelX(edge),
                                    PixelY(std::min(p.y + 2, range[3] + 1)));
            }
        });
    }
    tools.Pen(layout.heavyGridColour, kFramePen);
    canvas.FrameRect(rect.x1, rect.y1, rect.x2, rect.y2);
}

// Empty beads cells white, and heavy sides between stitched and empty cells.
void YPrintQXE::DrawBeadsGrid(YPrintCanvas& canvas, YPrintQXE_Tools& tools) {
    const Planes planes(view);
    const int* range = layout.cellRange;
    tools.Brush(kWhite);
    // The pen is white too, so the rectangles' outlines hide the grid lines around empty cells.
    tools.Pen(kWhite, kThinPen);
    for (int y = range[1]; y <= range[3]; y += 2)
        for (int x = range[0]; x <= range[2]; x += 2)
            if (planes.Index(x, y) == 0)
                canvas.FillRect(PixelX(x), PixelY(y), PixelX(x + 2), PixelY(y + 2));
    // A second pass over the cells, since white rectangles drawn later would cover the heavy sides
    // of the cells before them.
    tools.Pen(layout.heavyGridColour, kHeavyPen);
    for (int y = range[1]; y <= range[3]; y += 2)
        for (int x = range[0]; x <= range[2]; x += 2) {
            const bool stitched = planes.Index(x, y) != 0;
            const double x1 = PixelX(x), y1 = PixelY(y), x2 = PixelX(x + 2), y2 = PixelY(y + 2);
            // The neighbours are read from the picture, not the page, so a side on a page break is
            // drawn only if the cell across it differs. Outside the picture counts as empty, so
            // stitches at its border get a side there.
            if ((planes.Index(x, y - 1) != 0) != stitched) canvas.DrawLine(x1, y1, x2, y1);
            if ((planes.Index(x, y + 2) != 0) != stitched) canvas.DrawLine(x1, y2, x2, y2);
            if ((planes.Index(x - 1, y) != 0) != stitched) canvas.DrawLine(x1, y1, x1, y2);
            if ((planes.Index(x + 2, y) != 0) != stitched) canvas.DrawLine(x2, y1, x2, y2);
        }
}

void YPrintQXE::DrawHalfDropGrid(YPrintCanvas& canvas, YPrintQXE_Tools& tools) {
    const Planes planes(view);
    const int* range = layout.cellRange;
    tools.Pen(layout.thinGridColour, kThinPen);
    for (int row = range[1] / 2; row <= range[3] / 2; ++row)
        for (int column = range[0] / 2; column <= range[2] / 2; ++column) {
            const YPoint p = HalfDropCell(column, row);
            if (p.x < range[0] || p.x > range[2] || p.y < range[1] || p.y > range[3]) continue;
            // Only stitched cells are outlined; the empty ones stay blank within the frame.
            if (planes.Index(p.x, p.y) == 0) continue;
            canvas.FrameRect(PixelX(p.x), PixelY(p.y), PixelX(p.x + 2), PixelY(p.y + 2));
        }
    const YDRect& rect = layout.chartRect;
    tools.Pen(layout.heavyGridColour, kHalfDropFramePen);
    canvas.FrameRect(rect.x1, rect.y1, rect.x2, rect.y2);
}

void YPrintQXE::DrawRulers(YPrintCanvas& canvas, YPrintQXE_Tools& tools) {
    // Must come before the spans below, which measure their numbers in this font.
    canvas.SetFontHeightMM(2.0);
    SetTextColor(canvas.dc->Handle(), kBlack);
    const int step = std::max(view->CellSize(), 1);
    const int* range = layout.cellRange;
    const YDRect& rect = layout.chartRect;
    // A row's number is centred on the row, a column's on the column.
    const auto rowSpan = [&](int y) {
        // The span follows the number's printed size, not the stitch's: when stitches are smaller
        // than the text, neighbouring spans overlap and RulerStops leaves numbers out.
        const double middle = PixelY(y) + layout.mmPerStitchY / 2;
        const double half = canvas.GetTextExtent(Number(y / 2 + 1)).height / 2;
        return RulerSpan{middle - half, middle + half};
    };
    const auto columnSpan = [&](int x) {
        const double middle = PixelX(x) + layout.mmPerStitchX / 2;
        const double half = canvas.GetTextExtent(Number(x / 2 + 1)).width / 2;
        return RulerSpan{middle - half, middle + half};
    };
    for (int y : RulerStops(range[1], range[3], step, rowSpan)) {
        // Numbers count from the picture's first row, so a page that starts at pixel 100 begins
        // with 51.
        const YStr n = Number(y / 2 + 1);
        const double top = PixelY(y), bottom = top + layout.mmPerStitchY;
        canvas.DrawTextInBox(2, rect.x1 - 12.0, top, rect.x1 - 0.5, bottom, 0, 0, n);
        canvas.DrawTextInBox(1, rect.x2 + 0.5, top, rect.x2 + 12.0, bottom, 0, 0, n);
    }
    for (int x : RulerStops(range[0], range[2], step, columnSpan)) {
        const YStr n = Number(x / 2 + 1);
        // The box is wider than the stitch by the same amount on both sides. That gives a long
        // number room without moving its middle off the column.
        const double left = PixelX(x) - layout.mmPerPixelX - 1.0;
        const double right = PixelX(x) + layout.mmPerStitchX + layout.mmPerPixelX + 1.0;
        canvas.DrawTextInBox(0, left, rect.y1 - 3.0, right, rect.y1 - 0.5, 0, 0, n);
        canvas.DrawTextInBox(0, left, rect.y2 + 0.5, right, rect.y2 + 3.0, 0, 0, n);
    }
    DrawCentreArrows(canvas, tools);
}

// Arrows at the picture's middle column and row, pointing at the chart.
void YPrintQXE::DrawCentreArrows(YPrintCanvas& canvas, YPrintQXE_Tools& tools) {
    const int* range = layout.cellRange;
    const YDRect& rect = layout.chartRect;
    tools.Pen(layout.thinGridColour, kThinPen);
    tools.Brush(layout.thinGridColour);
    // Halving the size in pixels gives the line between the two halves: a picture 200 wide has its
    // arrow at the left edge of pixel 100.
    const int middleX = layout.pictureWidth / 2, middleY = layout.pictureHeight / 2;
    // Only a page whose range holds the middle gets the arrow. A picture less than two pixels wide
    // has its middle at 0 and gets none.
    if (middleX > 0 && middleX >= range[0] && middleX <= range[2])
        canvas.DrawArrowHead(YPrintCanvas::kArrowDown, PixelX(middleX), rect.y1 - 1.0, kArrowSize);
    if (middleY > 0 && middleY >= range[1] && middleY <= range[3])
        canvas.DrawArrowHead(YPrintCanvas::kArrowRight, rect.x1 - 1.0, PixelY(middleY), kArrowSize);
}

// Finds the zoom whose cell comes closest to the printed stitch as measured in screen pixels, then
// returns how many device units one pixel of that zoom takes. A stitch of 2.54 mm is 9.6 pixels;
// with a cell size of 2, a zoom of 5 (10 pixels) is nearer than 4 (8 pixels).
double YPrintQXE::PatternScale(double unitsPerMM) const {
    const int cell = std::max(view->CellSize(), 1);
    const double stitch = layout.mmPerStitchX * kScreenPixelsPerMM;
    int zoom = YStitch::kZooms[0];
    // The comparison is strict, so of two zooms equally close the one earlier in the list stays.
    for (int z : YStitch::kZooms)
        if (std::abs(cell * z - stitch) < std::abs(cell * zoom - stitch)) zoom = z;
    return layout.mmPerStitchX * unitsPerMM / (cell * zoom);
}

void YPrintQXE::DrawBackStitches(YPrintCanvas& canvas) {
    YShapeSet* set = view->GetShapeSet();
    if (!set || set->Count() == 0) return;
    const double k = canvas.unitsPerMM;
    // The chart rect, which leaves the chart area beside the information block.
    YPrintCanvas_Clip clip;
    // Keeps shapes that run past the page's cells off the margins. It must be paired with the
    // ResetClip at the end, so no return may be added in between.
    canvas.SetClipRect(&clip, DeviceRect(canvas, layout.chartRect));
    YShape_DrawParams params;
    // The origin is in picture pixels and the offset in device units: the page's first pixel lands
    // on the chart rect's top left corner.
    params.originX = layout.cellRange[0];
    params.originY = layout.cellRange[1];
    params.offsetX = Trunc(layout.chartRect.x1 * k);
    params.offsetY = Trunc(layout.chartRect.y1 * k);
    params.zoomX = layout.mmPerPixelX * k;
    params.zoomY = layout.mmPerPixelY * k;
    params.unit = 0.01;
    params.penFactor = 0.15 * k;
    params.referenceScale = 1.0;
    params.patternScale = PatternScale(k);
    const YRect device = DeviceRect(canvas, layout.chartRect);
    params.clipLeft = device.left;
    params.clipTop = device.top;
    params.clipRight = device.right;
    params.clipBottom = device.bottom;
    const bool mono = !layout.colourPrinting;
    for (YListNode* node = set->shapes.GetHead(); node; node = node->next) {
        YShape* shape = static_cast<YShape*>(node->item);
        // Draw takes its colours from the shape, which belongs to the view's own set. They are
        // saved here, set to black for a print without colour and put back straight after, or the
        // chart itself would stay black.
        const std::uint32_t colour = shape->colour, fill = shape->fillColour;
        if (mono) shape->colour = shape->fillColour = 0;
        shape->Draw(canvas.dc, params);
        shape->colour = colour;
        shape->fillColour = fill;
    }
    canvas.ResetClip(&clip);
}
