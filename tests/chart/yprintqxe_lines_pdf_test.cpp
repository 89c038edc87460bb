// Back stitches in each of the fifteen line patterns printed to "Save as PDF",
// read back at two resolutions and laid over the chart view's own drawing of
// them at the zoom whose stitch comes closest to the printed one: each
// pattern keeps its shape, measured in stitches, on the screen and on paper.
#include "yprintqxe_fixture.h"

#include "chart/ystitch_marks.h"
#include "imaging/yshape.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <cmath>
#include <functional>
#include <memory>

namespace printqxetest {
namespace {

constexpr COLORREF kInk = RGB(0, 0, 255);
constexpr int kLines = 15;
constexpr int kLength = 12;       // stitches
constexpr int kLeftPixel = 4;     // picture pixel of every line's start
constexpr int kScreenZoom = 6;    // the closest to a 3.2 mm stitch at 96 pixels an inch
constexpr int kBinsPerStitch = 4; // along and across
constexpr int kAlong = kLength * kBinsPerStitch;
constexpr int kAcrossBins = 2; // rows either side of the line's own
constexpr double kStitchMM = 3.2;

int LineY(int line) {
    return 4 + 4 * line;
}

bool Inked(COLORREF c) {
    return c != CLR_INVALID && GetBValue(c) > 128 && GetRValue(c) < 128 && GetGValue(c) < 128;
}

// The bins of a line holding ink, a quarter stitch each: along the line from
// its start over kLength stitches, across it in rows centred on the line, the
// middle row on the line itself. `inked` tells a picture's pixels, x0 and y0
// are the line's start there (pixel p covering p to p + 1) and `stitch` the
// stitch's size in its pixels.
struct Bins {
    std::vector<bool> inked;
    bool At(int row, int i) const {
        return inked[static_cast<std::size_t>((row + kAcrossBins) * kAlong + i)];
    }
};

Bins BinsOf(const std::function<bool(int, int)>& inked, double x0, double y0, double stitch) {
    Bins bins;
    const double bin = stitch / kBinsPerStitch;
    for (int row = -kAcrossBins; row <= kAcrossBins; ++row)
        for (int i = 0; i < kAlong; ++i) {
            // The pixels whose centres lie in the bin.
            const auto first = [](double at) { return static_cast<int>(std::ceil(at - 0.5)); };
            const int xa = first(x0 + i * bin), xb = first(x0 + (i + 1) * bin);
            const int ya = first(y0 + (row - 0.5) * bin), yb = first(y0 + (row + 0.5) * bin);
            bool any = false;
            for (int y = ya; y < yb && !any; ++y)
                for (int x = xa; x < xb && !any; ++x)
                    any = inked(x, y);
            bins.inked.push_back(any);
        }
    return bins;
}

// The share of each row's bins that hold ink.
std::vector<double> Profile(const Bins& bins) {
    std::vector<double> shares;
    for (int row = -kAcrossBins; row <= kAcrossBins; ++row) {
        int n = 0;
        for (int i = 0; i < kAlong; ++i)
            n += bins.At(row, i);
        shares.push_back(static_cast<double>(n) / kAlong);
    }
    return shares;
}

// The rows that carry the line's ink: a fifth of their bins or more.
std::string Rows(const Bins& bins) {
    std::string rows;
    for (double share : Profile(bins))
        rows += share >= 0.2 ? '#' : '.';
    return rows;
}

// The share of the pixels along the line's own pixel row, from x0 over
// `length` pixels, that hold no ink.
double GapShare(const std::function<bool(int, int)>& inked, double x0, double y0, double length) {
    const int y = static_cast<int>(std::floor(y0));
    const int first = static_cast<int>(std::ceil(x0)), end = static_cast<int>(x0 + length);
    int gaps = 0;
    for (int x = first; x < end; ++x)
        gaps += !inked(x, y);
    return end > first ? static_cast<double>(gaps) / (end - first) : 0.0;
}

std::string Picture(const Bins& bins) {
    std::string out;
    for (int row = -kAcrossBins; row <= kAcrossBins; ++row) {
        out += "\n  ";
        for (int i = 0; i < kAlong; ++i)
            out += bins.At(row, i) ? "#" : ".";
    }
    return out;
}

class LinePatternPdf : public PrintChartTest {
protected:
    // A chart of 20 x 32 stitches with one horizontal back stitch in each
    // pattern of the line-pattern table.
    YStitch* LineChart() {
        auto* v = Keep(new YStitch);
        EXPECT_TRUE(editviewtest::OpenView(v, dlg_, {0, 0, 399, 399}, 40, 64));
        v->GetEditImage()->Fill(kFabric, 0, 0);
        v->unitScale = 0.01;
        body_.view = v;
        for (int line = 0; line < kLines; ++line) {
            int kind = 0, value1 = 0, value2 = 0;
            YStitch_LinePattern(line, kind, value1, value2);
            auto* shape = new YShape;
            double frame[6];
            const double y = 100.0 * LineY(line);
            YShapeFrame_FromRect(100.0 * kLeftPixel, y, 100.0 * (kLeftPixel + 2 * kLength), y,
                                 frame);
            shape->Reset(YShape::kLine, frame);
            shape->colour = kInk;
            shape->lineKind = kind;
            shape->pattern = value1;
            shape->dashPeriod = static_cast<std::int16_t>(value2);
            EXPECT_TRUE(v->GetShapeSet()->Add(shape));
        }
        body_.mesh = kStitchMM / 2;
        body_.flags.Set(YPrintFlags::kFill, false);
        body_.flags.Set(YPrintFlags::kMark, false);
        body_.flags.Set(YPrintFlags::kMesh, false);
        return v;
    }
};

TEST_F(LinePatternPdf, EveryPatternPrintsAsTheScreenShowsItAtBothResolutions) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    YStitch* v = LineChart();
    const std::string pdf = PdfPath("line-patterns.pdf");
    Paginate();
    hl::PushFileDialogChoice(pdf);
    job_.PrintPages();
    ASSERT_EQ(job_.resultCode, YPrintJob::kResultPrinted);
    const YDRect chart = body_.layout.chartRect;

    // The screen: the chart view at its zoom, lines in its own pixels.
    v->SetZoom(kScreenZoom);
    v->ResizeBackBuffer();
    const std::unique_ptr<YDIB> screen = editviewtest::RenderView(
        v, [v](YDC* dc) { v->PaintAll(dc); }, RGB(255, 255, 255));
    const auto onScreen = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < screen->Width() && y < screen->Height() &&
               Inked(screen->GetColor(x, y));
    };
    const int screenStitch = 2 * kScreenZoom;

    for (const int dpi : {150, 600}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        const double perMM = dpi / 25.4;
        const RECT crop{static_cast<LONG>(chart.x1 * perMM), static_cast<LONG>(chart.y1 * perMM),
                        static_cast<LONG>(chart.x2 * perMM) + 1,
                        static_cast<LONG>(chart.y2 * perMM) + 1};
        const printtest::PageImage page(pdf, 1, dpi, &crop, false);
        ASSERT_TRUE(page.Loaded());
        const auto onPaper = [&](int x, int y) { return Inked(page.Pixel(x, y)); };
        for (int line = 0; line < kLines; ++line) {
            SCOPED_TRACE("line pattern " + std::to_string(line));
            // The screen draws a line through the centres of its points' pixels.
            const double sx = v->origin.x + kLeftPixel * kScreenZoom + 0.5;
            const double sy = v->origin.y + LineY(line) * kScreenZoom + 0.5;
            const Bins shown = BinsOf(onScreen, sx, sy, screenStitch);
            const double px = (chart.x1 + kLeftPixel * body_.layout.mmPerPixelX) * perMM;
            const double py = (chart.y1 + LineY(line) * body_.layout.mmPerPixelY) * perMM;
            const double stitch = kStitchMM * perMM;
            const Bins printed = BinsOf(onPaper, px, py, stitch);
            EXPECT_EQ(Rows(printed), Rows(shown))
                << "screen:" << Picture(shown) << "\npaper:" << Picture(printed);
            const double gaps = GapShare(onPaper, px, py, kLength * stitch);
            const double shownGaps = GapShare(onScreen, sx, sy, kLength * screenStitch);
            EXPECT_EQ(gaps > 0.1, shownGaps > 0.1)
                << gaps << " of the line printed in gaps, " << shownGaps << " on the screen";
            if (line == 0) {
                EXPECT_EQ(gaps, 0.0) << "a plain line";
            }
            if (line >= 13) {
                EXPECT_GT(gaps, 0.25) << "dots and dashes";
            }
        }
    }
}

} // namespace
} // namespace printqxetest
