// Pagination: the chart cut into pages of whole stitches, the place of the
// information block and colour table, the comment's pages and the page numbers.
#include "chart/yprintqxe.h"

#include "chart/ystitch.h"
#include "controls/ysedit.h"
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

    const int lastWidth = columnStarts.back() - columnStarts[columnStarts.size() - 2];
    const int lastHeight = rowStarts.back() - rowStarts[rowStarts.size() - 2];
    const double restX = w - (lastWidth - 1) * pitchX;
    const double restY = h - (lastHeight - 1) * pitchY;
    PlaceTable(restX, restY);
    NumberPages(job);
    return true;
}

// Where the information block and colour table go, and the comment's pages.
void YPrintQXE::PlaceTable(double restX, double restY) {
    const double h = layout.chartAreaHeight;
    const double tableHeight = layout.tableRowHeight * rowsPerTableColumn + layout.infoTopGap +
                               layout.infoLineHeight * layout.infoLines;
    double freeHeight = h - tableHeight;
    extraTablePage_ = false;
    if (flags.Has(YPrintFlags::kSeparateTable)) {
        placement = kOwnPage;
        extraTablePage_ = true;
    } else if (tableHeight < restY) {
        placement = kBelowChart;
        freeHeight = restY - tableHeight;
    } else if (restX > layout.placement1Width) {
        placement = kRightOfChart;
    } else {
        placement = kOwnPage;
        extraTablePage_ = true;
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
    }

    flags.Set(YPrintFlags::kCommentPages, false);
    const YSEdit* editor = view->commentEditor;
    int lines = 0;
    if (editor && !editor->IsEmpty())
        lines = view->commentLines > 0 ? view->commentLines : editor->GetLineCount();
    if (lines > 0 &&
        (placement == kRightOfChart ||
         lines * layout.commentLineHeight + layout.commentLineHeight * 2.0 + 2.0 > freeHeight))
        flags.Set(YPrintFlags::kCommentPages, true);
    if (commentLinesPerPage < 1) commentLinesPerPage = 40;
    commentPages = (lines + commentLinesPerPage - 1) / commentLinesPerPage;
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
