// The save prompt: shown only for an editable chart with changes, its answers
// (No goes on, Cancel and a failed save stop), in both languages, ahead of
// New, Import and Close as their commands run it, and for the window's closing.
#include "lifecycle_fixture.h"

#include "platform/headless_services.h"

#include <gtest/gtest.h>

namespace lifecycletest {
namespace {

namespace hl = yplat::headless;

constexpr const char* kPrompt = "This file has been changed.\nDo you save this file?";

class PromptTest : public LifecycleTest {
protected:
    void SetUp() override {
        LifecycleTest::SetUp();
        hl::UseScriptedFileDialogs();
        hl::ClearFileDialogAnswers();
        Add(1);
        Stitch(1, {{2, 2}});
    }
    void TearDown() override {
        hl::ClearFileDialogAnswers();
        LifecycleTest::TearDown();
    }
    // The prompt's answer; true when the command may go on.
    bool Confirm() {
        bool cancelled = true;
        Win().ConfirmSaveChanges(&cancelled);
        return !cancelled;
    }
    int Prompts() const {
        int n = 0;
        for (const Shown& s : Script::Get().shown)
            n += s.text == kPrompt;
        return n;
    }
};

struct StateCase {
    bool viewChanged, commentChanged, readOnly, locked;
    int prompts;
};

TEST_F(PromptTest, OnlyAnEditableChartWithChangesIsAskedAbout) {
    const StateCase cases[] = {
        {false, false, false, false, 0}, {true, false, true, false, 0},
        {true, true, false, true, 0},    {false, true, true, false, 0},
        {true, false, false, false, 1},  {false, true, false, false, 1},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewChanged) + std::to_string(c.commentChanged) +
                     std::to_string(c.readOnly) + std::to_string(c.locked));
        Desk().shown.clear();
        Desk().actions.clear();
        Editable(c.viewChanged);
        Win().commentEdit.ClearModified();
        if (c.commentChanged) Win().commentEdit.stateFlags |= YSEdit::kStateModified;
        Win().readOnly = c.readOnly;
        Win().lockedEditing = c.locked;
        Desk().Answer(YDlgBase::kIdNo);
        EXPECT_TRUE(Confirm());
        EXPECT_EQ(Prompts(), c.prompts);
        EXPECT_EQ(Desk().shown.size(), static_cast<std::size_t>(c.prompts));
    }
}

TEST_F(PromptTest, ThePromptAsksYesNoCancelInTheInterfaceLanguage) {
    const struct {
        int language;
        const char* text;
        const char* header;
    } cases[] = {
        {kUILanguageEnglish, kPrompt, "File Save"},
        {kUILanguageJapanese, "このファイルは変更後、保存されていません。\n保存しますか？",
         "ファイルの保存の確認"},
    };
    for (const auto& c : cases) {
        YSetUILanguage(c.language);
        Desk().shown.clear();
        Editable(true);
        Desk().Answer(YDlgBase::kIdNo);
        EXPECT_TRUE(Confirm());
        ASSERT_EQ(Desk().shown.size(), 1u);
        EXPECT_EQ(Desk().shown[0].text, c.text);
        EXPECT_EQ(Desk().shown[0].header, c.header);
        EXPECT_EQ(Desk().shown[0].boxKind & 0xFFu, YDlgBase::kBarYesNoCancel);
    }
}

TEST_F(PromptTest, NoGoesOnUnsavedAndCancelStops) {
    Win().chartPath = Path("kept.qxe");
    Editable(true);
    Desk().Answer(YDlgBase::kIdNo);
    EXPECT_TRUE(Confirm());
    EXPECT_FALSE(fs::exists(dir_ / "kept.qxe"));
    Desk().Answer(YDlgBase::kIdCancel);
    EXPECT_FALSE(Confirm());
    EXPECT_FALSE(fs::exists(dir_ / "kept.qxe"));
    EXPECT_EQ(Prompts(), 2);
}

TEST_F(PromptTest, YesSavesAndGoesOn) {
    Win().chartPath = Path("saved.qxe");
    Editable(true);
    Desk().Answer(YDlgBase::kIdYes);
    EXPECT_TRUE(Confirm());
    EXPECT_TRUE(fs::exists(dir_ / "saved.qxe"));
    EXPECT_EQ(View().viewOptions & YDBase::kViewModified, 0) << "saved, so unchanged";
    EXPECT_EQ(Desk().shown.size(), 1u);
}

TEST_F(PromptTest, AFailedSaveInAnswerToYesActsAsCancel) {
    // Into a folder that does not exist: the writer's message, then the command stops.
    Win().chartPath = Path("no/such/folder/lost.qxe");
    Editable(true);
    Desk().Answer(YDlgBase::kIdYes);
    Desk().Answer(YDlgBase::kIdOk);
    EXPECT_FALSE(Confirm());
    ASSERT_EQ(Desk().shown.size(), 2u);
    EXPECT_EQ(Desk().shown[1].kind, "box");
    EXPECT_NE(Desk().shown[1].text, kPrompt);
    // A chart never saved: Save As, whose dialog is cancelled.
    Win().chartPath.Clear();
    Editable(true);
    hl::PushFileDialogCancel();
    Desk().Answer(YDlgBase::kIdYes);
    EXPECT_FALSE(Confirm());
    EXPECT_GT(hl::FileDialogRuns(), 0) << "Save As asked for a name";
}

// The commands New, Import and Close as they run the prompt first.
enum class Command { kNew, kImport, kClose };

struct CommandCase {
    Command command;
    std::uint16_t answer;
    bool goesOn;
};

TEST_F(PromptTest, CancelKeepsTheChartAndLeavesTheCommand) {
    YDIB picture;
    ASSERT_TRUE(picture.Allocate(24, 40, 30));
    picture.Fill(RGB(200, 10, 10));
    int status = 0;
    ASSERT_TRUE(YImageFile_SaveDIB(kImageTypePng, &picture, Path("p.png"), &status));
    const CommandCase cases[] = {
        {Command::kNew, YDlgBase::kIdCancel, false},
        {Command::kImport, YDlgBase::kIdCancel, false},
        {Command::kClose, YDlgBase::kIdCancel, false},
        {Command::kNew, YDlgBase::kIdNo, true},
        {Command::kImport, YDlgBase::kIdNo, true},
        {Command::kClose, YDlgBase::kIdNo, true},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command) * 10 + c.answer);
        MakeChart(20, 10);
        View().ImageReplaced(true);
        Win().readOnly = Win().lockedEditing = false;
        Add(1);
        Stitch(1, {{2, 2}});
        Editable(true);
        const mywintest::ChartState before = State();
        Desk().shown.clear();
        Desk().actions.clear();
        Desk().Answer(c.answer);
        // Whatever follows the prompt is cancelled: the chart stays either way
        // unless the command closes it.
        Desk().Answer(YDlgBase::kIdCancel);
        bool cancelled = false;
        Win().ConfirmSaveChanges(&cancelled);
        if (!cancelled) {
            if (c.command == Command::kNew) Win().NewChart(false, nullptr, 0, 0);
            if (c.command == Command::kImport) Win().ImportImage(Path("p.png"));
            if (c.command == Command::kClose) Win().CloseChart();
        }
        EXPECT_EQ(!cancelled, c.goesOn);
        EXPECT_EQ(Desk().shown.size(), c.goesOn && c.command != Command::kClose ? 2u : 1u);
        if (!c.goesOn || c.command != Command::kClose) {
            EXPECT_EQ(State(), before);
        } else {
            EXPECT_EQ(ChartSize().width, 0);
        }
    }
}

TEST_F(PromptTest, TheWindowsClosingAsksAndACancelKeepsItOpen) {
    for (std::uint16_t answer : {YDlgBase::kIdCancel, YDlgBase::kIdNo}) {
        Editable(true);
        Desk().Answer(answer);
        bool cancel = false;
        Win().AskSaveBeforeClose(&cancel);
        EXPECT_EQ(cancel, answer == YDlgBase::kIdCancel);
    }
    EXPECT_EQ(Prompts(), 2);
}

// A close asked for while the question is open (the close box, a signal's
// session end) waits for that question's answer and asks nothing itself.
TEST_F(PromptTest, ACloseWhileTheQuestionIsOpenAsksNoSecondQuestion) {
    Editable(true);
    const int unscripted = Desk().unscripted;
    bool nestedCancel = false;
    Desk().Then([&](YDlgBase* d) {
        Win().AskSaveBeforeClose(&nestedCancel);
        Script::Press(d, YDlgBase::kIdCancel);
    });
    bool cancel = false;
    Win().AskSaveBeforeClose(&cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(nestedCancel) << "the close asked for meanwhile went on";
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Desk().unscripted, unscripted);
}

// A session end (a signal) while the question is open leaves the question up:
// its answer decides the close it came from.
TEST_F(PromptTest, ASessionEndWhileTheQuestionIsOpenLeavesItToItsAnswer) {
    Editable(true);
    bool stillUp = false;
    Desk().Then([&](YDlgBase* d) {
        if (hl::QueryEndSession()) hl::FinishEndSession(false);
        stillUp = IsWindowVisible(d->Handle());
        Script::Press(d, YDlgBase::kIdNo);
    });
    bool cancel = true;
    Win().AskSaveBeforeClose(&cancel);
    EXPECT_TRUE(stillUp) << "the question stays for its answer";
    EXPECT_FALSE(cancel) << "No lets the close go on";
    EXPECT_EQ(Prompts(), 1);
}

} // namespace
} // namespace lifecycletest
