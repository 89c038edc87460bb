// Printing a chart from the preview to the queues of the tests' own CUPS
// scheduler: each row sets the preview up as a user does, and the document the
// queue received, or printed on its paper, has the preview's pages, page size
// and orientation.
#include "ymywin_command_fixture.h"

#include "foundation/yosfile.h"
#include "platform/headless.h"
#include "platform/headless_services.h"
#include "platform/windisplay.h"
#include "platform/winprocess.h"
#include "ytest_cupsd.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace commandtest {
namespace {

// The chart of the mid-job rows: pages across times pages down, a few hundred.
constexpr int kMidJobColumns = 500;
constexpr int kMidJobRows = 1000;

// Setup's dialog answered with Landscape, or with A5.
LONG ChooseLandscape(HWND, LPCWSTR, DEVMODEW& devMode) {
    devMode.dmFields |= DM_ORIENTATION;
    devMode.dmOrientation = DMORIENT_LANDSCAPE;
    return IDOK;
}
LONG ChooseA5(HWND, LPCWSTR, DEVMODEW& devMode) {
    devMode.dmFields |= DM_PAPERSIZE;
    devMode.dmPaperSize = DMPAPER_A5;
    return IDOK;
}

struct PrintRow {
    const char* name;
    int paperCode = DMPAPER_A4 * 16;          // the chart's; a new chart's is 256
    const char* printer = nullptr;            // chosen in the list; null: the default queue
    const char* paper = nullptr;              // paper number chosen in the list; null: as opened
    const char* orientation = nullptr;        // "P" or "L" chosen in the list; null: as opened
    yplat::PrinterPromptHook setup = nullptr; // Setup's answer, after the margins; null: no Setup
    const char* left = "1";                   // the left margin in inches
    const char* margins = nullptr;            // every margin in inches; null: left, then 1
    bool separateTable = false;
    const char* range = nullptr; // the "Page:" range; null: all pages
    double widthMm = 0, heightMm = 0;
    int pages = 0;               // the preview's
    int printed = 0;             // pages the queue received
    const char* media = nullptr; // the paper the job asks for, as the queue names it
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
    // Sets the preview up as the row says, in the order a user goes; Setup last,
    // so that its own recount gives the pages.
    void SetUpPreview(YPreviewQXE* preview, const PrintRow& row) {
        if (row.printer) Pick(preview->PrinterList(), row.printer);
        if (row.paper) Pick(preview->PaperList(), row.paper);
        if (row.orientation) Pick(preview->OrientationList(), row.orientation);
        for (int side = 0; side < 4; ++side)
            preview->MarginEdit(side).SetCaption(Str(row.margins                      ? row.margins
                                                     : side == YPrintJob::kMarginLeft ? row.left
                                                                                      : "1"));
        YWin0_SendCommand(preview, YSEdit::kCodeEnter, &preview->MarginEdit(YPrintJob::kMarginLeft),
                          YPreview::kMarginLeftId);
        if (row.setup) {
            yplat::SetPrinterPromptHook(row.setup);
            YWin0_SendCommand(preview, YButton::kCodeClicked, &preview->SetupButton(),
                              YPreview::kSetupId);
        }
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

    // Prints a chart of 250 x 20 stitches set up as the row says, after a look at
    // the preview; the queue's job, 0 when none came.
    int PrintAsRow(
        const PrintRow& row, const std::function<void(YPreviewQXE*)>& look = [](YPreviewQXE*) {}) {
        static int printed = 0;
        MakeChart(250, 20);
        Win().stitch.chartInfo.cloth.paperCode = row.paperCode;
        Run(109);
        YPreviewQXE* preview = Win().previewHolder.Get();
        EXPECT_NE(preview, nullptr);
        if (!preview) return 0;
        SetUpPreview(preview, row);
        ExpectPreview(preview, row);
        look(preview);
        const std::string title =
            "chart-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++printed);
        preview->job.documentName = Str(title.c_str());
        preview->Print();
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        preview->BackButton().Notify(YButton::kCodeClicked);
        Pump();
        const int job = cupsd_->FindJob(title);
        EXPECT_GT(job, 0) << cupsd_->ErrorLog();
        return job;
    }

    // Pages 1 to `count` are the paper, upright or turned.
    static void ExpectPaperEitherWay(const std::string& pdf, int count, double widthMm,
                                     double heightMm) {
        int pages = 0;
        const std::string range = " -f 1 -l " + std::to_string(count);
        const double shorter = std::min(widthMm, heightMm) * 72 / 25.4;
        const double longer = std::max(widthMm, heightMm) * 72 / 25.4;
        for (const std::string& line :
             printtest::Lines(printtest::Output("pdfinfo" + range + " '" + pdf + "'"))) {
            int page = 0;
            double w = 0, h = 0;
            if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) != 3) continue;
            ++pages;
            EXPECT_NEAR(std::min(w, h), shorter, 0.5) << "page " << page;
            EXPECT_NEAR(std::max(w, h), longer, 0.5) << "page " << page;
        }
        EXPECT_EQ(pages, count);
    }
    // The distance on paper from a ruler's "10" to its "20", in millimetres: the
    // nearest pair of those labels on the page, whichever way it is turned.
    static double RulerStepMm(const std::string& pdf, int page) {
        const std::vector<printtest::PdfWord> words = printtest::PdfWords(pdf, page);
        double nearest = 1e9;
        for (const printtest::PdfWord& a : words)
            for (const printtest::PdfWord& b : words)
                if (a.text == "10" && b.text == "20")
                    nearest = std::min(nearest, std::hypot((a.x0 + a.x1 - b.x0 - b.x1) / 2,
                                                           (a.y0 + a.y1 - b.y0 - b.y1) / 2));
        return nearest;
    }

    // A chart of 30 x 24 stitches whose colours take the default marks in turn, each colour on
    // three stitches or more: every kind of mark there is, each many times on the page.
    void MakeEveryMarkChart() {
        constexpr int kColumns = 30, kRows = 24;
        MakeChart(kColumns, kRows);
        YMyWin& win = Win();
        std::vector<std::pair<COLORREF, std::uint32_t>> colours{{0x0000E0, 1}, {0xE00000, 2}};
        for (int i = 2; i < YStitch_MarkTable::kMarkedEntries; ++i) {
            const COLORREF colour = RGB(40 + i % 7 * 30, 20 + i / 7 % 8 * 28, 10 + i / 56 * 50);
            const std::string name = std::to_string(1000 + i) + " Thread";
            int entry = 0;
            ASSERT_TRUE(win.AddColor(colour, Str(name.c_str()), &entry, false, false)) << i;
            colours.emplace_back(colour, static_cast<std::uint32_t>(entry));
        }
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            const auto& [colour, entry] = colours[cell % colours.size()];
            SetCell(cell % kColumns, cell / kColumns, colour, entry);
        }
        win.RefreshAfterLoad(false, true, false);
        win.stitch.RefreshView(false);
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
         .setup = ChooseLandscape,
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
    for (const PrintRow& row : rows) {
        SCOPED_TRACE(row.name);
        const int job = PrintAsRow(row);
        ASSERT_GT(job, 0);
        const std::string pdf = cupsd_->Output(job, ".pdf").string();
        EXPECT_EQ(printtest::PageCount(pdf), row.printed);
        printtest::ExpectPageSizes(pdf, row.printed, row.widthMm, row.heightMm);
        EXPECT_TRUE(FooterCounts(pdf, row.printed, row.pages)) << "the last page's footer";
    }
}

// A queue whose filters fit each page to the job's paper, as a printer's do,
// prints the preview's paper at full size: each page that paper (a landscape
// page may be turned on it), the stitches 2.6 mm apart as on the preview.
TEST_F(CupsPrintTest, TheQueuePrintsThePreviewsPaperAtFullSize) {
    Y_REQUIRE(ytest::HaveFitToPaperFilter(),
              "CUPS's PDF filter (package cups-filters-core-drivers) is not installed");
    const PrintRow rows[] = {
        {.name = "A4 on the Letter queue",
         .printer = ytest::kCupsFitLetterQueue,
         .paper = "9",
         .widthMm = 210,
         .heightMm = 297,
         .pages = 5,
         .printed = 5,
         .media = "media=iso_a4_210x297mm"},
        {.name = "Letter landscape on the A4 queue",
         .printer = ytest::kCupsFitA4Queue,
         .paper = "1",
         .orientation = "L",
         .widthMm = 279.4,
         .heightMm = 215.9,
         .pages = 4,
         .printed = 4,
         .media = "media=na_letter_8.5x11in"},
        {.name = "A5 under Setup",
         .printer = ytest::kCupsFitA4Queue,
         .setup = ChooseA5,
         .widthMm = 148,
         .heightMm = 210,
         .pages = 10,
         .printed = 10,
         .media = "media=iso_a5_148x210mm"},
        {.name = "a new chart: the queue's default paper",
         .paperCode = 256,
         .printer = ytest::kCupsFitA4Queue,
         .widthMm = 210,
         .heightMm = 297,
         .pages = 5,
         .printed = 5,
         .media = "media=iso_a4_210x297mm"},
    };
    for (const PrintRow& row : rows) {
        SCOPED_TRACE(row.name);
        const int job = PrintAsRow(row);
        ASSERT_GT(job, 0);
        const std::string options = printtest::ReadAll(cupsd_->Output(job, ".options").string());
        const std::vector<std::string> asked = printtest::Words(options);
        EXPECT_NE(std::find(asked.begin(), asked.end(), row.media), asked.end()) << options;
        const std::string pdf = cupsd_->Output(job, ".pdf").string();
        EXPECT_EQ(printtest::PageCount(pdf), row.printed);
        ExpectPaperEitherWay(pdf, row.printed, row.widthMm, row.heightMm);
        EXPECT_NEAR(RulerStepMm(pdf, 1), 26.0, 0.3) << "ten stitches of 2.6 mm";
    }
}

// The header's title and the page number of page 1: their text boxes and the
// box of their ink, in millimetres from the paper's corner.
struct PageTexts {
    printtest::PdfWord title{}, number{};
    double titleInk[4] = {}, numberInk[4] = {};
};

bool Dark(int r, int g, int b) {
    return r < 128 && g < 128 && b < 128;
}

// The ink in a box of the page (millimetres), a little wider than the box.
bool InkOf(const std::string& pdf, const printtest::PdfWord& w, double box[4]) {
    constexpr int kDpi = 300;
    const auto px = [](double mm) { return static_cast<LONG>(mm * kDpi / 25.4); };
    const RECT crop{px(w.x0 - 3), px(std::max(w.y0 - 1.5, 0.0)), px(w.x1 + 3), px(w.y1 + 1.5)};
    const printtest::PageImage page(pdf, 1, kDpi, &crop, false);
    return page.Loaded() && page.Box(Dark, box);
}

PageTexts TextsOf(const std::string& pdf, double paperHeightMm) {
    PageTexts t;
    for (const printtest::PdfWord& w : printtest::PdfWords(pdf, 1)) {
        if (w.text == "Untitled") t.title = w;
        // "1 / 4": the slash of the page number, the lowest text of the page.
        if (w.text == "/" && w.y1 > paperHeightMm * 0.8) t.number = w;
    }
    EXPECT_EQ(t.title.text, "Untitled") << "the title is printed";
    EXPECT_EQ(t.number.text, "/") << "the page number is printed";
    if (!t.title.text.empty()) {
        EXPECT_TRUE(InkOf(pdf, t.title, t.titleInk));
    }
    if (!t.number.text.empty()) {
        EXPECT_TRUE(InkOf(pdf, t.number, t.numberInk));
    }
    return t;
}

struct EdgeRow {
    const char* name;
    const char* printer;
    const char* paper;
    double widthMm, heightMm;
    int pages; // at margins of 0
};

// Margins of 0 on queues that print nothing within a quarter inch of the paper's
// edges: the page is laid out within what the queue prints, so the title and the
// page number are whole on paper, their ink as tall as at margins of an inch, and
// the preview shows the page's margins where the paper has them.
TEST_F(CupsPrintTest, TheTitleAndPageNumberStayWithinWhatTheQueuePrints) {
    Y_REQUIRE(ytest::HaveFitToPaperFilter(),
              "CUPS's PDF filter (package cups-filters-core-drivers) is not installed");
    constexpr double kUnprintable = 18 * 25.4 / 72;
    const EdgeRow rows[] = {
        {"Letter on the Letter queue", ytest::kCupsFitLetterQueue, "1", 215.9, 279.4, 4},
        {"A4 on the A4 queue", ytest::kCupsFitA4Queue, "9", 210, 297, 4},
    };
    for (const EdgeRow& edge : rows) {
        SCOPED_TRACE(edge.name);
        PrintRow row{.name = edge.name,
                     .printer = edge.printer,
                     .paper = edge.paper,
                     .margins = "1",
                     .widthMm = edge.widthMm,
                     .heightMm = edge.heightMm,
                     .pages = 5,
                     .printed = 5};
        const int wideJob = PrintAsRow(row);
        ASSERT_GT(wideJob, 0);
        const PageTexts wide = TextsOf(cupsd_->Output(wideJob, ".pdf").string(), edge.heightMm);
        row.margins = "0";
        row.pages = row.printed = edge.pages;
        // The preview's page: its drawable outline, in light blue, at the queue's
        // margins; the title's ink where the paper has it.
        double shownTitleTop = -1, shownNumberBottom = -1, shownTop = -1, shownBottom = -1;
        const int job = PrintAsRow(row, [&](YPreviewQXE* preview) {
            const YDIB* picture = preview->PageView().Record()->base.D();
            ASSERT_NE(picture, nullptr);
            const double perMm =
                preview->job.previewPageSize.height / (preview->job.paperSize.height / 100.0);
            const int origin = preview->job.previewOrigin.y;
            const auto mm = [&](int y) { return (y - origin) / perMm; };
            const auto bluish = [](COLORREF c) {
                return GetBValue(c) > GetRValue(c) + 15 && GetBValue(c) > GetGValue(c) + 15;
            };
            const int column = origin + preview->job.previewPageSize.width / 4;
            for (int y = origin + 1; y < picture->Height() - origin; ++y)
                if (bluish(picture->GetColor(column, y))) {
                    if (shownTop < 0) shownTop = mm(y);
                    shownBottom = mm(y);
                }
            const int middle = origin + preview->job.previewPageSize.width / 2;
            // Inside the page's outline.
            const int end = origin + preview->job.previewPageSize.height - 1;
            for (int y = origin + 1; y < end; ++y)
                for (int x = middle - 80; x <= middle + 80; ++x) {
                    const COLORREF c = picture->GetColor(x, y);
                    if (!Dark(GetRValue(c), GetGValue(c), GetBValue(c))) continue;
                    if (shownTitleTop < 0) shownTitleTop = mm(y);
                    shownNumberBottom = mm(y);
                }
        });
        ASSERT_GT(job, 0);
        const std::string pdf = cupsd_->Output(job, ".pdf").string();
        const PageTexts edgeTexts = TextsOf(pdf, edge.heightMm);
        // Inside the printable rectangle, with the page number's box as the font gives it.
        EXPECT_GE(edgeTexts.title.y0, kUnprintable) << "the title's top";
        EXPECT_LE(edgeTexts.number.y1, edge.heightMm - kUnprintable) << "the page number's bottom";
        const auto height = [](const double box[4]) { return box[3] - box[1]; };
        EXPECT_NEAR(height(edgeTexts.titleInk), height(wide.titleInk), 0.1) << "the title whole";
        EXPECT_NEAR(height(edgeTexts.numberInk), height(wide.numberInk), 0.1)
            << "the page number whole";
        EXPECT_NEAR(shownTop, kUnprintable, 0.5) << "the preview's top margin";
        EXPECT_NEAR(edge.heightMm - shownBottom, kUnprintable, 0.5) << "its bottom margin";
        EXPECT_NEAR(shownTitleTop, edgeTexts.titleInk[1], 0.5)
            << "the title where the paper has it";
        EXPECT_NEAR(shownNumberBottom, edgeTexts.numberInk[3], 0.5)
            << "the page number where the paper has it";
    }
}

// Every kind of mark on the page, each many times over: no resource dictionary
// of the queue's document names a key twice, and CUPS's PDF filter reads it without a warning.
TEST_F(CupsPrintTest, TheQueuesDocumentNamesEachResourceOnce) {
    Y_REQUIRE(ytest::HaveFitToPaperFilter(),
              "CUPS's PDF filter (package cups-filters-core-drivers) is not installed");
    MakeEveryMarkChart();
    if (HasFatalFailure()) return;
    Run(109);
    YPreviewQXE* preview = Win().previewHolder.Get();
    ASSERT_NE(preview, nullptr);
    const std::string title = "marks-" + std::to_string(GetCurrentProcessId());
    preview->job.documentName = Str(title.c_str());
    preview->Print();
    EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
    preview->BackButton().Notify(YButton::kCodeClicked);
    Pump();
    const int job = cupsd_->FindJob(title);
    ASSERT_GT(job, 0) << cupsd_->ErrorLog();
    const std::string pdf = cupsd_->Output(job, ".pdf").string();
    ASSERT_GT(printtest::PageCount(pdf), 0);
    EXPECT_EQ(printtest::RepeatedResourceKeys(pdf), 0);
    const std::string errors = pdf + ".pdftopdf";
    printtest::Output("/usr/lib/cups/filter/pdftopdf 1 user marks 1 '' '" + pdf +
                      "' >/dev/null 2>'" + errors + "'");
    int warnings = 0;
    std::string first;
    for (const std::string& line : printtest::Lines(printtest::ReadAll(errors)))
        if (line.find("WARNING") != std::string::npos && warnings++ == 0) first = line;
    EXPECT_EQ(warnings, 0) << first;
}

// The chart's print body, with what the desktop or a signal does while the job
// prints page `at`: the busy pump meets it after that page.
class MidJobBody : public YPrintBody {
public:
    MidJobBody(YPrintBody* chart, int at, std::function<void()> act)
        : chart_(chart), at_(at), act_(std::move(act)) {}
    bool DoPage(YPrintJob* job) override {
        if (act_ && job->phase == YPrintJob::kPhasePrint && job->currentPage == at_) {
            const std::function<void()> act = std::move(act_);
            act_ = nullptr;
            act();
        }
        return chart_->DoPage(job);
    }

private:
    YPrintBody* chart_;
    int at_;
    std::function<void()> act_;
};

// The pages whose number "<page> / <count>" the document holds: a blank page
// has none.
std::vector<int> NumberedPages(const std::string& pdf, int count) {
    const std::regex footer("([0-9]+) / " + std::to_string(count));
    std::vector<int> pages;
    std::smatch m;
    for (const std::string& line : printtest::Lines(printtest::Output("pdftotext '" + pdf + "' -")))
        if (std::regex_match(line, m, footer)) pages.push_back(std::stoi(m[1].str()));
    std::sort(pages.begin(), pages.end());
    return pages;
}

class CupsMidJobTest : public CupsPrintTest {
protected:
    static constexpr int kEndSignals[] = {SIGTERM, SIGHUP};
    void SetUp() override {
        CupsPrintTest::SetUp();
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &fallback, &inherited_[i]);
        yplat::WatchTerminationSignal();
    }
    void TearDown() override {
        yplat::StopWatchingTerminationSignal();
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &inherited_[i], nullptr);
        CupsPrintTest::TearDown();
    }
    static bool TakeQuit() {
        MSG m{};
        return PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && m.message == WM_QUIT;
    }
    // The session end of the signal, answered by the save question's button.
    void SignalAnswered(int sig, int button) {
        DeskScript& script = DeskScript::Get();
        script.Start({Answer(button)});
        raise(sig);
        Pump();
        script.Stop();
    }

private:
    struct sigaction inherited_[std::size(kEndSignals)]{};
};

// A job of a few hundred pages to the queue that keeps the document as sent,
// with the preview resized, maximised or moved by the desktop mid-job, or an
// end signal then: every page reaches the queue, drawn. After the signal the
// session end is asked once the job has ended; Cancel leaves the program and
// the preview as they were, and Save on the next signal saves the chart.
TEST_F(CupsMidJobTest, AJobArrivesWholeWhateverComesMidJob) {
    constexpr int kColumns = kMidJobColumns, kRows = kMidJobRows, kMidPage = 3;
    struct Row {
        const char* name;
        std::function<void(HWND)> act;
        int signal = 0;
    };
    const Row rows[] = {
        {"a resize",
         [](HWND h) {
             yplat::headless::DesktopMoves(h, {40, 30, 1400, 1000});
         }},
        {"a maximise", [](HWND h) { yplat::headless::DesktopMaximizes(h); }},
        {"a move",
         [](HWND h) {
             RECT r{};
             GetWindowRect(h, &r);
             yplat::headless::DesktopMoves(h,
                                           {r.left + 60, r.top + 40, r.right + 60, r.bottom + 40});
         }},
        {"SIGTERM", nullptr, SIGTERM},
        {"SIGHUP", nullptr, SIGHUP},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeChart(kColumns, kRows);
        Win().chartPath.Clear(); // a new chart: Save asks for its file
        Win().stitch.viewOptions |= YDBase::kViewModified;
        Run(109);
        YPreviewQXE* preview = Win().previewHolder.Get();
        ASSERT_NE(preview, nullptr);
        const int pages = preview->job.pageCount;
        ASSERT_GE(pages, kMidPage + 2);
        const std::string title =
            "midjob-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++n);
        preview->job.documentName = Str(title.c_str());
        YPrintBody* chart = preview->job.body;
        const HWND shown = preview->Handle();
        MidJobBody body(chart, kMidPage, [&] {
            if (row.act) row.act(shown);
            if (row.signal) raise(row.signal);
        });
        preview->job.body = &body;
        DeskScript::Get().Start({Answer(2)});
        preview->Print();
        preview->job.body = chart;
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        EXPECT_TRUE(preview->IsVisible());
        EXPECT_TRUE(DeskScript::Get().seen.empty()) << "nothing is asked while the job runs";
        Pump();
        DeskScript::Get().Stop();
        const int job = cupsd_->FindJob(title);
        ASSERT_GT(job, 0) << cupsd_->ErrorLog();
        const std::string pdf = cupsd_->Output(job, ".pdf").string();
        EXPECT_EQ(printtest::PageCount(pdf), pages);
        std::vector<int> every(static_cast<size_t>(pages));
        for (int i = 0; i < pages; ++i)
            every[static_cast<size_t>(i)] = i + 1;
        EXPECT_EQ(NumberedPages(pdf, pages), every) << "every page, none blank";
        if (row.signal) {
            EXPECT_EQ(DeskScript::Get().seen.size(), 1u) << "asked once the job had ended";
            EXPECT_FALSE(TakeQuit()) << "Cancel: the program goes on";
            EXPECT_TRUE(preview->IsVisible()) << "and its preview as it was";
            EXPECT_TRUE(preview->Printer().IsOpen());
            EXPECT_FALSE(Win().IsVisible());
            const std::string saved = Path(title + ".qxe").string();
            yplat::headless::PushFileDialogChoice(saved);
            SignalAnswered(row.signal, 3);
            EXPECT_TRUE(TakeQuit()) << "Save: the session ends";
            EXPECT_TRUE(std::filesystem::exists(saved)) << "the chart is saved";
            yplat::WatchTerminationSignal();
        } else {
            EXPECT_EQ(preview->ZoomBar().Position(), preview->job.scale);
        }
        preview->BackButton().Notify(YButton::kCodeClicked);
        Pump();
        Win().previewHolder.Destroy();
    }
}

} // namespace
} // namespace commandtest

namespace commandtest {
namespace {

// The queue with margins of 10, 25, 40 and 15 mm: every word of every page the
// queue received lies inside them. On its 50 x 30 mm label not one stitch has
// room: the preview says so, and Print sends no job.
TEST_F(CupsPrintTest, TheChartStaysInsideTheQueuesMarginsOrIsNotSent) {
    const PrintRow row{.name = "A4 with unequal margins",
                       .printer = ytest::kCupsLabelQueue,
                       .margins = "0",
                       .widthMm = 210,
                       .heightMm = 297,
                       .pages = 5,
                       .printed = 5};
    const int job = PrintAsRow(row);
    ASSERT_GT(job, 0);
    const std::string pdf = cupsd_->Output(job, ".pdf").string();
    ASSERT_EQ(printtest::PageCount(pdf), row.printed);
    for (int page = 1; page <= row.printed; ++page)
        for (const printtest::PdfWord& w : printtest::PdfWords(pdf, page))
            EXPECT_TRUE(w.x0 >= 10 - 0.2 && w.x1 <= 210 - 40 + 0.2 && w.y0 >= 25 - 0.2 &&
                        w.y1 <= 297 - 15 + 0.2)
                << "page " << page << ": \"" << w.text << "\" at " << w.x0 << " " << w.y0 << " "
                << w.x1 << " " << w.y1;

    MakeChart(250, 20);
    Run(109);
    YPreviewQXE* preview = Win().previewHolder.Get();
    ASSERT_NE(preview, nullptr);
    Pick(preview->PrinterList(), ytest::kCupsLabelQueue);
    int label = 0;
    for (int i = 1; i <= preview->Papers().GetCount(); ++i) {
        const YPrinterPaperInfo* paper = preview->Papers().GetAt(i);
        if (paper && std::abs(paper->width - 500) <= 5 && std::abs(paper->length - 300) <= 5)
            label = paper->paperId;
    }
    ASSERT_NE(label, 0) << "the queue lists its 50 x 30 mm label";
    Pick(preview->PaperList(), std::to_string(label).c_str());
    Pump();
    const std::string status =
        std::filesystem::path(YOsPath_FromStr(preview->StatusBar().Message())).string();
    EXPECT_NE(status.find(" does not fit on the paper: "), std::string::npos) << status;
    preview->job.resultCode = -1;
    preview->Print();
    EXPECT_EQ(preview->job.resultCode, -1) << "no job was started";
    EXPECT_EQ(std::filesystem::path(YOsPath_FromStr(preview->StatusBar().Message()))
                  .string()
                  .rfind("Not printed: ", 0),
              0u);
}

} // namespace
} // namespace commandtest
