// Rectangle snapshots packed plane by plane with the platform's block codec,
// whole or as the exclusive-or with an older state's plane.
#include "imaging/yvaritem_yadib.h"

#include "platform/winblock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr int kLevel = 1;

// The stride is widened before the multiplication, so the byte count is formed in size_t.
std::size_t RowBytes(const YDIB& plane) {
    return static_cast<std::size_t>(plane.Stride()) * plane.Height();
}

// Fills in everything but the packed rows. The result is not yet const, so the caller can add
// `packed`, `base`, `depth` and `wholeBytes` before it becomes a YPackedPlaneRef; left alone,
// these describe a whole plane at depth 0.
std::shared_ptr<YPackedPlane> Describe(const YDIB& plane) {
    auto out = std::make_shared<YPackedPlane>();
    out->bits = plane.BitsPerPixel();
    out->width = plane.Width();
    out->height = plane.Height();
    out->table.assign(plane.ColorTable(), plane.ColorTable() + plane.ColorCount());
    return out;
}

// Packs into a scratch buffer of YBlock_Bound bytes and copies only the n bytes used, so the kept
// plane carries no slack. Null when the buffer cannot be had or the codec returns 0.
YPackedPlaneRef PackBits(const YDIB& plane) {
    const std::size_t size = RowBytes(plane);
    std::unique_ptr<std::uint8_t[]> work(new (std::nothrow) std::uint8_t[YBlock_Bound(size)]);
    if (!work) return nullptr;
    const std::size_t n = YBlock_Pack(plane.Bits(), size, work.get(), YBlock_Bound(size), kLevel);
    if (n == 0) return nullptr;
    std::shared_ptr<YPackedPlane> out = Describe(plane);
    out->packed.assign(work.get(), work.get() + n);
    // Later differences take their size limit from this number.
    out->wholeBytes = n;
    return out;
}

// A plane without pixels counts as success and leaves *out as it was, so the caller must have set
// it to null. The same holds when ExtractTo fails, where the null turns into false.
bool PackPlane(const YDIB& plane, const YRect& rect, YPackedPlaneRef* out) {
    if (!plane.Bits()) return true;
    // The rectangle is inclusive: a 640 by 480 plane is whole at (0, 0)-(639, 479) and is then
    // packed without an intermediate copy.
    const bool whole = rect.left == 0 && rect.top == 0 && rect.right == plane.Width() - 1 &&
                       rect.bottom == plane.Height() - 1;
    if (whole) {
        *out = PackBits(plane);
    } else {
        YDIB part(false);
        if (plane.ExtractTo(&part, rect)) *out = PackBits(part);
    }
    return *out != nullptr;
}

// Equal colour counts matter as much as equal sizes: SameTable and the table copy in UnpackInto
// rely on them to stay inside both tables.
bool SameLayout(const YPackedPlane& p, const YDIB& plane) {
    return plane.Bits() && plane.BitsPerPixel() == p.bits && plane.Width() == p.width &&
           plane.Height() == p.height && plane.ColorCount() == static_cast<int>(p.table.size());
}

// Call only after SameLayout has held.
bool SameTable(const YPackedPlane& p, const YDIB& plane) {
    return p.table.empty() ||
           std::memcmp(p.table.data(), plane.ColorTable(), p.table.size() * sizeof(RGBQUAD)) == 0;
}

// The rows of `after` as their difference from `before` (the content of
// `older`), or null when that packs too large.
YPackedPlaneRef PackDifference(const YDIB& before, const YDIB& after,
                               const YPackedPlaneRef& older) {
    // With a whole plane of 1000 bytes the difference gets 750. The buffer is no larger than that,
    // so a difference that does not fit makes the pack fail and the caller falls back to a whole
    // plane.
    const std::size_t room = older->wholeBytes * YVarItem_YADIB::kDifferenceShare / 100;
    std::unique_ptr<std::uint8_t[]> work(new (std::nothrow) std::uint8_t[room]);
    if (!work || room == 0) return nullptr;
    const std::size_t n =
        YBlock_PackXor(before.Bits(), after.Bits(), RowBytes(after), work.get(), room, kLevel);
    if (n == 0) return nullptr;
    std::shared_ptr<YPackedPlane> out = Describe(after);
    out->packed.assign(work.get(), work.get() + n);
    // The reference keeps the older plane alive even after its own snapshot has gone from the
    // list.
    out->base = older;
    out->depth = older->depth + 1;
    // Handed on unchanged, so each difference in a chain is measured against the whole plane at
    // its bottom, not against the smaller difference before it.
    out->wholeBytes = older->wholeBytes;
    return out;
}

YPackedPlaneRef PackAgainst(const YDIB& before, const YDIB& after, const YPackedPlaneRef& older) {
    // The comparison and the exclusive-or read RowBytes(after) bytes from both planes, so the row
    // sizes must agree too.
    if (!older || !SameLayout(*older, before) || !SameLayout(*older, after) ||
        RowBytes(before) != RowBytes(after))
        return PackBits(after);
    // The table is compared as well, because sharing `older` also shares its colours. Equal rows
    // under a changed table go on to a difference, which carries the new table.
    if (SameTable(*older, after) && std::memcmp(before.Bits(), after.Bits(), RowBytes(after)) == 0)
        return older;
    YPackedPlaneRef difference;
    // An older plane at depth 7 still gets a difference, at depth 8; one at depth 8 does not, and
    // the whole plane packed instead starts again at depth 0.
    if (older->depth < YVarItem_YADIB::kMaxDepth) difference = PackDifference(before, after, older);
    return difference ? difference : PackBits(after);
}

// The plane's content into rows that may hold anything.
bool Decode(const YPackedPlane& p, std::uint8_t* rows, std::size_t size) {
    // The recursion goes down to the whole plane, which overwrites the rows, then applies the
    // differences on the way back, oldest first. kMaxDepth bounds its depth.
    if (!p.base) return YBlock_Unpack(p.packed.data(), p.packed.size(), rows, size);
    return Decode(*p.base, rows, size) &&
           YBlock_UnpackXor(p.packed.data(), p.packed.size(), rows, size);
}

// The plane's content into rows holding `held`'s (or anything, when null).
bool Bring(const YPackedPlane& p, const YPackedPlane* held, std::uint8_t* rows, std::size_t size) {
    if (held == &p) return true;
    // `held` is tested first because a whole plane has a null base: with nothing held the two
    // would compare equal, and packed whole rows would be taken for a difference.
    if (held && p.base.get() == held)
        return YBlock_UnpackXor(p.packed.data(), p.packed.size(), rows, size);
    // A step back to the older state. Exclusive-or undoes itself: a byte 0x0F that became 0x5A is
    // stored as 0x55, and 0x5A with 0x55 gives 0x0F again.
    if (held && held->base.get() == &p)
        return YBlock_UnpackXor(held->packed.data(), held->packed.size(), rows, size);
    return Decode(p, rows, size);
}

std::unique_ptr<YVarItem_YADIB> MakeItem(const YRect& rect, bool region, bool chain, int parity,
                                         int layer) {
    std::unique_ptr<YVarItem_YADIB> item(new (std::nothrow) YVarItem_YADIB);
    if (!item) return nullptr;
    item->SetChained(chain);
    item->x0 = rect.left;
    item->y0 = rect.top;
    item->x1 = rect.right;
    item->y1 = rect.bottom;
    item->region = region ? 1 : 0;
    item->parity = parity;
    item->layerId = layer;
    return item;
}

// The list takes the item over when it is pushed.
bool PushItem(YVarItemList* list, std::unique_ptr<YVarItem_YADIB> item) {
    // Ownership is released only after a successful push; otherwise the unique_ptr still deletes
    // the item.
    if (!list->Push(item.get())) return false;
    item.release();
    return true;
}

} // namespace

bool YVarItem_YADIB::Store(const YADIB& source, int ax, int ay, int bx, int by) {
    mask = source.Mask();
    // The corners may come in either order.
    const YRect rect{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        planes[i] = nullptr;
        if (source.Plane(i) && !PackPlane(*source.Plane(i), rect, &planes[i])) return false;
    }
    return true;
}

bool YVarItem_YADIB::StoreDifference(const YADIB& before, const YADIB& after,
                                     const YVarItem_YADIB& older) {
    mask = after.Mask();
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        planes[i] = nullptr;
        const YDIB* now = after.Plane(i);
        if (!now || !now->Bits()) continue;
        const YDIB* then = before.Plane(i);
        // A plane that had no pixels before has nothing to differ from and is packed whole.
        planes[i] =
            then && then->Bits() ? PackAgainst(*then, *now, older.planes[i]) : PackBits(*now);
        if (!planes[i]) return false;
    }
    return true;
}

bool YVarItem_YADIB::Unpack(YADIB* out) const {
    out->SetSectionFlag(0);
    out->Alloc(mask);
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const YPackedPlane* p = planes[i].get();
        YDIB* plane = out->Plane(i);
        // A plane missing on either side is skipped and does not count as a failure.
        if (!plane || !p) continue;
        if (!plane->Allocate(p->bits, p->width, p->height)) return false;
        // Copies no more colours than the new plane has room for.
        std::copy(p->table.begin(),
                  p->table.begin() + std::min<std::ptrdiff_t>(plane->ColorCount(), p->table.size()),
                  plane->ColorTable());
        if (!Decode(*p, plane->Bits(), RowBytes(*plane))) return false;
    }
    return true;
}

bool YVarItem_YADIB::UnpackInto(YADIB* target, const YPackedPlaneRef* held) const {
    // All planes are checked before the first write, so a mismatch leaves the target as it was.
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const YDIB* plane = target->Plane(i);
        if (planes[i] && (!plane || !SameLayout(*planes[i], *plane))) return false;
    }
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const YPackedPlane* p = planes[i].get();
        if (!p) continue;
        YDIB* plane = target->Plane(i);
        // The table is copied even when the rows need no work, since Bring handles rows only.
        std::copy(p->table.begin(), p->table.end(), plane->ColorTable());
        if (!Bring(*p, held ? held[i].get() : nullptr, plane->Bits(), RowBytes(*plane)))
            return false;
    }
    return true;
}

// A plane shared by several snapshots counts in each, so a sum over a list can exceed the memory
// really used.
std::size_t YVarItem_YADIB::PackedBytes() const {
    std::size_t n = 0;
    for (const YPackedPlaneRef& p : planes)
        n += p ? p->Bytes() : 0;
    return n;
}

bool YVarItem_YADIB::Push(YVarItemList* list, const YADIB& source, int ax, int ay, int bx, int by,
                          bool region, bool chain, int parity, int layer) {
    std::unique_ptr<YVarItem_YADIB> item = MakeItem({ax, ay, bx, by}, region, chain, parity, layer);
    // The steps run in order and stop at the first failure, where the unique_ptr drops the partly
    // filled item.
    return item && item->Store(source, ax, ay, bx, by) && PushItem(list, std::move(item));
}

bool YVarItem_YADIB::PushShared(YVarItemList* list, int mask, const YPackedPlaneRef* planes,
                                const YRect& rect, bool region, bool chain, int parity, int layer) {
    std::unique_ptr<YVarItem_YADIB> item = MakeItem(rect, region, chain, parity, layer);
    if (!item) return false;
    item->mask = mask;
    // Copies references, not pixels; `planes` must point to kPlaneCount entries.
    std::copy(planes, planes + YADIB::kPlaneCount, item->planes);
    return PushItem(list, std::move(item));
}

bool YVarItem_YADIB::PushDifference(YVarItemList* list, const YADIB& before, const YADIB& after,
                                    const YVarItem_YADIB& older, bool region, bool chain,
                                    int parity, int layer) {
    const YSize size = after.GetSize();
    std::unique_ptr<YVarItem_YADIB> item =
        MakeItem({0, 0, size.width - 1, size.height - 1}, region, chain, parity, layer);
    return item && item->StoreDifference(before, after, older) && PushItem(list, std::move(item));
}
