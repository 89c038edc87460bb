// Partial stitches over the cells: thread lines in the real view, fabric
// quarters, short lines and triangles with marks. Each kind, quarter and cell
// size is drawn once into a stamp, with stand-in colours that tell the roles
// apart, and laid down in the colours of every pixel that needs it.
#include "chart/ystitch_overlay_internal.h"

#include "imaging/ypatline.h"
#include "window/ydc.h"
#include "window/ydib.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/yglyph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>

// Only mode 1 uses the colour. The plain line is given none, so the pen selected in the DC
// beforehand decides how it looks.
void YStitch_DrawLine(YDC* dc, COLORREF colour, int mode, int x1, int y1, int x2, int y2) {
    if (mode == 1)
        YDC_DrawShadedLine(dc, colour, x1, y1, x2, y2);
    else
        YDC_DrawLine(dc, x1, y1, x2, y2);
}

// Both strokes run downwards, from the two upper corners, so the callers pass the upper-left
// corner first and the lower-right one second.
void YStitch_DrawCross(YDC* dc, COLORREF colour, int mode, int x1, int y1, int x2, int y2) {
    if (mode == 1) {
        // Shaded strokes are aimed one pixel beyond the far corner in the direction they travel:
        // for (10,10) to (13,13) they go from (10,10) to (14,14) and from (13,10) to (9,14).
        YDC_DrawShadedLine(dc, colour, x1, y1, x2 + 1, y2 + 1);
        YDC_DrawShadedLine(dc, colour, x2, y1, x1 - 1, y2 + 1);
        return;
    }
    YDC_DrawLine(dc, x1, y1, x2, y2);
    YDC_DrawLine(dc, x2, y1, x1, y2);
}

namespace ystitch {

namespace {

using Data = YStitch_OverlayCache::Data;

constexpr COLORREF kStandInThread = RGB(200, 40, 40);
constexpr COLORREF kStandInFabric = RGB(0, 0, 255);

// One partial stitch drawn in its cell (or, for a petite stitch, in its pixel's
// screen area), quarter 0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right.
struct Partial {
    // 1 is the petite stitch, 3 covers three of the cell's four arms, and 2 and 4 cover one
    // quarter each. Rows lets no other value through.
    int kind = 0;
    int quarter = 0;
    // Both rectangles are inclusive, so a width is right - left + 1.
    YRect cell{};
    YRect pixel{};
};

// With an even width the centre is the first pixel of the right half: 10 to 17 gives 14. With an
// odd width it is the middle pixel: 10 to 16 gives 13.
YPoint Centre(const YRect& r) {
    return {r.left + (r.right - r.left + 1) / 2, r.top + (r.bottom - r.top + 1) / 2};
}

// Bit 0 of the quarter means right and bit 1 means bottom, so 3 - quarter is the opposite corner.
YPoint Corner(const YRect& r, int quarter) {
    return {(quarter & 1) ? r.right : r.left, (quarter & 2) ? r.bottom : r.top};
}

// The four quarters tile the rectangle without overlap, the centre row and column going to the
// lower and right ones: 10 to 16 splits into 10 to 12 and 13 to 16. In a rectangle one pixel wide
// the left quarters come out empty.
YRect QuarterRect(const YRect& r, int quarter) {
    const YPoint c = Centre(r);
    return {(quarter & 1) ? c.x : r.left, (quarter & 2) ? c.y : r.top,
            (quarter & 1) ? r.right : c.x - 1, (quarter & 2) ? r.bottom : c.y - 1};
}

void DrawThreadLines(YDC* dc, const Partial& p, COLORREF colour) {
    const YPoint c = Centre(p.cell);
    switch (p.kind) {
    case 1:
        YStitch_DrawCross(dc, colour, 1, p.pixel.left, p.pixel.top, p.pixel.right, p.pixel.bottom);
        break;
    case 3:
        for (int corner = 0; corner < 4; ++corner) {
            // The arm opposite the stitch's quarter stays bare: quarter 0 (upper-left) skips
            // corner 3 (lower-right) and draws the other three.
            if (corner == (3 - p.quarter)) continue;
            const YPoint o = Corner(p.cell, corner);
            YStitch_DrawLine(dc, colour, 1, c.x, c.y, o.x, o.y);
        }
        break;
    default: {
        const YPoint o = Corner(p.cell, p.quarter);
        YStitch_DrawLine(dc, colour, 1, o.x, o.y, c.x, c.y);
        break;
    }
    }
}

// The petite stitch has no shape here. The other kinds select their own brush or pen and take it
// out of the DC again before that object goes out of scope.
void DrawMarkModeShape(YDC* dc, const Partial& p, COLORREF colour, COLORREF fabric) {
    if (p.kind == 1) return;
    if (p.kind == 3) {
        YBrush brush(colour);
        dc->Select(brush);
        // The triangle's numbering starts at 1, hence the added 1.
        YDC_DrawTriangle(dc, p.quarter + 1, p.cell);
        dc->DeselectSlot(YDC::kSlotBrush);
        return;
    }
    {
        // The fabric goes down first, since the thread line drawn afterwards has to lie on top of
        // it.
        YBrush brush(fabric);
        dc->Select(brush);
        YDC_FillRect(dc, QuarterRect(p.cell, p.quarter));
        dc->DeselectSlot(YDC::kSlotBrush);
    }
    const YPoint c = Centre(p.cell), o = Corner(p.cell, p.quarter);
    YPen pen(2, colour);
    dc->Select(pen);
    if (p.kind == 2) {
        // Kind 2 slides its line one pixel outwards along the diagonal. In a cell from 10 to 17
        // both ways, quarter 0 runs from (9,9) to (13,13) instead of (10,10) to (14,14), so it
        // leaves the cell; the margin from StampReach leaves room for that.
        const int dx = (p.quarter & 1) ? 1 : -1, dy = (p.quarter & 2) ? 1 : -1;
        YDC_DrawLine(dc, o.x + dx, o.y + dy, c.x + dx, c.y + dy);
    } else {
        YDC_DrawLine(dc, c.x, c.y, o.x, o.y);
    }
    dc->DeselectSlot(YDC::kSlotPen);
}

void DrawPartial(YDC* dc, const Partial& p, bool textures, COLORREF colour, COLORREF fabric) {
    if (textures)
        DrawThreadLines(dc, p, colour);
    else
        DrawMarkModeShape(dc, p, colour, fabric);
}

// The scratch picture stamps are drawn on, twice: on black and on white, so
// that what the drawing set is told from what it left.
class StampCanvas {
public:
    StampCanvas(YDC* dc, const YSize& size) : dc_(dc) {
        // When the picture can't be created, ready_ stays false and Make returns a stamp without
        // pixels.
        if (!picture_.CreateScreen(24, size.width, size.height)) return;
        dc_.Select(picture_);
        ready_ = true;
    }
    // Members are destroyed in reverse order, the picture before the DC, so the picture has to be
    // deselected here while both still exist.
    ~StampCanvas() { dc_.DeselectAll(false); }
    StampCanvas(const StampCanvas&) = delete;
    StampCanvas& operator=(const StampCanvas&) = delete;

    // Renders the stitch on both grounds and keeps each pixel that came out the same and matches a
    // role's colour, at its offset from the origin. Pixels are stored row by row, left to right,
    // an order Stamp::SetStride depends on.
    Stamp Make(const Partial& p, bool textures, int originX, int originY) {
        Stamp stamp;
        if (!ready_) return stamp;
        // The position in this array is cast to Stamp::Role below, so the order must follow that
        // enumeration.
        const std::array<COLORREF, Stamp::kRoles> roles = {
            kStandInThread, YShadedLine_Light(kStandInThread), YShadedLine_Dark(kStandInThread),
            kStandInFabric};
        std::vector<COLORREF> first = Render(p, textures, 0x000000);
        std::vector<COLORREF> second = Render(p, textures, 0xFFFFFF);
        const int side = picture_.Width();
        const int count = side * picture_.Height();
        for (int i = 0; i < count; ++i) {
            // A pixel the drawing left alone is black in one picture and white in the other; one
            // it set is equal in both, even if it was set to black or white.
            if (first[static_cast<std::size_t>(i)] != second[static_cast<std::size_t>(i)]) continue;
            const auto role =
                std::find(roles.begin(), roles.end(), first[static_cast<std::size_t>(i)]);
            if (role == roles.end()) continue;
            // For an 8 x 8 cell the picture is 40 across and the origin is (16, 16), so i = 657 is
            // column 17 of row 16 and becomes the offset (1, 0).
            const int dx = i % side - originX, dy = i / side - originY;
            stamp.pixels.push_back({static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy),
                                    static_cast<Stamp::Role>(role - roles.begin())});
            // The first pixel starts the bounds, so that their initial values don't widen them.
            if (stamp.pixels.size() == 1) {
                stamp.left = stamp.right = dx;
                stamp.top = stamp.bottom = dy;
            }
            stamp.left = std::min(stamp.left, dx);
            stamp.right = std::max(stamp.right, dx);
            stamp.top = std::min(stamp.top, dy);
            stamp.bottom = std::max(stamp.bottom, dy);
        }
        return stamp;
    }

private:
    std::vector<COLORREF> Render(const Partial& p, bool textures, COLORREF ground) {
        picture_.Fill(ground);
        DrawPartial(&dc_, p, textures, kStandInThread, kStandInFabric);
        // GDI may batch drawing calls; they must be finished before the pixels are read.
        GdiFlush();
        const int width = picture_.Width(), height = picture_.Height();
        std::vector<COLORREF> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] = picture_.GetRGB24(x, y);
        return pixels;
    }

    YMemDC dc_;
    YDIB picture_{true};
    bool ready_ = false;
};

// Kind takes bits 0 to 2, quarter 3 and 4, textures 5, width 6 to 21 and height 22 to 37. The
// thread colour is left out because a stamp holds roles, so one stamp serves every colour.
std::uint64_t StampKey(const Partial& p, bool textures, int width, int height) {
    return static_cast<std::uint64_t>(p.kind) | (static_cast<std::uint64_t>(p.quarter) << 3) |
           (std::uint64_t{textures} << 5) | (static_cast<std::uint64_t>(width & 0xFFFF) << 6) |
           (static_cast<std::uint64_t>(height & 0xFFFF) << 22);
}

// The stamp of the partial stitch, its origin the top-left of what it is drawn in.
Stamp& StampFor(Data& cache, YDC* dc, const Partial& p, bool textures) {
    // The petite stitch is sized and placed by its own pixel, the other kinds by the whole cell.
    const YRect& area = p.kind == 1 ? p.pixel : p.cell;
    const int width = area.right - area.left + 1, height = area.bottom - area.top + 1;
    const std::uint64_t key = StampKey(p, textures, width, height);
    int index = cache.stampIndex.Find(key);
    if (index < 0) {
        // Room around the area for strokes across its lines.
        const YSize margin = StampReach(width, height);
        StampCanvas canvas(dc, {width + 2 * margin.width, height + 2 * margin.height});
        // Moves both rectangles together so that the area's top-left lands on the margin's corner,
        // the point Make then measures from.
        Partial local = p;
        const int dx = margin.width - area.left, dy = margin.height - area.top;
        local.cell = {p.cell.left + dx, p.cell.top + dy, p.cell.right + dx, p.cell.bottom + dy};
        local.pixel = {p.pixel.left + dx, p.pixel.top + dy, p.pixel.right + dx,
                       p.pixel.bottom + dy};
        cache.stamps.push_back(canvas.Make(local, textures, margin.width, margin.height));
        index = static_cast<int>(cache.stamps.size()) - 1;
        cache.stampIndex.Insert(key, index);
    }
    return cache.stamps[static_cast<std::size_t>(index)];
}

// The colours of the roles for each thread colour of a paint, the recent ones
// by a slot of their colour.
class Shades {
public:
    explicit Shades(COLORREF fabric) : fabric_(fabric) {}
    const RoleColours& Of(COLORREF c) {
        // The product wraps at 32 bits and its top 10 bits pick one of 1024 slots: colour 1 lands
        // in slot 632.
        Slot& slot = slots_[(c * 0x9E3779B1u) >> 22];
        // The null test is needed because an unused slot holds colour 0, which is also black.
        if (slot.set && slot.colour == c) return *slot.set;
        int index = map_.Find(c);
        if (index < 0) {
            RoleColours set;
            set.Set(Stamp::kThread, c);
            set.Set(Stamp::kLight, YShadedLine_Light(c));
            set.Set(Stamp::kDark, YShadedLine_Dark(c));
            set.Set(Stamp::kFabric, fabric_);
            sets_.push_back(set);
            index = static_cast<int>(sets_.size()) - 1;
            map_.Insert(c, index);
        }
        // A colliding colour just takes over the slot; the set it displaces is still found through
        // the map.
        slot = {c, &sets_[static_cast<std::size_t>(index)]};
        return *slot.set;
    }

private:
    static constexpr std::size_t kSlots = 1024; // the top 10 bits of a 32-bit hash
    struct Slot {
        COLORREF colour = 0;
        const RoleColours* set = nullptr;
    };
    COLORREF fabric_;
    // A deque, because the slots point at its elements and push_back must not move them.
    std::deque<RoleColours> sets_;
    IndexMap map_;
    Slot slots_[kSlots];
};

// The stamps of the last sizes, by kind and quarter: one cell size and one
// pixel size (the petite stitch's) at a time.
class RecentStamps {
public:
    const Stamp* Find(int kind, int quarter, int width, int height) const {
        // Index 1 is the petite stitch's pixel size, index 0 the cell size shared by the other
        // kinds.
        const Size& s = sizes_[kind == 1];
        return s.width == width && s.height == height ? s.stamps[kind][quarter] : nullptr;
    }
    void Keep(int kind, int quarter, int width, int height, const Stamp* stamp) {
        Size& s = sizes_[kind == 1];
        // A new size drops every stamp held for the previous one. The pointers lead into the
        // cache, so its stamps must keep their addresses while more are added.
        if (s.width != width || s.height != height) s = {width, height, {}};
        s.stamps[kind][quarter] = stamp;
    }

private:
    struct Size {
        int width = -1;
        int height = -1;
        const Stamp* stamps[5][4] = {};
    };
    Size sizes_[2];
};

// Lays the stamp's pixels from its origin's byte in the colours of the roles.
void LayBytes(std::uint8_t* origin, const Stamp& stamp, const RoleColours& colours) {
    // Kept in locals: the byte stores could otherwise alias them.
    std::uint8_t bgr[Stamp::kRoles][4];
    std::memcpy(bgr, colours.bgr, sizeof bgr);
    const Stamp::Offset* o = stamp.offsets.data();
    // SetStride puts the offsets with a right neighbour in the stamp first; those from here on
    // have none.
    const Stamp::Offset* const wide = o + stamp.wide;
    const Stamp::Offset* const end = o + stamp.offsets.size();
    // The fourth byte is the right neighbour's, written after.
    for (; o != wide; ++o)
        std::memcpy(origin + o->at, bgr[o->role], 4);
    // Nothing rewrites the byte after these pixels, so exactly three are stored.
    for (; o != end; ++o)
        std::memcpy(origin + o->at, bgr[o->role], 3);
}

// The first column from x on, up to the end, whose stitch kind is not 0.
int NextPartial(const std::uint8_t* row, int x, int end) {
    // Tests eight columns per step, and only while all eight lie before the end.
    for (; x + 8 <= end; x += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + x, 8);
        if (!word) continue;
        // In little-endian order the first column is the lowest byte: kinds 0, 0, 3 give 16
        // trailing zero bits, so the answer is x + 2.
        if constexpr (std::endian::native == std::endian::little)
            return x + std::countr_zero(word) / 8;
        break;
    }
    // Handles the last columns that don't fill a word, and on other byte orders the word just
    // found not to be zero. Returns the end when nothing is left.
    while (x < end && row[x] == 0)
        ++x;
    return x;
}

} // namespace

struct PartialLayer::State {
    State(const Frame& f, Data& c, YDC* d, bool t)
        : frame(f), cache(c), dc(d), textures(t), raw24(f.buffer->BitsPerPixel() == 24),
          row0(f.buffer->RowBits(0)),
          stride(f.buffer->RowBits(1) ? f.buffer->RowBits(1) - f.buffer->RowBits(0) : 0),
          shades(f.fabric) {}
    // The frame, the cache and the DC are only referred to, so they must outlive the layer.
    const Frame& frame;
    Data& cache;
    YDC* dc;
    bool textures;
    bool raw24;
    std::uint8_t* row0;
    // Taken as the distance from row 0 to row 1, so it is negative when the rows are stored
    // bottom-up, and 0 without a second row.
    std::ptrdiff_t stride;
    Shades shades;
    RecentStamps recent;

    // The stamp's pixels inside the buffer rectangle with its origin at (x, y).
    void Lay(const Stamp& stamp, int x, int y, COLORREF colour) {
        const YRect& c = frame.clip;
        const RoleColours& colours = shades.Of(colour);
        // The direct byte stores don't clip, so they need a 24-bit buffer and the stamp's entire
        // bounds inside the rectangle; otherwise LayDown does the work.
        if (raw24 && x + stamp.left >= c.left && x + stamp.right <= c.right &&
            y + stamp.top >= c.top && y + stamp.bottom <= c.bottom)
            LayBytes(row0 + (y * stride + 3 * std::ptrdiff_t{x}), stamp, colours);
        else
            LayDown(frame, stamp, x, y, colours);
    }
};

PartialLayer::PartialLayer(const Frame& frame, Data& cache, YDC* dc, bool textures) {
    // Without the plane of stitch kinds there is nothing to draw: state_ stays empty and Rows
    // returns at once.
    if (!frame.b) return;
    // Must come before the State is made, whose recent stamps point into this cache.
    if (cache.stampFabric != frame.fabric) {
        cache.stamps.clear();
        cache.stampIndex.Clear();
        cache.stampFabric = frame.fabric;
    }
    state_ = std::make_unique<State>(frame, cache, dc, textures);
}

// Defined here because State is complete only in this file.
PartialLayer::~PartialLayer() = default;

// Draws the partial stitches of the chart rows first to last, both included, cut to the frame's
// reach. Calls can be made band by band; the shades and recent stamps carry over between them.
void PartialLayer::Rows(int first, int last) {
    if (!state_) return;
    State& s = *state_;
    const Frame& frame = s.frame;
    const YRect& r = frame.reach;
    // Without half-drop a pixel's cell starts at the even column and row below it.
    const bool plain = frame.halfDropMode == 0;
    for (int y = std::max(first, r.top); y <= std::min(last, r.bottom); ++y) {
        const std::uint8_t* row = frame.direct ? frame.b->RowBits(y) : nullptr;
        const std::uint8_t* colours = frame.direct ? frame.d->RowBits(y) : nullptr;
        const int py = y & ~1;
        // A cell ends just before the next one starts: with screen rows 40 and 49 for py and py +
        // 2 it covers 40 to 48.
        const int top = frame.ScreenY(py), bottom = frame.ScreenY(py + 2) - 1;
        const int pixelTop = frame.ScreenY(y), pixelBottom = frame.ScreenY(y + 1) - 1;
        for (int x = r.left; x <= r.right; ++x) {
            if (row) {
                x = NextPartial(row, x, r.right + 1);
                if (x > r.right) break;
            }
            const int kind = row ? row[x] : frame.Kind(x, y);
            // Kinds outside 1 to 4 would also overrun the stamp table in RecentStamps. Petite
            // stitches draw nothing without textures, so no stamp is made for them.
            if (kind < 1 || kind > 4 || (!s.textures && kind == 1)) continue;
            Partial p;
            p.kind = kind;
            if (plain) {
                const int px = x & ~1;
                // Column 7 of row 4 lies in the cell at (6, 4) and is quarter 1, the upper-right.
                p.quarter = (x - px) + 2 * (y - py);
                p.cell = {frame.ScreenX(px), top, frame.ScreenX(px + 2) - 1, bottom};
            } else {
                const Cell cell = frame.CellOf(x, y);
                p.quarter = (x - cell.px) + 2 * (y - cell.py);
                p.cell = cell.screen;
            }
            p.pixel = {frame.ScreenX(x), pixelTop, frame.ScreenX(x + 1) - 1, pixelBottom};
            // When zoomed out, a chart pixel may cover no screen pixel at all; its stitch is then
            // skipped.
            if (p.pixel.right < p.pixel.left || p.pixel.bottom < p.pixel.top) continue;
            const YRect& origin = kind == 1 ? p.pixel : p.cell;
            const int width = origin.right - origin.left + 1;
            const int height = origin.bottom - origin.top + 1;
            const Stamp* stamp = s.recent.Find(kind, p.quarter, width, height);
            if (!stamp) {
                Stamp& made = StampFor(s.cache, s.dc, p, s.textures);
                // The stride is fixed for the life of the layer, so a stamp taken from the recent
                // ones already has matching offsets.
                made.SetStride(s.stride);
                stamp = &made;
                s.recent.Keep(kind, p.quarter, width, height, stamp);
            }
            s.Lay(*stamp, origin.left, origin.top,
                  colours ? RGB(colours[3 * x + 2], colours[3 * x + 1], colours[3 * x])
                          : frame.Colour(x, y));
        }
    }
}

void Stamp::SetStride(std::ptrdiff_t stride) {
    // The size is compared too, because a fresh stamp has pixels but no offsets even if the stride
    // happens to match.
    if (stride == offsetStride && offsets.size() == pixels.size()) return;
    offsets.clear();
    std::vector<Offset> narrow;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Pixel& p = pixels[i];
        // Relative to the origin's byte and possibly negative: dy = -1 and dx = 2 with a stride of
        // 96 give -90.
        const Offset o{static_cast<std::int32_t>(p.dy * stride + 3 * p.dx), p.role};
        // Looking only at the next entry is enough because the pixels are stored row by row.
        const bool right =
            i + 1 < pixels.size() && pixels[i + 1].dy == p.dy && pixels[i + 1].dx == p.dx + 1;
        (right ? offsets : narrow).push_back(o);
    }
    // Everything before this index may be written four bytes at a time; the narrow ones are
    // appended after it, so they are laid last.
    wide = offsets.size();
    offsets.insert(offsets.end(), narrow.begin(), narrow.end());
    offsetStride = stride;
}

// The margin on each side of the stamp's area: an 8 x 8 cell gets 16 pixels all round and is drawn
// on a 40 x 40 picture.
YSize StampReach(int width, int height) {
    return {width + 8, height + 8};
}

void PartialPass(const Frame& frame, Data& cache, YDC* dc, bool textures) {
    PartialLayer(frame, cache, dc, textures).Rows(frame.reach.top, frame.reach.bottom);
}

} // namespace ystitch
