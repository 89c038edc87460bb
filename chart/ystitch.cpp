/*
 * Sets up a new chart view, frees the finished image with it and finds thread names by colour.
 */
#include "chart/ystitch.h"

#include "controls/ylistbox_col.h"

YStitch::YStitch() {
    chartInfo.Init();
    // Marks start visible, with real view and real beads off; the remaining flag bits keep their
    // values.
    viewFlags =
        static_cast<std::uint16_t>((viewFlags & ~(0x1 | kRealView | kRealBeads)) | kShowMarks);
    markTable.Create();
    markUndo.table = &markTable;
    paint |= kPaintResetEmpty;
    SetCellSize(kCellPixels);
    SetExtraPlanes(8);
}

YStitch::~YStitch() {
    delete finishedImage;
    finishedImage = nullptr;
}

bool YStitch::PaletteColorName(std::uint32_t color, YStr& name) const {
    if (!colorList) return false;
    for (int i = 1; i <= colorList->Count(); ++i) {
        const YLBItem_Col* row = colorList->GetItem(i);
        if (row && row->color == color) {
            row->name.CopyTo(name);
            return true;
        }
    }
    return false;
}
