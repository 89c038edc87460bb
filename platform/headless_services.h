// Test seams of the platform services: scripted file-dialog answers, a view of
// the clipboard, and a printer list that replaces the system's.
#pragma once

#include "platform/dialogs/dlg_providers.h"
#include "platform/print/print_catalog.h"
#include "platform/winclip.h"

#include <string>
#include <vector>

namespace yplat::headless {

// ---- File dialogs. Pushing an answer selects the scripted dialogs for the
// rest of the process; an empty queue answers cancel.
struct ScriptedFileAnswer {
    bool cancel = false;
    std::vector<std::string> paths; // UTF-8; none (without cancel) fails the dialog
    int filterIndex = 0;            // 0 keeps the index the caller passed
};
void UseScriptedFileDialogs();
void PushFileDialogAnswer(ScriptedFileAnswer answer);
void PushFileDialogChoice(const std::string& path, int filterIndex = 0);
void PushFileDialogCancel();
void ClearFileDialogAnswers();
size_t PendingFileDialogAnswers();
// What the last scripted dialog was asked, as the desktop providers would see it.
FileDialogRequest LastFileDialogRequest();
int FileDialogRuns();

// ---- Clipboard.
// The program's own formats and bytes (synthesized texts left out); empty while
// another program's content is current.
std::vector<ClipboardItem> ClipboardContents();
// Closes and empties the clipboard and drops the provider; registered names stay.
void ResetClipboard();

// ---- Printers. Replaces the CUPS destinations ("Save as PDF" is still added).
struct FakePrinter {
    std::string name;
    bool isDefault = false;
    bool color = true;
    std::vector<PaperInfo> papers; // empty: the built-in list
    WORD defaultPaper = 0;         // 0: the first paper
};
void SetSystemPrinters(std::vector<FakePrinter> printers);
void UseRealPrinters();

} // namespace yplat::headless
