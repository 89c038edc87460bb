// Splitter drags: a live bar reports every move and the release, the owner
// moving it by the offset keeps it under the pointer; a plain bar reports the
// release only; Escape reports nothing.
#include "tests/controls/controlsfixture.h"

#include "frames/ysepwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::ControlsTest;

constexpr std::uint16_t kBarId = 7;

class SepWinTest : public ControlsTest {
protected:
    // A bar of the dialog whose owner moves it by the offset of every report.
    YSepWin* MakeBar(bool vertical, bool live, YRect r) {
        auto* bar = Keep(new YSepWin);
        bar->SetOrientation(vertical, live);
        EXPECT_TRUE(bar->Create(r, dlg_, kBarId));
        bar->Show();
        // The handler takes the place of the one set for an earlier bar, so only the bar made last
        // is served, and a test has to finish with one bar before it makes the next. Commands of
        // any id and code are logged, offsets only for kCodeMoved.
        dlg_->onCommand = [this, bar](std::uint16_t id, std::uint16_t code, HWND) {
            commands_.push_back(ctltest::Cmd(id, code));
            if (code != YSepWin::kCodeMoved) return;
            // The offset is read before Move and logged even when it is 0. The owner adds it to
            // the present position, not to the one at the press: 25 and then 15 take a left edge
            // from 200 to 225 and 240.
            const int offset = bar->DragOffset();
            offsets_.push_back(offset);
            const YRect at = bar->GetRectInParent();
            if (bar->IsVertical())
                bar->Move(at.left + offset, at.top);
            else
                bar->Move(at.left, at.top + offset);
        };
        Pump();
        return bar;
    }
    // Moves the pointer to a point of the dialog's client area.
    void To(int x, int y) { MoveTo(dlg_, x, y); }

    std::vector<int> offsets_;
};

TEST_F(SepWinTest, OrientationSetsTheFlagsAndTheCursor) {
    // This bar has no window: flags, cursor and offset have to be right before Create.
    YSepWin bar;
    EXPECT_EQ(bar.SepFlags(), YSepWin::kLive) << "a new bar is horizontal and live";
    EXPECT_EQ(bar.GetCursor(), LoadCursorW(nullptr, IDC_SIZENS));
    bar.SetOrientation(true, false);
    EXPECT_EQ(bar.SepFlags(), YSepWin::kVertical);
    EXPECT_EQ(bar.GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
    EXPECT_EQ(bar.DragOffset(), 0) << "no drag, no offset";
}

TEST_F(SepWinTest, PaintsItselfInTheBarColour) {
    YSepWin* bar = MakeBar(true, true, {200, 0, 205, 349});
    EXPECT_EQ(Pixel(bar, 2, 100), YUIColors_Color(YSepWin::kBarColour));
}

TEST_F(SepWinTest, LiveBarReportsEveryMoveAndTheReleaseAndFollowsThePointer) {
    YSepWin* bar = MakeBar(true, true, {200, 0, 205, 349});
    To(202, 50);
    Press();
    // The press was 2 pixels into the bar. This move reports 0, the next 227 - 202 = 25, the last
    // 242 - 227 = 15 because the bar has caught up by then, and the release 0.
    To(212, 50); // arms the drag
    To(227, 60);
    To(242, 70);
    Release();
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>(4, ctltest::Cmd(kBarId, 405))));
    EXPECT_EQ(offsets_, (std::vector<int>{0, 25, 15, 0}));
    EXPECT_EQ(bar->GetRectInParent().left, 240) << "the bar ends under the pointer";
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(bar->DragOffset(), 0) << "the drag is over";
}

TEST_F(SepWinTest, ReleaseReportsWhatTheLastMoveLeft) {
    YSepWin* bar = MakeBar(false, true, {0, 200, 499, 203});
    To(100, 201);
    Press();
    // The arming move itself reports 0, but its distance is not lost: the next report is 180 - 201
    // = -21. Pressed one row into the bar, pointer row 180 leaves the top at 179.
    To(100, 190);
    To(100, 180);
    Release();
    To(100, 150); // no longer dragging: nothing
    EXPECT_EQ(offsets_, (std::vector<int>{0, -21, 0}));
    EXPECT_EQ(bar->GetRectInParent().top, 179);
}

TEST_F(SepWinTest, PlainBarReportsOnlyTheRelease) {
    YSepWin* bar = MakeBar(true, false, {200, 0, 205, 349});
    To(202, 50);
    Press();
    To(212, 50);
    To(230, 50);
    EXPECT_TRUE(TakeCommands().empty()) << "nothing while the band moves";
    // The bar has stood still so far, so the release carries the whole way: 262 - 202 = 60, from
    // left edge 200 to 260.
    To(262, 50);
    Release();
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{ctltest::Cmd(kBarId, 405)}));
    EXPECT_EQ(offsets_, (std::vector<int>{60}));
    EXPECT_EQ(bar->GetRectInParent().left, 260);
}

TEST_F(SepWinTest, EscapeEndsTheDragWithoutAReport) {
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "live" : "plain");
        YSepWin* bar = MakeBar(true, live, {300, 0, 305, 349});
        To(302, 50);
        Press();
        To(310, 50);
        To(330, 50);
        // A live bar has already reported here. Both lists are emptied so that whatever is found
        // below came from Escape or later.
        TakeCommands();
        offsets_.clear();
        Key(VK_ESCAPE, true);
        Key(VK_ESCAPE, false);
        EXPECT_FALSE(bar->IsDragging());
        EXPECT_EQ(bar->DragOffset(), 0);
        EXPECT_EQ(GetCapture(), nullptr);
        // The button is still down after Escape; neither this move nor the release may revive the
        // drag.
        To(350, 50);
        Release();
        EXPECT_TRUE(TakeCommands().empty());
        EXPECT_TRUE(offsets_.empty());
        // The next pass puts its bar at the same place, so this one is taken out of the way.
        bar->Hide();
    }
}

TEST_F(SepWinTest, OnlyTheLeftButtonDrags) {
    YSepWin* bar = MakeBar(true, true, {200, 0, 205, 349});
    To(202, 50);
    Press(1);
    EXPECT_FALSE(bar->IsDragging());
    Release(1);
    EXPECT_TRUE(TakeCommands().empty());
}

} // namespace
