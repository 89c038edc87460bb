/*
 * Prints a three-page sample job to PDF on each listed paper, then checks the file with outside
 * tools: page count and sizes, the text of each page, and the positions of a red square, a green
 * frame and dark text in a rasterised image. PrintSample lays out and prints the job and leaves
 * its drawable rectangle in drawable_, which the test compares with the paper size and the frame.
 */
#include "tests/frames/yprintfixture.h"

#include "platform/wingdi_print.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <cstdio>

namespace {

using namespace printjobtest;

constexpr int kDpi = 200;
// In millimetres. At 200 dpi a pixel is 0.127 mm, so this allows a little over two pixels.
constexpr double kTolerance = 0.3;

// The three colour tests exclude one another, so the square, the frame and the text can each be
// boxed on the same page without picking up the others.
bool SquareRed(int r, int g, int b) {
    return r > 150 && g < 80 && b < 80;
}
bool FrameGreen(int r, int g, int b) {
    return g > 100 && r < 80 && b < 80;
}
bool Dark(int r, int g, int b) {
    return r < 100 && g < 100 && b < 100;
}

class PrintCanvas : public PrintTest {
protected:
    // Prints the sample body's pages on the paper to a "Save as PDF" file.
    void PrintSample(const printtest::Paper& paper, const std::string& pdf) {
        YPrinter printer;
        ASSERT_TRUE(printer.Open(nullptr, Text("Save as PDF")));
        ASSERT_TRUE(
            printer.SelectPaper(paper.orientation == DMORIENT_LANDSCAPE ? "L" : "P", paper.code));
        YPrintJob job;
        job.printer = &printer;
        job.body = &body_;
        ASSERT_TRUE(job.SetMargins(15, 20, 25, 30));
        // The layout pass has to come before printing: it sets the page count that is checked
        // next.
        job.phase = YPrintJob::kPhaseLayout;
        ASSERT_TRUE(body_.DoPage(&job));
        ASSERT_EQ(job.pageCount, 3);
        hl::PushFileDialogChoice(pdf);
        job.PrintPages();
        EXPECT_EQ(job.resultCode, YPrintJob::kResultPrinted);
        drawable_ = job.DrawableRect();
    }

    SampleBody body_;
    YDRect drawable_;
};

TEST_F(PrintCanvas, PagesLandAtTheirMillimetresOnEveryPaper) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (const printtest::Paper& paper : printtest::kPapers) {
        SCOPED_TRACE(paper.name);
        const std::string pdf =
            printtest::OutPath(std::string("frames_printcanvas-") + paper.name + ".pdf");
        // Removes the result of an earlier run, so a print that writes nothing can't pass on an
        // old file.
        std::remove(pdf.c_str());
        PrintSample(paper, pdf);
        // An ASSERT in PrintSample returns only from that function, so the failure is checked here
        // before the PDF is read.
        if (HasFatalFailure()) return;
        // Right and bottom margins are 25 and 30 mm, so A4 portrait ends at 185 and 267.
        EXPECT_NEAR(drawable_.x2, paper.widthMm - 25, 0.1);
        EXPECT_NEAR(drawable_.y2, paper.heightMm - 30, 0.1);
        printtest::ExpectPageSizes(pdf, 3, paper.widthMm, paper.heightMm);
        EXPECT_EQ(printtest::PageCount(pdf), 3);
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const std::string text =
                printtest::Output("pdftotext -f " + std::to_string(page) + " -l " +
                                  std::to_string(page) + " '" + pdf + "' -");
            EXPECT_NE(text.find("TEXT PAGE " + std::to_string(page)), std::string::npos);
            // Every page of the first paper, the first page of the others, in pixels.
            if (page > 1 && &paper != &printtest::kPapers[0]) continue;
            const printtest::PageImage image(pdf, page, kDpi, nullptr, false);
            ASSERT_TRUE(image.Loaded());
            // Left, top, right and bottom in millimetres; each Box call overwrites the previous
            // result.
            double box[4];
            ASSERT_TRUE(image.Box(SquareRed, box));
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(box[i], SampleBody::kSquare[i] + (i >= 2 ? 0.01 : 0), kTolerance)
                    << "square side " << i;
            // The frame's 0.2 mm pen straddles the drawable rectangle.
            ASSERT_TRUE(image.Box(FrameGreen, box));
            EXPECT_NEAR(box[0], drawable_.x1 - 0.1, kTolerance);
            EXPECT_NEAR(box[1], drawable_.y1 - 0.1, kTolerance);
            EXPECT_NEAR(box[2], drawable_.x2 + 0.1, kTolerance);
            EXPECT_NEAR(box[3], drawable_.y2 + 0.1, kTolerance);
            // Capitals and digits stand on the baseline; a T has almost no side bearing.
            ASSERT_TRUE(image.Box(Dark, box));
            EXPECT_NEAR(box[3], SampleBody::kTextY, kTolerance);
            EXPECT_NEAR(box[0], SampleBody::kTextX, kTolerance);
            EXPECT_GT(box[2] - box[0], 25) << "the whole line is there";
        }
    }
}

} // namespace
