// The file commands around the save prompt: New, Open, Import, Close and the
// recent files, each stopped by Cancel in the prompt.
#include "ymywin_command_fixture.h"

#include "app/ydlg_newimage.h"

#include <gtest/gtest.h>

namespace commandtest {
namespace {

namespace hl = yplat::headless;
using Steps = std::vector<DeskScript::Step>;

// Runs the file commands by number (101 New, 102 Open, 105 Import, 107 Close, 22061 and 22062 the
// first two recent files) and checks what was shown and whether a chart is left. SavedChart works
// through the window's current chart, so a test calls it before Enter or closes the chart
// afterwards.
class FileCommandTest : public CommandTest {
protected:
    // Sets one bit and keeps the others. This mark is what brings up the save prompt.
    void Modify() { Win().stitch.viewOptions |= YDBase::kViewModified; }
    // A saved chart of 3 x 2 stitches as the first recent file.
    void SavedChart(const std::string& name) {
        MakeChart(3, 2);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(Win().WriteChart(PathStr(name)));
        Win().fileHist.Add(PathStr(name));
    }
};

TEST_F(FileCommandTest, CancelInTheSavePromptStopsEveryFileCommand) {
    for (int id : {101, 102, 105, 107, 22061}) {
        SCOPED_TRACE(id);
        SavedChart("recent.qxe");
        Enter(kEditable);
        Modify();
        const int dialogs = hl::FileDialogRuns();
        const Snapshot before = Take();
        // Answer 2 is Cancel.
        const std::vector<Seen> seen = Run(id, Steps{Answer(2)});
        ASSERT_EQ(seen.size(), 1u) << "the prompt alone";
        EXPECT_EQ(seen[0].header, u"File Save");
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(hl::FileDialogRuns(), dialogs);
        EXPECT_TRUE(Win().hasChart);
    }
}

TEST_F(FileCommandTest, NewOpensTheNewChartDialogAndMakesTheChart) {
    Enter(kEditable);
    // The step only looks at the mode, so the dialog is accepted with the values it opened with.
    const std::vector<Seen> seen = Run(101, Steps{OnDialog<YDlg_NewImage>([](YDlg_NewImage& d) {
                                           EXPECT_EQ(d.mode, YDlg_NewImage::kModeNew);
                                       })});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(Win().hasChart);
    EXPECT_FALSE(Win().lockedEditing);
}

TEST_F(FileCommandTest, CloseLeavesNoChart) {
    Enter(kEditable);
    ASSERT_TRUE(Win().palette.IsEnabled());
    EXPECT_TRUE(Run(107).empty()) << "an unchanged chart closes without a question";
    EXPECT_FALSE(Win().hasChart);
    EXPECT_TRUE(Win().lockedEditing);
    EXPECT_FALSE(Win().palette.IsEnabled()) << "as at start-up";
}

TEST_F(FileCommandTest, ARecentFileIsOpenedAndAnEmptyEntryDoesNothing) {
    SavedChart("recent.qxe");
    // With the chart closed, hasChart shows whether the recent entry opened anything.
    Win().CloseChart();
    // Only one file was added, so the second entry is empty.
    EXPECT_TRUE(Run(22062).empty());
    EXPECT_FALSE(Win().hasChart);
    EXPECT_TRUE(Run(22061).empty());
    EXPECT_TRUE(Win().hasChart);
    // Three stitches at two pixels each.
    EXPECT_EQ(Win().stitch.GetImageSize().width, 6);
}

TEST_F(FileCommandTest, OpenReadsTheChosenChart) {
    SavedChart("chosen.qxe");
    Win().CloseChart();
    hl::PushFileDialogChoice(Path("chosen.qxe").string());
    EXPECT_TRUE(Run(102).empty());
    EXPECT_TRUE(Win().hasChart);
    EXPECT_EQ(Win().stitch.GetImageSize().width, 6);
}

TEST_F(FileCommandTest, ImportRunsThePictureDialogAfterThePrompt) {
    Enter(kEditable);
    const int dialogs = hl::FileDialogRuns();
    hl::PushFileDialogCancel();
    EXPECT_TRUE(Run(105).empty());
    EXPECT_EQ(hl::FileDialogRuns(), dialogs + 1);
    EXPECT_TRUE(Win().hasChart) << "a cancelled import keeps the chart";
}

} // namespace
} // namespace commandtest
