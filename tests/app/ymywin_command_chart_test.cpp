// The chart's own commands through their dialogs: the fabric colour, the
// chart information as a box or a dialog, the chart size and both password
// commands.
#include "ymywin_command_fixture.h"

#include "app/ydlg_imagepwd.h"
#include "app/ydlg_newimage.h"
#include "app/ydlg_resize.h"
#include "app/ydlg_selbackcolor2.h"
#include "app/ymywin_margins.h"
#include "chart/yfabriccolor.h"
#include "chart/ystitch_user.h"
#include "imaging/yshape.h"

#include <gtest/gtest.h>

namespace commandtest {
namespace {

using Steps = std::vector<DeskScript::Step>;

// Shared shortcuts for the tests below. Each test enters a chart state, runs a command by its
// number with a script that plays the user in the dialogs, and then checks the chart; Run returns
// the dialogs and boxes that appeared, in order.
class ChartCommandTest : public CommandTest {
protected:
    YStitch& View() { return Win().stitch; }
    YStitch_ChartInfo& Info() { return View().chartInfo; }
    // A text without a buffer reads as empty, so unset and empty texts compare equal and no null
    // pointer reaches std::string.
    std::string Text(const YStr& s) { return s.CStr() ? s.CStr() : ""; }
};

TEST_F(ChartCommandTest, AStandardFabricColourRepaintsTheEmptyCellsOnly) {
    Enter(kEditable);
    YStr name;
    COLORREF standard = 0;
    YFabricColor_Get(3, name, standard);
    // The chart starts with white fabric, so a standard colour that was white too would make the
    // checks below pass without any change.
    ASSERT_NE(standard, 0xFFFFFFu);
    const std::vector<Seen> seen =
        Run(309, Steps{OnDialog<YDlg_SelBackColor2>([](YDlg_SelBackColor2& d) {
                EXPECT_EQ(d.color, 0xFFFFFFu) << "the fabric colour preselected";
                // The index decides, not the colour passed beside it: the fabric ends up as
                // standard colour 3 and not as 0x010203.
                d.SetColor(3, 0x010203);
            })});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(View().background[0], standard);
    EXPECT_EQ(Info().cloth.fabricColorIndex, 3);
    EXPECT_EQ(Info().cloth.fabricColor, standard);
    YADIB& p = *View().GetEditImage();
    EXPECT_EQ(p.D()->GetPixel(0, 0), 0x0000E0u) << "a stitch keeps its colour";
    // The chart is 4 x 3 stitches at two pixels each, 8 x 6 pixels, so (7, 5) is its last pixel
    // and lies in the empty last cell.
    EXPECT_EQ(p.D()->GetPixel(7, 5), standard) << "an empty cell takes the fabric";
}

TEST_F(ChartCommandTest, AfterCloseTheFabricAndTheCountsAreTheEmptyChartsAgain) {
    Enter(kEditable);
    Run(309, Steps{OnDialog<YDlg_SelBackColor2>([](YDlg_SelBackColor2& d) { d.SetColor(3, 0); })});
    YStr standard, white;
    COLORREF colour = 0;
    YFabricColor_Get(3, standard, colour);
    YFabricColor_Get(0, white, colour);
    // Makes sure the label had really changed, since otherwise finding white after the close would
    // prove nothing.
    ASSERT_EQ(Text(View().fabricColorLabel), Text(standard));
    // Closing the changed chart asks a question first, so the script has to hold an answer for it.
    Run(107, Steps{Answer(4)});
    EXPECT_EQ(Text(View().fabricColorLabel), Text(white));
    const YCurColWin::Entry& entry = Win().curColWin.entries[YCurColWin::kFabric];
    EXPECT_EQ(entry.colour, 0xFFFFFFu);
    EXPECT_EQ(Text(entry.name), Text(white));
    EXPECT_EQ(Text(Win().countLabel.GetCaption()), " Total 0 Color / 0 Count");
}

// With the palette index there is no standard colour to look up, so the dialog's own colour is
// used and the cloth is stored as custom fabric.
TEST_F(ChartCommandTest, AThreadFabricColourKeepsTheColourOfTheDialog) {
    Enter(kEditable);
    Run(309, Steps{OnDialog<YDlg_SelBackColor2>([](YDlg_SelBackColor2& d) {
            d.colorIndex = YDlg_SelBackColor2::kPaletteIndex;
            d.color = 0x336699;
        })});
    EXPECT_EQ(View().background[0], 0x336699u);
    EXPECT_EQ(Info().cloth.fabricColorIndex, YStitch_ClothInfo::kCustomFabric);
    EXPECT_EQ(View().GetEditImage()->D()->GetPixel(7, 5), 0x336699u);
}

TEST_F(ChartCommandTest, CancelOrTheSameColourChangesNothing) {
    Enter(kEditable);
    const Snapshot before = Take();
    // Two ways to change nothing: leaving by Cancel, and pressing OK with the preselected colour
    // untouched. One snapshot serves both, so the first must leave no trace either.
    Run(309, Steps{OnDialog<YDlg_SelBackColor2>(nullptr, YDlgBase::kIdCancel)});
    Run(309, Steps{OnDialog<YDlg_SelBackColor2>(nullptr)});
    EXPECT_EQ(Take(), before);
}

// The same command 601 opens an editable dialog in the tests below. For a read-only chart it shows
// a plain box, so the script needs no step.
TEST_F(ChartCommandTest, AReadOnlyChartsInformationIsAMessageBox) {
    Enter(kReadOnly);
    Info().title.AssignText("Roses");
    Info().author.AssignText("Anna");
    const std::vector<Seen> seen = Run(601);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].header, u"Chart Information");
    const std::u16string& text = seen[0].text;
    // The parts are searched for one by one, so other lines of the box and their order are left
    // open.
    for (const char16_t* part :
         {u"Title:  Roses", u"Author:  Anna", u"Chart Size:  4 x 3  :  4 Ct.", u"Colors:  2",
          u"Cloth:  Linen", u"Password:  Off"})
        EXPECT_NE(text.find(part), std::u16string::npos) << std::filesystem::path(text).string();
}

TEST_F(ChartCommandTest, ASeparateVerticalCountIsShownTypable) {
    Enter(kEditable);
    Info().cloth.countX = 14.0f;
    // A vertical count other than 0 means that it was set separately, so the box is ticked and the
    // field can be typed in.
    Info().cloth.countY = 10.0f;
    Run(601, Steps{OnDialog<YDlg_NewImage>(
                 [](YDlg_NewImage& d) {
                     using D = YDlg_NewImage;
                     EXPECT_TRUE(d.Form().IsChecked(D::kIdSeparateV));
                     EXPECT_TRUE(d.Form().FindWidget(D::kIdCountV)->IsEnabled());
                 },
                 YDlgBase::kIdCancel)});
}

TEST_F(ChartCommandTest, TheInformationDialogIsFilledAndItsOkTakesTheValues) {
    Enter(kEditable);
    Info().title.AssignText("Roses");
    Info().cloth.countX = 14.0f;
    // A vertical count of 0 stands for "same as the horizontal one": the field shows 14 but is
    // disabled. It has to stay 0 after OK, or the two counts would come apart the next time the
    // horizontal one is edited.
    Info().cloth.countY = 0.0f;
    Run(601, Steps{OnDialog<YDlg_NewImage>([this](YDlg_NewImage& d) {
            using D = YDlg_NewImage;
            EXPECT_EQ(d.mode, D::kModeInfo);
            EXPECT_EQ(Text(d.Form().GetWidgetText(D::kIdTitle)), "Roses");
            EXPECT_EQ(Text(d.Form().GetWidgetText(D::kIdCountH)), "14");
            EXPECT_EQ(Text(d.Form().GetWidgetText(D::kIdCountV)), "14");
            EXPECT_FALSE(d.Form().IsChecked(D::kIdSeparateV));
            EXPECT_FALSE(d.Form().FindWidget(D::kIdCountV)->IsEnabled()) << "not separate";
            EXPECT_EQ(Text(d.Form().GetWidgetText(D::kIdColors)), "Total 2 Colors");
            d.Form().SetWidgetText(D::kIdTitle, Str("Tulips"));
            d.Form().SetWidgetText(D::kIdCountH, Str("0.5"));
            // The thread number is a whole number, and the fraction is cut off, not rounded: "2.7"
            // gives 2.
            d.Form().SetWidgetText(D::kIdThreads, Str("2.7"));
        })});
    EXPECT_EQ(Text(Info().title), "Tulips");
    EXPECT_EQ(Info().cloth.countX, 1.0f) << "at least 1";
    EXPECT_EQ(Info().cloth.countY, 0.0f);
    EXPECT_EQ(Info().threadsPerStitch, 2);
}

TEST_F(ChartCommandTest, ATinySeparateVerticalCountBecomesOneAndTheCellsStayInBounds) {
    Enter(kEditable);
    Info().cloth.countX = 200.0f;
    Run(601, Steps{OnDialog<YDlg_NewImage>([](YDlg_NewImage& d) {
            using D = YDlg_NewImage;
            // The box is ticked first, because the vertical field is enabled only while the counts
            // are separate.
            d.Form().SetCheck107(true);
            d.Form().SetWidgetText(D::kIdCountV, Str("0.001"));
        })});
    EXPECT_EQ(Info().cloth.countX, 200.0f);
    EXPECT_EQ(Info().cloth.countY, 1.0f);
    EXPECT_EQ(View().ZoomY(), 200.0 * View().ZoomX()) << "at most 200 times the horizontal zoom";
}

TEST_F(ChartCommandTest, AOneByOneChartAtTheOriginCropsToOneStitch) {
    Enter(kEditable);
    Run(602, Steps{OnDialog<YDlg_Resize>([](YDlg_Resize& d) {
            YCW_Resize& c = d.Canvas();
            EXPECT_EQ(c.NewWidth(), 4);
            for (std::uint16_t id : {YCW_Resize::kIdNewWidth, YCW_Resize::kIdNewHeight}) {
                c.Field(id)->SetCaption(Str("1"));
                // Setting the caption is not enough for the canvas; the changed code is sent by
                // hand, as typing would send it, so that the new size is taken over.
                c.OnCommand(id, YCW_Resize::kCodeChanged, nullptr);
            }
            EXPECT_EQ(c.NewRect().left, 0);
            // The rectangle is in stitches and includes its right edge, so left 0 and right 0 is
            // one stitch wide. The cropped image is therefore 2 x 2 pixels, not empty.
            EXPECT_EQ(c.NewRect().right, 0);
        })});
    EXPECT_EQ(View().GetImageSize().width, 2);
    EXPECT_EQ(View().GetImageSize().height, 2);
    EXPECT_EQ(View().GetEditImage()->D()->GetPixel(0, 0), 0x0000E0u);
}

// Line units are hundredths of a pixel, two pixels a stitch.
TEST_F(ChartCommandTest, ABackStitchLeftOutsideTheChartGoesAndFitNoLongerCountsIt) {
    Enter(kEditable);
    MakeChart(30, 30);
    const auto addLine = [this](double x0, double y0, double x1, double y1) {
        auto* shape = new YShape;
        // The frame is the start point followed by two edge vectors, here (dx, 0) and (0, dy). The
        // first line becomes {0, 200, 1000, 0, 0, 0}.
        const double frame[6] = {x0, y0, x1 - x0, 0.0, 0.0, y1 - y0};
        shape->Reset(YShape::kLine, frame);
        // A failed assertion here leaves just the lambda, and the test goes on after the call.
        ASSERT_TRUE(View().GetShapeSet()->Add(shape));
    };
    addLine(0, 200, 1000, 200);      // along stitch row 1, columns 0 to 5
    addLine(1000, 2000, 2000, 2000); // along row 10, columns 5 to 10
    View().RefreshShapeCopy();
    const YRect before = YMyWin_GetContentMargins(View());
    EXPECT_EQ(before.left, 0);
    EXPECT_EQ(before.top, 0) << "the cells at the top-left";
    // The second line ends at 2000 units, pixel 20, so the last pixel column in use is 19 and 40
    // columns are free to its right. It lies on pixel row 20, which leaves 39 rows below.
    EXPECT_EQ(before.right, 60 - 19 - 1);
    EXPECT_EQ(before.bottom, 60 - 20 - 1);
    Run(602, Steps{OnDialog<YDlg_Resize>([](YDlg_Resize& d) {
            YCW_Resize& c = d.Canvas();
            const struct {
                std::uint16_t id;
                const char* value;
            } added[] = {{YCW_Resize::kIdAddTop, "-2"},
                         {YCW_Resize::kIdAddLeft, "-3"},
                         {YCW_Resize::kIdAddRight, "5"},
                         {YCW_Resize::kIdAddBottom, "-1"}};
            // In stitches the width becomes 30 - 3 + 5 = 32 and the height 30 - 2 - 1 = 27, that
            // is 64 x 54 pixels. Negative values cut, positive ones add.
            for (const auto& a : added) {
                c.Field(a.id)->SetCaption(Str(a.value));
                c.OnCommand(a.id, YCW_Resize::kCodeChanged, nullptr);
            }
        })});
    ASSERT_EQ(View().GetImageSize().width, 64);
    ASSERT_EQ(View().GetImageSize().height, 54);
    ASSERT_EQ(View().GetShapeSet()->Count(), 1) << "the row-1 stitch lay above the new top";
    // Three columns cut at the left are 3 * 200 = 600 units, so 1000 becomes 400; two rows cut at
    // the top are 400 units, so 2000 becomes 1600.
    EXPECT_DOUBLE_EQ(View().GetShapeSet()->GetAt(1)->frame[0], 400.0);
    EXPECT_DOUBLE_EQ(View().GetShapeSet()->GetAt(1)->frame[1], 1600.0);
    const YRect after = YMyWin_GetContentMargins(View());
    // 400 units are pixel 4. The cells at the top-left were cropped away too, so the remaining
    // line alone sets the margins; it ends at 1400 units, which makes 13 its last pixel column.
    EXPECT_EQ(after.left, 4);
    EXPECT_EQ(after.top, 16);
    EXPECT_EQ(after.right, 64 - 13 - 1);
    EXPECT_EQ(after.bottom, 54 - 16 - 1);
    // One Undo has to bring back the image size and the shapes together, or the lines would no
    // longer fit the chart.
    Win().DoCommand(YMyWin::kCmdUndo);
    EXPECT_EQ(View().GetImageSize().width, 60);
    EXPECT_EQ(View().GetShapeSet()->Count(), 2) << "Undo brings the stitch back";
}

TEST_F(ChartCommandTest, FitIsDisabledInHalfDropMode) {
    // Mode 1 is the half-drop view. The chart is entered anew for each mode, and the dialog is
    // cancelled, so just the state of the button is read.
    for (int mode : {0, 1}) {
        Enter(kEditable);
        Win().SetViewMode(mode);
        bool fit = false;
        Run(602, Steps{OnDialog<YDlg_Resize>(
                     [&fit](YDlg_Resize& d) { fit = d.Canvas().FitButton().IsEnabled(); },
                     YDlgBase::kIdCancel)});
        EXPECT_EQ(fit, mode == 0) << mode;
    }
}

TEST_F(ChartCommandTest, UnlockingTheUsersOwnChartAsksNothing) {
    Enter(kLocked);
    // With the last saver set to the current user the password dialog is skipped: the one thing
    // seen is the closing message. The password goes, and both the lock and the read-only state
    // are lifted.
    Info().cloth.lastSaverId = YStitch_CurrentUserId();
    const std::vector<Seen> seen = Run(605);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, KindOf<YMsgBox>());
    EXPECT_EQ(seen[0].text, u"The password is deleted.");
    EXPECT_EQ(Info().password.Count(), 0);
    EXPECT_FALSE(Win().lockedEditing);
    EXPECT_FALSE(Win().readOnly);
}

TEST_F(ChartCommandTest, AnotherUsersChartTakesItsPassword) {
    const struct {
        const char* typed;
        bool unlocked;
        const char16_t* message;
    } cases[] = {
        {"secret", true, u"The password is deleted."},
        {"Secret", false, u"The password is invalid."},
        {"", false, u"The password is invalid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Enter(kLocked);
        // Guards the setup: if the locked chart belonged to the current user, no password would be
        // asked for and the cases would test nothing.
        ASSERT_NE(Info().cloth.lastSaverId, YStitch_CurrentUserId());
        // The step keeps its own copy of the typed text, captured by value.
        const std::string typed = c.typed;
        const std::vector<Seen> seen =
            Run(605, Steps{OnDialog<YDlg_ImagePWD>([typed](YDlg_ImagePWD& d) {
                    EXPECT_EQ(d.mode, YDlg_ImagePWD::kModeRemove);
                    EXPECT_EQ(d.edit.GetCaption().Count(), 0) << "an empty edit";
                    d.edit.SetText(Str(typed.c_str()), true);
                })});
        // The password dialog comes first and the result box second, after a wrong password as
        // well as a right one. The comparison is exact: "Secret" fails against "secret", and an
        // empty entry fails too, leaving the password and the lock in place.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].text, c.message);
        EXPECT_EQ(Info().password.Count() == 0, c.unlocked);
        EXPECT_EQ(Win().lockedEditing, !c.unlocked);
    }
}

TEST_F(ChartCommandTest, SettingAPasswordKeepsTheChartEditable) {
    Enter(kEditable);
    Run(604, Steps{OnDialog<YDlg_ImagePWD>([](YDlg_ImagePWD& d) {
            EXPECT_EQ(d.mode, YDlg_ImagePWD::kModeSet);
            d.edit.SetText(Str("rose"), true);
        })});
    EXPECT_EQ(Text(Info().password), "rose");
    // A new password does not lock the session that set it; the chart can still be edited.
    // Cancelling a second password dialog must then leave the chart as it was.
    EXPECT_FALSE(Win().lockedEditing);
    const Snapshot before = Take();
    Run(604, Steps{OnDialog<YDlg_ImagePWD>(nullptr, YDlgBase::kIdCancel)});
    EXPECT_EQ(Take(), before);
}

} // namespace
} // namespace commandtest
