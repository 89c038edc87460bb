// Print jobs of printer DCs: pages become images in a PDF of the paper size, and
// the finished file goes to the spooler.
#include "platform/gdi_printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace yplat {

namespace {

// Source of the positive numbers StartDocument returns; the job number from Submit is a separate
// one.
int g_documents = 0;

// An inch is 254 tenths of a millimetre or 72 points, so 2100 becomes about 595.3 points.
double Points(int tenthsMm) {
    return tenthsMm * 72.0 / 254.0;
}

double PixelPoints(int pixels) {
    return pixels * 72.0 / kPrintRasterDpi;
}

std::string TemporaryPdfPath() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/yplat-print-XXXXXX.pdf";
    // The 4 is the length of ".pdf", which stays behind the replaced X letters. The call also
    // creates the file, reserving the name; the descriptor is closed because Cairo opens the file
    // by path.
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return {};
    close(fd);
    return path;
}

// The process umask, read without changing it (umask() would race other threads).
mode_t CurrentUmask() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    // Stays in force when the status file can't be opened or has no Umask line; 0666 then becomes
    // 0644 in Submit.
    unsigned mask = 022;
    if (!status) return mask;
    char line[128];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(status);
    return static_cast<mode_t>(mask);
}

} // namespace

// Owns a temporary PDF file and the Cairo surface writing to it. The order is Create, then
// StartPage and AddPage for each page, then Submit. Destroying it without a successful finish
// deletes the file, which is how an aborted job disappears.
class PdfDocument {
public:
    ~PdfDocument() {
        // Destroying the surface finishes its output to the path, so the file is removed after
        // that.
        if (surface_) cairo_surface_destroy(surface_);
        if (!path_.empty()) unlink(path_.c_str());
    }

    static std::unique_ptr<PdfDocument> Create(const DOCINFOW& info) {
        auto doc = std::make_unique<PdfDocument>();
        doc->path_ = TemporaryPdfPath();
        // The early returns destroy doc, whose destructor cleans up whatever was already made.
        if (doc->path_.empty()) return nullptr;
        // The size is a starting value in points; StartPage sets the real one for each page.
        doc->surface_ = cairo_pdf_surface_create(doc->path_.c_str(), 595, 842);
        if (cairo_surface_status(doc->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
        if (info.lpszDocName) doc->name_ = info.lpszDocName;
        if (info.lpszOutput) {
            doc->output_ = info.lpszOutput;
            // Kept apart from the text so that an empty output name still reaches the spooler as a
            // non-null pointer.
            doc->hasOutput_ = true;
        }
        return doc;
    }

    void StartPage(const PageGeometry& g) {
        // Cairo applies a new size to the current page, so this has to come before anything is
        // drawn on it.
        cairo_pdf_surface_set_size(surface_, Points(g.paperWidthTenthMm),
                                   Points(g.paperHeightTenthMm));
    }

    // The raster of the printable area at its physical offset.
    bool AddPage(Surface& raster, const PageGeometry& g) {
        cairo_surface_t* image =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, raster.Width(), raster.Height());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return false;
        }
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        // Copied row by row because the two strides may differ; a pixel takes 4 bytes.
        for (int y = 0; y < raster.Height(); ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride, raster.Row(y),
                        static_cast<size_t>(raster.Width()) * 4);
        cairo_surface_mark_dirty(image);
        cairo_t* cr = cairo_create(surface_);
        cairo_translate(cr, PixelPoints(g.offsetX), PixelPoints(g.offsetY));
        // One raster pixel becomes 0.24 points. The translation comes first and is already in
        // points: an offset of 50 pixels gives 12.
        cairo_scale(cr, 72.0 / kPrintRasterDpi, 72.0 / kPrintRasterDpi);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
        cairo_paint(cr);
        cairo_show_page(cr);
        // A Cairo context keeps its first error, so one check covers the drawing calls above.
        const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_destroy(image);
        if (ok) ++pages_;
        return ok;
    }

    // Finishes the file and hands it to the spooler; the job number or 0.
    int Submit(const std::u16string& printer) {
        // Finishing writes the rest of the file, so the status is read afterwards to catch late
        // write errors. A document without pages also yields 0.
        cairo_surface_finish(surface_);
        const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && pages_ > 0;
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        if (!ok) return 0;
        const std::string path = path_;
        // An empty path stops the destructor from deleting the file. On the failure return above
        // it is still set, and the file goes.
        path_.clear(); // the spooler takes the file over
        // The temporary file is private; the saved document gets the usual permissions.
        chmod(path.c_str(), 0666 & ~CurrentUmask());
        return SubmitPrintJob(path, printer.c_str(), name_.c_str(),
                              hasOutput_ ? output_.c_str() : nullptr);
    }

private:
    std::string path_;
    cairo_surface_t* surface_ = nullptr;
    std::u16string name_;
    std::u16string output_;
    bool hasOutput_ = false;
    int pages_ = 0;
};

PrinterDevice::PrinterDevice(std::u16string printer, const PageGeometry& geometry)
    : printer_(std::move(printer)), geometry_(geometry) {}

// Defined here because unique_ptr needs the complete PdfDocument to delete it.
PrinterDevice::~PrinterDevice() = default;

int PrinterDevice::StartDocument(const DOCINFOW& info) {
    // Assigning discards a document that was still open, along with its file.
    document_ = PdfDocument::Create(info);
    if (!document_) return SP_ERROR;
    inPage_ = false;
    return ++g_documents;
}

bool PrinterDevice::StartPage(DeviceContext& dc) {
    if (!document_ || inPage_) return false;
    const PageGeometry& g = geometry_;
    // The raster is kept between pages and replaced when the printable size changes.
    if (!page_ || page_->Width() != g.printableWidth || page_->Height() != g.printableHeight)
        page_ = Surface::Create(g.printableWidth, g.printableHeight);
    if (!page_) return false;
    // A reused raster still shows the previous page, so it is painted white each time.
    for (int y = 0; y < page_->Height(); ++y)
        std::fill_n(page_->Row(y), page_->Width(), 0xFFFFFFFFu);
    dc.AttachSurface(page_, POINT{0, 0}, Region(0, 0, page_->Width(), page_->Height()), nullptr);
    document_->StartPage(g);
    inPage_ = true;
    return true;
}

bool PrinterDevice::EndPage(DeviceContext&) {
    if (!document_ || !inPage_ || !page_) return false;
    // Cleared before the page is added, so a failed page doesn't block the next StartPage.
    inPage_ = false;
    return document_->AddPage(*page_, geometry_);
}

int PrinterDevice::EndDocument() {
    if (!document_) return 0;
    // Moved out first, so the device has left the document whatever Submit returns; the local
    // pointer then frees it.
    std::unique_ptr<PdfDocument> document = std::move(document_);
    inPage_ = false;
    return document->Submit(printer_);
}

void PrinterDevice::Abort() {
    // Deletes the unfinished file; the raster stays until ReleasePage.
    document_.reset();
    inPage_ = false;
}

void PrinterDevice::ReleasePage(DeviceContext& dc) {
    // The DC is pointed away from the raster before the device gives up its own share.
    dc.AttachSurface(nullptr, POINT{0, 0}, Region(), nullptr);
    page_.reset();
}

} // namespace yplat
