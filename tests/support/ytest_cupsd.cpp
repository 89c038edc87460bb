/*
 * Runs a private CUPS scheduler for printing tests. It writes a folder with the configuration, the
 * queues and a backend that saves jobs as files, starts cupsd on a socket in that folder, and
 * reads what the jobs leave in its out directory. Cupsd::Get gives the process one instance, which
 * either joins the scheduler named by an environment variable or starts its own. Use points the
 * CUPS client functions at it and Leave undoes that, while the administrative calls open their own
 * connection. A job counts as done when its PDF appears.
 */
#include "ytest_cupsd.h"

#include "ytest_env.h"

#include <cups/cups.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// posix_spawn wants the environment passed to it, and POSIX leaves the declaration of environ to
// the program.
extern char** environ;

namespace ytest {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kCupsExec = "/usr/lib/cups/daemon/cups-exec";
// Room for the socket's name in a sockaddr_un.
constexpr std::size_t kMaxSocketPath = 100;

// One paper of a PPD: the keyword is what options and jobs use, the text is the label for people.
struct PageSize {
    const char* keyword;
    const char* text;
    int width; // points
    int length;
    // Margins of the size's own, in points, beside the queue's.
    double left = 0, top = 0, right = 0, bottom = 0;
};

constexpr PageSize kMonarch{"EnvMonarch", "Envelope Monarch", 279, 540};
// Sizes are in whole points, as PPDs commonly give them: 210 x 297 mm is 595.28 x 841.89 points,
// kept as 595 x 842.
constexpr PageSize kA4{"A4", "A4", 595, 842};
constexpr PageSize kLetter{"Letter", "Letter", 612, 792};
constexpr PageSize kA5{"A5", "A5", 420, 595};
// An inch is 72 points or 25.4 mm, so 10 mm come to about 28.35 points.
constexpr double kPointsPerMm = 72 / 25.4;
// The margins are 10 mm left, 25 top, 40 right and 15 bottom. As no two are equal, a swapped or
// mirrored edge shows in the result.
constexpr PageSize kUnequalA4{"A4",
                              "A4",
                              595,
                              842,
                              10 * kPointsPerMm,
                              25 * kPointsPerMm,
                              40 * kPointsPerMm,
                              15 * kPointsPerMm};
// The keyword spells the size in points: 62 mm is 175.7 and 100 mm is 283.5, kept as 176 and 283.
constexpr PageSize kLabel62x100{"w176h283", "62 x 100 mm", 176, 283};
constexpr PageSize kLabel50x30{"w142h85", "50 x 30 mm", 142, 85};

// The filters of a queue: the document as it came, or CUPS's PDF filter, which
// lays each page on the job's paper as a printer's queue does (a page larger
// than the paper shrunk to fit its printable area).
constexpr const char* kPassThrough = "*cupsFilter: \"application/pdf 0 -\"\n";
// The queue takes application/vnd.cups-pdf, the type that pdftopdf produces, so the scheduler has
// to run that filter first. The dash says that no further program follows.
constexpr const char* kFitToPaper =
    "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n";
constexpr const char* kPdfFilter = "/usr/lib/cups/filter/pdftopdf";

bool Write(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644)) {
    // The unnamed stream is closed, and so flushed, at the end of this statement, before the mode
    // and the size are looked at.
    std::ofstream(path) << text;
    std::error_code error;
    fs::permissions(path, mode, error);
    // The stream's own state is not checked; a short write shows here as a size that differs from
    // the text's.
    return !error && fs::file_size(path, error) == text.size();
}

// Gives an empty string for a file that cannot be opened, just as for an empty one.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A PPD with the sizes in their order, each with margins of `margin` points.
std::string Ppd(const char* model, const std::vector<PageSize>& sizes, const PageSize& fallback,
                const char* filter = kPassThrough, int margin = 0) {
    std::ostringstream p;
    p << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
         "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*PSVersion: \"(3010.000) 0\"\n"
         "*ModelName: \""
      << model << "\"\n*ShortNickName: \"" << model << "\"\n*NickName: \"" << model
      << "\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n"
         "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
         "*TTRasterizer: Type42\n"
      << filter;
    // A PPD lists its papers under PageSize, PageRegion, ImageableArea and PaperDimension. All
    // four are written from the same sizes, so their keywords agree; fallback has to be one of
    // those sizes, since each block names it as the default.
    for (const char* option : {"PageSize", "PageRegion"}) {
        p << "*OpenUI *" << option << ": PickOne\n*OrderDependency: 10 AnySetup *" << option
          << "\n*Default" << option << ": " << fallback.keyword << "\n";
        for (const PageSize& s : sizes)
            p << "*" << option << " " << s.keyword << "/" << s.text << ": \"<</PageSize[" << s.width
              << " " << s.length << "]>>setpagedevice\"\n";
        p << "*CloseUI: *" << option << "\n";
    }
    p << "*DefaultImageableArea: " << fallback.keyword << "\n";
    // The area is left, bottom, right and top, measured from the sheet's lower left corner. Letter
    // with a margin of 18 gives 18 18 594 774; the unequal A4 with none gives about 28.3 42.5
    // 481.6 771.1.
    for (const PageSize& s : sizes)
        p << "*ImageableArea " << s.keyword << ": \"" << margin + s.left << " " << margin + s.bottom
          << " " << s.width - margin - s.right << " " << s.length - margin - s.top << "\"\n";
    p << "*DefaultPaperDimension: " << fallback.keyword << "\n";
    for (const PageSize& s : sizes)
        p << "*PaperDimension " << s.keyword << ": \"" << s.width << " " << s.length << "\"\n";
    return p.str();
}

// One section of printers.conf. The output folder travels in the device URI after "capture:",
// which the backend strips off to learn where to write. Give isDefault to one queue, the one for
// jobs that name none.
std::string Queue(const char* name, const std::string& out, bool isDefault) {
    const std::string tag = isDefault ? "DefaultPrinter" : "Printer";
    return "<" + tag + " " + name + ">\nInfo " + name + "\nDeviceURI capture:" + out +
           "\nState Idle\nAccepting Yes\nShared No\n</" + tag + ">\n";
}

// The backend lists its device when run without arguments. For a job it gets the id as $1, the
// title as $3, the options as $5 and perhaps a file as $6, else the document on standard input. It
// writes options and title first, then the document under a .tmp name that it renames to .pdf, so
// a .pdf that exists is complete.
bool WriteConfiguration(const fs::path& dir) {
    // The directories and logs named in cups-files.conf all lie below this folder, in place of the
    // system's. The folders must exist before, as Write makes none, and the chain stops at the
    // first file that fails.
    const std::string d = dir.string();
    const std::string socket = CupsdSocket(dir).string();
    // Mode 0700: the scheduler runs it as its own user, which can reach the folder.
    return Write(dir / "bin" / "backend" / "capture",
                 "#!/bin/sh\n"
                 "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
                 "out=\"${DEVICE_URI#capture:}\"\n"
                 "printf '%s\\n' \"$5\" > \"$out/job-$1.options\"\n"
                 "printf '%s' \"$3\" > \"$out/job-$1.title\"\n"
                 "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$out/job-$1.tmp\"\n"
                 "mv \"$out/job-$1.tmp\" \"$out/job-$1.pdf\"\n",
                 fs::perms(0700)) &&
           Write(dir / "cupsd.conf", "Listen " + socket +
                                         "\nLogLevel warn\nBrowsing No\nMaxJobs 0\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n"
                                         "</Location>\n"
                                         // Any user may add queues and change their state.
                                         "<Policy default>\n  <Limit All>\n"
                                         "    Order deny,allow\n  </Limit>\n</Policy>\n") &&
           Write(dir / "cups-files.conf",
                 "ServerRoot " + d + "\nServerBin " + d + "/bin\nRequestRoot " + d +
                     "/spool\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nTempDir " + d +
                     "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                     "/log/access_log\nPageLog " + d + "/log/page_log\n") &&
           Write(dir / "ppd" / (std::string(kCupsPdfQueue) + ".ppd"),
                 Ppd("Test PDF", {kMonarch, kA4, kLetter}, kA4)) &&
           Write(dir / "ppd" / (std::string(kCupsOfficeQueue) + ".ppd"),
                 Ppd("Test Office", {kA4, kLetter}, kLetter)) &&
           Write(dir / "ppd" / (std::string(kCupsFitLetterQueue) + ".ppd"),
                 Ppd("Test Fit Letter", {kA4, kLetter, kA5}, kLetter, kFitToPaper, 18)) &&
           Write(dir / "ppd" / (std::string(kCupsFitA4Queue) + ".ppd"),
                 Ppd("Test Fit A4", {kA4, kLetter, kA5}, kA4, kFitToPaper, 18)) &&
           Write(dir / "ppd" / (std::string(kCupsLabelQueue) + ".ppd"),
                 Ppd("Test Label", {kUnequalA4, kLabel62x100, kLabel50x30}, kUnequalA4)) &&
           Write(dir / "printers.conf", Queue(kCupsPdfQueue, d + "/out", true) +
                                            Queue(kCupsOfficeQueue, d + "/out", false) +
                                            Queue(kCupsFitLetterQueue, d + "/out", false) +
                                            Queue(kCupsFitA4Queue, d + "/out", false) +
                                            Queue(kCupsLabelQueue, d + "/out", false));
}

// An administrative request on a queue, its operation attributes in place.
ipp_t* QueueRequest(ipp_op_t operation, const std::string& queue) {
    // The caller owns the request until it hands it to Send, which uses it up. ippNewRequest has
    // already put in the charset and language, which IPP wants ahead of the printer's URI.
    ipp_t* request = ippNewRequest(operation);
    char uri[1024];
    // Assembling the URI this way escapes characters in the queue's name that a URI cannot hold.
    // The host is a formality, as Send connects through the socket.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Sends the request (with the file, when given) to the folder's scheduler; true
// when it succeeded.
bool Send(const fs::path& dir, ipp_t* request, const char* file = nullptr) {
    // The address is a socket path, so the port of 0 plays no part. The connection attempt gives
    // up after 5000 ms.
    http_t* http = httpConnect2(CupsdSocket(dir).c_str(), 0, nullptr, AF_LOCAL,
                                HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http) {
        // The cupsDo calls below free the request themselves; without a connection they do not
        // run, so it is freed here.
        ippDelete(request);
        return false;
    }
    ippDelete(file ? cupsDoFileRequest(http, request, "/admin/", file)
                   : cupsDoRequest(http, request, "/admin/"));
    // Read before the connection is closed, while it still tells of this request. IPP's successful
    // codes run up to this one, so an answer that some attributes were ignored passes too.
    const bool ok = cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    httpClose(http);
    return ok;
}

// The scheduler a test process started, stopped when the process ends.
std::unique_ptr<Cupsd>& Own() {
    // A local static is destroyed at a normal exit, and that is what stops the scheduler. A
    // process killed by a signal does not get there.
    static std::unique_ptr<Cupsd> own;
    return own;
}

} // namespace

// The two fit queues need this filter. WriteCupsdFolder links it without looking whether it
// exists, so ask here before printing to one of them.
bool HaveFitToPaperFilter() {
    return access(kPdfFilter, X_OK) == 0;
}

// The scheduler's Listen line and the clients both take the path from here, which keeps them in
// step.
fs::path CupsdSocket(const fs::path& dir) {
    return dir / "cups.sock";
}

// Looks before it checks the clock, so a limit of zero still gives one look, which Get relies on.
// The steady clock keeps the wait right when the system's time is changed.
bool AppearsWithin(const fs::path& path, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::error_code error;
        if (fs::exists(path, error)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool WriteCupsdFolder(const fs::path& dir, std::string& why) {
    if (access(kCupsd, X_OK) != 0 || access(kCupsExec, X_OK) != 0) {
        why = "cupsd (package cups-daemon) is not installed";
        return false;
    }
    // A path of 99 characters passes and one of 100 does not. The test comes before the removal
    // below, so a refused folder keeps its contents.
    if (CupsdSocket(dir).string().size() >= kMaxSocketPath) {
        why = "the folder " + dir.string() + " is too deep for a socket path";
        return false;
    }
    std::error_code error;
    // Everything in the folder goes, so dir must be one given over to the scheduler, with none
    // still running on it.
    fs::remove_all(dir, error);
    for (const char* sub : {"bin/backend", "bin/daemon", "bin/filter", "ppd", "spool", "cache",
                            "state", "tmp", "log", "out"})
        fs::create_directories(dir / sub, error);
    // The folder's bin is the scheduler's ServerBin, where it looks for its helper and filters, so
    // the installed ones are linked into it.
    fs::create_symlink(kCupsExec, dir / "bin" / "daemon" / "cups-exec", error);
    if (!error) fs::create_symlink(kPdfFilter, dir / "bin" / "filter" / "pdftopdf", error);
    if (error || !WriteConfiguration(dir)) {
        why = "the scheduler's folder " + dir.string() + " could not be written";
        return false;
    }
    return true;
}

// With -f cupsd stays in the foreground and does not fork away, so the process id that Start gets
// remains the scheduler's and the destructor can stop it.
std::vector<std::string> CupsdCommand(const fs::path& dir) {
    return {kCupsd, "-f",
            "-c",   (dir / "cupsd.conf").string(),
            "-s",   (dir / "cups-files.conf").string()};
}

// The pointer belongs to Own and lasts until the process ends. On failure the result is null, why
// says the reason, and nothing is kept, so the next call tries again.
Cupsd* Cupsd::Get(std::string& why) {
    if (Own()) return Own().get();
    std::unique_ptr<Cupsd> cupsd(new Cupsd);
    const char* shared = std::getenv(kCupsdVariable);
    // A variable that is set but empty counts as unset.
    if (shared && *shared) {
        cupsd->dir_ = shared;
        // A shared scheduler has to be up already: the limit of zero means one look and no wait.
        if (!AppearsWithin(CupsdSocket(cupsd->dir_), std::chrono::milliseconds(0))) {
            why = std::string("the run's scheduler has no socket in ") + shared;
            return nullptr;
        }
    } else {
        cupsd->dir_ = PrivateRoot() / "cupsd";
        if (!cupsd->Start(why)) return nullptr;
    }
    Own() = std::move(cupsd);
    return Own().get();
}

bool Cupsd::Start(std::string& why) {
    if (!WriteCupsdFolder(dir_, why)) return false;
    std::vector<std::string> command = CupsdCommand(dir_);
    // posix_spawn wants writable strings and a null at the end. The pointers lead into command,
    // which must stay unchanged until the call is over.
    std::vector<char*> argv;
    for (std::string& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        why = "cupsd could not be started";
        return false;
    }
    // Stored before the wait: if the socket does not appear, Get drops the object and its
    // destructor can still stop the process.
    pid_ = pid;
    // A successful spawn says no more than that the process exists; the socket shows that cupsd is
    // listening.
    if (!AppearsWithin(CupsdSocket(dir_), std::chrono::seconds(10))) {
        why = "the private cupsd did not start: " + ErrorLog();
        return false;
    }
    return true;
}

Cupsd::~Cupsd() {
    // Nothing was started in this case. kill with 0 or a negative id would also reach a whole
    // group of processes.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting collects the ended child and makes sure that the scheduler is done with the folder.
    waitpid(pid_, &status, 0);
}

// CUPS takes a server name that begins with a slash as a socket path. It keeps the setting per
// thread, so call this on the thread that prints.
void Cupsd::Use() const {
    cupsSetServer(CupsdSocket(dir_).c_str());
}

// A null name brings back the server that CUPS would choose by itself.
void Cupsd::Leave() {
    cupsSetServer(nullptr);
}

// The extension includes its dot: job 12 with ".pdf" gives out/job-12.pdf, the name the backend
// uses.
fs::path Cupsd::Output(int job, const char* extension) const {
    return dir_ / "out" / ("job-" + std::to_string(job) + extension);
}

// Job ids start at 1, so the 0 of a failed submission returns false at once instead of after ten
// seconds.
bool Cupsd::WaitForJob(int job) const {
    return job > 0 && AppearsWithin(Output(job, ".pdf"), std::chrono::seconds(10));
}

// Finds a job by its title when the caller was not told the id; 0 means not found. Titles are
// compared whole, and with two equal ones the folder's listing decides, so give each job its own.
int Cupsd::FindJob(const std::string& title) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "out", error)) {
            if (entry.path().extension() != ".title" || ReadAll(entry.path()) != title) continue;
            // The stem of job-12.title is job-12; skipping the four characters of "job-" leaves
            // 12.
            const int job = std::atoi(entry.path().stem().string().c_str() + 4);
            // The title is written before the document, so a match may come early. This wait has
            // its own ten seconds, and the search can therefore last longer than its limit.
            if (WaitForJob(job)) return job;
        }
        if (std::chrono::steady_clock::now() >= until) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Adds a queue with the office queue's PPD, so its default paper is Letter. The same operation on
// a name that exists changes that queue.
bool Cupsd::AddQueue(const std::string& name) const {
    ipp_t* request = QueueRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, name);
    const std::string device = "capture:" + (dir_ / "out").string();
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, device.c_str());
    // A queue added without this and the idle state would start out stopped and refusing jobs.
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    const std::string ppd = (dir_ / "ppd" / (std::string(kCupsOfficeQueue) + ".ppd")).string();
    return Send(dir_, request, ppd.c_str());
}

bool Cupsd::RemoveQueue(const std::string& name) const {
    return Send(dir_, QueueRequest(IPP_OP_CUPS_DELETE_PRINTER, name));
}

// A rejecting queue turns new jobs away, while one stopped by SetStopped still takes them and
// holds them until it is resumed.
bool Cupsd::SetAccepting(const std::string& queue, bool accepting) const {
    return Send(dir_,
                QueueRequest(accepting ? IPP_OP_CUPS_ACCEPT_JOBS : IPP_OP_CUPS_REJECT_JOBS, queue));
}

bool Cupsd::SetStopped(const std::string& queue, bool stopped) const {
    return Send(dir_, QueueRequest(stopped ? IPP_OP_PAUSE_PRINTER : IPP_OP_RESUME_PRINTER, queue));
}

// Empty as long as the scheduler has written no log, so a text built from it may end without a
// reason.
std::string Cupsd::ErrorLog() const {
    return ReadAll(dir_ / "log" / "error_log");
}

} // namespace ytest
