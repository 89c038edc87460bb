// layer: controls
// A click on a 100,000-character row of a multi-line text editor: the pointer
// mapped to a row and column and the caret placed there, scrolled far into the
// row; and mapping a point past the row's end, which walks the whole row.
#include "controls/ysedit.h"
#include "platform/headless.h"
#include "window/ywin.h"
#include "window/ywinapp.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kRowLength = 100000;

class Host : public YWin {};

struct Scene {
    Scene() {
        yplat::headless::Reset();
        app = std::make_unique<YWinApp>();
        host.SetKind(YWin0::kSecondary);
        host.SetInitialRect(0, 0, 899, 499);
        YWinApp_CreateWindow(nullptr, 0, &host);
        host.Show();
        edit.SetMode(YSEdit::kModeMultiLine);
        edit.YWin0::Create({0, 0, 799, 399}, &host, 77);
        std::string text;
        const char* words[] = {"needle ", "thread ", "cross ", "stitch ", "aida ", "floss "};
        for (int i = 0; static_cast<int>(text.size()) < kRowLength; ++i)
            text += words[i % 6];
        text.resize(kRowLength);
        row = edit.lines.RowAt(1);
        row->AssignText(text.c_str());
        edit.lines.Append()->AssignText("second row");
        edit.ResetView();
        edit.LayoutScrollBars();
        yplat::headless::PumpMessages();
    }
    std::unique_ptr<YWinApp> app;
    Host host;
    YSEdit edit;
    YSEditLineData* row = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_ClickFarIntoALongRow(benchmark::State& state) {
    Scene& s = TheScene();
    s.edit.scrollX = -32000;
    const int y = s.edit.topMargin + s.edit.rowHeight / 2;
    int x = 400;
    for (auto _ : state) {
        s.edit.MoveCaretToPoint(x, y);
        benchmark::DoNotOptimize(s.edit.caretColumn);
        x = x == 400 ? 401 : 400;
    }
    state.counters["column"] = s.edit.caretColumn;
}
BENCHMARK(BM_ClickFarIntoALongRow)->Unit(benchmark::kMicrosecond);

void BM_PointPastTheEndOfALongRow(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.edit.PixelToColumn(s.row, 10000000));
}
BENCHMARK(BM_PointPastTheEndOfALongRow)->Unit(benchmark::kMicrosecond);

} // namespace
