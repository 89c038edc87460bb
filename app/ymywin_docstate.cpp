// Which commands and tools the chart allows: no chart, a locked chart, a
// read-only chart or an editable one; and the refresh after a chart was
// loaded, created or closed.
#include "app/ymywin.h"

#include "controls/ymenu.h"

#include <initializer_list>

namespace {

// Matches menus, tool bars, editors and current tools to what the chart at hand permits.
// RefreshAfterLoad measures the picture, sets up view, list and counts, then passes one of three
// modes to SetDocumentState, which turns the mode into a set of permissions and applies them
// control by control. SetNoDocumentState does the same job for a window without a chart. Both
// write readOnly, lockedEditing, drawTool and backStitchTool along with the controls, so a command
// added to one of them generally needs its place in the other.
constexpr std::uint16_t kCmdSave = 103;
constexpr std::uint16_t kCmdSaveAs = 104;
constexpr std::uint16_t kCmdExport = 106;
constexpr std::uint16_t kCmdCut = 203;
constexpr std::uint16_t kCmdCopy = 204;
constexpr std::uint16_t kCmdClearAll = 210;
constexpr std::uint16_t kCmdSheetColor = 309;
constexpr std::uint16_t kCmdCrop = 413;
constexpr std::uint16_t kCmdInformation = 601;
constexpr std::uint16_t kCmdChartSize = 602;
constexpr std::uint16_t kCmdSetPassword = 604;
constexpr std::uint16_t kCmdUnlock = 605;
constexpr std::uint16_t kCmdFirstDrawTool = 110;
constexpr std::uint16_t kCmdLastDrawTool = 120;

// What the state allows: edit, save, save as (and export) and copy.
struct Allowed {
    // All false is the locked chart's set: SetDocumentState fills these in only for an open mode.
    bool edit = false;
    bool save = false;
    bool saveAs = false;
    bool copy = false;
};

void EnableMenu(YMenu& menu, std::initializer_list<std::uint16_t> ids, bool on) {
    for (std::uint16_t id : ids)
        menu.SetItemState(YMenu::kStateEnable, id, on ? 1 : 0);
}

void EnableTools(YToolBar& bar, std::initializer_list<std::uint16_t> ids, bool on) {
    for (std::uint16_t id : ids)
        bar.SetButtonState(on ? 1 : 0, YToolBar::kTypeEnabled, id);
}

// The draw palette's tools but Drag; Select also follows copy.
void EnableDrawTools(YToolBar& bar, bool edit, bool copy) {
    // Both ends count, so ids 110 to 120 are set.
    for (int id = kCmdFirstDrawTool; id <= kCmdLastDrawTool; ++id)
        bar.SetButtonState(edit ? 1 : 0, YToolBar::kTypeEnabled, id);
    // Has to follow the loop: on a read-only chart edit is false and copy true, so Select is
    // switched on again after the other tools went off.
    if (copy) bar.SetButtonState(1, YToolBar::kTypeEnabled, YMyWin::kCmdSelect);
}

} // namespace

// Preview and Information go off here, while SetDocumentState turns them on in every mode, so only
// a call of that method leaves this state properly. The title is not updated here.
void YMyWin::SetNoDocumentState() {
    drawTool = backStitchTool = kCmdDrag;
    hasChart = false;
    readOnly = lockedEditing = true;
    colorList.SetContextMenu(YStr());
    commentEdit.SetReadOnly(true);
    palette.EnableTree(false);
    EnableMenu(MenuBar(),
               {kCmdSave, kCmdSaveAs, kCmdExport, kCmdPreview, kCmdCut, kCmdCopy, kCmdPaste,
                kCmdClearAll, kCmdSheetColor, kCmdCrop, kCmdChartSize, kCmdInformation,
                kCmdSetPassword, kCmdUnlock},
               false);
    EnableTools(mainToolBar, {kCmdSave, kCmdPreview, kCmdCut, kCmdCopy, kCmdPaste}, false);
    EnableDrawTools(drawPalette, false, false);
    EnableTools(backStitchPalette, {kCmdSelectLines, kCmdDrawLine, kCmdStamp}, false);
    recountButton.EnableTree(false);
}

void YMyWin::SetDocumentState(int mode, bool handTool) {
    // The tabs share one page: the tab bar shows which tab is chosen.
    stitchTabs.TabBar().SetCurrent(1);
    stitchTabs.SelectPage(1);
    Allowed allowed;
    const bool open = mode == kStateEditable || mode == kStateReadOnly;
    if (open) {
        // Right for an editable chart; for a read-only one the second mode test takes edit and
        // save back and leaves Save As, export and copy.
        allowed = {true, true, true, true};
        lockedEditing = false;
        drawTool = handTool ? kCmdDrag : kCmdPencil;
        backStitchTool = handTool ? kCmdDrag : kCmdDrawLine;
    } else {
        drawTool = backStitchTool = kCmdDrag;
        lockedEditing = true;
    }
    if (mode == kStateEditable) {
        commentEdit.SetReadOnly(false);
        readOnly = false;
        colorList.SetContextMenu(colorMenuText);
    } else {
        commentEdit.SetReadOnly(true);
        allowed.edit = allowed.save = false;
        readOnly = true;
        colorList.SetContextMenu(YStr());
    }
    // Colours can be looked up in the palette on any chart that is not locked.
    palette.EnableTree(open);
    const bool e = allowed.edit, c = allowed.copy;
    // Unlock is a command of a locked chart alone.
    const bool unlock = lockedEditing && stitch.chartInfo.password.Count() > 0;
    YMenu& menu = MenuBar();
    EnableMenu(menu, {kCmdSave}, allowed.save);
    EnableMenu(menu, {kCmdSaveAs, kCmdExport}, allowed.saveAs);
    EnableMenu(menu, {kCmdCut, kCmdPaste, kCmdClearAll, kCmdCrop, kCmdSheetColor, kCmdChartSize},
               e);
    EnableMenu(menu, {kCmdCopy}, c);
    EnableMenu(menu, {kCmdPreview, kCmdInformation}, true);
    EnableMenu(menu, {kCmdSetPassword}, e);
    EnableMenu(menu, {kCmdUnlock}, unlock);
    recountButton.EnableTree(e);
    EnableTools(mainToolBar, {kCmdSave}, allowed.save);
    EnableTools(mainToolBar, {kCmdCut, kCmdPaste}, e);
    EnableTools(mainToolBar, {kCmdCopy}, c);
    EnableTools(mainToolBar, {kCmdPreview}, true);
    EnableDrawTools(drawPalette, e, c);
    EnableTools(backStitchPalette, {kCmdSelectLines, kCmdDrawLine, kCmdStamp}, e);
    UpdateTitle();
    SelectTool(0);
}

// The view must already hold the chart's planes and chartInfo, since size and half-drop mode are
// read from there. LoadChart passes handTool true and starts with Drag; ImportImage passes false
// and starts with the pencil.
void YMyWin::RefreshAfterLoad(bool handTool, bool editable, bool readOnlyChart) {
    const YSize size = stitch.GetImageSize();
    hasChart = size.width > 0 && size.height > 0;
    SetZoom(zoom);
    SetViewMode(stitch.chartInfo.cloth.halfDropMode);
    stitch.ResetScrollRange();
    colorList.SortShown(kColNumber, 1, false);
    RecountStitches();
    UpdateCountStatus();
    optionTabs.SelectPage(1);
    // The lock goes before the file's read-only flag: a locked chart in a read-only file becomes
    // kStateLocked. The false for handTool has no effect there, as that mode picks Drag itself.
    if (!editable)
        SetDocumentState(kStateLocked, false);
    else
        SetDocumentState(readOnlyChart ? kStateReadOnly : kStateEditable, handTool);
    ResetUndoHistories();
    colorList.SetCurSel(1, 0, false);
    SyncCurrentColor(true);
}
