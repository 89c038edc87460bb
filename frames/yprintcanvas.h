// The millimetre canvas a printable body draws on: every coordinate and size in
// millimetres, turned into the device units of the printer page or of the
// preview picture (both in hundredths of a millimetre through the page's GDI+
// world transform). Text is drawn in device pixels, so its points and heights
// go through their own conversions.
#pragma once

#include "foundation/ygeom.h"
#include "foundation/ystr.h"
#include "frames/yprintjob.h"
#include "platform/wingdi.h"
#include "window/ydc.h"
#include "window/ytextstyle.h"

#include <optional>

class YBitmap;
class YDIB;
class YGraphics;
class YPrinter;

// A clip set by YPrintCanvas::SetClipRect; the GDI region it selected, if any.
struct YPrintCanvas_Clip {
    YDC* dc = nullptr;
    HRGN region = nullptr;
};

class YPrintCanvas {
public:
    // Arrow-head directions.
    enum Direction { kArrowLeft = 1, kArrowRight = 2, kArrowUp = 3, kArrowDown = 4 };

    YPrintCanvas(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job);
    YPrintCanvas(const YPrintCanvas&) = delete;
    YPrintCanvas& operator=(const YPrintCanvas&) = delete;

    YDRect GetPrintableRect() const;
    bool IsColor() const;
    double CenterX(double width) const;

    void DrawLine(double x1, double y1, double x2, double y2);
    void FrameRect(double x1, double y1, double x2, double y2);
    void FillRect(double x1, double y1, double x2, double y2);
    void DrawArrowHead(int direction, double x, double y, double size);
    void DrawCornerTriangle(int corner, double x1, double y1, double x2, double y2);
    void DrawBitmap(YBitmap* bitmap, double x1, double y1, double x2, double y2);
    // The same for a picture; one without a section is drawn from a copy.
    void DrawBitmap(YDIB* dib, double x1, double y1, double x2, double y2);

    void SetFontSizePt(double points);
    void SetFontHeightMM(double millimetres);
    void DrawText(double x, double y, const YStr& text);
    void DrawTextInBox(int flags, double x1, double y1, double x2, double y2, int dx, int dy,
                       const YStr& text);
    YDSize GetTextExtent(const YStr& text);

    void SetSymbolSize(double width, double height);
    void DrawSymbol(int glyph, double x, double y);

    // Inclusive rectangle in the device context's units.
    void SetClipRect(YPrintCanvas_Clip* clip, const YRect& rect);
    void ResetClip(YPrintCanvas_Clip* clip);

    // Conversions of text positions, heights and extents.
    YPoint DevicePoint(double x, double y) const;
    int DeviceHeightMM(double millimetres) const;
    int DeviceHeightPt(double points) const;
    double ExtentToMM(int pixels) const;

    YGraphics* graphics;
    YDC* dc;
    YPrinter* printer;
    YPrintJob* job;
    YTextStyle style;
    int unitsPerMM;
    bool preview;

private:
    int Units(double millimetres) const;
    void DrawHandle(HGDIOBJ handle, int width, int height, double x1, double y1, double x2,
                    double y2);
    // Preview pixels per hundredth of a millimetre.
    double PreviewRatio() const;
    void ApplyTextHeight(int pixels);
};

// Text measured for a job's paper and margins before any page is drawn: a
// memory device context at the printer's resolution.
class YPrintMeasure {
public:
    explicit YPrintMeasure(const YPrintJob& job);
    YPrintMeasure(const YPrintMeasure&) = delete;
    YPrintMeasure& operator=(const YPrintMeasure&) = delete;

    YPrintCanvas& Canvas() { return *canvas_; }

private:
    YPrintJob job_;
    YClientDC screen_;
    YMemDC mem_;
    std::optional<YPrintCanvas> canvas_;
};
