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
#include <cstring>
#include <iterator>

namespace ystitch {

namespace {

using Data = YStitch_OverlayCache::Data;

// How far above the buffer a cell's mark may still reach into it.
constexpr int kReach = 64;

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

std::uint64_t TextKey(YChar mark, int height) {
    return mark.code | (static_cast<std::uint64_t>(mark.charset) << 32) |
           (static_cast<std::uint64_t>(height & 0xFFFF) << 40);
}

const Coverage& TextFor(Data& cache, YDC* dc, YChar mark, int height) {
    const std::uint64_t key = TextKey(mark, height);
    int index = cache.textIndex.Find(key);
    if (index < 0) {
        cache.texts.push_back(MakeText(dc, mark, height));
        index = static_cast<int>(cache.texts.size()) - 1;
        cache.textIndex.Insert(key, index);
    }
    return cache.texts[static_cast<std::size_t>(index)];
}

// The runs in the colour as a premultiplied stamp; unusable when runs overlap.
MarkStamp MakeMarkStamp(const std::vector<YCoverageRun>& runs, COLORREF colour) {
    MarkStamp stamp;
    int left = 0, right = 0, top = 0, bottom = -1;
    for (const YCoverageRun& run : runs) {
        if (run.dx1 <= run.dx0) continue;
        if (bottom < top) {
            left = run.dx0, right = run.dx1, top = bottom = run.dy;
            continue;
        }
        left = std::min<int>(left, run.dx0);
        right = std::max<int>(right, run.dx1);
        top = std::min<int>(top, run.dy);
        bottom = std::max<int>(bottom, run.dy);
    }
    if (bottom < top) return stamp;
    stamp.left = left;
    stamp.top = top;
    stamp.rows = bottom - top + 1;
    stamp.chunksPerRow = (3 * (right - left) + 15) / 16;
    MarkStamp::Chunk keep{};
    std::fill(std::begin(keep.pre), std::end(keep.pre), std::uint16_t{127});
    std::fill(std::begin(keep.rest), std::end(keep.rest), std::uint8_t{255});
    const std::size_t rowBytes = 16 * static_cast<std::size_t>(stamp.chunksPerRow);
    stamp.chunks.assign(static_cast<std::size_t>(stamp.rows * stamp.chunksPerRow), keep);
    std::vector<bool> covered(rowBytes * static_cast<std::size_t>(stamp.rows));
    const int bgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (const YCoverageRun& run : runs)
        for (int x = run.dx0; x < run.dx1; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                const std::size_t i = static_cast<std::size_t>(run.dy - top) * rowBytes +
                                      static_cast<std::size_t>(3 * (x - left) + channel);
                if (covered[i]) return MarkStamp{};
                covered[i] = true;
                MarkStamp::Chunk& chunk = stamp.chunks[i / 16];
                chunk.pre[i % 16] = static_cast<std::uint16_t>(bgr[channel] * run.alpha + 127);
                chunk.rest[i % 16] = static_cast<std::uint8_t>(255 - run.alpha);
            }
    stamp.usable = true;
    return stamp;
}

// The stamp of a mark and size (by key) in the colour.
const MarkStamp* MarkStampFor(Data& cache, std::uint64_t key, const std::vector<YCoverageRun>& runs,
                              COLORREF colour) {
    int index = cache.markStampIndex.Find(key);
    if (index < 0) {
        cache.markStamps.emplace_back();
        index = static_cast<int>(cache.markStamps.size()) - 1;
        cache.markStampIndex.Insert(key, index);
    }
    auto& byColour = cache.markStamps[static_cast<std::size_t>(index)].byColour;
    for (const auto& [c, stamp] : byColour)
        if (c == colour) return &stamp;
    byColour.emplace_back(colour, MakeMarkStamp(runs, colour));
    return &byColour.back().second;
}

// The rows of a 24-bit buffer: row y starts at top + y x stride.
struct BufferRows {
    std::uint8_t* top = nullptr;
    std::ptrdiff_t stride = 0;
};

BufferRows RowsOf(const YDIB& buffer) {
    std::uint8_t* top = buffer.RowBits(0);
    std::uint8_t* next = buffer.RowBits(1);
    return {top, next ? next - top : 0};
}

// Blends one 16-byte chunk of a stamp into the bytes at q.
inline void BlendChunk(std::uint8_t* q, const MarkStamp::Chunk& chunk) {
    std::uint8_t in[16], out[16];
    std::memcpy(in, q, 16);
    for (int k = 0; k < 16; ++k) {
        // v is at most 255 x 255 + 127; the division comes out as a multiply and a shift.
        const auto v = static_cast<std::uint16_t>(chunk.pre[k] + in[k] * chunk.rest[k]);
        out[k] = static_cast<std::uint8_t>(v / 255);
    }
    std::memcpy(q, out, 16);
}

int FloorDiv(int v, int d) {
    return v >= 0 ? v / d : -((d - 1 - v) / d);
}

// What a cell of one colour index, colour and size shows: runs in a colour
// from a point relative to the cell's top-left, no runs for no mark; and
// where their stamp goes in the paint's buffer: its first chunk's byte offset
// from the cell's top-left pixel, and the cell positions at which the whole
// stamp lies inside the buffer rectangle (none: the runs are blended).
struct Shown {
    const std::vector<YCoverageRun>* runs = nullptr;
    int dx = 0;
    int dy = 0;
    COLORREF colour = 0;
    const MarkStamp::Chunk* chunks = nullptr;
    int rows = 0;
    int chunksPerRow = 0;
    std::ptrdiff_t at = 0;
    YRect fits{0, 0, -1, -1};

    // Where the stamp goes for a buffer rectangle and stride.
    void Place(const MarkStamp& stamp, const YRect& clip, std::ptrdiff_t stride) {
        if (!stamp.usable) return;
        const int left = dx + stamp.left, top = dy + stamp.top;
        chunks = stamp.chunks.data();
        rows = stamp.rows;
        chunksPerRow = stamp.chunksPerRow;
        at = top * stride + 3 * static_cast<std::ptrdiff_t>(left);
        fits = {clip.left - left, clip.top - top,
                FloorDiv(3 * (clip.right + 1) - 16 * chunksPerRow, 3) - left,
                clip.bottom - (rows - 1) - top};
    }
};

// Lays the stamp down from its first chunk's place q, 16 bytes at a time.
void LayStamp(std::uint8_t* q, std::ptrdiff_t stride, const Shown& shown) {
    const MarkStamp::Chunk* chunk = shown.chunks;
    if (shown.chunksPerRow == 1) {
        for (int r = 0; r < shown.rows; ++r, q += stride)
            BlendChunk(q, *chunk++);
        return;
    }
    for (int r = 0; r < shown.rows; ++r, q += stride)
        for (int j = 0; j < shown.chunksPerRow; ++j)
            BlendChunk(q + 16 * j, *chunk++);
}

// The mark of a cell whose top-left pixel is (x, y) in the buffer; y * stride is at.
inline void Show(const Frame& frame, const BufferRows& rows, const Shown& shown, int x, int y,
                 std::ptrdiff_t at) {
    const YRect& f = shown.fits;
    if (x >= f.left && x <= f.right && y >= f.top && y <= f.bottom)
        LayStamp(rows.top + (at + 3 * static_cast<std::ptrdiff_t>(x) + shown.at), rows.stride,
                 shown);
    else if (shown.runs)
        Blend(frame, *shown.runs, x + shown.dx, y + shown.dy, shown.colour);
}

// The mark's runs and where they go from the cell, and their stamp.
const MarkStamp* Resolve(Data& cache, YDC* dc, const YStitch_MarkTable& table, int index,
                         COLORREF colour, const YSize& box, Shown& shown) {
    YChar mark;
    std::uint32_t text = 0;
    if (!table.MarkOf(index, colour, mark, text)) return nullptr;
    shown.colour = text;
    if (mark.charset == kMarkVector) {
        const int code = static_cast<int>(mark.code | 0x2000);
        if (!YMarkFont::IsGlyph(code)) return nullptr;
        shown.runs = &GlyphRuns(cache, box).Of(code).runs;
        const std::uint64_t key = (std::uint64_t{1} << 63) | static_cast<std::uint64_t>(code) |
                                  (static_cast<std::uint64_t>(box.width & 0xFFFF) << 16) |
                                  (static_cast<std::uint64_t>(box.height & 0xFFFF) << 32);
        shown.dx = 2;
        shown.dy = 2;
        return MarkStampFor(cache, key, *shown.runs, shown.colour);
    }
    const int height = box.height - 2;
    if (mark.code == 0 || (mark.charset == kMarkLatin && mark.code == ' ') || height < 1)
        return nullptr;
    const Coverage& coverage = TextFor(cache, dc, mark, height);
    shown.runs = &coverage.runs;
    shown.dx = 3 + coverage.dx;
    shown.dy = box.height - 1 + coverage.dy;
    return MarkStampFor(cache, TextKey(mark, height), coverage.runs, shown.colour);
}

// What recent cells of the paint showed, by a slot of their index, colour and size.
class RecentShown {
public:
    RecentShown(const Frame& frame, const BufferRows& rows, Data& cache, YDC* dc,
                const YStitch_MarkTable& table)
        : frame_(frame), rows_(rows), cache_(cache), dc_(dc), table_(table) {}
    // A cell of the width and height whose colour's bytes are B | G << 8 | R << 16.
    [[gnu::always_inline]] const Shown& Of(int index, std::uint32_t bgr, int w, int h) {
        const std::uint64_t key = bgr | (static_cast<std::uint64_t>(w & 0xFFF) << 24) |
                                  (static_cast<std::uint64_t>(h & 0xFFF) << 36) |
                                  (static_cast<std::uint64_t>(index & 0xFFFF) << 48);
        // Slots per colour index: cell sizes next to one another differ in parity.
        Slot& slot = slots_[static_cast<std::size_t>(index & 0xFF) << 2 | (w & 1) | (h & 1) << 1];
        if (slot.key != key) Fill(slot, key, index, bgr, {w, h});
        return slot.shown;
    }

private:
    static constexpr std::size_t kSlots = 1024;
    struct Slot {
        std::uint64_t key = ~std::uint64_t{0};
        Shown shown;
    };
    const Frame& frame_;
    const BufferRows rows_;
    Data& cache_;
    YDC* dc_;
    const YStitch_MarkTable& table_;
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);

    [[gnu::noinline]] void Fill(Slot& slot, std::uint64_t key, int index, std::uint32_t bgr,
                                const YSize& cell) {
        slot.key = key;
        slot.shown = Shown{};
        const COLORREF colour = RGB(bgr >> 16, (bgr >> 8) & 0xFF, bgr & 0xFF);
        const MarkStamp* stamp =
            Resolve(cache_, dc_, table_, index, colour,
                    MarkBox({0, 0, cell.width - 1, cell.height - 1}), slot.shown);
        if (stamp && frame_.buffer->BitsPerPixel() == 24)
            slot.shown.Place(*stamp, frame_.clip, rows_.stride);
    }
};

// Four bytes from p, the first in the lowest.
inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline std::uint16_t Load16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Without half-drop the cells stand in plain rows: the full crosses of one
// colour are found straight from the rows of the chart's planes.
void PlainRows(const Frame& frame, const BufferRows& rows, RecentShown& recent) {
    const YRect& area = frame.reach;
    const int first = area.left & ~1, last = std::min(area.right, frame.width - 1);
    for (int py = area.top & ~1; py + 1 <= area.bottom && py + 1 < frame.height; py += 2) {
        const int top = frame.ScreenY(py), h = frame.ScreenY(py + 2) - top;
        if (top + h - 1 < frame.clip.top - kReach || top > frame.clip.bottom) continue;
        const std::ptrdiff_t at = top * rows.stride;
        const std::uint8_t* d0 = frame.d->RowBits(py);
        const std::uint8_t* d1 = frame.d->RowBits(py + 1);
        const std::uint8_t* a0 = frame.a->RowBits(py);
        const std::uint8_t* b0 = frame.b ? frame.b->RowBits(py) : nullptr;
        const std::uint8_t* b1 = frame.b ? frame.b->RowBits(py + 1) : nullptr;
        for (int px = first; px + 1 <= last; px += 2) {
            const int index = a0[px];
            if (index == 0) continue;
            if (b0 && (Load16(b0 + px) | Load16(b1 + px)) != 0) continue;
            // The four pixels' bytes, the second of a row read from its own first byte.
            const std::uint8_t* p = d0 + 3 * px;
            const std::uint8_t* q = d1 + 3 * px;
            const std::uint32_t bgr = Load32(p) & 0xFFFFFF;
            if (((Load32(p + 2) >> 8) ^ bgr) | ((Load32(q) & 0xFFFFFF) ^ bgr) |
                ((Load32(q + 2) >> 8) ^ bgr))
                continue;
            const int x = frame.ScreenX(px);
            Show(frame, rows, recent.Of(index, bgr, frame.ScreenX(px + 2) - x, h), x, top, at);
        }
    }
}

} // namespace

void MarkPass(const Frame& frame, Data& cache, YDC* dc, const YStitch_MarkTable& table) {
    if (!table.Present()) return;
    // The glyph coverage of the sizes of this paint; the window layer keeps them all.
    cache.glyphRuns.clear();
    const BufferRows rows = RowsOf(*frame.buffer);
    RecentShown recent(frame, rows, cache, dc, table);
    if (frame.direct && frame.halfDropMode == 0) {
        PlainRows(frame, rows, recent);
        return;
    }
    frame.ForEachCell(frame.reach, [&](const Cell& cell) {
        COLORREF colour = 0;
        int index = 0;
        if (!Marked(frame, cell, &colour, &index)) return;
        const YRect& s = cell.screen;
        const std::uint32_t bgr =
            GetBValue(colour) | GetGValue(colour) << 8 | GetRValue(colour) << 16;
        Show(frame, rows, recent.Of(index, bgr, s.right - s.left + 1, s.bottom - s.top + 1), s.left,
             s.top, s.top * rows.stride);
    });
}

} // namespace ystitch
