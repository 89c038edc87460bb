// A print job: lays a printable body out and prints all its pages, or those a
// page-range text names, one device page per body page; the print preview uses
// the same job to draw one page into a picture.
#pragma once

#include "foundation/ygeom.h"
#include "foundation/ystr.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class YDC;
class YGraphics;
class YPrintBody;
class YPrinter;

class YPrintJob {
public:
    enum Phase { kPhaseLayout = 0, kPhasePageStart = 1, kPhasePreview = 10, kPhasePrint = 11 };
    enum Result {
        kResultPrinted = 0,
        kResultNoDocument = 2, // the spooler document was not started
        kResultNoPage = 3,     // a device page was not started
        kResultNotEnded = 4,   // the spooler document was not delivered
        kResultNotDrawn = 5,   // a page's drawing failed
    };
    enum Margin { kMarginLeft = 0, kMarginTop = 1, kMarginRight = 2, kMarginBottom = 3 };
    static constexpr int kPreviewOrigin = 10;

    YPrintJob();

    // Width and height of the printer's paper in millimetres; zero without a printer.
    YDSize PaperSizeMM() const;
    // The printer's printable rectangle in millimetres; zero without a printer.
    YDRect PrintableRect() const;
    // The margins a page is laid out with (left, top, right, bottom): on each side
    // the larger of the margin set and the printer's unprintable margin, so that
    // nothing laid out falls where the printer cannot print. A margin that is not
    // usable counts as 0.
    std::array<double, 4> PageMargins() const;
    // The paper shrunk by the page margins, in millimetres; never inverted (margins
    // wider than the paper leave an empty rectangle); zero without a printer.
    YDRect DrawableRect() const;
    // Margins in millimetres from the paper edges; negative or non-finite values
    // are refused and leave the margins as they were.
    bool SetMargins(double left, double top, double right, double bottom);

    // Prints the page range (empty: every page); the outcome is the result code.
    // A span beyond the last page (7-9 of 6 pages) prints nothing. A page that
    // fails leaves its code (3 or 5) and its number in failedPage, whatever
    // the pages after it do.
    void PrintPages();
    // True from the start of the document to its delivery: the job's device
    // context, phase and layout are the printing's own meanwhile.
    bool Printing() const { return printing_; }
    // Device pages of the last document drawn whole.
    int PagesDrawn() const { return pagesDrawn_; }
    bool PrintOnePage(int page);
    // True when the page range names at least one page of the document.
    bool RangeHasPages() const;
    // The pages the page range names, each time it names one.
    int RangePageCount() const;

    int phase = kPhaseLayout;
    YDC* dc = nullptr;
    YGraphics* graphics = nullptr;
    YPrinter* printer = nullptr;
    int scale = 100;
    YPrintBody* body = nullptr;
    YStr documentName;
    int currentPage = 1;
    int columns = 1;
    int rows = 1;
    int pageCount = 0;
    YStr pageRange;
    int resultCode = kResultPrinted;
    // The first page of the last printing that failed; 0 when none did.
    int failedPage = 0;
    double margins[4] = {};
    YSize previewPageSize{};
    YDSize paperSize{};
    YPoint previewOrigin{};
    // The user cancelled the delivery of the last document (the PDF file choice).
    bool cancelled = false;
    // The system's code of the failure when the last document was not started
    // or not delivered (a PDF file that could not be written), else 0.
    std::uint32_t osError = 0;
    // Told once the document is started and after each page, with the pages
    // done so far and the pages the range names.
    std::function<void(int done, int total)> onProgress;

private:
    // The first failure of a printing gives its code and page.
    void Failed(int code, int page);
    // Device pages started in the current document.
    int pagesPrinted_ = 0;
    int pagesDrawn_ = 0;
    bool printing_ = false;
};
