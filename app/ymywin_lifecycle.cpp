// The chart's coming and going: the new-chart dialog and the blank chart it
// makes, and closing the chart.
#include "app/ydlg_newimage_settings.h"
#include "app/ymywin.h"

#include "chart/ypalette.h"
#include "foundation/yfmt.h"
#include "foundation/yinifile.h"
#include "window/yform.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kNewImageFormId = 11;

YStr Ansi(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// Both limits are kMaxChartStitches, the value NewChart clamps to again after the dialog. The
// Danish palette is offered only when the data file at dataPath holds it.
YNewImageSetup DialogSetup(bool import, int sourceWidth, int sourceHeight, const YStr& dataPath) {
    YNewImageSetup setup;
    setup.mode = import ? YDlg_NewImage::kModeImport : YDlg_NewImage::kModeNew;
    setup.sourceWidth = sourceWidth;
    setup.sourceHeight = sourceHeight;
    setup.maxWidth = YMyWin::kMaxChartStitches;
    setup.maxHeight = YMyWin::kMaxChartStitches;
    setup.danishAvailable = YPalette_InDataFile(dataPath, kPaletteDanish);
    return setup;
}

// The chart information of a new chart from the dialog's values.
void ApplyNewChartValues(YStitch_ChartInfo& info, const YNewChartValues& v) {
    YStitch_ClothInfo& cloth = info.cloth;
    // CreateEmptyChart hands this field to SetViewMode, so a new chart starts in mode 0 whatever
    // the last chart used.
    cloth.halfDropMode = 0;
    v.author.CopyTo(info.author);
    v.title.CopyTo(info.title);
    v.clothName.CopyTo(info.clothName);
    cloth.countX = v.countX;
    cloth.countY = v.countY;
    info.threadsPerStitch = static_cast<std::int16_t>(v.threadsPerStitch);
    cloth.clothKind = v.aida ? YStitch_ClothInfo::kAida : YStitch_ClothInfo::kLinen;
    info.countUnit = v.perInch ? YStitch_ChartInfo::kPerInch : YStitch_ChartInfo::kPerCentimetre;
    cloth.paletteCode = v.paletteCode;
}

} // namespace

// Returns 0 when the form can't be created, else the dialog's result; the chart changes only on
// kIdOk. It does not ask about the chart being replaced, so ConfirmSaveChanges has to come before
// it.
int YMyWin::NewChart(bool import, int* colors, int sourceWidth, int sourceHeight) {
    YIniFile ini;
    ini.OpenAppIni();
    const YImageSettings settings = YImageSettings_Read(ini);
    YForm<YDlg_NewImage> form;
    if (!form.Create(this, kNewImageFormId,
                     DialogSetup(import, sourceWidth, sourceHeight, dataFilePath)))
        return 0;
    YDlg_NewImage& dialog = *form.Get();
    // The thread count comes from the chart still open, so it is read before ResetChartInfo.
    YImageSettings_Fill(dialog, settings, stitch.chartInfo.threadsPerStitch);
    form.Show();
    const int result = dialog.GetResult();
    if (result != YDlgBase::kIdOk) return result;
    YImageSettings_Write(ini, dialog);
    ini.SaveIfDirty();
    const YNewChartValues values = YDlg_NewImage_NewChartValues(dialog);
    const int width = std::min(values.width, kMaxChartStitches);
    const int height = std::min(values.height, kMaxChartStitches);
    if (colors && import) *colors = values.colors;
    // Reset first, then the dialog's values, which the reset would otherwise run over. Sizes here
    // are in stitches.
    ResetChartInfo(YStitch::kCellPixels, width, height);
    ApplyNewChartValues(stitch.chartInfo, values);
    SelectPalette(&colorWork);
    // CreateEmptyChart takes pixels: with 2 pixels to a cell side, 100 by 80 stitches make a
    // picture of 200 by 160.
    CreateEmptyChart(width * YStitch::kCellPixels, height * YStitch::kCellPixels);
    RefreshAfterLoad(false, true, false);
    return result;
}

// NewChart and CloseChart share this, the latter with 0 by 0. The chart information must be in
// place first, since the view mode is read from it. Picture, lines, marks and colour rows are
// emptied together so that none refers to the old chart.
void YMyWin::CreateEmptyChart(int width, int height) {
    YStitch_ClothInfo& cloth = stitch.chartInfo.cloth;
    SetViewMode(cloth.halfDropMode);
    stitch.CreateImage(width, height, 24);
    cloth.fabricColor = FabricColor();
    stitch.FillPlanes(cloth.fabricColor, 0, 0);
    // The fabric's label names this chart's fabric, not the last one's.
    FabricColorLabel(YStr());
    stitch.GetShapeSet()->Clear();
    chartPath.Clear();
    SetTitle(false);
    SetZoom(zoom);
    stitch.markTable.Clear();
    colorList.ClearWithUndo();
    stitch.ImageReplaced(true);
    stitch.Redraw();
    nextColorNumber = 1;
}

// The key is built before ResetChartInfo replaces the palette code: code 3 stores the drawing
// colour's name under LastColor_3, one entry for each palette.
void YMyWin::CloseChart() {
    YStr key;
    YStr_Format(key, YFmtArg_Decimal(stitch.chartInfo.cloth.paletteCode));
    YStr name = Ansi("LastColor_");
    name.AppendStr(key);
    YProfile_SetString(Ansi("[Default]"), name, drawingColorName);
    stitch.ResetUndoLists();
    ResetChartInfo(YStitch::kCellPixels, 0, 0);
    CreateEmptyChart(0, 0);
    // The counts of the closed chart go with it.
    RecountStitches();
    SetNoDocumentState();
    // Nothing of the closed chart is left to undo.
    ResetUndoHistories();
}
