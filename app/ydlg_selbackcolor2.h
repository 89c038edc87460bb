// The fabric colour dialog: a standard fabric colour or a thread colour of
// the chart's palette, on two pages. Without its window it finds the name of
// a palette colour.
#pragma once

#include "controls/ylistbox_col.h"
#include "controls/ystatic.h"
#include "frames/ydlgbase.h"
#include "frames/ytabwin.h"
#include "imaging/ypalwin.h"

#include <cstdint>

class YDlg_SelBackColor2 : public YDlgBase {
public:
    static constexpr std::uint16_t kIdTabs = 100;
    static constexpr std::uint16_t kIdList = 101;
    static constexpr std::uint16_t kIdGrid = 102;
    static constexpr std::uint16_t kIdCaption = 109;
    static constexpr int kWidth = 410;
    static constexpr int kHeight = 440;
    static constexpr int kCellWidth = 60;
    static constexpr int kCellHeight = 20;
    // The colour index of a thread colour.
    static constexpr std::int32_t kPaletteIndex = 255;

    YDlg_SelBackColor2();
    // The grid is filled with the palette of the code from the data file.
    YDlg_SelBackColor2(const YStr& dataPath, int paletteCode);
    ~YDlg_SelBackColor2() override;

    void SetupFrame() override;
    void OnCreate(bool* cancel) override;                                       // 17
    bool OnHotKey(YWin3* window, YKey key, int keyDown) override;               // 64
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // The grid takes the palette of the palette code from the data file; a
    // failure is shown over the owner.
    bool LoadPalette(YWin0* owner);
    // Index 0 to 7 selects that standard colour on page 1; 255 the colour on
    // page 2. Then the caption.
    void SetColor(std::int32_t index, COLORREF colour);
    // The first cell of the colour, column by column, takes the cell cursor
    // and gives its name; no cell leaves the name empty.
    void SelectPaletteColor(COLORREF colour);
    void UpdateCaption();
    // The caption label's text.
    YStr CaptionText() const;

    YTabWin tabs;
    YListBox_Col list;
    YPalWin grid;
    YStatic caption;
    YStr dataPath;
    std::int32_t colorIndex = 0;
    COLORREF color = 0xFFFFFF;
    YStr colorName;
    std::int32_t paletteCode = 1;

private:
    bool BuildPages();
    // The thread under the grid's cell cursor becomes the colour.
    void TakeGridCell();
    // An arrow moves the grid's cell cursor to the next cell that takes it.
    bool MoveGridCursor(YKey key);
    void FillStandardColors();
    void TakeListRow();
};
