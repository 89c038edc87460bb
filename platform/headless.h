// The test seam of the headless back end: drive the window manager as a user
// would (pointer, buttons, wheel, keys, typing, the passing of time) and read
// back what the program showed (pixels, message boxes, cursor).
#pragma once

#include "platform/winuser.h"

#include <string>
#include <vector>

namespace yplat::headless {

// Forgets every window, class, timer, hook and queued message, installs a fresh
// headless back end (1280 x 1024 screen, work area 1280 x 984) and sets the clock to 0.
void Reset();
void SetScreen(int width, int height, const RECT& workArea);

// Pointer and buttons (0 left, 1 right, 2 middle), in screen coordinates.
void MoveMouse(int x, int y);
void PressButton(int button = 0);
void ReleaseButton(int button = 0);
void Click(int x, int y, int button = 0);
void Wheel(int delta, bool horizontal = false); // 120 per notch, at the pointer

// Keys by virtual-key code; typing picks the keys of the US layout, with Shift
// where needed, and sends other characters as VK_PACKET keys.
void KeyDown(UINT vk, bool extended = false);
void KeyUp(UINT vk, bool extended = false);
void PressKey(UINT vk);
void TypeText(const std::u16string& text);

// The desktop asks a top-level window to close, takes the focus elsewhere or
// gives it back, or moves a window (as its own frame would).
void RequestClose(HWND topLevel);
// Another client destroys the native window of a top-level window.
void DestroyFromOutside(HWND topLevel);
void FocusElsewhere();
void FocusReturns(HWND topLevel);
// The desktop names the keys held now, all others up, as it does after its
// focus moved or a grab of its own ended (virtual keys, either side's or both).
void DesktopHoldsKeys(const std::vector<UINT>& held);
void DesktopMoves(HWND topLevel, const RECT& screenRect);
// Whether the desktop gives minimised windows back (a window manager runs; on
// until Reset says otherwise).
void SetDesktopRestoresMinimized(bool on);
// Whether the desktop moves windows by the pointer (a window manager does it;
// off until Reset), and where each move it took over was pressed.
void SetDesktopMovesWindows(bool on);
std::vector<POINT> DesktopMovesTaken();
// The desktop maximises a top-level window (as its frame's button would).
void DesktopMaximizes(HWND topLevel);
// The desktop switches the keyboard layout to one of `language`.
void SwitchKeyboardLayout(LANGID language);
// The desktop's session ends; returns, after pumping, whether every window agreed.
bool EndSession();
// A session manager's two steps: it asks (returns whether every window agreed), then ends
// the session (`ended`) or gives up.
bool QueryEndSession();
void FinishEndSession(bool ended);

// Virtual clock in milliseconds. The window manager also moves it forward when
// the GUI thread would wait for a timer.
void AdvanceTime(DWORD ms);
ULONGLONG Now();

// Retrieves and dispatches (with TranslateMessage) until the queue is empty;
// returns the number of messages dispatched. A WM_QUIT is put back and ends it.
int PumpMessages();

struct MessageBoxRecord {
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
    int answer = 0;
};
// Scripted answers to the next message boxes; without one a box answers its default button.
void QueueMessageBoxAnswer(int answer);
std::vector<MessageBoxRecord> MessageBoxes();

// A pixel of a window (client coordinates unless `window` is true) from its
// top-level surface; 0xFFFFFFFF outside the surface.
COLORREF ReadPixel(HWND hwnd, int x, int y, bool window = false);

// The native record of a top-level or popup window: whether the desktop shows it.
bool NativeVisible(HWND topLevel);
// Whether the keys of a top-level window's native go through the input method.
bool NativeImeEnabled(HWND topLevel);

// The hot spot of the cursor the desktop shows when it is one of its own
// pixels (a resource cursor); false for a standard or hidden cursor.
bool ShownCursorImage(POINT* hotspot, SIZE* size);

} // namespace yplat::headless
