// The main window's child windows with their places: the stitch tabs with the
// tool column, the chart view and the comment editor; the right column with
// the current colour, the counts and the palette tabs.
#include "app/ymywin.h"

#include "app/ymywin_menus.h"
#include "chart/ylangtext.h"
#include "foundation/ycharset.h"

namespace {

// Creates the main window's controls and fixes where they sit. Place sets a window's anchors and
// creates it, and the Create methods nest controls inside tab pages, each returning false as soon
// as one fails. The tools, the chart view and the comment editor all live on page 1 of the stitch
// tabs; what belongs to the other tabs starts hidden there. The right column hangs on the client's
// right edge, and CreateColorList needs CreatePaletteTabs to have run, since it fills that
// control's second page.
constexpr std::uint32_t kL = YWin0::kAnchorLeftFromRight;
constexpr std::uint32_t kT = YWin0::kAnchorTopFromBottom;
constexpr std::uint32_t kR = YWin0::kAnchorRightFromRight;
constexpr std::uint32_t kB = YWin0::kAnchorBottomFromBottom;
constexpr int kButtonSize = 28;
constexpr std::uint16_t kCmdCrossStitch = 650;

// An anchored edge holds its distance from the parent's right or bottom edge.
bool Place(YWin0& window, YWin0* parent, std::uint16_t id, const YRect& rect,
           std::uint32_t anchors) {
    // Set before Create, so that the rectangle is taken by its anchors from the start. In a client
    // 1000 wide, {2, 0, 218, 0} with kR and kB runs from 2 to about 782 and down to the lower
    // edge.
    window.SetAnchors(anchors);
    return window.Create(rect, parent, id);
}

YStr Plain(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// A tool bar of buttons 28 by 28, two a row, placed in a fixed rectangle.
bool CreatePaletteBar(YToolBar& bar, YImageList* strips, const YStr& text, YWin0* parent,
                      std::uint16_t id, const YRect& rect) {
    // Undocked, so that the bar stays in the rectangle given instead of taking an edge of its
    // parent.
    bar.SetDock(YWin0::kDockNone);
    bar.SetDefaultSize(kButtonSize, kButtonSize);
    bar.SetButtonsPerRow(2);
    bar.SetImageList(strips);
    bar.Parse(text);
    return Place(bar, parent, id, rect, 0);
}

void AddItems(YListBox& list, std::initializer_list<const char*> texts) {
    for (const char* text : texts)
        list.AddItem(Plain(text), YStr());
}

// A back-stitch type: its name, then a mark glyph when code is not 0.
void AddStitchType(YListBox& list, const char* name, std::uint32_t glyph) {
    YStr text = Plain(name);
    // The glyph comes from the mark character set, so it is added as a character of its own after
    // the plain name.
    if (glyph) text.AddChar(glyph, kCharsetMark);
    list.AddItem(text, YStr());
}

} // namespace

// ---- The stitch tabs: tools, chart view and comment ------------------------------------------

bool YMyWin::CreateStitchTabs() {
    stitchTabs.SetOptions(true, false);
    if (!Place(stitchTabs, Self(), 10, {2, 0, 218, 0}, kR | kB)) return false;
    stitchTabs.AddPageCaption(Plain("CROSS"), YLangText("Cross Stitch", u"クロスステッチ"));
    stitchTabs.AddPageCaption(Plain("OTHER"), YLangText("Other Stitch", u"その他ステッチ"));
    stitchTabs.AddPageCaption(Plain("COMMENT"), YLangText("Comment", u"コメント"));
    // Parent of everything created below, whichever tab it serves: the captions only choose what
    // is shown on it.
    YWin0* page = stitchTabs.GetPage(1);
    if (!page || !CreateToolPalettes(page)) return false;
    ReportStartProgress(40);
    if (!CreateChartView(page) || !CreateOptionTabs(page) || !CreateBackStitchTypes(page))
        return false;
    ResetViewTool(1);
    if (!CreateCommentEditor(page)) return false;
    ReportStartProgress(50);
    return true;
}

// The two bars share the same corner of the page, so only one may show: the back-stitch bar starts
// hidden.
bool YMyWin::CreateToolPalettes(YWin0* page) {
    if (!CreatePaletteBar(drawPalette, &imageStrips, YMyWin_DrawPaletteText(), page, 190,
                          {2, 2, 74, 225}) ||
        !CreatePaletteBar(backStitchPalette, &imageStrips, YMyWin_BackStitchPaletteText(), page,
                          192, {2, 2, 74, 90}))
        return false;
    backStitchPalette.PressButton(kCmdStamp);
    // Kept in step with the button pressed on the line above.
    stampOn = true;
    backStitchPalette.Hide();
    stitchTabs.SelectPage(1);
    // Drag is the tool of a window without a chart, as in SetNoDocumentState.
    drawTool = kCmdDrag;
    backStitchTool = kCmdDrag;
    return true;
}

bool YMyWin::CreateChartView(YWin0* page) {
    stitch.SetBorderStyle(1);
    stitch.Setup(2);
    stitch.viewOptions |= YDBase::kViewClipboard;
    // A press on the chart takes the keyboard focus, for its clipboard and Delete keys.
    stitch.SetInputFlags(stitch.InputFlags() | kInputTabStop);
    // Left of 76 is the tool column; the right and bottom edges follow the page, so the chart view
    // takes up all growth.
    if (!Place(stitch, page, kIdStitch, {76, 0, 2, 2}, kR | kB)) return false;
    stitch.viewOptions |= YDBase::kViewReportMouse;
    stitch.contextMenu = YMyWin_ViewContextMenuText();
    stitch.contextPopup[0] = 1;
    stitch.contextPopup[1] = 2;
    stitch.linePopup[0] = 3;
    stitch.linePopup[1] = 4;
    stitch.unitScale = 0.01;
    stitch.SetVectorGridStep(50, 50);
    stitch.paint |= YDBase::kPaintCentreMark;
    // Borrowed pointers to members of this window. Only addresses are taken, so the palette need
    // not be created yet.
    printBody.view = &stitch;
    printBody.palette = &palette;
    return true;
}

bool YMyWin::CreateOptionTabs(YWin0* page) {
    optionTabs.SetOptions(false, true);
    // Begins just under the draw palette, which ends at 225, and stretches to 26 above the page's
    // lower edge.
    if (!Place(optionTabs, page, 251, {0, 226, 74, 26}, kB)) return false;
    for (const char* name : {"NONE", "LINESTYLE", "BRUSHTYPE", "STITCHTYPE"})
        optionTabs.AddPageCaption(Plain(name), Plain(name));
    // Pages count from 1 in the order of the captions; the first, NONE, gets no controls.
    YWin0* lines = optionTabs.GetPage(2);
    YWin0* brushes = optionTabs.GetPage(3);
    YWin0* kinds = optionTabs.GetPage(4);
    if (!lines || !brushes || !kinds) return false;
    if (!Place(lineStyles, lines, 221, {1, 1, 1, 150}, kR)) return false;
    AddItems(lineStyles, {"11111111", "10101010", "11001100"});
    lineStyles.SetCurSel(1, 0, false);
    if (!Place(brushTypes, brushes, 222, {1, 1, 70, 150}, 0)) return false;
    AddItems(brushTypes,
             {"R001", "R002", "R003", "R004", "E002", "E003", "E004", "/002", "/003", "/004",
              "\\002", "\\003", "\\004", "-002", "-003", "-004", "|002", "|003", "|004"});
    brushTypes.SetCurSel(2, 0, false);
    if (!CreatePaletteBar(stitchTypes, &imageStrips, YMyWin_StitchTypesText(), kinds, 224,
                          {1, 1, 1, 150}))
        return false;
    // CreatePaletteBar places its bar without anchors, so the right edge is tied to the page only
    // afterwards.
    stitchTypes.SetAnchors(kR);
    stitchTypes.PressButton(kCmdCrossStitch);
    // The empty page, so no option list shows until a tool asks for one; RefreshAfterLoad goes
    // back to it too.
    optionTabs.SelectPage(1);
    return true;
}

bool YMyWin::CreateBackStitchTypes(YWin0* page) {
    backStitchTabs.SetOptions(false, true);
    // Hidden at first like the back-stitch bar above it, which ends at 90, one short of where
    // these tabs begin.
    backStitchTabs.SetStyleBits(kStyleVisible, false);
    if (!Place(backStitchTabs, page, 256, {0, 91, 74, 26}, kB)) return false;
    backStitchTabs.AddPageCaption(Plain("A"), Plain("A"));
    backStitchTabs.AddPageCaption(Plain("BACKSTITCHTYPE"), Plain("BACKSTITCHTYPE"));
    YWin0* types = backStitchTabs.GetPage(2);
    if (!types || !Place(backStitchTypes, types, 223, {1, 1, 1, 150}, kR)) return false;
    // Several rows share a name and differ only in the glyph, so a row is told by its position and
    // not by its name; keep the order when adding one.
    const struct {
        const char* name;
        std::uint32_t glyph;
    } items[] = {{"BackQxe", 0},     {"Straight", 0},    {"FrnchKnt", 0},    {"Klstr:", 0x202F},
                 {"Klstr:", 0x202E}, {"4-sided", 0},     {"A-EYElt", 0},     {"DovsEYE", 0},
                 {"WvBar:", 0x202E}, {"WvBar:", 0x202F}, {"Picot:", 0x202F}, {"Picot:", 0x202E},
                 {"CutLine", 0},     {"BHE:", 0x2050},   {"BHE:", 0x2035},   {"BHE:", 0x204F},
                 {"BHE:", 0x2036},   {"BHE:", 0x2037},   {"BHE:", 0x2051},   {"BHE:", 0x2034},
                 {"BHE:", 0x204E}};
    for (const auto& item : items)
        AddStitchType(backStitchTypes, item.name, item.glyph);
    backStitchTypes.SetCurSel(1, 0, false);
    backStitchTabs.SelectPage(1);
    return true;
}

bool YMyWin::CreateCommentEditor(YWin0* page) {
    commentEdit.SetMode(YSEdit::kModeMultiLine);
    commentEdit.SetBorderStyle(1);
    commentEdit.SetStyleBits(kStyleVisible, false);
    // Top and bottom both hang on the page's lower edge, at 194 and 2, so the editor keeps a
    // height of about 192 while the page grows. The splitter takes the strip from 198 to 194 just
    // above it.
    if (!Place(commentEdit, page, 240, {76, 194, 2, 2}, kT | kR | kB)) return false;
    // Until SetDocumentState meets an editable chart.
    commentEdit.SetReadOnly(true);
    // The view borrows the editor; both belong to this window.
    stitch.commentEditor = &commentEdit;
    commentSplitter.SetOrientation(false, true);
    commentSplitter.SetStyleBits(kStyleVisible, false);
    return Place(commentSplitter, page, 254, {76, 198, 0, 194}, kT | kR | kB);
}

// ---- The right column ---------------------------------------------------------------------------

// The button shows checked while the column is folded.
void YMyWin::SetFoldButtonState(int state) {
    foldButton.SetCheck(state != kColumnOpen, true);
}

// Widths count from the client's right edge: the stitch tabs stop at 218, the splitter fills 215
// to 210, and the column itself starts at 208.
bool YMyWin::CreateRightColumn() {
    YWin0* client = Self();
    rightSplitter.SetOrientation(true, true);
    if (!Place(rightSplitter, client, 252, {215, 0, 210, 0}, kL | kR | kB)) return false;
    // Without kB the panel keeps its height of 22 at the top.
    if (!Place(foldPanel, client, 253, {212, 0, 0, 22}, kL | kR)) return false;
    foldButton.SetGlyphKind(YDButton::kGlyphWindow);
    foldButton.SetFaceBits(YWidget::kFaceToggle, true);
    if (!Place(foldButton, &foldPanel, 253, {21, 2, 3, 2}, kL | kR | kB)) return false;
    SetFoldButtonState(kColumnOpen);
    foldButton.SetHint(YLangText("Expand/fold the palette", u"パレットの格納・展開"));
    // The three share the column by height: the current colour from 24 to 44, then the count from
    // 46 to 66, ending at 19 from the right so that the recount button fits in the last 18.
    if (!Place(curColWin, client, 202, {208, 24, 0, 44}, kL | kR) ||
        !Place(countLabel, client, kIdCountLabel, {208, 46, 19, 66}, kL | kR) ||
        !Place(recountButton, client, 609, {18, 46, 0, 66}, kL | kR))
        return false;
    recountButton.SetCaption(Plain("!"));
    recountButton.SetHint(YLangText("Recount Stitch", u"ステッチ数の再カウント"));
    return true;
}

bool YMyWin::CreatePaletteTabs() {
    // Starts at 68, under the count line, and takes the rest of the column's height.
    if (!Place(paletteTabs, Self(), 250, {208, 68, 2, 2}, kL | kR | kB)) return false;
    paletteTabs.AddPageCaption(Plain("PALETTE"), YLangText("Palette", u"パレット全体"));
    paletteTabs.AddPageCaption(Plain("SELCOLLIST"), YLangText("Selected", u"選択色一覧"));
    paletteTabs.SelectPage(1);
    YWin0* page = paletteTabs.GetPage(1);
    if (!page || !Place(searchLabel, page, 211, {2, 2, 51, 26}, 0)) return false;
    searchLabel.SetCaption(YLangText("Search", u"検索:"));
    searchEdit.SetMode(0);
    if (!Place(searchEdit, page, 212, {52, 2, 111, 26}, 0)) return false;
    palette.SetBorderStyle(1);
    palette.cellWidth = 60;
    palette.cellHeight = 20;
    // Sits below the search line, which ends at 26, and grows with the page.
    if (!Place(palette, page, kIdPalette, {2, 29, 2, 5}, kR | kB)) return false;
    palette.Setup(0, 0, 0);
    ReportStartProgress(60);
    return true;
}

bool YMyWin::CreateColorList() {
    // Null when the palette tabs have no second page yet, which ends the creation with false.
    YWin0* page = paletteTabs.GetPage(2);
    if (!page || !Place(colorList, page, kIdColorList, {2, 2, 2, 35}, kR | kB)) return false;
    if (!CreateColorListHeader()) return false;
    // Kept in a member because the states take the menu away with an empty text, and
    // SetDocumentState gives this one back for an editable chart.
    colorMenuText = YMyWin_ColorListMenuText();
    colorList.SetContextMenu(colorMenuText);
    return true;
}
