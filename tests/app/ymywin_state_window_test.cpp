// The main window's state on the window start-up makes: the commands and
// tools enabled with no chart, a locked chart with and without its password,
// a read-only and an editable chart; the tools of each stitch tab, the tool
// panels, the pencil's stitch kinds, the refresh after a load and the title.
#include "mywin_create_fixture.h"

#include "controls/ymenu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace mywintest {
namespace {

// The states of the table.
enum Doc { kNone, kLocked, kLockedPassword, kReadOnly, kEditable, kEditablePassword };

// The columns of on[] are indexed directly by a Doc value, so their order must stay that of the
// enum. A new state needs a column in each table and a name in kDocNames.
struct Expected {
    const char* what;
    std::uint16_t id;
    // Enabled in kNone, kLocked, kLockedPassword, kReadOnly, kEditable, kEditablePassword.
    bool on[6];
};

// The menu: Import and the commands the state leaves alone stay on with no chart.
constexpr Expected kMenu[] = {
    {"New", 101, {1, 1, 1, 1, 1, 1}},
    {"Open", 102, {1, 1, 1, 1, 1, 1}},
    {"Save", 103, {0, 0, 0, 0, 1, 1}},
    {"Save As", 104, {0, 0, 0, 1, 1, 1}},
    {"Import", 105, {1, 1, 1, 1, 1, 1}},
    {"Export", 106, {0, 0, 0, 1, 1, 1}},
    {"Close", 107, {1, 1, 1, 1, 1, 1}},
    {"Preview/Print", 109, {0, 1, 1, 1, 1, 1}},
    {"Cut", 203, {0, 0, 0, 0, 1, 1}},
    {"Copy", 204, {0, 0, 0, 1, 1, 1}},
    {"Paste", 205, {0, 0, 0, 0, 1, 1}},
    {"Clear All", 210, {0, 0, 0, 0, 1, 1}},
    {"Sheet Color", 309, {0, 0, 0, 0, 1, 1}},
    {"Crop", 413, {0, 0, 0, 0, 1, 1}},
    {"Information", 601, {0, 1, 1, 1, 1, 1}},
    {"Chart Size", 602, {0, 0, 0, 0, 1, 1}},
    {"Setup Password", 604, {0, 0, 0, 0, 1, 1}},
    {"Unlock Password", 605, {0, 0, 1, 0, 0, 0}},
};

// These buttons carry the same command ids as menu entries and have the same columns, so a button
// and its menu entry must be switched together.
constexpr Expected kMainTools[] = {
    {"New", 101, {1, 1, 1, 1, 1, 1}},   {"Save", 103, {0, 0, 0, 0, 1, 1}},
    {"Print", 109, {0, 1, 1, 1, 1, 1}}, {"Cut", 203, {0, 0, 0, 0, 1, 1}},
    {"Copy", 204, {0, 0, 0, 1, 1, 1}},  {"Paste", 205, {0, 0, 0, 0, 1, 1}},
};

// Two tools are not tied to editing: Select also works on a read-only chart, and Drag stays on in
// all six states, even with no chart.
constexpr Expected kDrawTools[] = {
    {"Select", 110, {0, 0, 0, 1, 1, 1}},       {"Pencil", 111, {0, 0, 0, 0, 1, 1}},
    {"Line", 112, {0, 0, 0, 0, 1, 1}},         {"BoxFill", 113, {0, 0, 0, 0, 1, 1}},
    {"Brush", 114, {0, 0, 0, 0, 1, 1}},        {"Eraser", 115, {0, 0, 0, 0, 1, 1}},
    {"Fill", 116, {0, 0, 0, 0, 1, 1}},         {"Frame", 117, {0, 0, 0, 0, 1, 1}},
    {"Ellipse Fill", 118, {0, 0, 0, 0, 1, 1}}, {"Ellipse", 119, {0, 0, 0, 0, 1, 1}},
    {"Pick", 120, {0, 0, 0, 0, 1, 1}},         {"Drag", 121, {1, 1, 1, 1, 1, 1}},
};

// Unlike the drawing palette's Select, 141 is off for a read-only chart. Drag is the same command
// 121 on both palettes.
constexpr Expected kBackTools[] = {
    {"Select", 141, {0, 0, 0, 0, 1, 1}},
    {"Drag", 121, {1, 1, 1, 1, 1, 1}},
    {"V-Line", 142, {0, 0, 0, 0, 1, 1}},
    {"Stamp", 144, {0, 0, 0, 0, 1, 1}},
};

// Indexed by Doc, like the table columns, to label the failures of each state.
const char* const kDocNames[] = {"no chart",  "locked",   "locked with password",
                                 "read-only", "editable", "editable with password"};

// A missing button is reported as a test failure and then counts as disabled, so the caller
// carries on without a null dereference.
bool ToolEnabled(YToolBar& bar, std::uint16_t id) {
    const YButtonItem* b = bar.Button(bar.FindButton(id));
    EXPECT_NE(b, nullptr) << id;
    return b && (b->flags & YToolBar::kEnabled);
}

class WindowStateTest : public CreateTest {
protected:
    // The base fixture must be ready before Open makes the window. A fatal failure here keeps the
    // test body from running, so tests can use W() without a null check.
    void SetUp() override {
        CreateTest::SetUp();
        win_ = Open();
        ASSERT_NE(win_, nullptr);
    }
    YMyWin& W() { return *win_; }
    // The user's choice of a stitch tab: the tab bar's current tab, reported.
    void ChooseTab(int tab) {
        W().stitchTabs.TabBar().SetCurrent(tab);
        W().stitchTabs.SelectPage(tab);
    }
    int Tab() { return W().stitchTabs.TabBar().Current(); }

    // A chart of the size, its colour list filled from the first palette cells.
    void MakeChart(int width, int height) {
        YStitch& v = W().stitch;
        // Sizes are given in stitches and turned into pixels by kCellPixels. A failed ASSERT
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(v.CreateImage(width * YStitch::kCellPixels, height * YStitch::kCellPixels, 24));
        v.ImageReplaced(true);
    }
    void Enter(Doc doc) {
        // Cleared on each entry, so that a password from the state before does not carry over. It
        // is settled before the state is set, because the two locked states make the same call and
        // differ only in the password, which decides whether Unlock Password is enabled.
        W().stitch.chartInfo.password.Clear();
        if (doc == kLockedPassword || doc == kEditablePassword)
            W().stitch.chartInfo.password.AssignText("rose");
        switch (doc) {
        case kNone:
            W().SetNoDocumentState();
            break;
        case kLocked:
        case kLockedPassword:
            W().SetDocumentState(YMyWin::kStateLocked, false);
            break;
        case kReadOnly:
            W().SetDocumentState(YMyWin::kStateReadOnly, false);
            break;
        case kEditable:
        case kEditablePassword:
            W().SetDocumentState(YMyWin::kStateEditable, false);
            break;
        }
    }
    bool MenuEnabled(std::uint16_t id) { return W().MenuBar().IsItemEnabled(id); }

    StartWin* win_ = nullptr;
};

// With no chart the window counts as both read-only and locked, and both palettes fall back to
// Drag, the one tool that is enabled in that state.
TEST_F(WindowStateTest, StartUpEndsWithNoChart) {
    for (const Expected& e : kMenu)
        EXPECT_EQ(MenuEnabled(e.id), e.on[kNone]) << e.what;
    EXPECT_FALSE(W().hasChart);
    EXPECT_TRUE(W().readOnly);
    EXPECT_TRUE(W().lockedEditing);
    EXPECT_FALSE(W().recountButton.IsEnabled());
    EXPECT_EQ(W().drawTool, YMyWin::kCmdDrag);
    EXPECT_EQ(W().backStitchTool, YMyWin::kCmdDrag);
}

TEST_F(WindowStateTest, EveryListedCommandFollowsTheDocumentState) {
    // The picture stays in place for all states, kNone included, so the differences come from the
    // state calls and the password alone.
    MakeChart(20, 10);
    // The list's context menu is expected only while editing. It needs a text here, or the count
    // would be 0 in the editable states as well.
    W().colorMenuText.AssignText("@<`1;Delete`706;>;@>");
    // The order alternates between open and restricted states, so commands are seen going off and
    // coming back on. The no-chart state is entered twice, each time straight from an editable
    // one.
    for (const Doc doc :
         {kEditable, kNone, kLockedPassword, kReadOnly, kLocked, kEditablePassword, kNone}) {
        SCOPED_TRACE(kDocNames[doc]);
        Enter(doc);
        for (const Expected& e : kMenu)
            EXPECT_EQ(MenuEnabled(e.id), e.on[doc]) << "menu " << e.what;
        for (const Expected& e : kMainTools)
            EXPECT_EQ(ToolEnabled(W().mainToolBar, e.id), e.on[doc]) << "main " << e.what;
        for (const Expected& e : kDrawTools)
            EXPECT_EQ(ToolEnabled(W().drawPalette, e.id), e.on[doc]) << "draw " << e.what;
        for (const Expected& e : kBackTools)
            EXPECT_EQ(ToolEnabled(W().backStitchPalette, e.id), e.on[doc]) << "back " << e.what;
        const bool editable = doc == kEditable || doc == kEditablePassword;
        // Having no chart counts as locked, but read-only does not. That is why the palette stays
        // enabled on a read-only chart while the recount button and comment editing are off.
        const bool locked = doc == kNone || doc == kLocked || doc == kLockedPassword;
        EXPECT_EQ(W().palette.IsEnabled(), !locked) << "the palette follows the lock";
        EXPECT_EQ(W().recountButton.IsEnabled(), editable);
        EXPECT_EQ(W().commentEdit.InReadOnlyState(), !editable);
        EXPECT_EQ(W().colorList.ContextMenuText().Count() > 0, editable);
        EXPECT_EQ(W().readOnly, !editable);
        EXPECT_EQ(W().lockedEditing, locked);
    }
}

// Arguments for SetDocumentState and the view tool that must follow, where 100 is the pencil's.
struct RememberedCase {
    int mode;
    bool hand;
    int viewTool;
};

// A locked chart gets the hand whatever the flag says. Editable and read-only charts start with
// the pencil, and the editable one starts with the hand when the flag is set.
TEST_F(WindowStateTest, AnOpenedChartStartsWithThePencilOrTheHand) {
    MakeChart(20, 10);
    const RememberedCase cases[] = {
        {YMyWin::kStateEditable, false, 100},
        {YMyWin::kStateEditable, true, YDBase::kToolHand},
        {YMyWin::kStateReadOnly, false, 100},
        {YMyWin::kStateLocked, false, YDBase::kToolHand},
        {YMyWin::kStateLocked, true, YDBase::kToolHand},
    };
    for (const RememberedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.hand ? " hand" : ""));
        // Starts from tab 3 so that the return to tab 1 can be seen in each case.
        ChooseTab(3);
        W().SetDocumentState(c.mode, c.hand);
        EXPECT_EQ(Tab(), 1);
        EXPECT_EQ(W().stitch.tool, c.viewTool);
        const int draw = c.viewTool == 100 ? YMyWin::kCmdPencil : YMyWin::kCmdDrag;
        const int back = c.viewTool == 100 ? YMyWin::kCmdDrawLine : YMyWin::kCmdDrag;
        EXPECT_EQ(W().drawTool, draw);
        EXPECT_EQ(W().backStitchTool, back) << "untouched on tab 1";
        int state = 0;
        // The return value tells whether the state could be read, and the state itself comes back
        // through the pointer, so the two are checked separately.
        ASSERT_TRUE(W().drawPalette.ButtonState(draw, &state));
        EXPECT_NE(state, 0) << "pressed";
        ASSERT_TRUE(W().backStitchPalette.ButtonState(back, &state));
        EXPECT_NE(state, 0) << "pressed";
    }
}

struct ToolCase {
    int id;
    int tool;      // the view's tool
    int shownTool; // what it shows
    int page;      // option page (draw tools) or back-stitch type page (line tools)
};

// The view's tool and the shown one are equal except for 141: it runs tool 2, as 110 does, but
// shows 500, which keeps the two Select buttons apart.
constexpr ToolCase kToolCases[] = {
    {110, 2, 2, 1},     {111, 100, 100, 4}, {112, 121, 121, 2}, {113, 122, 122, 1},
    {114, 102, 102, 3}, {115, 103, 103, 3}, {116, 124, 124, 1}, {117, 123, 123, 2},
    {118, 125, 125, 1}, {119, 126, 126, 2}, {120, 4, 4, 1},     {121, 1, 1, 1},
    {141, 2, 500, 1},   {142, 510, 510, 2},
};

TEST_F(WindowStateTest, EachToolSetsTheViewAndShowsItsPageOnItsTab) {
    MakeChart(20, 10);
    W().SetDocumentState(YMyWin::kStateEditable, false);
    for (int tab : {1, 2, 3}) {
        for (const ToolCase& c : kToolCases) {
            SCOPED_TRACE("tab " + std::to_string(tab) + " id " + std::to_string(c.id));
            ChooseTab(tab);
            // From here to SelectTool everything is put to a neutral value: pages at 1, remembered
            // tools at 0, line kind at -1. Whatever the chosen tool must leave alone is then seen
            // to be untouched.
            W().optionTabs.SelectPage(1);
            W().backStitchTabs.SelectPage(1);
            W().drawTool = W().backStitchTool = 0;
            W().backStitchTypes.SetCurSel(5, 0, false);
            W().stitch.lineKind = -1;
            W().SelectTool(c.id);
            EXPECT_EQ(W().stitch.tool, c.tool);
            EXPECT_EQ(W().stitch.GetShownTool(), c.shownTool);
            // The line tools 141 and 142 act on the back-stitch side whichever tab is current. The
            // others follow the tab: 111 is remembered as drawing tool on tab 1, as back-stitch
            // tool on tab 2, and by neither on tab 3.
            const bool line = c.id == 141 || c.id == 142;
            const bool back = line || tab == 2;
            const bool draw = !line && tab == 1;
            EXPECT_EQ(W().drawTool, draw ? c.id : 0);
            EXPECT_EQ(W().optionTabs.CurrentPage(), draw ? c.page : 1);
            EXPECT_EQ(W().backStitchTool, back ? c.id : 0);
            EXPECT_EQ(W().backStitchTabs.CurrentPage(), back ? c.page : 1);
            EXPECT_EQ(W().stitch.lineKind, back ? 1 : -1) << "the draw mode of row 5 when back";
            // Also shows that an old template goes away: 110 on tab 3 runs directly after 142 on
            // tab 2, which had one, and must end with none.
            EXPECT_EQ(W().stitch.templateShape != nullptr, back) << "the stamp's template";
        }
    }
}

// Each of the two tool tabs remembers its own tool. Passing 0 picks the one of the current tab, so
// neither choice may overwrite the other.
TEST_F(WindowStateTest, ToolZeroRestoresTheRememberedToolOfTheTab) {
    MakeChart(20, 10);
    W().SetDocumentState(YMyWin::kStateEditable, false);
    ChooseTab(1);
    W().SelectTool(114);
    ChooseTab(2);
    W().SelectTool(141);
    ChooseTab(1);
    // Tab 1 last used 114, so the view returns to tool 102, although 141 was selected in between.
    W().SelectTool(0);
    EXPECT_EQ(W().stitch.tool, 102) << "the brush";
    EXPECT_EQ(W().drawTool, 114);
    ChooseTab(2);
    W().SelectTool(0);
    EXPECT_EQ(W().stitch.GetShownTool(), 500);
    EXPECT_EQ(W().backStitchTool, 141);
    int state = 0;
    ASSERT_TRUE(W().drawPalette.ButtonState(114, &state));
    EXPECT_NE(state, 0);
    ChooseTab(3);
    // The hand is set directly on the view, past SelectTool, so the remembered tools keep their
    // values and any action on the comment tab would show.
    W().stitch.SetTool(YDBase::kToolHand, 0);
    W().SelectTool(0);
    EXPECT_EQ(W().stitch.tool, YDBase::kToolHand) << "the comment tab has no tool";
    EXPECT_EQ(W().drawTool, 114);
    EXPECT_EQ(W().backStitchTool, 141);
    // 144 is a button of the back-stitch palette but not a drawing tool, so the view must keep the
    // hand.
    W().SelectTool(144);
    EXPECT_EQ(W().stitch.tool, YDBase::kToolHand) << "no tool of the table";
}

// The pressed stitch-type button, with the snap mode and the kind it must give. The kind is read
// from foreground[2].
struct StitchKindCase {
    int pressed; // 0: none pressed
    int snap;
    std::uint32_t kind;
};

TEST_F(WindowStateTest, ThePencilDrawsTheKindOfThePressedStitchType) {
    const StitchKindCase cases[] = {
        {650, 0, 0}, {651, 1, 3}, {652, 1, 4}, {653, 1, 2}, {654, 1, 1}, {0, 0, 0},
    };
    YToolBar& bar = W().stitchTypes;
    for (const StitchKindCase& c : cases) {
        SCOPED_TRACE(c.pressed);
        // Releases all five buttons first, so a press from an earlier row cannot linger and the
        // last row really has none pressed.
        for (int id = 650; id <= 654; ++id)
            bar.SetButtonState(0, YToolBar::kTypeState, id);
        if (c.pressed) bar.PressButton(c.pressed);
        // Mode 2 is not expected in any row, so passing shows that the update wrote the snap mode
        // itself.
        W().stitch.SetSnapMode(2);
        W().UpdateStitchTypeButtons();
        EXPECT_EQ(W().stitch.SnapMode(), c.snap);
        // Button 650 gives kind 0 without snapping, and so does having nothing pressed. The other
        // four snap, and their kinds don't follow the id order: 651 gives 3 and 654 gives 1.
        EXPECT_EQ(W().stitch.foreground[2], c.kind);
    }
    bar.PressButton(652);
    ChooseTab(1);
    W().SelectTool(YMyWin::kCmdPencil);
    EXPECT_EQ(W().stitch.SnapMode(), 1) << "the pencil takes the pressed kind";
    EXPECT_EQ(W().stitch.foreground[2], 4u);
    // The pressed type applies to the pencil alone: after the switch to the brush, snap mode and
    // kind go back to 0 although the test has not released button 652.
    W().SelectTool(114);
    EXPECT_EQ(W().stitch.SnapMode(), 0) << "the brush draws whole crosses";
    EXPECT_EQ(W().stitch.foreground[2], 0u);
}

// The tab order makes the drawing panels go off, on, off and on again, so both hiding and showing
// are seen. On tab 3 both sets are hidden.
TEST_F(WindowStateTest, EachStitchTabShowsItsPanels) {
    struct {
        int tab;
        bool draw, back;
    } cases[] = {{2, false, true}, {1, true, false}, {3, false, false}, {1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        ChooseTab(c.tab);
        W().ShowToolPanels();
        EXPECT_EQ(W().drawPalette.IsVisible(), c.draw);
        EXPECT_EQ(W().optionTabs.IsVisible(), c.draw);
        EXPECT_EQ(W().backStitchPalette.IsVisible(), c.back);
        EXPECT_EQ(W().backStitchTabs.IsVisible(), c.back);
    }
}

TEST_F(WindowStateTest, TheDrawModeIsTheCurrentBackStitchType) {
    W().stampOn = false;
    // The selected row number is the mode: row 10 gives line type 4, kind 6 and variant 0, whereas
    // row 9 would differ in its variant.
    W().backStitchTypes.SetCurSel(10, 0, false);
    W().SetDrawMode();
    EXPECT_EQ(W().stitch.lineKind, 6) << "woven bar";
    EXPECT_EQ(W().stitch.kindVariant, 0);
    EXPECT_EQ(W().stitch.lineType, 4);
}

// The first three fields are passed to RefreshAfterLoad; the rest are the flags and the view tool
// expected from it.
struct RefreshCase {
    bool hand, editable, readOnly;
    bool lockedFlag, readOnlyFlag;
    int viewTool;
};

// A chart that is not editable ends up locked, read-only and with the hand, whatever the other two
// arguments are. For an editable one, readOnly sets only the read-only flag, and hand chooses
// between the hand and the pencil.
TEST_F(WindowStateTest, RefreshAfterLoadChoosesTheStateAndStartsTheHistories) {
    const RefreshCase cases[] = {
        {false, true, false, false, false, 100}, {true, true, false, false, false, 1},
        {false, true, true, false, true, 100},   {true, false, false, true, true, 1},
        {false, false, true, true, true, 1},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.hand) + std::to_string(c.editable) +
                     std::to_string(c.readOnly));
        MakeChart(30, 20);
        // These counts and the zoom of 6 set below are applied by the refresh, giving a vertical
        // zoom of 6 * 14 / 10 = 8.4.
        W().stitch.chartInfo.cloth.countX = 14;
        W().stitch.chartInfo.cloth.countY = 10;
        W().stitch.chartInfo.cloth.halfDropMode = 1;
        W().zoom = 6;
        // Page 3 belongs to neither outcome: the pencil must bring page 4 and the hand page 1.
        W().optionTabs.SelectPage(3);
        // Puts an entry in the history, so the count of 0 afterwards shows that the refresh
        // cleared it.
        W().PushTag("IMG:Test", false);
        W().RefreshAfterLoad(c.hand, c.editable, c.readOnly);
        EXPECT_TRUE(W().hasChart);
        EXPECT_DOUBLE_EQ(W().stitch.ZoomX(), 6);
        EXPECT_NEAR(W().stitch.ZoomY(), 8.4, 1e-9);
        EXPECT_EQ(W().stitch.halfDropMode, 1);
        EXPECT_EQ(W().palette.IsEnabled(), c.editable);
        EXPECT_EQ(W().lockedEditing, c.lockedFlag);
        EXPECT_EQ(W().readOnly, c.readOnlyFlag);
        EXPECT_EQ(W().stitch.tool, c.viewTool);
        EXPECT_EQ(W().masterLog.history.GetCount(), 0);
        EXPECT_EQ(W().optionTabs.CurrentPage(), c.viewTool == 100 ? 4 : 1);
    }
    // With an image of zero size there is no chart, and the refresh must say so even when it is
    // called as editable.
    W().stitch.CreateImage(0, 0, 24);
    W().RefreshAfterLoad(true, true, false);
    EXPECT_FALSE(W().hasChart);
}

TEST_F(WindowStateTest, TheCaptionIsTheTitle) {
    YStr caption;
    W().GetText(caption);
    EXPECT_EQ(Std(caption), "Tandrel");
    W().chartPath = Str("/charts/rose.qxe");
    W().SetTitle(true);
    W().GetText(caption);
    EXPECT_EQ(Std(caption), "Tandrel : /charts/rose.qxe (readonly)");
    // Clearing the path also drops the read-only suffix, though SetTitle is again called with
    // true.
    W().chartPath.Clear();
    W().SetTitle(true);
    W().GetText(caption);
    EXPECT_EQ(Std(caption), "Tandrel");
}

} // namespace
} // namespace mywintest
