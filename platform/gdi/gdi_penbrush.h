// Pen, brush, palette and region objects.
#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"

#include <vector>

namespace yplat {

class PenObject : public GdiObject {
public:
    PenObject() : GdiObject(GdiKind::Pen) {}
    int GetObjectData(int size, void* out) const override;
    DWORD ObjectType() const override { return extended ? OBJ_EXTPEN : OBJ_PEN; }

    int Style() const { return static_cast<int>(style & PS_STYLE_MASK); }
    bool IsGeometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }

    DWORD style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    bool extended = false;       // made by ExtCreatePen
    bool followsDcColor = false; // the DC_PEN stock pen
    std::vector<DWORD> userStyle;
};

class BrushObject : public GdiObject {
public:
    BrushObject() : GdiObject(GdiKind::Brush) {}
    int GetObjectData(int size, void* out) const override;
    DWORD ObjectType() const override { return OBJ_BRUSH; }

    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    bool followsDcColor = false; // the DC_BRUSH stock brush
    // BS_PATTERN: the bitmap's pixels copied at creation (COLORREF, top-down); a monochrome
    // pattern keeps its bits (0 or 1) and takes the DC's text and background colours.
    int patternWidth = 0;
    int patternHeight = 0;
    bool patternMono = false;
    std::vector<COLORREF> pattern;
    HBITMAP patternBitmap = nullptr;
};

class PaletteObject : public GdiObject {
public:
    PaletteObject() : GdiObject(GdiKind::Palette) {}
    int GetObjectData(int size, void* out) const override;
    DWORD ObjectType() const override { return OBJ_PAL; }

    std::vector<PALETTEENTRY> entries;
};

class RegionObject : public GdiObject {
public:
    RegionObject() : GdiObject(GdiKind::Region) {}
    DWORD ObjectType() const override { return OBJ_REGION; }

    Region region;
};

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionComplexity(const Region& region);

} // namespace yplat
