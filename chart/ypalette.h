// Thread palettes of the program data file ("PALDEF_" and the palette code)
// loaded into a palette window.
#pragma once

#include "foundation/ystr.h"

class YColTableList;
class YPalWin;
class YWin0;

// Results of a palette load.
constexpr int kYPaletteLoaded = 0;
constexpr int kYPaletteNoTempFile = 1;   // the temporary file could not be made
constexpr int kYPaletteNotExtracted = 3; // the data file holds no such palette, or it is damaged
constexpr int kYPaletteNotRead = 4;      // the entry is no palette text

// The entry name of a palette code.
YStr YPalette_EntryName(int paletteCode);

// Whether the data file holds the palette's entry; the pack is read once for
// each path and code, later calls give the same answer.
bool YPalette_InDataFile(const YStr& dataPath, int paletteCode);

// Loads the palette into the window, makes its cell size the window's zoom and,
// when a list is given, fills it with the palette's colours (white first,
// cells its mask mode excludes by their mark skipped). False, with the code, when it failed; the
// window then keeps its old palette. False without a code when the window has no picture.
bool YPalette_LoadFromData(int& code, const YStr& dataPath, int paletteCode, YPalWin* palette,
                           YColTableList* colours);

// YPalette_LoadFromData, and on failure a message box owned by the owner.
bool YPalette_Load(YPalWin* palette, YWin0* owner, const YStr& dataPath, int paletteCode,
                   YColTableList* colours);

// The message of a failure code under the header "Loading Palette"; false
// for a code without one.
bool YPalette_FailureText(int code, YStr& text, YStr& header);
