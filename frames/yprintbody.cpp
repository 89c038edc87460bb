// The printable body's phase dispatch.
#include "frames/yprintbody.h"

#include "frames/yprintjob.h"

YPrintBody::YPrintBody() = default;
YPrintBody::~YPrintBody() = default;

bool YPrintBody::DoPage(YPrintJob* job) {
    if (!job || !job->printer) return false;
    if (job->phase == YPrintJob::kPhaseLayout) {
        const bool laid = Layout(job->graphics, job->printer, job);
        // A Layout that leaves pageCount at zero or below gets one page per grid cell, so 3 rows
        // and 2 columns give 6; this happens even when Layout returned false.
        if (job->pageCount <= 0) job->pageCount = job->rows * job->columns;
        return laid;
    }
    // The layout phase runs without a device context; PageStart and Draw are not reached without
    // one.
    if (!job->dc) return false;
    if (job->phase == YPrintJob::kPhasePageStart)
        return PageStart(job->graphics, job->dc, job->printer, job);
    return Draw(job->graphics, job->dc, job->printer, job);
}

bool YPrintBody::Layout(YGraphics*, YPrinter*, YPrintJob*) {
    return true;
}

bool YPrintBody::PageStart(YGraphics*, YDC*, YPrinter*, YPrintJob*) {
    return true;
}

bool YPrintBody::Draw(YGraphics*, YDC*, YPrinter*, YPrintJob*) {
    return true;
}

YStr YPrintBody::LayoutProblem() const {
    return {};
}
