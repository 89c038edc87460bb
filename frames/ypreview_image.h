// The page view of the print preview: a picture view that shows the print
// job's current page, drawn at the job's scale in a grey margin.
#pragma once

#include "foundation/ygeom.h"
#include "imaging/ypalwin.h"

class YPrintJob;

class YPreview_Image : public YImgView {
public:
    // Pixels per millimetre at 100 percent, in hundredths.
    static constexpr int kPixelsPerMM100 = 377;
    // Grey margin around the page in the picture, in pixels.
    static constexpr int kBorder = 10;

    // Draws the job's current page into the view's picture, re-created at the
    // page size plus the margins when its size differs; false without a job, a
    // printer, a picture or a body.
    bool RenderPage();

    YPrintJob* job = nullptr;

    // ---- Members of the preview window (frames/ypreview*.cpp) ----
    // Relays its bars' ends to the preview, which turns the page on them.
    YPreview_Image();
    // Both bars back to 0 without notification, the view following them.
    void ScrollHome();
    // ---- End of the members of the preview window ----

private:
    bool EnsurePicture(int width, int height);
    bool DrawPage(int pw, int ph, const YDSize& paper);
};
