// The colour count the chart prints is the one the main window shows, a colour
// of the list without stitches counted by both and listed in the printed table.
#include "colortable_fixture.h"

#include "frames/yprintjob.h"
#include "platform/headless_services.h"
#include "window/yprinter.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using mywintest::ColorTableTest;
using mywintest::Str;
using mywintest::YStrOf;

TEST_F(ColorTableTest, ThePrintedColourCountIsTheMainWindows) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    const printtest::FakePrinting printing;
    Add(1);
    Add(2);
    Add(3);
    Stitch(1, {{0, 0}, {1, 0}});
    Stitch(3, {{4, 0}});
    Win().RecountStitches();
    ASSERT_EQ(View().usedColors, 2) << "colour 2 has no stitch";
    EXPECT_EQ(Str(Win().countLabel.GetCaption()), " Total 3 Color / 3 Count");

    YPrinter printer;
    ASSERT_TRUE(printer.Open(nullptr, YStrOf("Save as PDF")));
    ASSERT_TRUE(printer.SelectPaper("P", DMPAPER_A4));
    YPrintQXE& body = Win().printBody;
    body.view = &View();
    body.mesh = 1.3;
    YPrintJob job;
    job.printer = &printer;
    job.body = &body;
    ASSERT_TRUE(job.SetMargins(15, 15, 15, 20));
    job.phase = YPrintJob::kPhaseLayout;
    ASSERT_TRUE(body.DoPage(&job));
    const std::string pdf = printtest::OutPath("print_count_" + std::to_string(getpid()) + ".pdf");
    std::remove(pdf.c_str());
    yplat::headless::PushFileDialogChoice(pdf);
    job.PrintPages();
    ASSERT_EQ(job.resultCode, YPrintJob::kResultPrinted);
    // The words of the line after "colors:".
    const std::vector<printtest::PdfWord> words = printtest::PdfWords(pdf, body.infoPage);
    std::string line;
    for (const printtest::PdfWord& label : words) {
        if (label.text != "colors:") continue;
        for (const printtest::PdfWord& w : words)
            if (std::abs(w.y1 - label.y1) < 0.5 && w.x0 > label.x0) line += " " + w.text;
    }
    EXPECT_EQ(line, " 3 Colors");
    // The table lists the colours counted: colour 2's row with its count 0.
    std::vector<std::string> counts;
    for (std::size_t i = 1; i < words.size(); ++i)
        if (words[i].text == "ct)") counts.push_back(words[i - 1].text);
    EXPECT_EQ(counts, (std::vector<std::string>{"(2", "(0", "(1"}));
    std::remove(pdf.c_str());
}

} // namespace
