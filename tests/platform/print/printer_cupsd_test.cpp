// Printing to a CUPS queue of the tests' own scheduler (ytest_cupsd.h), whose
// backend keeps each job's document and options; and to queues of a scheduler
// of the test's own: many paper sizes, a rejecting queue, a stopped printer and
// a server that goes away.
#include "platform/headless_services.h"
#include "platform/print/print_catalog.h"
#include "platform/wingdi.h"
#include "platform/wingdi_print.h"
#include "platform/winspool.h"
#include "ytest_cupsd.h"
#include "ytest_env.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Handed to posix_spawn below, so the scheduler process starts with the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace headless = yplat::headless;

// Base fixture: it joins the scheduler the tests share and offers helpers to print a page and read
// back what arrived. A derived fixture that replaces SetUp without calling this one can use
// PrintPage and Has, but not the helpers that go through cupsd_.
class PrivateScheduler : public ::testing::Test {
protected:
    // The scheduler is put in use before the real printers are turned on. OwnScheduler keeps the
    // same order, setting the server first, so that the listing comes from the intended scheduler.
    void SetUp() override {
        std::string why;
        cupsd_ = ytest::Cupsd::Get(why);
        Y_REQUIRE(cupsd_ != nullptr, why);
        cupsd_->Use();
        headless::UseRealPrinters();
    }
    void TearDown() override {
        // An empty scripted list replaces the real printers before the scheduler is left, so later
        // tests in this process do not go on with its queues.
        headless::SetSystemPrinters({});
        ytest::Cupsd::Leave();
    }

    // Prints one page to the queue; the job number StartDoc gave (0 when StartDoc
    // or EndDoc failed).
    static int PrintPage(short color, const std::u16string& queue = u"OfficeQueue",
                         WORD paper = 0) {
        DEVMODEW dm{};
        dm.dmSize = sizeof dm;
        // dmFields says which members count. With paper 0 the DM_PAPERSIZE bit stays off, so the
        // zero in dmPaperSize is not a request and the queue's default paper applies.
        dm.dmFields = DM_COLOR | (paper ? DM_PAPERSIZE : 0);
        dm.dmColor = color;
        dm.dmPaperSize = static_cast<short>(paper);
        HDC dc = CreateDCW(u"WINSPOOL", queue.c_str(), nullptr, &dm);
        EXPECT_NE(dc, nullptr);
        if (!dc) return 0;
        DOCINFOW info{sizeof info, u"Chart", nullptr, nullptr, 0};
        const int job = StartDocW(dc, &info);
        // The page is drawn whether or not StartDoc gave a job. The outcome is decided once at the
        // end, and the device context is deleted on that path too.
        StartPage(dc);
        Rectangle(dc, 100, 100, 600, 400);
        EndPage(dc);
        // EndDoc reports success with a value above zero. A job number alone is not enough, since
        // handing over the document can still fail here.
        const bool ended = EndDoc(dc) > 0;
        DeleteDC(dc);
        return job > 0 && ended ? job : 0;
    }
    // Reads one of the files kept for a job, chosen by its extension: ".pdf" for the document,
    // ".options" for the options. Call it after WaitForJob, or the file may not be there yet.
    std::string Output(int job, const char* extension) const {
        return printtest::ReadAll(cupsd_->Output(job, extension).string());
    }
    // The job's options as the queue's filters and backend got them.
    std::vector<std::string> Options(int job) const {
        return printtest::Words(Output(job, ".options"));
    }
    // Compares whole words, so "PageSize=A4" is not satisfied by "PageSize=A4.Borderless". The
    // paper tests depend on this.
    static bool Has(const std::vector<std::string>& options, const std::string& option) {
        return std::find(options.begin(), options.end(), option) != options.end();
    }

    // Set in SetUp and not deleted by the fixture. In OwnScheduler it stays null, because that
    // SetUp does not call this one; its tests find their files through dir_ instead.
    ytest::Cupsd* cupsd_ = nullptr;
};

TEST_F(PrivateScheduler, StartDocGivesTheSchedulersJobWhichReceivesTheDocument) {
    // Both jobs are sent before either is waited for, so their numbers can be compared and the
    // loop below can check them in turn.
    const int colour = PrintPage(DMCOLOR_COLOR);
    const int grey = PrintPage(DMCOLOR_MONOCHROME);
    ASSERT_GT(colour, 0);
    EXPECT_GT(grey, colour) << "the scheduler may be shared: later, not next";
    for (int job : {colour, grey}) {
        ASSERT_TRUE(cupsd_->WaitForJob(job)) << "job " << job << ": " << cupsd_->ErrorLog();
        // rfind with start position 0 can match at the very beginning alone, so this tests that
        // the document starts with the PDF signature.
        EXPECT_EQ(Output(job, ".pdf").rfind("%PDF-", 0), 0u) << job;
    }
    // The colour job is the counterpart: it shows that the monochrome option comes from dmColor
    // and is not a setting of the queue.
    EXPECT_EQ(Output(colour, ".options").find("print-color-mode=monochrome"), std::string::npos);
    EXPECT_NE(Output(grey, ".options").find("print-color-mode=monochrome"), std::string::npos);
}

// The job asks for the pages' paper by the queue's name for it, which the
// scheduler turns into the PPD's page size; the default paper is asked for too.
TEST_F(PrivateScheduler, TheJobAsksForThePagesPaper) {
    // Each row checks both steps: the media option the job carried, and the page size it was
    // turned into. Paper 0 makes PrintPage name no paper, so the second row expects the queue's
    // default, Letter.
    const struct {
        WORD paper;
        const char* media;
        const char* pageSize;
    } cases[] = {{DMPAPER_A4, "media=iso_a4_210x297mm", "PageSize=A4"},
                 {0, "media=na_letter_8.5x11in", "PageSize=Letter"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.media);
        const int job = PrintPage(DMCOLOR_COLOR, u"OfficeQueue", c.paper);
        ASSERT_TRUE(cupsd_->WaitForJob(job)) << "job " << job << ": " << cupsd_->ErrorLog();
        const std::vector<std::string> options = Options(job);
        EXPECT_TRUE(Has(options, c.media)) << Output(job, ".options");
        EXPECT_TRUE(Has(options, c.pageSize)) << Output(job, ".options");
    }
}

// Each queue's default DEVMODE names the queue's default medium, whichever
// medium its list starts with.
TEST_F(PrivateScheduler, TheDefaultPaperIsTheQueuesDefaultMedium) {
    // The papers column is the number of sizes the queue must list. The two queues have different
    // defaults, so one fixed answer could not pass both rows.
    const struct {
        std::u16string queue;
        int papers;
        short paper;
    } cases[] = {{u"PdfQueue", 3, DMPAPER_A4}, {u"OfficeQueue", 2, DMPAPER_LETTER}};
    for (const auto& c : cases) {
        // A copy that can be written to, because the spooler calls take a non-const LPWSTR.
        std::u16string name = c.queue;
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        auto* wide = reinterpret_cast<LPWSTR>(name.data());
        EXPECT_EQ(DeviceCapabilitiesW(wide, nullptr, DC_PAPERS, nullptr, nullptr), c.papers);
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(wide, &printer, nullptr));
        // Mode 0 with no output asks for the size in bytes. That size can exceed sizeof(DEVMODEW),
        // since a driver may append data of its own, so the buffer is made from the answer and not
        // from the type.
        const LONG size = DocumentPropertiesW(nullptr, printer, wide, nullptr, nullptr, 0);
        ASSERT_GE(size, static_cast<LONG>(sizeof(DEVMODEW)));
        std::vector<char> buffer(static_cast<std::size_t>(size));
        auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
        EXPECT_EQ(DocumentPropertiesW(nullptr, printer, wide, dm, nullptr, DM_OUT_BUFFER), IDOK);
        EXPECT_EQ(dm->dmPaperSize, c.paper);
        ClosePrinter(printer);
    }
}

// A queue of the test's own rejects jobs, takes them again, and keeps a stopped
// queue's job until it is resumed.
TEST_F(PrivateScheduler, AQueueOfItsOwnChangesStateForThisTestAlone) {
    // The process number keeps the name unique when several test processes use the same scheduler
    // at once.
    const std::string name = "State" + std::to_string(getpid());
    ASSERT_TRUE(cupsd_->AddQueue(name)) << cupsd_->ErrorLog();
    // Called again because the call in SetUp came before this queue existed.
    headless::UseRealPrinters();
    const std::u16string wide(name.begin(), name.end());
    ASSERT_TRUE(cupsd_->SetAccepting(name, false));
    // The rejection must show as job 0, with the cause left in LastPrintFailure. That is read
    // right after the failed print, since a later job can replace it.
    EXPECT_EQ(PrintPage(DMCOLOR_COLOR, wide), 0) << "a queue that rejects jobs";
    EXPECT_EQ(yplat::LastPrintFailure().trouble, yplat::PrintTrouble::kNotAccepting);
    EXPECT_FALSE(yplat::LastPrintFailure().reason.empty()) << "the scheduler's words";
    ASSERT_TRUE(cupsd_->SetAccepting(name, true));
    ASSERT_TRUE(cupsd_->SetStopped(name, true));
    // Stopped is not the same as rejecting: the queue accepts again by now, so a job number comes
    // back while LastPrintFailure still reports kStopped.
    const int job = PrintPage(DMCOLOR_COLOR, wide);
    ASSERT_GT(job, 0);
    EXPECT_EQ(yplat::LastPrintFailure().trouble, yplat::PrintTrouble::kStopped);
    // An absence can be watched for a limited time only, so this waits 300 ms and expects no
    // document. The wait after the resume then shows that the same job was held and not lost.
    EXPECT_FALSE(ytest::AppearsWithin(cupsd_->Output(job, ".pdf"), std::chrono::milliseconds(300)))
        << "held while the queue is stopped";
    ASSERT_TRUE(cupsd_->SetStopped(name, false));
    EXPECT_TRUE(cupsd_->WaitForJob(job)) << cupsd_->ErrorLog();
    EXPECT_TRUE(cupsd_->RemoveQueue(name));
}

// A scheduler of this test's own (the tests' scheduler folder with more queues):
// two whose PPDs offer many sizes in opposite orders, one that rejects jobs and
// one stopped, each with its state message; it can be stopped.
class OwnScheduler : public PrivateScheduler {
protected:
    void SetUp() override {
        // Shared by the tests of this fixture, so each start gets a folder of its own:
        // sizes-cupsd-1, then sizes-cupsd-2 and so on. No test sees the queues or job files of the
        // one before.
        static int started = 0;
        dir_ = ytest::PrivateRoot() / ("sizes-cupsd-" + std::to_string(++started));
        std::string why;
        // The folder has to be written first, because the queues below are appended to its
        // printers.conf.
        Y_REQUIRE(ytest::WriteCupsdFolder(dir_, why), why);
        // The four queues share one device, which puts their job files in the folder "out". The
        // tests look there for job-N.pdf and job-N.options.
        const std::string device = "DeviceURI capture:" + (dir_ / "out").string() + "\nShared No\n";
        // Append mode keeps the configuration already in the file. The stream is a temporary, so
        // it is closed at the end of the statement and the text is on disk before the scheduler
        // starts.
        std::ofstream(dir_ / "printers.conf", std::ios::app)
            << "<Printer Sizes>\n" + device + "State Idle\nAccepting Yes\n</Printer>\n" +
                   "<Printer Reversed>\n" + device + "State Idle\nAccepting Yes\n</Printer>\n" +
                   "<Printer Closed>\n" + device +
                   "State Idle\nStateMessage Closed for the night\nAccepting No\n</Printer>\n" +
                   "<Printer Halted>\n" + device +
                   "State Stopped\nStateMessage Out of paper\nAccepting Yes\n</Printer>\n";
        // CUPS finds a queue's PPD by the queue's name, so the file names must match the Printer
        // entries above. Closed and Halted get none.
        std::ofstream(dir_ / "ppd" / "Sizes.ppd") << Ppd(false);
        std::ofstream(dir_ / "ppd" / "Reversed.ppd") << Ppd(true);
        std::vector<std::string> command = ytest::CupsdCommand(dir_);
        // The pointers lead into the strings of command, which must stay alive and unchanged until
        // posix_spawn returns. The null pointer at the end marks the end of the arguments.
        std::vector<char*> argv;
        for (std::string& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // On success pid_ holds the child, and from then on StopScheduler has something to end.
        ASSERT_EQ(posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        socket_ = ytest::CupsdSocket(dir_).string();
        // The spawn returns before the scheduler is ready. Its socket appearing is the sign that
        // clients can connect, so nothing may ask for printers before this wait is over.
        Y_REQUIRE(ytest::AppearsWithin(socket_, std::chrono::seconds(10)),
                  "the scheduler did not start");
        // CUPS takes a server name that starts with a slash as the path of a local socket.
        cupsSetServer(socket_.c_str());
        headless::UseRealPrinters();
    }
    // The client side is reset first and the process is ended last, so nothing is asked of a
    // scheduler that is already gone. This also works when the test has stopped it before.
    void TearDown() override {
        headless::SetSystemPrinters({});
        ytest::Cupsd::Leave();
        StopScheduler();
    }
    void StopScheduler() {
        // Makes a second call harmless, as when a test stops the scheduler and TearDown does so
        // again. It also keeps kill from getting 0, which would signal the whole process group of
        // the tests.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the child and means that it has really ended when this returns, so a test
        // can count on the server being away.
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    // A PPD whose sizes are a standard set, a borderless A4, a custom size and a
    // second form of A4 that names the same paper; Letter is the default.
    static std::string Ppd(bool reversed) {
        // PPD measures are points, 1/72 inch. A4 as 595 × 842 points is 209.90 × 297.04 mm, so the
        // rounding to whole points is why the paper lookup must accept sizes slightly off the
        // standard.
        struct Size {
            const char* name;
            int width, length; // points
            bool borderless;
        };
        std::vector<Size> sizes = {{"Letter", 612, 792, false},       {"A4", 595, 842, false},
                                   {"A4.Borderless", 595, 842, true}, {"A5", 420, 595, false},
                                   {"EnvMonarch", 279, 540, false},   {"w283h425", 283, 425, false},
                                   {"A4.Duplicate", 595, 842, false}};
        // Changes the order of the entries alone. The default is given by name further down, so it
        // stays Letter in both forms.
        if (reversed) std::reverse(sizes.begin(), sizes.end());
        // The header leaves the PageSize group open for the entries added in the loop. The
        // cupsFilter2 line accepts PDF and names no filter program, so the document reaches the
        // backend as PDF.
        std::string ppd =
            "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
            "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
            "*PCFileName: \"SIZES.PPD\"\n*Manufacturer: \"Test\"\n"
            "*Product: \"(Sizes)\"\n*ModelName: \"Sizes\"\n"
            "*ShortNickName: \"Sizes\"\n*NickName: \"Sizes\"\n"
            "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
            "*ColorDevice: True\n*DefaultColorSpace: RGB\n*FileSystem: False\n"
            "*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
            "*TTRasterizer: Type42\n*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
            "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: Letter\n";
        // PageRegion, ImageableArea and PaperDimension are gathered in strings of their own,
        // because one pass over the sizes fills four sections that must stand one after another in
        // the file.
        std::string region = "*OpenUI *PageRegion: PickOne\n*DefaultPageRegion: Letter\n";
        std::string area = "*DefaultImageableArea: Letter\n";
        std::string dimension = "*DefaultPaperDimension: Letter\n";
        for (const Size& size : sizes) {
            const std::string w = std::to_string(size.width), l = std::to_string(size.length);
            const std::string name = std::string("*PageSize ") + size.name + ": ";
            ppd += name + "\"<</PageSize[" + w + " " + l + "]>>setpagedevice\"\n";
            region += std::string("*PageRegion ") + size.name + ": \"<</PageSize[" + w + " " + l +
                      "]>>setpagedevice\"\n";
            // The margins are what tells the two forms of A4 apart, as their measures are equal.
            // With 18 points (6.35 mm) the area of A4 is "18 18 577 824"; borderless it is "0 0
            // 595 842".
            const int margin = size.borderless ? 0 : 18;
            area += std::string("*ImageableArea ") + size.name + ": \"" + std::to_string(margin) +
                    " " + std::to_string(margin) + " " + std::to_string(size.width - margin) + " " +
                    std::to_string(size.length - margin) + "\"\n";
            dimension +=
                std::string("*PaperDimension ") + size.name + ": \"" + w + " " + l + "\"\n";
        }
        // Closes the PageSize group before the PageRegion group opens. The area and dimension
        // sections stand outside both.
        return ppd + "*CloseUI: *PageSize\n" + region + "*CloseUI: *PageRegion\n" + area +
               dimension;
    }

    // The papers of a queue as its names and numbers, in the list's order.
    static std::vector<std::pair<std::u16string, int>> Papers(const char16_t* queue) {
        std::vector<std::pair<std::u16string, int>> papers;
        const int count = DeviceCapabilitiesW(queue, nullptr, DC_PAPERS, nullptr, nullptr);
        // An unknown queue gives -1, so this check must come before the count is used as a vector
        // size. Callers see an empty list.
        if (count <= 0) return papers;
        // DC_PAPERNAMES fills slots of 64 characters, one for each paper, so name i starts at i *
        // 64. Building the string relies on a terminating zero within the slot.
        std::vector<WCHAR> names(static_cast<size_t>(count) * 64);
        std::vector<WORD> ids(static_cast<size_t>(count));
        DeviceCapabilitiesW(queue, nullptr, DC_PAPERNAMES, names.data(), nullptr);
        // The call has one output type for all its queries. For DC_PAPERS the buffer receives
        // WORDs, hence the cast.
        DeviceCapabilitiesW(queue, nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()),
                            nullptr);
        for (int i = 0; i < count; ++i)
            papers.emplace_back(std::u16string(names.data() + i * 64), ids[static_cast<size_t>(i)]);
        return papers;
    }

    // Root of this scheduler's files: configuration, PPDs and the captured jobs.
    fs::path dir_;
    // Path of the scheduler's socket, used both to wait for its start and to connect to it.
    std::string socket_;
    // The running scheduler, or 0 when there is none to stop.
    pid_t pid_ = 0;
};

TEST_F(OwnScheduler, PapersAreNamedOnceASizeAndKeepTheirNumbersInAnyOrder) {
    // The names in English, whatever locale an earlier test left.
    unsetenv("LC_ALL");
    setenv("LC_CTYPE", "C", 1);
    const std::vector<std::pair<std::u16string, int>> sizes = Papers(u"Sizes");
    // The PPD's w283h425 in hundredths of a millimetre: 283 × 2540 / 72 is 9983.6, rounded to
    // 9984, and 425 × 2540 / 72 is 14993. The measures must match what the catalogue derives from
    // the queue, or the numbers differ.
    const int custom = yplat::PaperIdForSize("", 9984, 14993, false);
    // In the scheduler's order, which the two PPDs' orders do not set.
    const std::vector<std::pair<std::u16string, int>> expected = {
        {u"Letter", DMPAPER_LETTER},
        {u"A4", DMPAPER_A4},
        {u"A4 (borderless)", yplat::PaperIdForSize("iso_a4_210x297mm", 21000, 29700, true)},
        {u"A5", DMPAPER_A5},
        {u"Envelope Monarch", DMPAPER_ENV_MONARCH},
        {u"99.8 × 149.9 mm", custom},
    };
    // The whole lists are compared sorted, since their order is the scheduler's. Six entries are
    // expected from the PPD's seven sizes, because A4.Duplicate must merge with A4.
    std::vector<std::pair<std::u16string, int>> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    for (const char16_t* queue : {u"Sizes", u"Reversed"}) {
        std::vector<std::pair<std::u16string, int>> papers = Papers(queue);
        // Order matters in one place: the borderless form must follow its plain size. The two
        // asserts make sure that A4 was found and has a neighbour before a4[1] is read.
        const auto a4 = std::find(papers.begin(), papers.end(), expected[1]);
        ASSERT_NE(a4, papers.end());
        ASSERT_NE(a4 + 1, papers.end());
        EXPECT_EQ(a4[1], expected[2]) << "the borderless form right after its size";
        std::sort(papers.begin(), papers.end());
        EXPECT_EQ(papers, sorted) << "the same sizes get the same names and numbers";
    }
    yplat::PrinterEntry printer;
    ASSERT_TRUE(yplat::FindPrinter(u"Sizes", printer));
    EXPECT_EQ(printer.defaultPaper, DMPAPER_LETTER) << "the PPD's default";
    std::vector<int> numbers;
    for (const auto& paper : sizes)
        numbers.push_back(paper.second);
    std::sort(numbers.begin(), numbers.end());
    // After sorting, equal numbers would be neighbours, so finding no such pair means that no
    // number is used twice.
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
}

// Each paper of the list reaches the queue as its own page size, the borderless
// form and a size of the printer's own among them.
TEST_F(OwnScheduler, EveryPaperReachesTheQueueAsItsPageSize) {
    // The borderless A4 and the printer's own size have no DMPAPER code, so their numbers are
    // computed as the catalogue does it. They must lead back to the PPD's own names for those
    // sizes.
    const struct {
        WORD paper;
        const char* pageSize;
    } cases[] = {
        {DMPAPER_LETTER, "PageSize=Letter"},
        {DMPAPER_A4, "PageSize=A4"},
        {yplat::PaperIdForSize("iso_a4_210x297mm", 21000, 29700, true), "PageSize=A4.Borderless"},
        {DMPAPER_A5, "PageSize=A5"},
        {DMPAPER_ENV_MONARCH, "PageSize=EnvMonarch"},
        {yplat::PaperIdForSize("", 9984, 14993, false), "PageSize=w283h425"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageSize);
        const int job = PrintPage(DMCOLOR_COLOR, u"Sizes", c.paper);
        // Built from dir_ because cupsd_ is null in this fixture.
        const fs::path done = dir_ / "out" / ("job-" + std::to_string(job) + ".pdf");
        // The job number is tested first, so a failed print ends the test at once and does not
        // wait ten seconds for a file named after job 0.
        ASSERT_TRUE(job > 0 && ytest::AppearsWithin(done, std::chrono::seconds(10)));
        const std::string text = printtest::ReadAll(fs::path(done).replace_extension(".options"));
        EXPECT_TRUE(Has(printtest::Words(text), c.pageSize)) << text;
    }
}

TEST_F(OwnScheduler, AQueueThatRejectsJobsSaysWhy) {
    // The queue's StateMessage in printers.conf is the text expected as the reason below.
    EXPECT_EQ(PrintPage(DMCOLOR_COLOR, u"Closed"), 0);
    const yplat::PrintFailure failure = yplat::LastPrintFailure();
    EXPECT_EQ(failure.trouble, yplat::PrintTrouble::kNotAccepting);
    EXPECT_EQ(failure.reason, u"Closed for the night");
}

TEST_F(OwnScheduler, AStoppedPrinterKeepsTheJobAndSaysWhy) {
    const int job = PrintPage(DMCOLOR_COLOR, u"Halted");
    EXPECT_GT(job, 0) << "the job waits in the queue";
    // Copied before the next print, which changes what LastPrintFailure returns.
    const yplat::PrintFailure failure = yplat::LastPrintFailure();
    EXPECT_EQ(failure.trouble, yplat::PrintTrouble::kStopped);
    EXPECT_EQ(failure.reason, u"Out of paper");
    // Job numbers are counted across the queues of one scheduler, so a later job on another queue
    // still gets a higher number.
    const int next = PrintPage(DMCOLOR_COLOR, u"Sizes");
    EXPECT_GT(next, job);
    EXPECT_EQ(yplat::LastPrintFailure().trouble, yplat::PrintTrouble::kNone)
        << "a job to a working queue clears it";
}

TEST_F(OwnScheduler, AServerThatWentAwaySaysSo) {
    // Without this check the test could pass with a scheduler that had not listed the queue at
    // all.
    ASSERT_EQ(Papers(u"Sizes").empty(), false) << "the queue is listed while the server runs";
    StopScheduler();
    // PrintPage still expects a device context here, so the missing server has to show when the
    // job is started or ended, not when the queue is opened.
    EXPECT_EQ(PrintPage(DMCOLOR_COLOR, u"Sizes"), 0);
    EXPECT_EQ(yplat::LastPrintFailure().trouble, yplat::PrintTrouble::kNoServer);
    // The list was read while the server ran, so it is read anew before it is checked.
    yplat::RefreshPrinters();
    const std::vector<yplat::PrinterEntry> printers = yplat::PrinterList();
    // An assert and not an expectation, because front() on an empty list would be undefined.
    ASSERT_EQ(printers.size(), 1u) << "only the built-in printer is left";
    EXPECT_TRUE(printers.front().pdf);
    EXPECT_TRUE(printers.front().isDefault);
}

} // namespace
