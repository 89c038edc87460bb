// The system palette: one logical palette of 256 entries (the screen's reserved
// colours at both ends, a grey ramp between them) selected and realised into
// every device context of a window marked for it. On a true-colour screen it is
// built as 256 black entries and changes nothing visible.
#pragma once

#include "platform/wingdi.h"

#include <cstdint>
#include <vector>

class YDC;

constexpr int kErrPaletteCreate = 0x2010;
constexpr int kErrPaletteEntry = 0x2011;
constexpr int kPaletteSize = 256;

// The process's palette record: the handle and its entry count (256 once
// created, 0 after a failed creation).
struct YPaletteRecord {
    HPALETTE handle = nullptr;
    int count = 0;
};

// What the screen tells about its palette: SIZEPALETTE, NUMRESERVED and, when
// colours are reserved, its system palette entries.
struct YScreenPalette {
    int size = 0;
    int reserved = 0;
    std::vector<PALETTEENTRY> entries;
};

// SIZEPALETTE and NUMRESERVED of the screen device context.
void YScreen_GetPaletteCaps(int* size, int* reserved);
// The caps, and the system palette entries when some are reserved.
YScreenPalette YScreen_ReadPalette();

// The record, null while none is allocated.
const YPaletteRecord* YPalette_Record();
HPALETTE YPalette_Handle();
bool YPalette_IsInitialized();

// A 256-entry palette, all black, in the record; error 0x2010 and count 0 on failure.
bool YPalette_CreateLogical();
// One entry: the colour's red, green and blue with flags 0, or a ready entry.
// Error 0x2011 and false when there is no palette, the index is outside the
// record's count, or the store fails.
bool YPalette_SetColor(int index, COLORREF colour);
bool YPalette_SetEntry(int index, const PALETTEENTRY& entry);

// The grey levels between the reserved blocks: `count` rising levels from 0
// that skip one level per period, so that with `reserved` colours kept the
// ramp ends at 255. 8-bit bitmaps build their default colour table this way.
std::vector<std::uint8_t> YPalette_GreyRamp(int reserved, int count);

// Builds the palette from the screen, replacing any previous one.
bool YPalette_CreateSystem();
// The same from given screen facts.
bool YPalette_CreateFrom(const YScreenPalette& screen);

// The device-context hook: on attach selects (in the background) and realises
// the palette into a palette window's device context, on detach puts the saved
// palette back; then calls the hook installed before it.
void YPalette_DCHook(YDC* dc, int phase);
// Installs the hook once and builds the palette; registers the release in the
// at-exit chain. True.
bool YPalette_Init();
// Rebuilds the palette after system-colour or display changes, then init.
bool YPalette_Rebuild();
// At exit: runs the releases registered before it, then frees the palette.
bool YPalette_Free();
