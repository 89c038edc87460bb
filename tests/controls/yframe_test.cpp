// The scrollable frame: which bars a view and an area need, their ranges and
// steps, the corner box and grip, scrolling by position, wheel and keys, and
// the codes the frame turns its bars' reports into.
#include "controlsfixture.h"

#include "controls/yframe.h"
#include "controls/yresizebox.h"
#include "controls/yscrollbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
using Commands = std::vector<std::string>;
namespace hl = yplat::headless;

// Counts calls to the two hooks, so a test can tell a move that asks for a repaint from one that
// was refused. The overrides do not call the base versions.
class CountingFrame : public YFrame {
public:
    int scrolled = 0;
    int areaChanges = 0;
    void OnScrolled() override { ++scrolled; }
    void OnScrollAreaChanged() override { ++areaChanges; }
};

class ScrollFrame : public ControlsTest {
protected:
    // A frame whose view inside its border is width x height pixels.
    CountingFrame* Make(int width, int height, int left = 10, int top = 10) {
        const YBorderMargins m = YWin_BorderMargins(YFrame::kBorderStyle, false);
        auto* f = Keep(new CountingFrame);
        // Rectangles include their last pixel, hence the - 1: the frame is the two margins plus
        // width pixels across. Its id, 30, is the one that appears in the expected commands.
        EXPECT_TRUE(f->Create(
            {left, top, left + m.left + width + m.right - 1, top + m.top + height + m.bottom - 1},
            dlg_, 30));
        Pump();
        return f;
    }
    // A null window counts as hidden, since a bar that was never needed may not have been made.
    static bool Shown(YWin0* w) { return w && w->IsVisible(); }
};

TEST_F(ScrollFrame, FourPassesDecideTheBarsFromTheViewAndTheArea) {
    struct Case {
        int width, height;
        double zoom;
        int force;
        bool h, v;
        int viewW, viewH, pageW, pageH;
    };
    // A bar takes 15 pixels from the other direction, so one bar can bring in the second. An area
    // of 301 x 180 needs only the horizontal bar, as 180 fits in 200 - 15 = 185. At 301 x 190 the
    // height no longer fits, the vertical bar follows and the view becomes 285 x 185. The 290 x
    // 201 case runs the other way round, from height to width.
    const Case cases[] = {
        {300, 190, 1.0, 0, false, false, 300, 200, 300, 200},
        {300, 200, 1.0, 0, false, false, 300, 200, 300, 200},
        {301, 180, 1.0, 0, true, false, 300, 185, 300, 185},
        {301, 190, 1.0, 0, true, true, 285, 185, 285, 185},
        {310, 210, 1.0, 0, true, true, 285, 185, 285, 185},
        {290, 201, 1.0, 0, true, true, 285, 185, 285, 185},
        {290, 186, 1.0, 0, false, false, 300, 200, 300, 200},
        {200, 100, 2.0, 0, true, true, 285, 185, 142, 92},
        {100, 100, 1.0, YFrame::kForceHBar, true, false, 300, 185, 300, 185},
        {100, 100, 1.0, YFrame::kForceVBar, false, true, 285, 200, 285, 200},
        {10, 10, 14.0, 0, false, false, 300, 200, 21, 14},
    };
    // One frame serves all the cases, so bars shown for one must also disappear again for the
    // next.
    CountingFrame* f = Make(300, 200);
    f->areaChanges = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.zoom));
        f->SetScrollSizeZoom(c.width, c.height, c.zoom, c.force, {});
        Pump();
        EXPECT_EQ(Shown(f->HBar()), c.h);
        EXPECT_EQ(Shown(f->VBar()), c.v);
        EXPECT_EQ((f->FrameFlags() & YFrame::kFlagHBarShown) != 0, c.h);
        EXPECT_EQ((f->FrameFlags() & YFrame::kFlagVBarShown) != 0, c.v);
        // The corner box fills the square between the bars and so appears only with both.
        EXPECT_EQ(Shown(f->Corner()), c.h && c.v);
        EXPECT_EQ(f->GetViewSize().width, c.viewW);
        EXPECT_EQ(f->GetViewSize().height, c.viewH);
        // The page is the view in units of the unzoomed area, rounded down: 285 / 2.0 gives 142,
        // and 300 / 14.0 gives 21.
        EXPECT_EQ(f->GetPageSize().width, c.pageW);
        EXPECT_EQ(f->GetPageSize().height, c.pageH);
        if (c.h) {
            const YRect r = f->HBar()->GetRectInParent();
            EXPECT_EQ(r.bottom - r.top + 1, YFrame::kBarSize);
            EXPECT_EQ(r.right - r.left + 1, c.viewW) << "the strip ends at the corner";
        }
        if (c.v) {
            const YRect r = f->VBar()->GetRectInParent();
            EXPECT_EQ(r.right - r.left + 1, YFrame::kBarSize);
            EXPECT_EQ(r.bottom - r.top + 1, c.viewH);
        }
    }
    // Each call announces the area once, even when the bars stay as they were.
    EXPECT_EQ(f->areaChanges, static_cast<int>(std::size(cases)));
}

TEST_F(ScrollFrame, BarsRangeOverTheAreaWithStepsFromItsSize) {
    CountingFrame* f = Make(300, 200);
    f->SetScrollSize(1000, 500, 1.0, 1.0, 0, {});
    // The range includes both ends, so 1000 pixels run from 0 to 999. The page is the view of 300
    // less the 15 of the vertical bar.
    EXPECT_EQ(f->HBar()->RangeHigh(), 999);
    EXPECT_EQ(f->HBar()->Page(), 285);
    // In these figures a line step is a fiftieth of the area and a page step a fifth: 1000 gives
    // 20 and 200, and 500 gives 10 and 100.
    EXPECT_EQ(f->HBar()->LineStep(), 20);
    EXPECT_EQ(f->HBar()->PageStep(), 200);
    EXPECT_EQ(f->VBar()->LineStep(), 10);
    EXPECT_EQ(f->VBar()->PageStep(), 100);
    EXPECT_EQ(f->HBar()->Id(), YFrame::kHBarId);
    EXPECT_EQ(f->VBar()->Id(), YFrame::kVBarId);
    const YRect total = f->GetTotalRect();
    EXPECT_EQ(total.right, 999);
    EXPECT_EQ(total.bottom, 499);

    f->SetScrollUnit(10);
    // The size is set again after the unit so that the bars take ranges in units of 10: 0 to 99,
    // with a page of 285 / 10 = 28.
    f->SetScrollSize(1000, 500, 1.0, 1.0, 0, {});
    EXPECT_EQ(f->HBar()->RangeHigh(), 99);
    EXPECT_EQ(f->HBar()->Page(), 28);
    f->HBar()->SetPos(7, false);
    f->VBar()->SetPos(3, false);
    int x = 0, y = 0;
    // GetScrollPos turns units back into pixels, 7 into 70, whereas GetScrollBarPositions below
    // returns the bare 7.
    f->GetScrollPos(&x, &y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 30);
    YRect visible;
    f->GetVisibleRect(&visible);
    EXPECT_EQ(visible.left, 70);
    EXPECT_EQ(visible.right, 70 + 285 - 1);
    EXPECT_EQ(f->GetScrollBarPositions().x, 7);
}

TEST_F(ScrollFrame, ScrollRectGivesTheBarsItsRangesAndTheAreaItsSize) {
    CountingFrame* f = Make(300, 200);
    f->SetScrollRect({-100, 50, 899, 1049}, 1.0, 1.0, 0, {});
    // Both ends count: 899 + 100 + 1 = 1000 wide and 1049 - 50 + 1 = 1000 high. The bars start at
    // the rectangle's own edges, even below zero.
    EXPECT_EQ(f->AreaWidth(), 1000);
    EXPECT_EQ(f->AreaHeight(), 1000);
    EXPECT_EQ(f->HBar()->RangeLow(), -100);
    EXPECT_EQ(f->VBar()->RangeLow(), 50);
    EXPECT_EQ(f->VBar()->RangeHigh(), 1049);
}

TEST_F(ScrollFrame, ViewAreaLeavesTheBorderAndInnerMarginsOut) {
    CountingFrame* f = Make(300, 200);
    // The margins are left, top, right and bottom. The view loses 4 + 2 across, and a further 1
    // because the right edge is inclusive: 293.
    f->SetInnerMargins(4, 3, 2, 1);
    YRect area;
    f->UpdateViewArea(&area);
    EXPECT_EQ(area.right, 300 - 4 - 2 - 1);
    EXPECT_EQ(area.bottom, 200 - 3 - 1 - 1);
    f->SetScrollSize(1000, 1000, 1.0, 1.0, 0, {});
    // GetViewArea still gives 293 with the bars shown. The two calls after it take off the bar's
    // 15.
    f->GetViewArea(&area);
    EXPECT_EQ(area.right, 293);
    f->GetViewAreaInsideBars(&area);
    EXPECT_EQ(area.right, 293 - 15);
    f->GetViewPixelRect(&area);
    EXPECT_EQ(area.right, 293 - 15);
    const YRect r = f->VBar()->GetRectInParent();
    const YBorderMargins m = YWin_BorderMargins(YFrame::kBorderStyle, false);
    // The vertical bar stands inside both the border and the inner right margin of 2, and starts
    // below the top margin of 3.
    EXPECT_EQ(f->GetClientRect().right - r.right, m.right + 2);
    EXPECT_EQ(r.top, m.top + 3);
}

TEST_F(ScrollFrame, ScrollingToTheEndRepaintsAndScrollingPastItReportsTheEnd) {
    CountingFrame* f = Make(300, 200);
    f->SetScrollSize(1000, 1000, 1.0, 1.0, 0, {});
    // A position of -1 means the end of the range.
    f->SetVScrollPos(-1);
    EXPECT_EQ(f->VBar()->Position(), f->VBar()->PositionMax());
    EXPECT_EQ(f->scrolled, 1);
    EXPECT_TRUE(commands_.empty()) << "the frame does not report its position";
    f->SetVScrollPos(-1);
    f->SetHScrollPos(-1);
    f->SetHScrollPos(-1);
    // The first call in each direction moves and reports nothing. The repeat cannot move and
    // reports 404 for the vertical bar or 402 for the horizontal one.
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(30, 404), Cmd(30, 402)}));
    f->SetVScrollPos(0);
    f->SetVScrollPos(0);
    f->SetHScrollPos(0);
    f->SetHScrollPos(0);
    // Going back to 0 follows the same pattern, with 403 and 401 for a refusal at the start.
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(30, 403), Cmd(30, 401)}));
    EXPECT_EQ(f->scrolled, 4) << "each move repaints, each refusal does not";
}

TEST_F(ScrollFrame, KeysStepTheBarsButNotPastTheirEnds) {
    CountingFrame* f = Make(300, 200);
    f->SetScrollSize(1000, 1000, 1.0, 1.0, 0, {});
    f->SetInputFlags(f->InputFlags() | YWin0::kInputTabStop);
    f->SetFocus();
    Pump();
    struct Step {
        UINT key;
        int x, y;
    };
    const Step steps[] = {{VK_NEXT, 0, 200}, {VK_DOWN, 0, 220}, {VK_UP, 0, 200}, {VK_PRIOR, 0, 0},
                          {VK_RIGHT, 20, 0}, {VK_LEFT, 0, 0},   {VK_HOME, 0, 0}};
    for (const Step& s : steps) {
        hl::PressKey(s.key);
        Pump();
        EXPECT_EQ(f->HBar()->Position(), s.x) << s.key;
        EXPECT_EQ(f->VBar()->Position(), s.y) << s.key;
    }
    EXPECT_EQ(f->scrolled, 6);
    f->SetVScrollPos(-1);
    const int scrolled = f->scrolled;
    hl::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(f->scrolled, scrolled) << "a step that does not move repaints nothing";
    // Unlike a repeated SetVScrollPos(-1), a key pressed at the end sends no command to the
    // parent.
    EXPECT_TRUE(commands_.empty());
}

TEST_F(ScrollFrame, WheelGoesToTheVerticalBarUnlessItCannotScroll) {
    CountingFrame* f = Make(300, 200);
    f->SetScrollSize(1000, 1000, 1.0, 1.0, 0, {});
    MoveTo(f, 50, 50);
    // One notch towards the user moves the bar by one line step of 20.
    hl::Wheel(-120);
    Pump();
    EXPECT_EQ(f->VBar()->Position(), 20);
    // The vertical bar is forced into view, but an area of 100 fits in its page of 185. It has
    // nowhere to go, so the wheel turns to the horizontal bar.
    f->SetScrollSize(1000, 100, 1.0, 1.0, YFrame::kForceVBar, {});
    hl::Wheel(-120);
    Pump();
    EXPECT_EQ(f->HBar()->Position(), 20) << "the vertical page covers its span";
}

TEST_F(ScrollFrame, HorizontalBarAloneScrollsToItsEnd) {
    CountingFrame* f = Make(300, 200);
    f->SetScrollSize(1000, 100, 1.0, 1.0, 0, {});
    ASSERT_EQ(f->VBar(), nullptr);
    // There is no vertical bar here, and the call must simply do nothing.
    f->SetVScrollPos(-1);
    f->SetHScrollPos(-1);
    // No vertical bar narrows the view, so the page is the full 300 and the last position is 700.
    EXPECT_EQ(f->HBar()->Position(), 1000 - 300);
}

TEST_F(ScrollFrame, ThumbDragRepaintsOnlyWithTheTrackingFlag) {
    CountingFrame* f = Make(300, 200);
    f->SetScrollSize(1000, 1000, 1.0, 1.0, 0, {});
    const HWND bar = f->VBar()->Handle();
    // Sends what a bar would send its parent: the id in the low word, the code in the high word
    // and the bar's handle as the LPARAM.
    auto send = [&](int code) {
        SendMessageA(f->Handle(), WM_COMMAND, MAKEWPARAM(YFrame::kVBarId, code),
                     reinterpret_cast<LPARAM>(bar));
    };
    send(409);
    send(408);
    send(406);
    send(2);
    EXPECT_EQ(f->scrolled, 0);
    // With tracking on, codes 409 and 408 each cause a repaint. Without it, none of the four codes
    // above does.
    f->SetFrameFlags(YFrame::kFlagTrackThumb, true);
    send(409);
    send(408);
    EXPECT_EQ(f->scrolled, 2);
    // Id 77 is neither bar, so the frame hands the command on to its own parent, where the fixture
    // records it.
    SendMessageA(f->Handle(), WM_COMMAND, MAKEWPARAM(77, 5), 0);
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(77, 5)})) << "other children's commands pass on";
}

TEST_F(ScrollFrame, ResizingTheWindowRecomputesTheBars) {
    CountingFrame* f = Make(300, 200);
    f->SetScrollSize(310, 210, 1.0, 1.0, 0, {});
    ASSERT_TRUE(Shown(f->Corner()));
    const YRect r = f->GetRectInParent();
    // Twenty pixels more give a view of 320 x 220, which holds the 310 x 210 area. The bars go
    // without another call to SetScrollSize.
    f->SetRect(true, r.left, r.top, r.right + 20, r.bottom + 20);
    Pump();
    EXPECT_FALSE(Shown(f->HBar()));
    EXPECT_FALSE(Shown(f->VBar()));
    EXPECT_FALSE(Shown(f->Corner()));
    // With this flag off, shrinking back to a view that is too small brings no bar back.
    f->SetFrameFlags(YFrame::kFlagResizeBars, false);
    f->SetRect(true, r.left, r.top, r.right, r.bottom);
    Pump();
    EXPECT_FALSE(Shown(f->HBar())) << "without the flag the bars stay as they were";
}

TEST_F(ScrollFrame, HiddenBarsFlagKeepsEveryBarHidden) {
    CountingFrame* f = Make(300, 200);
    f->SetFrameFlags(YFrame::kFlagBarsHidden | YFrame::kFlagAlwaysBars, true);
    f->SetScrollSize(100, 100, 1.0, 1.0, 0, {});
    ASSERT_NE(f->HBar(), nullptr) << "made even when not needed";
    ASSERT_NE(f->VBar(), nullptr);
    f->SetScrollSize(1000, 1000, 1.0, 1.0, 0, {});
    EXPECT_FALSE(Shown(f->HBar()));
    EXPECT_FALSE(Shown(f->VBar()));
    EXPECT_FALSE(Shown(f->Corner()));
    // The flag says that the area calls for a corner, not that it can be seen: here it is set
    // while the box stays hidden. Code that needs the visible state must ask the window.
    EXPECT_NE(f->FrameFlags() & YFrame::kFlagCornerShown, 0);
}

TEST_F(ScrollFrame, CornerGripResizesTheGripTarget) {
    ywintest::WinProbe* target = Kid(dlg_, {250, 20, 449, 219}, "target:");
    CountingFrame* f = Make(150, 100, 20, 200);
    // Set before the scroll size, so that the corner box comes up as a grip tied to this target.
    f->SetGripTarget(target);
    f->SetScrollSize(1000, 1000, 1.0, 1.0, 0, {});
    ASSERT_TRUE(Shown(f->Corner()));
    EXPECT_EQ(f->Corner()->Mode(), YResizeBox::kModeGripRight);
    EXPECT_EQ(f->Corner()->Target(), target);
    const YRect c = f->Corner()->GetRectInParent();
    EXPECT_EQ(c.right - c.left + 1, 15);
    EXPECT_EQ(c.bottom - c.top + 1, 15);
    MoveTo(f->Corner(), 7, 7);
    Press();
    // The press was at 7, 7, so this is a drag of 30 across and 20 down. The target's right and
    // bottom edges follow by that much, and its left edge stays.
    MoveTo(f->Corner(), 37, 27);
    Release();
    const YRect r = target->GetRectInParent();
    EXPECT_EQ(r.right, 449 + 30);
    EXPECT_EQ(r.bottom, 219 + 20);
    EXPECT_EQ(r.left, 250);
}

TEST_F(ScrollFrame, PlainCornerBoxWithoutAGripTarget) {
    CountingFrame* f = Make(300, 200);
    f->SetScrollSize(1000, 1000, 1.0, 1.0, 0, {});
    ASSERT_NE(f->Corner(), nullptr);
    EXPECT_EQ(f->Corner()->Mode() & YResizeBox::kModeGripMask, 0);
}

// One click on the corner box, pressed at its middle and released at the given point. The point is
// relative to the box, which is 15 pixels wide, so x 40 is outside.
struct CornerClickCase {
    const char* what;
    std::uint16_t id;
    int releaseX, releaseY;
    Commands expected;
};

TEST_F(ScrollFrame, CornerBoxWithAnIdReportsAClickReleasedOverIt) {
    const CornerClickCase cases[] = {
        {"no id", 0, 7, 7, {}},
        {"released inside", 101, 7, 7, {Cmd(101, 1)}},
        {"released outside", 101, 40, 7, {}},
    };
    for (const CornerClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        CountingFrame* f = Make(300, 200);
        // The id is set before the scroll size makes the box. An id of 0 leaves the box silent
        // when clicked.
        f->SetCornerId(c.id);
        f->SetScrollSize(1000, 1000, 1.0, 1.0, 0, {});
        ASSERT_TRUE(Shown(f->Corner()));
        EXPECT_EQ(f->Corner()->Id(), c.id);
        // Empties the record, so that only commands from the click itself are compared.
        TakeCommands();
        MoveTo(f->Corner(), 7, 7);
        Press();
        MoveTo(f->Corner(), c.releaseX, c.releaseY);
        Release();
        EXPECT_EQ(TakeCommands(), c.expected);
    }
}

} // namespace
