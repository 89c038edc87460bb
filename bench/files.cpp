// layer: foundation
#include "foundation/yfile.h"
#include "foundation/ypath.h"
#include "foundation/ytempfile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Reads a 4 MB file of 80-byte CR LF lines through the 16 KB buffer.
void BM_ReadLines(benchmark::State& state) {
    // The temporary file gives a path the benchmark may write to; its handle is then reused for
    // every open below.
    YStr path;
    YFile file;
    YStr prefix;
    if (!YFile_CreateTemp(path, file, prefix, nullptr)) {
        state.SkipWithError("no temporary file");
        return;
    }
    YStr line;
    // 78 characters and the two line-end bytes make 80.
    line.SetText(std::string(78, 'x').c_str(), false);
    file.OpenMode("c", path);
    // The division drops its remainder: 52,428 lines make 4,194,240 bytes, 64 short of the 4 MB
    // counted per round below.
    for (int i = 0; i < 4 * 1024 * 1024 / 80; ++i)
        file.WriteLine(line);
    file.Close();
    for (auto _ : state) {
        file.OpenMode("r", path);
        int lines = 0;
        YStr read;
        while (file.ReadLineDefault(read) >= 0)
            ++lines;
        file.Close();
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * 4 * 1024 * 1024);
    YFile_Delete(path);
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

} // namespace
