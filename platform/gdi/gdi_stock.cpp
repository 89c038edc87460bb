// Stock objects: made on first use and kept for the whole process. Stock fonts come
// from the factory the text module installs.
#include "platform/gdi/gdi_object.h"

#include "platform/gdi/gdi_penbrush.h"

#include <array>
#include <atomic>
#include <mutex>

namespace yplat {
namespace {

// Null until SetStockFontFactory installs a factory. It is atomic so that it can be swapped while
// another thread is making a font in MakeStock.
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

// The row order is the palette index: black is entry 0 and white entry 19. Moving a row changes
// the colour an index selects.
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

// An index that is in range but neither listed here nor a case in MakeStock, such as 9, has no
// object and gives a null handle.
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
    // Loaded once, so that the null test and the call see the same pointer even if the factory is
    // swapped in between.
    StockFontFactory factory = gFontFactory.load();
    std::shared_ptr<GdiObject> font = factory ? factory(index) : nullptr;
    // Without a factory, or when it returns null or an object of another kind, a bare object of
    // kind Font takes its place, so a font index still gets a handle.
    if (!font || font->Kind() != GdiKind::Font) font = std::make_shared<GdiObject>(GdiKind::Font);
    return font;
}

// One slot per index, from 0 to STOCK_LAST. A null slot has not been made yet; once set, a slot
// keeps its handle. The mutex guards reads and writes of the slots.
struct StockTable {
    std::mutex mutex;
    std::array<HGDIOBJ, STOCK_LAST + 1> handles{};
};

StockTable& Stock() {
    static StockTable table;
    return table;
}

} // namespace

// Returns the factory that was installed before, so a caller can put it back. A font already
// handed out stays in its slot, so a new factory affects just the fonts not yet asked for.
StockFontFactory SetStockFontFactory(StockFontFactory factory) {
    return gFontFactory.exchange(factory);
}

} // namespace yplat

using namespace yplat;

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index > STOCK_LAST) return nullptr;
    StockTable& stock = Stock();
    // This binds a reference without reading the slot; the reads and the write below happen under
    // the lock.
    HGDIOBJ& handle = stock.handles[static_cast<size_t>(index)];
    {
        std::lock_guard lock(stock.mutex);
        if (handle) return handle;
    }
    // Made outside the lock: a font factory may ask for other stock objects.
    std::shared_ptr<GdiObject> object = MakeStock(index);
    // The slot stays null here, so a later call for the same index tries again.
    if (!object) return nullptr;
    std::lock_guard lock(stock.mutex);
    // Two threads can both find the slot empty and each make an object. The second test lets the
    // first one to get here win; the other object is dropped and both callers get the same handle.
    if (!handle) handle = AddStockObject(std::move(object));
    return handle;
}
