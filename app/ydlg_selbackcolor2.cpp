/*
 * Offers a list of standard fabric colours and a grid of thread colours, both feeding the same
 * state: colorIndex, color and colorName. A pick in either control overwrites these fields and
 * redraws the caption from them, while SetColor goes the other way and moves the controls to a
 * given colour. OnCreate has to build the pages before it fills the list and loads the grid.
 * Loading the palette and looking up a colour name avoid window work when the grid has no window.
 */
#include "app/ydlg_selbackcolor2.h"

#include "app/ydlg_common.h"
#include "chart/yfabriccolor.h"
#include "chart/ylangtext.h"
#include "chart/ypalette.h"
#include "chart/ystitch_info.h"
#include "foundation/yapp.h"
#include "frames/yframepanel.h"
#include "frames/ywin_center.h"

namespace {

constexpr std::uint16_t kCodeCellPicked = YDBase::kCodeLeftPressed;
// Pages count from 1 in the order in which BuildPages adds their captions, so reordering those
// calls means changing these numbers.
constexpr int kStandardPage = 1;
constexpr int kThreadPage = 2;

} // namespace

YDlg_SelBackColor2::YDlg_SelBackColor2() = default;

YDlg_SelBackColor2::YDlg_SelBackColor2(const YStr& dataPath, int paletteCode)
    : dataPath(dataPath), paletteCode(paletteCode) {}
YDlg_SelBackColor2::~YDlg_SelBackColor2() = default;

void YDlg_SelBackColor2::SetupFrame() {
    YDlg_SetupFrame(this, kWidth, kHeight);
}

void YDlg_SelBackColor2::OnCreate(bool* cancel) {
    SetText(YApp::InstanceName());
    SetHeaderText(YLangText("Back Color Setting", u"背景色の設定"));
    if (!BuildPages() || !caption.Create({10, 333, 359, 360}, this, kIdCaption)) {
        *cancel = true;
        return;
    }
    FillStandardColors();
    // A failed load does not cancel the dialog; the standard colours are already in the list by
    // then.
    LoadPalette(this);
    TabOrder().Add(&tabs.TabBar()).Add(&list).Add(&grid);
    SetTabOrder(TabOrder().Ids());
    DlgLayout().kind = kBarOkCancel;
    BuildButtonBar();
    YWin_CenterOver(Parent(), this, 0, 0);
}

// The tab window and its captions come first because the list and the grid are created as children
// of its pages. A false result makes OnCreate cancel the dialog.
bool YDlg_SelBackColor2::BuildPages() {
    tabs.SetOptions(true, true);
    if (!tabs.Create({10, 35, 390, 330}, this, kIdTabs)) return false;
    tabs.AddPageCaption(YDlg_Text("STD"), YLangText("Std.", u"標準"));
    tabs.AddPageCaption(YDlg_Text("THC"), YLangText("Thread Color", u"糸の色"));
    if (!list.Create({0, 0, 380, 260}, tabs.GetPage(kStandardPage), kIdList) ||
        !list.CreateHeader(2))
        return false;
    list.SetColumn(1, YDlg_Text("Col"), 50, 1);
    list.SetColumn(2, YDlg_Text("Name"), 114, 1);
    list.SetColumnSortKind(1, YListBox_Col::kSortColour);
    list.EnableColumnSort(1);
    list.EnableColumnSort(2);
    grid.cellWidth = kCellWidth;
    grid.cellHeight = kCellHeight;
    return grid.Create({0, 0, 380, 260}, tabs.GetPage(kThreadPage), kIdGrid);
}

void YDlg_SelBackColor2::FillStandardColors() {
    for (int i = 0; i < kYFabricColorCount; ++i) {
        YLBItem_Col item;
        YFabricColor_Get(i, item.name, item.color);
        // A line feed separates the column texts. The first column gets none, as it stands for the
        // colour itself, and the second gets the name.
        item.text.AppendChar(10, kCharsetBasic, true);
        item.text.AppendStr(item.name);
        // The key keeps the colour's index with the item, since a sort by either column can move
        // it to another row.
        item.key = i;
        list.AddItem(&item, false, 0);
    }
    list.UpdateLayout();
}

bool YDlg_SelBackColor2::LoadPalette(YWin0* owner) {
    // Skipped once the grid has an edit image, so the palette can be loaded again into the same
    // grid.
    if (!grid.GetEditImage()) grid.Setup(0, 0, 0);
    // Set here as well as in BuildPages, which has not run when the dialog is used without its
    // window.
    grid.cellWidth = kCellWidth;
    grid.cellHeight = kCellHeight;
    if (!YPalette_Load(&grid, owner, dataPath, paletteCode, nullptr)) return false;
    if (grid.Handle()) {
        grid.ResizeBackBuffer();
        grid.Redraw();
    }
    return true;
}

void YDlg_SelBackColor2::SetColor(std::int32_t index, COLORREF colour) {
    colorIndex = index;
    color = colour;
    if (index == kPaletteIndex) {
        tabs.SelectPage(kThreadPage);
        SelectPaletteColor(colour);
    } else {
        // The row of the index, wherever a sort has put it.
        for (int row = 1; row <= list.Count(); ++row)
            if (list.GetItem(row)->key == index) list.SetCurSel(row, 0, false);
        // Replaces the index, colour and name with those of the current row. If no row matched the
        // index, that is whichever row was current before; with no current row, the values passed
        // in stay.
        TakeListRow();
        tabs.SelectPage(kStandardPage);
    }
    UpdateCaption();
}

void YDlg_SelBackColor2::SelectPaletteColor(COLORREF colour) {
    int row = 0, column = 0;
    // The search returns the row first, whereas the cursor call takes the column first. It also
    // fills colorName, which is all a caller without a window needs.
    if (YPalWin_FindColor(&row, &column, &grid, colour, colorName))
        grid.SetCellCursor(true, column, row);
}

void YDlg_SelBackColor2::TakeListRow() {
    const YLBItem_Col* item = list.GetCurrentItem();
    if (!item) return;
    colorIndex = item->key;
    color = item->color;
    colorName = item->name;
}

YStr YDlg_SelBackColor2::CaptionText() const {
    YStr text = YDlg_ColorCaption(color, colorName);
    YStr maker;
    // Only a thread colour has a maker, and the brackets are added only if a name is found for the
    // palette code.
    if (colorIndex == kPaletteIndex && YStitch_ThreadMakerName(0, paletteCode, maker)) {
        text.SetText(" (", true);
        text.AppendStr(maker);
        text.SetText(")", true);
    }
    return text;
}

void YDlg_SelBackColor2::UpdateCaption() {
    caption.SetCaption(CaptionText());
    caption.Redraw();
}

void YDlg_SelBackColor2::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    YDlgBase::OnCommand(id, code, sender);
    if (id == kIdList && code == YLBClass::kCodeSelected) {
        TakeListRow();
        UpdateCaption();
    } else if (id == kIdGrid && code == kCodeCellPicked) {
        TakeGridCell();
    }
}

void YDlg_SelBackColor2::TakeGridCell() {
    colorIndex = kPaletteIndex;
    color = grid.GetColorAtCursor();
    colorName = grid.CurrentCellName();
    UpdateCaption();
}

bool YDlg_SelBackColor2::OnHotKey(YWin3* window, YKey key, int keyDown) {
    // Acts on the press alone, so releasing the key does not turn a second page. Keys the tabs do
    // not use go on to the base class.
    return (keyDown && tabs.TurnPageByKey(this, key)) || YDlgBase::OnHotKey(window, key, keyDown);
}

void YDlg_SelBackColor2::OnKeyDown(YKey key, bool* stop) {
    if (grid.HasFocus() && MoveGridCursor(key)) {
        *stop = true;
        return;
    }
    YDlgBase::OnKeyDown(key, stop);
}

bool YDlg_SelBackColor2::MoveGridCursor(YKey key) {
    // Arrows held with a modifier are left to the base class.
    if (key.modifiers & YKey::kAnyModifier) return false;
    const int dx = key.key == VK_LEFT ? -1 : key.key == VK_RIGHT ? 1 : 0;
    const int dy = key.key == VK_UP ? -1 : key.key == VK_DOWN ? 1 : 0;
    if (dx == 0 && dy == 0) return false;
    const int c = grid.CellSize();
    const YSize size = grid.GetImageSize();
    const YRect at = grid.SelectionCells();
    // The selection is in pixels, so dividing by the cell size gives the cell: with c = 20 and
    // left = 40 the cursor is in column 2 and Right tries column 3 first. Cells that refuse the
    // cursor are passed over until one takes it or the image ends.
    for (int x = at.left / c + dx, y = at.top / c + dy;
         x >= 0 && y >= 0 && x * c < size.width && y * c < size.height; x += dx, y += dy) {
        if (grid.SetCellCursor(true, x, y)) {
            TakeGridCell();
            break;
        }
    }
    // An arrow counts as handled even when no cell took the cursor, so at the edge it does nothing
    // further.
    return true;
}
