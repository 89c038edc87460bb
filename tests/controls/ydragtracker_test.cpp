// Border drags with the inverted band on the overlay, live drags, and the
// drag auto-scroll timer on the virtual clock.
#include "controlsfixture.h"

#include "controls/yautoscroll.h"
#include "controls/ydragtracker.h"
#include "controls/yresizebox.h"
#include "window/ywin3.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ctltest::ControlsTest;
namespace hl = yplat::headless;

// XOR flips the three colour bytes and leaves the top byte alone: RGB(190, 30, 45) becomes RGB(65,
// 225, 210). Applied twice it gives the first colour back.
COLORREF Inverted(COLORREF c) {
    return c ^ 0xFFFFFF;
}

// Fixture with a splitter that is a child of the dialog and a tracker whose band is 2 thick. Tests
// call Begin, StartCapture, Track and EndCapture in that order and compare pixels with a row read
// before the drag.
class Drag : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Something to see beneath the band: a coloured box across its way.
        YResizeBox* box = Make<YResizeBox>(5, {150, 40, 269, 139});
        box->SetValue(static_cast<int>(RGB(190, 30, 45)));
        // The splitter's left edge lies at x 200 in the dialog, so a border at p in the splitter
        // is p + 200 in the band's coordinates.
        splitter_ = Kid(dlg_, {200, 0, 205, 349}, "splitter:");
        tracker_.thickness = 2;
        Pump();
    }
    void TearDown() override {
        // Released before the base teardown, while the dialog that was dragged over still exists.
        tracker_.Release();
        ControlsTest::TearDown();
    }
    // The dialog's client pixels along a row.
    std::vector<COLORREF> Row(HWND window, int y) const {
        std::vector<COLORREF> row;
        // Takes x 140 to 279, which spans the box at 150 to 269 with ten pixels to spare on each
        // side. Element i belongs to x = 140 + i.
        for (int x = 140; x < 280; ++x)
            row.push_back(hl::ReadPixel(window, x, y));
        return row;
    }
    // Needs a Begin that was not live, because a live one leaves the overlay null.
    COLORREF Overlay(int x, int y) const { return hl::ReadPixel(tracker_.overlay->Handle(), x, y); }

    ywintest::WinProbe* splitter_ = nullptr;
    YDragTracker tracker_;
};

TEST_F(Drag, BeginPlacesTheBandAtTheBorderInTheParentsCoordinates) {
    ASSERT_TRUE(tracker_.Begin(splitter_, true, 0, false));
    // The border at 0 plus the splitter's offset of 200 puts the band's left at 200, and the
    // thickness of 2 puts its right at 202.
    EXPECT_EQ(tracker_.delta, 200);
    EXPECT_EQ(tracker_.band.left, 200);
    EXPECT_EQ(tracker_.band.right, 202);
    EXPECT_EQ(tracker_.band.bottom, dlg_->GetClientRect().bottom + 1);
    ASSERT_NE(tracker_.overlay, nullptr);
    EXPECT_EQ(tracker_.overlay->Id(), YDragTracker::kOverlayId);
    // The overlay covers the parent's client area exactly, so a point in the parent has the same
    // coordinates in the overlay and needs no conversion.
    const YRect r = tracker_.overlay->GetWindowRect();
    const YPoint origin = dlg_->ClientToScreen(0, 0);
    EXPECT_EQ(r.left, origin.x);
    EXPECT_EQ(r.top, origin.y);
    EXPECT_EQ(r.right - r.left, dlg_->GetClientRect().right);
    EXPECT_FALSE(tracker_.overlay->IsVisible()) << "shown only when the capture starts";

    YDragTracker horizontal;
    horizontal.thickness = 3;
    // The splitter's top is 0 in the dialog, so the border at 40 stays 40 and the band ends at 40
    // + 3 = 43.
    ASSERT_TRUE(horizontal.Begin(splitter_, false, 40, true));
    EXPECT_EQ(horizontal.band.top, 40);
    EXPECT_EQ(horizontal.band.bottom, 43);
    EXPECT_EQ(horizontal.overlay, nullptr) << "live drags have no overlay";
}

TEST_F(Drag, WindowWithoutAParentCannotDrag) {
    ywintest::WinProbe* top = Top("lone:", {600, 600, 699, 699});
    EXPECT_FALSE(tracker_.Begin(top, true, 0, false));
    EXPECT_EQ(tracker_.window, nullptr);
    EXPECT_EQ(tracker_.overlay, nullptr);
    // A failed Begin leaves no window set, and StartCapture must then do nothing instead of
    // starting a drag.
    tracker_.StartCapture(0, 0);
    EXPECT_FALSE(tracker_.IsTracking());
}

// The band inverts what shows through the overlay; the pixels are read
// through the overlay at the parent's coordinates.
TEST_F(Drag, BandIsArmedByTheFirstMoveDrawnInvertedAndErasedLeavingThePixels) {
    // Taken before Begin as the reference for every later comparison. Row 80 crosses the coloured
    // box, so the inversion is checked on more than plain background.
    const std::vector<COLORREF> before = Row(dlg_->Handle(), 80);
    auto original = [&](int x) { return before[static_cast<size_t>(x - 140)]; };
    ASSERT_TRUE(tracker_.Begin(splitter_, true, 0, false));
    tracker_.StartCapture(0, 80);
    Pump();
    EXPECT_TRUE(tracker_.overlay->IsVisible());
    // Capture and keyboard grab go to the dragged splitter, not to the overlay that has just
    // appeared.
    EXPECT_EQ(GetCapture(), splitter_->Handle());
    EXPECT_EQ(YKeyboardGrab, YWin3_KeyLevel(splitter_));
    EXPECT_EQ(Row(tracker_.overlay->Handle(), 80), before) << "nothing drawn yet";

    tracker_.Track(5, 80);
    EXPECT_EQ(tracker_.trackFlags & YDragTracker::kStateMask, YDragTracker::kArmed);
    EXPECT_EQ(tracker_.band.left, 200) << "the first move only arms";
    EXPECT_EQ(Row(tracker_.overlay->Handle(), 80), before);

    // The pointer is 10 from where the capture began, so the band goes to 200 + 10 = 210. The 5 of
    // the arming move is not lost, as the distance counts from the start.
    tracker_.Track(10, 80);
    EXPECT_EQ(tracker_.trackFlags & YDragTracker::kStateMask, YDragTracker::kMoving);
    EXPECT_EQ(tracker_.band.left, 210);
    // The band's right edge is inclusive: left 210 and right 212 invert three pixels, while 209
    // and 213 keep their colours.
    for (int x = 210; x <= 212; ++x)
        EXPECT_EQ(Overlay(x, 80), Inverted(original(x))) << x;
    EXPECT_EQ(Overlay(209, 80), original(209));
    EXPECT_EQ(Overlay(213, 80), original(213));

    tracker_.Track(30, 80);
    EXPECT_EQ(tracker_.band.left, 230);
    EXPECT_EQ(Overlay(211, 80), original(211)) << "the old band erased";
    EXPECT_EQ(Overlay(231, 80), Inverted(original(231)));

    tracker_.EndCapture();
    Pump();
    // The band's left of 230 less the offset of 200 gives 30.
    EXPECT_EQ(tracker_.position, 30) << "the final border position in the window's coordinates";
    EXPECT_FALSE(tracker_.overlay->IsVisible());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(YKeyboardGrab, nullptr);
    EXPECT_EQ(Row(dlg_->Handle(), 80), before) << "the band is gone with the overlay";
}

TEST_F(Drag, OverlaySurvivesBetweenDragsAndACancelLeavesNoBandBehind) {
    const std::vector<COLORREF> before = Row(dlg_->Handle(), 80);
    ASSERT_TRUE(tracker_.Begin(splitter_, true, 4, false));
    YTransparentWin* overlay = tracker_.overlay;
    tracker_.StartCapture(4, 80);
    tracker_.EndCapture();
    EXPECT_EQ(tracker_.position, 4) << "never moved";

    ASSERT_TRUE(tracker_.Begin(splitter_, true, 4, false));
    // A second Begin on the same window takes up the overlay made by the first.
    EXPECT_EQ(tracker_.overlay, overlay);
    tracker_.StartCapture(4, 80);
    tracker_.Track(6, 80);
    tracker_.Track(40, 80);
    // A cancel puts the saved band back before EndCapture, which works out the position from the
    // band: 204 - 200 = 4, the start.
    tracker_.band = tracker_.savedBand;
    tracker_.EndCapture();
    EXPECT_EQ(tracker_.position, 4);
    EXPECT_EQ(tracker_.position - tracker_.start, 0) << "no offset";
    EXPECT_EQ(Row(dlg_->Handle(), 80), before);
    tracker_.Track(50, 80);
    EXPECT_EQ(tracker_.position, 4) << "moves after the end are ignored";
}

TEST_F(Drag, LiveDragMovesTheBandWithoutOverlayOrInversion) {
    const std::vector<COLORREF> before = Row(dlg_->Handle(), 80);
    ASSERT_TRUE(tracker_.Begin(splitter_, false, 100, true));
    tracker_.StartCapture(3, 100);
    // This drag follows y, so x stays at 3. The first move only arms here too, and the second
    // carries the band to 150.
    tracker_.Track(3, 101);
    tracker_.Track(3, 150);
    EXPECT_EQ(tracker_.band.top, 150);
    tracker_.EndCapture();
    EXPECT_EQ(tracker_.overlay, nullptr);
    EXPECT_EQ(tracker_.position, 150);
    EXPECT_EQ(Row(dlg_->Handle(), 80), before);
}

class AutoScroll : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        scroll_.target = dlg_;
        scroll_.rect = {0, 0, 99, 99};
    }
    // The record lives in the window it scrolls; here the dialog goes first.
    void TearDown() override {
        scroll_.Stop();
        ControlsTest::TearDown();
    }
    // The ticks of the timer in the next ms milliseconds, as times from now.
    std::vector<ULONGLONG> Ticks(int ms) {
        const ULONGLONG start = hl::Now();
        std::vector<ULONGLONG> at;
        // Ticks already recorded are skipped, so successive calls in one test count only their
        // own.
        const size_t seen = dlg_->timers.size();
        // The clock goes forward in steps of 10 ms, so a tick's time is known to the nearest step.
        // Pump delivers the timer message before the count is checked.
        for (int t = 0; t < ms; t += 10) {
            hl::AdvanceTime(10);
            Pump();
            while (dlg_->timers.size() > seen + at.size()) {
                EXPECT_EQ(dlg_->timers.back(), YAutoScroll::kTimerId);
                at.push_back(hl::Now() - start);
            }
        }
        return at;
    }
    YAutoScroll scroll_;
};

TEST_F(AutoScroll, NearTheEdgeTicksEvery400MsAndKeepsItWhileRunning) {
    // The rectangle's last row is 99, so y 109 is 10 pixels out.
    EXPECT_TRUE(scroll_.Track(50, 109));
    EXPECT_EQ(scroll_.directions, YAutoScroll::kDown);
    EXPECT_EQ(scroll_.interval, 400);
    EXPECT_EQ(Ticks(820), (std::vector<ULONGLONG>{400, 800}));
    scroll_.Track(50, 199);
    EXPECT_EQ(scroll_.interval, 400) << "the interval is kept until the timer starts again";
    // The clock goes from 820 to 1220 and passes the one tick due at 1200. At 100 pixels out a
    // fresh start would have chosen 300.
    EXPECT_EQ(Ticks(400).size(), 1u);
}

TEST_F(AutoScroll, FartherOutTicksEvery300Ms) {
    scroll_.Track(50, -31);
    EXPECT_EQ(scroll_.directions, YAutoScroll::kUp);
    EXPECT_EQ(scroll_.interval, 300);
    EXPECT_EQ(Ticks(910), (std::vector<ULONGLONG>{300, 600, 900}));
    // A point inside stops the timer, so the next Track outside chooses the interval anew: 129 -
    // 99 = 30 gives 400, and 131, at 32 out, gives 300.
    scroll_.Track(50, 50);
    scroll_.Track(50, 129);
    EXPECT_EQ(scroll_.interval, 400) << "30 pixels out is still near";
    scroll_.Stop();
    scroll_.Track(50, 131);
    EXPECT_EQ(scroll_.interval, 300);
}

TEST_F(AutoScroll, ComingBackInsideStopsTheTimerAtOnce) {
    scroll_.Track(150, 50);
    EXPECT_EQ(scroll_.directions, YAutoScroll::kRight);
    EXPECT_TRUE(scroll_.active);
    Ticks(390);
    EXPECT_FALSE(scroll_.Track(50, 50));
    EXPECT_FALSE(scroll_.active);
    EXPECT_TRUE(Ticks(1000).empty());
}

TEST_F(AutoScroll, HorizontalDistanceDecidesWhenBothApply) {
    // The point is 10 out to the left and 201 out below, yet the interval is 400. With 100 to the
    // left and 11 below it is 300, so x decides even when y is farther out.
    EXPECT_TRUE(scroll_.Track(-10, 300));
    EXPECT_EQ(scroll_.directions, YAutoScroll::kLeft | YAutoScroll::kDown);
    EXPECT_EQ(scroll_.interval, 400);
    scroll_.Stop();
    scroll_.Track(-100, 110);
    EXPECT_EQ(scroll_.interval, 300);
}

TEST_F(AutoScroll, WithoutATargetNothingRunsAndStopOnDestructionEndsTheTimer) {
    YAutoScroll idle;
    idle.rect = {0, 0, 99, 99};
    idle.Track(500, 500);
    EXPECT_FALSE(idle.active);
    {
        // The inner block destroys the record while its timer runs. The dialog outlives it and
        // must get no more ticks.
        YAutoScroll owned;
        owned.target = dlg_;
        owned.rect = {0, 0, 99, 99};
        owned.Track(50, 200);
        EXPECT_TRUE(owned.active);
    }
    EXPECT_TRUE(Ticks(1000).empty());
}

} // namespace
