// Small papers and wide margins: every cell of the chart lies on exactly one
// page, and the pages it needs follow from the room inside the margins; no
// printed word lies over another or over the grid, and everything lies inside
// the margins. Where a stitch or the title does not fit, the layout names it in
// both languages and prints nothing.
#include "yprintqxe_fixture.h"

#include "foundation/yosfile.h"
#include "foundation/yservices.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace printqxetest {
namespace {

// Slack of pdftotext's boxes, which round to hundredths of a point.
constexpr double kBoxSlack = 0.2;

struct FitCase {
    const char* name;
    int paperWidth; // tenths of a millimetre
    int paperHeight;
    double margins[4]; // left, top, right, bottom
    int cols;          // stitches
    int rows;
    int unfit;                   // YPrintQXE::Unfit
    const char* title = nullptr; // the chart's; null: none
};

class PaperFit : public PrintChartTest, public ::testing::WithParamInterface<FitCase> {
protected:
    void SetUp() override {
        PrintChartTest::SetUp();
        const FitCase& c = GetParam();
        ASSERT_TRUE(
            printer_.SetPaper(DMPAPER_USER, DMORIENT_PORTRAIT, c.paperWidth, c.paperHeight));
        ASSERT_TRUE(job_.SetMargins(c.margins[0], c.margins[1], c.margins[2], c.margins[3]));
        // The marks are words of their own inside the grid.
        body_.flags.Set(YPrintFlags::kMark, false);
        YStitch* v = MakeChart(c.cols, c.rows);
        AddTableRows(v, 3);
        if (c.title) v->chartInfo.title.AssignText(c.title);
        v->chartInfo.author.AssignText("Author");
        v->chartInfo.created.year = 2024;
        // The longest size line: counts across and down, per centimetre.
        v->chartInfo.countUnit = YStitch_ChartInfo::kPerCentimetre;
        v->chartInfo.cloth.countX = 5.5f;
        v->chartInfo.cloth.countY = 6.5f;
    }
    void TearDown() override {
        YSetUILanguage(0);
        PrintChartTest::TearDown();
    }
    // Each cell of the picture counted once for every chart page that holds it.
    std::vector<int> CellsPrinted() {
        const YSize picture = body_.view->GetImageSize();
        std::vector<int> seen(static_cast<std::size_t>(picture.width * picture.height), 0);
        for (int page = body_.firstChartPage; page <= body_.lastChartPage; ++page) {
            int range[4];
            YDRect rect;
            body_.PageCells(page, range, rect);
            for (int y = range[1]; y <= range[3]; ++y)
                for (int x = range[0]; x <= range[2]; ++x)
                    ++seen[static_cast<std::size_t>(y * picture.width + x)];
        }
        return seen;
    }
};

std::string Utf8Of(const YStr& text) {
    return std::filesystem::path(YOsPath_FromStr(text)).string();
}

bool Overlap(const printtest::PdfWord& a, const YDRect& b, double slack) {
    return a.x0 + slack < b.x2 && b.x1 < a.x1 - slack && a.y0 + slack < b.y2 && b.y1 < a.y1 - slack;
}

YDRect Box(const printtest::PdfWord& w) {
    return {w.x0, w.y0, w.x1, w.y1};
}

TEST_P(PaperFit, EveryCellOnOnePageAndEveryWordInsideTheMarginsAndClearOfTheRest) {
    const FitCase& c = GetParam();
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language == kUILanguageEnglish ? "English" : "Japanese");
        YSetUILanguage(language);
        Paginate();
        const std::string problem = Utf8Of(body_.LayoutProblem());
        ASSERT_EQ(body_.Unfitting(), c.unfit) << problem;
        if (c.unfit != YPrintQXE::kFits) {
            EXPECT_NE(problem.find(language == kUILanguageEnglish ? " does not fit on the paper: "
                                                                  : "が用紙に入りません"),
                      std::string::npos)
                << problem;
            EXPECT_EQ(job_.pageCount, 1);
            continue;
        }
        EXPECT_EQ(problem, "");
        // The pages across and down that the chart area's whole stitches give.
        const double pitch = body_.mesh, w = body_.layout.chartAreaWidth;
        const int across = static_cast<int>(w / pitch) / 2 * 2;
        const int down = static_cast<int>(body_.layout.chartAreaHeight / pitch) / 2 * 2;
        EXPECT_EQ(body_.PageColumns(), (2 * c.cols + across - 1) / across);
        EXPECT_EQ(body_.PageRows(), (2 * c.rows + down - 1) / down);
        const std::vector<int> seen = CellsPrinted();
        int once = 0;
        for (int n : seen)
            once += n == 1;
        EXPECT_EQ(once, static_cast<int>(seen.size())) << "cells on no page or on two";

        Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
        const std::string pdf =
            PdfPath(std::string(c.name) + "-" + std::to_string(language) + ".pdf");
        std::remove(pdf.c_str());
        hl::PushFileDialogChoice(pdf);
        job_.PrintPages();
        ASSERT_EQ(job_.resultCode, YPrintJob::kResultPrinted);
        ASSERT_EQ(printtest::PageCount(pdf), job_.pageCount);
        const YDRect& d = body_.layout.printableRect;
        for (int page = 1; page <= job_.pageCount; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const std::vector<printtest::PdfWord> words = printtest::PdfWords(pdf, page);
            EXPECT_FALSE(words.empty());
            YDRect grid{};
            int range[4];
            if (body_.IsChartPage(page)) {
                body_.PageCells(page, range, grid);
                // The grid with its row and column numbers.
                EXPECT_GE(grid.x1 - 12.0, d.x1 - 1e-6);
                EXPECT_LE(grid.x2 + 12.0, d.x2 + 1e-6);
                EXPECT_GE(grid.y1 - 3.0, d.y1 - 1e-6);
                EXPECT_LE(grid.y2 + 3.0, d.y2 + 1e-6);
            }
            for (std::size_t i = 0; i < words.size(); ++i) {
                const printtest::PdfWord& a = words[i];
                EXPECT_TRUE(a.x0 >= d.x1 - kBoxSlack && a.x1 <= d.x2 + kBoxSlack &&
                            a.y0 >= d.y1 - kBoxSlack && a.y1 <= d.y2 + kBoxSlack)
                    << "\"" << a.text << "\" at " << a.x0 << " " << a.y0 << " " << a.x1 << " "
                    << a.y1 << " outside the margins";
                if (body_.IsChartPage(page)) {
                    EXPECT_FALSE(Overlap(a, grid, kBoxSlack)) << "\"" << a.text << "\" on the grid";
                }
                for (std::size_t j = i + 1; j < words.size(); ++j)
                    EXPECT_FALSE(Overlap(a, Box(words[j]), kBoxSlack))
                        << "\"" << a.text << "\" over \"" << words[j].text << "\"";
            }
        }
    }
}

constexpr int kNone = YPrintQXE::kFits;
constexpr int kChart = YPrintQXE::kUnfitChart;
constexpr double kInch = 25.4;

INSTANTIATE_TEST_SUITE_P(
    Papers, PaperFit,
    ::testing::Values(
        // Labels: the information lines are broken to 62 mm, a longer title does
        // not fit; at an inch or at margins wider than half the label, not one
        // stitch is left room.
        FitCase{"Label62x100", 620, 1000, {0, 0, 0, 0}, 30, 30, kNone},
        FitCase{"Label62x100LongTitle",
                620,
                1000,
                {0, 0, 0, 0},
                30,
                30,
                YPrintQXE::kUnfitTitle,
                "The Garden Gate in Spring"},
        FitCase{"Label62x100Inch", 620, 1000, {kInch, kInch, kInch, kInch}, 30, 30, kChart},
        FitCase{"Label62x100Wide", 620, 1000, {32, 51, 32, 51}, 30, 30, kChart},
        FitCase{"Label50x30", 500, 300, {0, 0, 0, 0}, 30, 30, kChart},
        FitCase{"Label50x30Inch", 500, 300, {kInch, kInch, kInch, kInch}, 30, 30, kChart},
        FitCase{"Label50x30Wide", 500, 300, {26, 16, 26, 16}, 30, 30, kChart},
        FitCase{"A4At150", 2100, 2970, {150, 150, 150, 150}, 30, 30, kChart},
        // A6, whole and inside inch margins.
        FitCase{"A6", 1050, 1480, {0, 0, 0, 0}, 40, 60, kNone},
        FitCase{"A6Inch", 1050, 1480, {kInch, kInch, kInch, kInch}, 40, 60, kNone},
        // Unequal margins, alone, with an inch and with a top wider than half the page.
        FitCase{"Unequal", 2100, 2970, {10, 25, 40, 15}, 80, 120, kNone},
        FitCase{"UnequalInch", 2100, 2970, {kInch, kInch, 40, kInch}, 80, 120, kNone},
        FitCase{"UnequalWide", 2100, 2970, {10, 150, 40, 15}, 80, 120, kNone},
        // A tall narrow chart with the information block on its right.
        FitCase{"Beside", 2100, 2970, {15, 15, 15, 20}, 20, 89, kNone},
        FitCase{"UnequalBeside", 2100, 2970, {10, 25, 40, 15}, 16, 89, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace printqxetest
