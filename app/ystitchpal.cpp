/*
 * Marks the palette cells whose colour is being looked for or is used by the chart, and passes a
 * click of the corner box on to the owner. Marking reads colours from the D plane and writes only
 * the A plane.
 */
#include "app/ystitchpal.h"

#include "app/ymywin.h"

#include <unordered_set>

void YStitchPal_MarkChartColors(YPalWin* palette, const YMyWin& win, COLORREF colour) {
    YADIB* planes = palette ? palette->GetEditImage() : nullptr;
    if (!planes || !planes->D() || !planes->A()) return;
    std::unordered_set<COLORREF> listed;
    // Rows count from 1; the set makes each cell's test one lookup.
    for (int i = 1; i <= win.colorList.Count(); ++i)
        if (const YLBItem_Col* row = win.colorList.GetItem(i)) listed.insert(row->color);
    const YSize size = palette->GetImageSize();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const COLORREF cell = planes->D()->GetColor(x, y);
            // Tested first, so a listed colour that equals the sought one gets 1, not 2.
            if (cell == colour)
                planes->A()->SetPixel(x, y, 1);
            else if (listed.count(cell))
                planes->A()->SetPixel(x, y, 2);
        }
    palette->MarkPlanesChanged();
    palette->Redraw();
}

YStitchPal::YStitchPal() {
    SetCornerId(kToggleChild);
}

YStitchPal::~YStitchPal() = default;

void YStitchPal::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    YPalWin::OnCommand(id, code, sender);
    if (id == kToggleChild && code == 1) YWidget_RelayCommand(this, Id(), 1);
}
