// Thread palettes in the palette text form, and the conversion lists of
// picture import, built from thread tables.
#pragma once

#include "tools/datagen/ythreadtable.h"

#include <string>

// Palette codes and their sources in resources/data/.
struct YPaletteSource {
    int code;
    const char* file;
};
inline constexpr YPaletteSource kYPaletteSources[] = {
    {1, "dmc.csv"},     {3, "anchor.csv"},  {4, "cosmo.csv"},
    {5, "olympas.csv"}, {20, "delica.csv"}, {21, "toho.csv"},
};

// Columns of 60-pixel cells that the main window's palette pane shows side by
// side: about 200 pixels less border, 24-pixel ruler and scroll bar.
constexpr int kYPaletteVisibleColumns = 2;

// The most cells the generator puts in one column.
constexpr int kYPaletteMaxColumn = 255;

// The cells a column holds: as few columns as the pane shows when columns of
// at most kYPaletteMaxColumn cells allow it, else as few columns as that
// allows, with the cells spread evenly over them.
int YDataGen_ColumnHeight(int count);

// The palette text: cells in table order down each column, name = thread
// number, second text = colour name, mark 0; the cells after the last
// thread stay white and nameless.
std::string YDataGen_PaletteText(const YThreadTable& table);

// One thread number a line after a "#" comment naming the source file and its origin.
std::string YDataGen_ConversionList(const YThreadTable& table, const std::string& file);
