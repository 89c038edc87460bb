// layer: controls
// A large text in a multi-line text editor, as the chart comment takes it:
// pasted from the clipboard (UTF-16 text, as another program offers it) into
// the empty editor, selected whole and copied, deleted, and the paste and the
// deletion undone and redone; each through the command engine and the view
// update. Beside them a copy of the same bytes, the least any of them can do.
#include "sedit_scene.h"

#include "foundation/ystr.h"
#include "window/yclipboard.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using sedit_bench::Words;

struct Scene : sedit_bench::EditorScene {
    Scene() {
        edit.ResetView();
        yplat::headless::PumpMessages();
    }
    // The text on the clipboard as UTF-16, as another program puts it there.
    void Offer(const std::string& text) {
        YClipboard clip;
        clip.Open(&host);
        EmptyClipboard();
        auto* p = static_cast<char16_t*>(clip.AllocData(2 * (text.size() + 1), CF_UNICODETEXT));
        for (size_t i = 0; i < text.size(); ++i)
            p[i] = static_cast<unsigned char>(text[i]);
        p[text.size()] = 0;
        clip.SetData();
    }
    // A command as a key runs it: the command, then the view update.
    void Run(int command) {
        edit.UpdateView(edit.ExecuteCommand(command, false), true);
        yplat::headless::PumpMessages();
    }
    void Empty() {
        edit.ClearText(true);
        yplat::headless::PumpMessages();
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

constexpr int kMB = 1 << 20;

// What each benchmark does before its timed command, and the command.
enum Step { kPaste, kCopy, kDelete, kUndoPaste, kRedoPaste, kUndoDelete, kRedoDelete };

void Prepare(Scene& s, Step step) {
    s.Empty();
    if (step == kPaste) return;
    s.Run(YSEdit::kCmdPaste);
    if (step == kRedoPaste) s.Run(YSEdit::kCmdUndo);
    if (step == kCopy || step >= kUndoDelete) s.Run(YSEdit::kCmdSelectAll);
    if (step >= kUndoDelete) s.Run(YSEdit::kCmdDeleteForward);
    if (step == kRedoDelete) s.Run(YSEdit::kCmdUndo);
    if (step == kDelete) s.Run(YSEdit::kCmdSelectAll);
}

int CommandOf(Step step) {
    switch (step) {
    case kPaste:
        return YSEdit::kCmdPaste;
    case kCopy:
        return YSEdit::kCmdCopy;
    case kDelete:
        return YSEdit::kCmdDeleteForward;
    case kUndoPaste:
    case kUndoDelete:
        return YSEdit::kCmdUndo;
    default:
        return YSEdit::kCmdRedo;
    }
}

void BM_Edit(benchmark::State& state, Step step) {
    Scene& s = TheScene();
    const int bytes = static_cast<int>(state.range(0));
    s.Offer(Words(bytes, state.range(1) != 0));
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(s, step);
        state.ResumeTiming();
        s.Run(CommandOf(step));
    }
    state.counters["rows"] = s.edit.GetLineCount();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bytes", "oneRow"});
    for (int mb : {1, 5})
        b->Args({mb * kMB, 0});
    b->Args({5 * kMB, 1});
    b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_Edit, Paste, kPaste)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Edit, Copy, kCopy)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Edit, Delete, kDelete)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Edit, UndoPaste, kUndoPaste)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Edit, RedoPaste, kRedoPaste)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Edit, UndoDelete, kUndoDelete)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Edit, RedoDelete, kRedoDelete)->Apply(Sizes);

// The same bytes copied: the reference each operation is read against.
void BM_CopyBytes(benchmark::State& state) {
    const std::string text = Words(static_cast<int>(state.range(0)), false);
    std::vector<char> target(text.size());
    for (auto _ : state) {
        std::memcpy(target.data(), text.data(), text.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CopyBytes)->Arg(kMB)->Arg(5 * kMB)->Unit(benchmark::kMillisecond);

} // namespace
