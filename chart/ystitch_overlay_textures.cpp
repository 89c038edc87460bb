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
    tile.bgr.resize(static_cast<std::size_t>(width) * height * 3);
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

// A full cross of a colour: the cell's four pixels are inside, of kind 0, and
// the first one has a colour index.
bool FullCross(const Frame& frame, const Cell& cell) {
    if (!cell.complete || frame.Index(cell.px, cell.py) == 0) return false;
    for (int i = 0; i < 4; ++i)
        if (frame.Kind(cell.px + (i & 1), cell.py + (i >> 1)) != 0) return false;
    return true;
}

} // namespace

void TexturePass(const Frame& frame, Data& cache, const YDIB* texture, const YRect& source) {
    if (!texture || !texture->Bits() || texture->Width() <= 0 || texture->Height() <= 0) return;
    Validate(cache, texture, source, frame.fabric);
    // Neighbouring cells mostly share their colour: the last tile of each variant.
    std::uint64_t lastKey[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
    const Data::Tile* last[2] = {nullptr, nullptr};
    frame.ForEachCell(frame.repaint, [&](const Cell& cell) {
        const int width = cell.screen.right - cell.screen.left + 1;
        const int height = cell.screen.bottom - cell.screen.top + 1;
        if (width <= 0 || height <= 0) return;
        const bool thread = FullCross(frame, cell);
        const COLORREF colour = thread ? frame.Colour(cell.px, cell.py) : frame.fabric;
        const int variant = (cell.column & 1) == (cell.row & 1) ? 1 : 0;
        const std::uint64_t key = TileKey(colour, thread, variant, width, height);
        if (key != lastKey[variant]) {
            lastKey[variant] = key;
            last[variant] = TileFor(cache, texture, colour, thread, variant, width, height);
        }
        PutTile(frame, *last[variant], cell.screen);
    });
}

} // namespace ystitch
