// The chart application's main window: an application frame owning, as
// members, the windows and lists of the chart application. The members exist
// as objects from construction; their windows are made when the frame is.
#pragma once

#include "app/ystitchpal.h"
#include "chart/ystitch.h"
#include "controls/ylistbox_col.h"
#include "controls/ystatic.h"
#include "foundation/ystr.h"
#include "foundation/yundo.h"
#include "frames/yappframe.h"

#include <cstdint>

struct YLegacyColorMap;

class YMyWin : public YAppFrame_W {
public:
    // Control ids.
    static constexpr std::uint16_t kIdStitch = 200;
    static constexpr std::uint16_t kIdPalette = 201;
    static constexpr std::uint16_t kIdCountLabel = 203;
    static constexpr std::uint16_t kIdColorList = 203;
    // The palette version of charts converted from older formats.
    static constexpr std::uint32_t kConvertedPaletteVersion = 0x10700;

    YMyWin();
    ~YMyWin() override;

    // Extracts and reads the older-chart colour maps of the palette code;
    // true when both were read.
    static bool LoadLegacyColorMaps(YLegacyColorMap& maps, const YStr& dataPath, int paletteCode);
    // Converts the colours of a chart read from a format below 0x10700 through
    // the maps; true when every colour was found.
    static bool ConvertLegacyColors(YStitch& view, const YLegacyColorMap& maps);

    // Members, in the order the constructor builds them.
    YStitch stitch;         // the chart view
    YStatic countLabel;     // colour and stitch counts
    YStitchPal palette;     // the thread palette
    YListBox_Col colorList; // the chart's colour table, with its own undo store
    YStr chartPath;
    YStr dataFilePath;
    YUndoTagLog masterLog; // tags "IMG:", "CLT:", "MKT:"

    // Document state.
    int nextColorNumber = 1;
    std::int32_t stitchTotal = 0;
    bool hasChart = false;
    bool readOnly = false;
    bool lockedEditing = false;
    bool masterLogOn = true; // the master log records only while on
};
