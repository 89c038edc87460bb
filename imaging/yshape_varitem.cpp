/*
 * Copies a shape set into a new item and pushes it on a list; until that push succeeds the item
 * belongs to this code, which deletes it on failure.
 */
#include "imaging/yshape_varitem.h"

#include <new>

bool YVarItem_YShapeSet::Push(YVarItemList* list, const YShapeSet& source, std::int32_t context1,
                              bool join, std::int32_t context2) {
    auto* item = new (std::nothrow) YVarItem_YShapeSet;
    if (!item) return false;
    item->SetChained(join);
    item->context1 = context1;
    item->context2 = context2;
    if (!item->shapes.CopyShapes(source, 1, true, true) || !list || !list->Push(item)) {
        delete item;
        return false;
    }
    return true;
}
