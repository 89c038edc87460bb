// A print job and what reaches the preview while it runs: the desktop's resize,
// move and maximise, and the end signals, delivered from inside the page loop
// by the busy pump; and a job a failing page cuts short.
#include "ypreview_fixture.h"

#include "platform/headless.h"
#include "platform/windisplay.h"
#include "window/ymsg.h"
#include "ytest_printer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using previewtest::PreviewTest;
namespace hl = yplat::headless;

constexpr int kJobPages = 6;
constexpr int kMidPage = 2;

// Six pages; `midway` runs once, while page 2 is printed. Each printed page
// notes whether the preview and its printer were still there.
class MidJobBody : public previewtest::SquareBody {
public:
    bool Draw(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job) override {
        if (job->phase != YPrintJob::kPhasePrint)
            return SquareBody::Draw(graphics, dc, printer, job);
        printed.push_back(job->currentPage);
        if (preview) whole = whole && preview->IsVisible() && preview->Printer().IsOpen();
        if (job->currentPage == kMidPage && midway) {
            const std::function<void()> once = std::move(midway);
            midway = nullptr;
            once();
        }
        if (job->currentPage == failAt) return false;
        return SquareBody::Draw(graphics, dc, printer, job);
    }

    YPreview* preview = nullptr;
    std::function<void()> midway;
    std::vector<int> printed;
    bool whole = true;
    int failAt = 0; // a printed page that fails
};

// The owner's answer to a session end: the save question's Cancel or Yes.
class SessionAnswer : public YWinMsgHook {
public:
    LRESULT Filter(YMsg* msg, bool* handled) override {
        if (msg->message != WM_QUERYENDSESSION) return 0;
        ++asked;
        *handled = true;
        return agree ? TRUE : FALSE;
    }
    bool agree = false;
    int asked = 0;
};

class PreviewBusyTest : public PreviewTest {
protected:
    static constexpr int kEndSignals[] = {SIGTERM, SIGHUP};
    void SetUp() override {
        PreviewTest::SetUp();
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &fallback, &inherited_[i]);
        body.pages = kJobPages;
    }
    void TearDown() override {
        if (frame_) frame_->SetMessageHook(nullptr);
        yplat::StopWatchingTerminationSignal();
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &inherited_[i], nullptr);
        PreviewTest::TearDown();
    }
    // The preview opened at zoom "Whole", printing the mid-job body.
    YPreview* Open() {
        YPreview* preview = OpenPreview({100, 100, 899, 699});
        if (!preview) return nullptr;
        preview->job.body = &body;
        body.preview = preview;
        preview->ZoomList().SetCurSel(YPreview::kZoomWhole, false);
        preview->UpdatePageCount();
        Pump();
        return preview;
    }
    // Prints every page to a PDF; its page count.
    int Print(YPreview* preview, const std::string& name) {
        const std::string pdf = PdfPath(name);
        hl::PushFileDialogChoice(pdf);
        body.printed.clear();
        preview->Print();
        return printtest::PageCount(pdf);
    }
    static int FitZoom(YPreview* preview) {
        const YDSize paper = preview->job.PaperSizeMM();
        const YRect inner = preview->PageView().GetInnerRect();
        return YPreview_FitZoom(paper.width, paper.height, inner.right - inner.left + 1,
                                inner.bottom - inner.top + 1, true);
    }
    static bool QuitPosted() {
        MSG m{};
        return PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && m.message == WM_QUIT;
    }

    MidJobBody body;

private:
    struct sigaction inherited_[std::size(kEndSignals)]{};
};

// The job keeps its device context and layout to its last page; the view is
// laid out at the new size once it has ended.
TEST_F(PreviewBusyTest, TheDesktopChangingThePreviewMidJobLeavesTheJobWhole) {
    struct Row {
        const char* name;
        std::function<void(HWND)> change;
        bool resized;
    };
    const Row rows[] = {
        {"a resize",
         [](HWND h) {
             hl::DesktopMoves(h, {100, 100, 1300, 1000});
         },
         true},
        {"a move",
         [](HWND h) {
             hl::DesktopMoves(h, {160, 140, 960, 740});
         },
         false},
        {"a maximise", [](HWND h) { hl::DesktopMaximizes(h); }, true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        YPreview* preview = Open();
        ASSERT_NE(preview, nullptr);
        const int zoomBefore = preview->ZoomBar().Position();
        ASSERT_EQ(zoomBefore, FitZoom(preview));
        body.midway = [&] { row.change(preview->Handle()); };
        EXPECT_EQ(Print(preview, "desktop-" + std::to_string(++n) + ".pdf"), kJobPages);
        EXPECT_EQ(body.printed, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        EXPECT_EQ(preview->StatusBar().ShownGroup(), 1) << preview->StatusBar().Message().CStr();
        EXPECT_EQ(preview->ZoomBar().Position(), FitZoom(preview)) << "laid out afterwards";
        EXPECT_EQ(preview->ZoomBar().Position() != zoomBefore, row.resized);
        CloseForm();
        Pump();
    }
}

// SIGTERM and SIGHUP in the middle of a job wait for its end; then the session
// end is asked, and the owner's refusal leaves the preview open and printing;
// agreed, the program quits.
TEST_F(PreviewBusyTest, AnEndSignalMidJobWaitsForTheJobAndARefusalKeepsThePreview) {
    yplat::WatchTerminationSignal();
    int n = 0;
    for (const int sig : kEndSignals) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGHUP");
        YPreview* preview = Open();
        ASSERT_NE(preview, nullptr);
        SessionAnswer answer;
        frame_->SetMessageHook(&answer);
        body.whole = true;
        body.midway = [sig] { raise(sig); };
        EXPECT_EQ(Print(preview, "signal-" + std::to_string(++n) + ".pdf"), kJobPages);
        EXPECT_EQ(body.printed, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_TRUE(body.whole) << "the preview and its printer stay while the job runs";
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        EXPECT_EQ(answer.asked, 0) << "not asked during the job";
        Pump();
        EXPECT_EQ(answer.asked, 1) << "asked once the loop runs";
        EXPECT_FALSE(QuitPosted());
        EXPECT_TRUE(preview->IsVisible()) << "Cancel leaves the preview as it was";
        EXPECT_FALSE(frame_->IsVisible());
        EXPECT_TRUE(preview->Printer().IsOpen());
        EXPECT_EQ(Print(preview, "again-" + std::to_string(n) + ".pdf"), kJobPages);
        answer.agree = true;
        raise(sig);
        Pump();
        EXPECT_EQ(answer.asked, 2);
        EXPECT_TRUE(QuitPosted()) << "agreed, the program quits";
        frame_->SetMessageHook(nullptr);
        CloseForm();
        Pump();
        yplat::WatchTerminationSignal();
    }
}

// A page that fails ends the job; the status says how far it went.
TEST_F(PreviewBusyTest, AJobCutShortIsSaidWithThePagesPrinted) {
    struct Row {
        int language;
        const char16_t* text;
    };
    const Row rows[] = {
        {kUILanguageEnglish, u"Printed 3 of 6 pages: page 4 could not be printed."},
        {kUILanguageJapanese,
         u"6 ページ中 3 ページを印刷しました: 4 ページ目を印刷できませんでした。"},
    };
    int n = 0;
    for (const Row& row : rows) {
        YSetUILanguage(row.language);
        YPreview* preview = Open();
        ASSERT_NE(preview, nullptr);
        body.midway = [&] { body.failAt = 4; };
        EXPECT_EQ(Print(preview, "short-" + std::to_string(++n) + ".pdf"), 4);
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultNotDrawn);
        EXPECT_EQ(preview->StatusBar().ShownGroup(), 0);
        YStr expected;
        expected.SetWide(row.text, kCharsetSJIS);
        EXPECT_TRUE(YStr::Equals(preview->StatusBar().Message(), expected))
            << preview->StatusBar().Message().CStr();
        body.failAt = 0;
        CloseForm();
        Pump();
    }
}

} // namespace
