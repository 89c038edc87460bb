// The chart's printable body: its defaults, the drawing tools, the page
// dispatch, the header, the finished image and the page number.
#include "chart/yprintqxe.h"

#include "chart/ylangtext.h"
#include "chart/ystitch.h"
#include "foundation/ycolor.h"
#include "foundation/yfmt.h"
#include "frames/yprintcanvas.h"
#include "frames/yprintjob.h"
#include "window/ydc.h"
#include "window/ygraphics.h"
#include "window/ymarkfont.h"

#include <algorithm>

namespace {

constexpr double kMMPerPoint = 25.4 / 72;
// The part of a text's size below its baseline that the fonts' descenders take at most.
constexpr double kDescentShare = 0.25;

} // namespace

// COLORREF keeps red in its lowest byte, while GDI+ wants blue there and the alpha on top. The red
// 0x3C3CB4 becomes the opaque 0xFFB43C3C.
Gdiplus::ARGB YPrintQXE_ARGB(COLORREF colour) {
    return 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(colour)) << 16) |
           (static_cast<Gdiplus::ARGB>(GetGValue(colour)) << 8) | GetBValue(colour);
}

COLORREF YPrintQXE_Grey(COLORREF colour) {
    return YColor_ToGray(colour);
}

// Makes one pen and one brush and binds them to the canvas, to be recoloured as needed instead of
// made anew for each shape.
YPrintQXE_Tools::YPrintQXE_Tools(YPrintCanvas& canvas) : canvas_(canvas) {
    GdipCreatePen1(0xFF000000, 0, Gdiplus::UnitWorld, &pen_);
    GdipCreateSolidFill(0xFF000000, &brush_);
    if (canvas_.graphics) {
        canvas_.graphics->SetPen(pen_);
        canvas_.graphics->SetBrush(brush_);
    }
}

YPrintQXE_Tools::~YPrintQXE_Tools() {
    // The graphics object must let go of the pen and brush before they are deleted, or it would
    // keep pointers to freed objects.
    if (canvas_.graphics) {
        canvas_.graphics->SetPen(nullptr);
        canvas_.graphics->SetBrush(nullptr);
    }
    if (pen_) GdipDeletePen(pen_);
    if (brush_) GdipDeleteBrush(brush_);
}

// The tools are bound again at every change: a nested set unbinds its own.
void YPrintQXE_Tools::Pen(COLORREF colour, double widthMM) {
    if (!pen_) return;
    if (canvas_.graphics) canvas_.graphics->SetPen(pen_);
    // The last colour and width are remembered, so a run of cells in one colour changes the pen
    // once. Widths are compared in millimetres and scaled by unitsPerMM only when set.
    if (colour != penColour_) GdipSetPenColor(pen_, YPrintQXE_ARGB(colour));
    if (widthMM != penWidth_)
        GdipSetPenWidth(pen_, static_cast<float>(widthMM * canvas_.unitsPerMM));
    penColour_ = colour;
    penWidth_ = widthMM;
}

void YPrintQXE_Tools::Brush(COLORREF colour) {
    if (!brush_) return;
    if (canvas_.graphics) canvas_.graphics->SetBrush(brush_);
    if (colour == brushColour_) return;
    GdipSetSolidFillColor(brush_, YPrintQXE_ARGB(colour));
    brushColour_ = colour;
}

YPrintQXE::YPrintQXE() {
    InitLayout();
}

YPrintQXE::~YPrintQXE() = default;

void YPrintQXE::InitLayout() {
    layout = YPrintQXE_Layout{};
}

COLORREF YPrintQXE::PrintColour(COLORREF colour) const {
    return layout.colourPrinting ? colour : YPrintQXE_Grey(colour);
}

bool YPrintQXE::Draw(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job) {
    return PrintPage(graphics, dc, printer, job);
}

// Fills the part of layout that depends on the page and the view, which must be set. aspect
// stretches the height only. With meshX 0.25 and a cell of 8, a stitch is 2 mm wide; thickInset is
// a quarter of that, 0.5, while thinInset would be 0.03 and is raised to the floor of 0.1.
void YPrintQXE::ReadPageLayout(YPrintCanvas& canvas) {
    const int cell = view->CellSize();
    const YSize picture = view->GetImageSize();
    layout.colourPrinting = canvas.IsColor();
    layout.pictureWidth = picture.width;
    layout.pictureHeight = picture.height;
    layout.mmPerPixelX = meshX;
    layout.mmPerStitchX = meshX * cell;
    layout.thinInset = std::max(layout.mmPerPixelX * 0.125, 0.1);
    layout.thickInset = std::max(layout.mmPerStitchX * 0.125 * 2, 0.1);
    layout.mmPerPixelY = aspect * meshY;
    layout.mmPerStitchY = layout.mmPerPixelY * cell;
    layout.style = view->chartInfo.cloth.ChartStyle();
    layout.page = canvas.job->currentPage;
    layout.pageCount = canvas.job->pageCount;
}

// ReadPageLayout must run before the drawing, because the header and the page tests below use
// layout. Those tests do not exclude each other, so one page can hold chart, table and comment;
// the table and the comment are handed the height where the header ended.
bool YPrintQXE::PrintPage(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job) {
    // A layout that would lose part of the chart draws nothing.
    if (!view || !job || unfit_ != kFits) return true;
    if (graphics && graphics->Native()) {
        GdipSetSmoothingMode(graphics->Native(), Gdiplus::SmoothingModeNone);
        GdipSetPixelOffsetMode(graphics->Native(), Gdiplus::PixelOffsetModeHalf);
    }
    YPrintCanvas canvas(graphics, dc, printer, job);
    // Printer pages take the glyphs as outlines, never as cached coverage pictures.
    if (YMarkFont* font = canvas.style.EnsureMarkFont()) font->UseCache(canvas.preview);
    canvas.style.EnsureTools();
    SetBkMode(dc->Handle(), TRANSPARENT);
    ReadPageLayout(canvas);
    YPrintQXE_Tools tools(canvas);
    double y = DrawHeader(canvas);
    const int page = layout.page;
    if (page == 1 && flags.Has(YPrintFlags::kFinishedImage) && view->finishedImage)
        DrawFinishedImage(canvas);
    if (IsChartPage(page)) DrawChartPage(canvas, tools);
    if (IsTablePage(page)) DrawTablePage(canvas, y);
    if (firstCommentPage > 0 && page >= firstCommentPage && page <= lastCommentPage)
        DrawComment(canvas, y);
    if (layout.pageCount > 1) DrawPageNumber(canvas);
    return true;
}

// Paints from the bottom up: fills, the marks over them, the grid, the rulers and last the back
// stitches, so that no fill or mark covers a stitch line.
void YPrintQXE::DrawChartPage(YPrintCanvas& canvas, YPrintQXE_Tools& tools) {
    PageCellRange(canvas);
    if (flags.Has(YPrintFlags::kFill)) DrawCellFills(canvas, tools);
    if (flags.Has(YPrintFlags::kMark)) {
        if (layout.style == 1)
            DrawMarksAlt(canvas);
        else
            DrawMarks(canvas);
    }
    if (flags.Has(YPrintFlags::kMesh)) DrawGrid(canvas, tools);
    DrawRulers(canvas, tools);
    DrawBackStitches(canvas);
}

YStr YPrintQXE::TitleText() const {
    YStr title;
    title.AppendRef(YTextRef::RichCode("b+"));
    if (view->chartInfo.title.Count() > 0)
        title.AppendStr(view->chartInfo.title);
    else
        title.AppendStr(YLangText("Untitled", u"無題"));
    title.AppendRef(YTextRef::RichCode("b-u-"));
    return title;
}

YStr YPrintQXE::AuthorText() const {
    const YStitch_ChartInfo& info = view->chartInfo;
    YStr line;
    if (info.author.Count() == 0) return line;
    line.AssignText("Copyright (C) ");
    const YStr created = YStr_FromFmt(YFmtArg_DateTime(info.created, "%YYYY"));
    line.AppendStr(created);
    if (info.modified.year != 0) {
        const YStr modified = YStr_FromFmt(YFmtArg_DateTime(info.modified, "%YYYY"));
        if (!YStr::Equals(modified, created) && !modified.EqualsAnsi("0000")) {
            line.SetText("-", true);
            line.AppendStr(modified);
        }
    }
    line.SetText(" ", true);
    line.AppendStr(info.author);
    return line;
}

// Returns the author line's baseline whether or not there is an author, so what follows starts at
// the same height. With y1 10, titleLine 8 and authorLine 6 that is 24.
double YPrintQXE::DrawHeader(YPrintCanvas& canvas) {
    YPrintQXE_Tools tools(canvas);
    const YDRect& printable = layout.printableRect;
    double y = printable.y1 + layout.titleLine;
    canvas.SetFontSizePt(layout.titleSize);
    tools.Pen(0, 0.2);
    SetTextColor(canvas.dc->Handle(), 0);
    const YStr title = TitleText();
    const double width = canvas.GetTextExtent(title).width;
    const double x = canvas.CenterX(width);
    canvas.DrawText(x, y, title);
    canvas.DrawLine(x - 2.0, y + 0.8, x + width + 2.0, y + 0.8);
    y += layout.authorLine;
    canvas.SetFontSizePt(layout.textSize);
    const YStr line = AuthorText();
    if (line.Count() > 0)
        canvas.DrawText(canvas.CenterX(canvas.GetTextExtent(line).width), y, line);
    return y;
}

namespace {

// The picture in the grey of each pixel's colour, as cells print in monochrome.
bool GreyCopy(const YDIB& picture, YDIB& grey) {
    if (!grey.Allocate(24, picture.Width(), picture.Height())) return false;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            grey.SetPixel24(x, y, YPrintQXE_Grey(picture.GetColor(x, y)));
    return true;
}

} // namespace

void YPrintQXE::DrawFinishedImage(YPrintCanvas& canvas) {
    YDIB* image = view->finishedImage;
    if (!image || image->Width() <= 0 || image->Height() <= 0) return;
    YDIB grey;
    // grey lives to the end of the method, so image may point to it. If the copy cannot be made,
    // the picture is left out rather than printed in colour.
    if (!layout.colourPrinting) {
        if (!GreyCopy(*image, grey)) return;
        image = &grey;
    }
    const YDRect& area = layout.chartArea;
    // The longer side of the picture gets 80% of the area's shorter side, and the other follows in
    // proportion. In an area of 180 by 240, s is 144, and a 400 by 300 picture is drawn 144 by
    // 108.
    const double s = std::min(area.x2 - area.x1, area.y2 - area.y1) * 0.8;
    double w = s, h = s;
    if (image->Width() > image->Height())
        h = s * image->Height() / image->Width();
    else
        w = s * image->Width() / image->Height();
    const double x = canvas.CenterX(w);
    canvas.DrawBitmap(image, x, area.y1, x + w, area.y1 + h);
}

void YPrintQXE::DrawPageNumber(YPrintCanvas& canvas) {
    canvas.SetFontSizePt(layout.textSize);
    SetTextColor(canvas.dc->Handle(), 0);
    YStr text = YStr_FromFmt(YFmtArg_Decimal(layout.page));
    text.SetText(" / ", true);
    YStr_AppendFormat(text, YFmtArg_Decimal(layout.pageCount));
    const double width = canvas.GetTextExtent(text).width;
    // The line's part below the baseline (a quarter of the text size holds the
    // fonts' descenders) stays inside the printable rect: on a page laid out to
    // the printer's edge, what reaches below the rect is not printed.
    const double lift =
        std::max(layout.pageNumberLift, layout.textSize * kMMPerPoint * kDescentShare);
    // At 10 points the quarter is 10 * 0.353 * 0.25, about 0.88 mm, so a pageNumberLift of 0.5 is
    // raised to 0.88 and one of 3 stays.
    canvas.DrawText(canvas.CenterX(width), layout.printableRect.y2 - lift, text);
}
