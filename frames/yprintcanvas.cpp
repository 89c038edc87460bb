// The millimetre canvas: shapes in hundredths of a millimetre through the
// page's world transform, text in device pixels.
#include "frames/yprintcanvas.h"

#include "frames/yprintjob.h"
#include "platform/wingdiplus.h"
#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ydib.h"
#include "window/ydraw.h"
#include "window/yglyph.h"
#include "window/ygraphics.h"
#include "window/ymarkfont.h"
#include "window/yprinter.h"
#include "window/ytextruns.h"

#include <algorithm>
#include <cmath>

namespace {

// One point is 1/72 inch, so 12 pt comes to about 4.23 mm.
constexpr double kMmPerPoint = 25.4 / 72;
// Measuring pixels per millimetre of a paper without device metrics.
constexpr double kMeasurePixelsPerMM = 24;

// Cuts toward zero. The clamp comes before the cast because converting a double outside int's
// range is undefined; NaN and infinities become 0.
int Trunc(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -2.0e9, 2.0e9));
}

// Text goes to the device in pixels: GDI on the HDC under the GDI+ binding.
class TextDC {
public:
    // The temporary GDI mode lasts as long as this object, so it must stay alive until the text
    // call using Get has returned.
    explicit TextDC(YDC* dc) : temp_(dc) {}
    YDC* Get(YDC* dc) { return temp_.Handle() ? &temp_ : dc; }

private:
    YTempGDIMode temp_;
};

// The codes inside one text change the canvas's style for that text alone.
class StyleScope {
public:
    // Copies the style fields that codes in a text may change; the destructor puts them back on
    // every way out of the block.
    explicit StyleScope(YTextStyle& style)
        : style_(style), face_(style.face), flags_(style.flags), pointSize_(style.pointSize),
          pixelHeight_(style.pixelHeight), xScale_(style.xScale), yScale_(style.yScale),
          rotation_(style.rotation), fontSetIndex_(style.fontSetIndex) {}
    ~StyleScope() {
        style_.face = face_;
        style_.flags = flags_;
        style_.pointSize = pointSize_;
        style_.xScale = xScale_;
        style_.yScale = yScale_;
        style_.rotation = rotation_;
        style_.fontSetIndex = fontSetIndex_;
        // The height goes back through its setter, not by assignment like the other fields, and
        // only if the text changed it.
        if (style_.pixelHeight != pixelHeight_) style_.SetPixelHeight(pixelHeight_);
    }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

private:
    YTextStyle& style_;
    YStr face_;
    int flags_;
    double pointSize_;
    int pixelHeight_;
    double xScale_;
    double yScale_;
    int rotation_;
    int fontSetIndex_;
};

} // namespace

// The scale is read from dc once, here, so it must be set on dc before the canvas is built;
// without a dc it is 100 units per millimetre. The preview flag implies a non-null job.
YPrintCanvas::YPrintCanvas(YGraphics* graphics_, YDC* dc_, YPrinter* printer_, YPrintJob* job_)
    : graphics(graphics_), dc(dc_), printer(printer_), job(job_), style(dc_),
      unitsPerMM(dc_ ? Trunc(dc_->XScale()) : 100),
      preview(job_ && job_->phase == YPrintJob::kPhasePreview) {}

int YPrintCanvas::Units(double millimetres) const {
    return Trunc(unitsPerMM * millimetres);
}

// With paper 21000 hundredths wide shown 840 pixels wide the ratio is 0.04. It is 0 without a job
// or a paper width, and ExtentToMM checks for that before dividing.
double YPrintCanvas::PreviewRatio() const {
    if (!job || job->paperSize.width <= 0) return 0;
    return job->previewPageSize.width / job->paperSize.width;
}

YDRect YPrintCanvas::GetPrintableRect() const {
    return job ? job->DrawableRect() : YDRect{};
}

bool YPrintCanvas::IsColor() const {
    return printer && printer->GetColorModeText() == 'C';
}

// Returns the left edge that centres something of this width: in a drawable area from 10 to 200, a
// width of 50 starts at 10 + (190 - 50) / 2 = 80. Without a printer or job the centre is x = 0.
double YPrintCanvas::CenterX(double width) const {
    if (!printer || !job) return -width / 2;
    const YDRect r = job->DrawableRect();
    return r.x1 + (r.x2 - r.x1 - width) / 2;
}

// Passes floating-point coordinates, so lines keep fractions of a unit that FrameRect and FillRect
// cut off.
void YPrintCanvas::DrawLine(double x1, double y1, double x2, double y2) {
    const double k = unitsPerMM;
    YDC_DrawLineF(dc, k * x1, k * y1, k * x2, k * y2);
}

void YPrintCanvas::FrameRect(double x1, double y1, double x2, double y2) {
    YDC_DrawFrame(dc, {Units(x1), Units(y1), Units(x2), Units(y2)});
}

void YPrintCanvas::FillRect(double x1, double y1, double x2, double y2) {
    YDC_FillRect(dc, {Units(x1), Units(y1), Units(x2), Units(y2)});
}

void YPrintCanvas::DrawArrowHead(int direction, double x, double y, double size) {
    // Other values draw nothing. The call below takes a direction counted from 0, so kArrowUp (3)
    // goes in as 2.
    if (direction < kArrowLeft || direction > kArrowDown) return;
    YDC_DrawArrowHead(dc, Units(size), direction - kArrowLeft, Units(x), Units(y));
}

void YPrintCanvas::DrawCornerTriangle(int corner, double x1, double y1, double x2, double y2) {
    YDC_DrawTriangle(dc, corner, {Units(x1), Units(y1), Units(x2), Units(y2)});
}

void YPrintCanvas::DrawBitmap(YBitmap* bitmap, double x1, double y1, double x2, double y2) {
    if (bitmap) DrawHandle(bitmap->Handle(), bitmap->Width(), bitmap->Height(), x1, y1, x2, y2);
}

void YPrintCanvas::DrawBitmap(YDIB* dib, double x1, double y1, double x2, double y2) {
    if (!dib || dib->Width() <= 0 || dib->Height() <= 0) return;
    if (dib->Handle()) {
        DrawHandle(dib->Handle(), dib->Width(), dib->Height(), x1, y1, x2, y2);
        return;
    }
    // A picture without a section is drawn from a 24-bit section copy.
    YDIB section;
    // If any step of the copy fails, nothing is drawn. The section is a local, so its handle is
    // valid only until this method returns.
    if (!section.Allocate(24, dib->Width(), dib->Height()) || !section.CreateSection(dc) ||
        !dib->CopyPixelsTo(&section, 0, 0, {0, 0, dib->Width() - 1, dib->Height() - 1}))
        return;
    DrawHandle(section.Handle(), section.Width(), section.Height(), x1, y1, x2, y2);
}

void YPrintCanvas::DrawHandle(HGDIOBJ handle, int width, int height, double x1, double y1,
                              double x2, double y2) {
    // Pictures are drawn through GDI+ only; a dc without a native graphics binding gets none.
    YGraphics* binding = dc ? dc->Graphics() : nullptr;
    if (!handle || !binding || !binding->Native()) return;
    GpBitmap* image = nullptr;
    if (GdipCreateBitmapFromHBITMAP(static_cast<HBITMAP>(handle), nullptr, &image) != Gdiplus::Ok ||
        !image)
        return;
    const double k = unitsPerMM;
    // The source is the whole bitmap in pixels, stretched to the target. Its size is taken as
    // absolute, so the picture extends right and down from (x1, y1) whichever corner comes first.
    binding->Record(GdipDrawImageRectRect(
        binding->Native(), image, static_cast<float>(k * x1), static_cast<float>(k * y1),
        static_cast<float>(k * std::abs(x2 - x1)), static_cast<float>(k * std::abs(y2 - y1)), 0, 0,
        static_cast<float>(width), static_cast<float>(height), Gdiplus::UnitPixel, nullptr, nullptr,
        nullptr));
    // The GDI+ image was created here and is released here; the HBITMAP still belongs to the
    // caller.
    GdipDisposeImage(image);
}

// In preview, 10 mm at 100 units per mm and a ratio of 0.04 is 1000 * 0.04 = 40 pixels, plus the
// page's origin in the preview. On paper the printer converts; without a printer the plain units
// come back.
YPoint YPrintCanvas::DevicePoint(double x, double y) const {
    if (preview) {
        const double r = PreviewRatio();
        const YPoint origin = job->previewOrigin;
        return {Trunc(Units(x) * r) + origin.x, Trunc(Units(y) * r) + origin.y};
    }
    if (!printer) return {Units(x), Units(y)};
    return printer->MmToDevice(Units(x), Units(y));
}

int YPrintCanvas::DeviceHeightMM(double millimetres) const {
    if (preview) return Trunc(PreviewRatio() * unitsPerMM * millimetres);
    if (!printer) return 0;
    const YPrinterMetrics& m = printer->Metrics();
    if (m.PaperWidthMm() <= 0) return 0;
    // Pixels per millimetre of paper times the height: 4200 pixels across 210 mm is 20 per mm, so
    // 5 mm is 500 units * 20 * 0.01 = 100 pixels. The 0.01 matches a scale of 100 units per mm.
    return Trunc(m.physicalWidth / m.PaperWidthMm() * Units(millimetres) * 0.01);
}

int YPrintCanvas::DeviceHeightPt(double points) const {
    if (preview) return DeviceHeightMM(points * kMmPerPoint);
    if (!printer) return 0;
    // The printer gets points multiplied by the unit scale, so 12 pt is passed as 1200 at 100
    // units per mm.
    return printer->PointsToDevice(Trunc(points * unitsPerMM));
}

// Turns measured pixels back into millimetres. In preview, 40 pixels at a ratio of 0.04 are 1000
// units, or 10 mm. For a printer the value is first cut to whole hundredths of a millimetre. A
// missing scale, ratio or printer width gives 0 instead of a division by zero.
double YPrintCanvas::ExtentToMM(int pixels) const {
    if (unitsPerMM == 0) return 0;
    if (preview) {
        const double r = PreviewRatio();
        return r > 0 ? pixels / r / unitsPerMM : 0;
    }
    if (!printer) return 0;
    const YPrinterMetrics& m = printer->Metrics();
    if (m.physicalWidth <= 0) return 0;
    return Trunc(m.PaperWidthMm() / m.physicalWidth * pixels * 100) /
           static_cast<double>(unitsPerMM);
}

// Marks share the text's height: the mark font is made square, with the style's scaled height as
// its side.
void YPrintCanvas::ApplyTextHeight(int pixels) {
    style.SetPixelHeight(pixels);
    if (!style.markFont) return;
    const int side = style.Scaled(pixels);
    style.markFont->SetSize(side, side);
}

void YPrintCanvas::SetFontSizePt(double points) {
    ApplyTextHeight(DeviceHeightPt(points));
}

void YPrintCanvas::SetFontHeightMM(double millimetres) {
    ApplyTextHeight(DeviceHeightMM(millimetres));
}

void YPrintCanvas::DrawText(double x, double y, const YStr& text) {
    const YPoint p = DevicePoint(x, y);
    TextDC target(dc);
    // Declared after target, so the style is restored before the temporary GDI mode ends.
    const StyleScope scope(style);
    YRichText::DrawRuns(target.Get(dc), p.x, p.y, YSubStr::Of(text), &style, true);
}

void YPrintCanvas::DrawTextInBox(int flags, double x1, double y1, double x2, double y2, int dx,
                                 int dy, const YStr& text) {
    const YPoint a = DevicePoint(x1, y1), b = DevicePoint(x2, y2);
    TextDC target(dc);
    const StyleScope scope(style);
    YRichText::DrawInRect(target.Get(dc), &style, flags, {a.x, a.y, b.x, b.y}, YSubStr::Of(text),
                          dx, dy);
}

YDSize YPrintCanvas::GetTextExtent(const YStr& text) {
    TextDC target(dc);
    const StyleScope scope(style);
    YRichText::Measure(target.Get(dc), YSubStr::Of(text), &style);
    // Measure leaves its result in style.box, which StyleScope does not restore. The edges are
    // inclusive, hence the + 1 below: left 0 and right 99 are 100 pixels. An inverted box counts
    // as no extent.
    const YRect box = style.box;
    if (box.right < box.left || box.bottom < box.top) return {};
    return {ExtentToMM(box.right - box.left + 1), ExtentToMM(box.bottom - box.top + 1)};
}

// Sizes the same mark font that SetFontSizePt and SetFontHeightMM resize, so call this after them
// or the symbol takes the text's size.
void YPrintCanvas::SetSymbolSize(double width, double height) {
    if (style.markFont) style.markFont->SetSize(Units(width), Units(height));
}

void YPrintCanvas::DrawSymbol(int glyph, double x, double y) {
    if (style.markFont) style.markFont->DrawGlyph(glyph, Units(x), Units(y));
}

void YPrintCanvas::SetClipRect(YPrintCanvas_Clip* clip, const YRect& rect) {
    if (!clip || !dc) return;
    clip->dc = dc;
    // With a GDI+ binding the new clip replaces the old one and no region is stored. Right and
    // bottom are inclusive, so 10 to 19 gives a width of 10.
    if (YGraphics* binding = dc->Graphics()) {
        binding->Record(GdipSetClipRectI(binding->Native(), rect.left, rect.top,
                                         rect.right - rect.left + 1, rect.bottom - rect.top + 1,
                                         Gdiplus::CombineModeReplace));
        return;
    }
    // A clip used again frees its earlier region first. SelectClipRgn works on a copy, so the
    // region stays owned by the clip until ResetClip deletes it.
    if (clip->region) DeleteObject(clip->region);
    clip->region = CreateRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    SelectClipRgn(dc->Handle(), clip->region);
}

// Works on the dc remembered by SetClipRect, so a clip that was never set is left alone. Clearing
// region keeps a second call from deleting it twice.
void YPrintCanvas::ResetClip(YPrintCanvas_Clip* clip) {
    if (!clip || !clip->dc) return;
    if (YGraphics* binding = clip->dc->Graphics())
        binding->Record(GdipResetClip(binding->Native()));
    if (clip->region) {
        SelectClipRgn(clip->dc->Handle(), nullptr);
        DeleteObject(clip->region);
        clip->region = nullptr;
    }
}

// The members are built in declaration order: the memory dc needs screen_, and the canvas comes
// last because it reads the scale and the job's phase.
YPrintMeasure::YPrintMeasure(const YPrintJob& job) : screen_(nullptr), mem_(&screen_) {
    job_.printer = job.printer;
    std::copy(job.margins, job.margins + 4, job_.margins);
    const YDSize paper = job.PaperSizeMM();
    // The preview phase makes the canvas convert text by ratio, without asking the printer. With
    // previewPageSize in printer pixels, that ratio is the printer's own resolution.
    job_.phase = YPrintJob::kPhasePreview;
    job_.paperSize = {paper.width * 100, paper.height * 100};
    // The printer's own pixels, so that text takes the width it takes on paper.
    const YPrinterMetrics* m = job.printer ? &job.printer->Metrics() : nullptr;
    const bool device = m && m->physicalWidth > 0 && m->physicalHeight > 0;
    // Without usable metrics for both sides, a paper 210 mm wide is measured as 210 * 24 = 5040
    // pixels.
    job_.previewPageSize = {device ? m->physicalWidth : Trunc(paper.width * kMeasurePixelsPerMM),
                            device ? m->physicalHeight : Trunc(paper.height * kMeasurePixelsPerMM)};
    // Must come before the canvas is built, whose constructor takes 100 units per millimetre from
    // this X scale.
    mem_.SetScales(100.0, 0.1);
    canvas_.emplace(nullptr, &mem_, job_.printer, &job_);
}
