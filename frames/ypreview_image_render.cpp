// Drawing one page of the print job into the preview picture.
#include "frames/ypreview_image.h"

#include "frames/yprintbody.h"
#include "frames/yprintjob.h"
#include "platform/wingdiplus.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"
#include "window/yprinter.h"
#include "window/yuicolors.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr COLORREF kPageOutline = 0x404040;
constexpr Gdiplus::ARGB kPrintableOutline = 0xFFFFC8C8;
constexpr Gdiplus::ARGB kDrawableOutline = 0xFFC8C8FF;
constexpr float kOutlineWidth = 0.1f;
// Larger pages are not drawn: their picture would not fit in memory.
constexpr std::int64_t kMaxSide = 30000;

// Pixels of a paper side: 3.77 per millimetre at 100 percent, truncated at each step.
int PageSide(double millimetres, int scale) {
    // The negated test also turns away NaN. A side of 0 makes RenderPage skip the drawing.
    if (!(millimetres > 0) || scale <= 0) return 0;
    // An A4 width of 210 mm gives 791.7, cut to 791; at 50 percent that is 395.5, cut to 395.
    const double base = std::trunc(millimetres * YPreview_Image::kPixelsPerMM100 * 0.01);
    // Tested before the cast, so a huge double is never converted to an integer.
    if (base > kMaxSide) return 0;
    const std::int64_t side = static_cast<std::int64_t>(base) * scale / 100;
    return side <= kMaxSide ? static_cast<int>(side) : 0;
}

// Takes millimetres and draws in hundredths of them, the world unit DrawPage sets up with its
// scale; the pen width is in that unit too.
void Outline(YGraphics& g, Gdiplus::ARGB colour, const YDRect& mm) {
    GpPen* pen = nullptr;
    if (GdipCreatePen1(colour, kOutlineWidth, Gdiplus::UnitWorld, &pen) != Gdiplus::Ok) return;
    g.Record(GdipDrawRectangle(
        g.Native(), pen, static_cast<float>(mm.x1 * 100), static_cast<float>(mm.y1 * 100),
        static_cast<float>((mm.x2 - mm.x1) * 100), static_cast<float>((mm.y2 - mm.y1) * 100)));
    GdipDeletePen(pen);
}

} // namespace

bool YPreview_Image::RenderPage() {
    if (!job || !job->printer) return false;
    // The page-start phase runs on the printer's own device context before the paper size is read,
    // so whatever the body changes there already counts for the picture's size.
    if (job->body) {
        job->dc = job->printer->DC();
        job->graphics = nullptr;
        job->phase = YPrintJob::kPhasePageStart;
        job->body->DoPage(job);
    }
    const YDSize paper = job->PaperSizeMM();
    const int pw = PageSide(paper.width, job->scale);
    const int ph = PageSide(paper.height, job->scale);
    bool result = false;
    if (pw > 0 && ph > 0 && EnsurePicture(pw + 2 * kBorder, ph + 2 * kBorder))
        result = DrawPage(pw, ph, paper);
    // The memory device context is gone; nothing may keep pointing at it.
    job->dc = nullptr;
    job->graphics = nullptr;
    Redraw();
    return result;
}

// Keeps a 24-bit picture of the right size, so turning pages at one zoom allocates nothing.
bool YPreview_Image::EnsurePicture(int width, int height) {
    const YDBase_Image* record = Record();
    const YDIB* picture = record ? record->base.D() : nullptr;
    if (picture && picture->Bits() && picture->Width() == width && picture->Height() == height &&
        picture->BitsPerPixel() == 24)
        return true;
    return CreateImage(width, height, 24);
}

bool YPreview_Image::DrawPage(int pw, int ph, const YDSize& paper) {
    YDIB* picture = Record()->base.D();
    YClientDC screen(nullptr);
    YMemDC mem(&screen);
    mem.SetExtraObject(picture);
    mem.Select(picture);
    const RECT whole{0, 0, picture->Width(), picture->Height()};
    YBrush* grey = YUIColors_Brush(kColourOutside);
    ::FillRect(mem.Handle(), &whole, static_cast<HBRUSH>(grey ? grey->Handle() : nullptr));
    // Without a body the picture stays plain grey and the caller gets false.
    if (!job->body) return false;
    SetZoomXY(ZoomX(), ZoomY());
    // The corners are inclusive: a page 395 pixels wide runs from 10 to 404.
    const YRect page{kBorder, kBorder, pw + kBorder - 1, ph + kBorder - 1};
    YBrush white(0xFFFFFF);
    YPen outline(1, kPageOutline);
    mem.Select(white);
    YDC_FillRect(&mem, page);
    mem.Select(outline);
    YDC_DrawFrame(&mem, page);
    {
        // The block ends the graphics object's life before DeselectAll empties the device context
        // it draws on.
        YGraphics g(&mem);
        g.Translate(kBorder, kBorder);
        // Each axis has its own factor because the sides were truncated separately; 395 pixels for
        // 21000 units is about 0.0188.
        g.Scale(static_cast<float>(pw / (paper.width * 100)),
                static_cast<float>(ph / (paper.height * 100)));
        mem.SetScales(100.0, 0.1);
        job->previewPageSize = {pw, ph};
        job->paperSize = {paper.width * 100, paper.height * 100};
        job->previewOrigin = {kBorder, kBorder};
        Outline(g, kPrintableOutline, job->PrintableRect());
        Outline(g, kDrawableOutline, job->DrawableRect());
        job->dc = &mem;
        job->graphics = &g;
        // The body draws through the job's fields, so sizes, origin, device context and graphics
        // must be set before this call. The last two point at locals, which is why RenderPage
        // clears them afterwards.
        job->phase = YPrintJob::kPhasePreview;
        job->body->DoPage(job);
    }
    mem.DeselectAll(false);
    return true;
}
