// The notifications of the main window's child windows, by sender id: the
// frame's own first, then one row per sender under its guard.
#include "app/ymywin.h"

#include "app/ydlg_selcolor.h"
#include "app/ydlg_sellinepat.h"
#include "app/ydlg_selmark.h"
#include "chart/ylangtext.h"
#include "controls/ymenu.h"
#include "imaging/yadib_draw.h"
#include "window/yclipboard.h"

namespace {

constexpr std::uint16_t kIdStitchTabs = 10;
constexpr std::uint16_t kIdDrawPalette = 190;
constexpr std::uint16_t kIdBackStitchPalette = 192;
constexpr std::uint16_t kIdSearchEdit = 212;
constexpr std::uint16_t kIdLineStyles = 221;
constexpr std::uint16_t kIdBrushTypes = 222;
constexpr std::uint16_t kIdBackStitchTypes = 223;
constexpr std::uint16_t kIdStitchTypes = 224;
constexpr std::uint16_t kIdCommentEdit = 240;
constexpr std::uint16_t kIdRightSplitter = 252;
constexpr std::uint16_t kIdFoldButton = 253;
constexpr std::uint16_t kIdCommentSplitter = 254;
constexpr std::uint16_t kIdRecount = 609;
// The kCmd values repeat ids written in the menu texts: 203 is Cut there, 215 the Paste of context
// popup 3. When one side changes the other must follow, or the choice matches no test here.
constexpr std::uint16_t kCmdClose = 107;
constexpr std::uint16_t kCmdCut = 203;
constexpr std::uint16_t kCmdCopy = 204;
constexpr std::uint16_t kCmdPasteHere = 215;
constexpr std::uint16_t kCmdChangeLineColor = 720;
constexpr std::uint16_t kCmdSelectLineColor = 721;
constexpr std::uint16_t kCmdChangeMark = 701;
constexpr std::uint16_t kCmdChangeColor = 702;
constexpr std::uint16_t kCmdLinePattern = 703;
constexpr std::uint16_t kCmdDeleteColor = 706;
constexpr std::uint16_t kCodePaletteToggle = 1;
constexpr std::uint16_t kCodeCellChosen = 11;
constexpr std::uint16_t kCodeCellDouble = 12;
// Commands that follow an area selection in the menu only.
constexpr std::uint16_t kAreaCommands[] = {413, 401, 402, 410, 411, 412};

// The view's tool and the palette button that shows it.
struct ToolButton {
    int tool;
    std::uint16_t button;
    bool draw; // on the draw palette (else the back-stitch palette)
};
// Tool 100 shows as button 111 on the draw palette, tool 510 as button 142 on the back-stitch
// palette. The hand tool has no row because its button is on both palettes.
constexpr ToolButton kToolButtons[] = {
    {2, 110, true},   {4, 120, true},    {100, 111, true},  {102, 114, true}, {103, 115, true},
    {121, 112, true}, {122, 113, true},  {123, 117, true},  {124, 116, true}, {125, 118, true},
    {126, 119, true}, {500, 141, false}, {510, 142, false},
};

constexpr int kTabComment = 3;

int CurrentTab(YTabWin& tabs) {
    return tabs.TabBar().Current();
}

// Null when the list has no current row; the callers then leave their setting as it was. The
// pointer leads into the list's item, so use it before the list changes.
const YStr* CurrentText(const YListBox& list) {
    const YListBoxItem* item = list.GetCurrentItem();
    return item ? &item->text : nullptr;
}

// A tool outside the table presses nothing, and for a tool in it the other palette is left as it
// is.
void PressToolButton(YMyWin& win, int tool) {
    if (tool == YDBase::kToolHand) {
        win.drawPalette.PressButton(YMyWin::kCmdDrag);
        win.backStitchPalette.PressButton(YMyWin::kCmdDrag);
        return;
    }
    for (const ToolButton& b : kToolButtons)
        if (b.tool == tool)
            (b.draw ? win.drawPalette : win.backStitchPalette).PressButton(b.button);
}

bool DialogOk(YWin0& dialog) {
    return dialog.GetResult() == YDlgBase::kIdOk;
}

} // namespace

// The rows are separate tests without else, so one notification may pass several. The guards are
// read after the base class has had its turn and then hold for the whole call. Tabs, palettes,
// main tool bar, preview, splitters and fold button answer in a read-only chart too.
void YMyWin::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    YAppFrame_W::OnCommand(id, code, sender);
    const bool editable = !readOnly && !lockedEditing;
    const bool comment = CurrentTab(stitchTabs) == kTabComment;
    if (id == kIdCommentEdit && comment) editCommandUI.OnEditNotify(code);
    if (id == kIdStitchTabs && code == YTabWin::kCodeSelected) OnStitchTabChanged();
    if ((id == kIdDrawPalette || id == kIdBackStitchPalette) && code == YToolBar::kCodeClicked) {
        // With no button left pressed the id is not above 0, and no command is sent.
        const int chosen = (id == kIdDrawPalette ? drawPalette : backStitchPalette).PressedId();
        if (chosen > 0) DoCommand(chosen);
    }
    if (id == kIdMainToolBar && code == YToolBar::kCodeClicked && mainToolBar.PressedId() > 0)
        RouteCommand(static_cast<std::uint16_t>(mainToolBar.PressedId()));
    if (id == kIdPreview) OnPreviewCommand(code, sender);
    if (id == kIdSearchEdit && code == YSEdit::kCodeEnter && editable) {
        // A name no thread has leaves the cursor and the drawing colour.
        if (YPalWin_SelectByName(&palette, searchEdit.GetCaption())) CurrentColorFromPalette();
    }
    if (id == kIdLineStyles && code == YListBox::kCodeSelected && editable)
        if (const YStr* text = CurrentText(lineStyles))
            YPBox_ParseBitPattern(text->CStr(), &stitch.patternValue, &stitch.patternLength);
    if (id == kIdBrushTypes && code == YListBox::kCodeSelected && editable)
        if (const YStr* text = CurrentText(brushTypes)) stitch.brush = BrushOfText(*text);
    if (id == kIdStitchTypes && code == YToolBar::kCodeClicked && editable)
        UpdateStitchTypeButtons();
    if (id == kIdBackStitchTypes && code == YListBox::kCodeSelected && editable) SetDrawMode();
    if (id == kIdColorList && editable) {
        if (code == YListBox::kCodeSelected) SyncCurrentColor(true);
        if (code == YListBox::kCodeContextCommand) {
            OnColorListCommand();
            // The command may have deleted or recoloured the current row, so the current colour is
            // brought into line again, after a cancelled dialog too.
            SyncCurrentColor(true);
        }
    }
    // Not held back by editable but told of it, so that Close and other menu choices still get
    // through in a read-only chart.
    if (id == kMenuBarId) OnMenuBarCommand(code, editable);
    if (id == kIdStitch && editable) OnChartViewNotify(code);
    if (id == kIdPalette && editable) OnPaletteNotify(code);
    if (id == kIdCommentSplitter) ResizeCommentArea(commentSplitter.DragOffset());
    if (id == kIdRightSplitter) ResizeRightColumn(rightSplitter.DragOffset());
    if (id == kIdFoldButton && code == YDButton::kCodeClicked) ToggleRightColumn();
    if (id == kIdRecount && editable) RecountStitches();
}

// Closing and destroying are two notifications. The preview window itself reports kCodeClosed; the
// object goes under kCodePreviewDestroy, which must come from this window, so destruction is kept
// apart from the preview's own report.
void YMyWin::OnPreviewCommand(std::uint16_t code, HWND sender) {
    YPreviewQXE* preview = previewHolder.Get();
    if (code == YPreview::kCodeClosed && preview && sender == preview->Handle()) PreviewClosed();
    if (code == kCodePreviewDestroy && sender == Handle()) DestroyPreview();
}

void YMyWin::OnMenuBarCommand(std::uint16_t code, bool editable) {
    // The items are brought up to date as the menu opens: the text editor's on the comment tab,
    // the paste state on the others.
    if (code == YMenu::kCodeOpened && editable) {
        if (CurrentTab(stitchTabs) == kTabComment)
            editCommandUI.Update();
        else
            UpdatePasteState();
    }
    if (code == YMenu::kCodeCloseButton) DoCommand(kCmdClose);
    if (code == YMenu::kCodeClosed) RouteCommand(MenuBar().ChosenId());
}

// ---- The chart view
// ----------------------------------------------------------------------------

void YMyWin::OnChartViewNotify(std::uint16_t code) {
    switch (code) {
    case YDBase::kCodeLeftPress:
    case YDBase::kCodeEdit:
        OnStitchNotify(code);
        break;
    case YDBase::kCodePicked: {
        COLORREF colour = 0;
        if (!stitch.GetValuesAtMouse(&colour, nullptr, nullptr)) break;
        SelectColorRow(colour);
        SyncCurrentColor(true);
        break;
    }
    case YDBase::kCodeSelection:
    case YDBase::kCodeNoSelection:
        SetSelectionCommands(code == YDBase::kCodeSelection, true);
        break;
    case YPBoxV::kCodeLinesSelected:
    case YPBoxV::kCodeNoLines:
        SetSelectionCommands(code == YPBoxV::kCodeLinesSelected, false);
        break;
    case YDBase::kCodeCopied:
        UpdatePasteState();
        break;
    case YDBase::kCodeMenuChosen:
        // The flag goes up before the command runs, so that the command can act at the point where
        // the menu was opened.
        stitch.paint |= YDBase::kPaintAtMenuPoint;
        DoCommand(stitch.contextCommand);
        break;
    case YDBase::kCodeMenuOpened:
    case YPBoxV::kCodeLineMenuOpened:
        UpdateContextPaste();
        break;
    case YPBoxV::kCodeLineMenuChosen:
        OnLineMenuCommand(stitch.contextCommand);
        break;
    case YDBase::kCodeToolSet:
        // The line tools show their own tool over the range tool they run on.
        PressToolButton(*this, stitch.GetShownTool());
        break;
    case YDBase::kCodePasted:
        // The two kinds are matched by different methods. For 'V' the line colours are settled
        // before the line tool is shown.
        if (stitch.pasteKind == 'D') MatchPastedColors();
        if (stitch.pasteKind == 'V') {
            MatchPastedLineColors();
            ShowPastedLinesTool();
        }
        break;
    default:
        break;
    }
}

void YMyWin::OnLineMenuCommand(std::uint16_t command) {
    // The ids 203 and 204 pass through unchanged, while 215 becomes kCmdPaste. The flag set
    // beforehand is what marks the menu's point for the paste.
    if (command == kCmdPasteHere || command == kCmdCut || command == kCmdCopy) {
        stitch.paint |= YDBase::kPaintAtMenuPoint;
        DoCommand(command == kCmdPasteHere ? kCmdPaste : command);
    } else if (command == kCmdSelectLineColor) {
        std::uint32_t colour = 0;
        // The row is looked for only if the selection gave a colour; a colour without a row leaves
        // the current colour alone.
        if (stitch.GetSelectedColor(&colour) && SelectColorRow(colour)) SyncCurrentColor(true);
    } else if (command == kCmdChangeLineColor) {
        ChangeLineColor();
    }
}

// Here present tells whether there is a selection, and area whether it is one of stitches rather
// than lines. Cut and Copy serve both kinds, in the menu and on the tool bar.
void YMyWin::SetSelectionCommands(bool present, bool area) {
    YMenu& menu = MenuBar();
    for (const std::uint16_t id : {kCmdCut, kCmdCopy}) {
        menu.SetItemState(YMenu::kStateEnable, id, present);
        mainToolBar.SetButtonState(present, YToolBar::kTypeEnabled, id);
    }
    // A change in the line selection stops here, so the crop, flip and turn items keep the state
    // the last area notification gave them.
    if (!area) return;
    for (const std::uint16_t id : kAreaCommands)
        menu.SetItemState(YMenu::kStateEnable, id, present);
}

void YMyWin::ShowPasteGivenUp() {
    StatusBar().SetText(YLangText("The clipboard did not answer; nothing was pasted.",
                                  u"クリップボードが応答しないため、貼り付けを中止しました。"));
}

// The context menu is the popup opened last, and the count of open popups serves as its index.
// Both paste ids are set because popup 1 has 205 and popup 3 has 215.
void YMyWin::UpdateContextPaste() {
    const int open = YMenu_OpenPopupCount();
    YMenu* menu = open > 0 ? YMenu_PopupAt(open) : nullptr;
    if (!menu) return;
    // Format 0 stands for none, so the clipboard is not asked about it.
    const bool on = stitch.clipboardFormat != 0 && YClipboard_HasFormat(stitch.clipboardFormat);
    menu->SetItemState(YMenu::kStateEnable, kCmdPaste, on);
    menu->SetItemState(YMenu::kStateEnable, kCmdPasteHere, on);
}

// Gives the selected lines the colour chosen in the dialog. Nothing changes until OK is pressed
// and the mark table has the colour or room for it.
void YMyWin::ChangeLineColor() {
    YForm<YDlg_SelColor> form;
    if (!form.Create(this, kIdDialog)) return;
    YDlg_SelColor& d = *form.Get();
    d.preselect = 0;
    d.InitGrid(&palette);
    form.Show();
    if (!DialogOk(d)) return;
    const COLORREF colour = d.grid.GetColorAtCursor();
    // Lines of a colour without an entry would have no row.
    if (!stitch.markTable.IndexOfColor(colour) && !stitch.markTable.HasRoom()) {
        ShowColorTableFull();
        return;
    }
    // Read once, so that BeginShapeEdit and EndShapeEdit stay a pair. The edit opens before any
    // colour changes, for undo to have the old state.
    const bool log = masterLogOn;
    if (log) stitch.BeginShapeEdit(false);
    // The entry is made before the lines take the colour, so that they have a row to belong to.
    AddColorIfMissing(colour, false, true);
    stitch.SetSelectedColor(colour);
    if (log) {
        stitch.EndShapeEdit();
        stitch.markUndo.Record();
        colorList.Undo().Record();
        // One step touches three parts, so three tags go with it: mark table, colour list and
        // lines. Only the last passes false; keep order and flags when adding one.
        PushTag("MKT:SetClor", true);
        PushTag("CLT:SetClor", true);
        PushTag("IMG:VColReplace", false);
        UpdateUndoMenu();
    }
    stitch.Redraw();
}

// ---- The palette and the colour list
// ------------------------------------------------------------

void YMyWin::OnPaletteNotify(std::uint16_t code) {
    if (code == kCodePaletteToggle) TogglePaletteSize();
    if (code == kCodeCellChosen) CurrentColorFromPalette();
    if (code == kCodeCellDouble) {
        // A double click gives the drawing colour a row in the colour list. A colour that has one
        // needs no room, so a full table stops new colours only.
        if (!FindColorRow(stitch.foreground[0]) && !stitch.markTable.HasRoom()) {
            ShowColorTableFull();
            return;
        }
        SelectColorRowOfCurrent(false, false);
        SyncCurrentColor(false);
    }
}

void YMyWin::OnColorListCommand() {
    const YLBItem_Col* row = colorList.GetCurrentItem();
    if (!row) return;
    // Copied at once: the row may change or go while a command runs, and the cases below work from
    // this value.
    const COLORREF colour = row->color;
    switch (colorList.ContextCommand()) {
    case kCmdChangeMark: {
        YForm<YDlg_SelMark> form;
        if (!form.Create(this, kIdDialog)) return;
        YDlg_SelMark& d = *form.Get();
        d.markTable = &stitch.markTable;
        d.FillList();
        form.Show();
        YChar mark;
        if (DialogOk(d) && d.SelectedMark(mark)) ChangeMark(mark.code, mark.charset);
        stitch.Redraw();
        break;
    }
    case kCmdChangeColor: {
        YForm<YDlg_SelColor> form;
        if (!form.Create(this, kIdDialog)) return;
        YDlg_SelColor& d = *form.Get();
        d.colorToChange = colour;
        d.InitGrid(&palette);
        YStitchPal_MarkChartColors(&d.grid, *this, colour);
        form.Show();
        if (!DialogOk(d)) return;
        ChangeColor(d.grid.GetColorAtCursor(), d.grid.CurrentCellName());
        stitch.Redraw();
        break;
    }
    case kCmdLinePattern: {
        YForm<YDlg_SelLinePat> form;
        if (!form.Create(this, kIdDialog)) return;
        YDlg_SelLinePat& d = *form.Get();
        int entry = 0, kind = 0, value1 = 0, value2 = 0;
        stitch.markTable.FindColor(colour, entry, kind, value1, value2);
        const int current = YStitch_LinePatternRow(kind, value1, value2);
        d.FillList(current);
        form.Show();
        // The table row as the 1-based choice; the row first shown keeps the pattern.
        const int chosen = d.SelectedRow();
        // With row 2 shown at first, choosing row 4 calls ChangeLinePattern(5); row 2 again, or no
        // row at all, changes nothing.
        if (DialogOk(d) && chosen >= 0 && chosen != current) ChangeLinePattern(chosen + 1);
        break;
    }
    case kCmdDeleteColor:
        DeleteColor(colour);
        stitch.Redraw();
        break;
    default:
        break;
    }
}
