// layer: imaging
// Dragging a filled ellipse across a 1920 x 1080 editing view of a 4000 x 4000
// picture (D 24, A 8, B 8, cell 1) at zooms 1 and 8: one pointer move each,
// with the preview of the new shape and the repaint of the old one.
#include "editview_desktop.h"
#include "imaging/ypbox.h"

#include <benchmark/benchmark.h>

namespace {

using namespace editview_bench;

struct Scene {
    Scene() {
        view.Create(kViewRect, &desktop.host, 77);
        view.Setup(0);
        view.SetExtraPlanes(8);
        view.ResizeBackBuffer();
        view.CreateImage(kSide, kSide, 24);
        YADIB* set = view.GetEditImage();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                set->D()->SetPixel24(x, y,
                                     0x102030u * static_cast<COLORREF>((x / 82 + y / 58) % 7));
        view.ImageReplaced(true);
        yplat::headless::PumpMessages();
    }
    Desktop desktop;
    YPBox view;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

YMouseEvent Event(int x, int y, int button, std::uint16_t held) {
    YMouseEvent e;
    e.x = x;
    e.y = y;
    e.buttons = held;
    e.SetEventButton(button);
    return e;
}

void BM_DragFilledEllipse(benchmark::State& state) {
    Scene& s = TheScene();
    YPBox& v = s.view;
    const int zoom = static_cast<int>(state.range(0));
    v.SetZoom(zoom);
    v.SetTool(YPBox::kToolEllipseFill, 0);
    v.LayoutView();
    const int x0 = v.origin.x + 4, y0 = v.origin.y + 4;
    v.OnButtonDown(Event(x0, y0, YMouseEvent::kEventLeft, YMouseEvent::kLeft));
    int step = 0;
    for (auto _ : state) {
        const int d = 200 + 8 * (step++ % 180);
        v.OnMouseMove(Event(x0 + d, y0 + d / 2, YMouseEvent::kNone, YMouseEvent::kLeft));
        benchmark::ClobberMemory();
    }
    const YRect shape = v.SelectionCells();
    state.counters["shape_w"] = shape.right - shape.left + 1;
    v.EndToolOperation(v.tool);
    v.OnButtonUp(Event(x0, y0, YMouseEvent::kEventLeft, 0));
    state.counters["zoom"] = zoom;
}
BENCHMARK(BM_DragFilledEllipse)->ArgName("zoom")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace
