// layer: chart
// Writing and reading a full 2000 x 2000 stitch chart document: 200 colours,
// partial stitches in a cell of seven, 10,000 back stitches and a 100 KB
// comment; beside them zlib's own compress (at the PNG writer's level 3) and
// inflate of the same plane bytes, the document's size and the peak memory
// beyond the chart.
#include "chartdoc_scene.h"

#include "chart/ychartdoc.h"
#include "platform/wingzip.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPngLevel = 3;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / "bench_chartdoc";
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return folder;
}

YStr PathOf(const char* name) {
    YStr s;
    s.AssignText((Folder() / name).string().c_str());
    return s;
}

// Kilobytes of the process's resident memory (now, or its peak since the reset).
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

YChartDocData& Chart() {
    static YChartDocData* data = [] {
        auto* d = new YChartDocData;
        chartdoc_bench::MakeChart(*d);
        return d;
    }();
    return *data;
}

// One plane's pixel bytes.
std::vector<std::uint8_t> BytesOf(const YDIB& plane) {
    const int rowBytes = plane.Width() * plane.BitsPerPixel() / 8;
    std::vector<std::uint8_t> out;
    for (int y = 0; y < plane.Height(); ++y)
        out.insert(out.end(), plane.RowBits(y), plane.RowBits(y) + rowBytes);
    return out;
}

// The planes' pixel bytes, D then A then B.
const std::vector<std::uint8_t>& PlaneBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        for (int p = 0; p < YADIB::kPlaneCount; ++p) {
            const std::vector<std::uint8_t> plane = BytesOf(*Chart().planes.Plane(p));
            out.insert(out.end(), plane.begin(), plane.end());
        }
        return out;
    }();
    return bytes;
}

void BM_WriteChart(benchmark::State& state) {
    YChartDocData& data = Chart();
    const YStr path = PathOf("chart.qxe");
    long peak = 0;
    for (auto _ : state) {
        std::filesystem::remove(Folder() / "chart.qxe");
        std::filesystem::remove(Folder() / "chart.qxe.bak");
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        int code = 0;
        std::uint32_t error = 0;
        if (!YChartDoc_Write(path, data, code, error)) state.SkipWithError("not written");
        peak = std::max(peak, StatusKb("VmHWM:") - before);
    }
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(Folder() / "chart.qxe")) / 1e6;
    state.counters["peak_beyond_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_WriteChart)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadChart(benchmark::State& state) {
    {
        int code = 0;
        std::uint32_t error = 0;
        YChartDoc_Write(PathOf("read.qxe"), Chart(), code, error);
    }
    const YStr path = PathOf("read.qxe");
    long peak = 0;
    for (auto _ : state) {
        YChartDocData back;
        YStr errors;
        int code = 0;
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        if (YChartDoc_Read(path, back, errors, code) != YChartDocRead::kRead)
            state.SkipWithError("not read");
        // Beyond the chart just read: its three planes.
        long planes = 0;
        for (int p = 0; p < YADIB::kPlaneCount; ++p)
            planes += static_cast<long>(back.planes.Plane(p)->StorageSize() / 1024);
        peak = std::max(peak, StatusKb("VmHWM:") - before - planes);
    }
    state.counters["peak_beyond_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_ReadChart)->Apply(chartdoc_bench::Rounds);

void BM_ZlibCompressPlanes(benchmark::State& state) {
    const std::vector<std::uint8_t>& in = PlaneBytes();
    std::vector<std::uint8_t> out(ZlibCompressBound(in.size()));
    for (auto _ : state) {
        unsigned long size = out.size();
        if (ZlibCompress(out.data(), &size, in.data(), in.size(), kPngLevel) != 0)
            state.SkipWithError("not compressed");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ZlibCompressPlanes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each plane's bytes compressed alone, as its picture entry holds them.
struct PackedPlane {
    int bits = 0;
    std::vector<std::uint8_t> bytes;
};

const std::vector<PackedPlane>& PackedPlanes() {
    static const std::vector<PackedPlane> planes = [] {
        std::vector<PackedPlane> out;
        for (int p = 0; p < YADIB::kPlaneCount; ++p) {
            const YDIB& plane = *Chart().planes.Plane(p);
            const std::vector<std::uint8_t> raw = BytesOf(plane);
            PackedPlane packed{plane.BitsPerPixel(),
                               std::vector<std::uint8_t>(ZlibCompressBound(raw.size()))};
            unsigned long size = packed.bytes.size();
            ZlibCompress(packed.bytes.data(), &size, raw.data(), raw.size(), kPngLevel);
            packed.bytes.resize(size);
            out.push_back(std::move(packed));
        }
        return out;
    }();
    return planes;
}

// The reference of a read: the same bytes inflated into planes made afresh
// each round as the reader makes its own (and freed at its end), so that both
// pay for new memory alike.
void BM_ZlibInflatePlanes(benchmark::State& state) {
    const std::vector<PackedPlane>& packed = PackedPlanes();
    for (auto _ : state) {
        YDIB planes[YADIB::kPlaneCount];
        for (int p = 0; p < YADIB::kPlaneCount; ++p) {
            YDIB& plane = planes[p];
            if (!plane.CreateScreen(packed[p].bits, chartdoc_bench::kSide, chartdoc_bench::kSide))
                state.SkipWithError("no plane");
            unsigned long size = static_cast<unsigned long>(plane.Stride()) * chartdoc_bench::kSide;
            if (ZlibUncompress(plane.Bits(), &size, packed[p].bytes.data(),
                               packed[p].bytes.size()) != 0)
                state.SkipWithError("not inflated");
            benchmark::DoNotOptimize(plane.Bits());
        }
    }
}
BENCHMARK(BM_ZlibInflatePlanes)->Apply(chartdoc_bench::Rounds);

} // namespace
