/*
 * Feeds simulated mouse input to a child window with margins and checks which events arrive, with
 * which coordinates and button bits. Input is given in screen coordinates, pumped through the
 * message queue and recorded by the probes in separate lists for presses, releases, moves, double
 * clicks and wheel turns. The tests advance the simulated clock between clicks that must not join
 * into a double click. Later tests cover activation, presses reported to the parent, the cursor
 * and changes of the mouse capture.
 */
#include "levelprobe.h"

#include "platform/winres.h"

namespace {

using leveltest::LevelProbe;
namespace hl = yplat::headless;

class Mouse : public leveltest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        top_ = Top("top:");
        // The view is 100 by 50 pixels with margins of 2, so events carry client coordinates less
        // 2, and the inner area spans 0 to 95 and 0 to 45.
        view_ = Kid(top_, {10, 10, 109, 59}, "view:");
        view_->SetMargins(2, 2, 2, 2);
    }
    // Screen point of a client point of the view.
    YPoint At(int x, int y) const { return view_->ClientToScreen(x, y); }
    void ClickAt(int x, int y, int button = 0) {
        const YPoint p = At(x, y);
        hl::Click(p.x, p.y, button);
        // The input waits in the queue until it is pumped; without this the lists would still be
        // empty when they are checked.
        Pump();
    }
    void MoveTo(int x, int y) {
        const YPoint p = At(x, y);
        hl::MoveMouse(p.x, p.y);
        Pump();
    }

    LevelProbe* top_ = nullptr;
    LevelProbe* view_ = nullptr;
};

TEST_F(Mouse, ClickOnTheBorderBandIsDroppedWithoutCapture) {
    ClickAt(1, 1);
    // The inner area ends at client x 97, so 98 already lies in the right margin.
    ClickAt(98, 30);
    EXPECT_TRUE(view_->downs.empty());
    EXPECT_TRUE(view_->ups.empty());
    // A second is longer than the usual double-click time, so the next press counts as a first
    // one.
    hl::AdvanceTime(1000);
    ClickAt(2, 2);
    ASSERT_EQ(view_->downs.size(), 1u);
    EXPECT_EQ(view_->downs[0].x, 0);
    EXPECT_EQ(view_->downs[0].y, 0);
    hl::AdvanceTime(1000);
    ClickAt(97, 47);
    ASSERT_EQ(view_->downs.size(), 2u);
    EXPECT_EQ(view_->downs[1].x, 95) << "the inner area ends at 95, 45";
    EXPECT_EQ(view_->downs[1].y, 45);
}

TEST_F(Mouse, WithCaptureMovesOutsideArriveWithOutOfRangeCoordinates) {
    MoveTo(30, 20);
    // With the capture held, points outside the window are neither dropped nor clamped. The margin
    // still comes off: -40 - 2 = -42 and 250 - 2 = 248.
    view_->SetCapture();
    view_->moves.clear();
    MoveTo(-40, -5);
    MoveTo(250, 80);
    ASSERT_EQ(view_->moves.size(), 2u);
    EXPECT_EQ(view_->moves[0].x, -42);
    EXPECT_EQ(view_->moves[0].y, -7);
    EXPECT_EQ(view_->moves[1].x, 248);
    EXPECT_EQ(view_->moves[1].y, 78);
    EXPECT_EQ(view_->LastMouseEvent().x, 248);
    view_->ReleaseCapture();
    view_->moves.clear();
    MoveTo(1, 1);
    EXPECT_TRUE(view_->moves.empty()) << "the band again without capture";
}

TEST_F(Mouse, DoubleClickFlagDecidesBetweenDoubleClickAndSecondPress) {
    ClickAt(20, 20);
    ClickAt(20, 20);
    ASSERT_EQ(view_->downs.size(), 1u);
    ASSERT_EQ(view_->doubles.size(), 1u);
    // A double click names no event button; which button it was shows in the held bits alone.
    EXPECT_EQ(view_->doubles[0].GetEventButton(), YMouseEvent::kNone);
    EXPECT_TRUE(view_->doubles[0].IsLeftDown());

    hl::AdvanceTime(1000);
    view_->SetMouseFlags(YWin2::kMouseDoubleClicks, false);
    view_->downs.clear();
    ClickAt(20, 20);
    ClickAt(20, 20);
    ASSERT_EQ(view_->downs.size(), 2u);
    // Still the one from the first half, as this list was not cleared.
    EXPECT_EQ(view_->doubles.size(), 1u);
    EXPECT_EQ(view_->downs[1].buttons, view_->downs[0].buttons)
        << "the second press carries its button like the first";
    EXPECT_EQ(view_->downs[1].GetEventButton(), YMouseEvent::kEventLeft);
}

TEST_F(Mouse, EventButtonBitsCombineHeldButtonsAndTheEventsButton) {
    MoveTo(40, 20);
    hl::PressButton(1);
    Pump();
    hl::PressButton(0);
    Pump();
    hl::ReleaseButton(0);
    Pump();
    hl::ReleaseButton(1);
    Pump();
    ASSERT_EQ(view_->downs.size(), 2u);
    // The low bits hold the buttons that are down: 1 left, 2 middle, 4 right. The event's own
    // button is added as 0x08 left, 0x10 right or 0x18 middle. A right press is 4 + 0x10 = 0x14,
    // and a left press with the right held is 1 + 4 + 0x08 = 0x0D.
    EXPECT_EQ(view_->downs[0].buttons, 0x14);
    EXPECT_EQ(view_->downs[1].buttons, 0x0D);
    ASSERT_EQ(view_->ups.size(), 2u);
    // A release still counts its own button as held, so it carries the same bits as the press.
    EXPECT_EQ(view_->ups[0].buttons, 0x0D) << "left released, right still held";
    EXPECT_EQ(view_->ups[1].buttons, 0x14);
    MoveTo(41, 20);
    EXPECT_EQ(view_->moves.back().buttons, 0);
}

TEST_F(Mouse, KeysComeFromTheMessagesKeyState) {
    // Sent directly with no key pressed, so the 3 in keys has to come from the message's own
    // flags. The point 10, 12 arrives as 8, 10 after the margins.
    SendMessageW(view_->Handle(), WM_MBUTTONDOWN, MK_SHIFT | MK_CONTROL | MK_MBUTTON,
                 MAKELPARAM(10, 12));
    ASSERT_EQ(view_->downs.size(), 1u);
    EXPECT_EQ(view_->downs[0].keys, 3);
    EXPECT_EQ(view_->downs[0].buttons, 0x1A);
    EXPECT_EQ(view_->downs[0].x, 8);
    EXPECT_EQ(view_->downs[0].y, 10);
}

TEST_F(Mouse, WheelPointComesFromScreenCoordinates) {
    MoveTo(50, 20);
    hl::Wheel(120);
    Pump();
    hl::Wheel(-120);
    Pump();
    // The second argument makes this a horizontal turn, which fills hwheel and leaves wheel at 0.
    hl::Wheel(240, true);
    Pump();
    ASSERT_EQ(view_->wheels.size(), 3u);
    EXPECT_EQ(view_->wheels[0].wheel, 120);
    EXPECT_EQ(view_->wheels[0].hwheel, 0);
    // Wheel messages carry screen coordinates, unlike button messages. They are converted to
    // client coordinates first, and then the margin comes off: 50 - 2 = 48 and 20 - 2 = 18.
    EXPECT_EQ(view_->wheels[0].x, 48);
    EXPECT_EQ(view_->wheels[0].y, 18);
    EXPECT_EQ(view_->wheels[0].GetEventButton(), YMouseEvent::kNone);
    EXPECT_EQ(view_->wheels[1].wheel, -120);
    EXPECT_EQ(view_->wheels[2].hwheel, 240);
    EXPECT_EQ(view_->wheels[2].wheel, 0);
}

TEST_F(Mouse, WithoutTheActivationFlagAClickNeverActivates) {
    // Creating a second top-level window takes the activation away from the first, so a later
    // click has something to change.
    LevelProbe* other = Top("other:", {600, 100, 899, 399});
    ASSERT_EQ(GetActiveWindow(), other->Handle());
    top_->SetMouseActivateTree(false);
    // MA_NOACTIVATE refuses the activation but keeps the click, while MA_NOACTIVATEANDEAT would
    // discard it.
    EXPECT_EQ(SendMessageW(top_->Handle(), WM_MOUSEACTIVATE,
                           reinterpret_cast<WPARAM>(top_->Handle()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    ClickAt(30, 30);
    EXPECT_EQ(GetActiveWindow(), other->Handle());
    EXPECT_EQ(view_->downs.size(), 1u) << "the click itself still arrives";

    hl::AdvanceTime(1000);
    top_->SetMouseActivateTree(true);
    view_->activateOnClick = true;
    // The click lands on the child, yet it is the top-level window that becomes active.
    ClickAt(30, 30);
    EXPECT_EQ(GetActiveWindow(), top_->Handle());
}

TEST_F(Mouse, ChildPressReachesTheParentWithOnlyTheButtonBits) {
    ClickAt(30, 30);
    hl::AdvanceTime(1000);
    ClickAt(30, 30, 1);
    hl::AdvanceTime(1000);
    ClickAt(30, 30, 2);
    ASSERT_EQ(top_->childDowns.size(), 3u);
    EXPECT_EQ(top_->childDowns[0].buttons, 0x09);
    EXPECT_EQ(top_->childDowns[1].buttons, 0x14);
    EXPECT_EQ(top_->childDowns[2].buttons, 0x1A);
    // The parent learns which button was pressed, but position and keys stay 0, so a handler must
    // not read a location from this event.
    EXPECT_EQ(top_->childDowns[2].x, 0);
    EXPECT_EQ(top_->childDowns[2].keys, 0);
    EXPECT_EQ(top_->LastMouseEvent().buttons, 0x1A);
}

TEST_F(Mouse, CaptionDragRoutesMovesToTheNonClientOperation) {
    MoveTo(20, 20);
    // While this flag is set, moves go to the non-client list and skip the ordinary one. No margin
    // comes off there, so 25, 27 arrives unchanged.
    view_->SetMouseFlags(0x08, true);
    view_->moves.clear();
    MoveTo(25, 27);
    EXPECT_TRUE(view_->moves.empty());
    ASSERT_EQ(view_->ncMoves.size(), 1u);
    // A child without frame: window and client corners coincide.
    EXPECT_EQ(view_->ncMoves[0].x, 25);
    EXPECT_EQ(view_->ncMoves[0].y, 27);
    view_->SetMouseFlags(0x08, false);
    MoveTo(26, 27);
    EXPECT_EQ(view_->moves.size(), 1u);
}

// Gives the system resource number of the current cursor, or 0 when no image belongs to the
// handle, so tests can compare it with the IDC_ values.
WORD ShownCursor() {
    auto image = yplat::IconImageOf(reinterpret_cast<HICON>(GetCursor()));
    return image ? image->systemId : 0;
}

TEST_F(Mouse, ClientCursorIsShownAndNullLeavesItAlone) {
    view_->SetCursor(LoadCursorW(nullptr, IDC_CROSS));
    MoveTo(30, 30);
    EXPECT_EQ(ShownCursor(), 32515);
    MoveTo(120, 30); // over the top-level window: its arrow
    EXPECT_EQ(ShownCursor(), 32512);
    view_->SetCursor(nullptr);
    // Set by hand before the move: with a null cursor the view must leave it alone, so the wait
    // cursor is still there afterwards.
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    MoveTo(30, 30);
    EXPECT_EQ(ShownCursor(), 32514);
}

TEST_F(Mouse, CaptureChangeIsReported) {
    int changes = 0;
    struct Counter : LevelProbe {
        using LevelProbe::LevelProbe;
        int* count = nullptr;
        void OnCaptureChanged() override { ++*count; }
    };
    auto* c = new Counter(nullptr, "");
    c->count = &changes;
    c->SetKind(YWin0::kChild);
    ASSERT_TRUE(c->Create({0, 0, 9, 9}, top_, 0));
    c->SetCapture();
    c->ReleaseCapture();
    // Taking the capture reports nothing; the single change comes from the release.
    EXPECT_EQ(changes, 1);
    delete c;
}

// The capture bit is cleared when the window is told of its own release, and
// still set when another window took the capture from it.
TEST_F(Mouse, ACaptureChangeTellsWhetherTheWindowLetGoItself) {
    struct Watcher : LevelProbe {
        using LevelProbe::LevelProbe;
        std::vector<bool> held; // the capture bit at each change
        void OnCaptureChanged() override { held.push_back(StateWord() & kStateCapture); }
    };
    auto* w = new Watcher(nullptr, "");
    w->SetKind(YWin0::kChild);
    ASSERT_TRUE(w->Create({0, 0, 9, 9}, top_, 0));
    w->SetCapture();
    w->ReleaseCapture();
    w->SetCapture();
    // Takes the capture away from the watcher, which adds the second entry, true. Its own release
    // before gave false.
    view_->SetCapture();
    EXPECT_EQ(w->held, (std::vector<bool>{false, true}));
    // The capture is given back so that it does not stay with the view after the test.
    view_->ReleaseCapture();
    delete w;
}

} // namespace
