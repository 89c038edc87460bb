// Plain text output on a device context: charset-coded text stretch by
// stretch, UTF-16 text through GDI or GDI+, counted text with its extent, and
// the metrics of the selected font.
#pragma once

#include "foundation/ymem.h"
#include "foundation/ystr.h"
#include "platform/wingdi.h"

class YDC;

// Draws the stretches between run markers one after the other with TextOutA in
// the selected font; returns the total width.
int YDC_TextOutCoded(YDC* dc, int x, int y, const YSubStr& view);
// The summed width and the largest height of those stretches.
SIZE YDC_MeasureCoded(YDC* dc, const YSubStr& view);

// UTF-16 text with GDI+ when the device context is bound (its top-left at
// (x, y)), else TextOutW (on the baseline). Without a GDI+ font in the binding
// the font selected in the device context is used, and without a brush the
// text colour.
void YDC_TextOutWide(YMem& text, YDC* dc, int x, int y);
// The extent of the text, through GDI+ when bound (truncated) or GDI.
SIZE YDC_MeasureWide(YMem& text, YDC* dc);

// Counted text drawn when asked; returns the GetTextExtentPoint32 width.
int YDC_TextOutMeasureA(YDC* dc, int count, const char* text, bool draw, int x, int y);
int YDC_TextOutMeasureW(YDC* dc, int count, const char16_t* text, bool draw, int x, int y);

// Metrics of the font selected in a device context.
struct YTextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;

    bool Read(YDC* dc);
};
