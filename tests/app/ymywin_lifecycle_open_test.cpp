// File > Open: the open dialog with the chart filter, in the folder of the last
// chart read or else the documents folder; a chosen chart is read, a
// cancelled dialog leaves the chart as it was.
#include "lifecycle_fixture.h"

#include "platform/headless_services.h"

#include <gtest/gtest.h>

namespace lifecycletest {
namespace {

namespace hl = yplat::headless;

// Runs the open command against queued dialog answers. The chart has one colour and one stitch, so
// a read or a loss that should not happen shows up in its state.
class OpenDialogTest : public LifecycleTest {
protected:
    void SetUp() override {
        LifecycleTest::SetUp();
        hl::UseScriptedFileDialogs();
        // The queue is shared by the whole program, so it is emptied before the test and again
        // after it; an unused answer would otherwise reach the next dialog.
        hl::ClearFileDialogAnswers();
        Add(1);
        Stitch(1, {{2, 2}});
    }
    void TearDown() override {
        hl::ClearFileDialogAnswers();
        LifecycleTest::TearDown();
    }
    static std::string Documents() {
        YStr folder;
        YFmt_AppPath(folder, YFmtArg_AppPath(kAppPathDocuments), false);
        return Std(folder);
    }
};

TEST_F(OpenDialogTest, TheDialogShowsChartsInTheLastFolderReadOrTheDocuments) {
    const std::string last = (dir_ / "charts").string() + "/";
    fs::create_directories(dir_ / "charts");
    // The order matters: the setting written in the second round stays, so the round without a
    // remembered folder has to come first.
    for (bool remembered : {false, true}) {
        SCOPED_TRACE(remembered);
        if (remembered) PutSetting("[Default]", "QXE_LastLoadedDir", last.c_str());
        const mywintest::ChartState before = State();
        // The answer has to be queued before the command, which runs the dialog before it returns.
        hl::PushFileDialogCancel();
        Win().OpenChartDialog();
        const yplat::FileDialogRequest request = hl::LastFileDialogRequest();
        EXPECT_FALSE(request.save);
        // Comparing as paths evens out doubled separators but not a missing one at the end, hence
        // the slash added to last.
        EXPECT_EQ(fs::path(request.folder), fs::path(remembered ? last : Documents()));
        ASSERT_EQ(request.filters.size(), 1u);
        EXPECT_EQ(request.filters[0].description, "Tandrel(*.qxe)");
        EXPECT_EQ(request.filters[0].patterns, std::vector<std::string>{"*.qxe"});
        EXPECT_EQ(State(), before) << "a cancelled dialog reads nothing";
    }
}

TEST_F(OpenDialogTest, AChosenChartIsRead) {
    ASSERT_TRUE(Win().WriteChart(Path("rose.qxe")));
    Win().CloseChart();
    // Shows that the chart is really gone, so the size and colour checked below must come from the
    // file.
    ASSERT_EQ(ChartSize().width, 0);
    hl::PushFileDialogChoice((dir_ / "rose.qxe").string());
    Win().OpenChartDialog();
    EXPECT_EQ(ChartSize().width, 40);
    EXPECT_EQ(ChartSize().height, 20);
    // Asserted because the next line dereferences item 1.
    ASSERT_EQ(Win().colorList.Count(), 1);
    EXPECT_EQ(Win().colorList.GetItem(1)->color, mywintest::kPaletteColours[0]);
    EXPECT_EQ(fs::path(Std(Win().chartPath)), dir_ / "rose.qxe");
    // Closing a chart locks editing, so this shows that reading one unlocks it again.
    EXPECT_FALSE(Win().lockedEditing);
}

} // namespace
} // namespace lifecycletest
