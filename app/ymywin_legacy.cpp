// Charts of formats below 0x10700: their colours through the older-chart
// colour maps, petite stitches in mixed cells, cut lines drawn plain.
#include "app/ymywin.h"

#include "chart/ylegacycolormap.h"
#include "imaging/yadib.h"
#include "imaging/yshape.h"

namespace {

// Looks colours up through the maps, remembering the last one: neighbouring
// pixels mostly share a colour.
class ColorConverter {
public:
    explicit ColorConverter(const YLegacyColorMap& maps) : maps_(maps) {}

    // The new colour, or the colour itself when the maps lack it.
    COLORREF Convert(COLORREF colour) {
        if (colour != last_) {
            last_ = colour;
            lastFound_ = YLegacyColorMap_Lookup(maps_, colour, lastNew_);
        }
        allFound_ = allFound_ && lastFound_;
        return lastNew_;
    }
    bool AllFound() const { return allFound_; }

private:
    const YLegacyColorMap& maps_;
    COLORREF last_ = YColorIndex::kNoKey;
    COLORREF lastNew_ = 0;
    bool lastFound_ = false;
    bool allFound_ = true;
};

// Plane D of every stitched pixel (index in plane A not 0) takes its new colour.
void ConvertStitches(const YDIB& a, YDIB& d, ColorConverter& converter) {
    for (int y = 0; y < d.Height(); ++y) {
        const std::uint8_t* index = a.RowBits(y);
        std::uint8_t* bgr = d.RowBits(y);
        for (int x = 0; x < d.Width(); ++x, bgr += 3) {
            if (index[x] == 0) continue;
            const COLORREF to = converter.Convert(RGB(bgr[2], bgr[1], bgr[0]));
            bgr[0] = GetBValue(to);
            bgr[1] = GetGValue(to);
            bgr[2] = GetRValue(to);
        }
    }
}

// In every 2 by 2 cell whose indices differ, the stitched pixels become petite stitches.
void MarkMixedCells(const YDIB& a, YDIB& b) {
    const int width = a.Width(), height = a.Height();
    for (int y = 0; y < height; y += YStitch::kCellPixels) {
        const int rows = y + 1 < height ? 2 : 1;
        const std::uint8_t* index[2] = {a.RowBits(y), a.RowBits(y + rows - 1)};
        std::uint8_t* kind[2] = {b.RowBits(y), b.RowBits(y + rows - 1)};
        for (int x = 0; x < width; x += YStitch::kCellPixels) {
            const int columns = x + 1 < width ? 2 : 1;
            const std::uint8_t first = index[0][x];
            bool mixed = false;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    mixed = mixed || index[r][x + c] != first;
            if (!mixed) continue;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    if (index[r][x + c] != 0) kind[r][x + c] = YStitch::kPetite;
        }
    }
}

bool IsBytePlane(const YDIB* plane, int width, int height, int bits) {
    return plane && plane->Bits() && plane->BitsPerPixel() == bits && plane->Width() == width &&
           plane->Height() == height;
}

} // namespace

bool YMyWin::LoadLegacyColorMaps(YLegacyColorMap& maps, const YStr& dataPath, int paletteCode) {
    return YLegacyColorMap_Load(maps, dataPath, paletteCode);
}

bool YMyWin::ConvertLegacyColors(YStitch& view, const YLegacyColorMap& maps) {
    ColorConverter converter(maps);
    YADIB* planes = view.GetEditImage();
    YDIB* d = planes ? planes->D() : nullptr;
    const int width = d ? d->Width() : 0, height = d ? d->Height() : 0;
    if (IsBytePlane(d, width, height, 24) && IsBytePlane(planes->A(), width, height, 8)) {
        ConvertStitches(*planes->A(), *d, converter);
        if (IsBytePlane(planes->B(), width, height, 8)) MarkMixedCells(*planes->A(), *planes->B());
        view.MarkPlanesChanged();
    }
    for (YListNode* node = view.GetShapeSet()->shapes.GetHead(); node; node = node->next) {
        auto* shape = static_cast<YShape*>(node->item);
        if (shape->applicationKind == YStitch_ColTable_Item::kCutLine)
            shape->renderFlags |= YShape::kRenderPlain;
        else
            shape->colour = converter.Convert(shape->colour);
    }
    view.chartInfo.cloth.paletteVersion = kConvertedPaletteVersion;
    return converter.AllFound();
}
