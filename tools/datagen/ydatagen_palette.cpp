/*
 * Lays the threads of a table out column by column in a YPalWin and lets it format the palette
 * text; the conversion list is built directly from the table.
 */
#include "tools/datagen/ydatagen_palette.h"

#include "imaging/ypalwin.h"

// 300 threads need two columns and get height 150; 600 need three and get 200. An empty table
// gives 1, which keeps the caller's division by the height valid.
int YDataGen_ColumnHeight(int count) {
    const int side = kYPaletteMaxColumn;
    int columns = (count + side - 1) / side;
    if (columns < kYPaletteVisibleColumns) columns = kYPaletteVisibleColumns;
    const int height = (count + columns - 1) / columns;
    return height < 1 ? 1 : height;
}

std::string YDataGen_PaletteText(const YThreadTable& table) {
    const int count = static_cast<int>(table.colors.size());
    const int height = YDataGen_ColumnHeight(count);
    const int width = (count + height - 1) / height;
    YPalWin view;
    view.Setup(0, width, height);
    view.AllocTextTables(width * height);
    YADIB* planes = view.GetEditImage();
    for (int i = 0; i < count; ++i) {
        const YThreadColor& c = table.colors[static_cast<std::size_t>(i)];
        // Cells fill downwards: with height 150, thread 151 lands in column 1, row 1.
        const int x = i / height, y = i % height;
        planes->D()->SetPixel(x, y, YColor_RGB(c.r, c.g, c.b));
        // The text tables are filled from index 1, one ahead of the cell index.
        view.Table(YPalWin::kTableNames)->GetAt(i + 1)->SetCStr(c.code.c_str());
        view.Table(YPalWin::kTableSecond)->GetAt(i + 1)->SetCStr(c.name.c_str());
    }
    YStr text;
    YPalWin::FormatText(&view, text);
    return std::string(text.CStr());
}

std::string YDataGen_ConversionList(const YThreadTable& table, const std::string& file) {
    std::string out = "# " + file + ": " + table.source + "\n";
    for (const YThreadColor& c : table.colors)
        out += c.code + "\n";
    return out;
}
