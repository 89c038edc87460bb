// What the display back end tells the input method contexts, and asks of them.
#pragma once

#include "platform/backend.h"
#include "platform/winimm.h"

#include <string>

namespace yplat {

// The input method committed `text` while `hwnd` (or, when it is null, the focus
// window) had the keyboard: sends WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION with
// GCS_RESULTSTR (the text is readable through ImmGetCompositionStringW while it is
// handled) and WM_IME_ENDCOMPOSITION to the focus window. False without a target.
bool DeliverImeResult(HWND hwnd, std::u16string text);

// One step of a composition the input method shows in the program (on-the-spot),
// sent to the focus window, or `hwnd` without one: Start sends
// WM_IME_STARTCOMPOSITION; Update sets the composition string and cursor
// (GCS_COMPSTR, GCS_CURSORPOS) and sends WM_IME_COMPOSITION with them; Result
// sends WM_IME_COMPOSITION with GCS_RESULTSTR and an empty composition string;
// End empties the string and sends WM_IME_ENDCOMPOSITION. False without a target.
// A target without a context gets the result as WM_CHAR and no other step.
bool DeliverImeStep(HWND hwnd, const ImeStep& step);

// True when a window's input context was detached (ImmAssociateContext with null).
bool ImeDetached(HWND hwnd);

// Tells the display whether the keys of the focus window `hwnd` go through the
// input method (off while it has no context); nothing when it lacks the focus.
void UpdateImeState(HWND hwnd);

// Tells the display where the candidates of `hwnd` go (ImeSpotOf) when it has the focus.
void UpdateImeSpot(HWND hwnd);

// Where the candidate window goes, in screen coordinates: the composition point of
// the window's context (CFS_POINT, CFS_FORCE_POSITION, or the top left of CFS_RECT),
// else the client origin.
POINT ImeSpotOf(HWND hwnd);

// The composition font of the window's context; false when none was set.
bool ImeFontOf(HWND hwnd, LOGFONTW* font);

// DefWindowProcW's composition window: shows the composition string of `hwnd`
// at its spot, or hides when the string is empty; End hides it. The window, for
// tests: null when none was made.
void DefaultCompositionUpdate(HWND hwnd);
void DefaultCompositionEnd();
HWND DefaultCompositionWindow();

// DefWindowProcW's answer to WM_IME_COMPOSITION: the result string as WM_CHAR messages.
LRESULT ImeDefaultComposition(HWND hwnd, LPARAM lParam);

} // namespace yplat
