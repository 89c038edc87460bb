// Rectangle snapshots packed plane by plane with the platform's block codec.
#include "imaging/yvaritem_yadib.h"

#include "platform/winblock.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr int kLevel = 1;

bool PackBits(const YDIB& plane, YVarItem_YADIB::PackedPlane* out) {
    out->bits = plane.BitsPerPixel();
    out->width = plane.Width();
    out->height = plane.Height();
    out->table.assign(plane.ColorTable(), plane.ColorTable() + plane.ColorCount());
    const std::size_t size = static_cast<std::size_t>(plane.Stride()) * plane.Height();
    std::unique_ptr<std::uint8_t[]> work(new (std::nothrow) std::uint8_t[YBlock_Bound(size)]);
    if (!work) return false;
    const std::size_t n = YBlock_Pack(plane.Bits(), size, work.get(), YBlock_Bound(size), kLevel);
    if (n == 0) return false;
    auto block = std::make_shared<std::vector<std::uint8_t>>(work.get(), work.get() + n);
    out->packed = std::move(block);
    return true;
}

bool PackPlane(const YDIB& plane, const YRect& rect, YVarItem_YADIB::PackedPlane* out) {
    if (!plane.Bits()) return true;
    const bool whole = rect.left == 0 && rect.top == 0 && rect.right == plane.Width() - 1 &&
                       rect.bottom == plane.Height() - 1;
    if (whole) return PackBits(plane, out);
    YDIB part(false);
    return plane.ExtractTo(&part, rect) && PackBits(part, out);
}

} // namespace

bool YVarItem_YADIB::Store(const YADIB& source, int ax, int ay, int bx, int by) {
    mask = source.Mask();
    const YRect rect{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        planes[i] = {};
        if (source.Plane(i) && !PackPlane(*source.Plane(i), rect, &planes[i])) return false;
    }
    return true;
}

bool YVarItem_YADIB::Unpack(YADIB* out) const {
    out->SetSectionFlag(0);
    out->Alloc(mask);
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const PackedPlane& p = planes[i];
        YDIB* plane = out->Plane(i);
        if (!plane || p.bits == 0) continue;
        if (!plane->Allocate(p.bits, p.width, p.height)) return false;
        std::copy(p.table.begin(),
                  p.table.begin() + std::min<std::ptrdiff_t>(plane->ColorCount(), p.table.size()),
                  plane->ColorTable());
        const std::size_t size = static_cast<std::size_t>(plane->Stride()) * plane->Height();
        if (!p.packed || !YBlock_Unpack(p.packed->data(), p.packed->size(), plane->Bits(), size))
            return false;
    }
    return true;
}

bool YVarItem_YADIB::UnpackInto(YADIB* target) const {
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const PackedPlane& p = planes[i];
        if (p.bits == 0) continue;
        const YDIB* plane = target->Plane(i);
        if (!plane || !plane->Bits() || plane->BitsPerPixel() != p.bits ||
            plane->Width() != p.width || plane->Height() != p.height ||
            plane->ColorCount() != static_cast<int>(p.table.size()))
            return false;
    }
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const PackedPlane& p = planes[i];
        if (p.bits == 0) continue;
        YDIB* plane = target->Plane(i);
        std::copy(p.table.begin(), p.table.end(), plane->ColorTable());
        const std::size_t size = static_cast<std::size_t>(plane->Stride()) * plane->Height();
        if (!p.packed || !YBlock_Unpack(p.packed->data(), p.packed->size(), plane->Bits(), size))
            return false;
    }
    return true;
}

std::size_t YVarItem_YADIB::PackedBytes() const {
    std::size_t n = 0;
    for (const PackedPlane& p : planes)
        n += (p.packed ? p.packed->size() : 0) + p.table.size() * sizeof(RGBQUAD);
    return n;
}

bool YVarItem_YADIB::Push(YVarItemList* list, const YADIB& source, int ax, int ay, int bx, int by,
                          bool region, bool chain, int parity, int layer) {
    auto* item = new (std::nothrow) YVarItem_YADIB;
    if (!item) return false;
    item->SetChained(chain);
    item->x0 = ax;
    item->y0 = ay;
    item->x1 = bx;
    item->y1 = by;
    item->region = region ? 1 : 0;
    item->parity = parity;
    item->layerId = layer;
    if (!item->Store(source, ax, ay, bx, by) || !list->Push(item)) {
        delete item;
        return false;
    }
    return true;
}

bool YVarItem_YADIB::PushShared(YVarItemList* list, const YVarItem_YADIB& same, bool region,
                                bool chain, int parity, int layer) {
    auto* item = new (std::nothrow) YVarItem_YADIB;
    if (!item) return false;
    item->SetChained(chain);
    item->mask = same.mask;
    for (int i = 0; i < YADIB::kPlaneCount; ++i)
        item->planes[i] = same.planes[i];
    item->x0 = same.x0;
    item->y0 = same.y0;
    item->x1 = same.x1;
    item->y1 = same.y1;
    item->region = region ? 1 : 0;
    item->parity = parity;
    item->layerId = layer;
    if (!list->Push(item)) {
        delete item;
        return false;
    }
    return true;
}
