/*
 * Shows the cells of a palette in its own grid and lets the user choose one by clicking or by
 * entering a thread name. OnCreate makes the controls, and InitGrid, which needs them, then fills
 * the grid and holds OK back. The choice is kept as the grid's cell cursor and not in a field, so
 * the caption is read from the cursor after each pick.
 */
#include "app/ydlg_selcolor.h"

#include "app/ydlg_common.h"
#include "chart/ylangtext.h"

namespace {

constexpr std::uint16_t kCodeCellPicked = YDBase::kCodeLeftPressed;
constexpr std::uint32_t kUsedGlyph = 0x2071;
constexpr std::uint32_t kChangedGlyph = 0x2074;

// Reports failure so that the chain in OnCreate can stop at the first control that cannot be made.
bool CreateLabel(YStatic& label, YWin0* parent, std::uint16_t id, const YRect& rect,
                 const YStr& text) {
    if (!label.Create(rect, parent, id)) return false;
    label.SetCaption(text);
    return true;
}

} // namespace

void YDlg_SelColor::SetupFrame() {
    YDlg_SetupFrame(this, kWidth, kHeight);
}

YStr YDlg_SelColor::LegendText() {
    YStr text = YLangText("e.g.", u"凡例：");
    YDlg_AppendColoredGlyph(text, "C0C", kUsedGlyph);
    text.AppendStr(YLangText("Used Color  ", u":使用済みの色  "));
    YDlg_AppendColoredGlyph(text, "C09", kChangedGlyph);
    text.AppendStr(YLangText(":Color to be changed", u":変更しようとしている色"));
    return text;
}

void YDlg_SelColor::OnCreate(bool* cancel) {
    SetText(YLangText("Color Selection", u"色の選択"));
    // The tab stop flags are set before the windows are created.
    search.SetInputFlags(search.InputFlags() | kInputTabStop);
    grid.SetInputFlags(grid.InputFlags() | kInputTabStop);
    const bool made =
        YDlg_CreatePrompt(this, prompt, kIdPrompt,
                          YLangText("Please select new color.", u"色を選択してください。")) &&
        CreateLabel(legend, this, kIdLegend, {7, 35, 306, 62}, LegendText()) &&
        CreateLabel(searchCaption, this, 0, {310, 35, 359, 62}, YLangText("Search", u"検索:")) &&
        grid.Create({7, 70, 486, 299}, this, kIdGrid) &&
        CreateLabel(caption, this, kIdCaption, {7, 305, 356, 332}, YStr()) &&
        search.YWin0::Create({362, 35, 421, 62}, this, kIdSearch);
    if (!made) {
        *cancel = true;
        return;
    }
    search.SetMode(YLEdit::kInputAny);
    TabOrder().Add(&grid);
    TabOrder().Add(&search);
    // The numbers are kIdGrid and kIdSearch as text and have to follow any change to those ids.
    SetTabOrder(YDlg_Text("201,103"));
    YDlg_FinishSelect(this);
}

void YDlg_SelColor::InitGrid(YPalWin* palette) {
    EnableOkButton(false);
    if (palette && palette->GetEditImage()) {
        // The palette travels as text: it is formatted if the source has none yet, and that text
        // stays there for the next call. Parsing it gives this grid its own cells.
        if (palette->paletteText.Count() == 0) YPalWin::FormatText(palette, palette->paletteText);
        YPalWin::ParseText(&grid, palette->paletteText);
        grid.cellWidth = kCellWidth;
        grid.cellHeight = kCellHeight;
        // Applies the cell size set just above, so it has to follow those lines, and the back
        // buffer is resized after it.
        grid.ApplyCellSize();
        grid.ResizeBackBuffer();
        grid.Redraw();
        grid.SetFocus();
        if (preselect) Preselect();
    }
    UpdateCaption();
}

void YDlg_SelColor::Preselect() {
    const YSize size = grid.GetImageSize();
    for (int x = 0; x < size.width; ++x)
        for (int y = 0; y < size.height; ++y) {
            const COLORREF c = grid.GetPixelColor(x, y);
            // The colour being replaced would change nothing, and white is passed over too. The
            // cursor may also refuse a cell, so the search runs on until one accepts; if none
            // does, nothing is selected here.
            if (c == colorToChange || c == kWhite) continue;
            if (grid.SetCellCursor(true, x, y)) return;
        }
}

void YDlg_SelColor::UpdateCaption() {
    caption.SetCaption(YDlg_ColorCaption(grid.GetColorAtCursor(), grid.CurrentCellName()));
    caption.Redraw();
}

void YDlg_SelColor::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    if (id == kIdGrid && code == kCodeCellPicked) {
        UpdateCaption();
        EnableOkButton(true);
    } else if (id == kIdSearch && code == YSEdit::kCodeEnter) {
        YPalWin_SelectByName(&grid, search.GetCaption());
        UpdateCaption();
        EnableOkButton(true);
    }
    // The base class sees the command last, when the caption and the OK button are already up to
    // date.
    YDlgBase::OnCommand(id, code, sender);
}
