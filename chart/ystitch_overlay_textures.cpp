// The texture pass: every cell of the painted area gets its fabric or thread
// texture, tinted and scaled once per cell size, variant and colour.
#include "chart/ystitch_overlay_internal.h"

#include "window/ydib.h"

#include <algorithm>
#include <cstring>

namespace ystitch {

namespace {

using Data = YStitch_OverlayCache::Data;

bool SameRect(const YRect& a, const YRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Drops the textures when the picture, the square or the fabric colour changed.
void Validate(Data& cache, const YDIB* texture, const YRect& source, COLORREF fabric) {
    const bool same = cache.textureBits == texture->Bits() &&
                      cache.textureWidth == texture->Width() &&
                      cache.textureHeight == texture->Height() && SameRect(cache.source, source) &&
                      cache.fabric == fabric;
    if (same) return;
    cache.tiles.clear();
    cache.tileIndex.Clear();
    cache.textureBits = texture->Bits();
    cache.textureWidth = texture->Width();
    cache.textureHeight = texture->Height();
    cache.source = source;
    cache.fabric = fabric;
}

std::uint64_t TileKey(COLORREF colour, bool thread, int variant, int width, int height) {
    return (colour & 0xFFFFFFu) | (std::uint64_t{thread} << 24) |
           (static_cast<std::uint64_t>(variant) << 25) |
           (static_cast<std::uint64_t>(width & 0xFFFF) << 26) |
           (static_cast<std::uint64_t>(height & 0xFFFF) << 42);
}

Data::Tile MakeTile(const YDIB* texture, const YRect& source, COLORREF thread, COLORREF fabric,
                    bool isThread, int variant, int width, int height) {
    Data::Tile tile;
    YDIB picture;
    if (!picture.Allocate(24, width, height)) return tile;
    const int s = source.right - source.left + 1;
    YStitch_BlitTexture(&picture, thread, fabric, texture, 2 * (s + 1), variant * (s + 1), isThread,
                        {0, 0, width - 1, height - 1}, source);
    tile.width = width;
    tile.height = height;
    // Room for a 16-byte read from the start of any row.
    tile.bgr.resize(static_cast<std::size_t>(width) * height * 3 + 16);
    for (int y = 0; y < height; ++y)
        std::memcpy(tile.bgr.data() + static_cast<std::size_t>(y) * width * 3, picture.RowBits(y),
                    static_cast<std::size_t>(width) * 3);
    return tile;
}

const Data::Tile* TileFor(Data& cache, const YDIB* texture, COLORREF colour, bool thread,
                          int variant, int width, int height) {
    const COLORREF tint = thread ? colour : cache.fabric;
    const std::uint64_t key = TileKey(tint, thread, variant, width, height);
    int index = cache.tileIndex.Find(key);
    if (index < 0) {
        cache.tiles.push_back(
            MakeTile(texture, cache.source, tint, cache.fabric, thread, variant, width, height));
        index = static_cast<int>(cache.tiles.size()) - 1;
        cache.tileIndex.Insert(key, index);
    }
    return &cache.tiles[static_cast<std::size_t>(index)];
}

// Copies the part of the tile that falls inside the buffer rectangle to the cell.
void PutTile(const Frame& frame, const Data::Tile& tile, const YRect& cell) {
    const YRect& c = frame.clip;
    const int x0 = std::max(cell.left, c.left), x1 = std::min(cell.right, c.right);
    const int y0 = std::max(cell.top, c.top), y1 = std::min(cell.bottom, c.bottom);
    if (x1 < x0 || y1 < y0 || tile.bgr.empty()) return;
    const bool raw24 = frame.buffer->BitsPerPixel() == 24;
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* in =
            tile.bgr.data() + (static_cast<std::size_t>(y - cell.top) * tile.width +
                               static_cast<std::size_t>(x0 - cell.left)) *
                                  3;
        if (raw24) {
            std::memcpy(frame.buffer->RowBits(y) + static_cast<std::size_t>(x0) * 3, in,
                        static_cast<std::size_t>(x1 - x0 + 1) * 3);
            continue;
        }
        for (int x = x0; x <= x1; ++x, in += 3)
            frame.buffer->SetPixel(x, y, RGB(in[2], in[1], in[0]));
    }
}

// The part of a tile that falls inside the buffer rectangle, at its place.
struct Placed {
    int top = 0;
    int bottom = 0;
    int left = 0;
    std::size_t bytes = 0;
    const std::uint8_t* first = nullptr; // the tile's pixel at (left, top)
    std::size_t stride = 0;
};

void Place(const Frame& frame, const Data::Tile& tile, const YRect& cell,
           std::vector<Placed>* placed) {
    const YRect& c = frame.clip;
    const int x0 = std::max(cell.left, c.left), x1 = std::min(cell.right, c.right);
    const int y0 = std::max(cell.top, c.top), y1 = std::min(cell.bottom, c.bottom);
    if (x1 < x0 || y1 < y0 || tile.bgr.empty()) return;
    const std::size_t stride = static_cast<std::size_t>(tile.width) * 3;
    placed->push_back({y0, y1, x0, static_cast<std::size_t>(x1 - x0 + 1) * 3,
                       tile.bgr.data() + static_cast<std::size_t>(y0 - cell.top) * stride +
                           static_cast<std::size_t>(x0 - cell.left) * 3,
                       stride});
}

// Copies n bytes, at least 3: eight at a time with the last ones overlapping.
inline void CopyRow(std::uint8_t* out, const std::uint8_t* in, std::size_t n) {
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = in[i];
        return;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8)
        std::memcpy(out + i, in + i, 8);
    std::memcpy(out + n - 8, in + n - 8, 8);
}

// A row of cells' tiles, screen row by screen row.
void PutRows(const Frame& frame, const std::vector<Placed>& placed) {
    if (placed.empty()) return;
    int top = placed.front().top, bottom = placed.front().bottom;
    for (const Placed& p : placed) {
        top = std::min(top, p.top);
        bottom = std::max(bottom, p.bottom);
    }
    for (int y = top; y <= bottom; ++y) {
        std::uint8_t* row = frame.buffer->RowBits(y);
        for (const Placed& p : placed)
            if (y >= p.top && y <= p.bottom)
                CopyRow(row + static_cast<std::size_t>(p.left) * 3,
                        p.first + static_cast<std::size_t>(y - p.top) * p.stride, p.bytes);
    }
}

// A full cross of a colour: the cell's four pixels are inside, of kind 0, and
// the first one has a colour index.
bool FullCross(const Frame& frame, const Cell& cell) {
    if (!cell.complete || frame.Index(cell.px, cell.py) == 0) return false;
    for (int i = 0; i < 4; ++i)
        if (frame.Kind(cell.px + (i & 1), cell.py + (i >> 1)) != 0) return false;
    return true;
}

// The tiles of recent colours, sizes and variants, by a slot of their key.
class RecentTiles {
public:
    RecentTiles(Data& cache, const YDIB* texture) : cache_(cache), texture_(texture) {}
    const Data::Tile& Of(COLORREF colour, bool thread, int variant, int width, int height) {
        const std::uint64_t key = TileKey(colour, thread, variant, width, height);
        Slot& slot = slots_[(key ^ (key >> 11) ^ (key >> 25) ^ (key >> 40)) & (kSlots - 1)];
        if (slot.key != key) {
            slot.key = key;
            slot.tile = TileFor(cache_, texture_, colour, thread, variant, width, height);
        }
        return *slot.tile;
    }

private:
    static constexpr std::size_t kSlots = 4096;
    struct Slot {
        std::uint64_t key = ~std::uint64_t{0};
        const Data::Tile* tile = nullptr;
    };
    Data& cache_;
    const YDIB* texture_;
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
};

// The tiles of the cells of one cell row by colour index, variant and width
// parity: a look-up as cheap as the planes' bytes.
class RowTiles {
public:
    explicit RowTiles(RecentTiles& recent) : recent_(recent) {}
    const Data::Tile& Of(int index, COLORREF colour, bool thread, int variant, int width,
                         int height) {
        const int slot = ((thread ? index : 256) * 2 + variant) * 2 + (width & 1);
        Entry& e = entries_[static_cast<std::size_t>(slot)];
        if (!e.tile || e.colour != colour || e.width != width || e.height != height) {
            e = {colour, width, height, &recent_.Of(colour, thread, variant, width, height)};
        }
        return *e.tile;
    }

private:
    struct Entry {
        COLORREF colour = 0;
        int width = 0;
        int height = 0;
        const Data::Tile* tile = nullptr;
    };
    RecentTiles& recent_;
    std::vector<Entry> entries_ = std::vector<Entry>(257 * 4);
};

// Where a cell's tile rows go in the buffer rows of its cell row.
struct CellSpan {
    std::size_t at = 0; // byte offset in a buffer row
    std::size_t bytes = 0;
    std::size_t stride = 0;
    const std::uint8_t* in = nullptr; // the first row to copy
};

// Copies n bytes. With room for 16, a short cell writes 16: the cells after
// it in the row write over what lies past its own.
inline void CopyCell(std::uint8_t* out, const std::uint8_t* in, std::size_t n, std::size_t room) {
    if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16)
            std::memcpy(out + i, in + i, 16);
        std::memcpy(out + n - 16, in + n - 16, 16);
    } else if (room >= 16) {
        std::memcpy(out, in, 16);
    } else {
        CopyRow(out, in, n);
    }
}

// One buffer row of a cell row: row r of each span's tile. The spans follow
// one another up to the last one's end.
void LayRow(std::uint8_t* out, const CellSpan* first, const CellSpan* end, std::size_t r) {
    if (first == end) return;
    const std::size_t rowEnd = end[-1].at + end[-1].bytes;
    for (const CellSpan* s = first; s != end; ++s)
        CopyCell(out + s->at, s->in + r * s->stride, s->bytes, rowEnd - s->at);
}

// Without half-drop the cells stand in plain rows: their planes are read
// straight from the rows of the chart's planes, and each buffer row of a
// cell row takes its cells' tile rows left to right.
void PlainRows(const Frame& frame, RecentTiles& recent) {
    const YRect& area = frame.repaint;
    const YRect& clip = frame.clip;
    RowTiles tiles(recent);
    std::vector<CellSpan> spans(static_cast<std::size_t>(area.right / 2 - area.left / 2 + 1));
    for (int row = area.top / 2; row <= area.bottom / 2; ++row) {
        const int py = 2 * row;
        const int top = frame.ScreenY(py), bottom = frame.ScreenY(py + 2) - 1;
        const int y0 = std::max(top, clip.top), y1 = std::min(bottom, clip.bottom);
        if (y1 < y0) continue;
        const bool rows = py + 1 < frame.height;
        const std::uint8_t* d0 = frame.d->RowBits(py);
        const std::uint8_t* a0 = frame.a->RowBits(py);
        const std::uint8_t* b0 = frame.b ? frame.b->RowBits(py) : nullptr;
        const std::uint8_t* b1 = frame.b && rows ? frame.b->RowBits(py + 1) : nullptr;
        CellSpan* span = spans.data();
        for (int column = area.left / 2; column <= area.right / 2; ++column) {
            const int px = 2 * column;
            const int left = frame.ScreenX(px), right = frame.ScreenX(px + 2) - 1;
            const int x0 = std::max(left, clip.left), x1 = std::min(right, clip.right);
            if (x1 < x0) continue;
            const bool complete = rows && px + 1 < frame.width;
            const bool thread =
                complete && a0[px] != 0 &&
                (!b0 || (b0[px] == 0 && b0[px + 1] == 0 && b1[px] == 0 && b1[px + 1] == 0));
            const std::uint8_t* p = d0 + 3 * px;
            const COLORREF colour = thread ? RGB(p[2], p[1], p[0]) : frame.fabric;
            const int variant = (column & 1) == (row & 1) ? 1 : 0;
            const Data::Tile& tile = tiles.Of(complete ? a0[px] : 0, colour, thread, variant,
                                              right - left + 1, bottom - top + 1);
            if (tile.bgr.empty()) continue;
            const std::size_t stride = static_cast<std::size_t>(tile.width) * 3;
            *span++ = {static_cast<std::size_t>(x0) * 3, static_cast<std::size_t>(x1 - x0 + 1) * 3,
                       stride,
                       tile.bgr.data() + static_cast<std::size_t>(y0 - top) * stride +
                           static_cast<std::size_t>(x0 - left) * 3};
        }
        for (int y = y0; y <= y1; ++y)
            LayRow(frame.buffer->RowBits(y), spans.data(), span, static_cast<std::size_t>(y - y0));
    }
}

} // namespace

void TexturePass(const Frame& frame, Data& cache, const YDIB* texture, const YRect& source) {
    if (!texture || !TexturesReady(texture)) return;
    Validate(cache, texture, source, frame.fabric);
    RecentTiles recent(cache, texture);
    if (frame.direct && frame.halfDropMode == 0 && frame.buffer->BitsPerPixel() == 24) {
        PlainRows(frame, recent);
        return;
    }
    const bool raw24 = frame.buffer->BitsPerPixel() == 24;
    std::vector<Placed> placed;
    frame.ForEachCellRow(frame.repaint, [&](const Cell* cells, int count) {
        placed.clear();
        for (const Cell* cell = cells; cell != cells + count; ++cell) {
            const int width = cell->screen.right - cell->screen.left + 1;
            const int height = cell->screen.bottom - cell->screen.top + 1;
            if (width <= 0 || height <= 0) continue;
            const bool thread = FullCross(frame, *cell);
            const COLORREF colour = thread ? frame.Colour(cell->px, cell->py) : frame.fabric;
            const int variant = (cell->column & 1) == (cell->row & 1) ? 1 : 0;
            const Data::Tile& tile = recent.Of(colour, thread, variant, width, height);
            if (raw24)
                Place(frame, tile, cell->screen, &placed);
            else
                PutTile(frame, tile, cell->screen);
        }
        PutRows(frame, placed);
    });
}

} // namespace ystitch
