// The drawing tools of the two palettes, their option pages, the stitch kinds
// of the pencil and the line tool's state for each back-stitch type.
//
// The line tool's state lives in the chart view's line fields: the line type,
// the template's kind and variant (lineKind, kindVariant), and the line style
// copied into every new line: its application kind is the stitch type, user
// value 1 the template angle in degrees, and for cut lines the line pattern
// (kind 1, bits 3, period 4) with the cut-line values in user values 2 (first
// the on flag, byte 0 of the fourth 255, third 1.0).
#include "app/ymywin.h"

#include <iterator>

namespace {

constexpr int kToolRangeSelect = 2;
constexpr int kToolPick = 4;
constexpr int kToolPencil = 100;
constexpr int kToolBrush = 102;
constexpr int kToolEraser = 103;
constexpr int kToolLine = 121;
constexpr int kToolBoxFill = 122;
constexpr int kToolFrame = 123;
constexpr int kToolFloodFill = 124;
constexpr int kToolFilledEllipse = 125;
constexpr int kToolEllipse = 126;

// Option pages: "NONE", "LINESTYLE", "BRUSHTYPE", "STITCHTYPE".
constexpr int kPageNone = 1;
constexpr int kPageLineStyle = 2;
constexpr int kPageBrushType = 3;
constexpr int kPageStitchType = 4;

struct ToolRow {
    int id;
    int tool;
    int page; // of the option tabs; of the back-stitch type tabs for the line tools
};

constexpr ToolRow kTools[] = {
    {YMyWin::kCmdSelect, kToolRangeSelect, kPageNone},
    {YMyWin::kCmdPencil, kToolPencil, kPageStitchType},
    {112, kToolLine, kPageLineStyle},
    {113, kToolBoxFill, kPageNone},
    {114, kToolBrush, kPageBrushType},
    {115, kToolEraser, kPageBrushType},
    {116, kToolFloodFill, kPageNone},
    {117, kToolFrame, kPageLineStyle},
    {118, kToolFilledEllipse, kPageNone},
    {119, kToolEllipse, kPageLineStyle},
    {YMyWin::kCmdPick, kToolPick, kPageNone},
    {YMyWin::kCmdDrag, YDBase::kToolHand, kPageNone},
    {YMyWin::kCmdSelectLines, YPBoxV::kToolSelectLines, 1},
    {YMyWin::kCmdDrawLine, YPBoxV::kToolDrawLine, 2},
};

// The stitch tab the user chose: the tabs share one page, the tab bar knows.
int CurrentTab(YTabWin& tabs) {
    return tabs.TabBar().Current();
}

const ToolRow* FindTool(int id) {
    for (const ToolRow& row : kTools)
        if (row.id == id) return &row;
    return nullptr;
}

// Stitch tabs: "CROSS", "OTHER", "COMMENT".
constexpr int kTabCross = 1;
constexpr int kTabOther = 2;

// Stitch-type buttons and the kinds they draw.
struct StitchTypeButton {
    int id;
    int kind;
};
constexpr StitchTypeButton kStitchTypes[] = {
    {650, YStitch::kFullCross}, {651, YStitch::kThreeQuarter}, {652, YStitch::kHalfCross},
    {653, YStitch::kQuarter},   {654, YStitch::kPetite},
};

// Line types of the line tool.
constexpr int kLineStraight = 1;
constexpr int kLineTemplate = 4;

// One row of the back-stitch type list.
struct DrawMode {
    int lineType;
    int stitchType;
    int templateKind;
    int variant;
    int angle;
    double gridStep;
};

using Stitch = YStitch_ColTable_Item;
constexpr double kGridStep = 100;

constexpr DrawMode kDrawModes[] = {
    {kLineStraight, Stitch::kBackstitch, 0, 0, 0, kGridStep},     // "BackQxe"
    {kLineStraight, Stitch::kStraight, 0, 0, 0, kGridStep},       // "Straight"
    {kLineTemplate, Stitch::kFrenchKnot, 2, 0, 0, 50},            // "FrnchKnt"
    {kLineTemplate, Stitch::kKlosterBlock, 1, 1, 90, kGridStep},  // "Klstr:"
    {kLineTemplate, Stitch::kKlosterBlock, 1, 0, 0, kGridStep},   //
    {kLineTemplate, Stitch::kFourSided, 3, 0, 0, kGridStep},      // "4-sided"
    {kLineTemplate, Stitch::kAlgerianEyelet, 4, 0, 0, kGridStep}, // "A-EYElt"
    {kLineTemplate, Stitch::kDovesEye, 5, 0, 0, kGridStep},       // "DovsEYE"
    {kLineTemplate, Stitch::kWovenBar, 6, 1, 90, kGridStep},      // "WvBar:"
    {kLineTemplate, Stitch::kWovenBar, 6, 0, 0, kGridStep},       //
    {kLineTemplate, Stitch::kPicot, 7, 1, 90, kGridStep},         // "Picot:"
    {kLineTemplate, Stitch::kPicot, 7, 0, 0, kGridStep},          //
    {kLineStraight, Stitch::kCutLine, 0, 0, 0, 20},               // "CutLine"
    {kLineTemplate, Stitch::kButtonhole, 8, 13, 135, kGridStep},  // "BHE:"
    {kLineTemplate, Stitch::kButtonhole, 8, 12, 90, kGridStep},   //
    {kLineTemplate, Stitch::kButtonhole, 8, 11, 45, kGridStep},   //
    {kLineTemplate, Stitch::kButtonhole, 8, 14, 180, kGridStep},  //
    {kLineTemplate, Stitch::kButtonhole, 8, 10, 0, kGridStep},    //
    {kLineTemplate, Stitch::kButtonhole, 8, 15, 225, kGridStep},  //
    {kLineTemplate, Stitch::kButtonhole, 8, 16, 270, kGridStep},  //
    {kLineTemplate, Stitch::kButtonhole, 8, 17, 315, kGridStep},  //
};

// The cut line's pattern.
constexpr int kCutLineKind = 1;
constexpr int kCutLineBits = 3;
constexpr int kCutLinePeriod = 4;

void SetCutLine(YShape& style) {
    style.lineKind = kCutLineKind;
    style.pattern = kCutLineBits;
    style.dashPeriod = kCutLinePeriod;
    style.userValues2.first = 1;
    style.userValues2.fourth[0] = 255;
    style.userValues2.third = 1.0;
}

} // namespace

bool YMyWin::CutLineOn(const YShape& style) {
    return style.userValues2.first != 0;
}

void YMyWin::SelectTool(int id) {
    const int tab = CurrentTab(stitchTabs);
    if (id == 0) {
        drawPalette.PressButton(drawTool);
        backStitchPalette.PressButton(backStitchTool);
        int* remembered = tab == kTabCross   ? &drawTool
                          : tab == kTabOther ? &backStitchTool
                                             : nullptr;
        if (!remembered) return;
        id = *remembered;
        *remembered = 0;
    }
    const ToolRow* row = FindTool(id);
    if (!row) return;
    stitch.SetTool(row->tool, 0);
    // Only the pencil draws partial stitches; the other tools draw whole crosses.
    stitch.foreground[2] = YStitch::kFullCross;
    stitch.ClearLineTemplate();
    stitch.Redraw();
    if (id == kCmdSelectLines || id == kCmdDrawLine || tab == kTabOther) {
        backStitchTool = id;
        backStitchTabs.SelectPage(row->page);
        SetDrawMode();
    } else if (tab == kTabCross) {
        drawTool = id;
        optionTabs.SelectPage(row->page);
    }
    if (id == kCmdPencil) UpdateStitchTypeButtons();
}

void YMyWin::ShowPastedLinesTool() {
    backStitchTool = kCmdSelectLines;
    // The tabs share one page: the tab bar alone shows the tab, and the view
    // keeps its tool and the pasted lines their selection.
    if (CurrentTab(stitchTabs) != kTabOther) {
        stitchTabs.TabBar().SetCurrent(kTabOther);
        ShowStitchTab();
    }
    backStitchPalette.PressButton(kCmdSelectLines);
    backStitchTabs.SelectPage(FindTool(kCmdSelectLines)->page);
    SetDrawMode();
    ShowToolPanels();
}

void YMyWin::UpdateStitchTypeButtons() {
    int kind = YStitch::kFullCross;
    for (const StitchTypeButton& b : kStitchTypes) {
        int state = 0;
        if (stitchTypes.ButtonState(b.id, &state) && state != 0) {
            kind = b.kind;
            break;
        }
    }
    stitch.SetSnapMode(kind == YStitch::kFullCross ? 0 : 1);
    stitch.foreground[2] = static_cast<std::uint32_t>(kind);
}

void YMyWin::ShowToolPanels() {
    const int tab = CurrentTab(stitchTabs);
    const bool cross = tab == kTabCross, other = tab == kTabOther;
    for (YWin0* w : {static_cast<YWin0*>(&drawPalette), static_cast<YWin0*>(&optionTabs)})
        cross ? w->Show() : w->Hide();
    for (YWin0* w : {static_cast<YWin0*>(&backStitchPalette), static_cast<YWin0*>(&backStitchTabs)})
        other ? w->Show() : w->Hide();
}

void YMyWin::SetDrawMode() {
    const int row = backStitchTypes.Current();
    if (row > 0) ResetViewTool(row);
}

void YMyWin::ResetViewTool(int mode) {
    YShape& style = stitch.lineStyle;
    stitch.ClearLineTemplate();
    stitch.SetLineType(kLineStraight);
    style.Clear();
    style.applicationKind = Stitch::kBackstitch;
    stitch.lineKind = 0;
    stitch.kindVariant = 0;
    stitch.SetVectorGridStep(kGridStep, kGridStep);
    if (mode >= 1 && mode <= static_cast<int>(std::size(kDrawModes))) {
        const DrawMode& m = kDrawModes[mode - 1];
        stitch.SetLineType(m.lineType);
        style.applicationKind = m.stitchType;
        style.userValue1 = m.angle;
        stitch.lineKind = m.templateKind;
        stitch.kindVariant = m.variant;
        stitch.SetVectorGridStep(m.gridStep, m.gridStep);
        if (m.stitchType == Stitch::kCutLine) SetCutLine(style);
        if (m.lineType == kLineTemplate && stampOn) stitch.PrepareLineTemplate();
    }
    KeepCurrentColor();
}
