// layer: platform
// Presenting a full 1920 x 1080 frame through the X11 back end, to the server
// and back (XSync); skipped without a display.
#include "platform/backend.h"
#include "platform/windisplay.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_PresentFullFrame(benchmark::State& state) {
    static const bool display = std::getenv("DISPLAY") && yplat::InstallDisplayBackend();
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    yplat::Backend& backend = yplat::CurrentBackend();
    const RECT rect{0, 0, 1920, 1080};
    const int native = backend.CreateNative(yplat::NativeKind::TopLevel, rect);
    backend.ConfigureNative(native, rect, true);
    auto surface = yplat::Surface::Create(1920, 1080);
    std::uint32_t shade = 0;
    for (auto _ : state) {
        for (int y = 0; y < 1080; y += 8)
            surface->Row(y)[y] = ++shade;
        backend.Present(native, *surface, rect);
        backend.Sync();
    }
    backend.DestroyNative(native);
}
BENCHMARK(BM_PresentFullFrame)->Unit(benchmark::kMillisecond);

} // namespace
