// The chart view's overlay step: which passes run, the painted area and its
// cells, and laying cached pictures down into the back buffer.
#include "chart/ystitch.h"
#include "chart/ystitch_overlay_internal.h"

#include "imaging/yadib.h"
#include "window/ydib.h"
#include "window/ymarkfont_cache.h"

#include <algorithm>
#include <cstring>

namespace {

// Compared with the number of cached pictures, not their bytes, and only at the start of a paint,
// so one paint may go past it.
constexpr std::size_t kOverlayCacheItems = 50000;

} // namespace

namespace ystitch {

namespace {

// IndexMap keeps only the low bits of the hash. The shifts and the multiplication spread the whole
// key into them, so keys that differ only in high bits do not all land in one slot.
std::size_t Hash(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

// Adding 127 rounds to the nearest value. Source 200 over 100 at coverage 128 gives (25600 + 12700
// + 127) / 255 = 150; coverage 255 gives the source and 0 the destination.
std::uint8_t Mix(int src, int dst, int coverage) {
    return static_cast<std::uint8_t>((src * coverage + dst * (255 - coverage) + 127) / 255);
}

} // namespace

// Probes one slot after another until the key or an empty slot turns up. The loop ends because
// Insert keeps at least half the slots empty. Single keys are never removed, so an empty slot
// proves the key is absent.
int IndexMap::Find(std::uint64_t key) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (slots_[i].key == key) return slots_[i].index;
        if (slots_[i].index < 0) return -1;
    }
}

// A key already present gets the new index and is not counted again. The index must not be
// negative, since a negative one marks an empty slot.
void IndexMap::Insert(std::uint64_t key, int index) {
    // Growing at half full keeps the probes short: 64 slots take 32 keys, and the 33rd makes 2 *
    // 33 = 66 > 64. An empty map also grows here, so the mask below never comes from a size of 0.
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots_[i].index >= 0 && slots_[i].key != key)
        i = (i + 1) & mask;
    if (slots_[i].index < 0) ++used_;
    slots_[i] = {key, index};
}

// Sizes start at 64 and double, so they stay powers of two, which the masks rely on. Every key is
// inserted anew because its slot depends on the size; Insert recounts used_ and cannot grow again
// meanwhile, as the new array ends up at most a quarter full.
void IndexMap::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
    used_ = 0;
    for (const Slot& s : old)
        if (s.index >= 0) Insert(s.key, s.index);
}

void IndexMap::Clear() {
    slots_.clear();
    used_ = 0;
}

Cell Frame::PlaceOf(int column, int row) const {
    Cell cell;
    cell.column = column;
    cell.row = row;
    const YPoint at = layout->CellPlace(column, row);
    cell.px = at.x;
    cell.py = at.y;
    // Two opposite corners are enough to show that the whole 2 by 2 block lies inside.
    cell.complete = Inside(cell.px, cell.py) && Inside(cell.px + 1, cell.py + 1);
    return cell;
}

// The right and bottom edges come from where the next cell starts, so neighbours meet without a
// gap or overlap even when the zoom gives columns uneven widths. If pixel px starts at 40 and px +
// 2 at 57, the cell spans 40 to 56.
void Frame::SetScreen(Cell& cell) const {
    cell.screen = {ScreenX(cell.px), ScreenY(cell.py), ScreenX(cell.px + 2) - 1,
                   ScreenY(cell.py + 2) - 1};
}

// The screen tables are read without a bounds check, so the cell must meet the frame's reach.
// PlaceOf is the one to use for cells further away.
Cell Frame::CellAt(int column, int row) const {
    Cell cell = PlaceOf(column, row);
    SetScreen(cell);
    return cell;
}

Cell Frame::CellOf(int x, int y) const {
    const YPoint cell = layout->CellIndex(x, y);
    return CellAt(cell.x, cell.y);
}

bool PlanesReady(YADIB* base) {
    return base->D() && base->A() && base->D()->Bits() && base->A()->Bits();
}

bool TexturesReady(const YDIB* texture) {
    return texture->Bits() && texture->Width() > 0 && texture->Height() > 0;
}

void LayDown(const Frame& frame, const Stamp& stamp, int x, int y, const RoleColours& colours) {
    YDIB* out = frame.buffer;
    const YRect& c = frame.clip;
    // When the whole extent fits the clip, the fast path can skip the test for each pixel.
    const bool inside = x + stamp.left >= c.left && x + stamp.right <= c.right &&
                        y + stamp.top >= c.top && y + stamp.bottom <= c.bottom;
    if (inside && out->BitsPerPixel() == 24) {
        // Kept in locals: the byte stores could otherwise alias them.
        std::uint8_t bgr[Stamp::kRoles][4];
        std::memcpy(bgr, colours.bgr, sizeof bgr);
        // Measured between two rows, so the sign follows the buffer's row order. With a single row
        // 0 does, as no other row is addressed.
        const std::ptrdiff_t stride = out->RowBits(1) ? out->RowBits(1) - out->RowBits(0) : 0;
        // The stamp's origin may lie outside the buffer; its pixels do not.
        std::uint8_t* const row0 = out->RowBits(0);
        // Signed, because x or y may be negative. The pixel's offset is added before the pointer
        // is formed: x = -3 with dx = 5 gives byte 6 of the row.
        const std::ptrdiff_t origin = y * stride + 3 * static_cast<std::ptrdiff_t>(x);
        const Stamp::Pixel* const end = stamp.pixels.data() + stamp.pixels.size();
        for (const Stamp::Pixel* p = stamp.pixels.data(); p != end; ++p) {
            std::uint8_t* q = row0 + (origin + p->dy * stride + 3 * p->dx);
            const std::uint8_t* c = bgr[p->role];
            q[0] = c[0];
            q[1] = c[1];
            q[2] = c[2];
        }
        return;
    }
    // Stamps that cross the clip edge, and buffers of other depths, go pixel by pixel with a test
    // for each.
    for (const Stamp::Pixel& p : stamp.pixels) {
        const int px = x + p.dx, py = y + p.dy;
        if (px >= c.left && px <= c.right && py >= c.top && py <= c.bottom)
            out->SetPixel(px, py, colours.colour[p.role]);
    }
}

void Blend(const Frame& frame, const std::vector<YCoverageRun>& runs, int x, int y,
           COLORREF colour) {
    YDIB* out = frame.buffer;
    const bool raw24 = out->BitsPerPixel() == 24;
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    for (const YCoverageRun& run : runs) {
        const int py = y + run.dy;
        if (py < frame.clip.top || py > frame.clip.bottom) continue;
        const int from = std::max(x + run.dx0, frame.clip.left);
        // dx1 is one past the run's last pixel while the clip's right edge is inclusive, hence the
        // -1.
        const int to = std::min(x + run.dx1 - 1, frame.clip.right);
        if (!raw24) {
            for (int px = from; px <= to; ++px) {
                const COLORREF under = out->GetColor(px, py);
                out->SetPixel(px, py,
                              run.alpha == 255 ? colour
                                               : RGB(Mix(r, GetRValue(under), run.alpha),
                                                     Mix(g, GetGValue(under), run.alpha),
                                                     Mix(b, GetBValue(under), run.alpha)));
            }
            continue;
        }
        std::uint8_t* q = out->RowBits(py) + 3 * static_cast<std::ptrdiff_t>(from);
        // A run clipped away entirely has to < from, which puts end at or before q, so neither
        // loop writes.
        std::uint8_t* const end = q + 3 * static_cast<std::ptrdiff_t>(to - from + 1);
        if (run.alpha == 255) {
            for (; q < end; q += 3) {
                q[0] = static_cast<std::uint8_t>(b);
                q[1] = static_cast<std::uint8_t>(g);
                q[2] = static_cast<std::uint8_t>(r);
            }
            continue;
        }
        const int c = run.alpha, rest = 255 - c;
        // The source share and the rounding term are the same along a run, so they are worked out
        // once. The formula is that of Mix, so both paths give equal pixels.
        const int sb = b * c + 127, sg = g * c + 127, sr = r * c + 127;
        for (; q < end; q += 3) {
            q[0] = static_cast<std::uint8_t>((sb + q[0] * rest) / 255);
            q[1] = static_cast<std::uint8_t>((sg + q[1] * rest) / 255);
            q[2] = static_cast<std::uint8_t>((sr + q[2] * rest) / 255);
        }
    }
}

} // namespace ystitch

YStitch_OverlayCache::YStitch_OverlayCache() : data_(std::make_unique<Data>()) {}

YStitch_OverlayCache::~YStitch_OverlayCache() = default;

// The contents are replaced but the Data object stays, so a reference from Get() remains valid.
// References to single tiles or stamps do not.
void YStitch_OverlayCache::Clear() {
    *data_ = Data{};
}

// An estimate: it counts vector capacities, not sizes, and leaves out the deques' own overhead and
// the shared glyph runs.
std::size_t YStitch_OverlayCache::MemoryBytes() const {
    std::size_t bytes = data_->tileIndex.Bytes() + data_->stampIndex.Bytes() +
                        data_->textIndex.Bytes() + data_->markStampIndex.Bytes();
    for (const Data::Tile& t : data_->tiles)
        bytes += sizeof t + t.bgr.capacity();
    for (const ystitch::Stamp& s : data_->stamps)
        bytes += sizeof s + s.pixels.capacity() * sizeof(ystitch::Stamp::Pixel) +
                 s.offsets.capacity() * sizeof(ystitch::Stamp::Offset);
    for (const ystitch::Coverage& c : data_->texts)
        bytes += sizeof c + c.runs.capacity() * sizeof(YCoverageRun);
    for (const ystitch::MarkStamps& m : data_->markStamps)
        for (const auto& [colour, stamp] : m.byColour)
            bytes += sizeof colour + sizeof stamp +
                     stamp.chunks.capacity() * sizeof(ystitch::MarkStamp::Chunk);
    return bytes;
}

// Textures win over marks when both are on. A real view below level 2 falls through to the mark
// test, where a zoom of exactly 2.0 on either axis is still too small.
YStitch::OverlayMode YStitch::GetOverlayMode() const {
    if ((viewFlags & kRealView) && realViewLevel >= 2) return kOverlayTextures;
    if ((viewFlags & kShowMarks) && ZoomX() > 2.0 && ZoomY() > 2.0) return kOverlayMarks;
    return kOverlayNone;
}

// The band passed to YStitch_TextureRect. Beads take precedence over the cloth, and any cloth
// other than Aida uses band 0.
int YStitch::TextureBand() const {
    if (viewFlags & kRealBeads) return 1;
    return chartInfo.cloth.clothKind == YStitch_ClothInfo::kAida ? 2 : 0;
}

// base is tested before PlanesReady, which dereferences it.
bool YStitch::TexturesCoverCells() {
    YADIB* base = GetBaseImage();
    return GetOverlayMode() == kOverlayTextures && (viewOptions & kViewLayers) && base &&
           ystitch::PlanesReady(base) && ystitch::TexturesReady(&textures);
}

// The flat colour blocks are left out when the textures will cover them.
void YStitch::DrawImage(YDC* dc, const YRect& buffer, const YRect& repaint) {
    if (!TexturesCoverCells()) YPBoxV::DrawImage(dc, buffer, repaint);
}

void YStitch::DrawOverlay(YDC* dc, const YRect& buffer, const YRect& repaint) {
    YADIB* base = GetBaseImage();
    if (!base || !ystitch::PlanesReady(base)) return;
    const OverlayMode mode = GetOverlayMode();
    if (mode == kOverlayNone || repaint.right < repaint.left || repaint.bottom < repaint.top)
        return;
    YDIB& back = BackBuffer();
    ystitch::Frame frame;
    frame.buffer = &back;
    // The edges are inclusive, so the far sides stop at width - 1 and height - 1. The passes write
    // within this rectangle, which keeps them inside the back buffer.
    frame.clip = {std::max(buffer.left, 0), std::max(buffer.top, 0),
                  std::min(buffer.right, back.Width() - 1),
                  std::min(buffer.bottom, back.Height() - 1)};
    if (!back.Bits() || frame.clip.right < frame.clip.left || frame.clip.bottom < frame.clip.top)
        return;
    frame.d = base->D();
    frame.a = base->A();
    frame.b = base->B() && base->B()->Bits() ? base->B() : nullptr;
    // Frame reads raw row bytes only at these depths; otherwise it goes through the slower pixel
    // calls.
    frame.direct = frame.d->BitsPerPixel() == 24 && frame.a->BitsPerPixel() == 8 &&
                   (!frame.b || frame.b->BitsPerPixel() == 8);
    frame.width = frame.d->Width();
    frame.height = frame.d->Height();
    frame.repaint = repaint;
    frame.layout = this;
    frame.halfDropMode = halfDropMode;
    frame.halfDropParity = halfDropParity & 1;
    frame.fabric = background[0];
    frame.reach = {std::max(repaint.left - 2, 0), std::max(repaint.top - 2, 0),
                   std::min(repaint.right + 2, frame.width - 1),
                   std::min(repaint.bottom + 2, frame.height - 1)};
    // The tables run past the reach because a cell meeting it may start one pixel before, and
    // SetScreen reads two pixels after the cell's start. For a reach of 10 to 20, cells start at 9
    // to 20 and read up to 22; the table holds 8 to 23.
    frame.firstX = frame.reach.left - 2;
    frame.firstY = frame.reach.top - 2;
    // Subtracting these makes the repaint's upper-left pixel position (0, 0) in the buffer.
    const int bx = ViewX(repaint.left), by = ViewY(repaint.top);
    for (int x = frame.firstX; x <= frame.reach.right + 3; ++x)
        frame.columnX.push_back(ViewX(x) - bx);
    for (int y = frame.firstY; y <= frame.reach.bottom + 3; ++y)
        frame.rowY.push_back(ViewY(y) - by);
    YStitch_OverlayCache::Data& cache = overlayCache.Get();
    // Sizes and colours of earlier zooms and fabrics are let go now and then.
    if (cache.tiles.size() + cache.stamps.size() + cache.texts.size() + cache.markStamps.size() >
        kOverlayCacheItems)
        overlayCache.Clear();
    if (mode == kOverlayTextures) {
        ystitch::PartialLayer partials(frame, cache, dc, true);
        ystitch::TexturePass(frame, cache, &textures,
                             YStitch_TextureRect(realViewLevel, TextureBand()), partials);
        return;
    }
    // The partial stitches go down first, so marks end up on top of them.
    ystitch::PartialPass(frame, cache, dc, false);
    ystitch::MarkPass(frame, cache, dc, markTable);
}

void YStitch::BuildLineKindPoints(YShapePoints& points, int lineKind, int variant) {
    YStitch_StitchShapePoints(points, lineKind, variant);
}
