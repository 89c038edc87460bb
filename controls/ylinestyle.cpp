/*
 * Draws small previews of line patterns and brush shapes in list cells. Both list classes take
 * over DrawItemText for their pattern column, pass the cell text to a drawing function and leave
 * other columns to YListBox. The drawing functions return false and draw no preview when the text
 * does not parse; the lists ignore that result.
 */
#include "controls/ylinestyle.h"

#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"

#include <algorithm>

namespace {

constexpr unsigned kInk = 60;
constexpr unsigned kPaper = 64;
// Caps the cell size, so a short pattern does not stretch to fill a wide column.
constexpr int kMaxCell = 8;

bool IsDigit(const YChar& c) {
    return c.charset == kCharsetBasic && c.code >= '0' && c.code <= '9';
}

} // namespace

bool YListBox_DrawLinePattern(YDC* dc, int x1, int y1, int x2, int y2, const YStr& pattern) {
    const int n = pattern.Count();
    // Also guards the division by n below.
    if (n < 1) return false;
    const int innerHeight = (y2 - 3) - (y1 + 3) + 1;
    const int innerWidth = (x2 - 3) - (x1 + 3) + 1;
    // Cells are square, sized by the tightest limit. A 100 by 22 area with four characters has 94
    // by 16 inside the margins, so c is min(16, 8, 23) = 8. A pattern with more characters than
    // inner pixels gives 0 and is not drawn.
    const int c = std::min({innerHeight, kMaxCell, innerWidth / n});
    if (c < 1) return false;
    const int top = y1 + 3 + (innerHeight - c) / 2;
    int x = x1 + 3;
    for (int i = 1; i <= n; ++i) {
        const YChar ch = pattern.CharAt(i);
        // Any character other than '1' makes an empty cell.
        const bool on = ch.charset == kCharsetBasic && ch.code == '1';
        const YRect cell{x, top, x + c, top + c};
        YUIColors_UseBrush(dc, on ? kInk : kPaper);
        YDC_FillRect(dc, cell);
        YUIColors_UsePen(dc, kInk);
        YDC_DrawFrame(dc, cell);
        x += c;
    }
    // A paper-coloured frame one pixel outside the row of cells.
    YUIColors_UsePen(dc, kPaper);
    YDC_DrawFrame(dc, {x1 + 2, top - 1, x1 + n * c + 4, top + c + 1});
    return true;
}

bool YListBox_DrawBrushShape(YDC* dc, int x1, int y1, int x2, int y2, const YStr& shape) {
    // The text is a letter and three digits for the size, as in "R012" for 12; further characters
    // are ignored.
    if (shape.Count() < 4) return false;
    const YChar d1 = shape.CharAt(2), d2 = shape.CharAt(3), d3 = shape.CharAt(4);
    if (!IsDigit(d1) || !IsDigit(d2) || !IsDigit(d3)) return false;
    const int s = 100 * static_cast<int>(d1.code - '0') + 10 * static_cast<int>(d2.code - '0') +
                  static_cast<int>(d3.code - '0');
    const YChar letter = shape.CharAt(1);
    if (letter.charset != kCharsetBasic) return false;
    // Centres the shape inside a margin of 4. In a cell from 0 to 29 the inner size is 22, so size
    // 12 starts at 4 + 5 = 9 and the box ends at 22.
    const int top = y1 + 4 + (((y2 - 4) - (y1 + 4) + 1) - s) / 2;
    const int left = x1 + 4 + (((x2 - 4) - (x1 + 4) + 1) - s) / 2;
    const YRect box{left, top, left + s + 1, top + s + 1};
    YUIColors_UsePen(dc, kInk);
    YUIColors_UseBrush(dc, kInk);
    // Letters are case-sensitive. An unknown one returns false with the ink pen and brush already
    // selected.
    switch (letter.code) {
    case 'E':
        YDC_FillEllipse(dc, box);
        return true;
    case 'R':
        YDC_FillRect(dc, box);
        return true;
    case '\\':
        YDC_DrawLine(dc, box.left, box.top, box.right, box.bottom);
        return true;
    case '/':
        YDC_DrawLine(dc, box.left, box.bottom, box.right, box.top);
        return true;
    case '|':
        // The middle is rounded up: size 12 at left 9 puts the line at 16.
        YDC_DrawLine(dc, left + (s + 2) / 2, box.bottom, left + (s + 2) / 2, box.top);
        return true;
    case '-':
        YDC_DrawLine(dc, box.left, top + (s + 2) / 2, box.right, top + (s + 2) / 2);
        return true;
    default:
        return false;
    }
}

YListBox_LineStyle::YListBox_LineStyle() {
    SetPatternColumn(1);
}

void YListBox_LineStyle::DrawItemText(YDC* dc, int column, int x1, int y1, int x2, int y2,
                                      const YSubStr& text, int reserved, YTextStyle* style,
                                      int alignment) {
    if (column != PatternColumn()) {
        YListBox::DrawItemText(dc, column, x1, y1, x2, y2, text, reserved, style, alignment);
        return;
    }
    // The preview replaces the text, so style and alignment have no effect in this column.
    YListBox_DrawLinePattern(dc, x1, y1, x2, y2, YStr(text));
}

YListBox_BrushStyle::YListBox_BrushStyle() {
    SetPatternColumn(1);
    // Sets its own row height, since the shapes are drawn at the size in their text and not scaled
    // to the row.
    SetItemHeight(kItemHeight);
}

void YListBox_BrushStyle::DrawItemText(YDC* dc, int column, int x1, int y1, int x2, int y2,
                                       const YSubStr& text, int reserved, YTextStyle* style,
                                       int alignment) {
    if (column != PatternColumn()) {
        YListBox::DrawItemText(dc, column, x1, y1, x2, y2, text, reserved, style, alignment);
        return;
    }
    YListBox_DrawBrushShape(dc, x1, y1, x2, y2, YStr(text));
}
