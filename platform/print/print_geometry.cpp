/*
 * Works out a page's size, offsets and printable area in device pixels from a printer and a
 * DEVMODEW. PortraitPage chooses paper and margins, Turned rotates them for landscape, and the
 * conversion to pixels comes last, so rounding happens once.
 */
#include "platform/print/print_catalog.h"
#include "platform/winspool.h"

namespace yplat {
namespace {

// PortraitPage and Turned fill this by position, so the order of the fields matters.
struct Page {
    int width = 0, length = 0;                    // hundredths of a millimetre
    int left = 0, top = 0, right = 0, bottom = 0; // margins, hundredths of a millimetre
    WORD paper = 0;                               // the printer's paper; 0: the user's size
};

int Pixels(int hundredthsMm, int dpi) {
    // An inch is 2540 hundredths of a millimetre and 1270 rounds to nearest: 21000 at 600 dpi
    // gives 4961. The product is 64-bit because it can outgrow an int.
    return static_cast<int>((static_cast<long long>(hundredthsMm) * dpi + 1270) / 2540);
}

bool PortraitPage(const PrinterEntry& printer, const DEVMODEW& dm, Page& page) {
    const PaperInfo* fallback = FindPaper(printer, printer.defaultPaper);
    if (!fallback) return false;
    const PaperInfo* paper =
        (dm.dmFields & DM_PAPERSIZE) ? FindPaper(printer, dm.dmPaperSize) : nullptr;
    const PaperInfo& margins = paper ? *paper : *fallback;
    page = {margins.width, margins.length, margins.left, margins.top,
            margins.right, margins.bottom, margins.id};
    const bool user = (dm.dmFields & DM_PAPERSIZE) && dm.dmPaperSize == DMPAPER_USER;
    // A user size replaces the dimensions but keeps the margins chosen above; tenths times 10 give
    // hundredths.
    if (user && dm.dmPaperWidth > 0 && dm.dmPaperLength > 0) {
        page.width = dm.dmPaperWidth * 10;
        page.length = dm.dmPaperLength * 10;
        page.paper = 0;
    }
    // Margins that leave no room are all dropped, as with 500 + 500 on a width of 1000.
    if (page.left + page.right >= page.width || page.top + page.bottom >= page.length)
        page.left = page.top = page.right = page.bottom = 0;
    return page.width > 0 && page.length > 0;
}

// Landscape turns the portrait page a quarter turn counter-clockwise.
Page Turned(const Page& p) {
    // The top margin becomes the left one, right becomes top, bottom becomes right and left
    // becomes bottom.
    return {p.length, p.width, p.top, p.right, p.bottom, p.left, p.paper};
}

} // namespace

bool PrinterPageGeometry(LPCWSTR printerName, const DEVMODEW& devMode, PageGeometry& geometry) {
    PrinterEntry printer;
    if (!printerName || !FindPrinter(printerName, printer)) return false;
    Page page;
    if (!PortraitPage(printer, devMode, page)) return false;
    const bool landscape =
        (devMode.dmFields & DM_ORIENTATION) && devMode.dmOrientation == DMORIENT_LANDSCAPE;
    if (landscape) page = Turned(page);
    PageGeometry g;
    g.physicalWidth = Pixels(page.width, g.dpiX);
    g.physicalHeight = Pixels(page.length, g.dpiY);
    g.offsetX = Pixels(page.left, g.dpiX);
    g.offsetY = Pixels(page.top, g.dpiY);
    // Subtracting pixels already rounded makes margins and printable width add up exactly to the
    // physical width.
    g.printableWidth = g.physicalWidth - g.offsetX - Pixels(page.right, g.dpiX);
    g.printableHeight = g.physicalHeight - g.offsetY - Pixels(page.bottom, g.dpiY);
    g.paperWidthTenthMm = (page.width + 5) / 10;
    g.paperHeightTenthMm = (page.length + 5) / 10;
    g.paper = page.paper;
    if (g.printableWidth <= 0 || g.printableHeight <= 0) return false;
    // Assigned at the end, so the caller's geometry is unchanged when false is returned.
    geometry = g;
    return true;
}

} // namespace yplat
