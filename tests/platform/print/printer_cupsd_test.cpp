// Printing to a CUPS queue of the tests' own scheduler (ytest_cupsd.h), whose
// backend keeps each job's document and options.
#include "platform/headless_services.h"
#include "platform/wingdi.h"
#include "platform/wingdi_print.h"
#include "platform/winspool.h"
#include "ytest_cupsd.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace headless = yplat::headless;

class PrivateScheduler : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        cupsd_ = ytest::Cupsd::Get(why);
        Y_REQUIRE(cupsd_ != nullptr, why);
        cupsd_->Use();
        headless::UseRealPrinters();
    }
    void TearDown() override {
        headless::SetSystemPrinters({});
        ytest::Cupsd::Leave();
    }

    // Prints one page to the queue; the job number StartDoc gave (0 when StartDoc
    // or EndDoc failed).
    static int PrintPage(short color, const std::u16string& queue = u"OfficeQueue") {
        DEVMODEW dm{};
        dm.dmSize = sizeof dm;
        dm.dmFields = DM_COLOR;
        dm.dmColor = color;
        HDC dc = CreateDCW(u"WINSPOOL", queue.c_str(), nullptr, &dm);
        EXPECT_NE(dc, nullptr);
        if (!dc) return 0;
        DOCINFOW info{sizeof info, u"Chart", nullptr, nullptr, 0};
        const int job = StartDocW(dc, &info);
        StartPage(dc);
        Rectangle(dc, 100, 100, 600, 400);
        EndPage(dc);
        const bool ended = EndDoc(dc) > 0;
        DeleteDC(dc);
        return job > 0 && ended ? job : 0;
    }
    std::string Output(int job, const char* extension) const {
        return printtest::ReadAll(cupsd_->Output(job, extension).string());
    }

    ytest::Cupsd* cupsd_ = nullptr;
};

TEST_F(PrivateScheduler, StartDocGivesTheSchedulersJobWhichReceivesTheDocument) {
    const int colour = PrintPage(DMCOLOR_COLOR);
    const int grey = PrintPage(DMCOLOR_MONOCHROME);
    ASSERT_GT(colour, 0);
    EXPECT_GT(grey, colour) << "the scheduler may be shared: later, not next";
    for (int job : {colour, grey}) {
        ASSERT_TRUE(cupsd_->WaitForJob(job)) << "job " << job << ": " << cupsd_->ErrorLog();
        EXPECT_EQ(Output(job, ".pdf").rfind("%PDF-", 0), 0u) << job;
    }
    EXPECT_EQ(Output(colour, ".options").find("print-color-mode=monochrome"), std::string::npos);
    EXPECT_NE(Output(grey, ".options").find("print-color-mode=monochrome"), std::string::npos);
}

// Each queue's default DEVMODE names the queue's default medium, whichever
// medium its list starts with.
TEST_F(PrivateScheduler, TheDefaultPaperIsTheQueuesDefaultMedium) {
    const struct {
        std::u16string queue;
        int papers;
        short paper;
    } cases[] = {{u"PdfQueue", 3, DMPAPER_A4}, {u"OfficeQueue", 2, DMPAPER_LETTER}};
    for (const auto& c : cases) {
        std::u16string name = c.queue;
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        auto* wide = reinterpret_cast<LPWSTR>(name.data());
        EXPECT_EQ(DeviceCapabilitiesW(wide, nullptr, DC_PAPERS, nullptr, nullptr), c.papers);
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(wide, &printer, nullptr));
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
    const std::string name = "State" + std::to_string(getpid());
    ASSERT_TRUE(cupsd_->AddQueue(name)) << cupsd_->ErrorLog();
    headless::UseRealPrinters();
    const std::u16string wide(name.begin(), name.end());
    ASSERT_TRUE(cupsd_->SetAccepting(name, false));
    EXPECT_EQ(PrintPage(DMCOLOR_COLOR, wide), 0) << "a queue that rejects jobs";
    EXPECT_EQ(yplat::LastPrintFailure().trouble, yplat::PrintTrouble::kNotAccepting);
    EXPECT_FALSE(yplat::LastPrintFailure().reason.empty()) << "the scheduler's words";
    ASSERT_TRUE(cupsd_->SetAccepting(name, true));
    ASSERT_TRUE(cupsd_->SetStopped(name, true));
    const int job = PrintPage(DMCOLOR_COLOR, wide);
    ASSERT_GT(job, 0);
    EXPECT_EQ(yplat::LastPrintFailure().trouble, yplat::PrintTrouble::kStopped);
    EXPECT_FALSE(ytest::AppearsWithin(cupsd_->Output(job, ".pdf"), std::chrono::milliseconds(300)))
        << "held while the queue is stopped";
    ASSERT_TRUE(cupsd_->SetStopped(name, false));
    EXPECT_TRUE(cupsd_->WaitForJob(job)) << cupsd_->ErrorLog();
    EXPECT_TRUE(cupsd_->RemoveQueue(name));
}

} // namespace
