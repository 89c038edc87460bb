// The device behind a printer DC: its page geometry and the document being printed. Pages are
// vector drawings on the document's PDF surface; the DC's vector sink draws there.
#pragma once

#include "platform/gdi/gdi_dc.h"
#include "platform/wingdi_print.h"

#include <memory>
#include <string>

namespace yplat {

class PdfDocument;
class PdfPageSink;

class PrinterDevice : public DeviceCaps {
public:
    PrinterDevice(std::u16string printer, const PageGeometry& geometry, int copies,
                  bool monochrome);
    ~PrinterDevice() override;

    bool Caps(int index, int* value) const override;
    const std::u16string& Printer() const { return printer_; }
    const PageGeometry& Geometry() const { return geometry_; }
    void SetGeometry(const PageGeometry& geometry, int copies, bool monochrome) {
        geometry_ = geometry;
        copies_ = copies;
        monochrome_ = monochrome;
    }
    int Copies() const { return copies_; }
    bool Monochrome() const { return monochrome_; }

    bool InDocument() const { return document_ != nullptr; }
    bool InPage() const { return inPage_; }

    int StartDocument(const DOCINFOW& info);
    bool StartPage(DeviceContext& dc);
    bool EndPage(DeviceContext& dc);
    // Delivers the document; the job number, 0 on failure.
    int EndDocument();
    void Abort();
    // Detaches the DC from the page once the document is over.
    void ReleasePage(DeviceContext& dc);

private:
    // What the job asks of the printer: the copies, colour and paper of the pages.
    PrintRequest Request() const;

    std::u16string printer_;
    PageGeometry geometry_;
    int copies_ = 1;
    bool monochrome_ = false;
    int job_ = 0; // the spooler's job of the running document
    std::unique_ptr<PdfDocument> document_;
    bool inPage_ = false;
};

// The geometry of a DEVMODE (null: the defaults) on a printer, in device pixels.
bool PrinterDeviceGeometry(LPCWSTR printer, const DEVMODEW* devMode, PageGeometry& geometry);
// The copies a DEVMODE asks for (1 when it names none).
int DevModeCopies(const DEVMODEW* devMode);
// Whether a DEVMODE asks for monochrome (DM_COLOR with DMCOLOR_MONOCHROME).
bool DevModeMonochrome(const DEVMODEW* devMode);

} // namespace yplat
