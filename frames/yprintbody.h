// A printable body: lays its pages out and draws any one of them for a print job.
#pragma once

#include "foundation/ystr.h"
#include "window/ywin.h"

class YDC;
class YGraphics;
class YPrintJob;
class YPrinter;

class YPrintBody : public YWin {
public:
    YPrintBody();
    ~YPrintBody() override;

    // Virtual operations in slot order after those of YWin.
    // Dispatches the job's phase: 0 Layout, 1 PageStart, 10 and 11 Draw.
    virtual bool DoPage(YPrintJob* job);
    // Sets the job's columns, rows and, if wanted, its page count.
    virtual bool Layout(YGraphics* graphics, YPrinter* printer, YPrintJob* job);
    // Before a page is drawn; draws nothing.
    virtual bool PageStart(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job);
    // Draws the job's current page; false stops printing.
    virtual bool Draw(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job);
    // What the last layout could not fit on the paper, in the interface's
    // language; empty when everything fits. Such a layout is not printed.
    virtual YStr LayoutProblem() const;
};
