// The printer list behind the spooler calls: CUPS destinations and the
// built-in "Save as PDF", each with its papers.
#pragma once

#include "platform/wintypes.h"

#include <string>
#include <utility>
#include <vector>

namespace yplat {

struct PaperInfo {
    WORD id = 0;         // DMPAPER code
    std::u16string name; // at most 63 characters
    int width = 0;       // hundredths of a millimetre, portrait
    int length = 0;
    int left = 0, top = 0, right = 0, bottom = 0; // unprintable margins, hundredths of a millimetre
    std::string media;       // the queue's name for the size ("iso_a4_210x297mm"); empty: none
    bool borderless = false; // the form without margins of a size the queue also has with them
};

struct PrinterEntry {
    std::u16string name;
    std::string queue; // CUPS destination; empty for "Save as PDF"
    bool pdf = false;
    bool isDefault = false;
    bool color = true;
    std::vector<PaperInfo> papers;
    WORD defaultPaper = 0;
};

// A CUPS destination as listed, before its papers are read.
struct CupsDestination {
    std::string name;
    bool isDefault = false;
    bool color = true;
};

// The list in order: CUPS destinations, then "Save as PDF". Read once and
// again after RefreshPrinters.
std::vector<PrinterEntry> PrinterList();
void RefreshPrinters();
// By name, letter case ignored, with its papers.
bool FindPrinter(std::u16string_view name, PrinterEntry& printer);
const PrinterEntry* DefaultPrinter(const std::vector<PrinterEntry>& printers);
const PaperInfo* FindPaper(const PrinterEntry& printer, int id);
// The papers of "Save as PDF" (no margins); its default is A4 under code page 932, else Letter.
std::vector<PaperInfo> BuiltInPapers();
WORD BuiltInDefaultPaper();
// The DMPAPER code of a PWG media name, or of a size within 1 mm of a known
// paper; 0 when unknown.
WORD PaperIdForMedia(const std::string& pwgName, int width, int length);
// The number of a size in a printer's list: the DMPAPER code of a standard size,
// a number of its own for its borderless form, and for any other size one made
// from its measures, so that a size keeps its number whatever the list.
WORD PaperIdForSize(const std::string& pwgName, int width, int length, bool borderless);
// What a person calls the paper of that number: a standard size by its common
// name (Japanese where it differs), another by its measures ("100 × 150 mm");
// a borderless one with " (borderless)".
std::u16string PaperName(WORD id, int width, int length, bool borderless, bool japanese);

// The printer behind an OpenPrinterW handle.
bool PrinterOfHandle(HANDLE handle, PrinterEntry& printer);

// CUPS, used only when its local socket (or a loopback server) is there.
bool CupsReachable();
std::vector<CupsDestination> CupsDestinations();
std::vector<PaperInfo> CupsPapers(const std::string& queue, WORD& defaultPaper);
struct CupsJobOptions {
    int copies = 1;
    bool monochrome = false;
    PaperInfo paper; // the pages' paper; without a media name the queue takes its default
};
// The options of a job as CUPS takes them (name, value): the paper by its name,
// a borderless one by its size without margins.
std::vector<std::pair<std::string, std::string>> CupsOptionsOf(const CupsJobOptions& job);
int CupsPrintFile(const std::string& queue, const std::string& path, const std::string& title,
                  const CupsJobOptions& job);
// A job made before its document is there; 0 when CUPS refuses it.
int CupsCreateJob(const std::string& queue, const std::string& title, const CupsJobOptions& job);
// Sends the file as the only document of a job from CupsCreateJob.
bool CupsSendDocument(const std::string& queue, int job, const std::string& path,
                      const std::string& title);
void CupsCancelJob(const std::string& queue, int job);
// The status text of this thread's last CUPS request.
std::string CupsLastErrorText();
// A queue as the scheduler describes it; `known` is false when it did not answer.
struct CupsQueueState {
    bool known = false;
    bool accepting = true;
    bool stopped = false;
    std::string message; // printer-state-message
    std::string reasons; // printer-state-reasons but "none", joined by ", "
};
CupsQueueState CupsQueueStateOf(const std::string& queue);

} // namespace yplat
