// New, the blank chart and Close on the main window: the new-chart dialog
// answered by a script, the chart of its size and palette, "[Image]" written
// back, a cancelled dialog keeping the chart, and a closed chart leaving
// nothing behind, not even something to undo.
#include "lifecycle_fixture.h"

#include <gtest/gtest.h>

namespace lifecycletest {
namespace {

using D = YDlg_NewImage;

// Each test queues a script for the new-chart dialog or calls the chart functions directly, then
// checks the planes, the chart info and the stored settings.
class NewChartTest : public LifecycleTest {
protected:
    // Every colour-plane pixel of the chart is the colour, and no index is set.
    void ExpectBlank(COLORREF colour) {
        YADIB& e = Planes();
        const YSize size = e.GetSize();
        // Counts the bad pixels, at most one for each position, so a wrong chart gives one failure
        // instead of thousands. A chart of size zero would pass, so callers check the size
        // themselves.
        int wrong = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                wrong += e.D()->GetColor(x, y) != colour || e.A()->GetPixel(x, y) != 0;
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(NewChartTest, OkMakesABlankChartOfTheDialogsSizeInTheChosenPalette) {
    // The old chart gets a colour, a shape and a path, so that the checks for empty lists and an
    // empty path below have something to disprove.
    Add(1);
    Line(2);
    Win().chartPath = Str("/somewhere/old.qxe");
    // The script runs while NewChart has the dialog open. A failed ASSERT inside it leaves just
    // the lambda, not the test, and OK is then not pressed.
    Desk().Then([](YDlgBase* dialog) {
        auto* d = dynamic_cast<D*>(dialog);
        ASSERT_NE(d, nullptr);
        YFormLayout& f = d->Form();
        f.SetWidgetText(D::kIdTitle, Str("Rose"));
        f.SetWidgetText(D::kIdAuthor, Str("Ann"));
        f.SetWidgetText(D::kIdClothName, Str("Zweigart"));
        f.SetGroupSelection(D::kIdPalette, D::kIdCosmo);
        f.SetGroupSelection(D::kIdCloth, D::kIdAida);
        f.SetGroupSelection(D::kIdUnit, D::kIdPerInch);
        f.SetWidgetText(D::kIdCountH, Str("14"));
        // The script calls UpdateSizeTexts itself after each count or size it sets, passing the id
        // of the field that changed.
        d->UpdateSizeTexts(D::kIdCountH);
        f.SetWidgetText(D::kIdWidth, Str("40"));
        d->UpdateSizeTexts(D::kIdWidth);
        f.SetWidgetText(D::kIdHeight, Str("25"));
        d->UpdateSizeTexts(D::kIdHeight);
        Script::Press(d, YDlgBase::kIdOk);
    });
    // An arbitrary start value: finding it unchanged shows that New did not write through the
    // pointer.
    int colors = -5;
    EXPECT_EQ(Win().NewChart(false, &colors, 0, 0), YDlgBase::kIdOk);
    ASSERT_EQ(Desk().shown.size(), 1u);
    EXPECT_EQ(Desk().shown[0].kind, "new");
    EXPECT_EQ(colors, -5) << "New gives no colour count";

    const YStitch_ChartInfo& info = View().chartInfo;
    // The dialog takes stitches and the chart is measured in pixels, two to a stitch: 40 by 25
    // becomes 80 by 50.
    EXPECT_EQ(ChartSize().width, 80);
    EXPECT_EQ(ChartSize().height, 50);
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 25);
    EXPECT_EQ(info.pixelsPerStitch, 2);
    EXPECT_EQ(Std(info.title), "Rose");
    EXPECT_EQ(Std(info.author), "Ann");
    EXPECT_EQ(Std(info.clothName), "Zweigart");
    EXPECT_EQ(info.cloth.paletteCode, kPaletteCosmo);
    EXPECT_EQ(info.cloth.clothKind, YStitch_ClothInfo::kAida);
    EXPECT_EQ(info.countUnit, YStitch_ChartInfo::kPerInch);
    EXPECT_FLOAT_EQ(info.cloth.countX, 14.0f);
    // 0 stands for a vertical count that does not differ from the horizontal one.
    EXPECT_EQ(info.cloth.countY, 0.0f);
    EXPECT_EQ(info.cloth.halfDropMode, 0);
    EXPECT_GT(Win().palette.GetImageSize().width * Win().palette.GetImageSize().height,
              mywintest::kPaletteCount)
        << "the thread palette replaced the test's cells";
    int x = 0, y = 0;
    // The test's own palette cell must be gone too; a larger palette alone would not prove that it
    // was replaced rather than extended.
    EXPECT_FALSE(Win().palette.FindItem(Str("P1"), &x, &y));

    ExpectBlank(Win().FabricColor());
    EXPECT_EQ(Win().colorList.Count(), 0);
    EXPECT_EQ(View().shapes.Count(), 0);
    EXPECT_EQ(Win().nextColorNumber, 1);
    EXPECT_EQ(Win().chartPath.Count(), 0);
    EXPECT_TRUE(Win().hasChart);
    EXPECT_FALSE(Win().readOnly);
    EXPECT_FALSE(Win().lockedEditing);
    EXPECT_EQ(View().viewOptions & YDBase::kViewModified, 0) << "a new chart has no changes";

    // The size is stored in stitches, as typed, not in the 80 by 50 pixels of the chart.
    EXPECT_EQ(Setting("[Image]", "LastSize_W"), "40");
    EXPECT_EQ(Setting("[Image]", "LastSize_H"), "25");
    EXPECT_EQ(Setting("[Image]", "Author"), "Ann");
    EXPECT_EQ(Setting("[Image]", "ClothName"), "Zweigart");
    EXPECT_EQ(Setting("[Image]", "Palette"), "4");
    EXPECT_EQ(Setting("[Image]", "SheetType"), "1");
    EXPECT_EQ(Setting("[Image]", "UNIT"), "1");
    EXPECT_EQ(Setting("[Image]", "CTPI_H"), "14");
    EXPECT_EQ(Setting("[Image]", "CTPI_V"), "0");
    EXPECT_EQ(Setting("[Image]", "Colors"), "-") << "New leaves the import's colour count";
}

TEST_F(NewChartTest, TheDialogOpensWithTheSettingsOfTheLastNewChart) {
    PutSetting("[Image]", "LastSize_W", "64");
    PutSetting("[Image]", "LastSize_H", "48");
    PutSetting("[Image]", "Author", "Bea");
    std::string width, height, author;
    // Captures by reference are fine here because the dialog runs inside the NewChart call below,
    // while the three strings are still alive.
    Desk().Then([&](YDlgBase* dialog) {
        auto* d = dynamic_cast<D*>(dialog);
        ASSERT_NE(d, nullptr);
        width = Std(d->Form().GetWidgetText(D::kIdWidth));
        height = Std(d->Form().GetWidgetText(D::kIdHeight));
        author = Std(d->Form().GetWidgetText(D::kIdAuthor));
        // Pressed without editing a field, so the chart size checked below comes from the
        // settings: 64 by 48 stitches give 128 by 96 pixels.
        Script::Press(d, YDlgBase::kIdOk);
    });
    ASSERT_EQ(Win().NewChart(false, nullptr, 0, 0), YDlgBase::kIdOk);
    EXPECT_EQ(width, "64");
    EXPECT_EQ(height, "48");
    EXPECT_EQ(author, "Bea");
    EXPECT_EQ(ChartSize().width, 128);
    EXPECT_EQ(ChartSize().height, 96);
}

// The state of the check box for a separate vertical count and the text typed for it, then the
// count expected in the chart and in the settings.
struct VerticalCase {
    bool separate;
    const char* countV;
    float chartCountY;
    const char* setting;
};

// The horizontal count is 14 throughout. A vertical 14 is stored as 0 because it is equal, 11 is
// stored as 11, and 11 with the box off is stored as 0 again.
TEST_F(NewChartTest, TheVerticalCountIsKeptOnlyWhenItDiffers) {
    const VerticalCase cases[] = {
        {true, "14", 0.0f, "0"},
        {true, "11", 11.0f, "11"},
        {false, "11", 0.0f, "0"},
    };
    for (const VerticalCase& c : cases) {
        SCOPED_TRACE(std::string(c.separate ? "on " : "off ") + c.countV);
        Desk().Then([&](YDlgBase* dialog) {
            auto* d = dynamic_cast<D*>(dialog);
            ASSERT_NE(d, nullptr);
            d->Form().SetWidgetText(D::kIdCountH, Str("14"));
            d->Form().SetCheck107(c.separate);
            d->Form().SetWidgetText(D::kIdCountV, Str(c.countV));
            Script::Press(d, YDlgBase::kIdOk);
        });
        // The rounds share their settings: the second leaves 11 behind, so the third also shows
        // that an old count is overwritten with 0 and not just left alone.
        ASSERT_EQ(Win().NewChart(false, nullptr, 0, 0), YDlgBase::kIdOk);
        EXPECT_FLOAT_EQ(View().chartInfo.cloth.countY, c.chartCountY);
        EXPECT_EQ(Setting("[Image]", "CTPI_V"), c.setting);
    }
}

TEST_F(NewChartTest, CancelKeepsTheChartAndTheSettings) {
    Add(3);
    Stitch(3, {{1, 1}, {2, 2}});
    const mywintest::ChartState before = State();
    Desk().Answer(YDlgBase::kIdCancel);
    EXPECT_EQ(Win().NewChart(false, nullptr, 0, 0), YDlgBase::kIdCancel);
    // The dialog is the one thing shown: cancelling brings no further message.
    EXPECT_EQ(Desk().shown.size(), 1u);
    EXPECT_EQ(State(), before);
    // "-" is what is expected for a key that was not written, so a cancelled dialog stores no
    // size.
    EXPECT_EQ(Setting("[Image]", "LastSize_W"), "-");
}

TEST_F(NewChartTest, TheBlankChartTakesTheFabricColourAndTheHalfDropMode) {
    Add(1);
    Line(1);
    YStitch_ClothInfo& cloth = View().chartInfo.cloth;
    // Selects the custom colour, so the blank chart has to take fabricColor, set on the next line.
    cloth.fabricColorIndex = YStitch_ClothInfo::kCustomFabric;
    cloth.fabricColor = RGB(10, 200, 30);
    cloth.halfDropMode = 2;
    // Moved away from 1 so that the reset checked at the end is visible.
    Win().nextColorNumber = 9;
    // Takes pixels, unlike the dialog: 12 by 6 is the chart size itself, with no doubling.
    Win().CreateEmptyChart(12, 6);
    EXPECT_EQ(ChartSize().width, 12);
    EXPECT_EQ(ChartSize().height, 6);
    ExpectBlank(RGB(10, 200, 30));
    EXPECT_EQ(View().halfDropMode, 2);
    EXPECT_EQ(View().shapes.Count(), 0);
    EXPECT_EQ(Win().colorList.Count(), 0);
    // Colour 1 was added above, so its mark entry has to be released along with the colour list.
    EXPECT_FALSE(View().markTable.Entry(1)->InUse());
    EXPECT_EQ(Win().nextColorNumber, 1);
}

TEST_F(NewChartTest, CloseRemembersTheDrawingColourAndLeavesNothingToUndo) {
    Add(1);
    Add(2);
    Stitch(1, {{0, 0}});
    // The palette code becomes part of the key under which the drawing colour is remembered: Cosmo
    // is 4, hence "LastColor_4" below.
    View().chartInfo.cloth.paletteCode = kPaletteCosmo;
    Win().drawingColorName = Str("2013");
    // With an empty log the checks after the close would prove nothing, so the test stops here if
    // the adds were not recorded.
    ASSERT_NE(Win().masterLog.history.GetCount(), 0) << "the adds are in the log";
    Win().CloseChart();
    EXPECT_EQ(Setting("[Default]", "LastColor_4"), "2013");
    EXPECT_EQ(ChartSize().width, 0);
    EXPECT_EQ(ChartSize().height, 0);
    EXPECT_EQ(View().chartInfo.width, 0);
    EXPECT_EQ(Win().colorList.Count(), 0);
    EXPECT_FALSE(Win().hasChart);
    EXPECT_TRUE(Win().lockedEditing);
    EXPECT_TRUE(Win().readOnly);
    EXPECT_EQ(Win().masterLog.history.GetCount(), 0);
    // The log is empty by now, so Undo must find nothing to replay; a leftover entry could bring
    // back a colour of a chart that no longer exists.
    Win().Undo();
    EXPECT_EQ(Win().colorList.Count(), 0) << "no row of the closed chart comes back";
}

} // namespace
} // namespace lifecycletest
