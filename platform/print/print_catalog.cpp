/*
 * Holds the process-wide printer list and answers lookups from it. The list is built at the first
 * query, from the fake printers if set or else from CUPS, with the PDF printer added at the end;
 * refreshing or switching the source only clears the loaded flag, so the next query rebuilds it.
 * Queries take the catalog's mutex and copy entries out, so callers never hold references into the
 * shared list. Papers of CUPS queues are read later, when FindPrinter first asks for that printer.
 */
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
    // An empty list differs from no value: it stands for a system without printers, while no value
    // means asking CUPS.
    std::optional<std::vector<headless::FakePrinter>> fake;
};

Catalog& TheCatalog() {
    static Catalog catalog;
    return catalog;
}

// Folds ASCII letters only, so names differing in the case of other letters, such as é and É, stay
// distinct.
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
            // An id of 0 counts as no default given; the first paper then takes its place.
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
    // A system printer already using the built-in name, in any ASCII case, suppresses the built-in
    // entry, which keeps that name from appearing twice.
    for (const PrinterEntry& entry : printers)
        if (SameName(entry.name, kPdfPrinterName)) return printers;
    printers.push_back(PdfPrinter());
    // back() is the PDF entry just added, which becomes the default only when no system printer
    // claims to be.
    if (!DefaultPrinter(printers)) printers.back().isDefault = true;
    return printers;
}

// The caller must hold catalog.mutex, as both the flag and the list are changed here.
void EnsureLoaded(Catalog& catalog) {
    if (catalog.loaded) return;
    catalog.printers = Load(catalog.fake);
    catalog.loaded = true;
}

} // namespace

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
        // entry refers into the catalog, so papers read here are kept and the queue is not asked
        // again until the list is rebuilt. The request runs with the mutex held, so other catalog
        // calls wait for it.
        if (entry.papers.empty() && !entry.pdf)
            entry.papers = CupsPapers(entry.queue, entry.defaultPaper);
        if (entry.papers.empty()) {
            entry.papers = BuiltInPapers();
            entry.defaultPaper = BuiltInDefaultPaper();
        }
        // Makes the default one of the listed papers: with papers 1 and 9 and a default of 5, it
        // becomes 1. front() relies on the fallback above having filled an empty list.
        if (!FindPaper(entry, entry.defaultPaper)) entry.defaultPaper = entry.papers.front().id;
        printer = entry;
        return true;
    }
    return false;
}

// The result points into the vector passed in and is valid only while that vector lives unchanged;
// null when no entry is marked.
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
    // Printers loaded from the former source stay in place until the next query replaces them.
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
