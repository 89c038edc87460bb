#include "platform/print/print_catalog.h"
#include "platform/headless_services.h"
#include "platform/kernel/utf.h"
#include "platform/winlocale.h"
#include "platform/winspool.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace yplat {
namespace {

struct Catalog {
    std::mutex mutex;
    bool loaded = false;
    std::vector<PrinterEntry> printers;
    std::optional<std::vector<headless::FakePrinter>> fake;
};

Catalog& TheCatalog() {
    static Catalog catalog;
    return catalog;
}

struct KnownPaper {
    WORD id;
    const char16_t* name;
    const char* pwg;
    int width, length; // hundredths of a millimetre
};

constexpr KnownPaper kKnownPapers[] = {
    {DMPAPER_A4, u"A4", "iso_a4_210x297mm", 21000, 29700},
    {DMPAPER_LETTER, u"Letter", "na_letter_8.5x11in", 21590, 27940},
    {DMPAPER_A3, u"A3", "iso_a3_297x420mm", 29700, 42000},
    {DMPAPER_A5, u"A5", "iso_a5_148x210mm", 14800, 21000},
    {DMPAPER_A6, u"A6", "iso_a6_105x148mm", 10500, 14800},
    {DMPAPER_B4, u"B4 (JIS)", "jis_b4_257x364mm", 25700, 36400},
    {DMPAPER_B5, u"B5 (JIS)", "jis_b5_182x257mm", 18200, 25700},
    {DMPAPER_LEGAL, u"Legal", "na_legal_8.5x14in", 21590, 35560},
    {DMPAPER_TABLOID, u"Tabloid", "na_ledger_11x17in", 27940, 43180},
    {DMPAPER_EXECUTIVE, u"Executive", "na_executive_7.25x10.5in", 18415, 26670},
    {DMPAPER_STATEMENT, u"Statement", "na_invoice_5.5x8.5in", 13970, 21590},
    {DMPAPER_JAPANESE_POSTCARD, u"Japanese Postcard", "jpn_hagaki_100x148mm", 10000, 14800},
    {DMPAPER_ENV_10, u"Envelope #10", "na_number-10_4.125x9.5in", 10478, 24130},
    {DMPAPER_ENV_DL, u"Envelope DL", "iso_dl_110x220mm", 11000, 22000},
    {DMPAPER_ENV_C5, u"Envelope C5", "iso_c5_162x229mm", 16200, 22900},
};

char16_t Fold(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

PrinterEntry PdfPrinter() {
    PrinterEntry pdf;
    pdf.name = kPdfPrinterName;
    pdf.pdf = true;
    pdf.color = true;
    pdf.papers = BuiltInPapers();
    pdf.defaultPaper = BuiltInDefaultPaper();
    return pdf;
}

std::vector<PrinterEntry> Load(const std::optional<std::vector<headless::FakePrinter>>& fake) {
    std::vector<PrinterEntry> printers;
    if (fake) {
        for (const headless::FakePrinter& f : *fake) {
            PrinterEntry entry;
            entry.name = Utf8ToUtf16(f.name);
            entry.queue = f.name;
            entry.isDefault = f.isDefault;
            entry.color = f.color;
            entry.papers = f.papers;
            entry.defaultPaper = f.defaultPaper;
            if (!entry.defaultPaper && !f.papers.empty()) entry.defaultPaper = f.papers.front().id;
            printers.push_back(entry);
        }
    } else if (CupsReachable()) {
        for (const CupsDestination& destination : CupsDestinations()) {
            // The profile's "name,driver,port" form cannot carry a comma.
            if (destination.name.find(',') != std::string::npos) continue;
            PrinterEntry entry;
            entry.name = Utf8ToUtf16(destination.name);
            entry.queue = destination.name;
            entry.isDefault = destination.isDefault;
            entry.color = destination.color;
            printers.push_back(entry);
        }
    }
    for (const PrinterEntry& entry : printers)
        if (SameName(entry.name, kPdfPrinterName)) return printers;
    printers.push_back(PdfPrinter());
    if (!DefaultPrinter(printers)) printers.back().isDefault = true;
    return printers;
}

void EnsureLoaded(Catalog& catalog) {
    if (catalog.loaded) return;
    catalog.printers = Load(catalog.fake);
    catalog.loaded = true;
}

} // namespace

std::vector<PaperInfo> BuiltInPapers() {
    std::vector<PaperInfo> papers;
    for (const KnownPaper& known : kKnownPapers) {
        PaperInfo paper;
        paper.id = known.id;
        paper.name = known.name;
        paper.width = known.width;
        paper.length = known.length;
        papers.push_back(paper);
    }
    return papers;
}

WORD BuiltInDefaultPaper() {
    return GetACP() == 932 ? DMPAPER_A4 : DMPAPER_LETTER;
}

WORD PaperIdForMedia(const std::string& pwgName, int width, int length) {
    for (const KnownPaper& known : kKnownPapers)
        if (pwgName == known.pwg) return known.id;
    for (const KnownPaper& known : kKnownPapers)
        if (std::abs(known.width - width) <= 100 && std::abs(known.length - length) <= 100)
            return known.id;
    return 0;
}

std::vector<PrinterEntry> PrinterList() {
    Catalog& catalog = TheCatalog();
    std::lock_guard lock(catalog.mutex);
    EnsureLoaded(catalog);
    return catalog.printers;
}

void RefreshPrinters() {
    Catalog& catalog = TheCatalog();
    std::lock_guard lock(catalog.mutex);
    catalog.loaded = false;
}

bool FindPrinter(std::u16string_view name, PrinterEntry& printer) {
    Catalog& catalog = TheCatalog();
    std::lock_guard lock(catalog.mutex);
    EnsureLoaded(catalog);
    for (PrinterEntry& entry : catalog.printers) {
        if (!SameName(entry.name, name)) continue;
        if (entry.papers.empty() && !entry.pdf)
            entry.papers = CupsPapers(entry.queue, entry.defaultPaper);
        if (entry.papers.empty()) {
            entry.papers = BuiltInPapers();
            entry.defaultPaper = BuiltInDefaultPaper();
        }
        if (!FindPaper(entry, entry.defaultPaper)) entry.defaultPaper = entry.papers.front().id;
        printer = entry;
        return true;
    }
    return false;
}

const PrinterEntry* DefaultPrinter(const std::vector<PrinterEntry>& printers) {
    for (const PrinterEntry& entry : printers)
        if (entry.isDefault) return &entry;
    return nullptr;
}

const PaperInfo* FindPaper(const PrinterEntry& printer, int id) {
    for (const PaperInfo& paper : printer.papers)
        if (paper.id == id) return &paper;
    return nullptr;
}

namespace headless {

void SetSystemPrinters(std::vector<FakePrinter> printers) {
    Catalog& catalog = TheCatalog();
    std::lock_guard lock(catalog.mutex);
    catalog.fake = std::move(printers);
    catalog.loaded = false;
}

void UseRealPrinters() {
    Catalog& catalog = TheCatalog();
    std::lock_guard lock(catalog.mutex);
    catalog.fake.reset();
    catalog.loaded = false;
}

} // namespace headless
} // namespace yplat
