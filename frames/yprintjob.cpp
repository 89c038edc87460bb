// The print job: geometry, the page-range text and the printing loop.
#include "frames/yprintjob.h"

#include "foundation/ycharset.h"
#include "foundation/ypath.h"
#include "frames/ymsgbox.h"
#include "frames/yprintbody.h"
#include "frames/yprinterprops.h"
#include "platform/winerror.h"
#include "platform/winspool.h"
#include "window/yfiledialog.h"
#include "window/yprinter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Larger than any page number; page numbers are read up to here.
constexpr std::int64_t kNumberCap = std::int64_t{1} << 40;

bool UsableMargin(double value) {
    return std::isfinite(value) && value >= 0;
}

// The text with every character outside ASCII as a byte that no rule matches.
std::string AsciiOf(const YStr& text) {
    std::string out;
    for (int i = 1; i <= text.Count(); ++i) {
        const YChar c = text.CharAt(i);
        out.push_back(c.charset == kCharsetBasic && c.code < 0x80 ? static_cast<char>(c.code)
                                                                  : '\x7F');
    }
    return out;
}

// A decimal number after blanks, with an optional sign; 0 when none. Values
// beyond the cap stay at the cap, so no page number wraps around.
std::int64_t ReadNumber(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kNumberCap);
    return negative ? -value : value;
}

std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        items.push_back(text.substr(start, comma - start));
    items.push_back(text.substr(start));
    return items;
}

// The extension compared in lower case.
bool EndsInPdf(const YStr& path) {
    YStr ext;
    YPath_Parts(ext, path, kPathExt);
    ext.MakeLower();
    return ext.EqualsAnsi(".pdf");
}

// The PDF file the user chose: ".pdf" added to a name that does not end in it,
// an existing file kept unless the user wants it replaced. False writes nothing.
// The dialog's title is the printer's name as the printer list shows it.
bool ChoosePdfFile(const YPrinter& printer, const YStr& documentName, YStr& path) {
    YWin0* owner = printer.Owner();
    YFileDialog dialog(owner);
    dialog.SetFilter("PDF (*.pdf)|*.pdf|", 1);
    documentName.CopyTo(dialog.fileName);
    dialog.fileName.ReplaceChar(YChar{'/', kCharsetBasic}, YChar{'_', kCharsetBasic});
    dialog.fileName.SetText(".pdf", true);
    YPrinterProps_ShownName(printer.PrinterName()).CopyTo(dialog.title);
    if (!dialog.Run(true)) return false;
    dialog.fileName.CopyTo(path);
    if (!EndsInPdf(path)) path.SetText(".pdf", true);
    if (!YFile_Exists(path)) return true;
    YStr text = YPrinterProps_Caption(
        "The file already exists. Do you want to overwrite?\nFile name=",
        u"指定されたファイルはすでに存在します。\n上書きしますか？\nファイル名=");
    text.AppendStr(path);
    text.SetText("  ", true);
    return YMsgBox_Show(owner, YDlgBase::kBarYesNo, text,
                        YPrinterProps_ShownName(printer.PrinterName())) == YDlgBase::kIdYes;
}

// Pages first to last; a failing page of a lone page number or of the whole
// document ends the printing, one of a span ends only that span.
struct PageSpan {
    int first;
    int last;
    bool endsPrinting;
};

// The existing pages the range text names, item by item. A span that lies
// wholly outside the document names none.
std::vector<PageSpan> Spans(const YStr& range, int pageCount) {
    std::vector<PageSpan> spans;
    if (pageCount < 1) return spans;
    if (range.Count() == 0) {
        spans.push_back({1, pageCount, true});
        return spans;
    }
    for (const std::string& item : SplitItems(AsciiOf(range))) {
        const size_t dash = item.find('-');
        if (dash == std::string::npos) {
            const std::int64_t page = ReadNumber(item);
            if (page >= 1 && page <= pageCount)
                spans.push_back({static_cast<int>(page), static_cast<int>(page), true});
            continue;
        }
        const std::string first = item.substr(0, dash), second = item.substr(dash + 1);
        std::int64_t from = first.empty() ? 1 : ReadNumber(first);
        std::int64_t to = second.empty() ? pageCount : ReadNumber(second);
        if (to < from) std::swap(from, to);
        if (to < 1 || from > pageCount) continue;
        spans.push_back({static_cast<int>(std::max<std::int64_t>(from, 1)),
                         static_cast<int>(std::min<std::int64_t>(to, pageCount)), false});
    }
    return spans;
}

} // namespace

YPrintJob::YPrintJob() {
    documentName.AssignText("YRT_PRINT");
}

YDSize YPrintJob::PaperSizeMM() const {
    if (!printer) return {};
    const double* paper = printer->Metrics().paper;
    return {std::abs(paper[2] - paper[0]), std::abs(paper[3] - paper[1])};
}

YDRect YPrintJob::PrintableRect() const {
    if (!printer) return {};
    const double* r = printer->Metrics().printable;
    return {r[0], r[1], r[2], r[3]};
}

std::array<double, 4> YPrintJob::PageMargins() const {
    std::array<double, 4> m{};
    for (int i = 0; i < 4; ++i) {
        m[i] = UsableMargin(margins[i]) ? margins[i] : 0;
        if (printer) m[i] = std::max(m[i], printer->Metrics().margins[i]);
    }
    return m;
}

YDRect YPrintJob::DrawableRect() const {
    if (!printer) return {};
    const double* paper = printer->Metrics().paper;
    const std::array<double, 4> m = PageMargins();
    YDRect r;
    r.x1 = std::min(paper[0] + m[kMarginLeft], paper[2]);
    r.y1 = std::min(paper[1] + m[kMarginTop], paper[3]);
    r.x2 = std::max(paper[2] - m[kMarginRight], r.x1);
    r.y2 = std::max(paper[3] - m[kMarginBottom], r.y1);
    return r;
}

bool YPrintJob::SetMargins(double left, double top, double right, double bottom) {
    const double values[4] = {left, top, right, bottom};
    for (double v : values)
        if (!UsableMargin(v)) return false;
    std::copy(values, values + 4, margins);
    return true;
}

void YPrintJob::PrintPages() {
    if (!printer || !body) return;
    resultCode = kResultPrinted;
    failedPage = 0;
    cancelled = false;
    osError = 0;
    pagesPrinted_ = 0;
    pagesDrawn_ = 0;
    const std::vector<PageSpan> spans = Spans(pageRange, pageCount);
    const bool anyPage = !spans.empty();
    // A document without pages asks for no file; without an owner window the
    // printer asks for it itself.
    YStr output;
    if (anyPage && printer->PrintsToFile() && printer->Owner() &&
        !ChoosePdfFile(*printer, documentName, output)) {
        cancelled = true;
        return;
    }
    if (!printer->StartDoc(documentName, output)) {
        resultCode = kResultNoDocument;
        osError = GetLastError();
        return;
    }
    printing_ = true;
    dc = printer->DC();
    const int total = RangePageCount();
    int done = 0;
    if (onProgress) onProgress(done, total);
    for (const PageSpan& span : spans) {
        bool drawn = true;
        for (int page = span.first; drawn && page <= span.last; ++page) {
            drawn = PrintOnePage(page);
            if (onProgress) onProgress(++done, total);
        }
        if (!drawn && span.endsPrinting) break;
    }
    SetLastError(0);
    const bool ended = printer->EndDoc();
    printing_ = false;
    // A document without pages is dropped, not delivered: no failure.
    if (ended || pagesPrinted_ == 0) return;
    const DWORD error = GetLastError();
    if (error == ERROR_CANCELLED) {
        cancelled = true;
    } else {
        resultCode = kResultNotEnded;
        osError = error;
    }
}

bool YPrintJob::RangeHasPages() const {
    return !Spans(pageRange, pageCount).empty();
}

int YPrintJob::RangePageCount() const {
    int pages = 0;
    for (const PageSpan& span : Spans(pageRange, pageCount))
        pages += span.last - span.first + 1;
    return pages;
}

bool YPrintJob::PrintOnePage(int page) {
    currentPage = page;
    phase = kPhasePageStart;
    if (body) body->DoPage(this);
    if (!printer || !printer->StartPage()) {
        Failed(kResultNoPage, page);
        return false;
    }
    ++pagesPrinted_;
    graphics = printer->Graphics();
    phase = kPhasePrint;
    const bool drawn = body && body->DoPage(this);
    if (drawn)
        ++pagesDrawn_;
    else
        Failed(kResultNotDrawn, page);
    printer->EndPage();
    graphics = nullptr;
    return drawn;
}

void YPrintJob::Failed(int code, int page) {
    if (failedPage != 0) return;
    resultCode = code;
    failedPage = page;
}
