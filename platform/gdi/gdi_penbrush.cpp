/*
 * Creates pens and brushes and reports the records of pens, brushes and palettes to GetObjectW.
 * The creation functions check their arguments, fill a new object and hand it to AddGdiObject,
 * whose handle they return. The indirect forms unpack a record and mostly pass it to the direct
 * ones. Colours are cut to their low 24 bits on the way in, so the stored values carry no flag
 * byte.
 */
#include "platform/gdi/gdi_penbrush.h"

#include "platform/gdi/gdi_bitmap.h"

#include <cstring>

namespace yplat {
namespace {

// Follows the GetObjectW contract: a null `out` asks for the size, and a short buffer gets the
// leading part of the record. `size` must not be negative, since it is converted to size_t for the
// copy; GetObjectW rejects such sizes first.
template <typename T> int CopyRecord(const T& record, int size, void* out) {
    if (!out) return static_cast<int>(sizeof record);
    const int n = size < static_cast<int>(sizeof record) ? size : static_cast<int>(sizeof record);
    std::memcpy(out, &record, static_cast<size_t>(n));
    return n;
}

bool ValidPenStyle(DWORD style) {
    const DWORD s = style & PS_STYLE_MASK;
    // Only the style bits are judged, so the type, end cap and join bits of an extended pen pass
    // through. The mask leaves 0 to 15, and values above PS_ALTERNATE (8) are refused.
    return s <= PS_ALTERNATE;
}

} // namespace

int PenObject::GetObjectData(int size, void* out) const {
    // The creation function decides the record type: LOGPEN for CreatePen, EXTLOGPEN for
    // ExtCreatePen. A caller should ask for the size first or check GetObjectType.
    if (!extended) {
        LOGPEN pen{static_cast<UINT>(style), POINT{width, 0}, color};
        return CopyRecord(pen, size, out);
    }
    EXTLOGPEN pen{};
    pen.elpPenStyle = style;
    pen.elpWidth = static_cast<DWORD>(width);
    pen.elpBrushStyle = BS_SOLID;
    pen.elpColor = color;
    pen.elpNumEntries = static_cast<DWORD>(userStyle.size());
    if (!userStyle.empty()) pen.elpStyleEntry[0] = userStyle[0];
    return CopyRecord(pen, size, out);
}

int BrushObject::GetObjectData(int size, void* out) const {
    // lbHatch has two meanings: the bitmap handle for a pattern brush, the hatch index otherwise.
    LOGBRUSH brush{style, color,
                   style == BS_PATTERN ? reinterpret_cast<ULONG_PTR>(patternBitmap)
                                       : static_cast<ULONG_PTR>(hatch)};
    return CopyRecord(brush, size, out);
}

int PaletteObject::GetObjectData(int size, void* out) const {
    // The record of a palette is just its entry count as a WORD, not the entries;
    // GetPaletteEntries reads those.
    const WORD count = static_cast<WORD>(entries.size());
    return CopyRecord(count, size, out);
}

int RegionComplexity(const Region& region) {
    if (region.IsEmpty()) return NULLREGION;
    return region.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace yplat

using namespace yplat;

HPEN CreatePen(int style, int width, COLORREF color) {
    // The sign test is needed because the style check masks its argument: -16 would keep the style
    // bits 0 and pass as PS_SOLID. User-defined and alternate styles are left to ExtCreatePen.
    if (style < 0 || !ValidPenStyle(static_cast<DWORD>(style)) || style == PS_USERSTYLE ||
        style == PS_ALTERNATE)
        return nullptr;
    auto pen = std::make_shared<PenObject>();
    pen->style = static_cast<DWORD>(style);
    pen->width = width < 0 ? 0 : width;
    // Wide pens are geometric and solid.
    if (pen->width > 1 && style != PS_NULL && style != PS_INSIDEFRAME) pen->style = PS_SOLID;
    pen->color = color & 0xFFFFFF;
    return static_cast<HPEN>(AddGdiObject(pen));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    // Only the x part of the width point counts; y is ignored.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                  const DWORD* styles) {
    if (!brush || !ValidPenStyle(style)) return nullptr;
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // Cosmetic pens must be exactly one unit wide; only geometric pens may be wider.
    if (!geometric && width != 1) return nullptr;
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE && (styleCount == 0 || !styles)) return nullptr;
    auto pen = std::make_shared<PenObject>();
    pen->extended = true;
    pen->style = style;
    pen->width = static_cast<int>(width);
    pen->color = brush->lbStyle == BS_NULL ? 0 : (brush->lbColor & 0xFFFFFF);
    // A null brush makes the pen invisible: the style bits become PS_NULL while type, cap and join
    // bits stay.
    if (brush->lbStyle == BS_NULL) pen->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE) pen->userStyle.assign(styles, styles + styleCount);
    return static_cast<HPEN>(AddGdiObject(pen));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_shared<BrushObject>();
    brush->style = BS_SOLID;
    brush->color = color & 0xFFFFFF;
    return static_cast<HBRUSH>(AddGdiObject(brush));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto brush = std::make_shared<BrushObject>();
    brush->style = BS_HATCHED;
    brush->hatch = hatch;
    brush->color = color & 0xFFFFFF;
    return static_cast<HBRUSH>(AddGdiObject(brush));
}

HBRUSH CreatePatternBrush(HBITMAP handle) {
    auto bitmap = GetGdiObjectAs<BitmapObject>(handle, GdiKind::Bitmap);
    if (!bitmap) return nullptr;
    auto brush = std::make_shared<BrushObject>();
    brush->style = BS_PATTERN;
    // Kept only as a number for GetObjectW to report. It holds no reference, so the bitmap can be
    // deleted while the brush lives on with its copied pixels.
    brush->patternBitmap = handle;
    brush->patternWidth = bitmap->Width();
    brush->patternHeight = bitmap->Height();
    brush->patternMono = bitmap->IsMono();
    const PixelView& view = bitmap->View();
    // Widened before multiplying, so the product is not computed in int. Pixels are stored row by
    // row, so (x, y) lies at y * width + x.
    brush->pattern.reserve(static_cast<size_t>(view.width) * view.height);
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            const DWORD raw = view.ReadRaw(x, y);
            brush->pattern.push_back(brush->patternMono ? raw : view.ToColor(raw));
        }
    return static_cast<HBRUSH>(AddGdiObject(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
        // For pattern styles lbHatch carries a bitmap handle; CreatePatternBrush returns null if
        // it names no bitmap.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_NULL: {
        auto brush = std::make_shared<BrushObject>();
        brush->style = BS_NULL;
        return static_cast<HBRUSH>(AddGdiObject(brush));
    }
    default:
        return nullptr;
    }
}
