// Documents, pages and the page geometry of the printer.
#include "platform/wingdi_print.h"
#include "platform/winspool.h"
#include "window/ygraphics.h"
#include "window/yprinter.h"

#include <algorithm>
#include <new>

namespace {

constexpr double kMmPerInch = 25.4;

} // namespace

bool YPrinter::StartDoc(const YStr& name) {
    return StartDoc(name, YStr());
}

bool YPrinter::StartDoc(const YStr& name, const YStr& output) {
    name.CopyTo(documentName_);
    if (!devMode_ || !(state_ & kStateDC) || (state_ & kStateDocument)) return false;
    const std::u16string wide = Wide(documentName_);
    const std::u16string file = Wide(output);
    // An empty output passes a null file name, which makes GDI print to the printer's own port;
    // any other text names the file that receives the job.
    DOCINFOW info{20, wide.c_str(), file.empty() ? nullptr : file.c_str(), nullptr, 0};
    const int job = StartDocW(dc_.Handle(), &info);
    if (job < 1) return false;
    state_ |= kStateDocument;
    jobId_ = job;
    return true;
}

bool YPrinter::StartDoc(const char* name) {
    YStr s;
    s.AssignText(name ? name : "");
    return StartDoc(s);
}

bool YPrinter::PrintsToFile() const {
    return Wide(printerName_) == yplat::kPdfPrinterName;
}

bool YPrinter::EndDoc() {
    // An open page is finished first, because the document cannot be closed properly around it.
    // The name, state bit and job id are then cleared even if GDI reports a failure, so a second
    // call returns false.
    if (state_ & kStatePage) EndPage();
    if (!(state_ & kStateDocument)) return false;
    const bool ended = ::EndDoc(dc_.Handle()) > 0;
    documentName_.Clear();
    state_ &= ~kStateDocument;
    jobId_ = 0;
    return ended;
}

void YPrinter::DeleteGraphics() {
    delete graphics_;
    graphics_ = nullptr;
}

// GDI+ in hundredths of a millimetre from the paper's corner: scale to device
// pixels, then shift by the unprintable offset.
void YPrinter::BindPageGraphics() {
    DeleteGraphics();
    graphics_ = new (std::nothrow) YGraphics(&dc_);
    if (!graphics_ || !graphics_->Native()) return;
    GdipSetPageUnit(graphics_->Native(), Gdiplus::UnitPixel);
    // Matches MmToDevice: a point is scaled first and shifted after. At 600 dpi a hundredth of a
    // millimetre is 600 / 2540 = 0.236 pixels, so with an offset of 100 pixels x = 2550 lands near
    // 502. Without a paper size the scale is left out.
    graphics_->Translate(static_cast<float>(-metrics_.offsetX),
                         static_cast<float>(-metrics_.offsetY));
    if (metrics_.PaperWidthMm() > 0 && metrics_.PaperHeightMm() > 0)
        graphics_->Scale(
            static_cast<float>(metrics_.physicalWidth / (metrics_.PaperWidthMm() * 100)),
            static_cast<float>(metrics_.physicalHeight / (metrics_.PaperHeightMm() * 100)));
    dc_.DeselectAll(false);
}

bool YPrinter::StartPage() {
    if ((state_ & (kStateDocument | kStateDC)) != (kStateDocument | kStateDC)) return false;
    if (state_ & kStatePage) return false;
    dc_.DeselectAll(false);
    if (::StartPage(dc_.Handle()) <= 0) return false;
    dc_.OnAttach();
    // MM_TEXT makes one logical unit one device pixel, the unit in which MmToDevice and
    // PointsToDevice give their results.
    SetMapMode(dc_.Handle(), MM_TEXT);
    dc_.SetPageMode(YDC::kPageHundredthMm);
    // The metrics must be fresh before BindPageGraphics, which builds its shift and scale from
    // them. The page bit is set last, and the page counts as started even if no graphics object
    // could be made.
    ReadMetrics();
    dc_.SetScales(100.0, 0.1);
    BindPageGraphics();
    state_ |= kStatePage;
    return true;
}

bool YPrinter::EndPage() {
    if (!(state_ & kStatePage)) return false;
    // The graphics draw on this page's device context, so they are removed before GDI closes the
    // page. The page bit is cleared before the call, so a failed ::EndPage is not repeated by
    // EndDoc.
    DeleteGraphics();
    dc_.DeselectAll(false);
    state_ &= ~kStatePage;
    return ::EndPage(dc_.Handle()) > 0;
}

bool YPrinter::ReadMetrics() {
    if (!devMode_ || !(state_ & kStateDC)) return false;
    HDC dc = dc_.Handle();
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // Leaving here, before anything is written, keeps the earlier metrics and prevents a division
    // by zero in the conversions below.
    if (dpiX <= 0 || dpiY <= 0) return false;
    dpiX_ = dpiX, dpiY_ = dpiY;
    YPrinterMetrics& m = metrics_;
    m.physicalWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
    m.physicalHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
    m.printableWidth = GetDeviceCaps(dc, HORZRES);
    m.printableHeight = GetDeviceCaps(dc, VERTRES);
    m.offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    m.offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const auto mmX = [dpiX](int pixels) { return pixels * kMmPerInch / dpiX; };
    const auto mmY = [dpiY](int pixels) { return pixels * kMmPerInch / dpiY; };
    m.paper[0] = m.paper[1] = 0;
    m.paper[2] = mmX(m.physicalWidth);
    m.paper[3] = mmY(m.physicalHeight);
    const double left = std::max(0.0, mmX(m.offsetX));
    const double top = std::max(0.0, mmY(m.offsetY));
    // This is an edge, not a width. At 600 dpi, with 4960 physical pixels, an offset of 100 and
    // 4760 printable, left is 4.23 mm, right is 205.74 mm and the right margin is the remaining
    // 4.23 mm.
    const double right = left + mmX(m.printableWidth);
    const double bottom = top + mmY(m.printableHeight);
    m.margins[0] = left;
    m.margins[1] = top;
    m.margins[2] = std::max(0.0, m.paper[2] - right);
    m.margins[3] = std::max(0.0, m.paper[3] - bottom);
    m.printable[0] = left;
    m.printable[1] = top;
    m.printable[2] = right;
    m.printable[3] = bottom;
    return true;
}

YPoint YPrinter::MmToDevice(double x, double y) const {
    const double width = metrics_.PaperWidthMm(), height = metrics_.PaperHeightMm();
    if (width <= 0 || height <= 0) return YPoint{0, 0};
    // The scaled value is cut to whole pixels before the offset is subtracted: 602.36 with an
    // offset of 100 gives 502. Points in the unprintable strip come out negative.
    return YPoint{static_cast<int>(metrics_.physicalWidth / (width * 100) * x) - metrics_.offsetX,
                  static_cast<int>(metrics_.physicalHeight / (height * 100) * y) -
                      metrics_.offsetY};
}

int YPrinter::PointsToDevice(int length) const {
    const double width = metrics_.PaperWidthMm();
    if (width <= 0) return 0;
    // Hundredths of a point become millimetres, then pixels: 1250 is 12.5 points or 4.41 mm, which
    // at 600 dpi gives 104 after truncation.
    return static_cast<int>(metrics_.physicalWidth / width * (length * 0.01 / 72 * kMmPerInch));
}
