// layer: imaging
// Picture import and colour reduction on a generated photo-like 4000 x 3000
// picture: saved as JPEG and PNG beside this program, loaded again and reduced
// to 214 colours (division at level 7, colour picking, mapping onto 214 thread
// colours, nearest-colour replacement), each step on its own.
#include "photo_scene.h"

#include "imaging/yimagefile.h"
#include "imaging/yimagefilter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

YStr Text(const std::string& text) {
    YStr s;
    s.AssignText(text.c_str());
    return s;
}

// Resolves the running program through /proc, so the files land beside it whatever the working
// directory is. This needs Linux, and read_symlink throws if the link cannot be read.
std::string BuildFile(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// The picture, made once.
const YDIB& Photo() {
    // Painted on the first call and never deleted, so the references handed out stay valid until
    // the process ends.
    static YDIB* photo = [] {
        auto* p = new YDIB;
        PaintPhoto(*p, kWidth, kHeight);
        return p;
    }();
    return *photo;
}

// 214 thread-like colours spread over the colour cube.
const YColTableList& ThreadColours() {
    static YColTableList* list = [] {
        auto* l = new YColTableList;
        // The steps are odd, so no channel repeats within 256 entries and all 214 colours differ.
        // Entry 0 is (0, 0, 40) and entry 5, wrapped at 256, is (9, 229, 185).
        for (int i = 0; i < 214; ++i)
            l->AppendColour(RGB(static_cast<BYTE>((i * 53) % 256),
                                static_cast<BYTE>((i * 97) % 256),
                                static_cast<BYTE>((i * 29 + 40) % 256)));
        return l;
    }();
    return *list;
}

void BM_SaveJpeg(benchmark::State& state) {
    // The save takes a non-const pointer. The picture is shared by all the benchmarks here, so a
    // change made to it would alter the input of the later ones.
    YDIB& photo = const_cast<YDIB&>(Photo());
    for (auto _ : state) {
        int status = 0;
        if (!YImageFile_SaveDIB(kImageTypeJpeg, &photo, Text(BuildFile("photo.jpg")), &status))
            state.SkipWithError("save failed");
    }
}

void BM_SavePng(benchmark::State& state) {
    YDIB& photo = const_cast<YDIB&>(Photo());
    for (auto _ : state) {
        int status = 0;
        if (!YImageFile_SaveDIB(kImageTypePng, &photo, Text(BuildFile("photo.png")), &status))
            state.SkipWithError("save failed");
    }
}

// Reads what a save benchmark left on disk. The picture is new in each round, so its allocation
// and release are timed too.
void Load(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        YDIB picture;
        int status = 0;
        if (!YImageFile_LoadDIB(0, &picture, Text(BuildFile(name)), &status))
            state.SkipWithError("load failed (run the save benchmarks first)");
        benchmark::DoNotOptimize(picture.Bits());
    }
}

void BM_LoadJpeg(benchmark::State& state) {
    Load(state, "photo.jpg");
}

void BM_LoadPng(benchmark::State& state) {
    Load(state, "photo.png");
}

void BM_DivC7(benchmark::State& state) {
    for (auto _ : state) {
        YImageFilter_DivC divc;
        YColTableList list;
        divc.Run(Photo(), 7, &list);
        benchmark::DoNotOptimize(list.GetData());
    }
}

// The division's colours, then picking and mapping as the import does.
void BM_PickColAndMap(benchmark::State& state) {
    YImageFilter_DivC divc;
    YColTableList divided;
    // Divided once, before the loop, so the division is not part of this figure.
    divc.Run(Photo(), 7, &divided);
    for (auto _ : state) {
        YColTableList list;
        // Each round works on its own copy, so all rounds start from the same divided colours.
        list.Assign(divided);
        YImageFilter_PickCol pick;
        pick.Run(&list, Photo());
        YColTable_MapToNearest(list, ThreadColours());
        // Several picked colours can land on the same thread colour, so duplicates can only be
        // removed after the mapping.
        YColTable_RemoveDuplicates(list);
        state.counters["colours"] = list.GetCount();
    }
}

void BM_ReplaceC(benchmark::State& state) {
    YDIB target;
    // The copy gives the target the photo's size before timing starts. It is not renewed between
    // rounds, since the source passed in is the photo itself.
    target.CopyFrom(Photo());
    for (auto _ : state) {
        YImageFilter_ReplaceC replace;
        replace.Run(&target, Photo(), ThreadColours());
        benchmark::DoNotOptimize(target.Bits());
    }
}

} // namespace

// Benchmarks run in the order they are registered, so the saves write the files before the loads
// need them. Loads selected on their own depend on files from an earlier run.
BENCHMARK(BM_SaveJpeg)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LoadJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DivC7)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PickColAndMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceC)->Unit(benchmark::kMillisecond)->Iterations(3);
