// layer: chart
// Chart printing of a 2000 x 2000 chart of 200 colours with 10,000 back
// stitches, Fill, Mark and Mesh on, on A4: one chart page in the print preview
// at 100 and 400 percent, and the first 10 and 50 pages to "Save as PDF" with
// the memory they take beyond the loaded chart, the pages counted in a status
// bar as the preview counts them; CUPS's pdftopdf on the 50 pages, and on the
// same document rewritten by qpdf (which keeps one of each repeated resource
// key), when both are installed.
#include "chart/yprintqxe.h"
#include "chart/ystitch.h"
#include "chart_scene.h"
#include "editview_desktop.h"
#include "frames/ypreview_image.h"
#include "frames/yprintjob.h"
#include "frames/ystatusbar.h"
#include "imaging/yshape.h"
#include "platform/headless_services.h"
#include "platform/wingdi_print.h"
#include "platform/winprocess.h"
#include "window/yprinter.h"
#include "window/ywinapp.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace editview_bench;

constexpr int kColours = 200;
constexpr int kBackStitches = 10000;
constexpr double kMB = 1024.0 * 1024.0;

// The peak is the highest the process has reached so far, and nothing here resets it, so a large
// earlier benchmark shows in it too.
double WorkingSetMB(bool peak) {
    PROCESS_MEMORY_COUNTERS m{};
    GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof(m));
    return static_cast<double>(peak ? m.PeakWorkingSetSize : m.WorkingSetSize) / kMB;
}

// Building the scene goes from chart to printer to layout to preview, because each stage takes the
// one before by pointer. The windows are created on the desktop's host, so the desktop is declared
// first.
struct Scene {
    Scene() {
        view.Create({0, 0, 399, 299}, &desktop.host, 77);
        view.Setup(0);
        view.ResizeBackBuffer();
        view.CreateImage(kSide, kSide, 24);
        const std::vector<COLORREF> colours = AddChartColours(view.markTable, kColours);
        YADIB* set = view.GetEditImage();
        ChartDice roll;
        // Steps of two, because a stitch cell is two by two pixels; the inner loop visits its four
        // quarters.
        for (int y = 0; y < kSide; y += 2)
            for (int x = 0; x < kSide; x += 2) {
                // Patches of 24 by 18 pixels share a base colour, and the dice shift it by 0 to 2.
                // At x 48, y 36 with a throw of 2 this gives 2 * 7 + 2 * 13 + 2 = 42.
                const int n = ((x / 24) * 7 + (y / 18) * 13 + roll(3)) % kColours;
                const bool partial = roll(10) == 0;
                for (int q = 0; q < 4; ++q) {
                    const int px = x + (q & 1), py = y + (q >> 1);
                    set->D()->SetPixel24(px, py, colours[static_cast<std::size_t>(n)]);
                    // The A plane's numbers start at 1, so colour 0 is stored as 1 and colour 199
                    // as 200.
                    set->A()->SetPixel(px, py, static_cast<std::uint32_t>(n + 1));
                    // The four quarters of a partial cell get four different kinds. With n = 42
                    // they are 3, 4, 1, 2; a full cell has 0 in all four.
                    set->B()->SetPixel(px, py,
                                       partial ? static_cast<std::uint32_t>(1 + (q + n) % 4) : 0);
                }
            }
        for (int i = 0; i < kBackStitches; ++i) {
            auto* line = new YShape;
            double frame[6];
            // Starting at most at kSide - 11 and reaching at most 9 further, a line ends by kSide
            // - 2 and stays inside the picture. The width is at least 2, so no line has zero
            // length.
            const double x = roll(kSide - 10), y = roll(kSide - 10);
            YShapeFrame_FromRect(100 * x, 100 * y, 100 * (x + 2 + roll(8)), 100 * (y + roll(8)),
                                 frame);
            line->Reset(YShape::kLine, frame);
            line->colour = colours[static_cast<std::size_t>(roll(kColours))];
            line->width = 1;
            view.GetShapeSet()->Add(line);
        }
        view.ImageReplaced(true);
        view.SetZoom(4);
        // The PDF printer's file question is answered from a script, so a run needs no user.
        yplat::headless::UseScriptedFileDialogs();
        YStr name;
        name.AssignText("Save as PDF");
        printer.Open(nullptr, name);
        printer.SelectPaper("P", DMPAPER_A4);
        body.view = &view;
        body.mesh = 1.3;
        body.flags.Set(YPrintFlags::kFill, true);
        body.flags.Set(YPrintFlags::kMark, true);
        body.flags.Set(YPrintFlags::kMesh, true);
        job.printer = &printer;
        job.body = &body;
        job.SetMargins(15, 15, 15, 20);
        job.phase = YPrintJob::kPhaseLayout;
        // The layout pass runs once with paper, margins, mesh and flags already set; changing one
        // of them later calls for another pass.
        body.DoPage(&job);
        preview.Create({0, 0, 399, 299}, &desktop.host, 23010);
        preview.job = &job;
        YStr empty;
        status.Panes().Allocate(1);
        status.SetFirstPane(400, empty);
        status.SetPaneCount(1);
        status.Create({0, 300, 399, 320}, &desktop.host, 21003);
        // Each report repaints the status bar and pumps messages, so the printing times include
        // that cost. For the third of ten pages the text ends in "1-10  3/10".
        job.onProgress = [this](int done, int total) {
            YStr text;
            text.AssignText(("Printing... : " + std::string(job.pageRange.CStr()) + "  " +
                             std::to_string(done) + "/" + std::to_string(total))
                                .c_str());
            status.SetText(text);
            status.Redraw();
            YWinApp_PumpBusy();
        };
        yplat::headless::PumpMessages();
    }
    Desktop desktop;
    YStitch view;
    YPrinter printer;
    YPrintQXE body;
    YPrintJob job;
    YPreview_Image preview;
    YStatusBar status;
};

Scene& TheScene() {
    // Made on first use and never freed, so the costly chart is built once and the pointer held by
    // the progress callback stays valid. The benchmarks share its job, so each sets the scale,
    // page or range it needs.
    static Scene* scene = new Scene;
    return *scene;
}

void BM_RenderChartPage(benchmark::State& state) {
    Scene& s = TheScene();
    s.job.scale = static_cast<int>(state.range(0));
    s.job.currentPage = 1;
    // One page is drawn untimed, so a failure is reported and first-time work stays out of the
    // figures.
    if (!s.preview.RenderPage()) state.SkipWithError("the page was not drawn");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.preview.RenderPage());
}
BENCHMARK(BM_RenderChartPage)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_PrintPagesToPdf(benchmark::State& state) {
    Scene& s = TheScene();
    const int pages = static_cast<int>(state.range(0));
    const std::string path = "/tmp/bench_chart_print_" + std::to_string(pages) + ".pdf";
    // Taken after the scene exists, so the loaded chart is not counted as printing memory.
    const double before = WorkingSetMB(false);
    for (auto _ : state) {
        s.job.pageRange.AssignText(("1-" + std::to_string(pages)).c_str());
        // The path has to be queued before the job starts, as the print asks for it.
        yplat::headless::PushFileDialogChoice(path);
        s.job.PrintPages();
    }
    // The rate counts the pages of every iteration over the elapsed time: 50 pages in 2 seconds
    // give 25.
    state.counters["pages_per_s"] = benchmark::Counter(
        static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_beyond_MB"] = WorkingSetMB(true) - before;
    state.counters["total_pages"] = s.job.pageCount;
    std::remove(path.c_str());
}
BENCHMARK(BM_PrintPagesToPdf)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr char kPdfToPdf[] = "/usr/lib/cups/filter/pdftopdf";

// Seconds a command took; negative when it failed.
double Seconds(const std::string& command) {
    // Wall-clock time, including the start of the shell and the program; a counter of -1 means the
    // command failed.
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The time of CUPS's pdftopdf, as a queue runs it, on the first 50 pages, and the same
// document with each repeated resource key kept once (qpdf rewrites the dictionaries).
void BM_PdfToPdfOnTheJob(benchmark::State& state) {
    if (std::system("command -v qpdf > /dev/null") != 0 ||
        std::system((std::string("test -x ") + kPdfToPdf).c_str()) != 0) {
        state.SkipWithError("qpdf or CUPS's pdftopdf is not installed");
        return;
    }
    Scene& s = TheScene();
    const std::string job = "/tmp/bench_pdftopdf_job.pdf",
                      rewritten = "/tmp/bench_pdftopdf_qpdf.pdf";
    // The document is printed once, before the timed loop, so only the filter and qpdf runs are
    // timed.
    s.job.pageRange.AssignText("1-50");
    yplat::headless::PushFileDialogChoice(job);
    s.job.PrintPages();
    // The filter takes job id, user, title, copies and options, then the file name, which is
    // appended after the closing space.
    const std::string filter = std::string(kPdfToPdf) + " 1 bench bench 1 '' ";
    double asPrinted = 0, once = 0;
    for (auto _ : state) {
        // Its error output is kept in a file, because the size of that output becomes a counter
        // below.
        asPrinted = Seconds(filter + job + " > /dev/null 2> /tmp/bench_pdftopdf.err");
        // qpdf warns of each key it drops and exits 3 when it did.
        std::system(("qpdf " + job + " " + rewritten + " 2> /dev/null").c_str());
        once = Seconds(filter + rewritten + " > /dev/null 2> /dev/null");
    }
    state.counters["job_s"] = asPrinted;
    state.counters["keys_once_s"] = once;
    // Read before the files are removed; without an error file the counter stays 0.
    std::FILE* err = std::fopen("/tmp/bench_pdftopdf.err", "rb");
    long bytes = 0;
    if (err) {
        std::fseek(err, 0, SEEK_END);
        bytes = std::ftell(err);
        std::fclose(err);
    }
    state.counters["stderr_bytes"] = static_cast<double>(bytes);
    std::remove(job.c_str());
    std::remove(rewritten.c_str());
    std::remove("/tmp/bench_pdftopdf.err");
}
BENCHMARK(BM_PdfToPdfOnTheJob)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
