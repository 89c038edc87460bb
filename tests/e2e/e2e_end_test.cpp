// Every way the program is ended from outside, on the X display: SIGTERM, SIGHUP
// and SIGINT idle, with a changed chart (answered Cancel, then signalled again),
// during the save of a 2000 x 2000 chart and with the preview open (Cancel keeps
// it), and the main window destroyed by another client.
// Afterwards the files on disk and the exit code.
#include "e2e_chart_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

// Named, so that the program's other end-to-end files may share a build unit.
namespace e2e_end {
namespace {

using namespace e2e;
using layout::CellCentre;
using layout::kPencil;
using layout::PaletteCell;
using layout::ToolButton;

void Click(const std::string& window, Point at) {
    ClickAt(window, at.x, at.y);
}

class EndTest : public ChartProgramTest {
protected:
    EndTest() : ChartProgramTest("e2e-end") {}

    void Signal(int sig) const { ::kill(static_cast<pid_t>(program_->Pid()), sig); }
    // A new small chart with a stroke: a chart with changes.
    void ChangedChart() {
        ASSERT_NO_FATAL_FAILURE(NewChart(16, 15));
        Click(main_, PaletteCell(2, 1));
        Click(main_, ToolButton(kPencil));
        DragThrough(main_, {CellCentre(2, 2), CellCentre(5, 2)});
        MainShot();
    }
    // Ctrl+S of the chart to the path; whether its new pack appeared beside it
    // before the save was over.
    bool SaveStarted(const fs::path& chart) {
        fs::create_directories(chart.parent_path());
        program_->Answer({chart.string()});
        PressKeys(main_, "ctrl+s");
        for (int i = 0; i < kWaitMs / 5 && !fs::exists(chart); ++i) {
            if (!Named(chart.parent_path(), ".new").empty()) return true;
            Pause(5);
        }
        return false;
    }
    // The save question that the action brings up; its window.
    std::string Question(const std::function<void()>& action) {
        return AfterOpens("Tandrel", action);
    }
    // The windows presented after the first `after` ones.
    size_t PresentedSince(size_t after) const {
        return program_->PresentedWindows().size() - after;
    }
    // The changed chart saved as docs/chart.qxe, then changed again; its bytes on disk.
    std::string SavedThenChanged() {
        ChangedChart();
        if (HasFatalFailure()) return {};
        chart_ = program_->Folder() / "docs" / "chart.qxe";
        fs::create_directories(chart_.parent_path());
        program_->Answer({chart_.string()});
        PressKeys(main_, "ctrl+s");
        EXPECT_TRUE(WaitForTitle(main_, "Tandrel : " + chart_.string(), kWaitMs));
        EXPECT_TRUE(Stroke());
        return ReadText(chart_);
    }
    // A pencil stroke along the next free row of the chart, seen on the
    // screen: a round trip through the program's event loop.
    bool Stroke() {
        const std::vector<std::uint32_t> before = MainShot().pixels;
        row_ += 2;
        DragThrough(main_, {CellCentre(2, row_), CellCentre(6, row_)});
        return MainShot([&](const Shot& s) { return s.pixels != before; }).pixels != before;
    }
    // Two round trips through the program's event loop on the open question:
    // Right moves its focus from Yes to No, Left back, each seen on the screen.
    // A signal sent before has been handled by the time the second is seen.
    bool RoundTrips(const std::string& box) {
        const Shot yes = PhotographSettled(box);
        PressKeys(box, "Right");
        const auto differs = [&](const Shot& s) { return s.pixels != yes.pixels; };
        if (!differs(PhotographSettled(box, differs, kWaitMs))) return false;
        PressKeys(box, "Left");
        const auto same = [&](const Shot& s) { return s.pixels == yes.pixels; };
        return same(PhotographSettled(box, same, kWaitMs));
    }
    // The signal sent while the question is open: once the program has handled
    // it, the question is still up, no other came and the program runs.
    void SignalWhileOpen(const std::string& box, int sig) {
        const size_t seen = program_->PresentedWindows().size();
        Signal(sig);
        EXPECT_TRUE(RoundTrips(box)) << "the question stopped answering its keys";
        EXPECT_EQ(PresentedSince(seen), 0u) << "a second question";
        EXPECT_FALSE(WindowTitle(box).empty()) << "the signal answered the question";
        EXPECT_TRUE(program_->Running()) << "a signal while the question was open ended it";
    }
    // Cancel on the question; the program goes on and takes a stroke.
    void Cancel(const std::string& box) {
        PressKeys(box, "Escape");
        ASSERT_TRUE(WaitForWindowGone(box, kWaitMs));
        cancelled_ = std::chrono::steady_clock::now();
        ASSERT_TRUE(Stroke()) << "the program did not go on after Cancel";
        ASSERT_TRUE(program_->Running()) << "Cancel ended the program";
        EXPECT_EQ(WindowTitle(main_), "Tandrel : " + chart_.string());
    }
    // After Cancel each later signal is a new request: it asks again, with the
    // chart on disk as it was, and Yes saves it and ends the program. The first
    // comes 2 s after Cancel, the second after more strokes and that question
    // answered Cancel in between.
    void LaterSignalsAskAgain(int sig, const std::string& saved) {
        std::this_thread::sleep_until(cancelled_ + std::chrono::seconds(2));
        const std::string again = Question([&] { Signal(sig); });
        ASSERT_FALSE(again.empty()) << "no question at the signal 2 s after Cancel";
        EXPECT_TRUE(program_->Running());
        EXPECT_EQ(ReadText(chart_), saved) << "the chart on disk changed before Yes";
        ASSERT_NO_FATAL_FAILURE(Cancel(again));
        ASSERT_TRUE(Stroke());
        const std::string last = Question([&] { Signal(sig); });
        ASSERT_FALSE(last.empty()) << "no question at a signal long after Cancel";
        EXPECT_TRUE(program_->Running());
        EXPECT_EQ(ReadText(chart_), saved) << "the chart on disk changed before Yes";
        PressKeys(last, "Return");
        EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
        const std::string written = ReadText(chart_);
        EXPECT_NE(written, saved) << "Yes did not save the chart";
        EXPECT_EQ(written.substr(0, 20), "VIRUV/YDOCF_PACK/L  ");
    }
    // Files of the folder whose names contain the text.
    static std::vector<std::string> Named(const fs::path& folder, const std::string& part) {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().filename().string().find(part) != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

    fs::path chart_;
    int row_ = 2; // the chart row of the last stroke
    std::chrono::steady_clock::time_point cancelled_;
};

class E2eEnd : public EndTest, public ::testing::WithParamInterface<int> {};

std::string SignalName(const ::testing::TestParamInfo<int>& info) {
    return info.param == SIGTERM ? "Term" : info.param == SIGHUP ? "Hup" : "Int";
}

TEST_P(E2eEnd, IdleTheProgramEndsWithCodeZero) {
    Signal(GetParam());
    EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
}

// A changed chart: the signal asks, Cancel keeps the program, and every later
// signal asks again.
TEST_P(E2eEnd, AChangedChartIsAskedAboutThenCancelThenALaterSignalAsksAgain) {
    const std::string saved = SavedThenChanged();
    ASSERT_FALSE(saved.empty());
    const std::string box = Question([&] { Signal(GetParam()); });
    ASSERT_FALSE(box.empty()) << "no save question";
    ASSERT_NO_FATAL_FAILURE(Cancel(box));
    LaterSignalsAskAgain(GetParam(), saved);
}

// The question comes once: a second signal while it is open waits for its
// answer; after Cancel later signals ask again.
TEST_P(E2eEnd, ASignalWhileTheQuestionIsOpenAsksNothingThenCancelThenALaterSignalAsksAgain) {
    const std::string saved = SavedThenChanged();
    ASSERT_FALSE(saved.empty());
    const std::string box = Question([&] { Signal(GetParam()); });
    ASSERT_FALSE(box.empty()) << "no save question";
    ASSERT_NO_FATAL_FAILURE(SignalWhileOpen(box, GetParam()));
    ASSERT_NO_FATAL_FAILURE(Cancel(box));
    LaterSignalsAskAgain(GetParam(), saved);
}

// A signal during the save: the save finishes, the chart is whole, nothing of
// the save is left, and the program ends without a question.
TEST_P(E2eEnd, DuringTheSaveOfALargeChartTheSaveFinishesFirst) {
    ASSERT_NO_FATAL_FAILURE(NewChart(2000, 2000));
    const fs::path docs = program_->Folder() / "docs", chart = docs / "big.qxe";
    const bool packSeen = SaveStarted(chart);
    Signal(GetParam());
    EXPECT_TRUE(packSeen) << "the save was over before the signal";
    EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
    EXPECT_EQ(ReadText(chart).substr(0, 20), "VIRUV/YDOCF_PACK/L  ");
    EXPECT_EQ(Named(docs, ".new"), std::vector<std::string>{});
    EXPECT_EQ(Named(program_->Folder() / "tmp", "~"), std::vector<std::string>{});
}

// With the preview open over a changed chart: the question comes, and No ends
// the program.
TEST_P(E2eEnd, WithThePreviewOpenTheQuestionComesAndNoEnds) {
    ASSERT_NO_FATAL_FAILURE(ChangedChart());
    const std::string preview =
        AfterOpens("Tandrel: Print Preview", [&] { PressKeys(main_, "ctrl+p"); });
    ASSERT_FALSE(preview.empty());
    PhotographSettled(preview);
    const std::string box = Question([&] { Signal(GetParam()); });
    ASSERT_FALSE(box.empty()) << "no save question";
    // Yes has the focus; Right moves it to No.
    PressKeys(box, "Right Return");
    EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, E2eEnd, ::testing::Values(SIGTERM, SIGHUP, SIGINT), SignalName);

using E2ePreviewEnd = EndTest;

// With the preview open: Cancel on the question of a SIGHUP leaves the program
// and its preview as they were; at a SIGTERM then, Yes saves the chart and ends it.
TEST_F(E2ePreviewEnd, WithThePreviewOpenCancelKeepsItThenYesSaves) {
    const std::string saved = SavedThenChanged();
    ASSERT_FALSE(saved.empty());
    const std::string preview =
        AfterOpens(WindowTitle(main_) + ": Print Preview", [&] { PressKeys(main_, "ctrl+p"); });
    ASSERT_FALSE(preview.empty());
    const Shot before = PhotographSettled(preview);
    const std::string box = Question([&] { Signal(SIGHUP); });
    ASSERT_FALSE(box.empty()) << "no save question";
    PressKeys(box, "Escape");
    ASSERT_TRUE(WaitForWindowGone(box, kWaitMs));
    EXPECT_TRUE(program_->Running()) << "Cancel ended the program";
    const auto same = [&](const Shot& s) { return s.pixels == before.pixels; };
    EXPECT_TRUE(same(PhotographSettled(preview, same, kWaitMs))) << "the preview as it was";
    EXPECT_FALSE(WaitForWindowGone(preview, 0)) << "Cancel closed the preview";
    EXPECT_EQ(ReadText(chart_), saved);
    const std::string last = Question([&] { Signal(SIGTERM); });
    ASSERT_FALSE(last.empty()) << "no question at the next signal";
    PressKeys(last, "Return");
    EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
    const std::string written = ReadText(chart_);
    EXPECT_NE(written, saved) << "Yes did not save the chart";
    EXPECT_EQ(written.substr(0, 20), "VIRUV/YDOCF_PACK/L  ");
}

using E2eOutside = EndTest;

// The main window destroyed by another client while its chart has changes: the
// question in a window of its own; Cancel brings the main window back, and a
// second destruction answered with No ends the program.
TEST_F(E2eOutside, TheMainWindowDestroyedFromOutsideAsksThenEnds) {
    ASSERT_NO_FATAL_FAILURE(ChangedChart());
    const std::string box =
        AfterOpens("Tandrel", [&] { RunShell("xdotool windowclose " + main_); });
    ASSERT_FALSE(box.empty()) << "no save question";
    const size_t seen = program_->PresentedWindows().size();
    PressKeys(box, "Escape");
    const Presented back = program_->WaitForWindow("Tandrel", kWaitMs, seen);
    ASSERT_FALSE(back.window.empty()) << "Cancel did not bring the main window back";
    ASSERT_TRUE(program_->Running());
    const std::string again =
        AfterOpens("Tandrel", [&] { RunShell("xdotool windowclose " + back.window); });
    ASSERT_FALSE(again.empty()) << "no save question the second time";
    PressKeys(again, "Right Return");
    EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
}

// Alt+F4 asks; SIGTERM while that question is open waits for its answer, and
// after Cancel later signals ask again.
TEST_F(E2eOutside, ASignalWhileTheCloseQuestionIsOpenAsksNoSecondQuestion) {
    const std::string saved = SavedThenChanged();
    ASSERT_FALSE(saved.empty());
    const std::string box = Question([&] { PressKeys(main_, "alt+F4"); });
    ASSERT_FALSE(box.empty()) << "no save question";
    ASSERT_NO_FATAL_FAILURE(SignalWhileOpen(box, SIGTERM));
    ASSERT_NO_FATAL_FAILURE(Cancel(box));
    LaterSignalsAskAgain(SIGTERM, saved);
}

// A save cut short (SIGKILL) leaves its pack and temporary files; the next start
// removes the temporary files, the next save of the chart the pack.
TEST_F(E2eOutside, WhatASaveCutShortLeftIsRemovedByTheNextStartAndSave) {
    ASSERT_NO_FATAL_FAILURE(NewChart(2000, 2000));
    const fs::path docs = program_->Folder() / "docs", chart = docs / "big.qxe";
    const fs::path temp = program_->Folder() / "tmp";
    ASSERT_TRUE(SaveStarted(chart)) << "the save was over before it could be cut short";
    Signal(SIGKILL);
    ASSERT_EQ(program_->WaitForExit(kWaitMs), 128 + SIGKILL);
    ASSERT_FALSE(Named(docs, ".new").empty());
    ASSERT_FALSE(Named(temp, "~").empty());

    program_->Start({"-Leng"});
    main_ = program_->WaitForWindow("Tandrel", kWaitMs).window;
    ASSERT_FALSE(main_.empty());
    ASSERT_TRUE(WaitForSize(main_, kMainWidth, kMainHeight));
    EXPECT_EQ(Named(temp, "~"), std::vector<std::string>{});
    ASSERT_NO_FATAL_FAILURE(ChangedChart());
    program_->Answer({chart.string()});
    PressKeys(main_, "ctrl+s");
    ASSERT_TRUE(WaitForTitle(main_, "Tandrel : " + chart.string(), kWaitMs));
    EXPECT_EQ(Named(docs, ".new"), std::vector<std::string>{});
    EXPECT_EQ(ReadText(chart).substr(0, 20), "VIRUV/YDOCF_PACK/L  ");
}

} // namespace
} // namespace e2e_end
