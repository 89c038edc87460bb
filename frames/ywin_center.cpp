/*
 * Centres a window over another one or over the work area, then limits the position so that left
 * and top win when it does not fit.
 */
#include "frames/ywin_center.h"

#include "window/ywin0.h"
#include "window/ywinapp.h"

void YWin_CenterOver(YWin0* reference, YWin0* window, int dx, int dy) {
    if (!window) return;
    YWorkArea area;
    YScreen_GetWorkArea(&area);
    const RECT& work = area.work;
    // YRect includes its right and bottom edges, unlike RECT, hence the - 1 here and the + 1 in
    // the sizes below.
    YRect ref{work.left, work.top, work.right - 1, work.bottom - 1};
    if (reference && reference->Handle()) ref = reference->GetWindowRect();
    const YSize size = window->GetWindowSize();
    const int refWidth = ref.right - ref.left + 1;
    const int refHeight = ref.bottom - ref.top + 1;
    int x = dx + (refWidth - size.width) / 2 + ref.left;
    int y = dy + (refHeight - size.height) / 2 + ref.top;
    if (x + size.width > work.right) x = work.right - size.width;
    if (y + size.height > work.bottom) y = work.bottom - size.height;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    window->SetRect(true, x, y, x + size.width - 1, y + size.height - 1);
}
