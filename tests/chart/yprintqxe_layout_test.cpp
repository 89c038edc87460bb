// Pagination: page columns and rows of whole stitches, uncapped; the finished
// image page; where the information block and colour table go; the comment's
// pages and the numbers of the info, comment and table pages.
#include "yprintqxe_fixture.h"

#include <vector>

namespace printqxetest {
namespace {

using Layout = PrintChartTest;

TEST_F(Layout, ChartAreaAndTheDefaults) {
    YPrintQXE fresh;
    EXPECT_EQ(fresh.flags.bits, 0x620);
    EXPECT_DOUBLE_EQ(fresh.aspect, 1.0);
    EXPECT_DOUBLE_EQ(fresh.layout.placement1Width, 87.0);
    EXPECT_EQ(fresh.layout.thinGridColour, 0x828282u);
    EXPECT_EQ(fresh.layout.heavyGridColour, 0x6E6E6Eu);
    MakeChart(10, 10);
    Paginate();
    const YDRect& area = body_.layout.chartArea;
    EXPECT_NEAR(area.x1, kAreaLeft, 1e-6);
    EXPECT_NEAR(area.y1, kAreaTop, 1e-6);
    EXPECT_NEAR(body_.layout.chartAreaWidth, kAreaWidth, 0.05); // paper from device pixels
    EXPECT_NEAR(body_.layout.chartAreaHeight, kAreaHeight, 0.05);
    EXPECT_NEAR(body_.layout.printableRect.x1, 15, 1e-6);
    EXPECT_NEAR(body_.layout.printableRect.y2, 277, 0.05);
    EXPECT_DOUBLE_EQ(body_.meshX, 1.3);
    EXPECT_EQ(body_.commentLinesPerPage, 58);
}

TEST_F(Layout, NothingWithoutAView) {
    YPrintQXE bare;
    job_.body = &bare;
    Paginate();
    EXPECT_EQ(job_.columns, 1);
    EXPECT_EQ(job_.rows, 1);
    EXPECT_EQ(job_.pageCount, 1);
}

// 154 mm across and 233.9 mm down give 118 and 178 pixels a page at 1.3 mm.
struct BreakCase {
    const char* name;
    int cols; // stitches
    int rows;
    double mesh;
    double aspect; // vertical zoom over horizontal
    int pageColumns;
    int pageRows;
    int firstPageWidth; // pixels
    int lastPageWidth;
    int lastPageHeight;
};

class PageBreaks : public PrintChartTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(PageBreaks, CutTheChartIntoWholePages) {
    const BreakCase& c = GetParam();
    YStitch* v = MakeChart(c.cols, c.rows);
    v->SetZoomXY(4, 4 * c.aspect);
    body_.mesh = c.mesh;
    Paginate();
    EXPECT_DOUBLE_EQ(body_.aspect, c.aspect);
    ASSERT_EQ(body_.PageColumns(), c.pageColumns);
    ASSERT_EQ(body_.PageRows(), c.pageRows);
    EXPECT_EQ(job_.columns, c.pageColumns);
    EXPECT_EQ(job_.rows, c.pageRows);
    EXPECT_EQ(body_.columnStarts.front(), 0);
    EXPECT_EQ(body_.columnStarts.back(), 2 * c.cols);
    EXPECT_EQ(body_.rowStarts.back(), 2 * c.rows);
    EXPECT_EQ(body_.columnStarts[1] - body_.columnStarts[0], c.firstPageWidth);
    const auto& cs = body_.columnStarts;
    const auto& rs = body_.rowStarts;
    EXPECT_EQ(cs[cs.size() - 1] - cs[cs.size() - 2], c.lastPageWidth);
    EXPECT_EQ(rs[rs.size() - 1] - rs[rs.size() - 2], c.lastPageHeight);
    // No page holds more than a page of stitches.
    for (std::size_t i = 1; i < cs.size(); ++i)
        EXPECT_LE(cs[i] - cs[i - 1], c.firstPageWidth) << i;
    EXPECT_EQ(body_.firstChartPage, 1);
    EXPECT_EQ(body_.lastChartPage, c.pageColumns * c.pageRows);
}

INSTANTIATE_TEST_SUITE_P(
    Charts, PageBreaks,
    ::testing::Values(BreakCase{"Narrow", 40, 30, 1.3, 1.0, 1, 1, 80, 80, 60},
                      BreakCase{"ExactlyOnePage", 59, 89, 1.3, 1.0, 1, 1, 118, 118, 178},
                      BreakCase{"OneColumnOver", 60, 89, 1.3, 1.0, 2, 1, 118, 2, 178},
                      BreakCase{"TwentyOneColumns", 1185, 40, 1.3, 1.0, 21, 1, 118, 10, 80},
                      BreakCase{"FortyColumns", 2000, 40, 1.5, 1.0, 40, 1, 102, 22, 80},
                      BreakCase{"WideAtTwoPointSix", 2000, 40, 1.3, 1.0, 34, 1, 118, 106, 80},
                      BreakCase{"TallAtAspect1_4", 30, 200, 1.3, 1.4, 1, 4, 60, 60, 16},
                      // A page holds one whole stitch however large the mesh.
                      BreakCase{"UnderOneStitch", 3, 2, 200.0, 1.0, 3, 2, 2, 2, 2},
                      BreakCase{"StitchTallerThanThePage", 3, 2, 1.3, 200.0, 1, 2, 6, 6, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, AMeshOfZeroGivesOnePage) {
    MakeChart(300, 300);
    body_.mesh = 0;
    Paginate();
    EXPECT_EQ(body_.PageColumns(), 1);
    EXPECT_EQ(body_.PageRows(), 1);
}

// Margins that leave no chart area, or less than none, across or down.
TEST_F(Layout, AChartAreaOfZeroOrLessGivesOnePage) {
    const struct {
        double left, top, right, bottom;
    } cases[] = {{92, 15, 92.1, 20}, {100, 15, 100, 20}, {15, 130, 15, 139}, {15, 200, 15, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.top));
        MakeChart(300, 300);
        ASSERT_TRUE(job_.SetMargins(c.left, c.top, c.right, c.bottom));
        Paginate();
        EXPECT_LT(std::min(body_.layout.chartAreaWidth, body_.layout.chartAreaHeight), 0);
        EXPECT_EQ(body_.PageColumns(), 1);
        EXPECT_EQ(body_.PageRows(), 1);
        EXPECT_EQ(job_.columns * job_.rows, 1);
    }
}

TEST_F(Layout, FinishedImageTakesPageOneOnlyWithAPicture) {
    YStitch* v = MakeChart(60, 89); // two page columns
    body_.flags.Set(YPrintFlags::kFinishedImage, true);
    Paginate();
    EXPECT_EQ(body_.firstChartPage, 1) << "no finished picture";
    EXPECT_EQ(job_.pageCount, 2);
    v->finishedImage = new YDIB;
    ASSERT_TRUE(v->finishedImage->CreateScreen(24, 40, 30));
    Paginate();
    EXPECT_EQ(body_.firstChartPage, 2);
    EXPECT_EQ(body_.lastChartPage, 3);
    EXPECT_EQ(job_.pageCount, 3);
    body_.flags.Set(YPrintFlags::kFinishedImage, false);
    Paginate();
    EXPECT_EQ(body_.firstChartPage, 1);
}

// Placements: 0 below a short chart, 1 right of a narrow tall one, 2 on a page
// of its own when neither fits or when asked for; long tables wrap into columns.
struct PlaceCase {
    const char* name;
    int cols;
    int rows;
    int colours;
    bool separate;
    int placement;
    int pages;
    int infoPage;
    double tableColumns;
    double rowsPerTableColumn;
};

class Placement : public PrintChartTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, PutsTheTableWhereItFits) {
    const PlaceCase& c = GetParam();
    YStitch* v = MakeChart(c.cols, c.rows);
    AddTableRows(v, c.colours);
    body_.flags.Set(YPrintFlags::kSeparateTable, c.separate);
    Paginate();
    EXPECT_EQ(body_.tableRows, c.colours + 2);
    EXPECT_EQ(body_.placement, c.placement);
    EXPECT_EQ(job_.pageCount, c.pages);
    EXPECT_EQ(body_.infoPage, c.infoPage);
    EXPECT_DOUBLE_EQ(body_.tableColumns, c.tableColumns);
    EXPECT_DOUBLE_EQ(body_.rowsPerTableColumn, c.rowsPerTableColumn);
    EXPECT_EQ(body_.firstCommentPage, 0);
    EXPECT_EQ(body_.lastCommentPage, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Charts, Placement,
    ::testing::Values(
        // 4 table rows: 5 a column (4 / 1 + 1), 60 mm high under a 30-stitch chart.
        PlaceCase{"Below", 40, 30, 2, false, 0, 1, 1, 1, 5},
        // A full-height chart 40 pixels wide leaves 103.3 mm on its right.
        PlaceCase{"Right", 20, 89, 2, false, 1, 1, 1, 1, 4},
        PlaceCase{"OwnPage", 59, 89, 2, false, 2, 2, 2, 1, 4},
        PlaceCase{"Separate", 40, 30, 2, true, 2, 2, 2, 1, 4},
        // 102 rows need (102 + 8) x 5 / 233.9 = 2.35: three columns of 34.
        PlaceCase{"WrappedRight", 20, 89, 100, false, 2, 2, 2, 3, 34},
        PlaceCase{"WrappedBelow", 40, 10, 100, false, 2, 2, 2, 3, 34},
        // The last of two page columns is 2 pixels wide: the table goes right of it.
        PlaceCase{"RightOfTheLastPage", 60, 89, 2, false, 1, 2, 2, 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct CommentCase {
    const char* name;
    int cols;
    int rows;
    bool separate;
    int lines;
    bool ownPages;
    int pages;
    int infoPage;
    int firstComment;
    int lastComment;
};

class CommentPages : public PrintChartTest, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(CommentPages, FollowTheInfoPageOrShareIt) {
    const CommentCase& c = GetParam();
    YStitch* v = MakeChart(c.cols, c.rows);
    AddComment(v, c.lines);
    body_.flags.Set(YPrintFlags::kSeparateTable, c.separate);
    body_.flags.Set(YPrintFlags::kCommentPages, !c.ownPages);
    Paginate();
    EXPECT_EQ(body_.flags.Has(YPrintFlags::kCommentPages), c.ownPages);
    EXPECT_EQ(job_.pageCount, c.pages);
    EXPECT_EQ(body_.infoPage, c.infoPage);
    EXPECT_EQ(body_.firstCommentPage, c.firstComment);
    EXPECT_EQ(body_.lastCommentPage, c.lastComment);
}

INSTANTIATE_TEST_SUITE_P(
    Charts, CommentPages,
    ::testing::Values(
        // Below a short chart 112 mm stay free: 25 lines (110 mm) fit, 26 do not.
        CommentCase{"FitsBelow", 40, 30, false, 3, false, 1, 1, 1, 1},
        CommentCase{"JustFits", 40, 30, false, 25, false, 1, 1, 1, 1},
        CommentCase{"JustDoesNot", 40, 30, false, 26, true, 2, 1, 2, 2},
        // 58 lines a page.
        CommentCase{"ThreePages", 40, 30, false, 117, true, 4, 1, 2, 4},
        CommentCase{"RightAlwaysOwnPages", 20, 89, false, 1, true, 2, 1, 2, 2},
        CommentCase{"FitsOnTheTablePage", 40, 30, true, 40, false, 2, 2, 2, 2},
        CommentCase{"AfterTheTablePage", 40, 30, true, 60, true, 4, 2, 3, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, AnEmptyCommentHasNoPages) {
    YStitch* v = MakeChart(40, 30);
    AddComment(v, 1);
    v->commentEditor->SetText(YStr(), true);
    Paginate();
    EXPECT_EQ(body_.commentPages, 0);
    EXPECT_EQ(body_.firstCommentPage, 0);
    EXPECT_EQ(job_.pageCount, 1);
}

} // namespace
} // namespace printqxetest
