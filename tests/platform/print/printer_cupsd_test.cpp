// Printing to a CUPS queue of a scheduler the test starts itself: cupsd with its
// configuration, spool and socket in a private folder, and one raw queue whose
// backend (a script of the test) keeps each job's document and options.
#include "platform/headless_services.h"
#include "platform/wingdi.h"
#include "platform/wingdi_print.h"
#include "platform/winspool.h"
#include "ytest_env.h"
#include "ytest_require.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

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
        dir_ = ytest::PrivateRoot() / ("cupsd-" + std::to_string(getpid()));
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
        Write(dir_ / "printers.conf", "<DefaultPrinter Test>\nInfo Test\nDeviceURI capture:" + d +
                                          "/out\nState Idle\nAccepting Yes\nShared No\n"
                                          "</DefaultPrinter>\n");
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
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }

    // Prints one page to the queue; the job number StartDoc gave (0 on failure).
    static int PrintPage(short color) {
        DEVMODEW dm{};
        dm.dmSize = sizeof dm;
        dm.dmFields = DM_COLOR;
        dm.dmColor = color;
        HDC dc = CreateDCW(u"WINSPOOL", u"Test", nullptr, &dm);
        EXPECT_NE(dc, nullptr);
        if (!dc) return 0;
        DOCINFOW info{sizeof info, u"Chart", nullptr, nullptr, 0};
        const int job = StartDocW(dc, &info);
        StartPage(dc);
        Rectangle(dc, 100, 100, 600, 400);
        EndPage(dc);
        EXPECT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        return job > 0 ? job : 0;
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

} // namespace
