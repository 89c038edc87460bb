// A CUPS scheduler of the tests' own: its configuration, spool, logs and socket
// in one folder, touching no other server, with queues whose backend keeps
// each job's document, options and title in the folder's out/.
// tools/test starts one for the whole run (the program ytest_cupsd) and names
// its folder in Y_TEST_CUPSD; a test process without it starts its own.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace ytest {

// A PDF-like queue: an envelope first in its paper list, A4 its default.
inline constexpr char kCupsPdfQueue[] = "PdfQueue";
// A queue whose PPD offers A4 and Letter, Letter its default.
inline constexpr char kCupsOfficeQueue[] = "OfficeQueue";
// Queues whose filters lay each page on the job's paper, as a printer's queue
// does, shrinking a page larger than the paper; A4, Letter and A5 with margins
// of 1/4 inch, Letter or A4 their default.
inline constexpr char kCupsFitLetterQueue[] = "FitLetterQueue";
inline constexpr char kCupsFitA4Queue[] = "FitA4Queue";
// A queue that keeps the document as sent: A4 with margins of 10, 25, 40 and
// 15 mm (left, top, right, bottom), its default, and labels of 62 x 100 and
// 50 x 30 mm without margins.
inline constexpr char kCupsLabelQueue[] = "LabelQueue";
inline constexpr char kCupsdVariable[] = "Y_TEST_CUPSD";

// Whether CUPS's PDF filter, which the fitting queues need, is installed.
bool HaveFitToPaperFilter();

// Writes the scheduler's folder afresh; false with the reason.
bool WriteCupsdFolder(const std::filesystem::path& dir, std::string& why);
// The command that runs the scheduler of the folder in the foreground.
std::vector<std::string> CupsdCommand(const std::filesystem::path& dir);
std::filesystem::path CupsdSocket(const std::filesystem::path& dir);
// Waits (in real time: the scheduler is another process) for a file to be there.
bool AppearsWithin(const std::filesystem::path& path, std::chrono::milliseconds limit);

class Cupsd {
public:
    // The run's scheduler, else one started in this process's private folder
    // (stopped when the process ends); null, with the reason, when there is none.
    static Cupsd* Get(std::string& why);
    ~Cupsd();
    Cupsd(const Cupsd&) = delete;
    Cupsd& operator=(const Cupsd&) = delete;

    // Points libcups, and so the platform's printers, at this scheduler.
    void Use() const;
    // Back to the default server of libcups.
    static void Leave();
    const std::filesystem::path& Folder() const { return dir_; }
    // A job's document (".pdf") or options (".options") as the backend wrote them.
    std::filesystem::path Output(int job, const char* extension) const;
    // Waits up to 10 seconds for the job's document; false when it did not come.
    bool WaitForJob(int job) const;
    // The job of that title once its document is there (waits up to 10 seconds); 0 when none.
    int FindJob(const std::string& title) const;
    std::string ErrorLog() const;

    // A queue of the test's own, like the Office queue: for a test that changes a
    // queue's state, which the run's other tests must not see. False on failure.
    bool AddQueue(const std::string& name) const;
    bool RemoveQueue(const std::string& name) const;
    // Accepting or rejecting jobs; a stopped queue keeps its jobs unprinted.
    bool SetAccepting(const std::string& queue, bool accepting) const;
    bool SetStopped(const std::string& queue, bool stopped) const;

private:
    Cupsd() = default;
    bool Start(std::string& why);

    std::filesystem::path dir_;
    int pid_ = 0;
};

} // namespace ytest
