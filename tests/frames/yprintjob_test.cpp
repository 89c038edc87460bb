/*
 * Checks how a print job turns its page range into drawn pages, how it reports each way of
 * failing, and how it works out paper, printable and drawable rectangles. The fixture joins a job
 * to an open PDF printer and a recording body; its Print helper queues a file name, runs
 * PrintPages and reports whether the file appeared. Tests then compare the body's records with the
 * job's result code, failed page and cancelled flag. The job only points at the printer and body,
 * so both must stay alive while it is used.
 */
#include "tests/frames/yprintfixture.h"

#include "platform/wingdi_print.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using namespace printjobtest;

class PrintJob : public PrintTest {
protected:
    // Five pages is also what the body's own Layout reports, so a layout would leave the count
    // unchanged. The A4 paper chosen here is what the geometry tests measure against.
    void SetUp() override {
        PrintTest::SetUp();
        ASSERT_TRUE(printer_.Open(nullptr, Text("Save as PDF")));
        ASSERT_TRUE(printer_.SelectPaper("P", DMPAPER_A4));
        job_.printer = &printer_;
        job_.body = &body_;
        job_.pageCount = 5;
    }
    // Prints with the range into a file of its own; true when the file was written.
    bool Print(const char* range, const std::string& name = "job.pdf") {
        job_.pageRange = Text(range);
        const std::string pdf = PdfPath(name);
        // The answer must be queued before PrintPages, because the save dialog is asked for during
        // that call.
        hl::PushFileDialogChoice(pdf);
        job_.PrintPages();
        // An empty document asks for no file.
        hl::ClearFileDialogAnswers();
        // The file itself is the evidence, not the result code: a print with a failed page still
        // gives true here if the document was delivered.
        return std::filesystem::exists(pdf);
    }

    YPrinter printer_;
    RecordingBody body_;
    // Declared after the printer and body it points to, so it is destroyed before them.
    YPrintJob job_;
};

// A fresh job already carries the success code, so tests that want proof of a written result first
// store some other value in it.
TEST_F(PrintJob, DefaultsAreThoseOfAFreshJob) {
    const YPrintJob job;
    EXPECT_EQ(job.phase, YPrintJob::kPhaseLayout);
    EXPECT_EQ(job.scale, 100);
    EXPECT_TRUE(job.documentName.EqualsAnsi("YRT_PRINT"));
    EXPECT_EQ(job.currentPage, 1);
    EXPECT_EQ(job.columns, 1);
    EXPECT_EQ(job.rows, 1);
    EXPECT_EQ(job.pageCount, 0);
    EXPECT_EQ(job.pageRange.Count(), 0);
    EXPECT_EQ(job.resultCode, YPrintJob::kResultPrinted);
    for (double m : job.margins)
        EXPECT_EQ(m, 0);
    EXPECT_EQ(job.dc, nullptr);
    EXPECT_EQ(job.graphics, nullptr);
    // No printer: every geometry query is zero.
    EXPECT_EQ(job.PaperSizeMM().width, 0);
    EXPECT_EQ(job.DrawableRect().x2, 0);
    EXPECT_EQ(job.PrintableRect().y2, 0);
}

// One range text and the pages expected from a five-page job, in drawing order.
struct RangeCase {
    const char* range;
    std::vector<int> pages;
};

// Ranges are cut to pages 1 to 5, so "2-4,7" loses its 7 and "5-9" keeps just 5. A missing start
// means the first page and a missing end the last. Reversed ends are swapped: "4-2" gives 2, 3, 4,
// and "-0" runs from 1 to 0, which swaps to 0-1 and leaves page 1. Reading stops at a character
// that does not fit, so "3x" is 3 and "1-2-3" is 1 to 2. The number 4294967298 is 2 to the power
// 32 plus 2 and must not wrap round to page 2.
TEST_F(PrintJob, PageRangeTextPicksThePages) {
    const RangeCase cases[] = {
        {"2-4,7", {2, 3, 4}},
        {"-3", {1, 2, 3}},
        {"4-", {4, 5}},
        {"4-2", {2, 3, 4}},
        {"0-99", {1, 2, 3, 4, 5}},
        {"", {1, 2, 3, 4, 5}},
        {"0", {}},
        {"abc", {}},
        {",,", {}},
        {"-", {1, 2, 3, 4, 5}},
        {"1-2-3", {1, 2}},
        {"3x", {3}},
        {" 2", {2}},
        {"4294967298", {}},
        {"1-4294967298", {1, 2, 3, 4, 5}},
        {"6-9", {}},
        {"9-6", {}},
        {"5-9", {5}},
        {"-0", {1}},
    };
    int n = 0;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string("range \"") + c.range + "\"");
        // One body serves all the cases, so its records are emptied or pages of the previous range
        // would be counted again.
        body_.drawn.clear();
        body_.started.clear();
        body_.phases.clear();
        body_.drawnOn.clear();
        // Values a finished print cannot leave behind: the checks below then prove that PrintPages
        // itself set the code and the device context, even for a range without pages.
        job_.resultCode = -1;
        job_.dc = nullptr;
        // The counter keeps growing across cases, so each one is judged by the difference: one
        // dialog for a document with pages, none for an empty one.
        const int runs = hl::FileDialogRuns();
        const bool written = Print(c.range, "range-" + std::to_string(++n) + ".pdf");
        // The document is started and ended even when no page is printed; only
        // a document with pages is delivered.
        EXPECT_EQ(job_.dc, printer_.DC());
        EXPECT_EQ(printer_.State(), YPrinter::kStateDC);
        EXPECT_EQ(written, !c.pages.empty());
        EXPECT_EQ(hl::FileDialogRuns(), runs + (c.pages.empty() ? 0 : 1));
        EXPECT_EQ(body_.drawn, c.pages);
        EXPECT_EQ(body_.started, c.pages) << "each page is started before it is drawn";
        for (int phase : body_.phases)
            EXPECT_EQ(phase, YPrintJob::kPhasePrint);
        for (YDC* dc : body_.drawnOn)
            EXPECT_EQ(dc, printer_.DC());
        EXPECT_EQ(job_.resultCode, YPrintJob::kResultPrinted);
        EXPECT_FALSE(job_.cancelled);
        EXPECT_EQ(job_.graphics, nullptr) << "the page graphics end with the page";
    }
}

// One usable item is enough: "99,2" passes through its 2 and "0-0,3" through its 3. With a page
// count of zero even the empty range, which otherwise means all pages, has none.
TEST_F(PrintJob, ARangeHasPagesWhenItNamesAnExistingOne) {
    const struct {
        const char* range;
        int pageCount;
        bool hasPages;
    } cases[] = {
        {"0", 6, false},   {"99", 6, false},  {"a", 6, false},    {"7-9", 6, false},
        {",,", 6, false},  {"9-7", 6, false}, {"", 0, false},     {"1", 0, false},
        {"", 6, true},     {"6", 6, true},    {"5-9", 6, true},   {"0-99", 6, true},
        {"99,2", 6, true}, {"-", 6, true},    {"0-0,3", 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.range + "\" of " + std::to_string(c.pageCount));
        job_.pageRange = Text(c.range);
        job_.pageCount = c.pageCount;
        EXPECT_EQ(job_.RangeHasPages(), c.hasPages);
    }
}

TEST_F(PrintJob, FailingPageEndsItsItemOrThePrinting) {
    // Page 2 fails inside the item "1-3", so page 3 is dropped and printing goes on with the next
    // item, page 5.
    body_.failing = {2};
    EXPECT_TRUE(Print("1-3,5"));
    EXPECT_EQ(body_.drawn, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(job_.resultCode, YPrintJob::kResultNotDrawn) << "the pages after it do not hide it";
    EXPECT_EQ(job_.failedPage, 2);
    body_.drawn.clear();
    // The empty range is one run over all pages, so the failure at 3 leaves nothing to go on with.
    // PagesDrawn gives 2 because the failed page is not counted, although the body was asked to
    // draw it.
    body_.failing = {3};
    EXPECT_TRUE(Print("", "all.pdf"));
    EXPECT_EQ(body_.drawn, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(job_.resultCode, YPrintJob::kResultNotDrawn) << "a failing draw is not printed";
    EXPECT_EQ(job_.failedPage, 3);
    EXPECT_EQ(job_.PagesDrawn(), 2);
    body_.drawn.clear();
    // Unlike a failure inside a span, one in the single-page item 4 stops the later item 5 as
    // well.
    body_.failing = {4};
    EXPECT_TRUE(Print("4,5", "single.pdf"));
    EXPECT_EQ(body_.drawn, (std::vector<int>{4})) << "a single page that fails ends the printing";
}

TEST_F(PrintJob, LayoutGivesRowsTimesColumnsWithoutPageCount) {
    body_.pages = 0;
    body_.columns = 2;
    body_.rows = 3;
    // Zero beforehand, so the 6 found below can only come from the layout's 2 columns times 3
    // rows.
    job_.pageCount = 0;
    job_.phase = YPrintJob::kPhaseLayout;
    EXPECT_TRUE(body_.DoPage(&job_));
    EXPECT_EQ(job_.pageCount, 6);
    body_.pages = 4;
    EXPECT_TRUE(body_.DoPage(&job_));
    EXPECT_EQ(job_.pageCount, 4) << "the body's own count wins";
}

// Each refusal must return false without reaching the body, which the empty records confirm. The
// last call differs from the refused preview call only in having a device context, so that is what
// decided it.
TEST_F(PrintJob, DispatchNeedsAJobAPrinterAndADeviceContext) {
    EXPECT_FALSE(body_.DoPage(nullptr));
    YPrintJob bare;
    EXPECT_FALSE(body_.DoPage(&bare));
    job_.phase = YPrintJob::kPhasePageStart;
    job_.dc = nullptr;
    EXPECT_FALSE(body_.DoPage(&job_));
    job_.phase = YPrintJob::kPhasePreview;
    EXPECT_FALSE(body_.DoPage(&job_));
    EXPECT_TRUE(body_.started.empty());
    EXPECT_TRUE(body_.drawn.empty());
    job_.dc = printer_.DC();
    EXPECT_TRUE(body_.DoPage(&job_)) << "phase 10 draws";
    EXPECT_EQ(body_.drawn, (std::vector<int>{1}));
}

TEST_F(PrintJob, NothingHappensWithoutPrinterOrBody) {
    const int runs = hl::FileDialogRuns();
    YPrintJob job;
    job.body = &body_;
    job.pageCount = 3;
    // An arbitrary marker: it survives both calls, showing that a job without a printer or a body
    // returns before it touches its outcome.
    job.resultCode = 7;
    job.PrintPages();
    EXPECT_EQ(job.resultCode, 7);
    job.body = nullptr;
    job.printer = &printer_;
    job.PrintPages();
    EXPECT_EQ(job.resultCode, 7);
    EXPECT_EQ(hl::FileDialogRuns(), runs);
    EXPECT_EQ(printer_.State(), YPrinter::kStateDC);
}

TEST_F(PrintJob, DocumentThatDoesNotStartGivesCodeTwo) {
    hl::PushFileDialogChoice(PdfPath("first.pdf"));
    // Opening a document on the same printer first makes the job's own start fail. No page may
    // reach the body then, and the test closes the document it opened itself.
    ASSERT_TRUE(printer_.StartDoc("Other"));
    job_.PrintPages();
    EXPECT_EQ(job_.resultCode, YPrintJob::kResultNoDocument);
    EXPECT_TRUE(body_.drawn.empty());
    printer_.EndDoc();
}

// A body that opens the device page itself, so the job cannot start it.
class PageThiefBody : public RecordingBody {
public:
    bool PageStart(YGraphics*, YDC*, YPrinter* printer, YPrintJob* job) override {
        // The job calls PageStart before it starts the device page, so opening page 2 here makes
        // the job's own start of that page fail. Page 1 is already finished and stays in the file.
        if (job->currentPage == 2) printer->StartPage();
        return true;
    }
};

TEST_F(PrintJob, PageThatDoesNotStartGivesCodeThree) {
    PageThiefBody thief;
    job_.body = &thief;
    EXPECT_TRUE(Print(""));
    EXPECT_EQ(thief.drawn, (std::vector<int>{1}));
    EXPECT_EQ(job_.resultCode, YPrintJob::kResultNoPage);
}

TEST_F(PrintJob, UndeliveredDocumentIsAFailureAndACancelledChoiceIsNot) {
    // The chosen folder does not exist: the PDF cannot be written.
    job_.pageRange = Text("1");
    // The page is drawn before the file is written, so a bad folder shows up only at the end of
    // the document, as kResultNotEnded with page 1 already recorded.
    hl::PushFileDialogChoice(PdfPath("missing/folder/job.pdf"));
    job_.PrintPages();
    EXPECT_EQ(body_.drawn, (std::vector<int>{1}));
    EXPECT_EQ(job_.resultCode, YPrintJob::kResultNotEnded);
    EXPECT_FALSE(job_.cancelled);
    // A dialog cancelled by the user counts as printed, and the separate flag tells it apart from
    // a delivered document.
    hl::PushFileDialogCancel();
    job_.PrintPages();
    EXPECT_EQ(job_.resultCode, YPrintJob::kResultPrinted);
    EXPECT_TRUE(job_.cancelled);
    // The next print starts from a clean outcome.
    EXPECT_TRUE(Print("2"));
    EXPECT_EQ(job_.resultCode, YPrintJob::kResultPrinted);
    EXPECT_FALSE(job_.cancelled);
}

TEST_F(PrintJob, GeometryComesFromThePaperInMillimetres) {
    const YDSize paper = job_.PaperSizeMM();
    EXPECT_NEAR(paper.width, 210, 0.05);
    EXPECT_NEAR(paper.height, 297, 0.05);
    const YDRect printable = job_.PrintableRect();
    const YPrinterMetrics& m = printer_.Metrics();
    EXPECT_EQ(printable.x1, m.printable[0]);
    EXPECT_EQ(printable.y2, m.printable[3]);
    // Margins are given as left, top, right, bottom. On A4 the drawable rectangle therefore ends
    // at about 210 - 30 = 180 mm across and 297 - 40 = 257 mm down.
    ASSERT_TRUE(job_.SetMargins(10, 20, 30, 40));
    const YDRect r = job_.DrawableRect();
    EXPECT_NEAR(r.x1, 10, 1e-9);
    EXPECT_NEAR(r.y1, 20, 1e-9);
    EXPECT_NEAR(r.x2, paper.width - 30, 1e-9);
    EXPECT_NEAR(r.y2, paper.height - 40, 1e-9);
}

// Each refused call spoils a different side, so all four are checked. NaN needs care when this
// check is changed: it compares false with everything, and a plain test for below zero lets it
// through.
TEST_F(PrintJob, MarginsAreRefusedOrKeptWithinThePaper) {
    ASSERT_TRUE(job_.SetMargins(5, 5, 5, 5));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(job_.SetMargins(-1, 5, 5, 5));
    EXPECT_FALSE(job_.SetMargins(5, nan, 5, 5));
    EXPECT_FALSE(job_.SetMargins(5, 5, inf, 5));
    EXPECT_FALSE(job_.SetMargins(5, 5, 5, -inf));
    for (double m : job_.margins)
        EXPECT_EQ(m, 5) << "a refused set keeps the margins";
    // 254 mm (ten inches read as millimetres) on A4: empty, never inverted.
    ASSERT_TRUE(job_.SetMargins(254, 254, 254, 254));
    const YDRect r = job_.DrawableRect();
    EXPECT_GE(r.x2, r.x1);
    EXPECT_GE(r.y2, r.y1);
    EXPECT_EQ(r.Width(), 0);
    EXPECT_EQ(r.Height(), 0);
    // Values stored directly count as zero when they are not usable.
    job_.margins[0] = nan;
    job_.margins[1] = -3;
    const YDRect loose = job_.DrawableRect();
    EXPECT_EQ(loose.x1, 0);
    EXPECT_EQ(loose.y1, 0);
}

// The margins handed to SetMargins and those the page really ends up with, in millimetres.
struct PageMarginCase {
    const char* name;
    double set[4]; // left, top, right, bottom
    double laidOut[4];
};

// On a printer that cannot print within 5, 10, 7 and 12 mm of the edges, a page
// keeps on each side the larger of its margin and the printer's.
TEST_F(PrintJob, ThePageKeepsClearOfTheUnprintableMargins) {
    hl::SetSystemPrinters({printtest::OfficeA4(true)});
    YPrinter office;
    ASSERT_TRUE(office.Open(nullptr, Text("Office")));
    job_.printer = &office;
    // In the last case the larger value wins side by side: 3 against 5 gives 5, 11 against 10
    // gives 11, 7 against 7 stays 7, and 2 against 12 gives 12.
    const PageMarginCase cases[] = {
        {"no margins", {0, 0, 0, 0}, {5, 10, 7, 12}},
        {"wider margins", {15, 15, 15, 20}, {15, 15, 15, 20}},
        {"some narrower", {3, 11, 7, 2}, {5, 11, 7, 12}},
    };
    for (const PageMarginCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(job_.SetMargins(c.set[0], c.set[1], c.set[2], c.set[3]));
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(job_.margins[side], c.set[side]) << "kept as set";
        const std::array<double, 4> m = job_.PageMargins();
        const YDSize paper = job_.PaperSizeMM();
        const YDRect r = job_.DrawableRect();
        // Right and bottom are turned back into distances from the paper's edge, so all four sides
        // compare directly with the margins.
        const double drawn[4] = {r.x1, r.y1, paper.width - r.x2, paper.height - r.y2};
        for (int side = 0; side < 4; ++side) {
            EXPECT_NEAR(m[static_cast<std::size_t>(side)], c.laidOut[side], 0.05) << side;
            EXPECT_NEAR(drawn[side], c.laidOut[side], 0.05) << side;
        }
        const YDRect printable = job_.PrintableRect();
        // Allows for rounding in the floating-point sums when an edge of the drawable rectangle
        // falls exactly on the printable one.
        constexpr double kSlack = 1e-9;
        EXPECT_GE(r.x1, printable.x1 - kSlack);
        EXPECT_GE(r.y1, printable.y1 - kSlack);
        EXPECT_LE(r.x2, printable.x2 + kSlack);
        EXPECT_LE(r.y2, printable.y2 + kSlack);
    }
    // `office` ends with this function while the job lives on in the fixture, so the job is
    // pointed back at a printer that outlives it.
    job_.printer = &printer_;
}

} // namespace
