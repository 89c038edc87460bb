// Printing to CUPS queues of a scheduler the test starts itself: cupsd with its
// configuration, spool and socket in a private folder; a raw queue whose backend
// (a script of the test) keeps each job's document and options, two queues whose
// PPDs offer many sizes in opposite orders, one that rejects jobs and one stopped.
#include "platform/headless_services.h"
#include "platform/print/print_catalog.h"
#include "platform/wingdi.h"
#include "platform/wingdi_print.h"
#include "platform/winspool.h"
#include "ytest_env.h"
#include "ytest_require.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace headless = yplat::headless;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kCupsExec = "/usr/lib/cups/daemon/cups-exec";

void Write(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644)) {
    std::ofstream(path) << text;
    fs::permissions(path, mode);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits (in real time: the scheduler is another process) for a file to be there.
bool AppearsWithin(const fs::path& path, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        std::error_code error;
        if (fs::exists(path, error)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class PrivateScheduler : public ::testing::Test {
protected:
    void SetUp() override {
        Y_REQUIRE(access(kCupsd, X_OK) == 0, "cupsd (package cups-daemon) is not installed");
        Y_REQUIRE(access(kCupsExec, X_OK) == 0, "cups-exec (package cups-daemon) is missing");
        static int started = 0;
        dir_ = ytest::PrivateRoot() / ("cupsd-" + std::to_string(++started));
        fs::create_directories(dir_ / "bin" / "backend");
        fs::create_directories(dir_ / "bin" / "daemon");
        fs::create_directories(dir_ / "bin" / "filter");
        for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out"})
            fs::create_directories(dir_ / sub);
        socket_ = (dir_ / "cups.sock").string();
        Y_REQUIRE(socket_.size() < 100, "private folder too deep for a socket path");
        fs::create_symlink(kCupsExec, dir_ / "bin" / "daemon" / "cups-exec");
        // Mode 0700: the scheduler runs it as its own user, which can reach the folder.
        Write(dir_ / "bin" / "backend" / "capture",
              "#!/bin/sh\n"
              "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
              "out=\"${DEVICE_URI#capture:}\"\n"
              "printf '%s\\n' \"$5\" > \"$out/job-$1.options\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$out/job-$1.tmp\"\n"
              "mv \"$out/job-$1.tmp\" \"$out/job-$1.pdf\"\n",
              fs::perms(0700));
        const std::string d = dir_.string();
        Write(dir_ / "cupsd.conf", "Listen " + socket_ +
                                       "\nLogLevel warn\nBrowsing No\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n"
                                       "</Location>\n");
        Write(dir_ / "cups-files.conf",
              "ServerRoot " + d + "\nServerBin " + d + "/bin\nRequestRoot " + d +
                  "/spool\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nTempDir " + d +
                  "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                  "/log/access_log\nPageLog " + d + "/log/page_log\n");
        const std::string device = "DeviceURI capture:" + d + "/out\nShared No\n";
        Write(dir_ / "printers.conf",
              "<DefaultPrinter Test>\n" + device +
                  "State Idle\nAccepting Yes\n</DefaultPrinter>\n" + "<Printer Sizes>\n" + device +
                  "State Idle\nAccepting Yes\n</Printer>\n" + "<Printer Reversed>\n" + device +
                  "State Idle\nAccepting Yes\n</Printer>\n" + "<Printer Closed>\n" + device +
                  "State Idle\nStateMessage Closed for the night\nAccepting No\n</Printer>\n" +
                  "<Printer Halted>\n" + device +
                  "State Stopped\nStateMessage Out of paper\nAccepting Yes\n</Printer>\n");
        fs::create_directories(dir_ / "ppd");
        Write(dir_ / "ppd" / "Sizes.ppd", Ppd(false));
        Write(dir_ / "ppd" / "Reversed.ppd", Ppd(true));
        const std::string conf = (dir_ / "cupsd.conf").string();
        const std::string files = (dir_ / "cups-files.conf").string();
        char* argv[] = {const_cast<char*>(kCupsd),
                        const_cast<char*>("-f"),
                        const_cast<char*>("-c"),
                        const_cast<char*>(conf.c_str()),
                        const_cast<char*>("-s"),
                        const_cast<char*>(files.c_str()),
                        nullptr};
        ASSERT_EQ(posix_spawn(&pid_, kCupsd, nullptr, nullptr, argv, environ), 0);
        Y_REQUIRE(AppearsWithin(socket_, std::chrono::seconds(10)),
                  "the private cupsd did not start: " + ReadAll(dir_ / "log" / "error_log"));
        cupsSetServer(socket_.c_str());
        headless::UseRealPrinters();
    }
    void TearDown() override {
        headless::SetSystemPrinters({});
        cupsSetServer(nullptr);
        StopScheduler();
    }
    void StopScheduler() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    // A PPD whose sizes are a standard set, a borderless A4, a custom size and a
    // second form of A4 that names the same paper; Letter is the default.
    static std::string Ppd(bool reversed) {
        struct Size {
            const char* name;
            int width, length; // points
            bool borderless;
        };
        std::vector<Size> sizes = {{"Letter", 612, 792, false},       {"A4", 595, 842, false},
                                   {"A4.Borderless", 595, 842, true}, {"A5", 420, 595, false},
                                   {"EnvMonarch", 279, 540, false},   {"w283h425", 283, 425, false},
                                   {"A4.Duplicate", 595, 842, false}};
        if (reversed) std::reverse(sizes.begin(), sizes.end());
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
        std::string region = "*OpenUI *PageRegion: PickOne\n*DefaultPageRegion: Letter\n";
        std::string area = "*DefaultImageableArea: Letter\n";
        std::string dimension = "*DefaultPaperDimension: Letter\n";
        for (const Size& size : sizes) {
            const std::string w = std::to_string(size.width), l = std::to_string(size.length);
            const std::string name = std::string("*PageSize ") + size.name + ": ";
            ppd += name + "\"<</PageSize[" + w + " " + l + "]>>setpagedevice\"\n";
            region += std::string("*PageRegion ") + size.name + ": \"<</PageSize[" + w + " " + l +
                      "]>>setpagedevice\"\n";
            const int margin = size.borderless ? 0 : 18;
            area += std::string("*ImageableArea ") + size.name + ": \"" + std::to_string(margin) +
                    " " + std::to_string(margin) + " " + std::to_string(size.width - margin) + " " +
                    std::to_string(size.length - margin) + "\"\n";
            dimension +=
                std::string("*PaperDimension ") + size.name + ": \"" + w + " " + l + "\"\n";
        }
        return ppd + "*CloseUI: *PageSize\n" + region + "*CloseUI: *PageRegion\n" + area +
               dimension;
    }

    // Prints one page to the queue; the job number StartDoc gave (0 on failure).
    static int PrintPage(short color, const char16_t* queue = u"Test", bool delivered = true) {
        DEVMODEW dm{};
        dm.dmSize = sizeof dm;
        dm.dmFields = DM_COLOR;
        dm.dmColor = color;
        HDC dc = CreateDCW(u"WINSPOOL", queue, nullptr, &dm);
        EXPECT_NE(dc, nullptr);
        if (!dc) return 0;
        DOCINFOW info{sizeof info, u"Chart", nullptr, nullptr, 0};
        const int job = StartDocW(dc, &info);
        StartPage(dc);
        Rectangle(dc, 100, 100, 600, 400);
        EndPage(dc);
        EXPECT_EQ(EndDoc(dc) > 0, delivered);
        DeleteDC(dc);
        return job > 0 ? job : 0;
    }
    // The papers of a queue as its names and numbers, in the list's order.
    static std::vector<std::pair<std::u16string, int>> Papers(const char16_t* queue) {
        std::vector<std::pair<std::u16string, int>> papers;
        const int count = DeviceCapabilitiesW(queue, nullptr, DC_PAPERS, nullptr, nullptr);
        if (count <= 0) return papers;
        std::vector<WCHAR> names(static_cast<size_t>(count) * 64);
        std::vector<WORD> ids(static_cast<size_t>(count));
        DeviceCapabilitiesW(queue, nullptr, DC_PAPERNAMES, names.data(), nullptr);
        DeviceCapabilitiesW(queue, nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()),
                            nullptr);
        for (int i = 0; i < count; ++i)
            papers.emplace_back(std::u16string(names.data() + i * 64), ids[static_cast<size_t>(i)]);
        return papers;
    }
    fs::path Output(int job, const char* ext) const {
        return dir_ / "out" / ("job-" + std::to_string(job) + ext);
    }

    fs::path dir_;
    std::string socket_;
    pid_t pid_ = 0;
};

TEST_F(PrivateScheduler, StartDocGivesTheSchedulersJobWhichReceivesTheDocument) {
    const int colour = PrintPage(DMCOLOR_COLOR);
    const int grey = PrintPage(DMCOLOR_MONOCHROME);
    ASSERT_GT(colour, 0);
    EXPECT_EQ(grey, colour + 1);
    for (int job : {colour, grey}) {
        ASSERT_TRUE(AppearsWithin(Output(job, ".pdf"), std::chrono::seconds(10)))
            << "job " << job << ": " << ReadAll(dir_ / "log" / "error_log");
        EXPECT_EQ(ReadAll(Output(job, ".pdf")).rfind("%PDF-", 0), 0u) << job;
    }
    EXPECT_EQ(ReadAll(Output(colour, ".options")).find("print-color-mode=monochrome"),
              std::string::npos);
    EXPECT_NE(ReadAll(Output(grey, ".options")).find("print-color-mode=monochrome"),
              std::string::npos);
}

TEST_F(PrivateScheduler, PapersAreNamedOnceASizeAndKeepTheirNumbersInAnyOrder) {
    const std::vector<std::pair<std::u16string, int>> sizes = Papers(u"Sizes");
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
    std::vector<std::pair<std::u16string, int>> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    for (const char16_t* queue : {u"Sizes", u"Reversed"}) {
        std::vector<std::pair<std::u16string, int>> papers = Papers(queue);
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
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
}

TEST_F(PrivateScheduler, AQueueThatRejectsJobsSaysWhy) {
    EXPECT_EQ(PrintPage(DMCOLOR_COLOR, u"Closed", false), 0);
    const yplat::PrintFailure failure = yplat::LastPrintFailure();
    EXPECT_EQ(failure.trouble, yplat::PrintTrouble::kNotAccepting);
    EXPECT_EQ(failure.reason, u"Closed for the night");
}

TEST_F(PrivateScheduler, AStoppedPrinterKeepsTheJobAndSaysWhy) {
    const int job = PrintPage(DMCOLOR_COLOR, u"Halted");
    EXPECT_GT(job, 0) << "the job waits in the queue";
    const yplat::PrintFailure failure = yplat::LastPrintFailure();
    EXPECT_EQ(failure.trouble, yplat::PrintTrouble::kStopped);
    EXPECT_EQ(failure.reason, u"Out of paper");
    const int next = PrintPage(DMCOLOR_COLOR);
    EXPECT_GT(next, job);
    EXPECT_EQ(yplat::LastPrintFailure().trouble, yplat::PrintTrouble::kNone)
        << "a job to a working queue clears it";
}

TEST_F(PrivateScheduler, AServerThatWentAwaySaysSo) {
    ASSERT_EQ(Papers(u"Test").empty(), false) << "the queue is listed while the server runs";
    StopScheduler();
    EXPECT_EQ(PrintPage(DMCOLOR_COLOR, u"Test", false), 0);
    EXPECT_EQ(yplat::LastPrintFailure().trouble, yplat::PrintTrouble::kNoServer);
    yplat::RefreshPrinters();
    const std::vector<yplat::PrinterEntry> printers = yplat::PrinterList();
    ASSERT_EQ(printers.size(), 1u) << "only the built-in printer is left";
    EXPECT_TRUE(printers.front().pdf);
    EXPECT_TRUE(printers.front().isDefault);
}

} // namespace
