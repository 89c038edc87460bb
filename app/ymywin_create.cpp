// The main window's creation: the window size and the data-file check before
// the window exists, then every child window, list and setting in order, with
// the splash progress of each stage.
#include "app/ymywin.h"

#include "app/ymywin_menus.h"
#include "chart/ydatafile.h"
#include "chart/ylangtext.h"
#include "foundation/ydocpack.h"
#include "foundation/yfmt.h"
#include "foundation/yinifile.h"
#include "foundation/yparse.h"
#include "foundation/ypath.h"
#include "foundation/ytempfile.h"
#include "frames/ymsgbox.h"
#include "frames/ysplash.h"
#include "imaging/yimagefile.h"
#include "window/yclipboard.h"
#include "window/ywinapp.h"

namespace {

constexpr std::uint32_t kMessageKind = 1024;
constexpr int kButtonSize = 28;
constexpr std::uint16_t kToolPencil = 100;

// A static inside the function is built on first use, so the override can be set or read at any
// point of the start-up. An empty folder means no override.
YStr& ProgramFolderOverride() {
    static YStr folder;
    return folder;
}

// Only the exact text "1" counts as on; a missing key or any other value is off.
bool IsOn(const YIniFile& ini, const char* key) {
    YStr value;
    return ini.GetValue("[Default]", key, value) && value.EqualsAnsi("1");
}

} // namespace

// ---- Before the window exists ------------------------------------------------------------

YStr YMyWin::ProgramFolder() {
    if (ProgramFolderOverride().Count() > 0) return ProgramFolderOverride();
    YStr folder;
    // Takes the drive and folder of the running module without its file name.
    YFmt_ModulePath(folder, YFmtArg_ModulePath(kPathDrive | kPathFolder), false);
    return folder;
}

// Call this before OnPreCreate, which builds dataFilePath once from the folder. The folder must
// end with a separator, because the file name is appended directly; an empty one brings back the
// module's folder.
void YMyWin::SetProgramFolder(const YStr& folder) {
    folder.CopyTo(ProgramFolderOverride());
}

void YMyWin::OnPreCreate() {
    SetKind(kMain);
    Client().ResetMargins();
    SetInitialRect(10, 10, 609, 544);
    ResetDocumentState();
    dataFilePath = ProgramFolder();
    dataFilePath.SetText(kDataFileName, true);
    // The result is kept in a member because OnCreate tests it again and cancels the creation if
    // the file is missing.
    dataFileMissing_ = !YFile_Exists(dataFilePath);
    if (!dataFileMissing_) return;
    ShowMissingDataFile();
    YWinApp_Exit(kExitStartFailed);
}

// The state of having no chart. Colour numbers start at 1 and the save record takes
// nextColorNumber - 1 as its colour count, so the reset value stands for 0 colours.
void YMyWin::ResetDocumentState() {
    chartPath.Clear();
    nextColorNumber = 1;
    stitchTotal = 0;
    hasChart = false;
    readOnly = false;
    lockedEditing = false;
    masterLogOn = true;
}

// The message box has no owner, as the main window does not exist yet. The text joins the file
// name, the reason and the full path in brackets, so the user sees where the file was looked for.
void YMyWin::ShowMissingDataFile() {
    YStr text;
    text.AssignText(kDataFileName);
    text.AppendStr(YLangText(" not found.\n[", u"ファイルがありません。\n\n["));
    text.AppendStr(dataFilePath);
    text.SetText("]", true);
    YMsgBox_Show(nullptr, kMessageKind, text, YLangText("Initialization", u"初期化処理"));
}

// ---- Creation ------------------------------------------------------------------------------

void YMyWin::ReportStartProgress(int percent) {
    YSplash_SetProgress(percent);
}

// Builds the window in a fixed order: image strips, child windows and textures, palette and colour
// list, then the start settings and an empty chart. Setting cancel to true at any stage gives up
// the creation, and the steps after it are not run.
void YMyWin::OnCreate(bool* cancel) {
    // The missing data file was told before the window existed; nothing more is shown.
    *cancel = dataFileMissing_;
    if (!*cancel) YAppFrame_W::OnCreate(cancel);
    if (*cancel) return;
    // The application frame made this window the application's main frame.
    ReportStartProgress(10);
    AboutText() = BuildAboutText();
    commentHeight = 200;
    YStr caption;
    caption.AssignText("Tandrel");
    SetText(caption);
    // The strips are loaded before the menu bar and tool bar are made, since both are given a
    // pointer to imageStrips.
    imageStrips.LoadBitmap(1, "IDB_BITMAP1", 24, 24);
    imageStrips.LoadBitmap(2, "IDB_BITMAP2", 24, 24);
    ReportStartProgress(20);
    // The && chain stops at the first step that fails, so each step can rely on those to its left
    // having succeeded.
    bool ok = CreateMenuBar() && CreateMainToolBar() && CreateStitchTabs() && CreateRightColumn() &&
              CreatePaletteTabs() && LoadTextures();
    if (ok) {
        ReportStartProgress(70);
        ok = SelectPalette() && CreateColorList();
    }
    if (!ok) {
        *cancel = true;
        return;
    }
    // These two press buttons and set menu checks, so they have to wait until the bars and
    // palettes exist. ApplyStartTools also sets zoom, which SetZoom applies two lines further on.
    ApplyStartTools();
    ApplyStartSettings();
    SetZoom(zoom);
    stitch.chartInfo.cloth.fabricColor = RGB(255, 255, 255);
    stitch.chartInfo.cloth.fabricColorIndex = 0;
    FabricColorLabel(YStr());
    stitch.SetClipboardFormat("VIRUV_CF_5004");
    // The notice captures this, so it must not be called after the window object is gone.
    YClipboard_SetGiveUpNotice([this] { ShowPasteGivenUp(); });
    ReportStartProgress(80);
    ResetChartInfo(stitch.chartInfo.pixelsPerStitch, 10, 10);
    RefreshAfterLoad(true, true, true);
    SetNoDocumentState();
    // The layout comes last, when every child window has been created and the window shows its
    // state without a chart.
    LayoutChildren();
    ReportStartProgress(100);
}

// The menu text, images and dock side are set before Create makes the window. Only a failed Create
// returns false; a missing close button merely goes without its hint.
bool YMyWin::CreateMenuBar() {
    YMenu& bar = MenuBar();
    bar.ParseMenuText(YMyWin_MenuBarText());
    bar.InitMenuBar();
    bar.SetImageList(&imageStrips);
    bar.SetMenuStateBits(YMenu::kWantsClose, true);
    bar.SetDock(kDockTop);
    if (!bar.Create({0, 0, 0, MenuBarHeight() - 1}, this, kMenuBarId)) return false;
    if (YDButton* close = bar.CloseButton())
        close->SetHint(YLangText("Close the chart", u"図案を閉じる"));
    // The stored history is loaded first, so that UpdateMenu has the recent files to put into the
    // menu.
    fileHist.Load();
    fileHist.UpdateMenu();
    return true;
}

bool YMyWin::CreateMainToolBar() {
    mainToolBar.SetDefaultSize(kButtonSize, kButtonSize);
    mainToolBar.SetImageList(&imageStrips);
    mainToolBar.Parse(YMyWin_MainToolBarText());
    if (!mainToolBar.Create({0, 26, 0, 55}, this, kIdMainToolBar)) return false;
    // editCommandUI keeps plain pointers to members of this window, so it must not be used beyond
    // the window's life. The numbers 203 and 204 are the cut and copy ids that DoCommand handles.
    editCommandUI.editor = &commentEdit;
    editCommandUI.menu = &MenuBar();
    editCommandUI.toolBar = &mainToolBar;
    editCommandUI.undoId = kCmdUndo;
    editCommandUI.redoId = kCmdRedo;
    editCommandUI.cutId = 203;
    editCommandUI.copyId = 204;
    editCommandUI.pasteId = kCmdPaste;
    return true;
}

// ---- Textures, colour list and the start-up settings ----------------------------------------

bool YMyWin::LoadTextures() {
    // The probe first tests that the temporary folder can be written. Its file name then serves as
    // the target for the picture taken out of the data file, so the probe has to stay in scope
    // until the picture is loaded.
    YWriteTest probe;
    if (!probe.Run()) {
        YStr extra;
        extra.AssignText("Data file name: [");
        extra.AppendStr(dataFilePath);
        extra.SetText("]\nTemp dir name: [", true);
        YStr folder;
        YFmt_TempPath(folder, YFmtArg_TempPath(), false);
        extra.AppendStr(folder);
        extra.SetText("]", true);
        YMyWin_ShowTempFileError(probe.result, extra, this);
        return false;
    }
    YStr entry;
    entry.AssignText("RIMG");
    int value = 0, code = 0;
    // A failed extraction returns false and so cancels the whole start, unlike a picture that is
    // extracted but cannot be decoded.
    if (!YDocPack_Extract(dataFilePath, entry, probe.probeName, value, code, kYDataEntryLimit)) {
        ShowTextureFailure(code, probe.probeName);
        return false;
    }
    // A picture that does not decode leaves the real view without textures.
    int status = 0;
    if (!YImageFile_LoadDIB(kImageTypePng, &stitch.textures, probe.probeName, &status))
        stitch.textures.Release();
    return true;
}

// Gives the result code and both paths, each on a line of its own, so that a report from a user
// tells which step and file were involved. A code of 5 appears as RC=5.
void YMyWin::ShowTextureFailure(int code, const YStr& tempPath) {
    YStr text = YLangText("Failed to read a system image data.",
                          u"イメージデータの読み込みに失敗しました。");
    text.SetText("\nRC=", true);
    YStr_AppendFormat(text, YFmtArg_Decimal(code));
    text.SetText("\nData file name: [", true);
    text.AppendStr(dataFilePath);
    text.SetText("]\nTemp file name: [", true);
    text.AppendStr(tempPath);
    text.SetText("]\n", true);
    YMsgBox_Show(this, kMessageKind, text, YLangText("Loading Data", u"データの読込"));
}

// ---- Tools, zoom and the start-up settings -------------------------------------------------

int YMyWin::ReadNormalViewMag(int* command) {
    // Finds the saved zoom in YZoomTable and gives back both the zoom and its command, so the view
    // and the pressed button agree. A missing key counts as 0, and a value found in no row, such
    // as one edited by hand, yields the default pair.
    YIniFile ini;
    ini.OpenAppIni();
    YStr value;
    const int saved =
        ini.GetValue("[Default]", "NormalView_Mag", value) ? YStr_ParseInt(value, 10) : 0;
    for (const YZoomRow& row : YZoomTable)
        if (row.zoom == saved) {
            *command = row.command;
            return row.zoom;
        }
    *command = kDefaultZoomCommand;
    return kDefaultZoom;
}

void YMyWin::ApplyStartTools() {
    stitch.SetTool(kToolPencil, 0);
    // The grid is switched on directly, to match the mesh button pressed at the end.
    stitch.viewOptions |= YDBase::kViewGrid;
    int command = 0;
    zoom = ReadNormalViewMag(&command);
    MenuBar().SetItemState(YMenu::kStateRadio, static_cast<std::uint16_t>(command), 1);
    mainToolBar.PressButton(command);
    drawPalette.PressButton(kCmdPencil);
    // The braced list needs one common element type, hence std::uint16_t around the bare numbers.
    // The edit buttons start disabled, as there is no chart to edit yet.
    for (std::uint16_t id : {kCmdUndo, kCmdRedo, std::uint16_t{203}, std::uint16_t{204}, kCmdPaste})
        mainToolBar.SetButtonState(0, YToolBar::kTypeEnabled, id);
    mainToolBar.PressButton(kCmdMesh);
    mainToolBar.PressButton(kCmdMark);
}

// Brings the stored switches back into the view's bits, setting or clearing each one, so a bit
// left from before cannot survive. The centre mark also gets its menu check, which
// ToggleCenterMark reads to find the current state.
void YMyWin::ApplyStartSettings() {
    YIniFile ini;
    ini.OpenAppIni();
    stitch.viewFlags = static_cast<std::uint16_t>(IsOn(ini, "Real_Beads")
                                                      ? stitch.viewFlags | YStitch::kRealBeads
                                                      : stitch.viewFlags & ~YStitch::kRealBeads);
    const bool centre = IsOn(ini, "CenterMark");
    stitch.paint = static_cast<std::uint16_t>(centre ? stitch.paint | YDBase::kPaintCentreMark
                                                     : stitch.paint & ~YDBase::kPaintCentreMark);
    MenuBar().SetItemState(YMenu::kStateCheck, kCmdCenterMark, centre ? 1 : 0);
    ini.SaveIfDirty();
}
