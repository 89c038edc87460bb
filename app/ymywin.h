// The chart application's main window: an application frame owning, as
// members, the windows and lists of the chart application. The members exist
// as objects from construction; their windows are made when the frame is.
#pragma once

#include "app/ycurcolwin.h"
#include "app/ypreviewqxe.h"
#include "app/ystitchpal.h"
#include "chart/yprintqxe.h"
#include "chart/ystitch.h"
#include "controls/ybutton.h"
#include "controls/yfilehist.h"
#include "controls/yimagelist.h"
#include "controls/yledit.h"
#include "controls/ylinestyle.h"
#include "controls/ylistbox_col.h"
#include "controls/ystatic.h"
#include "foundation/yfileinfo.h"
#include "foundation/ystr.h"
#include "foundation/yundo.h"
#include "frames/yappframe.h"
#include "frames/yeditcommandui.h"
#include "frames/yframepanel.h"
#include "frames/ysepwin.h"
#include "frames/ytabwin.h"
#include "frames/ytoolbar.h"
#include "imaging/ycoltable.h"
#include "window/yform.h"

#include <cstdint>
#include <functional>

struct YLegacyColorMap;

// The zoom factors and their commands; no command selects 14.
struct YZoomRow {
    int zoom;
    std::uint16_t command;
};
constexpr YZoomRow YZoomTable[] = {{1, 801}, {2, 802},  {4, 803}, {6, 804},
                                   {8, 805}, {10, 806}, {14, 807}};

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

    // ---- Construction (ymywin_create.cpp, ymywin_layout.cpp) -----------------------------
    static constexpr const char* kDataFileName = "YRT5004.DAT";
    static constexpr int kDefaultZoom = 4;
    static constexpr std::uint16_t kDefaultZoomCommand = 803;
    // The fold button's state values.
    static constexpr int kColumnOpen = 0x1001;
    static constexpr int kColumnFolded = 0x1000;

    // The window size, the document state and the data-file check.
    void OnPreCreate() override;          // 16
    void OnCreate(bool* cancel) override; // 17

    // The saved "NormalView_Mag" as a zoom of the table and its command; 4 and
    // 803 for anything else.
    static int ReadNormalViewMag(int* command);
    // The folder the data file is looked for in: the program's, unless set.
    static YStr ProgramFolder();
    static void SetProgramFolder(const YStr& folder);
    // The title, program, version, rights, libraries and palette credits.
    static YStr BuildAboutText();
    void SetFoldButtonState(int state);
    // Splash progress of the creation steps.
    virtual void ReportStartProgress(int percent);

    // Extracts and reads the older-chart colour maps of the palette code;
    // true when both were read.
    static bool LoadLegacyColorMaps(YLegacyColorMap& maps, const YStr& dataPath, int paletteCode);
    // Converts the colours of a chart read from a format below 0x10700 through
    // the maps; true when every colour was found.
    static bool ConvertLegacyColors(YStitch& view, const YLegacyColorMap& maps);
    // Registers the ".qxe" documents with the desktop for the running program;
    // on failure, failure (when given) names the folder or step that failed
    // and cause holds the system's code of the write that failed.
    static bool RegisterQxeFileType(YStr* failure = nullptr, std::uint32_t* cause = nullptr);
    // Writes the ".qxe" type and the program's menu entry "Tandrel" below the
    // shared data folder of an install, opening charts with programPath.
    static bool InstallQxeFileType(const YStr& programPath, const YStr& dataFolder,
                                   YStr* failure = nullptr);

    // ---- Document: new, import, open and close (ymywin_lifecycle*.cpp, ymywin_import*.cpp) -
    // Colours of an import at most: one for each mark of the mark table.
    static constexpr int kMaxImportColors = YStitch_MarkTable::kMarkedEntries;
    static constexpr int kMaxChartStitches = 2000;

    // The new-chart dialog (import mode with the flag, the picture's size proposed) from the
    // "[Image]" settings, and on OK the blank chart; the dialog's result. colors (may be
    // null) receives the import's colour count.
    int NewChart(bool import, int* colors, int sourceWidth, int sourceHeight);
    // A blank chart of width x height pixels in the fabric colour, nothing else kept.
    void CreateEmptyChart(int width, int height);
    // File > Import of a picture file: a new chart of its colours reduced to thread colours.
    void ImportImage(const YStr& path);
    // The size in stitches proposed for a picture: the longer side at most 2000.
    static YSize ImportProposedSize(int width, int height);
    // The reduction level of a colour count (1 for 2 colours ... 7 above 64).
    static int ImportReductionLevel(int colors);
    // A conversion list: thread names, "#" comment lines; the palette colour of each name
    // found is appended. False when the file could not be opened.
    bool ReadConversionColors(const YStr& file, YColTableList& colours);
    // Closes the chart: the drawing colour remembered, the no-document state.
    void CloseChart();
    // File > Open after the save prompt: the open dialog, then the reader.
    void OpenChartDialog();
    // The frame's query-close: the save prompt; a cancel keeps the window open.
    void AskSaveBeforeClose(bool* cancel) override;
    // Called with the percentage after each progress step the import shows.
    std::function<void(int percent)> onImportProgress;
    // The import's steps. A picture that cannot be read is named in a message.
    bool LoadImportPicture(const YStr& path, YDIB& picture);
    void ReduceImportColors(const YDIB& stitches, int colors, YColTableList& list);
    // To the palette's conversion list, else to the palette's colours; duplicates removed.
    void MapImportColors(YColTableList& list);
    void AddImportColors(const YColTableList& list, const YDIB& stitches);
    // One pixel a stitch enlarged into the colour plane, odd columns or rows
    // shifted by the fabric's half-drop mode.
    void PlaceImportPicture(const YDIB& stitches);
    void ShowImportProgress(int percent, const YStr& text);
    void EndImport();

    // ---- Colour table: rows, look-ups and the drawing colour (ymywin_colors.cpp) ----------
    // Columns of a row text, separated by line feeds.
    enum RowColumn { kColNumber = 1, kColSwatch = 2, kColMark = 3, kColName = 4, kColCount = 5 };
    static constexpr std::uint32_t kRowSeparator = 0x0A;
    // Commands whose state the undo log and the clipboard decide.
    static constexpr std::uint16_t kCmdUndo = 201;
    static constexpr std::uint16_t kCmdRedo = 202;
    static constexpr std::uint16_t kCmdPaste = 205;
    static constexpr std::uint16_t kIdMainToolBar = 191;

    // Column n (1-based) of the text becomes the new text; missing columns are added empty.
    static void ColorRowText(YStr& text, int column, const YStr& newText, std::uint32_t separator);
    // The colour list's header: five columns, number sort on column 1, hue on column 2.
    bool CreateColorListHeader();
    void RenumberColors();
    // Appends a row (and a mark-table entry) for the colour; entry may be null.
    // False, with no row and entry 0, when the table has no entry left for it.
    bool AddColor(COLORREF colour, const YStr& name, int* entry, bool select, bool chain);
    bool AddColorIfMissing(COLORREF colour, bool select, bool chain);
    bool SelectColorRow(COLORREF colour);
    void SelectColorRowOfCurrent(bool select, bool chain);
    void AddCurrentPaletteColor(bool select, bool chain);
    // A left press on the chart view: the drawing colour's row is selected or
    // added; a tool that would place a colour the table cannot take is refused
    // with a message.
    void OnChartPress();
    static bool PlacesDrawingColor(int tool);
    void ShowColorTableFull();
    void SetCurrentColor(int entry, COLORREF colour, const YStr& name, int lineKind, int value1,
                         int value2);
    void SyncCurrentColor(bool scroll);
    void CurrentColorFromPalette();
    // The drawing colour set again with its entry's line values: a tool or a
    // mode choice keeps the colour the user chose last.
    void KeepCurrentColor();
    // 1: in the picture, 2: only on back stitches, 0: unused.
    int ColorInUse(COLORREF colour);
    bool SelectPaletteColor(COLORREF colour, YStr& name, bool scroll);
    void SelectColorByName(const YStr& name);
    // The first colour-list row with the colour, 0 for none.
    int FindColorRow(COLORREF colour) const;

    // ---- Colour edits under the master log (ymywin_coledit.cpp) ---------------------------
    void ReplaceColor(COLORREF colour, const YStr& name);
    void CombineColors(COLORREF target);
    // The current row's colour becomes the chosen one: combined into it when it has a
    // row or stitches, else replaced; the old colour gets a row back while still used.
    void ChangeColor(COLORREF chosen, const YStr& name);
    void ChangeMark(std::uint32_t code, std::uint8_t charset);
    void ChangeLinePattern(int choice);
    void DeleteColor(COLORREF colour);

    // ---- Recount (ymywin_recount.cpp) ------------------------------------------------------
    void RecountStitches();
    YStr CountStatusText() const;
    void UpdateCountStatus();

    // ---- Commands (ymywin_command*.cpp, ymywin_cmd_*.cpp) ----------------------------------
    static constexpr std::uint16_t kCmdPreview = 109;
    static constexpr std::uint16_t kIdPreview = 209;
    static constexpr std::uint16_t kIdDialog = 11;
    // Posted by the preview's closing to the window itself, under kIdPreview.
    static constexpr std::uint16_t kCodePreviewDestroy = 2;
    static constexpr std::uint16_t kCmdMesh = 306;
    static constexpr std::uint16_t kCmdMark = 307;
    static constexpr std::uint16_t kCmdRealView = 308;
    static constexpr std::uint16_t kCmdCenterMark = 310;
    static constexpr std::uint16_t kCmdFirstRecent = 22061;
    static constexpr std::uint16_t kCmdLastRecent = 22065;
    // The preview picture's limit; a larger one renders at a smaller zoom.
    static constexpr std::int64_t kMaxPreviewPixels = 16'000'000;

    // Runs one command of the menus, tool bars, palettes, context menus or
    // shortcuts; a command the chart's state refuses does nothing and says nothing.
    void DoCommand(int id);
    // Read me, the chart file commands, export, preview and the recent files.
    void RunFileCommand(int id);
    // A recent file (22061 to 22065): the save prompt, then the chart at its path.
    void OpenRecentFile(std::uint16_t id);
    // The save prompt, the picture import dialog and the import of the chosen file.
    void ImportChartPicture();
    void ExportChart();
    void PreviewChart();
    // The preview's closing: its settings into the fabric record, the picture
    // deleted, the preview destroyed by a posted command, Preview/Print enabled.
    void PreviewClosed();
    void DestroyPreview();
    void ToggleMesh();
    void ToggleMark();
    void ToggleCenterMark();
    void ToggleRealView();
    void ClearAll();
    void ChooseFabricColor();
    void ShowChartInformation();
    void ChangeChartSize();
    void UnlockPassword();
    void SetupPassword();
    void SelectZoom(std::uint16_t id);
    void ShowOptions();
    // The chart view painted again; a change of the chart sets its modified
    // mark, a change of the view alone keeps the mark as it is.
    void RepaintChart(bool changed);
    // The read-me of the interface language, opened from the program folder.
    void OpenReadMe();
    // The preview picture's zoom for a chart picture of width x height pixels:
    // by the larger side, lowered to fit kMaxPreviewPixels.
    static int PreviewZoom(int width, int height);
    // One pixel a stitch: the stitch's colour when its four quarters carry one
    // colour index, else the grey of interface colour 70.
    static bool StitchPicture(const YADIB& planes, YDIB& out);

    // The mesh and centre-mark menu checks when the real view was switched on.
    bool realViewMesh = false;
    bool realViewCentreMark = false;

    // ---- Master undo log (ymywin_undo.cpp) -------------------------------------------------
    void UpdateUndoMenu();
    void Undo();
    void Redo();
    // A floating selection still up is written back as a step of its own, as a
    // press outside it does: first of all in every command that reads the whole
    // picture (Save, Export, Preview/Print, Chart Size) or steps the log.
    void WriteBackFloating();
    void UpdatePasteState();
    // The chart view's codes: a press (10) first selects or adds the drawing colour's row,
    // an edit (430) adds "IMG:" and the view's label to the log.
    void OnStitchNotify(std::uint16_t code);
    // Empties the log; the view, the colour list and the mark table take their state as base.
    void ResetUndoHistories();
    // A tag while the log is on; what the log records marks the chart changed.
    void PushTag(const char* text, bool chained);
    void RecordTag(const YStr& tag, bool chained);
    // The modified mark the save prompt reads, with the status strip's "*".
    void MarkChartChanged();

    // ---- Window state (ymywin_state*.cpp, ymywin_docstate.cpp, ymywin_tools.cpp) ----------
    // Document states of SetDocumentState.
    enum DocumentState { kStateLocked = 0, kStateEditable = 1, kStateReadOnly = 2 };
    // Tool commands of the two palettes.
    static constexpr std::uint16_t kCmdSelect = 110;
    static constexpr std::uint16_t kCmdPencil = 111;
    static constexpr std::uint16_t kCmdPick = 120;
    static constexpr std::uint16_t kCmdDrag = 121;
    static constexpr std::uint16_t kCmdSelectLines = 141;
    static constexpr std::uint16_t kCmdDrawLine = 142;
    static constexpr std::uint16_t kCmdStamp = 144;

    // The horizontal zoom z, the vertical one from the fabric's counts.
    void SetZoom(int z);
    // The palette of the chart's palette code into the palette window and its
    // remembered colour; false after the loader's message, the window emptied.
    bool SelectPalette(YColTableList* colours = nullptr);
    void ResetChartInfo(std::int16_t pixelsPerStitch, int width, int height);
    void SetNoDocumentState();
    // mode: a DocumentState; handTool: both palettes start with Drag.
    void SetDocumentState(int mode, bool handTool);
    void RefreshAfterLoad(bool handTool, bool editable, bool readOnly);
    // id 0 restores the remembered tool of the current stitch tab.
    void SelectTool(int id);
    void UpdateStitchTypeButtons();
    void ShowToolPanels();
    // A line paste leaves the view in its select-lines tool: the OTHER tab and
    // its Select button show it, as if chosen, the pasted lines still selected.
    void ShowPastedLinesTool();
    void SetDrawMode();
    // mode: the 1-based row of the back-stitch type list.
    void ResetViewTool(int mode);
    // The line style's cut-line values are on: new lines keep its own pattern
    // whatever the drawing colour's.
    static bool CutLineOn(const YShape& style);
    // Half-drop mode 0 none, 1 columns shifted down, 2 rows shifted right.
    void SetViewMode(int mode);
    void SetTitle(bool readOnlyMark);
    // The title, marked read-only while the chart is locked or read-only or
    // its file is read-only on the disk.
    void UpdateTitle();
    // "Tandrel", then " : " and the chart path when one is set, with the read-only mark.
    YStr TitleText(bool readOnlyMark) const;
    COLORREF FabricColor() const;
    void FabricColorLabel(const YStr& text);
    // Colour indices of the picture against the mark table, colours the table
    // lacks added; map, when given, replaces colours the palette lacks.
    void SyncColorTable(const YLegacyColorMap* map = nullptr);
    // The same over planes not shown yet (a chart read, before the view takes
    // it); false, with nothing done, unless they are a 24-bit D and 8-bit A.
    bool SyncColorTable(YADIB& planes, const YLegacyColorMap* map);

    // ---- Document: reading and writing (ymywin_doc*.cpp), lifecycle (ymywin_lifecycle*.cpp)
    // Save: nothing (false) while editing is disabled or the file is read-only; Save As
    // while the chart has no document path; else the writer on the document path,
    // after asking when another program changed the file since this window
    // read or wrote it (No: false, nothing written).
    bool SaveChart();
    // Asks for a name (".qxe" appended when missing) and whether to overwrite; the
    // name becomes the document path once the chart is saved there.
    bool SaveChartAs();
    // The writer on the ".qxe" target of the path with its messages; true when saved.
    bool WriteChart(const YStr& path);
    // The frame's save-to-path: true without writing while editing is disabled.
    bool SaveToPath(const YStr& path) override;
    // Reads a chart document into the window; false after the reader's message.
    bool LoadChart(const YStr& path);
    // The whole chart through the view's paint pipeline into a new 24-bit picture at
    // the zoom (0: the view's); the real view with realView; centre mark, grid and
    // selection frame left out unless realView or keep. The view is restored after.
    bool RenderChart(YDIB& out, int zoom, bool realView, bool keep);
    // The frame's open-by-path: the save prompt, then the first of the paths
    // (one a line); true whatever the reader gave.
    bool OpenDocuments(const YStr& text, int flag, int fromDrop) override;
    // The save prompt; *cancelled tells the command to stop.
    void ConfirmSaveChanges(bool* cancelled);

    // ---- Routing (ymywin_route*.cpp, ymywin_notify.cpp, ymywin_keys.cpp, ymywin_pastematch.cpp)
    static constexpr int kMinCommentHeight = 47;
    static constexpr int kMinColumnWidth = 100;
    static constexpr int kFoldedColumnWidth = 99;
    static constexpr int kStartColumnWidth = 215;

    // The frame's handler, then the notifications of the child windows by sender id.
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
    // One command of the menu bar or the main tool bar.
    void RouteCommand(std::uint16_t id);
    // The frame's keys, then Ctrl+C, X and V, Ctrl+N, O, P, S, Y, Z and Alt+Backspace.
    void OnKeyDown(YKey key, bool* stop) override; // 69
    // The command of a shortcut key, 0 for none.
    static std::uint16_t ShortcutCommand(const YKey& key);
    // Copy, Cut or Paste of Ctrl with C, X or V (neither Shift nor Alt), 0 for another key.
    static std::uint16_t ClipboardCommand(const YKey& key);
    // Edit commands and Paste refreshed, the focus to the chart view or, on the
    // COMMENT tab, back to the comment editor.
    void OnActivate(int how) override; // 73
    void OnMenuBarCommand(std::uint16_t code, bool editable);
    void OnPreviewCommand(std::uint16_t code, HWND sender);
    void OnChartViewNotify(std::uint16_t code);
    // The line context menu's command.
    void OnLineMenuCommand(std::uint16_t command);
    void OnPaletteNotify(std::uint16_t code);
    void OnColorListCommand();
    // The selected lines take a thread colour chosen in the colour dialog.
    void ChangeLineColor();
    // Cut, Copy and, for an area, Crop, flips and rotations follow a selection.
    void SetSelectionCommands(bool present, bool area);
    // Paste 205 and Paste here 215 of the open context menu follow the clipboard.
    void UpdateContextPaste();
    // A paste from another program's clipboard was given up: said in the status bar.
    void ShowPasteGivenUp();
    // The stitch tab chosen: the comment area, the edit commands, the tool and panels.
    void OnStitchTabChanged();
    // The comment area and the edit commands of the current stitch tab.
    void ShowStitchTab();
    // A brush-type text: a shape letter and three digits.
    static YPBox_Footprint BrushOfText(const YStr& text);
    // Pasted colours: kept when in the table or on the palette, else the nearest palette
    // colour; fabric, black and white left alone.
    void MatchPastedColors();
    // Pasted lines' colours: kept when in the table, else added from the palette
    // (or the nearest palette colour); with a full table the nearest of its colours.
    void MatchPastedLineColors();
    // The splitter's drag offset off the comment area's height, kept from 47 up.
    void ResizeCommentArea(int offset);
    void LayoutCommentArea();
    // The splitter's drag offset off the right column's width, kept from 100 up.
    void ResizeRightColumn(int offset);
    void ToggleRightColumn();
    void LayoutRightColumn(int width);
    // The palette tabs over most of the window, or back in the right column.
    void TogglePaletteSize();

private:
    void ResetDocumentState();
    void ShowMissingDataFile();
    void ShowTextureFailure(int code, const YStr& tempPath);
    bool CreateMenuBar();
    bool CreateMainToolBar();
    bool CreateStitchTabs();
    bool CreateToolPalettes(YWin0* page);
    bool CreateChartView(YWin0* page);
    bool CreateOptionTabs(YWin0* page);
    bool CreateBackStitchTypes(YWin0* page);
    bool CreateCommentEditor(YWin0* page);
    bool CreateRightColumn();
    bool CreatePaletteTabs();
    bool LoadTextures();
    bool CreateColorList();
    void ApplyStartTools();
    void ApplyStartSettings();

    bool dataFileMissing_ = false;

public:
    // Members, in the order the constructor builds them; destroyed in reverse.
    YTabWin stitchTabs;               // 10: "CROSS", "OTHER", "COMMENT", one shared page
    YStitch stitch;                   // 200: the chart view
    YSepWin rightSplitter;            // 252: between the chart area and the right column
    YPanel foldPanel;                 // 253: strip at the top of the right column
    YDButton foldButton;              // 253: expands and folds the palette
    YSEdit commentEdit;               // 240: the chart comment
    YSepWin commentSplitter;          // 254: above the comment editor
    YEditCommandUI editCommandUI;     // the comment editor's commands 201 to 205
    YTabWin paletteTabs;              // 250: "PALETTE" and "SELCOLLIST"
    YStatic countLabel;               // 203: colour and stitch counts
    YCurColWin curColWin;             // 202: drawing colour and fabric colour
    YButton recountButton;            // 609: "!"
    YStitchPal palette;               // 201: the thread palette
    YStatic searchLabel;              // 211
    YLEdit searchEdit;                // 212: thread name or number to find
    YTabWin optionTabs;               // 251: "NONE", "LINESTYLE", "BRUSHTYPE", "STITCHTYPE"
    YListBox_LineStyle lineStyles;    // 221
    YListBox_BrushStyle brushTypes;   // 222
    YColTableList colorWork;          // scratch colour list
    YToolBar drawPalette;             // 190: cross-stitch tools
    YTabWin backStitchTabs;           // 256: "A" and "BACKSTITCHTYPE"
    YToolBar backStitchPalette;       // 192: back-stitch tools
    YListBox backStitchTypes;         // 223: specialty-stitch types
    YToolBar stitchTypes;             // 224: stitch kinds 650 to 654
    YPrintQXE printBody;              // chart printing
    YForm<YPreviewQXE> previewHolder; // the print preview window
    YToolBar mainToolBar;             // 191: file, edit, zoom and view buttons
    YImageList imageStrips{2};        // menus and tool bars
    YListBox_Col colorList;           // 203: the chart's colour table, with its own undo store
    YStr chartPath;
    // The document file as this window last read or wrote it (empty path:
    // none), to tell at Save whether another program changed it since.
    YStr keptFile;
    YFileStamp keptStamp;
    // The file a chart opened without some of its parts was read from, until
    // a chart is next opened: once a save has made it its own backup, later
    // saves to it keep that backup, the last copy of the parts left out.
    YStr damagedFile;
    bool damagedInBackup = false;
    YStr dataFilePath;
    // The drawing colour's name: shown beside it and kept for "LastColor_%d".
    YStr drawingColorName;
    YFileHist fileHist{5, &MenuBar()}; // recent files
    YUndoTagLog masterLog;             // tags "IMG:", "CLT:", "MKT:"

    // Document state.
    int nextColorNumber = 1;
    std::int32_t stitchTotal = 0;
    bool hasChart = false;
    bool readOnly = false;
    bool lockedEditing = false;
    bool askingToSave = false; // the save question (or the save it asked for) is under way
    bool masterLogOn = true; // the master log records only while on
    int commentHeight = 200; // the comment area below the chart view
    // The right column's width from the right client edge, and the width kept while folded.
    int columnWidth = kStartColumnWidth;
    int savedColumnWidth = kStartColumnWidth;
    bool paletteEnlarged = false;
    int zoom = 4;     // the current zoom
    int viewZoom = 4; // the copy the view paints with
    // The colour list's context menu, set on the list only while the chart is editable.
    YStr colorMenuText;
    // The last tool chosen on the draw palette (190) and the back-stitch palette (192):
    // Drag (121) at first.
    int drawTool = kCmdDrag;
    int backStitchTool = kCmdDrag;
    bool stampOn = false;      // the back-stitch palette's Stamp (144)
    YPoint fabricCell{-1, -1}; // the palette cell of a thread fabric colour (-1: none)
};

// The temporary-file failure: the code and the extra text under the message, in
// a box owned by the owner; the pressed button.
int YMyWin_ShowTempFileError(int code, const YStr& extra, YWin0* owner = nullptr);
