// What the commands leave on the screen and in the chart's modified mark: the
// view commands paint the view again and keep the mark, the commands that
// change the chart set it.
#include "ymywin_command_fixture.h"

#include "app/ydlg_imagepwd.h"
#include "app/ydlg_newimage.h"
#include "app/ydlg_selbackcolor2.h"

#include <gtest/gtest.h>

#include <set>

namespace commandtest {
namespace {

namespace hl = yplat::headless;
using Steps = std::vector<DeskScript::Step>;

// Each test puts a chart in a known state, runs a command by its id and compares the screen with a
// full repaint. The modified mark is read before ExpectPaintedWhole runs, because that helper
// paints the view itself and should not be part of what is measured.
class RepaintTest : public CommandTest {
protected:
    YStitch& View() { return Win().stitch; }
    bool Modified() { return (View().viewOptions & YDBase::kViewModified) != 0; }
    void SetModified(bool on) {
        // Only the one bit is set or cleared, so the other view options, such as the grid, keep
        // their values.
        View().viewOptions = on ? (View().viewOptions | YDBase::kViewModified)
                                : (View().viewOptions & ~YDBase::kViewModified);
    }
    std::vector<COLORREF> Shown() {
        // The loops take r.right and r.bottom as part of the view, so its last row and column are
        // compared too.
        const YRect r = View().GetClientRect();
        std::vector<COLORREF> pixels;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                pixels.push_back(hl::ReadPixel(View().Handle(), x, y));
        return pixels;
    }
    // The view's pixels equal those of a whole paint of it.
    void ExpectPaintedWhole(const std::string& what) {
        // The pixels are read before Redraw, which would paint over anything the command had left
        // stale.
        const std::vector<COLORREF> shown = Shown();
        View().Redraw();
        Pump();
        EXPECT_TRUE(shown == Shown()) << what << ": the view was not painted again";
    }
};

// Real view (308) stands twice in a row so that it is switched on and off again before the zooms
// run. Mesh and Mark return at the end, where they are painted at zoom 1.
TEST_F(RepaintTest, ViewCommandsPaintTheViewAndKeepTheModifiedMark) {
    // Mesh, Mark, Center Mark, Real view twice, and each zoom, from zoom 10 down.
    const int ids[] = {306, 307, 310, 308, 308, 806, 805, 804, 803, 802, 801, 306, 307};
    Enter(kEditable);
    ASSERT_EQ(View().GetImageSize().width, 8);
    // Both starting values are needed: a command that always set the mark would pass on a changed
    // chart, and one that always cleared it would pass on a saved one.
    for (bool modified : {true, false})
        for (int id : ids) {
            const std::string what =
                std::to_string(id) + (modified ? " on a changed chart" : " on a saved chart");
            SetModified(modified);
            Run(id);
            EXPECT_EQ(Modified(), modified) << what;
            ExpectPaintedWhole(what);
        }
}

TEST_F(RepaintTest, ChartChangesThroughDialogsSetTheModifiedMark) {
    struct Case {
        int id;
        DeskScript::Step step;
    };
    const Case cases[] = {
        {309, OnDialog<YDlg_SelBackColor2>([](YDlg_SelBackColor2& d) { d.SetColor(3, 0); })},
        {601, OnDialog<YDlg_NewImage>([](YDlg_NewImage& d) {
             d.Form().SetWidgetText(YDlg_NewImage::kIdTitle, Str("Tulips"));
         })},
        {604, OnDialog<YDlg_ImagePWD>([](YDlg_ImagePWD& d) { d.edit.SetText(Str("rose"), true); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Enter(kEditable);
        // The mark is cleared after Enter, so a mark found later can only come from the command
        // and its dialog.
        SetModified(false);
        ASSERT_EQ(Run(c.id, Steps{c.step}).size(), 1u);
        EXPECT_TRUE(Modified()) << "the change is asked about before the chart goes";
        ExpectPaintedWhole(std::to_string(c.id));
    }
}

// The number of different colours in the view tells the two drawings apart. Ids 802 to 806 are the
// zooms 2 to 10; zoom 1 (801) is left out.
TEST_F(RepaintTest, TheRealViewShowsThreadTexturesAtEveryZoomFromTwo) {
    Enter(kEditable);
    const auto shades = [this] {
        const std::vector<COLORREF> pixels = Shown();
        return std::set<COLORREF>(pixels.begin(), pixels.end()).size();
    };
    for (int id = 802; id <= 806; ++id) {
        SCOPED_TRACE(id);
        Run(id);
        const size_t flat = shades();
        // The first run turns the real view on and must add more than ten colours to the flat
        // count. The second turns it off and must give the same count back, so the next zoom
        // starts from the flat view again.
        Run(308);
        EXPECT_GT(shades(), flat + 10) << "thread and fabric textures";
        Run(308);
        EXPECT_EQ(shades(), flat);
    }
}

} // namespace
} // namespace commandtest
