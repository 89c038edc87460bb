// The editor's selection: its two ends, its kind, the ordered range and the
// text it covers.
#pragma once

#include "controls/ysedit_lines.h"

struct YSEditSelection {
    static constexpr int kKindStream = 1; // characters
    static constexpr int kKindRows = 2;   // whole rows, started in the left margin

    int anchorColumn = 0;
    int anchorRow = 0;
    int endColumn = 0;
    int endRow = 0;
    int kind = kKindStream;
    bool exists = false;

    // Start column, start row, end column, end row (absolute rows), ordered;
    // whole-row selections span from column 1 to past the end row's last
    // character. True when a selection exists and its ends differ.
    bool Range(const YSEditLineList* rows, int out[4]) const;
    // The selected characters of the rows, each row end but the last given as
    // its line-end character; false (out unchanged) when nothing is selected.
    bool RowsText(const YSEditLineList& rows, YStr* out) const;
    // The selected characters of a single-line text.
    bool LineText(const YStr& text, YStr* out) const;
};
