// Logical palettes on a true-colour device: kept and selected, never changing pixels.
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_penbrush.h"

#include <algorithm>

using namespace yplat;

namespace {

// A handle of another kind, such as a pen, gives null here, so the static cast to PaletteObject is
// reached only for palettes.
std::shared_ptr<PaletteObject> GetPalette(HPALETTE handle) {
    return GetGdiObjectAs<PaletteObject>(handle, GdiKind::Palette);
}

} // namespace

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) return nullptr;
    auto palette = std::make_shared<PaletteObject>();
    // The entries are copied, so the caller may free its LOGPALETTE afterwards. palPalEntry is the
    // start of a variable-length array of palNumEntries items.
    palette->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return static_cast<HPALETTE>(AddGdiObject(palette));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE handle, BOOL) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    auto palette = GetPalette(handle);
    if (!dc || !palette) return nullptr;
    // Read before the assignment, which drops the slot's reference and may remove a palette that
    // was waiting for deletion.
    HGDIOBJ previous = dc->State().palette.Handle();
    dc->State().palette = SelectedRef(palette);
    return static_cast<HPALETTE>(previous);
}

UINT RealizePalette(HDC hdc) {
    // No entries are ever remapped, so a valid DC reports 0 changes.
    return LookupDC(hdc) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
    auto palette = GetPalette(handle);
    if (!palette) return 0;
    const UINT size = static_cast<UINT>(palette->entries.size());
    if (!entries) return size;
    if (start >= size) return 0;
    // The check above keeps size - start from wrapping below zero. With 16 entries, start 10 and
    // count 20, n is 6.
    const UINT n = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries) {
    auto palette = GetPalette(handle);
    if (!palette || !entries) return 0;
    const UINT size = static_cast<UINT>(palette->entries.size());
    if (start >= size) return 0;
    // Clipped to the existing entries: writing past the end never grows the palette.
    const UINT n = std::min(count, size - start);
    std::copy_n(entries, n, palette->entries.begin() + start);
    return n;
}

// A device without a palette has no system palette to read.
UINT GetSystemPaletteEntries(HDC, UINT, UINT, PALETTEENTRY*) {
    return 0;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF color) {
    auto palette = GetPalette(handle);
    if (!palette || palette->entries.empty()) return CLR_INVALID;
    UINT best = 0;
    // Larger than any possible distance (3 * 255 * 255 = 195075), so the first entry is always
    // taken. The strict comparison below keeps the lowest index on a tie.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < palette->entries.size(); ++i) {
        const PALETTEENTRY& e = palette->entries[i];
        const int dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color),
                  db = e.peBlue - GetBValue(color);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) bestDistance = d, best = static_cast<UINT>(i);
    }
    return best;
}

BOOL UpdateColors(HDC hdc) {
    return LookupDC(hdc) ? TRUE : FALSE;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    const PixelView view = dc->Target();
    if (!view.Valid()) return color & 0xFFFFFF;
    // The round trip shows what the format can hold: on a 5-6-5 surface a red of 100 becomes 12
    // and reads back as 99.
    return view.ToColor(view.FromColor(color & 0xFFFFFF));
}
