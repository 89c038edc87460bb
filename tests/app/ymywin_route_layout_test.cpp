// The main window's layout moves on the window start-up makes: the comment
// area under its splitter, the right column dragged and folded, the palette
// enlarged, the stitch tabs' comment area and tools, and the brush types.
#include "mywin_create_fixture.h"

#include "controls/ymenu.h"

#include <gtest/gtest.h>

#include <string>

namespace mywintest {
namespace {

// Checks where the main window puts its parts after a splitter drag, a fold, a palette toggle or a
// tab change. The fixture opens a window with an editable 40 by 40 picture; the tests then call
// the layout methods directly and read back fields and child rectangles. A negative offset moves a
// splitter up or left and so enlarges the comment area or the right column. Both sizes persist in
// the window, so the rows of the size tables first restore a known value. The brush test at the
// end needs no window and checks how brush text is parsed.
class RouteLayoutTest : public CreateTest {
protected:
    // A fatal failure here keeps gtest from running the test body, so the tests use win_ without a
    // null check.
    void SetUp() override {
        CreateTest::SetUp();
        win_ = Open();
        ASSERT_NE(win_, nullptr);
        YStitch& v = W().stitch;
        ASSERT_TRUE(v.CreateImage(40, 40, 24));
        v.ImageReplaced(true);
        W().SetDocumentState(YMyWin::kStateEditable, false);
    }
    YMyWin& W() { return *win_; }
    // The handler is called by hand after the tab is set, so its layout work has run when this
    // returns.
    void ChooseTab(int tab) {
        W().stitchTabs.TabBar().SetCurrent(tab);
        W().OnStitchTabChanged();
    }
    // The rectangle's right is the last pixel inside it, so a right of 699 means a width of 700.
    int ClientWidth() { return W().Self()->GetClientRect().right + 1; }
    // The distance of a child's left edge from the client's right edge.
    int FromRight(YWin0& w) { return W().Self()->GetClientRect().right - w.GetRectInParent().left; }
    bool MenuEnabled(std::uint16_t id) { return W().MenuBar().IsItemEnabled(id); }

    StartWin* win_ = nullptr;
};

struct CommentCase {
    const char* what;
    // Pixels the splitter moves down: from a height of 200, -50 gives 250 and 120 gives 80.
    int offset;
    // 0 marks the row that expects 200 to survive an offset of 0; that row skips the position
    // checks.
    int height;
};

TEST_F(RouteLayoutTest, CommentAreaFollowsTheSplitterWithinItsBounds) {
    ChooseTab(3);
    // The tallest comment area leaves 35 pixels of the right splitter's height. The assert keeps
    // this limit well above 250, so that only the two extreme rows are clamped.
    const int ceiling = W().rightSplitter.GetWindowSize().height - 35;
    ASSERT_GT(ceiling, 300);
    const CommentCase cases[] = {
        {"up by 50", -50, 250},     {"down by 120", 120, 80}, {"far down", 1000, 47},
        {"far up", -5000, ceiling}, {"back to 200", 0, 0},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.height == 0) {
            W().commentHeight = 200;
            W().ResizeCommentArea(0);
            EXPECT_EQ(W().commentHeight, 200);
            continue;
        }
        W().commentHeight = 200;
        W().ResizeCommentArea(c.offset);
        const int h = W().commentHeight;
        EXPECT_EQ(h, c.height);
        const YRect page = W().stitch.Parent()->GetClientRect();
        // At a height of 250 the chart ends at bottom - 252, the splitter runs from bottom - 248
        // to bottom - 244, and the editor starts there.
        EXPECT_EQ(W().commentEdit.GetRectInParent().top, page.bottom - (h - 6));
        EXPECT_EQ(W().commentSplitter.GetRectInParent().top, page.bottom - (h - 2));
        EXPECT_EQ(W().commentSplitter.GetRectInParent().bottom, page.bottom - (h - 6));
        EXPECT_EQ(W().stitch.GetRectInParent().bottom, page.bottom - (h + 2));
    }
}

TEST_F(RouteLayoutTest, InAWindowTooSmallTheCommentAreaKeepsItsLeast) {
    ChooseTab(3);
    W().Resize(700, 150);
    Pump();
    // The upper limit has fallen below the lower one of 47 here, and the lower one must win.
    ASSERT_LT(W().rightSplitter.GetWindowSize().height - 35, 47);
    W().ResizeCommentArea(-100);
    EXPECT_EQ(W().commentHeight, 47);
}

struct ColumnCase {
    const char* what;
    int offset;
    int width; // 0: the client width - 100
};

TEST_F(RouteLayoutTest, RightColumnFollowsTheSplitterWithinItsBounds) {
    const ColumnCase cases[] = {
        {"wider by 40", -40, 255},
        {"narrower by 100", 100, 115},
        {"past the least", 900, 100},
        {"past the chart's room", -5000, 0},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the row before, so each offset counts from 215: -40 gives 255, 100 gives 115, and
        // 900 stops at 100.
        W().LayoutRightColumn(215);
        W().ResizeRightColumn(c.offset);
        const int width = c.width ? c.width : ClientWidth() - 100;
        EXPECT_EQ(W().columnWidth, width);
        EXPECT_EQ(FromRight(W().rightSplitter), width);
        EXPECT_EQ(FromRight(W().curColWin), width - 7);
        EXPECT_EQ(FromRight(W().paletteTabs), width - 7);
        // The stitch tabs end 2 pixels left of the splitter's edge, while the column's contents
        // start 7 pixels right of it.
        EXPECT_EQ(W().Self()->GetClientRect().right - W().stitchTabs.GetRectInParent().right,
                  width + 2);
        EXPECT_FALSE(W().foldButton.IsChecked());
    }
}

TEST_F(RouteLayoutTest, InAWindowTooNarrowTheColumnKeepsItsLeast) {
    W().Resize(180, 500);
    Pump();
    // 100 is both the column's least width and the room kept for the chart; when the window cannot
    // give both, the column wins.
    ASSERT_LT(ClientWidth() - 100, 100);
    W().ResizeRightColumn(-50);
    EXPECT_EQ(W().columnWidth, 100);
}

TEST_F(RouteLayoutTest, FoldingReturnsToTheWidthBeforeItAlsoAfterADrag) {
    W().ToggleRightColumn();
    // Folded is 99, one less than the narrowest width a drag can leave.
    EXPECT_EQ(W().columnWidth, 99);
    EXPECT_EQ(FromRight(W().rightSplitter), 99);
    EXPECT_TRUE(W().foldButton.IsChecked());
    W().ToggleRightColumn();
    EXPECT_EQ(W().columnWidth, 215);
    EXPECT_FALSE(W().foldButton.IsChecked());
    // Counts from the restored 215 and gives 300, which the next fold must remember in place of
    // 215.
    W().ResizeRightColumn(-85);
    EXPECT_EQ(W().columnWidth, 300);
    W().ToggleRightColumn();
    EXPECT_EQ(W().columnWidth, 99);
    W().ToggleRightColumn();
    EXPECT_EQ(W().columnWidth, 300);
    EXPECT_FALSE(W().foldButton.IsChecked());
}

TEST_F(RouteLayoutTest, DraggingAFoldedColumnOpensIt) {
    W().ToggleRightColumn();
    W().ResizeRightColumn(-20);
    // The drag starts from the folded 99, not from the width kept for unfolding: 99 + 20 = 119.
    EXPECT_EQ(W().columnWidth, 119);
    EXPECT_FALSE(W().foldButton.IsChecked());
    W().ToggleRightColumn();
    EXPECT_EQ(W().columnWidth, 99);
}

TEST_F(RouteLayoutTest, PaletteTogglesBetweenMostOfTheWindowAndTheColumn) {
    const YRect before = W().paletteTabs.GetRectInParent();
    W().TogglePaletteSize();
    EXPECT_TRUE(W().paletteEnlarged);
    const YRect client = W().Self()->GetClientRect();
    const int width = client.right + 1, height = client.bottom + 1;
    const YRect big = W().paletteTabs.GetRectInParent();
    // Multiplying comes before the integer division: a width of 805 gives 6440 / 10 = 644, where
    // dividing first would give 640.
    EXPECT_EQ(big.left, client.right - width * 8 / 10);
    EXPECT_EQ(big.top, 0);
    EXPECT_EQ(big.right, client.right);
    EXPECT_EQ(big.bottom, height * 8 / 10);
    // The column widens behind the enlarged palette, which takes up the new edge only when toggled
    // back, 30 pixels further left.
    W().ResizeRightColumn(-30);
    EXPECT_EQ(W().paletteTabs.GetRectInParent().left, big.left) << "stays enlarged";
    W().TogglePaletteSize();
    EXPECT_FALSE(W().paletteEnlarged);
    const YRect after = W().paletteTabs.GetRectInParent();
    EXPECT_EQ(after.left, before.left - 30);
    EXPECT_EQ(after.top, 68);
}

TEST_F(RouteLayoutTest, TheCommentTabShowsTheEditorAndTheOthersTheirTools) {
    // Set before the comment tab switches to the hand, so that tab 1 has a drawing tool to return
    // to, seen below as tool 100.
    W().drawTool = YMyWin::kCmdPencil;
    ChooseTab(3);
    EXPECT_TRUE(W().commentEdit.IsVisible());
    EXPECT_TRUE(W().commentSplitter.IsVisible());
    EXPECT_EQ(W().stitch.tool, YDBase::kToolHand);
    EXPECT_FALSE(MenuEnabled(210));
    EXPECT_EQ(GetFocus(), W().commentEdit.Handle());
    EXPECT_FALSE(W().drawPalette.IsVisible());
    const YRect page = W().stitch.Parent()->GetClientRect();
    EXPECT_EQ(W().stitch.GetRectInParent().bottom, page.bottom - 202);
    ChooseTab(1);
    EXPECT_FALSE(W().commentEdit.IsVisible());
    EXPECT_FALSE(W().commentSplitter.IsVisible());
    EXPECT_EQ(W().stitch.GetRectInParent().bottom, page.bottom - 2);
    EXPECT_TRUE(MenuEnabled(210));
    EXPECT_EQ(W().stitch.tool, 100);
    EXPECT_TRUE(W().drawPalette.IsVisible());
    // In a read-only chart item 210 must stay off even on a tab that would otherwise enable it.
    W().SetDocumentState(YMyWin::kStateReadOnly, false);
    ChooseTab(2);
    EXPECT_FALSE(MenuEnabled(210));
    EXPECT_TRUE(W().backStitchPalette.IsVisible());
}

struct BrushCase {
    const char* text;
    int shape, before, after;
};

// A size n reaches (n - 1) / 2 back and n / 2 forward, so 4 gives 1 and 2. Sizes are held within 1
// to 4 (009 acts as 4, 000 as 1), a missing number counts as 2, and size 1 gives shape 0 whatever
// the letter.
TEST(RouteBrush, ShapeLetterAndSizeGiveTheFootprint) {
    const BrushCase cases[] = {
        {"R001", 0, 0, 0}, {"R002", 0, 0, 1},  {"E002", 1, 0, 1}, {"E003", 1, 1, 1},
        {"/004", 2, 1, 2}, {"\\003", 3, 1, 1}, {"-002", 4, 0, 1}, {"|004", 5, 1, 2},
        {"E001", 0, 0, 0}, {"|009", 5, 1, 2},  {"R000", 0, 0, 0}, {"R", 0, 0, 1},
    };
    for (const BrushCase& c : cases) {
        SCOPED_TRACE(c.text);
        YStr text;
        text.AssignText(c.text);
        const YPBox_Footprint f = YMyWin::BrushOfText(text);
        EXPECT_EQ(f.shape, c.shape);
        EXPECT_EQ(f.left, c.before);
        EXPECT_EQ(f.top, c.before);
        EXPECT_EQ(f.right, c.after);
        EXPECT_EQ(f.bottom, c.after);
    }
}

} // namespace
} // namespace mywintest
