// The overlay's painted area, its cells and its caches, shared by the passes.
#pragma once

#include "chart/ystitch_overlay.h"
#include "imaging/ydbase.h"
#include "platform/wincoverage.h"
#include "window/ydib.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class YADIB;
class YMarkGlyphRuns;
class YStitch_MarkTable;

namespace ystitch {

// A map from 64-bit keys (never ~0) to indices, open addressing.
class IndexMap {
public:
    // The index of the key, or -1.
    int Find(std::uint64_t key) const;
    void Insert(std::uint64_t key, int index);
    void Clear();
    std::size_t Bytes() const { return slots_.capacity() * sizeof(Slot); }

private:
    struct Slot {
        std::uint64_t key = ~std::uint64_t{0};
        int index = -1;
    };
    void Grow();
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// One cell on the screen: the picture pixel of its upper-left quarter (which may
// lie outside the picture at a half-drop edge), its cell indices and its
// inclusive screen rectangle in buffer coordinates.
struct Cell {
    int px = 0;
    int py = 0;
    int column = 0;
    int row = 0;
    YRect screen{};
    bool complete = false; // all four pixels inside the picture
};

// The painted area: the repaint rectangle of the picture, the buffer it is
// composed in and the screen position of every picture column and row near it.
struct Frame {
    YDIB* buffer = nullptr;
    YRect clip{}; // the buffer rectangle
    const YDIB* d = nullptr;
    const YDIB* a = nullptr;
    const YDIB* b = nullptr; // null without the stitch-kind plane
    int width = 0;
    int height = 0;
    YRect repaint{};
    // The pixels whose partial stitches and marks may reach into the buffer: the
    // repaint rectangle and a cell around it, inside the picture.
    YRect reach{};
    // The view whose half-drop layout places the cells (cells of 2 by 2 pixels).
    const YDBase* layout = nullptr;
    int halfDropMode = 0;
    int halfDropParity = 0;
    COLORREF fabric = 0xFFFFFF;
    int firstX = 0;
    int firstY = 0;
    std::vector<int> columnX; // screen x of picture column firstX + i
    std::vector<int> rowY;

    // The planes are the chart's (D 24 bits, A and B 8 bits): read from their rows.
    bool direct = false;

    int ScreenX(int x) const { return columnX[static_cast<std::size_t>(x - firstX)]; }
    int ScreenY(int y) const { return rowY[static_cast<std::size_t>(y - firstY)]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The colour, colour index and stitch kind (0 without the kind plane) of a
    // pixel inside the picture.
    COLORREF Colour(int x, int y) const {
        if (!direct) return d->GetColor(x, y);
        const std::uint8_t* p = d->RowBits(y) + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
    int Index(int x, int y) const {
        return direct ? a->RowBits(y)[x] : static_cast<int>(a->GetPixel(x, y));
    }
    int Kind(int x, int y) const {
        if (!b) return 0;
        return direct ? b->RowBits(y)[x] : static_cast<int>(b->GetPixel(x, y));
    }
    // The cell holding a picture pixel.
    Cell CellOf(int x, int y) const;
    // The cell with the indices.
    Cell CellAt(int column, int row) const;
    // The same without its screen rectangle: the tables hold the places of the
    // cells that meet the reach only.
    Cell PlaceOf(int column, int row) const;
    void SetScreen(Cell& cell) const;
    // Every cell meeting the picture rectangle, row by row.
    template <class F> void ForEachCell(const YRect& area, F&& f) const;
    // The same cells a row at a time: f(cells, count).
    template <class F> void ForEachCellRow(const YRect& area, F&& f) const;
};

// The pixels a drawing sets, relative to its origin, each with the role of its
// colour: the thread colour, its light or dark shade, or the fabric colour.
struct Stamp {
    enum Role : std::uint8_t { kThread, kLight, kDark, kFabric, kRoles };
    struct Pixel {
        std::int16_t dx;
        std::int16_t dy;
        Role role;
    };
    std::vector<Pixel> pixels; // row by row
    // The extent of the pixels.
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    // The pixels as byte offsets from the origin's in a 24-bit buffer of the
    // stride: first, left to right, those whose right neighbour is in the stamp
    // too (they may be written four bytes at a time), then the others.
    struct Offset {
        std::int32_t at;
        Role role;
    };
    std::vector<Offset> offsets;
    std::size_t wide = 0;
    std::ptrdiff_t offsetStride = 0;

    void SetStride(std::ptrdiff_t stride);
};

// The colours of a stamp's roles, also as the bytes of a 24-bit pixel and a
// fourth of 0.
struct RoleColours {
    COLORREF colour[Stamp::kRoles] = {};
    std::uint8_t bgr[Stamp::kRoles][4] = {};

    void Set(int role, COLORREF c) {
        colour[role] = c;
        bgr[role][0] = GetBValue(c);
        bgr[role][1] = GetGValue(c);
        bgr[role][2] = GetRValue(c);
    }
};

// A coverage picture relative to a drawing point, laid down in one colour.
struct Coverage {
    int dx = 0; // of the runs' origin from the drawing point
    int dy = 0;
    std::vector<YCoverageRun> runs;
};

// A mark's coverage in one colour, premultiplied, over its extent in rows of
// 16-byte chunks: each byte becomes (pre + byte x rest) / 255, so a byte the
// mark leaves (pre 127, rest 255) stays and a fully covered one takes the colour.
struct MarkStamp {
    struct Chunk {
        std::uint16_t pre[16];
        std::uint8_t rest[16];
    };
    bool usable = false; // false: the runs overlap or are empty, blend them instead
    int left = 0;        // of the extent from the runs' origin
    int top = 0;
    int rows = 0;
    int chunksPerRow = 0;
    std::vector<Chunk> chunks;
};

// The stamps of one mark and size, by colour.
struct MarkStamps {
    std::deque<std::pair<COLORREF, MarkStamp>> byColour;
};

} // namespace ystitch

struct YStitch_OverlayCache::Data {
    // What the textures were made from.
    const std::uint8_t* textureBits = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    YRect source{};
    COLORREF fabric = 0;
    // Tinted textures, 24-bit rows top-down. Deques keep what was made in place
    // while more is added.
    struct Tile {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> bgr;
    };
    std::deque<Tile> tiles;
    ystitch::IndexMap tileIndex;
    std::deque<ystitch::Stamp> stamps;
    ystitch::IndexMap stampIndex;
    COLORREF stampFabric = 0xFFFFFFFF;
    std::deque<ystitch::Coverage> texts;
    ystitch::IndexMap textIndex;
    // Stamps by mark and size: vector glyphs and rich-text marks.
    std::deque<ystitch::MarkStamps> markStamps;
    ystitch::IndexMap markStampIndex;
    // Mark glyph coverage of the box sizes of the current paint.
    std::vector<std::shared_ptr<YMarkGlyphRuns>> glyphRuns;
};

namespace ystitch {

// The colour and index planes have pixels.
bool PlanesReady(YADIB* base);
// The texture picture has pixels.
bool TexturesReady(const YDIB* texture);

// Lays the stamp down with its origin at (x, y) in the colours of the roles,
// inside the frame's buffer rectangle.
void LayDown(const Frame& frame, const Stamp& stamp, int x, int y, const RoleColours& colours);
// Blends the runs in the colour with their origin at (x, y), inside the buffer
// rectangle, as a GDI text or glyph drawing mixes its edges.
void Blend(const Frame& frame, const std::vector<YCoverageRun>& runs, int x, int y,
           COLORREF colour);

// The partial stitches of a paint, laid a range of picture rows at a time in
// the order of a whole pass.
class PartialLayer {
public:
    PartialLayer(const Frame& frame, YStitch_OverlayCache::Data& cache, YDC* dc, bool textures);
    ~PartialLayer();
    PartialLayer(const PartialLayer&) = delete;
    PartialLayer& operator=(const PartialLayer&) = delete;
    // The stitches of the reach's picture rows first to last.
    void Rows(int first, int last);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// How far past a cell or pixel of the size its partial stitch's stamp may
// reach, across and down: each from its own side, so that a tall cell's stamp
// is drawn on a tall canvas and not on a square of its height.
YSize StampReach(int width, int height);

// The passes. The texture pass lays the partial stitches over its textures.
void TexturePass(const Frame& frame, YStitch_OverlayCache::Data& cache, const YDIB* texture,
                 const YRect& source, PartialLayer& partials);
void PartialPass(const Frame& frame, YStitch_OverlayCache::Data& cache, YDC* dc, bool textures);
void MarkPass(const Frame& frame, YStitch_OverlayCache::Data& cache, YDC* dc,
              const YStitch_MarkTable& table);

template <class F> void Frame::ForEachCell(const YRect& area, F&& f) const {
    const int c0 = area.left / 2, c1 = area.right / 2;
    const int r0 = area.top / 2, r1 = area.bottom / 2;
    // A shifted column or row reaches one cell further up or left.
    const int extraRow = halfDropMode == 1 ? 1 : 0, extraColumn = halfDropMode == 2 ? 1 : 0;
    for (int row = r0 - extraRow; row <= r1; ++row)
        for (int column = c0 - extraColumn; column <= c1; ++column) {
            Cell cell = PlaceOf(column, row);
            if (cell.px + 1 < area.left || cell.px > area.right || cell.py + 1 < area.top ||
                cell.py > area.bottom)
                continue;
            SetScreen(cell);
            f(cell);
        }
}

template <class F> void Frame::ForEachCellRow(const YRect& area, F&& f) const {
    std::vector<Cell> cells;
    int row = 0;
    bool any = false;
    ForEachCell(area, [&](const Cell& cell) {
        if (any && cell.row != row) {
            f(cells.data(), static_cast<int>(cells.size()));
            cells.clear();
        }
        any = true;
        row = cell.row;
        cells.push_back(cell);
    });
    if (!cells.empty()) f(cells.data(), static_cast<int>(cells.size()));
}

} // namespace ystitch
