// The chart view: an editing view whose three planes hold the stitches (D the
// thread colour, A the mark-table entry 1 to 227, B the stitch kind), with the
// chart information, the mark table and what printing takes from the main window.
#pragma once

#include "chart/ystitch_info.h"
#include "chart/ystitch_marks.h"
#include "chart/ystitch_overlay.h"
#include "foundation/yarray.h"
#include "foundation/ystr.h"
#include "imaging/ypboxv.h"
#include "window/ydib.h"

#include <cstdint>

class YListBox_Col;
class YSEdit;

class YStitch : public YPBoxV {
public:
    // View flags.
    static constexpr std::uint16_t kShowMarks = 0x0002;
    static constexpr std::uint16_t kRealView = 0x0004;
    static constexpr std::uint16_t kRealBeads = 0x0008;
    // Stitch kinds (plane B).
    enum StitchKind {
        kFullCross = 0,
        kPetite = 1,
        kQuarter = 2,
        kThreeQuarter = 3,
        kHalfCross = 4
    };
    static constexpr int kCellPixels = 2;
    static constexpr int kMaxStitches = 2000;
    // The zoom factors the main window offers, screen pixels per picture pixel.
    static constexpr int kZooms[] = {1, 2, 4, 6, 8, 10, 14};

    YStitch();
    ~YStitch() override;

    // The overlay step of the paint pipeline: textures, partial stitches and marks.
    void DrawOverlay(YDC* dc, const YRect& buffer, const YRect& repaint) override;
    // The flat colours, left out where the textures cover every cell.
    void DrawImage(YDC* dc, const YRect& buffer, const YRect& repaint) override;
    // The point templates of the specialty stitches.
    void BuildLineKindPoints(YShapePoints& points, int lineKind, int variant) override;
    // The overlay a paint draws: textures in the real view from level 2, else
    // marks (with partial stitches) when both zooms are above 2, else none.
    enum OverlayMode { kOverlayNone, kOverlayTextures, kOverlayMarks };
    OverlayMode GetOverlayMode() const;
    // The texture band: 0 linen, 1 beads (real beads), 2 Aida.
    int TextureBand() const;
    // The overlay draws textures over every cell of a paint: texture mode with
    // the planes and the texture picture at hand.
    bool TexturesCoverCells();

    // The thread name of the first colour-list row with the colour; false without a list or row.
    bool PaletteColorName(std::uint32_t color, YStr& name) const;

    YStitch_ChartInfo chartInfo;
    std::uint16_t viewFlags = 0;
    int realViewLevel = 0;
    int commentLines = 0;
    YStitch_MarkTable markTable;
    YUndo_YStitch_MarkTable markUndo;
    YListBox_Col* colorList = nullptr;
    YSEdit* commentEditor = nullptr;
    YDIB textures;
    YStr fabricColorLabel;
    std::int32_t usedColors = 0;
    std::int32_t stitchTotal = 0;
    YArray<YStitch_ColTable_Item> colTable;
    // Made by the print command while the preview is open, null otherwise.
    YDIB* finishedImage = nullptr;
    // What the overlay made once and lays down again.
    YStitch_OverlayCache overlayCache;
};
