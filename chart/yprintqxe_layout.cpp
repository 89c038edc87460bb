// Pagination: the chart cut into pages of whole stitches, the place of the
// information block and colour table, the comment's pages and the page numbers.
#include "chart/yprintqxe.h"

#include "chart/ylangtext.h"
#include "chart/ystitch.h"
#include "controls/ysedit.h"
#include "foundation/yfmt.h"
#include "frames/yprintcanvas.h"
#include "frames/yprintjob.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// trunc(v), with what does not fit an int (infinities, NaN) as the largest count.
int TruncCount(double v) {
    if (!(v < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    if (v <= 0) return 0;
    return static_cast<int>(v);
}

// Pixels of a page: whole stitches (an odd count loses one), at least one
// stitch; a page without length or pitch holds the whole picture.
int PixelsPerPage(double length, double pitch) {
    constexpr int kStitch = 2;
    if (!(length > 0) || !(pitch > 0)) return std::numeric_limits<int>::max();
    int n = TruncCount(length / pitch);
    if (n % 2 != 0) --n;
    return std::max(n, kStitch);
}

// The least room between the chart's row numbers and the information block beside it.
constexpr double kBesideGap = 1.0;
// Room the comment takes above its lines: the gap, the heading and its rule.
constexpr double kCommentHead = 4.0 + 5.0 + 1.0 + 1.0;
// Below a comment's last baseline, the descenders of its 7-point text.
constexpr double kCommentFoot = 1.0;

void AppendMM(YStr& text, double mm) {
    YStr_AppendFormat(text, YFmtArg_Double(mm, "%0.1f"));
}

} // namespace

bool YPrintQXE::Layout(YGraphics* graphics, YPrinter* printer, YPrintJob* job) {
    return Paginate(graphics, printer, job);
}

void YPrintQXE::CutPages(int pictureSize, int perPage, std::vector<std::int32_t>& starts) const {
    starts.assign(1, 0);
    for (int at = 0; pictureSize - at > 0;) {
        at = pictureSize - at > perPage ? at + perPage : pictureSize;
        starts.push_back(at);
    }
    // A picture without pixels still has one (empty) page.
    if (starts.size() < 2) starts.push_back(pictureSize);
}

bool YPrintQXE::Paginate(YGraphics*, YPrinter*, YPrintJob* job) {
    if (!view || !job) return true;
    const double zoomX = view->ZoomX();
    aspect = zoomX > 0 ? view->ZoomY() / zoomX : 1.0;
    meshX = meshY = mesh;
    const YDRect page =
        job->printer ? YDRect{0, 0, job->PaperSizeMM().width, job->PaperSizeMM().height} : YDRect{};
    const std::array<double, 4> m = job->PageMargins();
    layout.printableRect = job->DrawableRect();
    YDRect& area = layout.chartArea;
    area.x1 = page.x1 + m[YPrintJob::kMarginLeft] + layout.rulerBand;
    area.x2 = page.x2 - (m[YPrintJob::kMarginRight] + layout.rulerBand);
    area.y1 = page.y1 + m[YPrintJob::kMarginTop] + layout.titleLine + layout.authorLine +
              layout.headerGap + 3.0;
    area.y2 = page.y2 - (m[YPrintJob::kMarginBottom] + layout.footerHeight + 3.0);
    const double w = area.x2 - area.x1, h = area.y2 - area.y1;
    layout.chartAreaWidth = w;
    layout.chartAreaHeight = h;

    const double pitchX = mesh, pitchY = mesh * aspect;
    const YSize picture = view->GetImageSize();
    // An area without room either way holds the whole picture on one page.
    const bool room = w > 0 && h > 0;
    CutPages(std::max(picture.width, 0), PixelsPerPage(room ? w : 0, pitchX), columnStarts);
    CutPages(std::max(picture.height, 0), PixelsPerPage(room ? h : 0, pitchY), rowStarts);

    tableRows = view->colTable.GetCount() + 1;
    colourCount = view->chartInfo.cloth.colorCount;
    tableColumns = std::max(layout.tableColumns, 1);
    const int quotient = tableRows / layout.tableColumns;
    rowsPerTableColumn = quotient + (quotient != 0 ? 1 : 0);
    commentLinesPerPage = TruncCount(h / layout.commentLineHeight);

    // The information lines as the info page prints them.
    layout.style = view->chartInfo.cloth.ChartStyle();
    const YPrintQXE_ChartSize size = MeasureChart();
    widthStitches = size.widthStitches;
    heightStitches = size.heightStitches;
    finishedWidthCm = size.widthCm;
    finishedHeightCm = size.heightCm;
    MeasureTexts(*job);

    const int lastWidth = columnStarts.back() - columnStarts[columnStarts.size() - 2];
    const int lastHeight = rowStarts.back() - rowStarts[rowStarts.size() - 2];
    PlaceTable(lastWidth * pitchX, lastHeight * pitchY);
    NumberPages(job);
    CheckFit(pitchX, pitchY);
    // Nothing is printed of a layout that does not fit: the preview shows one empty page.
    if (unfit_ != kFits) job->pageCount = 1;
    return true;
}

double YPrintQXE::InfoHeight() const {
    return layout.infoLineHeight * (widths_.infoLines + 1) + 2.0;
}

int YPrintQXE::InfoPageRows() const {
    const int count = view->colTable.GetCount();
    return std::min(count, std::max(static_cast<int>(rowsPerTableColumn), 1));
}

// Centred in the room the block leaves, but never over the row numbers' band.
double YPrintQXE::RightPlacedChartLeft(double width) const {
    const double left = layout.printableRect.x1 + layout.rulerBand;
    return left +
           std::max(0.0, (layout.chartAreaWidth - layout.infoGap - layout.placement1Width - width) *
                             0.5);
}

double YPrintQXE::InfoLeft(double tableX) const {
    const YDRect& d = layout.printableRect;
    const double left = std::min(tableX - 10.0, d.x2 - widths_.info);
    return placement == kRightOfChart ? left : std::max(left, d.x1);
}

bool YPrintQXE::FitsRightOfChart(double chartWidth) const {
    const double tableX = layout.printableRect.x2 - layout.placement1Width;
    const double rulers = RightPlacedChartLeft(chartWidth) + chartWidth + layout.rulerBand - 1.0;
    const double rows = layout.tableRowHeight * view->colTable.GetCount();
    return rulers + kBesideGap <= std::min(InfoLeft(tableX), tableX) &&
           InfoHeight() + rows <= layout.chartAreaHeight;
}

// Where the information block and colour table go, and the comment's pages;
// every height is the one the page draws.
void YPrintQXE::PlaceTable(double chartWidth, double chartHeight) {
    const double h = layout.chartAreaHeight;
    const double restY = h - chartHeight;
    placement = kBelowChart;
    const double below = layout.infoTopGap + InfoHeight() + layout.tableRowHeight * InfoPageRows();
    double freeHeight = restY - below;
    extraTablePage_ = false;
    if (flags.Has(YPrintFlags::kSeparateTable) || below > restY) {
        placement = FitsRightOfChart(chartWidth) && !flags.Has(YPrintFlags::kSeparateTable)
                        ? kRightOfChart
                        : kOwnPage;
        extraTablePage_ = placement == kOwnPage;
    }
    if (placement != kBelowChart) {
        tableColumns = 1;
        rowsPerTableColumn = tableRows;
        const double r = h > 0 ? (tableRows + 8) * layout.tableRowHeight / h
                               : std::numeric_limits<double>::infinity();
        if (r >= 1) {
            // Whole columns, each of whole rows.
            tableColumns = std::isfinite(r) ? std::ceil(r) : tableRows;
            rowsPerTableColumn = std::ceil(tableRows / tableColumns);
            placement = kOwnPage;
            extraTablePage_ = true;
        }
        // No more rows a column than the room under the information block holds.
        const double room = std::floor((h - InfoHeight()) / layout.tableRowHeight);
        if (rowsPerTableColumn > room && room >= 1) {
            rowsPerTableColumn = room;
            tableColumns = std::ceil(tableRows / room);
        }
        freeHeight = h - InfoHeight() - layout.tableRowHeight * InfoPageRows();
    }

    flags.Set(YPrintFlags::kCommentPages, false);
    const YSEdit* editor = view->commentEditor;
    int lines = 0;
    if (editor && !editor->IsEmpty())
        lines = view->commentLines > 0 ? view->commentLines : editor->GetLineCount();
    if (lines > 0 && (placement == kRightOfChart ||
                      kCommentHead + lines * layout.commentLineHeight + kCommentFoot > freeHeight))
        flags.Set(YPrintFlags::kCommentPages, true);
    if (commentLinesPerPage < 1) commentLinesPerPage = 40;
    commentPages = (lines + commentLinesPerPage - 1) / commentLinesPerPage;
}

void YPrintQXE::MeasureTexts(const YPrintJob& job) {
    widths_ = {};
    infoRows_.clear();
    if (!job.printer) {
        for (int line = 1; line <= static_cast<int>(layout.infoLines); ++line)
            if (const YStr text = InfoLine(line); text.Count() > 0) infoRows_.push_back(text);
        widths_.infoLines = static_cast<int>(infoRows_.size());
        return;
    }
    YPrintMeasure measure(job);
    YPrintCanvas& canvas = measure.Canvas();
    const YDRect& d = layout.printableRect;
    infoRows_ = InfoRows(canvas, d.x2 - d.x1);
    widths_.infoLines = static_cast<int>(infoRows_.size());
    for (const YStr& row : infoRows_)
        widths_.info = std::max(widths_.info, canvas.GetTextExtent(row).width);
    canvas.SetFontSizePt(layout.titleSize);
    // The title's rule reaches 2 mm past it on both sides.
    widths_.title = canvas.GetTextExtent(TitleText()).width + 4.0;
    canvas.SetFontSizePt(layout.textSize);
    const YStr author = AuthorText();
    if (author.Count() > 0) widths_.author = canvas.GetTextExtent(author).width;
    canvas.SetFontSizePt(layout.tableTextSize);
    widths_.tableTitle = canvas.GetTextExtent(TableTitle()).width;
}

// The first part that does not fit inside the margins, with the room it needs.
void YPrintQXE::CheckFit(double pitchX, double pitchY) {
    unfit_ = kFits;
    const YDRect& d = layout.printableRect;
    room_ = {d.x2 - d.x1, d.y2 - d.y1};
    // The rows' numbers beside the chart, the header above it and the footer below.
    const double bandX = 2 * layout.rulerBand;
    const double bandY =
        layout.titleLine + layout.authorLine + layout.headerGap + 3.0 + layout.footerHeight + 3.0;
    const double stitch = std::max(view->CellSize(), 1);
    const double h = layout.chartAreaHeight;
    const auto fail = [this](int what, double width, double height) {
        if (unfit_ != kFits) return;
        unfit_ = what;
        need_ = {width, height};
    };
    if (!(layout.chartAreaWidth >= stitch * pitchX) || !(h >= stitch * pitchY))
        fail(kUnfitChart, bandX + stitch * pitchX, bandY + stitch * pitchY);
    if (widths_.title > room_.width) fail(kUnfitTitle, widths_.title, bandY);
    if (widths_.author > room_.width) fail(kUnfitAuthor, widths_.author, bandY);
    const double rows = view->colTable.GetCount() > 0 ? layout.tableRowHeight : 0;
    if (widths_.info > room_.width || InfoHeight() + rows > h)
        fail(kUnfitInformation, widths_.info, bandY + InfoHeight() + rows);
    if (layout.tableColumnWidth > room_.width ||
        widths_.tableTitle > (room_.width + layout.tableColumnWidth) / 2)
        fail(kUnfitTable, std::max(layout.tableColumnWidth, widths_.tableTitle),
             bandY + InfoHeight() + rows);
    const double commentHeight = kCommentHead + layout.commentLineHeight + kCommentFoot;
    if (commentPages > 0 && TruncCount(h / layout.commentLineHeight) < 1)
        fail(kUnfitComment, room_.width, bandY + commentHeight);
}

YStr YPrintQXE::LayoutProblem() const {
    YStr text;
    switch (unfit_) {
    case kUnfitChart:
        text = YLangText("One stitch at Mesh Size ", u"升目の大きさ ");
        YStr_AppendFormat(text, YFmtArg_Double(meshX * 2, "%0.02f"));
        text.AppendStr(YLangText(" mm with its row and column numbers, the title and the "
                                 "page number",
                                 u" mm の1目と行・列の番号、タイトル、ページ番号"));
        break;
    case kUnfitTitle:
        text = YLangText("The title", u"タイトル");
        break;
    case kUnfitAuthor:
        text = YLangText("The copyright line", u"著作権の行");
        break;
    case kUnfitInformation:
        text = YLangText("The chart information", u"チャートの情報");
        break;
    case kUnfitTable:
        text = YLangText("The color table", u"カラーテーブル");
        break;
    case kUnfitComment:
        text = YLangText("The comment", u"説明/コメント");
        break;
    default:
        return text;
    }
    text.AppendStr(YLangText(" does not fit on the paper: it needs ", u"が用紙に入りません: "));
    AppendMM(text, need_.width);
    text.SetText(" x ", true);
    AppendMM(text, need_.height);
    text.AppendStr(YLangText(" mm, the margins leave ", u" mm 必要ですが、余白の内側は "));
    AppendMM(text, std::max(room_.width, 0.0));
    text.SetText(" x ", true);
    AppendMM(text, std::max(room_.height, 0.0));
    text.AppendStr(YLangText(" mm.", u" mm です。"));
    return text;
}

void YPrintQXE::NumberPages(YPrintJob* job) {
    const int chartPages = PageColumns() * PageRows();
    const bool finished = flags.Has(YPrintFlags::kFinishedImage) && view->finishedImage;
    firstChartPage = finished ? 2 : 1;
    lastChartPage = firstChartPage + chartPages - 1;
    int last = lastChartPage;
    if (extraTablePage_) ++last;
    infoPage = last;
    // A table wider than the page goes on over the next pages.
    last += TablePages() - 1;
    firstCommentPage = lastCommentPage = 0;
    if (commentPages > 0) {
        if (flags.Has(YPrintFlags::kCommentPages)) {
            firstCommentPage = last + 1;
            last += commentPages;
        } else {
            firstCommentPage = last;
        }
        lastCommentPage = last;
    }
    job->columns = PageColumns();
    job->rows = PageRows();
    job->pageCount = last;
}
