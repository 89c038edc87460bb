// layer: imaging
// 2,000 thread lines of 10 to 100 pixels over a 1000 x 800 view: plain, patterned
// (types 1 to 12 in turn), dashed and shaded, with GDI (argument 0) and with
// bound GDI+ graphics (argument 1).
#include "imaging/ypatline.h"
#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Times four line-drawing functions over the same list of random segments, so their figures can be
// compared. Each benchmark builds a Scene, which owns a memory DC with a bitmap of the view's size
// and, for argument 1, a GDI+ graphics made on that DC. Scene::Run makes the segments before the
// clock starts and hands them one by one to the benchmark's lambda, which sees only the YDC and so
// is the same code for both arguments.
constexpr int kViewW = 1000;
constexpr int kViewH = 800;
constexpr int kLines = 2000;

struct Segment {
    int x0, y0, x1, y1;
    COLORREF colour;
};

std::vector<Segment> MakeLines() {
    // The fixed seed repeats the same segments in every run and for both arguments.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat with short periods, so the lowest eight are
        // dropped before the remainder is taken.
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    std::vector<Segment> lines;
    for (int i = 0; i < kLines; ++i) {
        const int x = next(kViewW), y = next(kViewH);
        const double angle = next(360) * 3.14159265358979 / 180.0;
        // next(91) gives 0 to 90, hence lengths of 10 to 100. The casts below cut towards zero:
        // length 50 at 45 degrees ends 35 pixels right and 35 down. An end point may fall outside
        // the view, even at negative coordinates, so clipping is part of the work.
        const int length = 10 + next(91);
        lines.push_back({x, y, x + static_cast<int>(length * std::cos(angle)),
                         y + static_cast<int>(length * std::sin(angle)),
                         RGB(next(256), next(256), next(256))});
    }
    return lines;
}

struct Scene {
    explicit Scene(bool gdiPlus) {
        yplat::headless::Reset();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        YClientDC screen(nullptr);
        dc.CreateCompatible(&screen);
        bitmap.CreateCompatible(&screen, kViewW, kViewH);
        dc.Select(bitmap);
        dc.SetExtraObject(&bitmap);
        dc.Select(pen);
        if (gdiPlus) {
            // Same width and colour as the GDI pen selected above, so both arguments draw
            // comparable lines.
            GdipCreatePen1(0xFF000000, 2, Gdiplus::UnitWorld, &gpPen);
            graphics = std::make_unique<YGraphics>(&dc);
            graphics->SetPen(gpPen);
        }
    }
    ~Scene() {
        // The order matters: the graphics goes before the pen set in it and the DC it was made on,
        // the DC lets go of bitmap and pen before the members are destroyed, and GDI+ shuts down
        // after its last object is gone.
        graphics.reset();
        if (gpPen) GdipDeletePen(gpPen);
        dc.DeselectAll(false);
        Gdiplus::GdiplusShutdown(token);
    }
    void Run(benchmark::State& state, const std::function<void(YDC*, const Segment&, int)>& draw) {
        const std::vector<Segment> lines = MakeLines();
        for (auto _ : state) {
            for (int i = 0; i < kLines; ++i)
                draw(&dc, lines[i], i);
            // Inside the timed loop, so that drawing GDI+ has batched is pushed out in the pass
            // that issued it and not carried into the next.
            if (graphics) GdipFlush(graphics->Native(), Gdiplus::FlushIntentionFlush);
        }
        state.SetItemsProcessed(state.iterations() * kLines);
    }

    ULONG_PTR token = 0;
    YBitmap bitmap;
    YMemDC dc;
    YPen pen{2, RGB(0, 0, 0)};
    // Stays null for argument 0, as does the graphics; the destructor and Run test for that.
    GpPen* gpPen = nullptr;
    std::unique_ptr<YGraphics> graphics;
};

void BM_PlainLines(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    scene.Run(state,
              [](YDC* dc, const Segment& s, int) { YDC_DrawLine(dc, s.x0, s.y0, s.x1, s.y1); });
}
BENCHMARK(BM_PlainLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PatternLines(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    scene.Run(state, [](YDC* dc, const Segment& s, int i) {
        // The type follows the segment's position in the list: 0 takes type 1, 11 takes type 12,
        // and 12 starts again at 1.
        YDC_DrawPatternLine(dc, s.colour, 1 + i % 12, 8.0, s.x0, s.y0, s.x1, s.y1, 6.0);
    });
}
BENCHMARK(BM_PatternLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DashLines(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    scene.Run(state, [](YDC* dc, const Segment& s, int) {
        YDC_DrawDashLine(dc, 0x3, 4, s.x0, s.y0, s.x1, s.y1, 2.0);
    });
}
BENCHMARK(BM_DashLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ShadedLines(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    scene.Run(state, [](YDC* dc, const Segment& s, int) {
        YDC_DrawShadedLine(dc, s.colour, s.x0, s.y0, s.x1, s.y1);
    });
}
BENCHMARK(BM_ShadedLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
