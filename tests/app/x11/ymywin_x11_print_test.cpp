// A long print to the tests' own CUPS queue on the X display, with the preview
// resized, moved or (under a window manager) maximised by real input while the
// job runs: the queue's document has every page, each with its page number.
#include "app/ymywin.h"
#include "ytest_app.h"
#include "ytest_cupsd.h"
#include "ytest_display.h"
#include "ytest_printer.h"

#include "foundation/yservices.h"
#include "frames/yprintbody.h"
#include "platform/headless_services.h"
#include "platform/windisplay.h"
#include "platform/winprocess.h"
#include "window/yform.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// The chart: about 300 pages across and down.
constexpr int kPrintColumns = 800;
constexpr int kPrintRows = 1700;
// By page 3 the first page has recorded where the preview stood, and the test asks for more than
// 100 pages, so plenty remain on which a change can be noticed.
constexpr int kActionPage = 3;

YStr PrintStr(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// The root window names a window manager's check window, and that window is
// still there: the server outlives a window manager that has gone.
bool WindowManagerRuns() {
    const std::string check = printtest::Output("xprop -root _NET_SUPPORTING_WM_CHECK");
    const size_t at = check.find("# ");
    if (check.find("window id") == std::string::npos || at == std::string::npos) return false;
    // For a property that reads "... window id # 0x600006", the id starts two characters after the
    // "#" and runs to the next space or newline. With neither after it the length comes out huge,
    // and substr stops at the end of the text.
    const std::string id = check.substr(at + 2, check.find_first_of(" \n", at + 2) - at - 2);
    return std::system(("xwininfo -id " + id + " >/dev/null 2>&1").c_str()) == 0;
}

// The chart's print body; the desktop gets its input while page `kActionPage`
// prints, and each page after notes whether the preview's size or place has
// changed since the job began.
class DesktopMidJob : public YPrintBody {
public:
    DesktopMidJob(YPrintBody* chart, YWin0* preview, std::function<void()> act)
        : chart_(chart), preview_(preview), act_(std::move(act)) {}
    // The rectangle is read before the input is sent, so a change caused on page 3 can be noticed
    // from page 4 on. changedAt keeps the first page that saw a difference and stays 0 if none
    // did. Other phases of the job go straight to the chart's body.
    bool DoPage(YPrintJob* job) override {
        if (job->phase == YPrintJob::kPhasePrint) {
            const YRect r = preview_->GetWindowRect();
            if (job->currentPage == 1) start_ = r;
            if (!changedAt && (r.left != start_.left || r.top != start_.top ||
                               r.right != start_.right || r.bottom != start_.bottom))
                changedAt = job->currentPage;
            if (job->currentPage == kActionPage) act_();
        }
        return chart_->DoPage(job);
    }
    int changedAt = 0;

private:
    // Neither pointer is owned: the chart's body and the preview must outlive this object.
    YPrintBody* chart_;
    YWin0* preview_;
    std::function<void()> act_;
    YRect start_{};
};

// A stitch takes two pixels each way, so the image is 1600 by 3400 pixels. A failed ASSERT leaves
// only this function, so the caller has to test HasFatalFailure itself.
void MakePrintChart(YMyWin& win) {
    YStitch& view = win.stitch;
    ASSERT_TRUE(view.CreateImage(kPrintColumns * 2, kPrintRows * 2, 24));
    view.ImageReplaced(true);
    win.stitch.markTable.Clear();
    win.colorList.Clear();
    win.nextColorNumber = 1;
    ASSERT_TRUE(win.AddColor(0x0000E0, PrintStr("321 Red"), nullptr, false, false));
    YADIB& planes = *view.GetEditImage();
    // i runs over (0,0), (1,0), (0,1) and (1,1), the four pixels of the top left stitch. Both
    // planes have to agree: the colour in one, its entry number 1 in the other.
    for (int i = 0; i < 4; ++i) {
        planes.D()->SetPixel(i % 2, i / 2, 0x0000E0);
        planes.A()->SetPixel(i % 2, i / 2, 1);
    }
    win.RefreshAfterLoad(false, true, false);
    view.RefreshView(false);
}

// The page numbers "<page> / <count>" the document holds, in order.
std::vector<int> PrintedNumbers(const std::string& pdf, int count) {
    const std::regex number("([0-9]+) / " + std::to_string(count));
    std::vector<int> pages;
    std::smatch m;
    // regex_match wants the whole line: with a count of 300, "12 / 300" gives 12, while a line
    // with more text around the numbers is passed over.
    for (const std::string& line : printtest::Lines(printtest::Output("pdftotext '" + pdf + "' -")))
        if (std::regex_match(line, m, number)) pages.push_back(std::stoi(m[1].str()));
    return pages;
}

TEST(YMyWinX11PrintTest, ALongJobArrivesWholeWhenTheDesktopChangesThePreviewMidJob) {
    Y_REQUIRE_DISPLAY();
    Y_REQUIRE(std::system("command -v xdotool >/dev/null") == 0, "xdotool is not installed");
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    std::string why;
    ytest::Cupsd* cupsd = ytest::Cupsd::Get(why);
    Y_REQUIRE(cupsd != nullptr, why);
    cupsd->Use();
    yplat::headless::UseRealPrinters();
    ytest::AppSession session;
    ASSERT_TRUE(session.Ready());
    YSetUILanguage(kUILanguageEnglish);
    YMyWin::SetProgramFolder(PrintStr((ytest::ProgramDir().string() + "/").c_str()));
    YForm<YMyWin> form;
    ASSERT_TRUE(form.Create(nullptr, 0));
    YMyWin* win = form.Get();
    win->Show();
    ASSERT_TRUE(ytest::Settle());
    MakePrintChart(*win);
    if (HasFatalFailure()) return;

    const bool managed = WindowManagerRuns();
    struct Row {
        const char* name;
        std::string (*input)(const std::string& id);
        bool needsManager;
    };
    const Row rows[] = {
        {"a resize", [](const std::string& id) { return "xdotool windowsize " + id + " 1300 950"; },
         false},
        {"a move", [](const std::string& id) { return "xdotool windowmove " + id + " 150 120"; },
         false},
        // The window manager's window menu (Alt+Space), its Maximize item.
        {"a maximise",
         [](const std::string& id) {
             // --sync waits until the window is active, so that the keys reach the preview, and &&
             // drops them if the activation fails.
             return "xdotool windowactivate --sync " + id +
                    " && xdotool key --delay 150 alt+space x";
         },
         true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.needsManager && !managed) continue;
        win->DoCommand(YMyWin::kCmdPreview);
        ASSERT_TRUE(ytest::Settle());
        YPreviewQXE* preview = win->previewHolder.Get();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->IsVisible());
        const int pages = preview->job.pageCount;
        ASSERT_GT(pages, 100);
        const std::string handle = yplat::ExternalWindowHandle(preview->Handle());
        ASSERT_EQ(handle.rfind("x11:", 0), 0u) << handle;
        // The four characters of "x11:" are cut off and the rest is taken as hexadecimal:
        // "x11:4a0001" becomes "0x4a0001".
        const std::string id = "0x" + handle.substr(4);
        // The job is looked up in the queue by this title, so the process number and a counter
        // keep it apart from other runs and rounds.
        const std::string title =
            "x11-midjob-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++n);
        preview->job.documentName = PrintStr(title.c_str());
        YPrintBody* chart = preview->job.body;
        DesktopMidJob body(chart, preview,
                           [&] { EXPECT_EQ(std::system(row.input(id).c_str()), 0); });
        // The wrapper is a local of this round, so the chart's own body is put back right after
        // Print, before an ASSERT can leave the function.
        preview->job.body = &body;
        preview->Print();
        preview->job.body = chart;
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        // This fails for 0, no change seen, and also for a change seen by page 3, which the input
        // could not have caused.
        EXPECT_GT(body.changedAt, kActionPage) << "the desktop changed the preview mid-job";
        const int job = cupsd->FindJob(title);
        ASSERT_GT(job, 0) << cupsd->ErrorLog();
        const std::string pdf = cupsd->Output(job, ".pdf").string();
        EXPECT_EQ(printtest::PageCount(pdf), pages);
        std::vector<int> every;
        // The list is 1, 2, 3 and so on up to the page count, so a missing, repeated or misplaced
        // number fails the comparison.
        for (int page = 1; page <= pages; ++page)
            every.push_back(page);
        EXPECT_EQ(PrintedNumbers(pdf, pages), every) << "every page, none blank";
        // Each round opens a preview of its own: this one is left by its Back button and destroyed
        // before the next kCmdPreview.
        preview->BackButton().Notify(YButton::kCodeClicked);
        ASSERT_TRUE(ytest::Settle());
        win->previewHolder.Destroy();
        ASSERT_TRUE(ytest::Settle());
    }
    form.Destroy();
    ytest::Cupsd::Leave();
    YMyWin::SetProgramFolder(YStr());
}

} // namespace
