// Tool-bar tracking as message sequences: hover, press, drag-off and release,
// radio and toggle clicks, state changes by id, and the capture rules.
#include "ytoolbar_fixture.h"

#include "window/ypopuphelp.h"
#include "window/yresdll.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

namespace bartest {
namespace {

using ctltest::Cmd;
namespace hl = yplat::headless;

// Drives a tool bar on the headless dialog with mouse moves, presses and releases, and checks its
// hot and pressed items, its button states, the mouse capture and the pixels it draws. Moving over
// a button makes it hot and takes the capture, a press fixes the pressed item, and the release
// updates the states and sends the owner a command. The fixture's handler reads the pressed id
// while that command is handled. Further tests change states by id without the mouse and check
// when the bar repaints.
TEST_F(ToolBarTest, ConstructionDefaults) {
    YToolBar bar;
    EXPECT_EQ(bar.DefaultWidth(), 25);
    EXPECT_EQ(bar.DefaultHeight(), 22);
    EXPECT_EQ(bar.BarFlags(), YToolBar::kClickUpdates);
    EXPECT_EQ(bar.GetDock(), YWin0::kDockTop);
    EXPECT_EQ(bar.Anchors(), YWin0::kAnchorRightFromRight);
}

TEST_F(ToolBarTest, HoverMakesAButtonHotAndLeavingTheBarLetsGo) {
    MakeBar();
    To(10, 10);
    EXPECT_EQ(bar_->HotId(), 101);
    EXPECT_EQ(bar_->HotIndex(), 1);
    EXPECT_EQ(GetCapture(), bar_->Handle()) << "the bar holds the mouse while over it";
    EXPECT_EQ(bar_->GetCursor(), YResDll_Cursor("IDC_HAND_POINT"));
    // Open spans 1 to 26, so these two points are its left and right edges: light on the left and
    // shadow on the right make it look raised.
    EXPECT_EQ(Pixel(bar_, 1, 8), YUIColors_Color(YToolBar::kLight)) << "raised while hot";
    EXPECT_EQ(Pixel(bar_, 26, 8), YUIColors_Color(YToolBar::kShadow));
    EXPECT_EQ(Pixel(bar_, 45, 19), YUIColors_Color(YToolBar::kBackground)) << "Save stays flat";

    To(26, 10); // the edge shared by Open and Save belongs to neither
    EXPECT_EQ(bar_->HotId(), 0);
    EXPECT_EQ(bar_->GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(Pixel(bar_, 1, 8), YUIColors_Color(YToolBar::kBackground));
    To(60, 10);
    EXPECT_EQ(bar_->HotId(), 0) << "a gap is never hot";
    To(160, 10);
    EXPECT_EQ(bar_->HotId(), 0) << "nor a disabled button";
    To(110, 10);
    EXPECT_EQ(bar_->HotId(), 202);

    // The point is below the bar. The capture is what still brings this move to the bar, which
    // lets it drop the hot button and then release the mouse.
    To(110, 40);
    EXPECT_EQ(bar_->HotId(), 0);
    EXPECT_EQ(bar_->HotIndex(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(ToolBarTest, HoverArmsTheButtonsToolTip) {
    MakeBar();
    To(10, 10);
    To(11, 10);
    // Moves the headless clock just past the tip's delay, so the test does not wait in real time;
    // Pump then handles what has become due.
    hl::AdvanceTime(YPopupHelp::kInterval + 10);
    Pump();
    YPopupHelp* tip = YPopupHelp_Get();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Widget(), bar_);
    EXPECT_TRUE(tip->Text().EqualsAnsi("Open a file"));
    To(35, 10); // Save has no tool tip
    EXPECT_FALSE(tip->IsVisible());
}

TEST_F(ToolBarTest, PressAndReleasePostCodeOneWithThePressedId) {
    MakeBar();
    To(10, 10);
    Press();
    EXPECT_EQ(bar_->PressedIndex(), 1);
    EXPECT_EQ(bar_->TrackLook(), YToolBar::kLookPressed);
    EXPECT_EQ(Pixel(bar_, 1, 8), YUIColors_Color(YToolBar::kShadow)) << "sunken while pressed";
    EXPECT_EQ(GetActiveWindow(), dlg_->Handle()) << "a press activates the bar's frame";
    // A press by itself sends nothing; the command follows the release.
    EXPECT_TRUE(TakeCommands().empty());
    Release();
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(kBarId, 1)}));
    // The command carries the bar's id 9 and code 1, not the button's id. The owner has to ask
    // PressedId for the button, and this list was filled by doing so inside the handler.
    EXPECT_EQ(pressedIds_, (std::vector<int>{101}));
    EXPECT_EQ(bar_->PressedIndex(), 0);
    EXPECT_EQ(bar_->PressedId(), 101) << "the id stays for the owner";
    EXPECT_EQ(GetCapture(), bar_->Handle()) << "still over the bar: hovering goes on";
    EXPECT_EQ(bar_->HotId(), 101);
}

TEST_F(ToolBarTest, DraggedOffThePressIsDrawnReleasedAndStillClicks) {
    MakeBar();
    To(10, 10);
    Press();
    // This is the lower right corner of Open, whose rectangle is [1,0,26,20]. Hovering treats the
    // same edge as outside, so hover and press use different bounds.
    To(26, 20); // the pressed rectangle's edge still counts as inside
    EXPECT_EQ(bar_->TrackLook(), YToolBar::kLookPressed);
    To(10, 60);
    EXPECT_EQ(bar_->TrackLook(), YToolBar::kLookReleased);
    EXPECT_EQ(GetCapture(), bar_->Handle()) << "a press keeps the mouse off the bar";
    EXPECT_EQ(Pixel(bar_, 1, 8), YUIColors_Color(YToolBar::kLight));
    // Dragging away does not cancel the click: the command is sent even though the mouse is at y =
    // 60. As the release happens off the bar, no hover follows and the capture is given up.
    Release();
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(kBarId, 1)}));
    EXPECT_EQ(pressedIds_, (std::vector<int>{101}));
    EXPECT_EQ(bar_->HotId(), 0);
    EXPECT_EQ(GetCapture(), nullptr) << "the click lets its own capture go";
    EXPECT_EQ(Pixel(bar_, 1, 8), YUIColors_Color(YToolBar::kBackground));
}

TEST_F(ToolBarTest, RadioClicksMoveThePressedMemberAndKeepIt) {
    MakeBar();
    EXPECT_EQ(State(201), 1);
    ClickAt(110, 10);
    EXPECT_EQ(State(202), 1);
    EXPECT_EQ(State(201), 0);
    ClickAt(110, 10);
    EXPECT_EQ(State(202), 1) << "clicking the pressed member keeps it pressed";
    EXPECT_EQ(State(201), 0);
    // Clicking the member that is already pressed changes no state but still notifies the owner,
    // hence two equal commands.
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>(2, Cmd(kBarId, 1))));
    EXPECT_EQ(pressedIds_, (std::vector<int>{202, 202}));
}

TEST_F(ToolBarTest, ToggleClicksSwitchOnAndOff) {
    MakeBar();
    ClickAt(140, 10);
    EXPECT_EQ(State(203), 1);
    // The mouse leaves first, because a hot button is drawn differently from one that is just
    // switched on. The point read next is one pixel inside Grid's left edge at 126.
    To(140, 40);
    EXPECT_EQ(Pixel(bar_, 127, 8), YUIColors_Color(YToolBar::kSwitchedFace))
        << "switched on and not hot: sunken on a filled face";
    ClickAt(140, 10);
    EXPECT_EQ(State(203), 0);
}

TEST_F(ToolBarTest, WithoutClickUpdatesTheStatesStay) {
    MakeBar();
    // The flag is on by default. With it off, clicks still reach the owner, but the toggle and
    // radio states are left as they were.
    bar_->SetBarFlags(YToolBar::kClickUpdates, false);
    ClickAt(140, 10);
    ClickAt(110, 10);
    EXPECT_EQ(State(203), 0);
    EXPECT_EQ(State(201), 1);
    EXPECT_EQ(TakeCommands().size(), 2u);
}

TEST_F(ToolBarTest, GapsAndDisabledButtonsCannotBePressed) {
    MakeBar();
    // In order: the gap, the disabled button, the edge shared by Open and Save, and empty bar
    // beyond the last button, which ends at 176.
    for (const int x : {60, 160, 26, 250}) {
        ClickAt(x, 10);
        EXPECT_EQ(bar_->PressedIndex(), 0) << x;
    }
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(ToolBarTest, PressButtonClicksWithoutNotifyingAndKeepsAnotherWindowsCapture) {
    MakeBar();
    ywintest::WinProbe* other = Kid(dlg_, {0, 100, 99, 199}, "other:");
    other->SetCapture();
    bar_->PressButton(202);
    EXPECT_EQ(State(202), 1);
    EXPECT_EQ(State(201), 0);
    EXPECT_EQ(bar_->PressedId(), 202);
    EXPECT_EQ(GetCapture(), other->Handle()) << "another window's capture stays";
    bar_->PressButton(203);
    EXPECT_EQ(State(203), 1);
    // A mouse click would switch the toggle off here; PressButton sets it on however often it is
    // called.
    bar_->PressButton(203);
    EXPECT_EQ(State(203), 1) << "a pressed toggle stays on";
    // An id that no button has. Pump follows so that a command still waiting in the queue would
    // show up in the check.
    bar_->PressButton(999);
    Pump();
    EXPECT_TRUE(TakeCommands().empty());
    other->ReleaseCapture();
}

// A button whose command hides or disables the bar's window, or a window
// taking the capture: the bar lets go of the hover, its tip hides, and it
// shows plain when it shows again.
TEST_F(ToolBarTest, ABarThatLosesItsCaptureLetsGoOfTheHover) {
    // Each row pairs a way to lose the capture with the step that undoes it. The lambdas capture
    // nothing, so they convert to plain function pointers and get the two windows as arguments.
    // One bar serves the three rows, so undo has to restore it before the next one starts.
    const struct {
        const char* name;
        void (*lose)(YWin0* dlg, YWin0* other);
        void (*undo)(YWin0* dlg, YWin0* other);
    } rows[] = {
        {"hidden", [](YWin0* dlg, YWin0*) { dlg->Hide(); },
         [](YWin0* dlg, YWin0*) { dlg->Show(); }},
        {"disabled", [](YWin0* dlg, YWin0*) { EnableWindow(dlg->Handle(), FALSE); },
         [](YWin0* dlg, YWin0*) { EnableWindow(dlg->Handle(), TRUE); }},
        {"captured elsewhere", [](YWin0*, YWin0* other) { other->SetCapture(); },
         [](YWin0*, YWin0* other) { other->ReleaseCapture(); }},
    };
    MakeBar();
    ywintest::WinProbe* other = Kid(dlg_, {0, 100, 99, 199}, "other:");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        To(10, 10);
        To(11, 10);
        hl::AdvanceTime(YPopupHelp::kInterval + 10);
        Pump();
        YPopupHelp* tip = YPopupHelp_Get();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tip->IsVisible());
        ASSERT_EQ(bar_->HotId(), 101);
        row.lose(dlg_, other);
        Pump();
        // The hot item and the capture bit in the state word are separate records, and both have
        // to be cleared. A bit left set would make the bar believe it still holds the mouse.
        EXPECT_EQ(bar_->HotId(), 0);
        EXPECT_EQ(bar_->HotIndex(), 0);
        EXPECT_EQ(bar_->StateWord() & YWin0::kStateCapture, 0);
        EXPECT_FALSE(tip->IsVisible());
        // The mouse goes elsewhere before the window comes back; over Open it could make the
        // button hot again and hide a stale raised look.
        To(100, 60); // off the bar
        row.undo(dlg_, other);
        Pump();
        EXPECT_EQ(Pixel(bar_, 1, 8), YUIColors_Color(YToolBar::kBackground)) << "flat again";
    }
}

TEST_F(ToolBarTest, ButtonStatesByIdAndType) {
    MakeBar("A`5;B`5;Pen`201````g!800;Brush`202````g800");
    // Buttons 1 and 2 share id 5, and the change reaches the first. The state takes the low three
    // bits of the flags, so a value of 3 reads back as 3 under the mask 7.
    EXPECT_TRUE(bar_->SetButtonState(3, YToolBar::kTypeState, 5));
    EXPECT_EQ(bar_->Button(1)->flags & 7, 3);
    EXPECT_EQ(bar_->Button(2)->flags & 7, 0) << "only the first button with the id";
    EXPECT_TRUE(bar_->SetButtonFlag1(202, 1));
    EXPECT_EQ(State(201), 0) << "the group's pressed member is released first";
    EXPECT_TRUE(bar_->SetButtonState(0, YToolBar::kTypeEnabled, 202));
    EXPECT_EQ(bar_->Button(4)->flags & YToolBar::kEnabled, 0);
    EXPECT_TRUE(bar_->SetButtonState(0, YToolBar::kTypeVisible, 202));
    EXPECT_EQ(bar_->Button(4)->flags & YToolBar::kVisible, 0);
    // Brush is the fourth item and spans 76 to 101, so x = 90 falls inside it; once it is not
    // visible, bare background shows there.
    EXPECT_EQ(Pixel(bar_, 90, 8), YUIColors_Color(YToolBar::kBackground));
    const std::uint16_t before = bar_->Button(1)->flags;
    EXPECT_FALSE(bar_->SetButtonState(1, 2, 5)) << "type 2 changes nothing";
    EXPECT_FALSE(bar_->SetButtonState(1, YToolBar::kTypeState, 77));
    EXPECT_EQ(bar_->Button(1)->flags, before);

    // The -1 would give away a write: a failed lookup returns false and leaves the caller's
    // variable alone.
    int state = -1;
    EXPECT_FALSE(bar_->ButtonState(0, &state));
    EXPECT_FALSE(bar_->ButtonState(77, &state));
    EXPECT_EQ(state, -1);
    EXPECT_EQ(bar_->FindButton(0), 0);
    EXPECT_EQ(bar_->FindButton(5), 1);
    EXPECT_EQ(bar_->FindButton(202), 4);
}

// The bar is drawn whole at a change of state: a state set again as it is,
// with any of the three types, leaves it alone.
TEST_F(ToolBarTest, AStateSetAsItIsDoesNotRedrawTheBar) {
    MakeBar();
    const COLORREF marker = RGB(1, 2, 3);
    // Paints a small block straight onto the window, over Save. The bar does not know of it, so
    // the block lasts until the bar is drawn again and tells whether that happened.
    const auto mark = [&] {
        HDC dc = GetDC(bar_->Handle());
        Fill(dc, 30, 5, 34, 9, marker);
        ReleaseDC(bar_->Handle(), dc);
        EXPECT_EQ(Pixel(bar_, 31, 6), marker);
    };
    mark();
    const struct {
        int value, type, id;
    } unchanged[] = {{1, YToolBar::kTypeEnabled, 102},
                     {1, YToolBar::kTypeVisible, 102},
                     {1, YToolBar::kTypeState, 201},
                     {0, YToolBar::kTypeState, 102}};
    for (const auto& c : unchanged) {
        // The call returns true even when nothing changes, so the result reports that the button
        // was found, not that a redraw is coming. Pump gives a pending paint its chance before the
        // marker is checked.
        EXPECT_TRUE(bar_->SetButtonState(c.value, c.type, c.id));
        Pump();
        EXPECT_EQ(Pixel(bar_, 31, 6), marker) << c.type << " " << c.id;
    }
    // Pressing Brush releases Pen, and the marker lies on Save, outside that group. Its loss shows
    // that the whole bar is redrawn, not just the two buttons.
    EXPECT_TRUE(bar_->SetButtonState(1, YToolBar::kTypeState, 202));
    Pump();
    EXPECT_NE(Pixel(bar_, 31, 6), marker) << "the group's change redraws the bar";
    EXPECT_EQ(State(201), 0);
}

TEST_F(ToolBarTest, HitTestIsStrictAndOnTheCurrentPage) {
    // A spans 1 to 26 on page 0; B and C follow at 26 and 51 on page 1, since a page mark does not
    // restart the x position.
    MakeBar("A`1;>;B`2;C`3");
    EXPECT_EQ(bar_->HitTest(2, 1), 1);
    EXPECT_EQ(bar_->HitTest(1, 10), 0) << "left edge";
    EXPECT_EQ(bar_->HitTest(10, 0), 0) << "top edge";
    EXPECT_EQ(bar_->HitTest(10, 20), 0) << "bottom edge";
    EXPECT_EQ(bar_->HitTest(30, 10), 0) << "B is on page 1";
    bar_->SetCurrentPage(1);
    YButtonItem* item = nullptr;
    EXPECT_EQ(bar_->HitTest(30, 10, &item), 2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->id, 2);
    EXPECT_EQ(bar_->HitTest(10, 10), 0);
    // x = 55 is inside C. The click shows that mouse tracking goes by the current page as well.
    ClickAt(55, 10);
    EXPECT_EQ(pressedIds_, (std::vector<int>{3}));
}

} // namespace
} // namespace bartest

namespace bartest {
namespace {

// States set while the dialog is hidden are painted when it shows, as a shown
// bar paints them at once.
TEST_F(ToolBarTest, StatesSetWhileHiddenShowWhenTheBarShows) {
    YToolBar* bar = MakeBar();
    // Samples columns 0 to 179 on rows 0, 3, 6 and so on up to 21, which makes 1440 pixels over
    // the buttons and a little beyond the last one.
    auto pixels = [&] {
        std::vector<COLORREF> row;
        for (int x = 0; x < 180; ++x)
            for (int y = 0; y < 23; y += 3)
                row.push_back(Pixel(bar, x, y));
        return row;
    };
    bar->SetButtonState(0, YToolBar::kTypeEnabled, 101);
    bar->SetButtonState(1, YToolBar::kTypeState, 203);
    Pump();
    const std::vector<COLORREF> shown = pixels();
    bar->SetButtonState(1, YToolBar::kTypeEnabled, 101);
    bar->SetButtonState(0, YToolBar::kTypeState, 203);
    Pump();
    // Shows that the two states really alter the picture. If both looked the same, the comparison
    // at the end would pass without proving anything.
    ASSERT_NE(pixels(), shown);

    dlg_->Hide();
    Pump();
    // The same two changes as before, now with the dialog hidden. The picture is read after Show
    // and Pump, when the bar has had its chance to paint.
    bar->SetButtonState(0, YToolBar::kTypeEnabled, 101);
    bar->SetButtonState(1, YToolBar::kTypeState, 203);
    dlg_->Show();
    Pump();
    EXPECT_EQ(pixels(), shown);
}

} // namespace
} // namespace bartest
