// Commands on their way from the menu bar, the main tool bar and the keys: the
// COMMENT tab's edit commands, the shortcuts, the Undo each takes, activation.
#include "deskscript_fixture.h"
#include "ymywin_route_fixture.h"

#include "platform/headless_services.h"

#include "app/ydlg_newimage.h"

#include <gtest/gtest.h>

#include <string>

namespace mywintest {
namespace {

struct KeyCase {
    const char* what;
    std::uint32_t key;
    std::uint16_t modifiers;
    std::uint16_t command;
};

TEST(RouteKeys, ShortcutsOfCtrlAndAltBackspace) {
    constexpr std::uint16_t kCtrl = YKey::kCtrl, kShift = YKey::kShift, kAlt = YKey::kAlt;
    const KeyCase cases[] = {
        {"Ctrl+N", 'N', kCtrl, 101},
        {"Ctrl+O", 'O', kCtrl, 102},
        {"Ctrl+P", 'P', kCtrl, 109},
        {"Ctrl+S", 'S', kCtrl, 103},
        {"Ctrl+Y", 'Y', kCtrl, 202},
        {"Ctrl+Z", 'Z', kCtrl, 201},
        {"Ctrl+Shift+Z", 'Z', kCtrl | kShift, 201},
        {"Ctrl+Alt+S", 'S', kCtrl | kAlt, 103},
        {"Alt+Backspace", VK_BACK, kAlt, 201},
        {"Ctrl+Alt+Backspace", VK_BACK, kCtrl | kAlt, 201},
        {"Z alone", 'Z', 0, 0},
        {"Shift+Z", 'Z', kShift, 0},
        {"Alt+Z", 'Z', kAlt, 0},
        {"Ctrl+X", 'X', kCtrl, 0},
        {"Backspace", VK_BACK, 0, 0},
        {"Ctrl+Backspace", VK_BACK, kCtrl, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        YKey key;
        key.key = c.key;
        key.modifiers = c.modifiers;
        EXPECT_EQ(YMyWin::ShortcutCommand(key), c.command);
    }
}

class RouteKeysTest : public RouteTest {
protected:
    // A stitch drawn with the pencil in palette colour 2 at a cell of row 5: one
    // action in the master log. (Colour 1 is white like the fabric: its stitch
    // changes the index plane alone.)
    void DrawStitch(int column = 5) {
        ASSERT_NE(Cell(2), W().FabricColor());
        W().palette.SetCellCursor(false, 0, 1);
        W().CurrentColorFromPalette();
        W().stitch.SetTool(YPBox::kToolPencil, 0);
        ClickCell(column, 5);
    }
    // A cell of row 5 as the planes hold it and the screen shows it, with the
    // mouse over it: "colour index screen".
    std::string Look(int column) {
        YPoint at;
        if (!CellPoint(column, 5, at)) return "not shown";
        MoveTo(&W().stitch, at.x, at.y);
        const YADIB& p = *W().stitch.GetEditImage();
        return std::to_string(p.D()->GetColor(column * 2, 10)) + " " +
               std::to_string(p.A()->GetPixel(column * 2, 10)) + " " +
               std::to_string(Pixel(&W().stitch, at.x, at.y));
    }
    // The chart's last action is done: the master log's cursor stands at its end.
    bool Stitched() {
        const YVarItemList& h = W().masterLog.history;
        return h.cursor > 0 && h.cursor == h.GetCount();
    }
    void TypeComment(const char* text) {
        YStr s;
        s.AssignText(text);
        W().commentEdit.ReplaceSelection(s);
    }
    // The comment's first row.
    std::string Comment() {
        const YSEditLineData* row = W().commentEdit.lines.RowAt(1);
        return row ? std::string(row->CStr(), static_cast<std::size_t>(row->Length())) : "";
    }
    bool Key(std::uint32_t code, std::uint16_t modifiers) {
        YKey key;
        key.key = code;
        key.modifiers = modifiers;
        bool stop = false;
        W().OnKeyDown(key, &stop);
        return stop;
    }
};

TEST_F(RouteKeysTest, CtrlZAndAltBackspaceUndoTheChart) {
    int column = 2;
    for (const std::uint16_t modifiers : {YKey::kCtrl, std::uint16_t(YKey::kCtrl | YKey::kShift)}) {
        const std::string fabric = Look(column);
        DrawStitch(column);
        ASSERT_TRUE(Stitched());
        const std::string drawn = Look(column);
        ASSERT_NE(drawn, fabric);
        EXPECT_TRUE(Key('Z', modifiers));
        EXPECT_FALSE(Stitched());
        EXPECT_EQ(Look(column), fabric);
        EXPECT_TRUE(Key('Y', YKey::kCtrl));
        EXPECT_TRUE(Stitched());
        EXPECT_EQ(Look(column), drawn);
        EXPECT_TRUE(Key(VK_BACK, YKey::kAlt));
        EXPECT_FALSE(Stitched());
        EXPECT_EQ(Look(column++), fabric);
    }
    EXPECT_FALSE(Key('Z', 0));
}

// File > New makes the chart anew (CreateImage): Undo and Redo still take the
// pencil's stitch away and back, in the planes and on the screen.
TEST_F(RouteKeysTest, UndoOnANewChartTakesThePencilsStitchAwayAndRedoBack) {
    desktest::DeskScript& desk = desktest::DeskScript::Get();
    desk.Start({desktest::OnDialog<YDlg_NewImage>(nullptr)});
    W().DoCommand(101);
    Pump();
    desk.Stop();
    ASSERT_EQ(desk.seen.size(), 1u);
    ASSERT_TRUE(W().hasChart);
    ASSERT_EQ(W().masterLog.history.GetCount(), 0);
    const std::string fabric = Look(5);
    DrawStitch(5);
    const std::string drawn = Look(5);
    ASSERT_NE(drawn, fabric);
    ASSERT_TRUE(Stitched()) << "the colour's row and entry, and the stitch";
    W().DoCommand(201);
    EXPECT_EQ(W().masterLog.history.cursor, 0);
    EXPECT_EQ(Look(5), fabric);
    EXPECT_EQ(W().colorList.Count(), 0);
    W().DoCommand(202);
    EXPECT_TRUE(Stitched());
    EXPECT_EQ(Look(5), drawn);
    EXPECT_EQ(W().colorList.Count(), 1);
}

TEST_F(RouteKeysTest, OnTheCommentTabMenuUndoActsOnTheCommentAndCtrlZOnTheChart) {
    DrawStitch();
    ChooseTab(3);
    W().commentEdit.SetReadOnly(false);
    TypeComment("rose");
    ASSERT_EQ(Comment(), "rose");
    W().RouteCommand(201);
    EXPECT_EQ(Comment(), "");
    EXPECT_TRUE(Stitched()) << "the chart keeps its stitch";
    W().RouteCommand(202);
    EXPECT_EQ(Comment(), "rose");
    Key('Z', YKey::kCtrl);
    EXPECT_FALSE(Stitched());
    EXPECT_EQ(Comment(), "rose");
    ChooseTab(1);
    Key('Y', YKey::kCtrl);
    W().RouteCommand(201);
    EXPECT_FALSE(Stitched()) << "on the other tabs the menu's Undo undoes the chart";
}

// Keys pressed with Alt held that the comment editor takes make that Alt no
// lone Alt: the menu bar stays idle and the next keys go to the editor.
TEST_F(RouteKeysTest, AnAltHeldOverAKeyTheCommentEditorTakesLeavesTheMenuBarIdle) {
    namespace hl = yplat::headless;
    ChooseTab(3);
    W().commentEdit.SetReadOnly(false);
    W().commentEdit.SetFocus();
    Pump();
    // Alt let go before the Backspace, then after it.
    for (const bool altFirst : {true, false}) {
        hl::TypeText(u"q");
        Pump();
        ASSERT_EQ(Comment(), "q");
        hl::KeyDown(VK_MENU);
        hl::KeyDown(VK_BACK);
        if (altFirst) hl::KeyUp(VK_MENU);
        hl::KeyUp(VK_BACK);
        if (!altFirst) hl::KeyUp(VK_MENU);
        Pump();
        EXPECT_EQ(Comment(), "") << "Alt+Backspace undid the typing";
        EXPECT_FALSE(W().MenuBar().IsTracking()) << "Alt let go first: " << altFirst;
        if (W().MenuBar().IsTracking()) W().MenuBar().CloseChain(0);
    }
    hl::TypeText(u"x");
    Pump();
    EXPECT_EQ(Comment(), "x") << "the editor keeps the keys";
    // A lone Alt after keys the editor took still opens the bar.
    hl::PressKey(VK_MENU);
    Pump();
    EXPECT_TRUE(W().MenuBar().IsTracking());
    W().MenuBar().CloseChain(0);
}

TEST_F(RouteKeysTest, MenuPasteClearsThePasteAtPointBit) {
    W().stitch.paint |= YDBase::kPaintAtMenuPoint;
    W().RouteCommand(205);
    EXPECT_EQ(W().stitch.paint & YDBase::kPaintAtMenuPoint, 0);
}

TEST_F(RouteKeysTest, TheMainToolBarGoesThroughTheRouter) {
    DrawStitch();
    ChooseTab(3);
    W().commentEdit.SetReadOnly(false);
    TypeComment("ab");
    YToolBar& bar = W().mainToolBar;
    bar.PressButton(201);
    W().OnCommand(YMyWin::kIdMainToolBar, 1, nullptr);
    EXPECT_EQ(Comment(), "");
    EXPECT_TRUE(Stitched());
}

TEST_F(RouteKeysTest, ActivationFocusesTheChartViewOrTheCommentEditor) {
    W().OnActivate(1);
    EXPECT_EQ(GetFocus(), W().stitch.Handle());
    ChooseTab(3);
    W().stitch.SetFocus();
    W().OnActivate(1);
    EXPECT_EQ(GetFocus(), W().commentEdit.Handle());
}

TEST_F(RouteKeysTest, APressOnTheChartTakesTheKeyboardFocusForItsKeys) {
    yplat::headless::ResetClipboard();
    ChooseTab(2);
    ChooseTab(1);
    W().stitchTabs.TabBar().SetFocus();
    ASSERT_NE(GetFocus(), W().stitch.Handle());
    DrawStitch(4);
    EXPECT_EQ(GetFocus(), W().stitch.Handle()) << "after a click on a tab";
    YStitch& v = W().stitch;
    v.SetTool(YDBase::kToolRange, 0);
    v.selection = {8, 10, 8, 10};
    v.selectionState = 2;
    v.SetFrameMode(1);
    yplat::headless::KeyDown(VK_CONTROL);
    yplat::headless::PressKey('C');
    yplat::headless::KeyUp(VK_CONTROL);
    Pump();
    EXPECT_FALSE(yplat::headless::ClipboardContents().empty()) << "Ctrl+C copied the stitch";
    yplat::headless::ResetClipboard();
}

TEST_F(RouteKeysTest, CancelAtTheRecentFilePromptKeepsTheChart) {
    KillTimer(nullptr, timer_);
    YStr path;
    path.AssignText((dir_ / "other.qxe").string().c_str());
    W().fileHist.Add(path);
    W().stitch.viewOptions |= YDBase::kViewModified;
    const YStr before = W().chartPath;
    desktest::DeskScript& boxes = desktest::DeskScript::Get();
    boxes.Start(desktest::Answers({2}));
    W().RouteCommand(22062);
    EXPECT_TRUE(boxes.seen.empty()) << "an empty entry asks nothing";
    W().RouteCommand(22061);
    boxes.Stop();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, u"This file has been changed.\nDo you save this file?");
    EXPECT_TRUE(YStr::Equals(W().chartPath, before));
    EXPECT_EQ(W().stitch.GetImageSize().width, kStitches * 2);
    EXPECT_NE(W().stitch.viewOptions & YDBase::kViewModified, 0);
}

} // namespace
} // namespace mywintest
