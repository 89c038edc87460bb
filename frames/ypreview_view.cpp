// Commands, zoom, pages, printing and the printer detail text.
#include "frames/ypreview.h"

#include "foundation/ycharset.h"
#include "foundation/yfmt.h"
#include "foundation/yparse.h"
#include "frames/yprintbody.h"
#include "frames/yprinterprops.h"
#include "window/ymouseevent.h"
#include "window/ywinapp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kZooms[] = {10, 25, 50, 80, 100, 125, 150, 200, 300, 400, 600};
constexpr int kFirstFixedZoom = 4;

YStr Decimal(int value) {
    return YStr_FromFmt(YFmtArg_Decimal(value));
}

// Pixels of a paper side in the preview picture, truncated as the renderer does.
std::int64_t PageSide(double millimetres, int zoom) {
    const double base = std::trunc(millimetres * YPreview_Image::kPixelsPerMM100 * 0.01);
    return static_cast<std::int64_t>(base) * zoom / 100;
}

void AppendText(YStr& s, const char* text) {
    YStr part;
    part.AssignText(text);
    s.AppendStr(part);
}

// Two decimals, rounded: a margin that the paper's size less the printable size
// gives a hair below its value shows the same number as one read directly.
void AppendMm(YStr& s, double value) {
    s.AppendStr(YStr_FromFmt(YFmtArg_Double(std::round(value * 100) / 100, "%3.2f")));
}

} // namespace

int YPreview_FitZoom(double paperWidthMm, double paperHeightMm, int innerWidth, int innerHeight,
                     bool whole) {
    if (!(paperWidthMm > 0) || !(paperHeightMm > 0)) return YPreview::kMinZoom;
    const int margins = 2 * YPreview_Image::kBorder;
    for (int zoom = YPreview::kMaxZoom; zoom > YPreview::kMinZoom; --zoom) {
        const std::int64_t w = PageSide(paperWidthMm, zoom) + margins;
        const std::int64_t h = PageSide(paperHeightMm, zoom) + margins;
        if (whole) {
            if (w <= innerWidth && h <= innerHeight) return zoom;
        } else if (w <= innerWidth - (h > innerHeight ? YFrame::kBarSize : 0)) {
            return zoom;
        }
    }
    return YPreview::kMinZoom;
}

// ---- Commands ---------------------------------------------------------------------------------

void YPreview::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    switch (id) {
    case kBackId:
        if (code == YButton::kCodeClicked) Close(0);
        break;
    case kUnitMmId:
    case kUnitInchId:
        ApplyMargins(true);
        break;
    case kMarginLeftId:
    case kMarginTopId:
    case kMarginRightId:
    case kMarginBottomId:
        if (code == YSEdit::kCodeEnter || code == YSEdit::kCodeFocusLost) ApplyMargins(true);
        break;
    case kPrinterListId:
        if (code == YComboBox::kCodeSelected) OnPrinterChosen();
        break;
    case kPaperListId:
    case kOrientationListId:
        if (code != YComboBox::kCodeSelected) break;
        ApplyPaper();
        SaveSettings();
        ShowPrinterDetail();
        break;
    case kColorId:
        if (code != YButton::kCodeClicked) break;
        printer_.SetColorModeText(color_.IsChecked() ? "C" : "M");
        SaveSettings();
        ShowPrinterDetail();
        UpdateZoom(false);
        break;
    case kSetupId:
        if (code == YButton::kCodeClicked) OnSetup();
        break;
    case kPrintId:
        if (code == YButton::kCodeClicked) Print();
        break;
    case kZoomBarId:
        if (!zoomBar_.IsSettledChange(code)) break;
        Choose(zoomList_, kZoomSpecified);
        UpdateZoom(false);
        break;
    case kZoomListId:
        if (code == YComboBox::kCodeSelected) UpdateZoom(false);
        break;
    case kPageBarId:
        if (pageBar_.IsSettledChange(code)) ShowPage(pageBar_.Position());
        break;
    case kPageViewId:
        if (code == YDBase::kCodeSelection) TurnPage(-1);
        if (code == YDBase::kCodeNoSelection) TurnPage(1);
        break;
    case kPageRangeId:
        if (code == YSEdit::kCodeChanged) pagesGroup_.SelectById(kPageRangeRadioId);
        break;
    default:
        break;
    }
}

// The new printer takes the preview's orientation, and its paper when it has it;
// the pages are laid out on it again.
void YPreview::OnPrinterChosen() {
    const YListBoxItem* item = printerList_.ListBox().GetItem(SelectedIndex(printerList_));
    if (!item || !OpenPrinter(item->data)) {
        printerList_.SelectByData(printer_.PrinterName());
        return;
    }
    const int direction = SelectedIndex(orientationList_);
    const YListBoxItem* paper = paperList_.ListBox().GetItem(SelectedIndex(paperList_));
    const int paperId = paper ? YStr_ToInt(paper->data) : 0;
    FillPaperList();
    ReadPaperSettings();
    if (const int kept = paperId > 0 ? FindPaperPosition(paperId) : 0; kept > 0)
        Choose(paperList_, kept);
    if (direction > 0) Choose(orientationList_, direction);
    ApplyPaper();
    ShowPrinterDetail();
}

void YPreview::OnSetup() {
    if (!printer_.ShowProperties()) return;
    if (const DEVMODEW* dm = printer_.DevMode()) {
        paperList_.SelectByData(Decimal(dm->dmPaperSize));
        orientationList_.SelectByData(printer_.OrientationText());
        color_.SetCheck(dm->dmColor == DMCOLOR_COLOR, true);
    }
    SaveSettings();
    ShowPrinterDetail();
    UpdatePageCount();
}

// Scrolling past the top or the bottom of the page turns to the page before or after.
void YPreview::TurnPage(int delta) {
    const int page = job.currentPage + delta;
    if (page < 1 || page > std::max(job.pageCount, 1)) return;
    pageBar_.SetPos(page, true);
    pageView_.ScrollHome();
}

// ---- Zoom and pages ---------------------------------------------------------------------------

void YPreview::UpdateZoom(bool relayout) {
    // A resize while a job runs leaves the job its device context and layout;
    // Print lays the view out again once the job has ended.
    if (job.Printing()) return;
    const int item = SelectedIndex(zoomList_);
    int zoom = 0;
    if (item == kZoomWidth || item == kZoomWhole) {
        const YDSize paper = job.PaperSizeMM();
        const YRect inner = pageView_.GetInnerRect();
        zoom = YPreview_FitZoom(paper.width, paper.height, inner.right - inner.left + 1,
                                inner.bottom - inner.top + 1, item == kZoomWhole);
    } else if (item >= kFirstFixedZoom && item <= kZoomItems) {
        zoom = kZooms[item - kFirstFixedZoom];
    } else {
        zoom = zoomBar_.Position();
    }
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    zoomBar_.EnableTree(item != kZoomWidth && item != kZoomWhole);
    zoomBar_.SetPos(zoom, false);
    YStr label = Decimal(zoom);
    label.AddChar('%', kCharsetBasic);
    zoomLabel_.SetCaption(label);
    zoomLabel_.Redraw();
    job.scale = zoom;
    if (relayout && job.printer && job.body) {
        job.phase = YPrintJob::kPhaseLayout;
        job.body->DoPage(&job);
        ShowLayoutProblem();
    }
    pageView_.RenderPage();
}

void YPreview::UpdatePageCount() {
    if (job.printer && job.body) {
        job.phase = YPrintJob::kPhaseLayout;
        job.body->DoPage(&job);
        ShowLayoutProblem();
    }
    pageBar_.SetRange(1, std::max(job.pageCount, 1), 1);
    pageBar_.SetPos(1, false);
    ShowPage(1);
}

void YPreview::ShowPage(int page) {
    job.currentPage = page;
    YStr label = Decimal(page);
    label.AddChar('/', kCharsetBasic);
    label.AppendStr(Decimal(job.pageCount));
    pageLabel_.SetCaption(label);
    pageLabel_.Redraw();
    UpdateZoom(false);
}

// ---- Printing ---------------------------------------------------------------------------------

void YPreview::SetStatus(const YStr& text) {
    if (text.Length() == 0)
        statusBar_.Refresh();
    else
        statusBar_.SetText(text);
}

void YPreview::ShowLayoutProblem() {
    const YStr problem = job.body ? job.body->LayoutProblem() : YStr();
    if (problem.Count() > 0 || showsLayoutProblem_) SetStatus(problem);
    showsLayoutProblem_ = problem.Count() > 0;
}

void YPreview::Print() {
    // A layout that loses part of the document is not printed.
    if (const YStr problem = job.body ? job.body->LayoutProblem() : YStr(); problem.Count() > 0) {
        YStr text = YPrinterProps_Caption("Not printed: ", u"印刷しません: ");
        text.AppendStr(problem);
        SetStatus(text);
        return;
    }
    YCursor_SetWait();
    switch (pagesGroup_.GetSelectedId()) {
    case kCurrentPageId:
        job.pageRange = Decimal(job.currentPage);
        break;
    case kPageRangeRadioId:
        job.pageRange = pageRange_.GetCaption();
        break;
    default:
        job.pageRange.Clear();
        break;
    }
    if (!job.RangeHasPages()) {
        YCursor_SetArrow();
        SetStatus(YPreview_NoPageText(job.pageRange, job.pageCount));
        return;
    }
    YStr status = YPrinterProps_Caption("Printing...", u"印刷中...");
    AppendText(status, " : ");
    status.AppendStr(job.pageRange);
    job.onProgress = [this, status](int done, int total) { ShowPrintProgress(status, done, total); };
    ShowPrintProgress(status, 0, job.RangePageCount());
    // Printing walks the job's current page through the printed pages; the
    // preview keeps showing the page it showed.
    const int shown = job.currentPage;
    job.PrintPages();
    job.onProgress = nullptr;
    job.currentPage = shown;
    // Input that came while the document was delivered is dropped too.
    YWinApp_PumpBusy();
    YCursor_SetArrow();
    SetStatus(OutcomeText());
    UpdateZoom(false);
}

// A cancelled choice of the PDF file is the user's decision and starts no job,
// so the spooler's last trouble is not this print's; a job held by a stopped
// printer is said although it was delivered, and one cut short by a failing
// page with the pages printed before it.
YStr YPreview::OutcomeText() const {
    if (job.cancelled) return YStr();
    const YStr printer = YPrinterProps_ShownName(printer_.PrinterName());
    const yplat::PrintFailure failure = yplat::LastPrintFailure();
    if (job.resultCode == YPrintJob::kResultNoPage || job.resultCode == YPrintJob::kResultNotDrawn)
        return YPreview_CutShortText(job.PagesDrawn(), job.RangePageCount(), job.failedPage);
    if (job.resultCode != YPrintJob::kResultPrinted ||
        failure.trouble != yplat::PrintTrouble::kNone)
        return YPreview_FailureText(printer, failure, job.osError);
    return YStr();
}

// The status text, the pages done of those to print after it, on the screen
// while the job goes on: the windows keep painting, input is dropped.
void YPreview::ShowPrintProgress(const YStr& status, int done, int total) {
    YStr text = status;
    AppendText(text, "  ");
    text.AppendStr(Decimal(done));
    text.AddChar('/', kCharsetBasic);
    text.AppendStr(Decimal(total));
    SetStatus(text);
    statusBar_.Redraw();
    YWinApp_PumpBusy();
}

// ---- Printer detail ---------------------------------------------------------------------------

void YPreview::ShowPrinterDetail() {
    const DEVMODEW* dm = printer_.DevMode();
    const YPrinterMetrics& m = printer_.Metrics();
    YStr text;
    AppendText(text, "Paper Type = ");
    text.AppendStr(Decimal(dm ? dm->dmPaperSize : printer_.PaperSize()));
    AppendText(text, "\nPaper Orientation = ");
    const bool landscape = (dm ? dm->dmOrientation : printer_.Orientation()) == DMORIENT_LANDSCAPE;
    AppendText(text, landscape ? "L" : "P");
    AppendText(text, " (P:Portrait L:Landscape)\nPaper Size (W x H) = ");
    AppendMm(text, m.PaperWidthMm());
    AppendText(text, " mm x ");
    AppendMm(text, m.PaperHeightMm());
    AppendText(text, " mm\nDrawableRect:\n (");
    AppendMm(text, m.printable[0]);
    AppendText(text, ", ");
    AppendMm(text, m.printable[1]);
    AppendText(text, ")-(");
    AppendMm(text, m.printable[2]);
    AppendText(text, ", ");
    AppendMm(text, m.printable[3]);
    AppendText(text, ") mm\nUnprintable Margins:");
    static constexpr const char* kSides[] = {"\n Left: ", "\n Top: ", "\n Right: ", "\n Bottom: "};
    for (int i = 0; i < 4; ++i) {
        AppendText(text, kSides[i]);
        AppendMm(text, m.margins[i]);
        AppendText(text, " mm");
    }
    AppendText(text, "\nDPI(X,Y) = ");
    text.AppendStr(YStr_FromFmt(YPoint{printer_.DpiX(), printer_.DpiY()}.Format()));
    AppendText(text, " dpi\nColor = ");
    const char mode[2] = {printer_.GetColorModeText(), 0};
    AppendText(text, mode);
    AppendText(text, " (M:mono C:Color)");
    // One row a line: the editor keeps a line feed inside a row as a character.
    const std::vector<YStr> rows = YStr_Lines(text);
    detailText_.BeginLoad();
    for (std::size_t i = 0; i < rows.size(); ++i)
        detailText_.AppendLine(rows[i], i + 1 < rows.size() ? 1 : 0);
    detailText_.EndLoad();
}
