// layer: chart
// What the chart benchmarks fill their charts with: thread colours with their
// marks, and the dice that places them.
#pragma once

#include "chart/ystitch_marks.h"

#include <cstdint>
#include <vector>

// `count` thread colours, each given its default mark in the table.
inline std::vector<COLORREF> AddChartColours(YStitch_MarkTable& table, int count) {
    std::vector<COLORREF> colours;
    for (int n = 0; n < count; ++n) {
        const COLORREF c = RGB((n * 53) % 256, (n * 97) % 256, (n * 151) % 256);
        YChar mark;
        int entry = 0;
        table.AssignDefaultMark(c, mark, entry);
        colours.push_back(c);
    }
    return colours;
}

// The same throws in every run.
struct ChartDice {
    int operator()(int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
    }
    std::uint32_t state = 5004;
};
