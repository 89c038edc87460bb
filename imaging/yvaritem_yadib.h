// Rectangle snapshots of plane sets for the editing view's undo lists. The
// planes are kept compressed and unpacked only when the snapshot is applied.
#pragma once

#include "foundation/yvaritem.h"
#include "imaging/yadib.h"

#include <cstdint>
#include <memory>
#include <vector>

class YVarItem_YADIB : public YVarItem {
public:
    // One plane: its depth, size and colour table, and its pixel rows packed
    // (a block that items of the same content share).
    struct PackedPlane {
        int bits = 0;
        int width = 0;
        int height = 0;
        std::vector<RGBQUAD> table;
        std::shared_ptr<const std::vector<std::uint8_t>> packed;
    };

    int TypeId() const override { return kVarItemADIB; }

    // Packs the inclusive rectangle of the set's planes. False when a plane
    // could not be packed.
    bool Store(const YADIB& source, int x0, int y0, int x1, int y1);
    // The snapshot as packed planes (section flag 0) in the set; false when a
    // plane does not unpack.
    bool Unpack(YADIB* out) const;
    // Unpacks straight into the set's planes when every stored plane matches one
    // there in depth and size; false (the set untouched) when one does not.
    bool UnpackInto(YADIB* target) const;
    // Bytes held by the packed planes, shared blocks included.
    std::size_t PackedBytes() const;

    // Makes the item, stores the rectangle and pushes it; false (nothing pushed)
    // when the allocation or the packing fails.
    static bool Push(YVarItemList* list, const YADIB& source, int x0, int y0, int x1, int y1,
                     bool region, bool chain, int parity, int layer);
    // Makes an item of the same rectangle and planes as another, sharing its
    // packed blocks, and pushes it; false (nothing pushed) when that fails.
    static bool PushShared(YVarItemList* list, const YVarItem_YADIB& same, bool region, bool chain,
                           int parity, int layer);

    int mask = 0;
    PackedPlane planes[YADIB::kPlaneCount];
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint8_t region = 0;
    int layerId = 0;
    int parity = 0;
};
