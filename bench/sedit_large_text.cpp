// layer: controls
// A large text in a multi-line text editor, as the chart comment takes it:
// pasted from the clipboard (UTF-16 text, as another program offers it) into
// the empty editor, selected whole and copied, deleted, and the paste and the
// deletion undone and redone; each through the command engine and the view
// update. Beside them a copy of the same bytes, the least any of them can do.
#include "controls/ysedit.h"
#include "foundation/ystr.h"
#include "platform/headless.h"
#include "window/yclipboard.h"
#include "window/ywin.h"
#include "window/ywinapp.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class Host : public YWin {};

// Rows of words ending in CR LF, n bytes in all; with oneRow set, one row.
std::string Text(int n, bool oneRow) {
    const char* words[] = {"needle ", "thread ", "cross ", "stitch ", "aida ", "floss "};
    std::string text;
    text.reserve(static_cast<size_t>(n));
    for (int i = 0; static_cast<int>(text.size()) < n; ++i) {
        text += words[i % 6];
        if (!oneRow && i % 11 == 10) text += "\r\n";
    }
    text.resize(static_cast<size_t>(n));
    return text;
}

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
    std::unique_ptr<YWinApp> app;
    Host host;
    YSEdit edit;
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
    s.Offer(Text(bytes, state.range(1) != 0));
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
    const std::string text = Text(static_cast<int>(state.range(0)), false);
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
