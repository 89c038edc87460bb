// layer: chart
// The chart document of the document benchmarks: 2000 x 2000 stitches in 200
// colours, a partial stitch in a cell of seven, 10,000 back stitches and a
// 100 KB comment.
#pragma once

#include "chart/ychartdoc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace chartdoc_bench {

// Five rounds of one iteration each, reported as their least, median and mean.
inline void Rounds(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->DisplayAggregatesOnly(true);
}

constexpr int kSide = 4000; // pixels, 2 x 2 a stitch
constexpr int kColours = 200;
constexpr int kBackStitches = 10000;

inline std::uint32_t Colour(int index) {
    return static_cast<std::uint32_t>((index * 2654435761u) & 0xFFFFFF);
}

// The chart, or one of the same kind with another side in pixels.
inline void MakeChart(YChartDocData& data, int side = kSide) {
    data.Reset();
    data.info.width = data.info.height = side / 2;
    data.info.cloth.countX = data.info.cloth.countY = 14.0f;
    for (int i = 0; i < kColours; ++i) {
        YChartDoc_ColorRow row;
        row.color = Colour(i);
        row.mark = YChar{static_cast<std::uint32_t>('!' + i % 90), kCharsetBasic};
        row.threadName.AssignText(("thread " + std::to_string(i)).c_str());
        row.entry = i + 1;
        data.colors.push_back(std::move(row));
    }
    data.planes.Create(24, 8, 8, side, side);
    for (int sy = 0; sy < side / 2; ++sy)
        for (int sx = 0; sx < side / 2; ++sx) {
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
        const double x = (i * 37) % side * 100.0, y = (i * 91) % side * 100.0;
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

} // namespace chartdoc_bench
