// Text lists that draw one column as a small picture described by the
// field's text: a line pattern of '1' and '0' cells, or a brush tip given as
// a shape letter and a three-digit size.
#pragma once

#include "controls/ylistbox.h"

// A pattern's cells in a field; false (nothing drawn) for an empty pattern
// or a field too narrow for one pixel per cell.
bool YListBox_DrawLinePattern(YDC* dc, int x1, int y1, int x2, int y2, const YStr& pattern);
// A brush tip in a field; false (nothing drawn) for a text shorter than four
// characters, a size that is not three digits or an unknown shape letter.
bool YListBox_DrawBrushShape(YDC* dc, int x1, int y1, int x2, int y2, const YStr& shape);

class YListBox_LineStyle : public YListBox {
public:
    YListBox_LineStyle();
    void DrawItemText(YDC* dc, int column, int x1, int y1, int x2, int y2, const YSubStr& text,
                      int reserved, YTextStyle* style, int alignment) override; // 136
};

class YListBox_BrushStyle : public YListBox {
public:
    static constexpr int kItemHeight = 25;

    YListBox_BrushStyle();
    void DrawItemText(YDC* dc, int column, int x1, int y1, int x2, int y2, const YSubStr& text,
                      int reserved, YTextStyle* style, int alignment) override; // 136
};
