// The main window's view of its chart: zoom, half-drop mode, the thread palette
// and its remembered colour, a fresh chart information, the title, the fabric
// colour and its label, and the temporary-file failure message.
#include "app/ymywin.h"

#include "app/ydlg_selbackcolor2.h"
#include "chart/yfabriccolor.h"
#include "chart/ylangtext.h"
#include "chart/ypalette.h"
#include "chart/ystitch_user.h"
#include "foundation/yfileinfo.h"
#include "foundation/yinifile.h"
#include "frames/ymsgbox.h"

#include <string>

namespace {

constexpr std::uint32_t kMessageKind = 1024; // OK
constexpr int kPaletteCells = 10 * 11;

YStr Ansi(const std::string& text) {
    YStr s;
    s.AssignText(text.c_str());
    return s;
}

// A blank grid of the default size: no colours and no names.
// The name the fabric colour dialog finds for a thread colour of the chart's
// palette; empty when the data file lacks the palette, so that its loader's
// message comes only once.
YStr FabricThreadName(YMyWin& win, COLORREF colour) {
    const int code = win.stitch.chartInfo.cloth.paletteCode;
    if (!YPalette_InDataFile(win.dataFilePath, code)) return YStr();
    // The dialog object serves as a lookup here: once the palette has loaded, the colour is
    // selected and its name is read from colorName.
    YDlg_SelBackColor2 dialog(win.dataFilePath, code);
    if (dialog.LoadPalette(&win)) dialog.SelectPaletteColor(colour);
    return dialog.colorName;
}

void EmptyPalette(YStitchPal& palette) {
    palette.Setup(0, 0, 0);
    palette.AllocTextTables(kPaletteCells);
    palette.paletteText.Clear();
    // Only these two bits are cleared; the palette's other flags stay as they were.
    palette.flags &= ~(YPalWin::kFlagNames | YPalWin::kFlagStripes);
    palette.Redraw();
}

} // namespace

int YMyWin_ShowTempFileError(int code, const YStr& extra, YWin0* owner) {
    // With code 5 the text is the message, then "RC=5" on a line of its own, then extra on the
    // line below.
    YStr text = YLangText("Couldn't use a temporary file.", u"一時ファイルが使用できません");
    text.SetText(("\nRC=" + std::to_string(code) + "\n").c_str(), true);
    text.AppendStr(extra);
    return YMsgBox_Show(owner, kMessageKind, text, YLangText("System Error", u"システムエラー"));
}

void YMyWin::SetZoom(int z) {
    const YStitch_ClothInfo& cloth = stitch.chartInfo.cloth;
    const double h = cloth.countX, v = cloth.countY;
    // The factor z is the horizontal one, and the vertical one follows the cloth's counts so that
    // stitches keep their proportions: z = 10 on a 14 by 28 cloth gives 10 * 14 / 28 = 5. A count
    // of zero or less would spoil the division, so both directions then use z.
    const double vertical = h > 0 && v > 0 ? z * h / v : z;
    stitch.SetZoomXY(z, vertical);
    // The real view's textures are chosen by the zoom factor.
    stitch.realViewLevel = z;
    viewZoom = z;
}

bool YMyWin::SelectPalette(YColTableList* colours) {
    const int code = stitch.chartInfo.cloth.paletteCode;
    if (!YPalette_Load(&palette, this, dataFilePath, code, colours)) {
        // A failed load leaves a blank palette, not the cells of the one before.
        EmptyPalette(palette);
        return false;
    }
    YStr name;
    YProfile_GetString(Ansi("[Default]"), Ansi("LastColor_" + std::to_string(code)), name, YStr());
    // The last colour is kept for each palette code, so code 3 reads "LastColor_3". Without a
    // remembered name the thread called "1" is chosen.
    if (name.Count() == 0) name.AssignText("1");
    SelectColorByName(name);
    CurrentColorFromPalette();
    palette.Redraw();
    return true;
}

void YMyWin::ResetChartInfo(std::int16_t pixelsPerStitch, int width, int height) {
    YStitch_ChartInfo& info = stitch.chartInfo;
    // Init comes first, since it would wipe the fields set below.
    info.Init();
    info.pixelsPerStitch = pixelsPerStitch;
    info.width = width;
    info.height = height;
    info.created.Now();
    const std::int32_t user = YStitch_CurrentUserId();
    info.cloth.creatorId = user;
    info.cloth.lastSaverId = user;
    // White, and FabricColorLabel later copies this background into the cloth's fabricColor.
    stitch.background[0] = 0xFFFFFF;
    commentEdit.ClearText(true);
}

void YMyWin::SetViewMode(int mode) {
    // The check precedes the narrowing cast: 257 becomes 0 here, where the cast alone would make
    // it 1.
    if (mode < 0 || mode > 2) mode = 0;
    stitch.chartInfo.cloth.halfDropMode = static_cast<std::uint8_t>(mode);
    stitch.SetHalfDropMode(mode);
}

YStr YMyWin::TitleText(bool readOnlyMark) const {
    YStr title;
    title.AssignText("Tandrel");
    // Without a path the title is the bare program name, even when the read-only mark is asked
    // for.
    if (chartPath.Count() == 0) return title;
    title.SetText(" : ", true);
    title.AppendStr(chartPath);
    if (readOnlyMark) title.AppendStr(YLangText(" (readonly)", u" (読取専用)"));
    return title;
}

void YMyWin::SetTitle(bool readOnlyMark) {
    SetText(TitleText(readOnlyMark));
}

void YMyWin::UpdateTitle() {
    // The path is tested first, so the file is not queried for a chart that has none.
    const bool fileReadOnly = chartPath.Count() > 0 && YFile_IsReadOnly(chartPath);
    SetTitle(lockedEditing || readOnly || fileReadOnly);
}

COLORREF YMyWin::FabricColor() const {
    const YStitch_ClothInfo& cloth = stitch.chartInfo.cloth;
    if (cloth.fabricColorIndex >= YStitch_ClothInfo::kCustomFabric) return cloth.fabricColor;
    YStr name;
    // The stored colour is the starting value and stands if the lookup leaves the variable alone.
    COLORREF colour = cloth.fabricColor;
    YFabricColor_Get(cloth.fabricColorIndex, name, colour);
    return colour;
}

void YMyWin::FabricColorLabel(const YStr& text) {
    YStitch_ClothInfo& cloth = stitch.chartInfo.cloth;
    const COLORREF colour = stitch.background[0];
    YStr label;
    // The pair -1, -1 means that no palette cell belongs to the fabric.
    fabricCell = {-1, -1};
    if (cloth.fabricColorIndex < YStitch_ClothInfo::kCustomFabric) {
        // The lookup is wanted for its name only; the colour it gives goes into this local and is
        // dropped, and the background's colour is used below.
        COLORREF standard = colour;
        YFabricColor_Get(cloth.fabricColorIndex, label, standard);
    } else {
        const YStr name = text.Count() > 0 ? text : FabricThreadName(*this, colour);
        label = name;
        label.SetText(" (Palette)", true);
        // The search takes the bare name, without the " (Palette)" suffix of the label. The cell
        // is reset after a miss because FindItem is handed its coordinates to write to.
        if (name.Count() == 0 || !palette.FindItem(name, &fabricCell.x, &fabricCell.y))
            fabricCell = {-1, -1};
    }
    label.CopyTo(stitch.fabricColorLabel);
    YCurColWin::Entry& entry = curColWin.entries[YCurColWin::kFabric];
    entry.colour = colour;
    entry.name = label;
    curColWin.Refresh();
    cloth.fabricColor = colour;
}
