// Printer device contexts: creation, reset and device capabilities.
#include "platform/gdi/gdi_printer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace yplat {
namespace {

// Millimetres of `pixels` at `dpi`, rounded.
int Millimetres(int pixels, int dpi) {
    // An inch is 25.4 mm, so both sides are scaled by 10 to stay in integers, and dpi * 5 is half
    // the divisor. 4960 pixels at 600 dpi give 1262840 / 6000 = 210. The product is 64-bit because
    // pixels * 254 could overflow an int. `dpi` must not be zero; PrinterDeviceGeometry refuses
    // such geometry.
    return static_cast<int>((static_cast<long long>(pixels) * 254 + dpi * 5) / (dpi * 10));
}

// Accepts a null driver or the name "winspool" in any mix of ASCII case. The whole name must
// match: "winspool.drv" stops after eight letters with text left over and fails.
bool IsSpoolerDriver(LPCWSTR driver) {
    if (!driver) return true;
    constexpr char16_t kSpooler[] = u"winspool";
    size_t i = 0;
    for (; driver[i] && i < sizeof kSpooler / 2 - 1; ++i) {
        const char16_t c = driver[i] >= u'A' && driver[i] <= u'Z' ? driver[i] + 32 : driver[i];
        if (c != kSpooler[i]) return false;
    }
    return i == sizeof kSpooler / 2 - 1 && !driver[i];
}

std::shared_ptr<PrinterDevice> PrinterOf(HDC hdc, std::shared_ptr<DeviceContext>* dcOut) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return nullptr;
    // The cast yields null for a DC with no device or with one that is not a printer, so the
    // printing calls reject other DCs. `dcOut` is written only on success.
    auto* device = dynamic_cast<PrinterDevice*>(dc->Device());
    if (!device) return nullptr;
    if (dcOut) *dcOut = dc;
    // The DC owns the device; aliasing keeps both alive for the caller.
    return std::shared_ptr<PrinterDevice>(dc, device);
}

} // namespace

bool PrinterDeviceGeometry(LPCWSTR printer, const DEVMODEW* devMode, PageGeometry& geometry) {
    DEVMODEW dm{};
    if (devMode) {
        // dmSize tells how much of the structure the caller really has. A shorter one leaves the
        // remaining fields zero, a longer one is cut to the known part, and a size of 0 is taken
        // as the full structure.
        const size_t size =
            devMode->dmSize ? std::min<size_t>(devMode->dmSize, sizeof dm) : sizeof dm;
        std::memcpy(&dm, devMode, size);
    }
    PageGeometry g;
    // Positive resolutions are required because Caps divides by them. `geometry` is left untouched
    // on every failure.
    if (!PrinterPageGeometry(printer, dm, g) || g.dpiX <= 0 || g.dpiY <= 0) return false;
    if (g.printableWidth <= 0 || g.printableHeight <= 0) return false;
    geometry = g;
    return true;
}

int DevModeCopies(const DEVMODEW* devMode) {
    // The field is read only if dmSize reaches past its end, so a short structure is not overrun.
    // The DM_COPIES flag must also be set; otherwise one copy is assumed.
    if (!devMode || devMode->dmSize < offsetof(DEVMODEW, dmCopies) + sizeof devMode->dmCopies)
        return 1;
    if (!(devMode->dmFields & DM_COPIES) || devMode->dmCopies < 1) return 1;
    return devMode->dmCopies;
}

bool DevModeMonochrome(const DEVMODEW* devMode) {
    if (!devMode || devMode->dmSize < offsetof(DEVMODEW, dmColor) + sizeof devMode->dmColor)
        return false;
    // Monochrome has to be asked for explicitly; without the DM_COLOR flag the answer is false,
    // whatever dmColor holds.
    return (devMode->dmFields & DM_COLOR) && devMode->dmColor == DMCOLOR_MONOCHROME;
}

// Answers device capability queries from the stored geometry, so values change after ResetDCW.
// Resolution and size describe the printable area, while the PHYSICAL values describe the whole
// sheet and the offset of that area in it. An index not listed returns false and leaves `value`
// unset.
bool PrinterDevice::Caps(int index, int* value) const {
    const PageGeometry& g = geometry_;
    switch (index) {
    case TECHNOLOGY:
        *value = DT_RASPRINTER;
        return true;
    case HORZRES:
    case DESKTOPHORZRES:
        *value = g.printableWidth;
        return true;
    case VERTRES:
    case DESKTOPVERTRES:
        *value = g.printableHeight;
        return true;
    case HORZSIZE:
        *value = Millimetres(g.printableWidth, g.dpiX);
        return true;
    case VERTSIZE:
        *value = Millimetres(g.printableHeight, g.dpiY);
        return true;
    case LOGPIXELSX:
        *value = g.dpiX;
        return true;
    case LOGPIXELSY:
        *value = g.dpiY;
        return true;
    case PHYSICALWIDTH:
        *value = g.physicalWidth;
        return true;
    case PHYSICALHEIGHT:
        *value = g.physicalHeight;
        return true;
    case PHYSICALOFFSETX:
        *value = g.offsetX;
        return true;
    case PHYSICALOFFSETY:
        *value = g.offsetY;
        return true;
    case ASPECTX:
    case ASPECTY:
        *value = g.dpiX;
        return true;
    case ASPECTXY:
        *value = static_cast<int>(g.dpiX * 1.41421356 + 0.5);
        return true;
    case VREFRESH:
        *value = 0;
        return true;
    default:
        return false;
    }
}

} // namespace yplat

using namespace yplat;

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* devMode) {
    if (!device || !IsSpoolerDriver(driver)) return nullptr;
    PageGeometry geometry;
    // Geometry is settled before anything is created, so an unknown printer leaves no DC behind.
    if (!PrinterDeviceGeometry(device, devMode, geometry)) return nullptr;
    auto dc = std::make_shared<DeviceContext>(DCKind::Surface);
    dc->SetDevice(std::make_shared<PrinterDevice>(device, geometry, DevModeCopies(devMode),
                                                  DevModeMonochrome(devMode)),
                  geometry.dpiX);
    return RegisterDC(std::move(dc));
}

HDC ResetDCW(HDC hdc, const DEVMODEW* devMode) {
    std::shared_ptr<DeviceContext> dc;
    std::shared_ptr<PrinterDevice> printer = PrinterOf(hdc, &dc);
    // Page settings cannot change in the middle of a page; between pages of a document they can.
    if (!printer || printer->InPage()) return nullptr;
    PageGeometry geometry;
    // The new geometry goes into a local first, so a failure leaves the printer with its old
    // settings. On success the same handle is returned.
    if (!PrinterDeviceGeometry(printer->Printer().c_str(), devMode, geometry)) return nullptr;
    printer->SetGeometry(geometry, DevModeCopies(devMode), DevModeMonochrome(devMode));
    return hdc;
}

int StartDocW(HDC hdc, const DOCINFOW* docInfo) {
    std::shared_ptr<PrinterDevice> printer = PrinterOf(hdc, nullptr);
    // A DC prints one document at a time; a second start before EndDoc or AbortDoc is an error.
    if (!printer || !docInfo || printer->InDocument()) return SP_ERROR;
    return printer->StartDocument(*docInfo);
}

int StartPage(HDC hdc) {
    std::shared_ptr<DeviceContext> dc;
    std::shared_ptr<PrinterDevice> printer = PrinterOf(hdc, &dc);
    if (!printer || !printer->StartPage(*dc)) return SP_ERROR;
    return 1;
}

int EndPage(HDC hdc) {
    std::shared_ptr<DeviceContext> dc;
    std::shared_ptr<PrinterDevice> printer = PrinterOf(hdc, &dc);
    if (!printer || !printer->EndPage(*dc)) return SP_ERROR;
    return 1;
}

int EndDoc(HDC hdc) {
    std::shared_ptr<DeviceContext> dc;
    std::shared_ptr<PrinterDevice> printer = PrinterOf(hdc, &dc);
    if (!printer || !printer->InDocument()) return SP_ERROR;
    // A page still open is finished first. If that fails, the whole document is aborted instead of
    // being sent incomplete.
    if (printer->InPage() && !printer->EndPage(*dc)) {
        printer->Abort();
        return SP_ERROR;
    }
    // The job number is kept while the page is released, so the release happens even when no job
    // came out. Zero or less is reported as SP_ERROR.
    const int job = printer->EndDocument();
    printer->ReleasePage(*dc);
    return job > 0 ? job : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    std::shared_ptr<DeviceContext> dc;
    std::shared_ptr<PrinterDevice> printer = PrinterOf(hdc, &dc);
    // Valid only inside a document, but with or without an open page.
    if (!printer || !printer->InDocument()) return SP_ERROR;
    printer->Abort();
    printer->ReleasePage(*dc);
    return 1;
}
