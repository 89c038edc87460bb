// Printing a chart from the preview to the queues of the tests' own CUPS
// scheduler: each row sets the preview up as a user does, and the document the
// queue received has the preview's pages, page size and orientation.
#include "ymywin_command_fixture.h"

#include "platform/headless_services.h"
#include "ytest_cupsd.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <unistd.h>

namespace commandtest {
namespace {

// Setup's dialog answered with Landscape.
LONG ChooseLandscape(HWND, LPCWSTR, DEVMODEW& devMode) {
    devMode.dmFields |= DM_ORIENTATION;
    devMode.dmOrientation = DMORIENT_LANDSCAPE;
    return IDOK;
}

struct PrintRow {
    const char* name;
    int paperCode = DMPAPER_A4 * 16;   // the chart's; a new chart's is 256
    const char* printer = nullptr;     // chosen in the list; null: the default queue
    const char* paper = nullptr;       // paper number chosen in the list; null: as opened
    const char* orientation = nullptr; // "P" or "L" chosen in the list; null: as opened
    bool setupLandscape = false;       // Landscape chosen under Setup
    const char* left = "1";            // the left margin in inches
    bool separateTable = false;
    const char* range = nullptr; // the "Page:" range; null: all pages
    double widthMm = 0, heightMm = 0;
    int pages = 0;   // the preview's
    int printed = 0; // pages the queue received
};

class CupsPrintTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        std::string why;
        cupsd_ = ytest::Cupsd::Get(why);
        Y_REQUIRE(cupsd_ != nullptr, why);
        Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
        cupsd_->Use();
        yplat::headless::UseRealPrinters();
        oldHook_ = yplat::SetPrinterPromptHook(ChooseLandscape);
    }
    void TearDown() override {
        Win().previewHolder.Destroy();
        if (cupsd_) {
            yplat::SetPrinterPromptHook(oldHook_);
            yplat::headless::SetSystemPrinters({});
            ytest::Cupsd::Leave();
        }
        CommandTest::TearDown();
    }
    static void Pick(YComboBox& combo, const char* key) {
        ASSERT_GT(combo.ListBox().SelectByData(Str(key)), 0) << key;
        combo.TakeSelection(true);
    }
    // Sets the preview up as the row says, in the order a user goes.
    void SetUpPreview(YPreviewQXE* preview, const PrintRow& row) {
        if (row.printer) Pick(preview->PrinterList(), row.printer);
        if (row.paper) Pick(preview->PaperList(), row.paper);
        if (row.orientation) Pick(preview->OrientationList(), row.orientation);
        if (row.setupLandscape)
            YWin0_SendCommand(preview, YButton::kCodeClicked, &preview->SetupButton(),
                              YPreview::kSetupId);
        for (int side = 0; side < 4; ++side)
            preview->MarginEdit(side).SetCaption(
                Str(side == YPrintJob::kMarginLeft ? row.left : "1"));
        YWin0_SendCommand(preview, YSEdit::kCodeEnter, &preview->MarginEdit(YPrintJob::kMarginLeft),
                          YPreview::kMarginLeftId);
        if (preview->SeparateTableBox().IsChecked() != row.separateTable)
            preview->SeparateTableBox().SetCheck(row.separateTable, true);
        if (row.range) preview->PageRange().SetCaption(Str(row.range));
        YRadioButton& pages = preview->PagesRadio(row.range ? 2 : 0);
        pages.SetCheck(true, false);
        pages.Group()->SelectButton(&pages);
        Pump();
    }
    // What the preview shows agrees with itself and with the row.
    static void ExpectPreview(YPreviewQXE* preview, const PrintRow& row) {
        const YDSize paper = preview->job.PaperSizeMM();
        EXPECT_NEAR(paper.width, row.widthMm, 0.5);
        EXPECT_NEAR(paper.height, row.heightMm, 0.5);
        EXPECT_EQ(preview->OrientationList().GetCaption().CStr(),
                  std::string(row.widthMm > row.heightMm ? "Landscape" : "Portrait"));
        EXPECT_EQ(preview->job.pageCount, row.pages);
        EXPECT_EQ(preview->PageLabel().GetCaption().CStr(), "1/" + std::to_string(row.pages));
        EXPECT_EQ(preview->PageBar().RangeHigh(), row.pages);
    }

    // The page's footer, "<page>/<count>", counts the pages the preview counts.
    static bool FooterCounts(const std::string& pdf, int page, int count) {
        const std::string range = " -f " + std::to_string(page) + " -l " + std::to_string(page);
        const std::regex footer("[0-9]+/" + std::to_string(count));
        for (const std::string& line :
             printtest::Lines(printtest::Output("pdftotext" + range + " '" + pdf + "' -")))
            if (std::regex_match(line, footer)) return true;
        return false;
    }

    ytest::Cupsd* cupsd_ = nullptr;
    yplat::PrinterPromptHook oldHook_ = nullptr;
};

// English, inch margins. The chart of 250 x 20 stitches, 2.6 mm a stitch, takes
// more pages across in portrait than in landscape.
TEST_F(CupsPrintTest, TheQueueReceivesThePagesThePreviewShows) {
    const PrintRow rows[] = {
        {.name = "a new chart: the queue's default paper, not its first",
         .paperCode = 256,
         .widthMm = 210,
         .heightMm = 297,
         .pages = 5,
         .printed = 5},
        {.name = "Landscape from the list",
         .orientation = "L",
         .widthMm = 297,
         .heightMm = 210,
         .pages = 3,
         .printed = 3},
        {.name = "Landscape under Setup",
         .setupLandscape = true,
         .widthMm = 297,
         .heightMm = 210,
         .pages = 3,
         .printed = 3},
        {.name = "another queue: the paper and orientation shown are printed",
         .printer = ytest::kCupsOfficeQueue,
         .widthMm = 210,
         .heightMm = 297,
         .pages = 5,
         .printed = 5},
        {.name = "Letter landscape, a left margin of 3 inches",
         .printer = ytest::kCupsOfficeQueue,
         .paper = "1",
         .orientation = "L",
         .left = "3",
         .widthMm = 279.4,
         .heightMm = 215.9,
         .pages = 5,
         .printed = 5},
        {.name = "the table apart, pages 2-3",
         .separateTable = true,
         .range = "2-3",
         .widthMm = 210,
         .heightMm = 297,
         .pages = 5,
         .printed = 2},
    };
    int n = 0;
    for (const PrintRow& row : rows) {
        SCOPED_TRACE(row.name);
        MakeChart(250, 20);
        Win().stitch.chartInfo.cloth.paperCode = row.paperCode;
        Run(109);
        YPreviewQXE* preview = Win().previewHolder.Get();
        ASSERT_NE(preview, nullptr);
        SetUpPreview(preview, row);
        ExpectPreview(preview, row);
        const std::string title = "chart-" + std::to_string(getpid()) + "-" + std::to_string(++n);
        preview->job.documentName = Str(title.c_str());
        preview->Print();
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        preview->BackButton().Notify(YButton::kCodeClicked);
        Pump();
        const int job = cupsd_->FindJob(title);
        ASSERT_GT(job, 0) << cupsd_->ErrorLog();
        const std::string pdf = cupsd_->Output(job, ".pdf").string();
        EXPECT_EQ(printtest::PageCount(pdf), row.printed);
        printtest::ExpectPageSizes(pdf, row.printed, row.widthMm, row.heightMm);
        EXPECT_TRUE(FooterCounts(pdf, row.printed, row.pages)) << "the last page's footer";
    }
}

} // namespace
} // namespace commandtest
