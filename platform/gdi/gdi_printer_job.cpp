// Print jobs of printer DCs: each page is drawn as vectors on a PDF page of the paper size,
// and the finished file goes to the spooler.
#include "platform/gdi/gdi_printer.h"
#include "platform/gdi/gdi_printer_vector.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace yplat {

namespace {

double Points(int tenthsMm) {
    return tenthsMm * 72.0 / 254.0;
}

std::string TemporaryPdfPath() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/yplat-print-XXXXXX.pdf";
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return {};
    close(fd);
    return path;
}

// The process umask, read without changing it (umask() would race other threads).
mode_t CurrentUmask() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    unsigned mask = 022;
    if (!status) return mask;
    char line[128];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(status);
    return static_cast<mode_t>(mask);
}

} // namespace

class PdfDocument {
public:
    ~PdfDocument() {
        if (surface_) {
            // A Graphics kept past the document may still hold the surface: it draws nothing.
            cairo_surface_finish(surface_);
            cairo_surface_destroy(surface_);
        }
        if (!path_.empty()) unlink(path_.c_str());
    }

    static std::unique_ptr<PdfDocument> Create(const DOCINFOW& info) {
        auto doc = std::make_unique<PdfDocument>();
        doc->path_ = TemporaryPdfPath();
        if (doc->path_.empty()) return nullptr;
        doc->surface_ = cairo_pdf_surface_create(doc->path_.c_str(), 595, 842);
        if (cairo_surface_status(doc->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
        if (info.lpszDocName) doc->name_ = info.lpszDocName;
        if (info.lpszOutput) {
            doc->output_ = info.lpszOutput;
            doc->hasOutput_ = true;
        }
        return doc;
    }

    // Starts a page of the paper's size whose device space is the printer's device pixels,
    // from the printable area's corner.
    std::shared_ptr<PdfPageSink> StartPage(const PageGeometry& g) {
        cairo_pdf_surface_set_size(surface_, Points(g.paperWidthTenthMm),
                                   Points(g.paperHeightTenthMm));
        cairo_surface_set_device_offset(surface_, g.offsetX * 72.0 / g.dpiX,
                                        g.offsetY * 72.0 / g.dpiY);
        cairo_surface_set_device_scale(surface_, 72.0 / g.dpiX, 72.0 / g.dpiY);
        auto sink = std::make_shared<PdfPageSink>(surface_);
        if (!sink->Valid()) return nullptr;
        PaintPaper(g);
        return sink;
    }

    // A monochrome page keeps the lightness of its colours only.
    bool EndPage(bool monochrome) {
        if (monochrome) MakeGrey();
        cairo_surface_show_page(surface_);
        const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
        if (ok) ++pages_;
        return ok;
    }

    // Finishes the file and hands it to the spooler; the job number or 0.
    int Submit(const std::u16string& printer, const PrintRequest& request, int job) {
        cairo_surface_finish(surface_);
        const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && pages_ > 0;
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        if (!ok) {
            CancelPrintJob(printer.c_str(), job);
            return 0;
        }
        const std::string path = path_;
        path_.clear(); // the spooler takes the file over
        // The temporary file is private; the saved document gets the usual permissions.
        chmod(path.c_str(), 0666 & ~CurrentUmask());
        return SubmitPrintJob(path, printer.c_str(), name_.c_str(),
                              hasOutput_ ? output_.c_str() : nullptr, request, job);
    }

private:
    // The paper white under everything: the PDF writer keeps the area a page covers as a set
    // of rectangles and joins each drawing's extent to it, which stays cheap only while one
    // rectangle holds them all.
    void PaintPaper(const PageGeometry& g) {
        cairo_t* cr = cairo_create(surface_);
        cairo_rectangle(cr, -g.offsetX, -g.offsetY, g.physicalWidth, g.physicalHeight);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
    }

    // White painted with the saturation blend takes the colour out of everything drawn.
    void MakeGrey() {
        cairo_t* cr = cairo_create(surface_);
        cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    std::string path_;
    cairo_surface_t* surface_ = nullptr;
    std::u16string name_;
    std::u16string output_;
    bool hasOutput_ = false;
    int pages_ = 0;
};

PrinterDevice::PrinterDevice(std::u16string printer, const PageGeometry& geometry, int copies,
                             bool monochrome)
    : printer_(std::move(printer)), geometry_(geometry), copies_(copies), monochrome_(monochrome) {}

PrinterDevice::~PrinterDevice() {
    Abort();
}

int PrinterDevice::StartDocument(const DOCINFOW& info) {
    document_ = PdfDocument::Create(info);
    if (!document_) return SP_ERROR;
    job_ = OpenPrintJob(printer_.c_str(), info.lpszDocName, Request());
    if (job_ <= 0) {
        document_.reset();
        job_ = 0;
        return SP_ERROR;
    }
    inPage_ = false;
    return job_;
}

bool PrinterDevice::StartPage(DeviceContext& dc) {
    if (!document_ || inPage_) return false;
    const PageGeometry& g = geometry_;
    std::shared_ptr<PdfPageSink> sink = document_->StartPage(g);
    if (!sink) return false;
    dc.SetVector(std::move(sink), SIZE{g.printableWidth, g.printableHeight});
    inPage_ = true;
    return true;
}

bool PrinterDevice::EndPage(DeviceContext& dc) {
    if (!document_ || !inPage_) return false;
    inPage_ = false;
    dc.SetVector(nullptr, SIZE{0, 0});
    return document_->EndPage(monochrome_);
}

int PrinterDevice::EndDocument() {
    if (!document_) return 0;
    std::unique_ptr<PdfDocument> document = std::move(document_);
    inPage_ = false;
    const int job = std::exchange(job_, 0);
    return document->Submit(printer_, Request(), job);
}

PrintRequest PrinterDevice::Request() const {
    return {copies_, monochrome_, geometry_.paper};
}

void PrinterDevice::Abort() {
    if (document_) CancelPrintJob(printer_.c_str(), std::exchange(job_, 0));
    document_.reset();
    inPage_ = false;
}

void PrinterDevice::ReleasePage(DeviceContext& dc) {
    dc.SetVector(nullptr, SIZE{0, 0});
}

} // namespace yplat
