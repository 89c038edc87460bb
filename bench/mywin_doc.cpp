// layer: app
// Open and Save of a full 2000 x 2000 stitch chart through the main window made
// as start-up makes it (headless, one core), beside the document codec's own
// read and write of the same document; and the main window's steps of an open
// that can be run alone: the colour-table sync and the refresh after a load.
#include "app/ymyapp.h"
#include "app/ymywin.h"
#include "chart/ychartdoc.h"
#include "foundation/yapppaths.h"
#include "foundation/yservices.h"
#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "window/ywinapp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kSide = 4000; // pixels, 2 x 2 a stitch
constexpr int kColours = 200;
constexpr int kBackStitches = 10000;

YStr Text(const std::string& s) {
    YStr out;
    out.AssignText(s.c_str());
    return out;
}

// One folder for every run, emptied when the program starts and when it ends.
std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / "bench_mywin_doc";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / "bench_mywin_doc",
                                        ignored);
        });
        return dir;
    }();
    return folder;
}

YStr PathOf(const char* name) {
    return Text((Folder() / name).string());
}

std::uint32_t Colour(int index) {
    return static_cast<std::uint32_t>((index * 2654435761u) & 0xFFFFFF);
}

// The chart of the codec's benchmark: 200 colours, a partial stitch in a cell
// of seven, 10,000 back stitches and a 100 KB comment.
void MakeChart(YChartDocData& data) {
    data.Reset();
    data.info.width = data.info.height = kSide / 2;
    data.info.cloth.countX = data.info.cloth.countY = 14.0f;
    for (int i = 0; i < kColours; ++i) {
        YChartDoc_ColorRow row;
        row.color = Colour(i);
        row.mark = YChar{static_cast<std::uint32_t>('!' + i % 90), kCharsetBasic};
        row.threadName.AssignText(("thread " + std::to_string(i)).c_str());
        row.entry = i + 1;
        data.colors.push_back(std::move(row));
    }
    data.planes.Create(24, 8, 8, kSide, kSide);
    for (int sy = 0; sy < kSide / 2; ++sy)
        for (int sx = 0; sx < kSide / 2; ++sx) {
            const unsigned noise =
                (static_cast<unsigned>(sx) * 73856093u) ^ (static_cast<unsigned>(sy) * 19349663u);
            const int index = ((sx / 6 + sy / 9) * 7 + static_cast<int>(noise % 3)) % kColours;
            const int kind = noise % 7 == 0 ? static_cast<int>(1 + noise / 7 % 4) : 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int x = 2 * sx + dx, y = 2 * sy + dy;
                    data.planes.D()->SetPixel24(x, y, Colour(index));
                    data.planes.A()->SetPixel(x, y, static_cast<std::uint32_t>(index + 1));
                    data.planes.B()->SetPixel(x, y, static_cast<std::uint32_t>(kind));
                }
        }
    for (int i = 0; i < kBackStitches; ++i) {
        double frame[6];
        const double x = (i * 37) % kSide * 100.0, y = (i * 91) % kSide * 100.0;
        YShapeFrame_FromRect(x, y, x + 200, y + 200, frame);
        auto* line = new YShape;
        line->Reset(YShape::kLine, frame);
        line->applicationKind = 1;
        line->colour = Colour(i % kColours);
        data.backStitches.Add(line);
    }
    std::string comment = "$VIRUV/YSTR_TEXT /002\r\n$BODY(YSTR_TEXT)\r\n";
    while (comment.size() < 100000)
        comment += "A long comment about the chart, its threads and how to stitch it.\r\n";
    data.comment.Assign(static_cast<int>(comment.size()), comment.data(), false);
    data.hasComment = true;
}

// The headless desktop, a settings folder of its own, the main window of
// start-up and the chart document written once.
struct Desktop {
    Desktop() {
        setenv("XDG_CONFIG_HOME", (Folder() / "config").c_str(), 1);
        yplat::headless::Reset();
        app.reset(static_cast<YMyApp*>(YMyApp_Make()));
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        YAppPaths_Init(YStr());
        YSetUILanguage(kUILanguageEnglish);
        YMyWin::SetProgramFolder(Text(Y_PROGRAM_DIR "/"));
        app->InitInstance();
        win = static_cast<YMyWin*>(YWinApp_MainFrame());
        MakeChart(chart);
        int code = 0;
        std::uint32_t error = 0;
        YChartDoc_Write(PathOf("chart.qxe"), chart, code, error);
    }
    std::unique_ptr<YMyApp> app;
    YMyWin* win = nullptr;
    YChartDocData chart;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

// The codec alone: the document into a record.
void BM_CodecRead(benchmark::State& state) {
    const YStr path = PathOf("chart.qxe");
    TheDesktop();
    for (auto _ : state) {
        YChartDocData back;
        YStr errors;
        int code = 0;
        if (YChartDoc_Read(path, back, errors, code) != YChartDocRead::kRead)
            state.SkipWithError("not read");
    }
}
BENCHMARK(BM_CodecRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// Open through the main window: the codec's read and everything the window takes.
void BM_OpenChart(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    const YStr path = PathOf("chart.qxe");
    for (auto _ : state)
        if (!desktop.win->LoadChart(path)) state.SkipWithError("not opened");
}
BENCHMARK(BM_OpenChart)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two steps of the open on the chart opened: the colour indices against the
// table, and the refresh (zoom, list sort, recount, document state, undo bases).
void BM_OpenStep_SyncColorTable(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.win->LoadChart(PathOf("chart.qxe"));
    for (auto _ : state)
        desktop.win->SyncColorTable();
}
BENCHMARK(BM_OpenStep_SyncColorTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenStep_RefreshAfterLoad(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.win->LoadChart(PathOf("chart.qxe"));
    for (auto _ : state)
        desktop.win->RefreshAfterLoad(true, true, false);
}
BENCHMARK(BM_OpenStep_RefreshAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The codec alone: the record into a new document beside the old.
void BM_CodecWrite(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    const YStr path = PathOf("codec.qxe");
    for (auto _ : state) {
        int code = 0;
        std::uint32_t error = 0;
        if (!YChartDoc_Write(path, desktop.chart, code, error)) state.SkipWithError("not written");
    }
}
BENCHMARK(BM_CodecWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Save through the main window: recount, sort, the comment's file, the record
// filled (the planes lent), the codec's write and the window's after-save.
void BM_SaveChart(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.win->LoadChart(PathOf("chart.qxe"));
    desktop.win->chartPath = PathOf("saved.qxe");
    for (auto _ : state)
        if (!desktop.win->SaveChart()) state.SkipWithError("not saved");
}
BENCHMARK(BM_SaveChart)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
