// The mark pass: the mark of every full cross of one colour, in the colour
// contrasting with the cell. Vector marks come from the mark glyph coverage of
// the box size; other marks are rich text drawn once per mark and height and
// laid down from their coverage.
#include "chart/ystitch_marks.h"
#include "chart/ystitch_overlay_internal.h"

#include "foundation/ystr.h"
#include "window/ydc.h"
#include "window/ydib.h"
#include "window/ymarkfont.h"
#include "window/ymarkfont_cache.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"

#include <algorithm>
#include <cstdio>

namespace ystitch {

namespace {

using Data = YStitch_OverlayCache::Data;

// The box a mark is fitted in: the cell less 4 pixels each way above 10 pixels
// across, less 2 otherwise, at least 1.
YSize MarkBox(const YRect& cell) {
    const int w = cell.right - cell.left + 1, h = cell.bottom - cell.top + 1;
    const int less = w > 10 ? 4 : 2;
    return {std::max(w - less, 1), std::max(h - less, 1)};
}

// A full cross of one colour with a colour index: its four pixels inside, of
// kind 0 and of the same colour.
bool Marked(const Frame& frame, const Cell& cell, COLORREF* colour, int* index) {
    if (!cell.complete) return false;
    *index = frame.Index(cell.px, cell.py);
    if (*index == 0) return false;
    *colour = frame.Colour(cell.px, cell.py);
    for (int i = 0; i < 4; ++i) {
        const int x = cell.px + (i & 1), y = cell.py + (i >> 1);
        if (frame.Kind(x, y) != 0 || frame.Colour(x, y) != *colour) return false;
    }
    return true;
}

YMarkGlyphRuns& GlyphRuns(Data& cache, const YSize& box) {
    const YMarkCacheKey key{box.width, box.height, false, 0, 0, 1};
    for (const auto& runs : cache.glyphRuns)
        if (runs->Key() == key) return *runs;
    cache.glyphRuns.push_back(YMarkGlyphRuns::Find(key));
    return *cache.glyphRuns.back();
}

// The hidden codes that give a mark its height and the chart font of its charset.
void AppendMarkText(YChar mark, int height, YStr& text) {
    char codes[16];
    const char* face = mark.charset == kMarkLatin        ? "FA"
                       : mark.charset == kMarkSymbolFont ? "FS"
                                                         : "";
    std::snprintf(codes, sizeof codes, "H%03d%s", std::clamp(height, 0, 999), face);
    text.AppendRef(YTextRef::RichCode(codes));
    text.AppendChar(mark.code, mark.charset, true);
}

// The coverage of the mark drawn as rich text in white on black, from its drawing point.
Coverage MakeText(YDC* dc, YChar mark, int height) {
    Coverage coverage;
    const int side = 4 * height + 16;
    const int ox = height + 8, oy = 2 * height + 8;
    YDIB picture(true);
    if (!picture.CreateScreen(24, side, side)) return coverage;
    picture.Fill(0);
    {
        YMemDC mem(dc);
        mem.Select(picture);
        SetBkMode(mem.Handle(), TRANSPARENT);
        SetTextColor(mem.Handle(), 0xFFFFFF);
        YStr text;
        AppendMarkText(mark, height, text);
        YTextStyle style(&mem);
        YRichText::DrawRuns(&mem, ox, oy, YSubStr::Of(text), &style, true);
        GdiFlush();
        mem.DeselectAll(false);
    }
    coverage.dx = -ox;
    coverage.dy = -oy;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side;) {
            const int alpha = GetRValue(picture.GetRGB24(x, y));
            int end = x + 1;
            while (end < side && GetRValue(picture.GetRGB24(end, y)) == alpha)
                ++end;
            if (alpha != 0)
                coverage.runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(x),
                                         static_cast<std::int16_t>(end),
                                         static_cast<std::uint8_t>(alpha)});
            x = end;
        }
    return coverage;
}

const Coverage& TextFor(Data& cache, YDC* dc, YChar mark, int height) {
    const std::uint64_t key = mark.code | (static_cast<std::uint64_t>(mark.charset) << 32) |
                              (static_cast<std::uint64_t>(height & 0xFFFF) << 40);
    int index = cache.textIndex.Find(key);
    if (index < 0) {
        cache.texts.push_back(MakeText(dc, mark, height));
        index = static_cast<int>(cache.texts.size()) - 1;
        cache.textIndex.Insert(key, index);
    }
    return cache.texts[static_cast<std::size_t>(index)];
}

void BlendGlyph(const Frame& frame, YMarkGlyphRuns& runs, int code, int x, int y, COLORREF colour) {
    if (YMarkFont::IsGlyph(code)) Blend(frame, runs.Of(code).runs, x, y, colour);
}

} // namespace

void MarkPass(const Frame& frame, Data& cache, YDC* dc, const YStitch_MarkTable& table) {
    if (!table.Present()) return;
    frame.ForEachCell(frame.reach, [&](const Cell& cell) {
        COLORREF colour = 0;
        int index = 0;
        if (!Marked(frame, cell, &colour, &index)) return;
        YChar mark;
        std::uint32_t text = 0;
        if (!table.MarkOf(index, colour, mark, text)) return;
        const YSize box = MarkBox(cell.screen);
        if (mark.charset == kMarkVector) {
            BlendGlyph(frame, GlyphRuns(cache, box), static_cast<int>(mark.code | 0x2000),
                       cell.screen.left + 2, cell.screen.top + 2, text);
            return;
        }
        if (mark.code == 0 || (mark.charset == kMarkLatin && mark.code == ' ')) return;
        const int height = box.height - 2;
        if (height < 1) return;
        const Coverage& coverage = TextFor(cache, dc, mark, height);
        Blend(frame, coverage.runs, cell.screen.left + 3 + coverage.dx,
              cell.screen.top + box.height - 1 + coverage.dy, text);
    });
}

} // namespace ystitch
