// Input method contexts: the composition window, its font and the result string.
#pragma once

#include "platform/wingdi_font.h"
#include "platform/winuser.h"

#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020

#define GCS_COMPSTR 0x0008
#define GCS_CURSORPOS 0x0080
#define GCS_RESULTSTR 0x0800
#define CS_INSERTCHAR 0x2000
#define CS_NOMOVECARET 0x4000

#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};
using LPCOMPOSITIONFORM = COMPOSITIONFORM*;

HIMC ImmGetContext(HWND hwnd);
// Associates `himc` (null: none) with a window and returns the context it had.
// A window without a context gets no composition and its keys bypass the input
// method. Only a window's own context goes back to it; another is refused (null).
HIMC ImmAssociateContext(HWND hwnd, HIMC himc);
BOOL ImmReleaseContext(HWND hwnd, HIMC himc);
BOOL ImmSetCompositionWindow(HIMC himc, LPCOMPOSITIONFORM form);
BOOL ImmGetCompositionWindow(HIMC himc, LPCOMPOSITIONFORM form);
BOOL ImmSetCompositionFontW(HIMC himc, LPLOGFONTW font);
BOOL ImmSetCompositionFontA(HIMC himc, LPLOGFONTA font);
BOOL ImmGetCompositionFontW(HIMC himc, LPLOGFONTW font);
// GCS_RESULTSTR copies up to `bufferBytes` bytes of the result (no terminator) and
// returns the bytes copied, or the size needed when `bufferBytes` is 0.
// GCS_CURSORPOS returns the cursor position in the composition string.
LONG ImmGetCompositionStringW(HIMC himc, DWORD index, LPVOID buffer, DWORD bufferBytes);
