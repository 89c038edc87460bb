/*
 * Delivers a finished PDF, either to a CUPS queue as a job or, for the PDF printer, to a file the
 * caller names or the user picks. OpenPrintJob can obtain a job number first, which SubmitPrintJob
 * then delivers under or CancelPrintJob withdraws. SubmitPrintJob takes over the file at pdfPath:
 * it is moved or deleted on success and on failure alike. Failures show as a job number of 0 with
 * the last error set; for CUPS queues a per-thread PrintFailure adds the reason, and both opening
 * and submitting reset it.
 */
#include "platform/codepage/textconv.h"
#include "platform/commdlg.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/utf.h"
#include "platform/print/print_catalog.h"
#include "platform/winfile.h"
#include "platform/winspool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace yplat {
namespace {

// Numbers for jobs of the PDF printer, which has no queue to give them. Incrementing before use
// makes the first one 1, as 0 means failure.
std::atomic<int> g_pdfJobs{0};
// Kept per thread, so LastPrintFailure must be called on the thread that opened or submitted the
// job.
thread_local PrintFailure t_failure;

// Why a job of a CUPS queue was refused (delivered false) or, delivered, is
// Deletes the file; errno stays that of the failure before.
void RemoveKeepingError(const std::string& path) {
    // unlink may set errno itself, while SubmitPrintJob later builds its error from the value the
    // failed step left.
    const int error = errno;
    unlink(path.c_str());
    errno = error;
}

// held; the status of the failed request is read before the queue is asked.
PrintFailure FailureOf(const PrinterEntry& printer, bool delivered) {
    if (!CupsReachable()) return {PrintTrouble::kNoServer, {}};
    const std::string status = CupsLastErrorText();
    const CupsQueueState state = CupsQueueStateOf(printer.queue);
    // The printer's own message is preferred; the reason keywords stand in when it is empty.
    const std::string& said = !state.message.empty() ? state.message : state.reasons;
    if (!state.known) return {PrintTrouble::kNoServer, Utf8ToUtf16(delivered ? "" : status)};
    // Tested before delivered, because a job that reached a stopped queue is held there and the
    // caller should learn of it.
    if (state.stopped) return {PrintTrouble::kStopped, Utf8ToUtf16(said)};
    if (delivered) return {};
    if (!state.accepting)
        return {PrintTrouble::kNotAccepting, Utf8ToUtf16(said.empty() ? status : said)};
    return {PrintTrouble::kRefused, Utf8ToUtf16(status)};
}

std::string NativePath(const std::u16string& path) {
    std::string native = Utf16ToUtf8(path);
    // Replacing single bytes after the conversion is sound, as no byte of a multi-byte UTF-8
    // character equals a backslash.
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool CopyFile(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    char buffer[65536];
    while (ok) {
        const ssize_t count = read(in, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        // write may take fewer bytes than asked, so the rest is sent from where it stopped; an
        // interrupted call is repeated.
        for (ssize_t done = 0; ok && done < count;) {
            const ssize_t written = write(out, buffer + done, static_cast<size_t>(count - done));
            if (written < 0 && errno == EINTR) continue;
            ok = written > 0;
            done += written > 0 ? written : 0;
        }
    }
    close(in);
    // Some file systems report a failed write only on close, so its result counts too.
    if (out >= 0 && close(out) != 0) ok = false;
    if (!ok && out >= 0) RemoveKeepingError(to);
    return ok;
}

// The file the path leads to, its symbolic links followed.
std::string FinalPath(const std::string& path) {
    const std::u16string wide = Utf8ToUtf16(path);
    std::u16string final(4096, u'\0');
    const DWORD n = YKernel_FinalPath(reinterpret_cast<LPCWSTR>(wide.c_str()),
                                      reinterpret_cast<LPWSTR>(final.data()), 4096);
    // 0 or a length that does not fit the buffer means no usable answer, and the path is used as
    // given.
    if (n == 0 || n >= final.size()) return path;
    final.resize(n);
    return Utf16ToUtf8(final);
}

// Moves the file to what the path leads to; from another file system it is
// copied beside the destination first, so that a failure leaves an old file whole.
bool MoveFile(const std::string& from, const std::string& path) {
    // Renaming onto a symbolic link would replace the link itself, so its target is found first.
    const std::string to = FinalPath(path);
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    // EXDEV means another file system, which a copy can solve; other errors go straight back to
    // the caller in errno.
    if (errno != EXDEV) return false;
    // A name of its own beside the destination, short whatever the destination's.
    const std::string part =
        to.substr(0, to.rfind('/') + 1) + ".~" + std::to_string(getpid()) + ".part";
    // The copy lies in the destination's folder, so the rename below stays within one file system
    // and replaces the old file in one step.
    if (!CopyFile(from, part)) return false;
    if (std::rename(part.c_str(), to.c_str()) != 0) {
        RemoveKeepingError(part);
        return false;
    }
    // The source goes only after the new file is in place.
    unlink(from.c_str());
    return true;
}

// A file name made from the document name: no folder separators or controls.
std::u16string ProposedName(const std::u16string& documentName) {
    // "a/b:c" becomes "a_b_c.pdf", and an empty name "document.pdf".
    std::u16string name;
    for (char16_t c : documentName)
        name += (c < 0x20 || c == u'/' || c == u'\\' || c == u':') ? u'_' : c;
    if (name.empty()) name = u"document";
    return name + u".pdf";
}

bool AskOutputFile(const std::u16string& documentName, std::u16string& path) {
    static const char16_t kFilter[] = u"PDF (*.pdf)\0*.pdf\0\0";
    std::u16string buffer = ProposedName(documentName);
    // The dialog writes its answer over the proposed name, so the buffer needs room for a full
    // path and the terminator.
    buffer.resize(std::max<size_t>(buffer.size() + 1, 1024), u'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = kPdfPrinterName;
    ofn.lpstrDefExt = u"pdf";
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&ofn)) return false;
    // Assigning from c_str() stops at the first zero and drops the unused rest of the buffer.
    path = buffer.c_str();
    return !path.empty();
}

// The request as the printer's queue takes it: the paper by the queue's own name.
CupsJobOptions JobOptions(const PrinterEntry& printer, const PrintRequest& request) {
    CupsJobOptions options{request.copies, request.monochrome, {}};
    // With no paper requested, or one the printer lacks, options.paper stays empty and
    // CupsOptionsOf sends no media option.
    if (const PaperInfo* paper = request.paper ? FindPaper(printer, request.paper) : nullptr)
        options.paper = *paper;
    return options;
}

} // namespace

PrintFailure LastPrintFailure() {
    return t_failure;
}

int OpenPrintJob(LPCWSTR printerName, LPCWSTR documentName, const PrintRequest& request) {
    t_failure = {};
    PrinterEntry printer;
    if (!printerName || !FindPrinter(printerName, printer)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return 0;
    }
    // Nothing is created for the PDF printer yet; the number is merely reserved.
    if (printer.pdf) return ++g_pdfJobs;
    const int job = CupsCreateJob(printer.queue, Utf16ToUtf8(WideOrEmpty(documentName)),
                                  JobOptions(printer, request));
    if (job <= 0) {
        t_failure = FailureOf(printer, false);
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return job;
}

void CancelPrintJob(LPCWSTR printerName, int job) {
    PrinterEntry printer;
    // A PDF printer's number means nothing to CUPS and must not be passed on, as it could equal a
    // real job's.
    if (printerName && FindPrinter(printerName, printer) && !printer.pdf)
        CupsCancelJob(printer.queue, job);
}

// A positive job is one already opened and receives the document; 0 or less has the file printed
// as a new job.
int SubmitPrintJob(const std::string& pdfPath, LPCWSTR printerName, LPCWSTR documentName,
                   LPCWSTR outputFile, const PrintRequest& request, int job) {
    t_failure = {};
    PrinterEntry printer;
    if (!printerName || !FindPrinter(printerName, printer)) {
        unlink(pdfPath.c_str());
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return 0;
    }
    const std::u16string document = WideOrEmpty(documentName);
    if (!printer.pdf) {
        const std::string title = Utf16ToUtf8(document);
        if (job > 0 && !CupsSendDocument(printer.queue, job, pdfPath, title)) {
            // The reason is read before the cancel, whose own request would replace the last CUPS
            // error.
            t_failure = FailureOf(printer, false);
            CupsCancelJob(printer.queue, job);
            job = 0;
        } else {
            if (job <= 0)
                job = CupsPrintFile(printer.queue, pdfPath, title, JobOptions(printer, request));
            // Asked after success too, since a delivered job may be held by a stopped queue; the
            // job number is still returned.
            t_failure = FailureOf(printer, job > 0);
        }
        unlink(pdfPath.c_str());
        if (job <= 0) SetLastError(ERROR_INVALID_HANDLE);
        return job > 0 ? job : 0;
    }
    std::u16string target = WideOrEmpty(outputFile);
    // The user is asked only when the caller gave no output file.
    if (target.empty() && !AskOutputFile(document, target)) {
        unlink(pdfPath.c_str());
        SetLastError(ERROR_CANCELLED);
        return 0;
    }
    const std::string native = NativePath(target);
    if (!MoveFile(pdfPath, native)) {
        // Saved before unlink, which may change errno.
        const int error = errno;
        unlink(pdfPath.c_str());
        ykernel::FailPath(error, native);
        return 0;
    }
    // A number reserved by OpenPrintJob is kept; otherwise a new one is taken.
    return job > 0 ? job : ++g_pdfJobs;
}

} // namespace yplat
