// The current-colour widget of the main window (control 202): the drawing
// colour and the fabric colour, each a swatch with its name.
#pragma once

#include "controls/ywidget.h"
#include "foundation/ystr.h"

class YCurColWin : public YWidget {
public:
    struct Entry {
        COLORREF colour = RGB(255, 255, 255);
        YStr name;
        bool shown = true;
    };
    static constexpr int kDrawing = 0;
    static constexpr int kFabric = 1;

    YCurColWin();
    ~YCurColWin() override;

    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44

    // Redraws now through a client device context.
    virtual void Refresh();

    Entry entries[2];
};
