// Palette cells by colour and by name.
#include "imaging/ypalwin.h"

// Finds palette cells by colour or by name, giving the lowest cell index when several match. The
// colour search walks the picture itself, while the name searches share FindItem and then move the
// cell cursor or read the colour.
bool YPalWin_FindColor(int* row, int* column, YPalWin* view, COLORREF colour, YStr& name) {
    *row = 0;
    *column = 0;
    name.Clear();
    if (!view) return false;
    const YSize size = view->GetImageSize();
    for (int x = 0; x < size.width; ++x)
        for (int y = 0; y < size.height; ++y)
            if (view->GetPixelColor(x, y) == colour) {
                *row = y;
                *column = x;
                name = view->CellName(x, y);
                return true;
            }
    return false;
}

bool YPalWin_SelectByName(YPalWin* view, const YStr& name) {
    int x = 0, y = 0;
    if (!view || !view->FindItem(name, &x, &y)) return false;
    view->SetCellCursor(true, x, y);
    return true;
}

bool YPalWin_FindByName(YPalWin* view, const YStr& name, COLORREF* colour) {
    int x = 0, y = 0;
    // On failure the caller's colour is left as it was.
    if (!view || !view->FindItem(name, &x, &y)) return false;
    *colour = view->GetPixelColor(x, y);
    return true;
}
