// layer: datagen
// Generating the program data file from resources/data/ (target: under 2 s).
#include "tools/datagen/ydatagen.h"
#include "ytest_paths.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Times a full generator run from the source tree's data folder into a randomly named path under
// the system's temporary directory, which is removed after the last iteration.
const fs::path kSources = ytest::SourceDir() / "resources" / "data";

void BM_DataFile_Generate(benchmark::State& state) {
    const fs::path out =
        fs::temp_directory_path() / ("bench_datagen_" + std::to_string(std::random_device{}()));
    for (auto _ : state)
        YDataGen_Run(kSources, out);
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    fs::remove_all(out, ignored);
}
BENCHMARK(BM_DataFile_Generate)->Unit(benchmark::kMillisecond);

} // namespace
