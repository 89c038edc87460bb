// The main window's view of its chart: zoom, half-drop mode, the thread palette
// and its remembered colour, a fresh chart information, the title, the fabric
// colour and its label, and the temporary-file failure message.
#include "app/ymywin.h"

#include "app/ydlg_selbackcolor2.h"
#include "chart/yfabriccolor.h"
#include "chart/ylangtext.h"
#include "chart/ypalette.h"
#include "chart/ystitch_user.h"
#include "controls/ysedit.h"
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
void EmptyPalette(YStitchPal& palette) {
    palette.Setup(0, 0, 0);
    palette.AllocTextTables(kPaletteCells);
    palette.paletteText.Clear();
    palette.flags &= ~(YPalWin::kFlagNames | YPalWin::kFlagStripes);
    palette.Redraw();
}

} // namespace

int YMyWin_ShowTempFileError(int code, const YStr& extra, YWin0* owner) {
    YStr text = YLangText("Couldn't use a temporary file.", u"一時ファイルが使用できません");
    text.SetText(("\nRC=" + std::to_string(code) + "\n").c_str(), true);
    text.AppendStr(extra);
    return YMsgBox_Show(owner, kMessageKind, text, YLangText("System Error", u"システムエラー"));
}

void YMyWin::SetZoom(int z) {
    const YStitch_ClothInfo& cloth = stitch.chartInfo.cloth;
    const double h = cloth.countX, v = cloth.countY;
    const double vertical = h > 0 && v > 0 ? z * h / v : z;
    stitch.SetZoomXY(z, vertical);
    viewZoom = z;
}

bool YMyWin::SelectPalette(YColTableList* colours) {
    const int code = stitch.chartInfo.cloth.paletteCode;
    if (!YPalette_Load(&palette, this, dataFilePath, code, colours)) {
        EmptyPalette(palette);
        return false;
    }
    YStr name;
    YProfile_GetString(Ansi("[Default]"), Ansi("LastColor_" + std::to_string(code)), name, YStr());
    if (name.Count() == 0) name.AssignText("1");
    SelectColorByName(name);
    CurrentColorFromPalette();
    palette.Redraw();
    return true;
}

void YMyWin::ResetChartInfo(std::int16_t pixelsPerStitch, int width, int height) {
    YStitch_ChartInfo& info = stitch.chartInfo;
    info.Init();
    info.pixelsPerStitch = pixelsPerStitch;
    info.width = width;
    info.height = height;
    info.created.Now();
    const std::int32_t user = YStitch_CurrentUserId();
    info.cloth.creatorId = user;
    info.cloth.lastSaverId = user;
    stitch.background[0] = 0xFFFFFF;
    if (stitch.commentEditor) stitch.commentEditor->ClearText(true);
}

void YMyWin::SetViewMode(int mode) {
    if (mode < 0 || mode > 2) mode = 0;
    stitch.chartInfo.cloth.halfDropMode = static_cast<std::uint8_t>(mode);
    stitch.SetHalfDropMode(mode);
}

YStr YMyWin::TitleText(bool readOnlyMark) const {
    YStr title;
    title.AssignText("Tandrel");
    if (chartPath.Count() == 0) return title;
    title.SetText(" : ", true);
    title.AppendStr(chartPath);
    if (readOnlyMark) title.AppendStr(YLangText(" (readonly)", u" (読取専用)"));
    return title;
}

void YMyWin::SetTitle(bool readOnlyMark) {
    SetText(TitleText(readOnlyMark));
}

COLORREF YMyWin::FabricColor() const {
    const YStitch_ClothInfo& cloth = stitch.chartInfo.cloth;
    if (cloth.fabricColorIndex >= YStitch_ClothInfo::kCustomFabric) return cloth.fabricColor;
    YStr name;
    COLORREF colour = cloth.fabricColor;
    YFabricColor_Get(cloth.fabricColorIndex, name, colour);
    return colour;
}
