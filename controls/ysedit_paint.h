// One paint of a text editor: the status strip, then the rows in an
// off-screen bitmap with their selection runs, line-end marks, end marker,
// margins and gutter, copied to the window in one blit.
#pragma once

#include "controls/ysedit.h"

#include <cstdint>

class YMemDC;

class YSEditPainter {
public:
    YSEditPainter(YSEdit* edit, YDC* dc, const YSEdit::PaintRequest& request);
    void Run();

private:
    struct Row {
        const YSEditLineData* record = nullptr;
        YSubStr text;
        int kind = 0;
    };
    // Selected columns [from, to) of a row; lineEnd when its row end is selected too.
    struct Selected {
        int from = 1;
        int to = 1;
        bool lineEnd = false;
    };

    void PaintTopStrip();
    void PaintRows();
    bool TakeRow(const YListIter& walk, Row* out);
    // Paints (or only measures) the row at y; true when it was the last row.
    bool PaintRow(const Row& row, int v, int y);
    Selected SelectionOf(const Row& row, int absRow) const;
    void PaintRuns(const Row& row, const Selected& sel, const YRect& rowRect, int baseline);
    void PaintRun(const Row& row, int from, int to, bool selected, const YRect& rowRect,
                  int baseline);
    // A multi-line row too long to be laid out whole at each paint.
    bool IsLong(const Row& row) const;
    // The run's text from x on, over its background.
    void PaintPart(const YSubStr& run, int x, bool selected, const YRect& area,
                   const YRect& rowRect, int baseline);
    void PaintLineEnd(const Row& row, bool selected, int w, const YRect& rowRect, int baseline);
    int PaintEndMarker(int w, const YRect& rowRect, int baseline);
    void PaintRowFrames(int absRow, int y);
    void PaintMargins(int bottom);
    void PaintGutter();
    int Width(const YSubStr& text);

    YSEdit* e_;
    YDC* dc_;
    YSEdit::PaintRequest request_;
    bool all_ = false;
    bool statusOnly_ = false;
    YBrush* background_ = nullptr;
    COLORREF textColour_ = 0;
    int inset_ = 0;
    YMemDC* mem_ = nullptr;
    YTextStyle* style_ = nullptr;
    bool hasSelection_ = false;
    int range_[4] = {};
    int x0_ = 0;
    int right_ = 0;
    int endY_ = 0;
};

// The characters the painters of this thread have laid out, to measure or to
// draw them: a test bounds a paint's work on a long row with it.
std::uint64_t YSEditPaint_LaidOutCharacters();
