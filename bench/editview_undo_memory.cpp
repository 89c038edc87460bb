// layer: imaging
// Memory of the undo history on the 4000 x 4000 chart (D 24, A 8, B 8 = 80 MB
// raw): 25 tool edits, then 25 whole-picture colour replacements, each
// recorded; the bytes the undo and redo lists hold (each packed block once)
// and the process's resident peak beyond what it held with the picture and its
// kept copy before the first edit. Run once, in a program of its own, so that
// the peak is this run's.
#include "editview_chart.h"
#include "imaging/yvaritem_yadib.h"
#include "platform/winprocess.h"

#include <benchmark/benchmark.h>

namespace {

using namespace editview_bench;

constexpr double kRawBytes = 5.0 * kSide * kSide;
constexpr double kMB = 1e6;

PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS m{};
    GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof(m));
    return m;
}

// Every snapshot's own bytes, shared blocks counted at each item.
double ListedBytes(const YDBase& v) {
    double n = 0;
    for (const YVarItemList* list : {&v.undoList, &v.redoList})
        for (YListNode* node = list->GetHead(); node; node = node->next)
            n += static_cast<double>(static_cast<const YVarItem_YADIB*>(node->item)->PackedBytes());
    return n;
}

void BM_UndoMemory(benchmark::State& state) {
    Scene scene;
    YPBoxV& v = scene.view;
    v.SetZoom(1);
    v.LayoutView();
    const PROCESS_MEMORY_COUNTERS start = Memory();
    double toolBytes = 0;
    for (auto _ : state) {
        v.ResetUndo();
        v.SetTool(YPBox::kToolBoxFill, 0);
        for (int i = 0; i < 25; ++i) {
            NextColour(v, i);
            const int x = 100 + 40 * i;
            Press(v, x, 200);
            Move(v, x + 98, 298);
            Release(v, x + 98, 298);
        }
        toolBytes = static_cast<double>(v.UndoBytes());
        v.ResetUndo();
        for (int i = 0; i < 25; ++i) {
            v.BeginImageChange(false);
            YADIB_ReplaceValue(v.GetEditImage(), kColours[1 + i % 2], kColours[2 - i % 2], false);
            v.EndImageChange();
        }
    }
    const PROCESS_MEMORY_COUNTERS end = Memory();
    const double held = static_cast<double>(v.UndoBytes());
    state.counters["tool_edits_KB"] = toolBytes / 1e3;
    state.counters["replacements_MB"] = held / kMB;
    state.counters["replacements_pct_raw"] = 100.0 * held / kRawBytes;
    state.counters["unshared_pct_raw"] = 100.0 * ListedBytes(v) / kRawBytes;
    state.counters["peak_beyond_MB"] = static_cast<double>(end.PeakWorkingSetSize) / kMB -
                                       static_cast<double>(start.WorkingSetSize) / kMB;
    state.counters["picture_and_copy_MB"] = 2 * kRawBytes / kMB;
}
BENCHMARK(BM_UndoMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
