// The chart's printable body: lays the chart out into pages (chart pages, the
// finished image, the information and colour-table page and the comment pages)
// and draws any one of them on the millimetre canvas.
#pragma once

#include "foundation/ygeom.h"
#include "frames/yprintbody.h"
#include "platform/wingdi.h"
#include "platform/wingdiplus.h"

#include <cstdint>
#include <vector>

class YPalWin;
class YPrintCanvas;
class YStitch;
class YStr;
struct YStitch_ColTable_Item;

// Print options.
struct YPrintFlags {
    static constexpr std::uint16_t kSeparateTable = 0x0001;
    static constexpr std::uint16_t kUnitMask = 0x000E;
    static constexpr std::uint16_t kFill = 0x0010;
    static constexpr std::uint16_t kFillBackground = 0x0020;
    static constexpr std::uint16_t kCommentPages = 0x0040;
    static constexpr std::uint16_t kBeadsTable = 0x0080;
    static constexpr std::uint16_t kFinishedImage = 0x0100;
    static constexpr std::uint16_t kMark = 0x0200;
    static constexpr std::uint16_t kMesh = 0x0400;
    static constexpr std::uint16_t kDefault = kFillBackground | kMark | kMesh;

    std::uint16_t bits = kDefault;

    bool Has(std::uint16_t flag) const { return (bits & flag) != 0; }
    void Set(std::uint16_t flag, bool on) {
        bits = static_cast<std::uint16_t>(on ? bits | flag : bits & ~flag);
    }
};

// Page geometry; lengths in millimetres.
struct YPrintQXE_Layout {
    int style = 0; // 0 standard chart, 1 beads chart
    bool colourPrinting = false;
    int pictureWidth = 0;
    int pictureHeight = 0;
    double placement1Width = 87.0;
    double tableColumnWidth = 43.5;
    double tableRowHeight = 5.0;
    int tableColumns = 1;
    double infoGap = 20.0;
    double infoTopGap = 15.0;
    double titleLine = 6.0;
    double authorLine = 6.0;
    double headerGap = 6.1;
    double infoLines = 5.0;
    double infoLineHeight = 4.0;
    double commentLineHeight = 4.0;
    double footerHeight = 4.0;
    double pageNumberLift = 0.5;
    double rulerBand = 13.0;
    double titleSize = 14.0; // points
    double textSize = 9.0;
    double tableTextSize = 9.0;
    double commentTextSize = 7.0;
    COLORREF thinGridColour = 0x828282;
    COLORREF heavyGridColour = 0x6E6E6E;
    YDRect printableRect{};
    double chartAreaWidth = 0;
    double chartAreaHeight = 0;
    YDRect chartArea{};
    double mmPerPixelX = 0;
    double mmPerStitchX = 0;
    double thinInset = 0;
    double thickInset = 0;
    double mmPerPixelY = 0;
    double mmPerStitchY = 0;
    int page = 0;
    int pageCount = 0;
    // First column, first row, last column, last row (pixels, inclusive).
    int cellRange[4] = {};
    YDRect chartRect{};
};

// A chart's size in whole stitches and its finished size on the fabric.
struct YPrintQXE_ChartSize {
    int widthStitches = 0;
    int heightStitches = 0;
    double widthCm = 0;
    double heightCm = 0;
};

// A GDI+ colour of a COLORREF: opaque, red, green, blue.
Gdiplus::ARGB YPrintQXE_ARGB(COLORREF colour);
// The grey of a colour's luma in all three channels.
COLORREF YPrintQXE_Grey(COLORREF colour);

// The pen and brush a page draws with, bound to the page's graphics; widths in
// millimetres.
class YPrintQXE_Tools {
public:
    explicit YPrintQXE_Tools(YPrintCanvas& canvas);
    ~YPrintQXE_Tools();
    YPrintQXE_Tools(const YPrintQXE_Tools&) = delete;
    YPrintQXE_Tools& operator=(const YPrintQXE_Tools&) = delete;

    void Pen(COLORREF colour, double widthMM);
    void Brush(COLORREF colour);

private:
    YPrintCanvas& canvas_;
    GpPen* pen_ = nullptr;
    GpSolidFill* brush_ = nullptr;
    COLORREF penColour_ = 0xFFFFFFFF;
    double penWidth_ = -1;
    COLORREF brushColour_ = 0xFFFFFFFF;
};

class YPrintQXE : public YPrintBody {
public:
    // Placements of the information block and colour table.
    enum Placement { kBelowChart = 0, kRightOfChart = 1, kOwnPage = 2 };
    // What a layout could not fit inside the paper's margins.
    enum Unfit {
        kFits = 0,
        kUnfitChart, // one stitch with the numbers, the title and the page number
        kUnfitTitle,
        kUnfitAuthor,
        kUnfitInformation,
        kUnfitTable,
        kUnfitComment,
    };
    YPrintQXE();
    ~YPrintQXE() override;

    // Phase 0: cuts the chart into pages and tells the job its columns, rows and pages.
    bool Layout(YGraphics* graphics, YPrinter* printer, YPrintJob* job) override;
    bool Paginate(YGraphics* graphics, YPrinter* printer, YPrintJob* job);
    // Phases 10 and 11: draws the job's current page.
    bool Draw(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job) override;
    bool PrintPage(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job);
    // What the last layout could not fit, naming it with the room it needs and
    // the room the margins leave; empty when it all fits.
    YStr LayoutProblem() const override;
    int Unfitting() const { return unfit_; }
    // A chart page's cells (first column, first row, last column, last row;
    // pixels, inclusive) and the rectangle its grid takes.
    void PageCells(int page, int range[4], YDRect& rect) const;

    void InitLayout();

    // The parts of a page; y is the page's running position.
    double DrawHeader(YPrintCanvas& canvas);
    void DrawFinishedImage(YPrintCanvas& canvas);
    void PageCellRange(YPrintCanvas& canvas);
    void DrawCellFills(YPrintCanvas& canvas, YPrintQXE_Tools& tools);
    void DrawMarks(YPrintCanvas& canvas);
    void DrawMarksAlt(YPrintCanvas& canvas);
    void DrawGrid(YPrintCanvas& canvas, YPrintQXE_Tools& tools);
    void DrawRulers(YPrintCanvas& canvas, YPrintQXE_Tools& tools);
    void DrawBackStitches(YPrintCanvas& canvas);
    // Device units per screen pixel of the patterned back stitches: the chart as the
    // screen shows it at the zoom whose stitch comes closest to the printed one.
    double PatternScale(double unitsPerMM) const;
    void DrawPageNumber(YPrintCanvas& canvas);
    // The information block at the placement's position; x and y are handed on to
    // the colour table.
    void DrawInfoBlock(YPrintCanvas& canvas, double& x, double& y);
    // The title line with its codes, and the copyright line (empty without an author).
    YStr TitleText() const;
    YStr AuthorText() const;
    // The colour table's title line.
    YStr TableTitle() const;
    // The view's chart measured from its picture and chart information; zeros
    // without a view.
    YPrintQXE_ChartSize MeasureChart() const;
    // Line 1 to 5 of the information block; empty when the chart has no such line.
    YStr InfoLine(int line) const;
    // The information block's printed lines: each line, broken at blanks where it
    // is wider than the width.
    std::vector<YStr> InfoRows(YPrintCanvas& canvas, double width) const;
    // The colour table's columns of this page from (x, y); y ends below them.
    void DrawColorTable(YPrintCanvas& canvas, double x, double& y);
    // This page's lines of the comment, from y on.
    void DrawComment(YPrintCanvas& canvas, double y);

    // The colour table: the columns it takes, those a page holds, and its pages
    // from the info page on.
    int TableColumnsDrawn() const;
    int TableColumnsPerPage() const;
    int TablePages() const;
    bool IsTablePage(int page) const;
    int TableColumnsOnPage(int page) const;

    // Picture pixels of a page column or row: start and end (exclusive).
    int PageColumns() const { return static_cast<int>(columnStarts.size()) - 1; }
    int PageRows() const { return static_cast<int>(rowStarts.size()) - 1; }
    bool IsChartPage(int page) const { return page >= firstChartPage && page <= lastChartPage; }

    YStitch* view = nullptr;
    YPalWin* palette = nullptr;
    double meshX = 0;
    double meshY = 0;
    // First picture column of each page column, then the picture width.
    std::vector<std::int32_t> columnStarts;
    std::vector<std::int32_t> rowStarts;
    YPrintFlags flags;
    double mesh = 0;
    double aspect = 1.0;
    int infoPage = 0;
    int firstCommentPage = 0;
    int lastCommentPage = 0;
    int firstChartPage = 0;
    int lastChartPage = 0;
    int commentLinesPerPage = 0;
    int commentPages = 0;
    int tableRows = 0;
    double tableColumns = 0;
    double rowsPerTableColumn = 0;
    int placement = kBelowChart;
    int colourCount = 0;
    // Written back by the information block at every draw.
    double finishedWidthCm = 0;
    double finishedHeightCm = 0;
    int widthStitches = 0;
    int heightStitches = 0;
    YPrintQXE_Layout layout;

private:
    // Widths of the texts a layout places, in millimetres (the information block's
    // widest line), and the lines of the information block.
    struct TextWidths {
        double title = 0;
        double author = 0;
        double info = 0;
        double tableTitle = 0;
        int infoLines = 0;
    };
    // One mark in an inset cell, in its colour.
    struct Symbol {
        COLORREF colour;
        std::uint32_t code;
        int charset;
        YDRect box;
    };
    void CutPages(int pictureSize, int perPage, std::vector<std::int32_t>& starts) const;
    void PlaceTable(double chartWidth, double chartHeight);
    void NumberPages(YPrintJob* job);
    void MeasureTexts(const YPrintJob& job);
    void CheckFit(double pitchX, double pitchY);
    // From the first baseline of the information block to the colour table's first row.
    double InfoHeight() const;
    // The colour-table rows in the information page's first column.
    int InfoPageRows() const;
    // The info page's chart beside the information block: its left edge, and
    // whether the block and its table fit on its right.
    double RightPlacedChartLeft(double width) const;
    bool FitsRightOfChart(double chartWidth) const;
    // Where the information lines start, for a colour table at x.
    double InfoLeft(double tableX) const;
    double CommentWidth(YPrintCanvas& canvas, int first, int last) const;
    void ReadPageLayout(YPrintCanvas& canvas);
    void DrawChartPage(YPrintCanvas& canvas, YPrintQXE_Tools& tools);
    void DrawPartialStitches(YPrintCanvas& canvas, YPrintQXE_Tools& tools);
    void DrawBeadsGrid(YPrintCanvas& canvas, YPrintQXE_Tools& tools);
    void DrawHalfDropGrid(YPrintCanvas& canvas, YPrintQXE_Tools& tools);
    void DrawCentreArrows(YPrintCanvas& canvas, YPrintQXE_Tools& tools);
    void DrawSymbols(YPrintCanvas& canvas, std::vector<Symbol>& symbols);
    // The info page's block and table, or a further page of the table.
    void DrawTablePage(YPrintCanvas& canvas, double& y);
    void DrawTableRow(YPrintCanvas& canvas, YPrintQXE_Tools& tools,
                      const YStitch_ColTable_Item& item, double cellX, double top);
    void DrawSwatch(YPrintCanvas& canvas, YPrintQXE_Tools& tools, const YStitch_ColTable_Item& item,
                    const YDRect& swatch);
    void DrawTableMark(YPrintCanvas& canvas, const YStitch_ColTable_Item& item, COLORREF colour,
                       const YDRect& box);
    void DrawLineSample(YPrintCanvas& canvas, YPrintQXE_Tools& tools,
                        const YStitch_ColTable_Item& item, const YDRect& box);
    void DrawStroke(YPrintCanvas& canvas, const YStitch_ColTable_Item& item, COLORREF colour,
                    double x0, double y0, double x1, double y1);
    void DrawSpecialtySample(YPrintCanvas& canvas, YPrintQXE_Tools& tools, int type,
                             COLORREF colour, const YDRect& box);
    YStr StripesOf(const YStr& threadName) const;
    static YStr CountText(const YStitch_ColTable_Item& item);
    // Millimetres from a row's thread name to its count.
    double CountOffset(YPrintCanvas& canvas);
    // The colour a cell is printed in: grey in monochrome printing.
    COLORREF PrintColour(COLORREF colour) const;
    // Millimetre position of a picture column or row on the current page.
    double PixelX(int x) const;
    double PixelY(int y) const;
    // Half-drop cell origin of stitch column c and row r.
    YPoint HalfDropCell(int column, int row) const;
    // Origin of the cell that holds a pixel, shifted by the half-drop mode.
    YPoint CellOriginOf(int x, int y) const;
    // f(origin, column, row) for every cell whose origin lies on the page.
    template <class F> void ForEachPageCell(F&& f) const;
    void DrawShiftedGrid(YPrintCanvas& canvas, YPrintQXE_Tools& tools);

    // The information block and colour table have a page of their own.
    bool extraTablePage_ = false;
    double countOffset_ = 13.0;
    TextWidths widths_;
    // The information block's lines as the layout broke them.
    std::vector<YStr> infoRows_;
    int unfit_ = kFits;
    YDSize need_{};
    YDSize room_{};
};
