// layer: app
// The content margins that the chart size dialog's fit button uses, on the
// largest chart (2000 x 2000 stitches): an empty chart, where every pixel is
// read, and one stitched only in its middle, with 10,000 back stitches.
#include "app/ymywin_margins.h"
#include "chart/ystitch.h"
#include "imaging/yshape.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPixels = YStitch::kMaxStitches * YStitch::kCellPixels;

void Stitch(YStitch& view) {
    YADIB& planes = *view.GetEditImage();
    for (int y = kPixels / 4; y < kPixels * 3 / 4; ++y)
        for (int x = kPixels / 4; x < kPixels * 3 / 4; ++x)
            planes.D()->SetPixel(x, y, RGB(x % 251, y % 241, 7));
    for (int i = 0; i < 10000; ++i) {
        auto* shape = new YShape;
        shape->frame[0] = 500 + i % 1000;
        shape->frame[1] = 500 + i / 10;
        shape->frame[2] = 1;
        shape->frame[5] = 1;
        view.GetShapeSet()->Add(shape);
    }
}

void BM_ContentMargins(benchmark::State& state) {
    YStitch view;
    view.CreateImage(kPixels, kPixels, 24);
    if (state.range(0)) Stitch(view);
    for (auto _ : state) {
        const YRect m = YMyWin_GetContentMargins(view);
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations() * kPixels * kPixels);
}
BENCHMARK(BM_ContentMargins)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
