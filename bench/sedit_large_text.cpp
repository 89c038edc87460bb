// layer: controls
// A large text in a multi-line text editor, as the chart comment takes it:
// pasted from the clipboard (UTF-16 text, as another program offers it) into
// the empty editor, selected whole and copied, deleted, and the paste and the
// deletion undone and redone; each through the command engine and the view
// update. Beside them a copy of the same bytes, the least any of them can do.
// Each command at 1 MB and 4 MB: a command whose time grows far more than
// fourfold (sixteenfold, when it walks the rows quadratically) fails the run.
#include "sedit_scene.h"

#include "foundation/ystr.h"
#include "window/yclipboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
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

// The sizes compared; the larger is kGrowth times the smaller.
constexpr int kSmall = kMB;
constexpr int kGrowth = 4;

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bytes", "oneRow"});
    for (int oneRow : {0, 1})
        for (int bytes : {kSmall, kGrowth * kSmall})
            b->Args({bytes, oneRow});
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

// The console's report, keeping each BM_Edit run's CPU time by its name.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                seconds_[run.benchmark_name()] = run.GetAdjustedCPUTime() / 1e3;
    }

    // Each command's time at the larger size against the smaller; false when
    // one grew far beyond linear. Below a few milliseconds the clock decides.
    bool GrowthIsLinear() const {
        constexpr double kFarOff = 10; // linear: about 4; quadratic: about 16
        constexpr double kNoise = 0.02;
        const std::string small = "/bytes:" + std::to_string(kSmall) + "/";
        const std::string large = "/bytes:" + std::to_string(kGrowth * kSmall) + "/";
        bool linear = true;
        for (const auto& [name, seconds] : seconds_) {
            const size_t at = name.find(small);
            if (name.rfind("BM_Edit/", 0) != 0 || at == std::string::npos) continue;
            const std::string other = name.substr(0, at) + large + name.substr(at + small.size());
            const auto found = seconds_.find(other);
            if (found == seconds_.end()) continue;
            const double ratio = found->second / std::max(seconds, 1e-6);
            const bool ok = found->second <= kFarOff * seconds + kNoise;
            std::printf("%s: %.1f times the time at %d times the size%s\n", other.c_str(), ratio,
                        kGrowth, ok ? "" : " -- FAILED, far beyond linear");
            linear = linear && ok;
        }
        return linear;
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.GrowthIsLinear() ? 0 : 1;
}
