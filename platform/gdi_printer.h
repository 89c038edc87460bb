// The device behind a printer DC: its page geometry at the raster resolution and
// the document being printed.
#pragma once

#include "platform/gdi_dc.h"
#include "platform/surface.h"
#include "platform/wingdi_print.h"

#include <memory>
#include <string>

namespace yplat {

// Pixels per inch of printer pages (the geometry's 600 dpi scaled down: an A4
// page at 600 dpi would take 140 MB).
constexpr int kPrintRasterDpi = 300;

class PdfDocument;

class PrinterDevice : public DeviceCaps {
public:
    PrinterDevice(std::u16string printer, const PageGeometry& geometry);
    ~PrinterDevice() override;

    bool Caps(int index, int* value) const override;
    const std::u16string& Printer() const { return printer_; }
    const PageGeometry& Geometry() const { return geometry_; }
    void SetGeometry(const PageGeometry& geometry) { geometry_ = geometry; }

    bool InDocument() const { return document_ != nullptr; }
    bool InPage() const { return inPage_; }

    int StartDocument(const DOCINFOW& info);
    bool StartPage(DeviceContext& dc);
    bool EndPage(DeviceContext& dc);
    // Delivers the document; the job number, 0 on failure.
    int EndDocument();
    void Abort();
    // Gives back the page raster's memory once the document is over.
    void ReleasePage(DeviceContext& dc);

private:
    std::u16string printer_;
    PageGeometry geometry_; // at kPrintRasterDpi
    std::unique_ptr<PdfDocument> document_;
    std::shared_ptr<Surface> page_; // the printable area, kPrintRasterDpi
    bool inPage_ = false;
};

// The geometry of a DEVMODE (null: the defaults) on a printer, at kPrintRasterDpi.
bool PrinterRasterGeometry(LPCWSTR printer, const DEVMODEW* devMode, PageGeometry& geometry);

} // namespace yplat
