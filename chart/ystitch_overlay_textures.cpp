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

// v / n rounded down, n > 0.
int FloorDiv(int v, int n) {
    return v >= 0 ? v / n : -((n - 1 - v) / n);
}

// Cells of 4 x 4 pixels everywhere: zoom 2 without half-drop.
bool SquareCells(const Frame& frame) {
    if (!frame.direct || frame.halfDropMode != 0 || frame.buffer->BitsPerPixel() != 24)
        return false;
    const auto even = [](const std::vector<int>& at) {
        for (std::size_t i = 1; i < at.size(); ++i)
            if (at[i] - at[i - 1] != 2) return false;
        return true;
    };
    return even(frame.columnX) && even(frame.rowY);
}

// The 4 x 4 tiles of a paint by colour index and variant, and the fabric's.
class SquareTiles {
public:
    SquareTiles(RecentTiles& recent, COLORREF fabric) : recent_(recent), fabricColour_(fabric) {}
    const std::uint8_t* Thread(int index, const std::uint8_t* bgr, int variant) {
        const COLORREF colour = RGB(bgr[2], bgr[1], bgr[0]);
        Entry& e = threads_[variant][index];
        if (e.colour != colour || !e.bgr) e = {colour, Bits(colour, true, variant)};
        return e.bgr;
    }
    const std::uint8_t* Fabric(int variant) {
        if (!fabric_[variant]) fabric_[variant] = Bits(fabricColour_, false, variant);
        return fabric_[variant];
    }

private:
    const std::uint8_t* Bits(COLORREF colour, bool thread, int variant) {
        const Data::Tile& tile = recent_.Of(colour, thread, variant, 4, 4);
        return tile.bgr.empty() ? nullptr : tile.bgr.data();
    }
    struct Entry {
        COLORREF colour = 0;
        const std::uint8_t* bgr = nullptr;
    };
    RecentTiles& recent_;
    COLORREF fabricColour_;
    Entry threads_[2][256] = {};
    const std::uint8_t* fabric_[2] = {};
};

// The planes' rows of a cell row.
struct SquarePlanes {
    const std::uint8_t* d0 = nullptr;
    const std::uint8_t* d1 = nullptr;
    const std::uint8_t* a0 = nullptr;
    const std::uint8_t* b0 = nullptr; // null without the kind plane
    const std::uint8_t* b1 = nullptr;
    int row = 0;

    SquarePlanes(const Frame& frame, int cellRow) : row(cellRow) {
        const int py = 2 * row;
        d0 = frame.d->RowBits(py);
        d1 = frame.d->RowBits(py + 1);
        a0 = frame.a->RowBits(py);
        if (frame.b) {
            b0 = frame.b->RowBits(py);
            b1 = frame.b->RowBits(py + 1);
        }
    }
    // The tile of a cell whose four pixels are inside the picture.
    [[gnu::always_inline]] const std::uint8_t* Tile(SquareTiles& tiles, int column) const {
        const int px = 2 * column;
        const int variant = (column & 1) == (row & 1) ? 1 : 0;
        if (b0) {
            std::uint16_t k0, k1;
            std::memcpy(&k0, b0 + px, 2);
            std::memcpy(&k1, b1 + px, 2);
            if (k0 | k1) {
                // The partial stitches read the colours of the row below soon.
                __builtin_prefetch(d1 + 3 * px);
                return tiles.Fabric(variant);
            }
        }
        const int index = a0[px];
        return index ? tiles.Thread(index, d0 + 3 * px, variant) : tiles.Fabric(variant);
    }
};

// Copies the part of a tile at screen (left, top) inside the buffer rectangle.
void PutSquare(const Frame& frame, const std::uint8_t* in, int left, int top) {
    const YRect& clip = frame.clip;
    const int x0 = std::max(left, clip.left), x1 = std::min(left + 3, clip.right);
    const int y0 = std::max(top, clip.top), y1 = std::min(top + 3, clip.bottom);
    if (x1 < x0 || y1 < y0 || !in) return;
    in += 12 * (y0 - top) + 3 * (x0 - left);
    for (int y = y0; y <= y1; ++y, in += 12)
        CopyRow(frame.buffer->RowBits(y) + 3 * static_cast<std::size_t>(x0), in,
                3 * static_cast<std::size_t>(x1 - x0 + 1));
}

// Lays one cell row's tiles: the cells wholly inside the buffer rectangle
// as 12-byte rows, the others by their visible part.
void SquareCellRow(const Frame& frame, SquareTiles& tiles, int row) {
    const YRect& clip = frame.clip;
    const int py = 2 * row;
    const int top = frame.ScreenY(py);
    if (top + 3 < clip.top || top > clip.bottom) return;
    const SquarePlanes planes(frame, row);
    const int c0 = frame.repaint.left / 2, c1 = frame.repaint.right / 2;
    const int left0 = frame.ScreenX(2 * c0);
    const bool below = py + 1 < frame.height;
    // The columns of whole cells: inside the picture and the buffer rectangle.
    int first = c0, last = c1;
    if (!below || top < clip.top || top + 3 > clip.bottom) {
        last = first - 1;
    } else {
        first = std::max(first, c0 - FloorDiv(left0 - clip.left, 4));
        last = std::min(
            {last, c0 + FloorDiv(clip.right - 3 - left0, 4), FloorDiv(frame.width - 2, 2)});
    }
    const auto edge = [&](int column) {
        const bool complete = below && 2 * column + 1 < frame.width;
        const int variant = (column & 1) == (row & 1) ? 1 : 0;
        PutSquare(frame, complete ? planes.Tile(tiles, column) : tiles.Fabric(variant),
                  left0 + 4 * (column - c0), top);
    };
    for (int column = c0; column <= c1 && column < first; ++column)
        edge(column);
    if (first <= last) {
        std::uint8_t* out[4];
        for (int r = 0; r < 4; ++r)
            out[r] = frame.buffer->RowBits(top + r);
        for (int column = first; column <= last; ++column) {
            const std::uint8_t* in = planes.Tile(tiles, column);
            if (!in) continue;
            const std::size_t at = 3 * static_cast<std::size_t>(left0 + 4 * (column - c0));
            for (int r = 0; r < 4; ++r) {
                std::memcpy(out[r] + at, in + 12 * r, 8);
                std::memcpy(out[r] + at + 8, in + 12 * r + 8, 4);
            }
        }
    }
    for (int column = std::max(first, last + 1); column <= c1; ++column)
        edge(column);
}

// The partial stitches of a cell row follow the tiles of the rows their
// stamps may reach, while the planes' rows are at hand.
void SquareCellRows(const Frame& frame, RecentTiles& recent, PartialLayer& partials) {
    SquareTiles tiles(recent, frame.fabric);
    const int lag = (StampReach(4, 4).height + 3) / 4;
    int next = frame.reach.top;
    for (int row = frame.repaint.top / 2; row <= frame.repaint.bottom / 2; ++row) {
        SquareCellRow(frame, tiles, row);
        partials.Rows(next, 2 * (row - lag) + 1);
        next = std::max(next, 2 * (row - lag) + 2);
    }
    partials.Rows(next, frame.reach.bottom);
}

} // namespace

void TexturePass(const Frame& frame, Data& cache, const YDIB* texture, const YRect& source,
                 PartialLayer& partials) {
    if (!texture || !TexturesReady(texture)) {
        partials.Rows(frame.reach.top, frame.reach.bottom);
        return;
    }
    Validate(cache, texture, source, frame.fabric);
    RecentTiles recent(cache, texture);
    if (SquareCells(frame)) {
        SquareCellRows(frame, recent, partials);
        return;
    }
    if (frame.direct && frame.halfDropMode == 0 && frame.buffer->BitsPerPixel() == 24) {
        PlainRows(frame, recent);
        partials.Rows(frame.reach.top, frame.reach.bottom);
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
    partials.Rows(frame.reach.top, frame.reach.bottom);
}

} // namespace ystitch
