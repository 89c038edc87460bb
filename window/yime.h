// The input method of a window: where the composition window goes, its font,
// and the committed result string.
#pragma once

#include "foundation/ystr.h"
#include "platform/wintypes.h"

#include <cstdint>

// Places the composition window at a client point; false without a window or context.
bool YIme_SetCompositionPos(HWND window, int x, int y);
// Reads the committed result string into text, classified with the charset of
// the keyboard layout's language; false without a window or context.
bool YIme_ReadResult(HWND window, YStr& text);
// Sets the composition font (face, pixel height); false without a window or context.
bool YIme_SetCompositionFont(const YStr& face, int height, HWND window);
// Switches the input method off for a window: detaches its input context and
// returns it (null when it had none) for YIme_Attach, which switches it back on.
HIMC YIme_Detach(HWND window);
void YIme_Attach(HWND window, HIMC context);
// The charset that a result string prefers under a keyboard language id.
YCharset YIme_ResultCharset(int langId);
