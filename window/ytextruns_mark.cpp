/*
 * Sets mark glyphs in square cells that stand on the baseline and take their size from the metrics
 * of the text before them. The mark font is resized for each run, since it can be shared between
 * styles and the text height can change between runs.
 */
#include "window/ygraphics.h"
#include "window/ymarkfont.h"
#include "window/ytextruns_internal.h"

namespace yrich {

namespace {

// The glyph cell of the current text: ascent less internal leading, made odd.
int CellSize(const YTextStyle& style) {
    // An odd size has a middle pixel: 11 stays 11, 12 becomes 13.
    int c = style.metrics.ascent - style.metrics.internalLeading;
    if (c % 2 == 0) ++c;
    return c;
}

int Inset(int cell) {
    const int v = static_cast<int>(cell * 0.15);
    // The inset jumps from 2 to 4: a cell of 21 gives 3 and so 2, a cell of 27 gives 4.
    return v <= 3 ? 2 : v;
}

void UseTextTools(YDC* dc, YTextTools* tools) {
    if (YGraphics* binding = dc->Graphics()) {
        binding->SetPen(tools->GpPenOf(YTextTools::kTextPen));
        binding->SetBrush(tools->GpTextBrush());
        return;
    }
    dc->Select(*tools->Pen(YTextTools::kTextPen));
    dc->Select(*tools->TextBrush());
}

} // namespace

int MarkRun(YTextStyle& style, YDC* dc, int x, int y, const std::uint8_t* bytes, int count,
            bool draw) {
    YMarkFont* font = style.EnsureMarkFont();
    YTextTools* tools = style.EnsureTools();
    if (!font || !tools || !dc) return 0;
    const int cell = CellSize(style);
    const int inset = Inset(cell);
    const bool framed = style.markFraming != 0;
    // The inset comes off both sides: a cell of 27 leaves 19 for the glyph.
    const int size = framed ? cell - 2 * inset : cell;
    font->SetSize(size, size);
    const int advance = style.markSpacing + cell;
    // An odd last byte is ignored.
    const int glyphs = count / 2;
    if (!draw) return glyphs * advance;
    if (framed) UseTextTools(dc, tools);
    const int offset = framed ? inset : 0;
    for (int i = 0; i < glyphs; ++i) {
        // The high byte comes first: 0x12, 0x34 is 0x1234.
        const int code = bytes[2 * i] * 256 + bytes[2 * i + 1];
        // Spacing precedes each glyph: x 10, spacing 2 and cell 27 put the cells at 12 and 41.
        const int left = x + style.markSpacing + i * advance;
        font->DrawGlyph(code, left + offset, y - cell + offset);
    }
    return glyphs * advance;
}

} // namespace yrich
