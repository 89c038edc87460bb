/*
 * Keeps GDI objects in one handle table and decides when each leaves it. Adding an object also
 * stores its handle inside it, and DeleteObject either removes it at once or, while it is
 * selected, sets a pending mark. SelectedRef keeps the select count, and the Reset that brings a
 * marked object to zero does the removal.
 */
#include "platform/gdi/gdi_object.h"

#include "platform/kernel/handles.h"

#include <atomic>

namespace yplat {
namespace {

HandleTable<GdiObject>& Objects() {
    static HandleTable<GdiObject> table(HandleKind::GdiObject);
    return table;
}

std::atomic<size_t> gStockCount{0};

} // namespace

int GdiObject::GetObjectData(int, void*) const {
    return 0;
}
DWORD GdiObject::ObjectType() const {
    switch (kind_) {
    case GdiKind::Pen:
        return OBJ_PEN;
    case GdiKind::Brush:
        return OBJ_BRUSH;
    case GdiKind::Font:
        return OBJ_FONT;
    case GdiKind::Bitmap:
        return OBJ_BITMAP;
    case GdiKind::Region:
        return OBJ_REGION;
    case GdiKind::Palette:
        return OBJ_PAL;
    }
    return 0;
}

HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> object) {
    if (!object) return nullptr;
    GdiObject* raw = object.get();
    HGDIOBJ handle = Objects().Add(std::move(object));
    raw->handle_ = handle;
    return handle;
}

HGDIOBJ AddStockObject(std::shared_ptr<GdiObject> object) {
    if (!object) return nullptr;
    object->stock_ = true;
    HGDIOBJ handle = AddGdiObject(std::move(object));
    // Counted only once the table has accepted the object, because LiveGdiObjectCount subtracts
    // this number from the table's total.
    if (handle) ++gStockCount;
    return handle;
}

std::shared_ptr<GdiObject> GetGdiObject(HGDIOBJ handle) {
    return Objects().Get(handle);
}

size_t LiveGdiObjectCount() {
    return Objects().LiveCount() - gStockCount.load();
}

SelectedRef::SelectedRef(std::shared_ptr<GdiObject> object) : object_(std::move(object)) {
    if (object_) ++object_->selectCount_;
}

SelectedRef& SelectedRef::operator=(const SelectedRef& other) {
    if (this != &other) {
        // The copy raises the count before the old reference drops. If both sides hold the same
        // object, marked and with a count of 2, it goes to 3 and back to 2, never touching zero.
        SelectedRef copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SelectedRef& SelectedRef::operator=(SelectedRef&& other) noexcept {
    if (this != &other) {
        Reset();
        // The count moves along unchanged: `other` is left empty, so its own Reset does nothing.
        object_ = std::move(other.object_);
    }
    return *this;
}

void SelectedRef::Reset() {
    if (!object_) return;
    if (--object_->selectCount_ == 0 && object_->deletePending_) Objects().Remove(object_->handle_);
    object_.reset();
}

} // namespace yplat

using namespace yplat;

BOOL DeleteObject(HGDIOBJ handle) {
    std::shared_ptr<GdiObject> object = GetGdiObject(handle);
    if (!object) return FALSE;
    // Stock objects report success but stay in the table.
    if (object->stock_) return TRUE;
    if (object->selectCount_ > 0) {
        object->deletePending_ = true;
        return TRUE;
    }
    return Objects().Remove(handle) ? TRUE : FALSE;
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID out) {
    std::shared_ptr<GdiObject> object = GetGdiObject(handle);
    if (!object || size < 0) return 0;
    return object->GetObjectData(out ? size : 0, out);
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID out) {
    return GetObjectW(handle, size, out);
}

DWORD GetObjectType(HGDIOBJ handle) {
    std::shared_ptr<GdiObject> object = GetGdiObject(handle);
    return object ? object->ObjectType() : 0;
}
