// The description texts of the main window's menus and tool bars, in the
// user-interface language.
#pragma once

#include "foundation/ystr.h"

// The menu bar with its seven popups (numbers 2 to 8).
YStr YMyWin_MenuBarText();
// The main tool bar (191), the draw palette (190), the back-stitch palette
// (192) and the stitch-type bar (224).
YStr YMyWin_MainToolBarText();
YStr YMyWin_DrawPaletteText();
YStr YMyWin_BackStitchPaletteText();
YStr YMyWin_StitchTypesText();
// The chart view's context menu: popups 1 (no area), 2 (area), 3 (line
// tools) and 4 (lines selected).
YStr YMyWin_ViewContextMenuText();
// The colour list's context menu (popup 1).
YStr YMyWin_ColorListMenuText();
