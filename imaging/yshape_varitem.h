// Shape-set snapshots for the editing view's undo lists.
#pragma once

#include "foundation/yvaritem.h"
#include "imaging/yshape.h"

#include <cstdint>

class YVarItem_YShapeSet : public YVarItem {
public:
    int TypeId() const override { return kVarItemShapeSet; }

    // Pushes a copy of the whole source set, every shape deselected, with the two
    // context values; false (nothing pushed) when the copy or the push fails.
    static bool Push(YVarItemList* list, const YShapeSet& source, std::int32_t context1, bool join,
                     std::int32_t context2);

    YShapeSet shapes;
    std::int32_t context1 = 0;
    std::int32_t context2 = 0;
};
