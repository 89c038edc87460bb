// The palette grid view: a picture of one pixel per cell, zoomed so that each
// pixel becomes a cell, with up to three texts a cell and a mark, and its
// tab-separated text form.
#pragma once

#include "foundation/yarray.h"
#include "foundation/ystr.h"
#include "imaging/ydbase.h"

#include <cstdint>
#include <vector>

class YDC;

// The colour of three fractions, each channel truncate(f * 255).
COLORREF YColor_FromFloatRGB(double red, double green, double blue);

// Paints the stripes of a description "n,r,g,b,r,g,b,..." across the inclusive
// rectangle; a count of 0 or less paints one stripe, and no more stripes are
// painted than the rectangle has units across. Under a GDI+ binding the
// rectangle is in the binding's world units.
void YDC_DrawColorStripes(const YStr& text, YDC* dc, int x0, int y0, int x1, int y1);
void YDC_DrawColorStripesRect(const YStr& text, YDC* dc, const YRect& rect);

// The plain picture view.
class YImgView : public YDBase {
public:
    ~YImgView() override;
    // The colour under the cell cursor; 0 without a picture.
    COLORREF GetColorAtCursor();
};

class YPalWin : public YImgView {
public:
    static constexpr int kTableNames = 0;
    static constexpr int kTableSecond = 1;
    static constexpr int kTableStripes = 2;
    static constexpr int kMaxTables = 4;
    // The most cells the 16-bit B plane numbers.
    static constexpr int kMaxCells = 65535;
    // Flags.
    static constexpr std::uint16_t kFlagDashBlocks = 0x1;
    static constexpr std::uint16_t kFlagNames = 0x2;
    static constexpr std::uint16_t kFlagStripes = 0x4;
    // Option flags.
    static constexpr std::int32_t kOptionFromZero = 0x1;

    YPalWin();
    ~YPalWin() override;

    void DrawOverlay(YDC* dc, const YRect& buffer, const YRect& repaint) override;
    void FormatStatus(YStr& out) override;
    void OnToolDown(int tool, const YMouseEvent& event) override;
    void OnToolSetCursor(int tool, const YMouseEvent& event) override;
    bool CanPlaceCellCursor(int x, int y) override;
    void CropToSelection(int x0, int y0, int x1, int y1, bool resetScroll) override;

    // A grid of width x height cells (10 x 11 when either is 0).
    void Setup(int value, int width, int height);
    void AllocTextTables(int n);
    void ApplyCellSize();

    // 1-based index numbered down each column; 0 outside the grid.
    int CellIndex(int x, int y);
    bool GetItemText(int index, int table, YStr& out) const;
    bool GetCellText(YStr& out, int table, int x, int y);
    YStr CurrentCellName();
    YStr CellName(int x, int y);
    bool FindItem(const YStr& text, int* x, int* y);

    static void FormatText(YPalWin* view, YStr& out);
    // Size fields of 0, negative or without a number give the 10 x 11 grid;
    // more than kMaxCells cells leave the grid as it was and give false.
    static bool ParseText(YPalWin* view, const YStr& text);
    static bool LoadTextFile(YPalWin* view, const YStr& path);

    void PaintCells(YDC* dc, const YRect& buffer, const YRect& repaint);
    void ShowCellTip(int index);
    void FormatTitle(YStr& out);

    YArray<YStr>* Table(int table) const {
        return table >= 0 && table < kMaxTables ? tables[table] : nullptr;
    }

    YStr title;
    YStr paletteText;
    std::int32_t tableCount = 4;
    YArray<YStr>* tables[kMaxTables] = {};
    std::int32_t lastTipCell = 0;
    YPoint lastLeftPress{};
    YPoint lastRightPress{};
    std::int16_t cellWidth = 13;
    std::int16_t cellHeight = 13;
    YStr hintSeparator;
    std::int32_t optionFlags = 0;
    std::uint16_t flags = kFlagDashBlocks;
    std::int16_t bandWidth = 5;
    std::int16_t textSize = 8;
    std::int16_t setupValue = 0;

private:
    static bool ParseLines(YPalWin* view, const YStr& text, const std::vector<YStr>& lines);
    void FreeTables();
    void ReshapeTables(const YSize& from, const YSize& to, const YPoint& start);
    bool Blocked(const YStr& name) const;
};

// The first cell (in cell order, down each column) of the colour: its row,
// column and name; false, with (0, 0) and no name, when none.
bool YPalWin_FindColor(int* row, int* column, YPalWin* view, COLORREF colour, YStr& name);
// The cell cursor goes to the first cell whose name equals the text, scrolled into view.
bool YPalWin_SelectByName(YPalWin* view, const YStr& name);
// The colour of the first cell whose name equals the text.
bool YPalWin_FindByName(YPalWin* view, const YStr& name, COLORREF* colour);
