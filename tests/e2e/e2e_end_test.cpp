// Every way the program is ended from outside, on the X display: SIGTERM, SIGHUP
// and SIGINT idle, with a changed chart, during the save of a 2000 x 2000 chart
// and with the preview open, and the main window destroyed by another client.
// Afterwards the files on disk and the exit code.
#include "e2e_chart_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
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
    // The windows presented after the first `after` ones, within the time.
    size_t PresentedSince(size_t after, int ms) {
        Pause(ms);
        return program_->PresentedWindows().size() - after;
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
};

class E2eEnd : public EndTest, public ::testing::WithParamInterface<int> {};

std::string SignalName(const ::testing::TestParamInfo<int>& info) {
    return info.param == SIGTERM ? "Term" : info.param == SIGHUP ? "Hup" : "Int";
}

TEST_P(E2eEnd, IdleTheProgramEndsWithCodeZero) {
    Signal(GetParam());
    EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
}

// The question comes once, a second signal while it is open waits for its
// answer, Cancel keeps the program, and the signal after that ends it.
TEST_P(E2eEnd, AChangedChartIsAskedAboutOnceThenCancelThenASecondSignalEnds) {
    ASSERT_NO_FATAL_FAILURE(ChangedChart());
    const std::string box = Question([&] { Signal(GetParam()); });
    ASSERT_FALSE(box.empty()) << "no save question";
    const size_t seen = program_->PresentedWindows().size();
    Signal(GetParam());
    EXPECT_EQ(PresentedSince(seen, 500), 0u) << "a second question";
    ASSERT_TRUE(program_->Running()) << "a signal while the question was open ended the program";
    PressKeys(box, "Escape");
    ASSERT_TRUE(WaitForWindowGone(box, kWaitMs));
    Pause(300);
    ASSERT_TRUE(program_->Running()) << "Cancel ended the program";
    EXPECT_EQ(WindowTitle(main_), "Tandrel");
    Signal(GetParam());
    EXPECT_EQ(program_->WaitForExit(kWaitMs), 128 + GetParam());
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

// Alt+F4 asks; SIGTERM while that question is open waits for its answer.
TEST_F(E2eOutside, ASignalWhileTheCloseQuestionIsOpenAsksNoSecondQuestion) {
    ASSERT_NO_FATAL_FAILURE(ChangedChart());
    const std::string box = Question([&] { PressKeys(main_, "alt+F4"); });
    ASSERT_FALSE(box.empty()) << "no save question";
    const size_t seen = program_->PresentedWindows().size();
    Signal(SIGTERM);
    EXPECT_EQ(PresentedSince(seen, 500), 0u) << "a second question";
    PressKeys(box, "Escape");
    ASSERT_TRUE(WaitForWindowGone(box, kWaitMs));
    Pause(300);
    EXPECT_TRUE(program_->Running());
    EXPECT_EQ(PresentedSince(seen, 0), 0u) << "a second question after the first";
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
