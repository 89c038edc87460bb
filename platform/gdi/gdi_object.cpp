#include "platform/gdi/gdi_object.h"

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_penbrush.h"
#include "platform/kernel/handles.h"

#include <array>
#include <atomic>
#include <mutex>

namespace yplat {
namespace {

HandleTable<GdiObject>& Objects() {
    static HandleTable<GdiObject> table(HandleKind::GdiObject);
    return table;
}

std::atomic<size_t> gStockCount{0};
std::atomic<StockFontFactory> gFontFactory{nullptr};

std::shared_ptr<GdiObject> MakeStockPen(COLORREF color, int style, bool dcPen = false) {
    auto pen = std::make_shared<PenObject>();
    pen->style = static_cast<DWORD>(style);
    pen->color = color;
    pen->followsDcColor = dcPen;
    return pen;
}

std::shared_ptr<GdiObject> MakeStockBrush(COLORREF color, UINT style, bool dcBrush = false) {
    auto brush = std::make_shared<BrushObject>();
    brush->style = style;
    brush->color = color;
    brush->followsDcColor = dcBrush;
    return brush;
}

std::shared_ptr<GdiObject> MakeDefaultPalette() {
    static const BYTE kColors[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    auto palette = std::make_shared<PaletteObject>();
    for (const auto& c : kColors)
        palette->entries.push_back({c[0], c[1], c[2], 0});
    return palette;
}

bool IsFontIndex(int index) {
    return index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == ANSI_VAR_FONT ||
           index == SYSTEM_FONT || index == DEVICE_DEFAULT_FONT || index == SYSTEM_FIXED_FONT ||
           index == DEFAULT_GUI_FONT;
}

std::shared_ptr<GdiObject> MakeStock(int index) {
    switch (index) {
    case WHITE_BRUSH:
        return MakeStockBrush(RGB(255, 255, 255), BS_SOLID);
    case LTGRAY_BRUSH:
        return MakeStockBrush(RGB(192, 192, 192), BS_SOLID);
    case GRAY_BRUSH:
        return MakeStockBrush(RGB(128, 128, 128), BS_SOLID);
    case DKGRAY_BRUSH:
        return MakeStockBrush(RGB(64, 64, 64), BS_SOLID);
    case BLACK_BRUSH:
        return MakeStockBrush(RGB(0, 0, 0), BS_SOLID);
    case NULL_BRUSH:
        return MakeStockBrush(0, BS_NULL);
    case WHITE_PEN:
        return MakeStockPen(RGB(255, 255, 255), PS_SOLID);
    case BLACK_PEN:
        return MakeStockPen(RGB(0, 0, 0), PS_SOLID);
    case NULL_PEN:
        return MakeStockPen(0, PS_NULL);
    case DEFAULT_PALETTE:
        return MakeDefaultPalette();
    case DC_BRUSH:
        return MakeStockBrush(RGB(255, 255, 255), BS_SOLID, true);
    case DC_PEN:
        return MakeStockPen(RGB(0, 0, 0), PS_SOLID, true);
    default:
        break;
    }
    if (!IsFontIndex(index)) return nullptr;
    StockFontFactory factory = gFontFactory.load();
    std::shared_ptr<GdiObject> font = factory ? factory(index) : nullptr;
    if (!font || font->Kind() != GdiKind::Font) font = std::make_shared<GdiObject>(GdiKind::Font);
    return font;
}

struct StockTable {
    std::mutex mutex;
    std::array<HGDIOBJ, STOCK_LAST + 1> handles{};
    HBITMAP defaultBitmap = nullptr;
};

StockTable& Stock() {
    static StockTable table;
    return table;
}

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
    if (handle) ++gStockCount;
    return handle;
}

std::shared_ptr<GdiObject> GetGdiObject(HGDIOBJ handle) {
    return Objects().Get(handle);
}

size_t LiveGdiObjectCount() {
    return Objects().LiveCount() - gStockCount.load();
}

StockFontFactory SetStockFontFactory(StockFontFactory factory) {
    return gFontFactory.exchange(factory);
}

HBITMAP DefaultBitmap() {
    StockTable& stock = Stock();
    std::lock_guard lock(stock.mutex);
    if (!stock.defaultBitmap)
        stock.defaultBitmap =
            static_cast<HBITMAP>(AddStockObject(BitmapObject::CreateDdb(1, 1, 1)));
    return stock.defaultBitmap;
}

SelectedRef::SelectedRef(std::shared_ptr<GdiObject> object) : object_(std::move(object)) {
    if (object_) ++object_->selectCount_;
}

SelectedRef& SelectedRef::operator=(const SelectedRef& other) {
    if (this != &other) {
        SelectedRef copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SelectedRef& SelectedRef::operator=(SelectedRef&& other) noexcept {
    if (this != &other) {
        Reset();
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

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index > STOCK_LAST) return nullptr;
    StockTable& stock = Stock();
    HGDIOBJ& handle = stock.handles[static_cast<size_t>(index)];
    {
        std::lock_guard lock(stock.mutex);
        if (handle) return handle;
    }
    // Made outside the lock: a font factory may ask for other stock objects.
    std::shared_ptr<GdiObject> object = MakeStock(index);
    if (!object) return nullptr;
    std::lock_guard lock(stock.mutex);
    if (!handle) handle = AddStockObject(std::move(object));
    return handle;
}

BOOL DeleteObject(HGDIOBJ handle) {
    std::shared_ptr<GdiObject> object = GetGdiObject(handle);
    if (!object) return FALSE;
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
