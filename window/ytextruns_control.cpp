/*
 * Makes control codes visible, four of them as arrows and the others as a framed hexadecimal
 * number. ControlRun derives the cell rows and the label font from the metrics left by the text
 * before it, then sets the cells side by side. The cell functions compute the width before they
 * look at the draw flag, so measuring and drawing agree. Pens go through UsePen, which serves both
 * GDI and GDI+.
 */
#include "window/ydraw.h"
#include "window/yfontset.h"
#include "window/yglyph.h"
#include "window/ygraphics.h"
#include "window/ytextruns_internal.h"

#include <algorithm>
#include <cstdio>

namespace yrich {

namespace {

// Stored values are the code plus 0x20, so 0x29 is 0x09, 0x2A is 0x0A and 0x2D is 0x0D.
constexpr std::uint8_t kStoredTab = 0x29;
constexpr std::uint8_t kStoredLineFeed = 0x2A;
constexpr std::uint8_t kStoredReturn = 0x2D;
constexpr std::uint8_t kStoredReturnLineFeed = 0x40;

// Rows are inclusive: height is bottom - top + 1.
struct Cell {
    int top;
    int bottom;
    int height;
};

// The hexadecimal label of a code in a frame; returns the frame's width.
int HexBox(YTextStyle& style, YDC* dc, RunFont& label, int x, int y, const Cell& cell,
           std::uint8_t code, bool draw) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", code);
    int w = 0;
    {
        // This scope has to end before UsePen and the frame, which work on the device context's
        // own GDI+ binding.
        GdiScope gdi(dc);
        label.SelectInto(gdi.Target());
        SIZE size{};
        GetTextExtentPoint32A(gdi.Handle(), digits, 2, &size);
        w = size.cx;
    }
    // Leaves at least 4 columns around the digits: a width of 14 gives 16, which is under 18 and
    // becomes 20, while 24 gives 28 and stays.
    int b = static_cast<int>(w * 1.2);
    if (b < w + 4) b += 4;
    if (!draw) return b;
    UsePen(dc, style.tools, YTextTools::kTextPen);
    YDC_DrawFrame(dc, {x, cell.top, x + b - 1, cell.bottom});
    GdiScope gdi(dc);
    label.SelectInto(gdi.Target());
    TextOutA(gdi.Handle(), x + std::max((b - w) / 2, 1), y, digits, 2);
    return b;
}

int ArrowCell(YTextStyle& style, YDC* dc, int x, const Cell& cell, std::uint8_t stored, bool draw) {
    // A cell 15 rows high gives arrows 7 columns wide and a tab of 21.
    const int half = cell.height / 2;
    const int width = stored == kStoredTab ? 3 * half : half;
    // A cell under two rows high has no width, and its rectangle would end left of its start.
    if (!draw || width <= 0) return width;
    const YRect rect{x, cell.top, x + width - 1, cell.bottom};
    switch (stored) {
    case kStoredTab:
        UsePen(dc, style.tools, YTextTools::kMidPen);
        YDC_DrawSideArrowLines(dc, rect);
        return width;
    case kStoredLineFeed:
        UsePen(dc, style.tools, YTextTools::kBluePen);
        break;
    case kStoredReturn:
        UsePen(dc, style.tools, YTextTools::kRedPen);
        break;
    default:
        UsePen(dc, style.tools, YTextTools::kDarkPen2);
        break;
    }
    YDC_DrawArrowLines(dc, 1, rect);
    return width;
}

bool IsArrow(std::uint8_t stored) {
    return stored == kStoredTab || stored == kStoredLineFeed || stored == kStoredReturn ||
           stored == kStoredReturnLineFeed;
}

} // namespace

void UsePen(YDC* dc, YTextTools* tools, YTextTools::Tool tool) {
    if (!dc || !tools) return;
    if (YGraphics* binding = dc->Graphics()) {
        binding->SetPen(tools->GpPenOf(tool));
        return;
    }
    // The brush slot has no pen, in which case the current pen stays selected.
    if (YPen* pen = tools->Pen(tool)) dc->Select(*pen);
}

int ControlRun(YTextStyle& style, YDC* dc, int x, int y, const std::uint8_t* bytes, int count,
               bool draw) {
    // Must come before the cells are drawn, because it puts the text pen back into a GDI+ binding.
    if (!style.EnsureTools()) return 0;
    const int ascent = style.metrics.ascent;
    const int height = ascent + style.metrics.descent;
    // Covers the same rows as the text: baseline 50, ascent 12 and descent 3 give rows 38 to 52.
    const Cell cell{y - ascent, y - ascent + height - 1, height};
    LOGFONTW lf;
    YLogFont_Init(&lf);
    YStr face;
    if (style.customFontSet)
        style.customFontSet->FaceFor(kCharsetBasic, face);
    else
        YFontSets_FaceFor(style.fontSetIndex, kCharsetBasic, face);
    YLogFont_SetFace(face, &lf);
    // A height of 16 gives 12. The lower limit of 1 avoids 0, which GDI takes as a request for its
    // default height.
    lf.lfHeight = -std::max(1, static_cast<int>(height * 0.8));
    RunFont label;
    label.Make(lf);
    int width = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t stored = bytes[i];
        if (IsArrow(stored))
            width += ArrowCell(style, dc, x + width, cell, stored, draw);
        else
            width += HexBox(style, dc, label, x + width, y, cell,
                            static_cast<std::uint8_t>(stored - 0x20), draw);
    }
    return width;
}

} // namespace yrich
