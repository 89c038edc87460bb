// The GDI object table: every HGDIOBJ (pen, brush, font, bitmap, region, palette) names a
// GdiObject. Objects selected into a device context are referenced by a SelectedRef; deleting
// such an object only marks it, and it leaves the table when the last reference goes.
#pragma once

#include "platform/wingdi.h"

#include <memory>

namespace yplat {

enum class GdiKind { Pen, Brush, Font, Bitmap, Region, Palette };

class GdiObject {
public:
    explicit GdiObject(GdiKind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    GdiKind Kind() const { return kind_; }
    HGDIOBJ Handle() const { return handle_; }
    bool IsStock() const { return stock_; }
    bool IsDeletePending() const { return deletePending_; }
    int SelectCount() const { return selectCount_; }

    // GetObjectW: with a null `out`, the size of the record; otherwise copies at most `size`
    // bytes of it and returns the bytes copied (0 when the object has no record).
    virtual int GetObjectData(int size, void* out) const;
    // GetObjectType value.
    virtual DWORD ObjectType() const;

private:
    friend HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> object);
    friend HGDIOBJ AddStockObject(std::shared_ptr<GdiObject> object);
    friend BOOL(::DeleteObject)(HGDIOBJ object);
    friend class SelectedRef;

    GdiKind kind_;
    HGDIOBJ handle_ = nullptr;
    bool stock_ = false;
    bool deletePending_ = false;
    int selectCount_ = 0;
};

// Puts an object into the table and returns its new handle (null when the table is full).
HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> object);
// The same for stock objects: never deleted, not counted as live.
HGDIOBJ AddStockObject(std::shared_ptr<GdiObject> object);
// The object of a handle, or null for a stale, foreign or null handle.
std::shared_ptr<GdiObject> GetGdiObject(HGDIOBJ handle);

template <typename T> std::shared_ptr<T> GetGdiObjectAs(HGDIOBJ handle, GdiKind kind) {
    std::shared_ptr<GdiObject> object = GetGdiObject(handle);
    if (!object || object->Kind() != kind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

// Live objects created by the program (stock objects excluded), for diagnostics.
size_t LiveGdiObjectCount();

// A reference to an object from a device context slot (the current state or a saved one).
class SelectedRef {
public:
    SelectedRef() = default;
    explicit SelectedRef(std::shared_ptr<GdiObject> object);
    SelectedRef(const SelectedRef& other) : SelectedRef(other.object_) {}
    SelectedRef(SelectedRef&& other) noexcept : object_(std::move(other.object_)) {}
    SelectedRef& operator=(const SelectedRef& other);
    SelectedRef& operator=(SelectedRef&& other) noexcept;
    ~SelectedRef() { Reset(); }

    void Reset();
    GdiObject* get() const { return object_.get(); }
    const std::shared_ptr<GdiObject>& Shared() const { return object_; }
    HGDIOBJ Handle() const { return object_ ? object_->Handle() : nullptr; }
    explicit operator bool() const { return object_ != nullptr; }
    template <typename T> T* As() const { return static_cast<T*>(object_.get()); }

private:
    std::shared_ptr<GdiObject> object_;
};

// Stock fonts are made by the text module: it installs a factory that returns the font object
// for SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT and the other stock font indices. Install it
// before the first GetStockObject of a font (the first DC asks for SYSTEM_FONT). Without a
// factory a stock font is a plain GdiObject of kind Font. Returns the factory it replaces.
using StockFontFactory = std::shared_ptr<GdiObject> (*)(int stockIndex);
StockFontFactory SetStockFontFactory(StockFontFactory factory);

} // namespace yplat
