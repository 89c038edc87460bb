// Rectangle snapshots of plane sets for the editing view's undo lists. The
// planes are kept compressed and unpacked only when the snapshot is applied;
// a whole-picture state may be kept as its difference from an older one.
#pragma once

#include "foundation/yvaritem.h"
#include "imaging/yadib.h"

#include <cstdint>
#include <memory>
#include <vector>

// One plane of a snapshot: its depth, size and colour table, and its pixel
// rows packed, either whole or as their exclusive-or with the rows of an
// older state's plane of the same depth and size (`base`, kept alive by it).
// Never changed once made, so that snapshots of the same content share it.
struct YPackedPlane {
    int bits = 0;
    int width = 0;
    int height = 0;
    std::vector<RGBQUAD> table;
    std::vector<std::uint8_t> packed;
    std::shared_ptr<const YPackedPlane> base;
    // Differences down to the plane packed whole, and that plane's packed bytes.
    int depth = 0;
    std::size_t wholeBytes = 0;

    // The plane's own bytes, its bases' not included.
    std::size_t Bytes() const { return packed.size() + table.size() * sizeof(RGBQUAD); }
};
using YPackedPlaneRef = std::shared_ptr<const YPackedPlane>;

class YVarItem_YADIB : public YVarItem {
public:
    // A difference is kept only while it packs into this share (per cent) of
    // its whole plane and lies at most this many differences from it.
    static constexpr int kDifferenceShare = 75;
    static constexpr int kMaxDepth = 8;

    int TypeId() const override { return kVarItemADIB; }

    // Packs the inclusive rectangle of the set's planes, each whole. False when
    // a plane could not be packed.
    bool Store(const YADIB& source, int x0, int y0, int x1, int y1);
    // Packs the whole of `after` against `before`, a set of the same planes,
    // depths and sizes whose content the snapshot `older` holds: a plane that
    // did not change shares older's, one that did is kept as its difference
    // from older's while that stays small and near a whole plane, else whole.
    bool StoreDifference(const YADIB& before, const YADIB& after, const YVarItem_YADIB& older);
    // The snapshot as packed planes (section flag 0) in the set; false when a
    // plane does not unpack.
    bool Unpack(YADIB* out) const;
    // Unpacks straight into the set's planes when every stored plane matches one
    // there in depth and size; false (the set untouched) when one does not, or
    // when one does not unpack (the set then partly written). `held`, when
    // given, holds for each plane the packed plane whose content the set has
    // now (or null): a plane one difference from it takes that difference only.
    bool UnpackInto(YADIB* target, const YPackedPlaneRef* held = nullptr) const;
    // Bytes of the item's own packed planes, shared ones included, their bases not.
    std::size_t PackedBytes() const;

    // Makes the item, stores the rectangle and pushes it; false (nothing pushed)
    // when the allocation or the packing fails.
    static bool Push(YVarItemList* list, const YADIB& source, int x0, int y0, int x1, int y1,
                     bool region, bool chain, int parity, int layer);
    // Makes an item of the rectangle holding the given planes (shared) and
    // pushes it; false (nothing pushed) when that fails.
    static bool PushShared(YVarItemList* list, int mask, const YPackedPlaneRef* planes,
                           const YRect& rect, bool region, bool chain, int parity, int layer);
    // Makes the whole-picture item of `after` against `before` and `older`
    // (StoreDifference) and pushes it; false (nothing pushed) when that fails.
    static bool PushDifference(YVarItemList* list, const YADIB& before, const YADIB& after,
                               const YVarItem_YADIB& older, bool region, bool chain, int parity,
                               int layer);

    int mask = 0;
    // Null for a plane the set did not have, or that had no pixels.
    YPackedPlaneRef planes[YADIB::kPlaneCount];
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint8_t region = 0;
    int layerId = 0;
    int parity = 0;
};
