// layer: frames
// One chart page in the print preview: an A4 page of 60 x 80 filled and framed
// cells of 2.5 mm in 16 colours, the grid lines over them and 1,000 mark
// glyphs, drawn through the millimetre canvas at 100 and 400 percent.
#include "frames/ypreview_image.h"
#include "frames/yprintbody.h"
#include "frames/yprintcanvas.h"
#include "frames/yprintjob.h"
#include "platform/headless.h"
#include "platform/wingdi_print.h"
#include "platform/wingdiplus.h"
#include "window/ygraphics.h"
#include "window/ymarkfont.h"
#include "window/yprinter.h"
#include "window/yuicolors.h"
#include "window/ywin.h"
#include "window/ywinapp.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// Times YPreview_Image::RenderPage on a job whose body is a synthetic chart. Preview ties the
// parts together: the view points to the job, and the job to the printer and to the ChartBody,
// whose Draw puts down cells, grid and glyphs in that order. A single Preview serves all runs, so
// a benchmark only changes the job's scale before it renders.
constexpr int kColumns = 60;
constexpr int kRows = 80;
constexpr double kCell = 2.5;
// The chart spans 30 to 180 mm across (60 x 2.5) and 40 to 240 mm down (80 x 2.5), which fits on
// an A4 page of 210 x 297 mm.
constexpr double kLeft = 30;
constexpr double kTop = 40;
constexpr int kMarks = 1000;
constexpr int kColours = 16;

class ChartBody : public YPrintBody {
public:
    ChartBody() {
        // Colour 1 is 0x2F2B27. For colour 15 the sum is 0x0101C589: its carry lands in alpha bits
        // that the OR sets anyway, so the fill stays opaque and its red is 0x01.
        for (int i = 0; i < kColours; ++i)
            GdipCreateSolidFill(0xFF000000u | static_cast<Gdiplus::ARGB>(i * 0x0F0B07 + 0x202020),
                                &fills_[static_cast<size_t>(i)]);
        GdipCreatePen1(0xFF404040, 10, Gdiplus::UnitWorld, &thin_);
        GdipCreatePen1(0xFF000000, 25, Gdiplus::UnitWorld, &grid_);
    }
    ~ChartBody() override {
        for (GpSolidFill* f : fills_)
            GdipDeleteBrush(f);
        GdipDeletePen(thin_);
        GdipDeletePen(grid_);
    }
    bool Draw(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job) override {
        YPrintCanvas canvas(graphics, dc, printer, job);
        graphics->SetPen(thin_);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const double x = kLeft + column * kCell, y = kTop + row * kCell;
                // Each row starts 7 colours further on, so cells that share an edge differ: row 0
                // begins 0, 1, 2 and row 1 begins 7, 8, 9. The brush therefore changes at every
                // cell.
                graphics->SetBrush(fills_[static_cast<size_t>((row * 7 + column) % kColours)]);
                canvas.FillRect(x, y, x + kCell, y + kCell);
                canvas.FrameRect(x, y, x + kCell, y + kCell);
            }
        graphics->SetPen(grid_);
        // The bound is inclusive because 60 columns need 61 lines to close the right edge;
        // likewise 81 lines for the 80 rows below. Drawn after the cells, the lines lie over their
        // frames.
        for (int column = 0; column <= kColumns; ++column) {
            const double x = kLeft + column * kCell;
            canvas.DrawLine(x, kTop, x, kTop + kRows * kCell);
        }
        for (int row = 0; row <= kRows; ++row) {
            const double y = kTop + row * kCell;
            canvas.DrawLine(kLeft, y, kLeft + kColumns * kCell, y);
        }
        // The graphics belongs to the caller, so it is not left holding this body's pen and brush.
        graphics->SetPen(nullptr);
        graphics->SetBrush(nullptr);
        canvas.style.EnsureMarkFont();
        canvas.SetSymbolSize(kCell, kCell);
        for (int i = 0; i < kMarks; ++i) {
            const int code = YMarkFont::kFirstCode + i % YMarkFont::kGlyphCount;
            // Marks fill the grid row by row: 960 of them cover rows 0 to 15 and the last 40 part
            // of row 16. Mark 999 falls in column 39, at 127.5 mm across and 80 mm down.
            canvas.DrawSymbol(code, kLeft + (i % kColumns) * kCell, kTop + (i / kColumns) * kCell);
        }
        return true;
    }

private:
    std::array<GpSolidFill*, kColours> fills_{};
    GpPen* thin_ = nullptr;
    GpPen* grid_ = nullptr;
};

class Host : public YWin {};

struct Preview {
    Preview() {
        yplat::headless::Reset();
        app = std::make_unique<YWinApp>();
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        YUIColors_SetScheme();
        host.SetKind(YWin0::kSecondary);
        host.SetInitialRect(0, 0, 999, 799);
        YWinApp_CreateWindow(nullptr, 0, &host);
        host.Show();
        view.Create({0, 0, 979, 779}, &host, 23010);
        YStr name;
        name.AssignText("Save as PDF");
        printer.Open(nullptr, name);
        printer.SelectPaper("P", DMPAPER_A4);
        job.printer = &printer;
        job.body = &body;
        job.SetMargins(10, 10, 10, 10);
        view.job = &job;
    }
    std::unique_ptr<YWinApp> app;
    Host host;
    YPreview_Image view;
    YPrinter printer;
    ChartBody body;
    YPrintJob job;
};

Preview& Shared() {
    // Never deleted, so no window or GDI+ object in it is torn down during process exit.
    static Preview* preview = new Preview;
    return *preview;
}

void BM_RenderPage(benchmark::State& state) {
    Preview& p = Shared();
    p.job.scale = static_cast<int>(state.range(0));
    // One untimed render at the new scale keeps first-time work off the clock. If it fails,
    // SkipWithError stops the loop below from running its body, so no separate return is needed.
    if (!p.view.RenderPage()) state.SkipWithError("the page was not drawn");
    for (auto _ : state)
        benchmark::DoNotOptimize(p.view.RenderPage());
}
BENCHMARK(BM_RenderPage)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
