// The command executor: the file commands first, then the tool selection,
// then the others, each behind the guard of the chart's state.
#include "app/ymywin.h"

#include "app/ydlg_options.h"
#include "chart/ylangtext.h"
#include "controls/ymenu.h"
#include "foundation/yinifile.h"
#include "frames/ymsgbox.h"

#include <string>

namespace {

constexpr std::uint32_t kYesNo = 2;
constexpr int kYes = 3;

// DoCommand computes the rotation angle from the distance to kCmdRotate90, so the three rotation
// ids must stay consecutive. The zoom ids must stay one unbroken run too, because they are tested
// as a range and walked in a loop.
enum : std::uint16_t {
    kCmdCut = 203,
    kCmdCopy = 204,
    kCmdClearAll = 210,
    kCmdSheetColor = 309,
    kCmdInformation = 601,
    kCmdChartSize = 602,
    kCmdSetPassword = 604,
    kCmdUnlock = 605,
    kCmdFirstZoom = 801,
    kCmdLastZoom = 806,
    kCmdLastZoomRow = 807,
    kCmdFlipVertical = 401,
    kCmdFlipHorizontal = 402,
    kCmdRotate90 = 410,
    kCmdRotate180 = 411,
    kCmdRotate270 = 412,
    kCmdCrop = 413,
    kCmdOptions = 981,
};

// Opens the ini file, changes one key of the [Default] section and saves it before returning, so a
// setting is stored as soon as the user changes it rather than when the program ends.
void SetSetting(const char* key, const std::string& value) {
    YIniFile ini;
    ini.OpenAppIni();
    YStr text;
    text.AssignText(value.c_str());
    ini.SetValue("[Default]", key, text);
    ini.Save();
}

// A menu item with its tool-bar button: checked and pressed, or neither.
void SetToggle(YMyWin& win, std::uint16_t id, bool on) {
    win.MenuBar().SetItemState(YMenu::kStateCheck, id, on ? 1 : 0);
    win.mainToolBar.SetButtonState(on ? 1 : 0, YToolBar::kTypeState, id);
}

// The operators widen the word to int, hence the cast back to 16 bits. With word 0x0005 and bit
// 0x0004, off gives 0x0001 and on leaves 0x0005.
void SetBit(std::uint16_t& word, std::uint16_t bit, bool on) {
    word = static_cast<std::uint16_t>(on ? word | bit : word & ~bit);
}

} // namespace

// The id is offered to RunFileCommand, to SelectTool and then to the switch, with no early return
// between them. RunFileCommand passes over ids it does not know, so an id used for two purposes
// would run both.
void YMyWin::DoCommand(int id) {
    RunFileCommand(id);
    SelectTool(id);
    // Read after the file commands, because opening, making or closing a chart can change both
    // flags.
    const bool editable = !readOnly && !lockedEditing;
    switch (id) {
    case kCmdStamp: {
        int state = 0;
        // The palette button is the source of the state: stamping is on only if the button is
        // found and its state is not zero.
        stampOn = backStitchPalette.ButtonState(kCmdStamp, &state) && state != 0;
        SetDrawMode();
        break;
    }
    case kCmdUndo:
        if (editable) Undo();
        break;
    case kCmdRedo:
        if (editable) Redo();
        break;
    case kCmdCut:
        if (editable) stitch.CutLines(true);
        break;
    case kCmdCopy:
        // Copying does not need editable: a read-only chart may be copied from, a locked one may
        // not.
        if (!lockedEditing) stitch.CopyLines(true);
        break;
    case kCmdPaste:
        if (editable) stitch.PasteLines();
        break;
    case kCmdClearAll:
        if (editable) ClearAll();
        break;
    case kCmdMesh:
        ToggleMesh();
        break;
    case kCmdMark:
        ToggleMark();
        break;
    case kCmdCenterMark:
        ToggleCenterMark();
        break;
    case kCmdRealView:
        ToggleRealView();
        break;
    case kCmdSheetColor:
        if (editable) ChooseFabricColor();
        break;
    case kCmdInformation:
        if (hasChart) ShowChartInformation();
        break;
    case kCmdChartSize:
        if (editable) ChangeChartSize();
        break;
    case kCmdUnlock:
        if (hasChart && lockedEditing) UnlockPassword();
        break;
    case kCmdSetPassword:
        if (editable) SetupPassword();
        break;
    case kCmdFlipVertical:
    case kCmdFlipHorizontal:
        if (editable) YDBase_FlipSelection(&stitch, id == kCmdFlipVertical ? 0 : 1);
        break;
    case kCmdRotate90:
    case kCmdRotate180:
    case kCmdRotate270:
        // The angle follows from the id: 410 gives 90 * 1 = 90, 411 gives 180 and 412 gives 270.
        if (editable) YDBase_RotateSelection(&stitch, 90 * (id - kCmdRotate90 + 1));
        break;
    case kCmdCrop:
        if (editable) stitch.CropToSelection(0, 0, 0, 0, true);
        break;
    case kCmdOptions:
        ShowOptions();
        break;
    default:
        if (id >= kCmdFirstZoom && id <= kCmdLastZoom) SelectZoom(static_cast<std::uint16_t>(id));
        break;
    }
}

void YMyWin::ToggleMesh() {
    // The menu's check mark holds the current state; its inverse then goes to the menu, the button
    // and the view bit together, so that they stay in step.
    const bool on = !MenuBar().IsItemChecked(kCmdMesh);
    SetToggle(*this, kCmdMesh, on);
    SetBit(stitch.viewOptions, YDBase::kViewGrid, on);
    RepaintChart(false);
}

void YMyWin::ToggleMark() {
    const bool on = !MenuBar().IsItemChecked(kCmdMark);
    SetToggle(*this, kCmdMark, on);
    SetBit(stitch.viewFlags, YStitch::kShowMarks, on);
    RepaintChart(false);
}

void YMyWin::ToggleCenterMark() {
    const bool on = !MenuBar().IsItemChecked(kCmdCenterMark);
    MenuBar().SetItemState(YMenu::kStateCheck, kCmdCenterMark, on ? 1 : 0);
    SetBit(stitch.paint, YDBase::kPaintCentreMark, on);
    // The centre mark is stored at each change; ApplyStartSettings reads the same key at the next
    // start.
    SetSetting("CenterMark", on ? "1" : "0");
    RepaintChart(false);
}

void YMyWin::ToggleRealView() {
    // Here the view flag, not the menu, tells the current state.
    const bool on = (stitch.viewFlags & YStitch::kRealView) == 0;
    if (on) {
        // The check marks are remembered, and only the drawing bits are cleared. With the mesh
        // checked and the centre mark not, leaving the real view brings back the grid alone.
        realViewMesh = MenuBar().IsItemChecked(kCmdMesh);
        realViewCentreMark = MenuBar().IsItemChecked(kCmdCenterMark);
        SetBit(stitch.viewOptions, YDBase::kViewGrid, false);
        SetBit(stitch.paint, YDBase::kPaintCentreMark, false);
    } else {
        MenuBar().SetItemState(YMenu::kStateCheck, kCmdMesh, realViewMesh ? 1 : 0);
        SetBit(stitch.viewOptions, YDBase::kViewGrid, realViewMesh);
        MenuBar().SetItemState(YMenu::kStateCheck, kCmdCenterMark, realViewCentreMark ? 1 : 0);
        SetBit(stitch.paint, YDBase::kPaintCentreMark, realViewCentreMark);
    }
    SetBit(stitch.viewFlags, YStitch::kRealView, on);
    SetToggle(*this, kCmdRealView, on);
    SetBit(stitch.drawParams.flags, YShape_DrawParams::kShaded, on);
    RepaintChart(false);
}

void YMyWin::ClearAll() {
    const YStr text =
        YLangText("Are you sure to clear entier image?", u"図案を全て消去してもよろしいですか？");
    const YStr caption = YLangText("Confirmation of clearing entier image", u"図案の消去の確認");
    if (YMsgBox_Show(this, kYesNo, text, caption) == kYes) stitch.ClearImage(true);
}

void YMyWin::SelectZoom(std::uint16_t id) {
    // All the zoom entries are cleared before one is set, so that a single zoom shows as chosen.
    // The loop runs through 807, one id beyond the last that DoCommand accepts.
    for (std::uint16_t z = kCmdFirstZoom; z <= kCmdLastZoomRow; ++z) {
        MenuBar().SetItemState(YMenu::kStateRadio, z, 0);
        mainToolBar.SetButtonState(0, YToolBar::kTypeState, z);
    }
    MenuBar().SetItemState(YMenu::kStateRadio, id, 1);
    mainToolBar.SetButtonState(1, YToolBar::kTypeState, id);
    // If no row of the table has this command, zoom keeps its former value, and that value is
    // stored and applied below.
    for (const YZoomRow& row : YZoomTable)
        if (row.command == id) zoom = row.zoom;
    SetSetting("NormalView_Mag", std::to_string(zoom));
    SetZoom(zoom);
    RepaintChart(false);
}

void YMyWin::RepaintChart(bool changed) {
    // The view is rebuilt only when the caller says the chart changed; the view toggles pass
    // false, as a redraw is enough for them.
    if (changed) stitch.RefreshView(true);
    stitch.Redraw();
}

void YMyWin::ShowOptions() {
    YForm<YDlg_Options> form;
    if (!form.Create(this, kIdDialog)) return;
    // The owner is set between Create and Show, since the dialog object must exist first and
    // should know its owner before it is shown.
    form.Get()->owner = this;
    form.Show();
}
