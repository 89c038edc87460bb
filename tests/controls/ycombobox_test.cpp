// The combo box on the headless desktop: its children and drop extent,
// opening, hovering and choosing with the pointer, closing by a press outside
// (through the mouse hook), by keys, by focus and activation loss, and the key
// table over an open and a closed list.
#include "controlsfixture.h"

#include "controls/ycombobox.h"
#include "controls/yscrollbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
namespace hl = yplat::headless;
using Commands = std::vector<std::string>;

constexpr std::uint16_t kComboId = 300;
// More items than the 100 pixel high list can show, which the scrolling tests depend on.
constexpr int kItems = 8;

YStr ComboStr(const std::string& text) {
    YStr s;
    s.SetCStr(text.c_str());
    return s;
}

// Gives each test ready-made combo boxes and helpers that act like the user. Item numbers start at
// 1, so 0 can stand for no item.
class Combo : public ControlsTest {
protected:
    void TearDown() override {
        // A test that stopped with its list open leaves the hook installed. It is removed while
        // the windows it refers to still exist, before the base class clears up.
        if (YDropDownHook_Window()) YDropDownHook_Remove();
        ControlsTest::TearDown();
    }
    // A combo box 200 pixels wide with the items "item 1" .. "item 8" (data
    // "k1" .. "k8"), item 2 current and nothing shown.
    YComboBox* MakeCombo(std::uint16_t id = kComboId, int x = 20) {
        YComboBox* c = Keep(new YComboBox);
        c->SetBorderStyle(YSEdit::kEditorBorderStyle);
        EXPECT_TRUE(c->Create(dlg_, id, x, 40, 200));
        EXPECT_TRUE(c->CreateDropList());
        for (int i = 1; i <= kItems; ++i)
            c->ListBox().AddItem(ComboStr("item " + std::to_string(i)),
                                 ComboStr("k" + std::to_string(i)));
        // Makes item 2 current in the list but leaves the text part empty. The tests use this to
        // tell an item that was taken from one that is merely current.
        c->SetCurSel(2, false);
        Pump();
        // Throws away what the set-up sent, so a test sees only the commands it caused.
        TakeCommands();
        return c;
    }
    static std::string Text(YComboBox* c) { return c->GetCaption().CStr(); }
    // Clicks the middle of a window's client area.
    static void Click(YWin0* w) {
        const YRect r = w->GetClientRect();
        MoveTo(w, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Press();
        Release();
    }
    // Moves the pointer over item k of the open list.
    static void Hover(YComboBox* c, int k) {
        YLBClass* list = c->List();
        const YRect r = list->GetClientRect();
        for (int y = 0; y <= r.bottom; ++y)
            if (list->HitTest(5, y) == k) {
                MoveTo(list, 5 + list->MarginLeft(), y + list->MarginTop() + 2);
                return;
            }
        // Reached when the item is scrolled out or does not exist; without it the pointer would
        // stay where it was and the test would go on unaware.
        ADD_FAILURE() << "item " << k << " is not in view";
    }
    static void Stroke(UINT vk) {
        Key(vk, true);
        Key(vk, false);
    }
};

TEST_F(Combo, BuildsItsChildrenAndTheDropExtentFromItsWidth) {
    YComboBox* c = Keep(new YComboBox);
    c->SetFocusFrame(true);
    ASSERT_TRUE(c->Create(dlg_, kComboId, 20, 40, 200));
    EXPECT_EQ(c->GetWindowSize().width, 200);
    // 200 - 2 * 2 - 2 = 194.
    EXPECT_EQ(c->DropWidth(), 194) << "200 less both margins of 2 less 2";
    EXPECT_EQ(c->DropHeight(), 100);
    EXPECT_EQ(c->Editor().Id(), YComboBoxBase::kEditId);
    EXPECT_EQ(c->DropButton().Id(), YComboBoxBase::kButtonId);
    EXPECT_EQ(c->Popup().Id(), YComboBoxBase::kPopupId);
    EXPECT_EQ(c->DropButton().GlyphKind(), YDButton::kGlyphDown);
    EXPECT_EQ(c->DropButton().GetWindowSize().width, 18);
    EXPECT_TRUE(c->Editor().InClickReportState());
    EXPECT_FALSE(c->IsDroppedDown());
    // The list does not exist until CreateDropList has been called, so code using List() must
    // expect null before that.
    EXPECT_EQ(c->List(), nullptr);
    ASSERT_TRUE(c->CreateDropList());
    EXPECT_EQ(c->List()->Id(), YComboBoxBase::kListId);
    EXPECT_EQ(c->Popup().HostedId(), YComboBoxBase::kListId);
    EXPECT_TRUE(c->List()->ModeFlags() & YLBClass::kModeHoverSelect);

    c->DropDown();
    Pump();
    const YRect w = c->GetWindowRect();
    const YRect p = c->Popup().GetWindowRect();
    EXPECT_EQ(p.left, w.left + 2);
    // The popup's right edge lies the drop width of 194 from the combo box's left edge. Downwards
    // it fills rows bottom + 2 to bottom + 101, which are the 100 rows of the drop height.
    EXPECT_EQ(p.right, w.left + 194);
    EXPECT_EQ(p.top, w.bottom + 2);
    EXPECT_EQ(p.bottom, w.bottom + 101);
}

TEST_F(Combo, AClickOnTheTextOpensWithoutActivationAndASecondClosesWithoutTaking) {
    YComboBox* c = MakeCombo();
    Click(&c->Editor());
    ASSERT_TRUE(c->IsDroppedDown());
    EXPECT_EQ(c->DropButton().GlyphKind(), YDButton::kGlyphUp);
    // The hook belongs to the combo box whose list is open, so it doubles as a check that opening
    // has installed it.
    EXPECT_EQ(YDropDownHook_Window(), c);
    EXPECT_EQ(GetActiveWindow(), dlg_->Handle());
    EXPECT_EQ(GetFocus(), c->Editor().Handle());
    // Makes another item current first. If closing by a click on the text took the current item,
    // the text below would read "item 3".
    Hover(c, 3);
    Click(&c->Editor());
    EXPECT_FALSE(c->IsDroppedDown());
    EXPECT_EQ(c->DropButton().GlyphKind(), YDButton::kGlyphDown);
    EXPECT_EQ(YDropDownHook_Window(), nullptr);
    EXPECT_EQ(Text(c), "");
    EXPECT_EQ(TakeCommands(), Commands{});
}

TEST_F(Combo, TheButtonOpensAndClosesTheList) {
    YComboBox* c = MakeCombo();
    Click(&c->DropButton());
    EXPECT_TRUE(c->IsDroppedDown());
    // The open list sees this press as one outside it, and the button sees it as a click. Together
    // they must end with the list closed, not closed and opened again.
    Click(&c->DropButton());
    EXPECT_FALSE(c->IsDroppedDown());
    EXPECT_EQ(TakeCommands(), Commands{});
}

TEST_F(Combo, HoverMakesTheItemCurrentAndAPressChoosesIt) {
    YComboBox* c = MakeCombo();
    Click(&c->DropButton());
    // The order goes down and then back up, so the current item has to follow the pointer both
    // ways.
    for (int k : {1, 4, 3}) {
        Hover(c, k);
        EXPECT_EQ(c->List()->Current(), k);
    }
    EXPECT_TRUE(c->IsDroppedDown());
    EXPECT_EQ(Text(c), "") << "hovering takes nothing";
    // The pointer still rests on item 3 from the last hover, and the press and release there
    // choose it.
    Press();
    Release();
    EXPECT_FALSE(c->IsDroppedDown());
    EXPECT_EQ(Text(c), "item 3");
    // The result holds the number of the chosen item; after a close without a choice it is 0.
    EXPECT_EQ(c->GetResult(), 3);
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(kComboId, 3)}));
    EXPECT_EQ(YDropDownHook_Window(), nullptr);
    EXPECT_EQ(GetActiveWindow(), dlg_->Handle());
}

TEST_F(Combo, APressOutsideClosesThroughTheHookAndSendsNothing) {
    YComboBox* c = MakeCombo();
    Click(&c->DropButton());
    Hover(c, 4);
    MoveTo(dlg_, 400, 300);
    EXPECT_TRUE(c->IsDroppedDown()) << "moving out closes nothing";
    // Checked before the release, because the press alone must close the list.
    Press();
    EXPECT_FALSE(c->IsDroppedDown());
    Release();
    EXPECT_EQ(Text(c), "");
    EXPECT_EQ(c->GetResult(), 0);
    EXPECT_EQ(TakeCommands(), Commands{});
}

TEST_F(Combo, EscapeClosesWithoutTakingAndArrowsStayInTheOpenList) {
    YComboBox* c = MakeCombo();
    c->SetFocus();
    Pump();
    ASSERT_EQ(GetFocus(), c->Editor().Handle());
    // The first Down only opens the list, at item 2. The next two move to items 3 and 4.
    Stroke(VK_DOWN);
    ASSERT_TRUE(c->IsDroppedDown());
    Stroke(VK_DOWN);
    Stroke(VK_DOWN);
    EXPECT_TRUE(c->IsDroppedDown());
    EXPECT_EQ(c->List()->Current(), 4);
    Stroke(VK_ESCAPE);
    EXPECT_FALSE(c->IsDroppedDown());
    EXPECT_EQ(Text(c), "");
    EXPECT_EQ(TakeCommands(), Commands{});
    // Escape took nothing but left item 4 current, so the first Return opens the list there and
    // the second takes it.
    Stroke(VK_RETURN);
    Stroke(VK_RETURN);
    EXPECT_EQ(Text(c), "item 4");
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(kComboId, 3)}));
}

TEST_F(Combo, KeyTable) {
    struct Case {
        bool open;
        UINT key;
        bool openAfter;
        int current; // from item 2 of 8
        const char* text;
    };
    // Each row starts from item 2. Closed, Up, Prior, Home and End move the current item without
    // opening, while Down, Next, Return and Space just open. Open, Next goes from 2 to 7, a step
    // of five, and Prior stops at item 1. Only Return and Space on an open list fill the text.
    const Case cases[] = {
        {false, VK_TAB, false, 2, ""},        {false, VK_ESCAPE, false, 2, ""},
        {false, VK_RETURN, true, 2, ""},      {false, VK_SPACE, true, 2, ""},
        {false, VK_DOWN, true, 2, ""},        {false, VK_NEXT, true, 2, ""},
        {false, VK_UP, false, 1, ""},         {false, VK_PRIOR, false, 1, ""},
        {false, VK_HOME, false, 1, ""},       {false, VK_END, false, 8, ""},
        {false, 'A', false, 2, ""},           {true, VK_TAB, false, 2, ""},
        {true, VK_ESCAPE, false, 2, ""},      {true, VK_RETURN, false, 2, "item 2"},
        {true, VK_SPACE, false, 2, "item 2"}, {true, VK_DOWN, true, 3, ""},
        {true, VK_NEXT, true, 7, ""},         {true, VK_UP, true, 1, ""},
        {true, VK_PRIOR, true, 1, ""},        {true, VK_HOME, true, 1, ""},
        {true, VK_END, true, 8, ""},          {true, 'A', true, 2, ""},
    };
    for (const Case& k : cases) {
        // A new combo box for each row, since the key before may have moved the current item or
        // filled the text.
        YComboBox* c = MakeCombo();
        c->SetFocus();
        if (k.open) c->DropDown();
        Pump();
        // Drops what focusing and opening may have sent, so the comparison covers the key alone.
        TakeCommands();
        Stroke(k.key);
        const std::string what =
            std::string(k.open ? "open" : "closed") + " key " + std::to_string(k.key);
        EXPECT_EQ(c->IsDroppedDown(), k.openAfter) << what;
        EXPECT_EQ(c->List()->Current(), k.current) << what;
        EXPECT_EQ(Text(c), k.text) << what;
        // A row that expects text expects the item to be taken, and that must be reported exactly
        // once with code 3.
        const Commands sent = *k.text ? Commands{Cmd(kComboId, 3)} : Commands{};
        EXPECT_EQ(TakeCommands(), sent) << what;
        c->CloseUp(false);
        // The next combo box gets the same id and place, so this one has to be closed and
        // destroyed first, and its messages pumped.
        DestroyWindow(c->Handle());
        Pump();
    }
}

TEST_F(Combo, SelectByDataShowsTheItemWithoutReporting) {
    YComboBox* c = MakeCombo();
    // No item has the data "k9". The answer is 0, and the text and current item stay as they were.
    EXPECT_EQ(c->SelectByData(ComboStr("k9")), 0);
    EXPECT_EQ(Text(c), "");
    EXPECT_EQ(c->List()->Current(), 2);
    EXPECT_EQ(c->SelectByData(ComboStr("k5")), 5);
    EXPECT_EQ(Text(c), "item 5");
    int index = 0;
    EXPECT_TRUE(c->GetCurSel(&index));
    EXPECT_EQ(index, 5);
    Pump();
    EXPECT_EQ(TakeCommands(), Commands{});
}

// The list opens at its current item however the item was chosen and the
// list opened: by the program before the list was ever laid out, or after.
TEST_F(Combo, TheListOpensAtItsCurrentItem) {
    const struct {
        const char* name;
        bool byKey;
        const char* before; // chosen and shown once before, or null
        const char* data;
        int item;
    } cases[] = {
        {"by key, at the end", true, nullptr, "k8", 8},
        {"by the button", false, nullptr, "k7", 7},
        {"after an open at the top", true, "k1", "k8", 8},
        {"back at the top", false, "k8", "k1", 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        YComboBox* c = MakeCombo();
        c->SetFocus();
        Pump();
        // Opens and closes the list once at another item, so that it already has a layout and a
        // scroll position that the second opening must correct.
        if (k.before) {
            c->SelectByData(ComboStr(k.before));
            c->DropDown();
            Pump();
            c->CloseUp(false);
        }
        ASSERT_EQ(c->SelectByData(ComboStr(k.data)), k.item);
        if (k.byKey)
            Stroke(VK_DOWN);
        else
            Click(&c->DropButton());
        ASSERT_TRUE(c->IsDroppedDown());
        YLBClass* list = c->List();
        // If all the items fitted, the two checks below would hold without any scrolling.
        ASSERT_LT(list->RowsPerPage(), kItems) << "not every item fits";
        EXPECT_LE(list->FirstVisible(), k.item);
        // The visible items run from FirstVisible up to, but not including, FirstVisible +
        // RowsPerPage. With five rows, item 8 would need a first item of at least 4.
        EXPECT_LT(k.item, list->FirstVisible() + list->RowsPerPage()) << "in view";
        c->CloseUp(false);
        DestroyWindow(c->Handle());
        Pump();
    }
}

TEST_F(Combo, OpeningASecondListClosesTheFirst) {
    YComboBox* a = MakeCombo(301, 20);
    // The first box covers x from 20 to 219, so a start at 250 keeps them apart.
    YComboBox* b = MakeCombo(302, 250);
    Click(&a->DropButton());
    ASSERT_TRUE(a->IsDroppedDown());
    // Opened by the program and not by a click, so the first list cannot have been closed by a
    // press outside it.
    b->DropDown();
    Pump();
    EXPECT_FALSE(a->IsDroppedDown());
    EXPECT_EQ(a->DropButton().GlyphKind(), YDButton::kGlyphDown);
    ASSERT_TRUE(b->IsDroppedDown());
    EXPECT_EQ(YDropDownHook_Window(), b);
    MoveTo(dlg_, 400, 300);
    // Closing the first list must not have removed the hook just installed for the second; this
    // press outside shows that it still works.
    Press();
    Release();
    EXPECT_FALSE(b->IsDroppedDown()) << "the second list has its hook";
    EXPECT_EQ(TakeCommands(), Commands{});
}

TEST_F(Combo, ClosingAComboBoxThatIsNotOpenLeavesAnotherListAlone) {
    YComboBox* a = MakeCombo(301, 20);
    YComboBox* b = MakeCombo(302, 250);
    a->DropDown();
    // The hook is shared, so a combo box without an open list must not remove it from the one that
    // has it.
    b->CloseUp(false);
    Pump();
    EXPECT_TRUE(a->IsDroppedDown());
    EXPECT_EQ(YDropDownHook_Window(), a);
}

TEST_F(Combo, LosingTheActivationOrTheFocusClosesTheList) {
    YComboBox* c = MakeCombo();
    Click(&c->DropButton());
    Hover(c, 3);
    // The whole application loses the activation here. Further down the focus only moves to the
    // dialog, and both have to close the list.
    hl::FocusElsewhere();
    Pump();
    EXPECT_FALSE(c->IsDroppedDown());
    EXPECT_EQ(YDropDownHook_Window(), nullptr);
    EXPECT_EQ(Text(c), "");
    hl::FocusReturns(dlg_->Handle());
    Pump();
    c->SetFocus();
    c->DropDown();
    Pump();
    ASSERT_TRUE(c->IsDroppedDown());
    dlg_->SetFocus();
    Pump();
    EXPECT_FALSE(c->IsDroppedDown());
    EXPECT_EQ(TakeCommands(), Commands{});
}

TEST_F(Combo, AnOpenListGoesAwayWithItsComboBox) {
    YComboBox* c = MakeCombo();
    c->DropDown();
    Pump();
    ASSERT_EQ(YDropDownHook_Window(), c);
    // Destroyed without a CloseUp first. The hook must go with the window, or it would go on
    // pointing to it and no other list could be hooked.
    DestroyWindow(c->Handle());
    Pump();
    EXPECT_EQ(YDropDownHook_Window(), nullptr);
    // A second combo box can open only if the hook was really given up.
    YComboBox* d = MakeCombo(301);
    d->DropDown();
    EXPECT_EQ(YDropDownHook_Window(), d);
}

class DropDownHook : public ControlsTest {
protected:
    void TearDown() override {
        // Called without a check, so after a test that has removed the hook itself this is a
        // second removal.
        YDropDownHook_Remove();
        ControlsTest::TearDown();
    }
};

TEST_F(DropDownHook, PostsWhereThePointerIsAndWhatItDid) {
    // The hook's rectangles are in screen coordinates, so the dialog's origin is added to places
    // given within the dialog.
    const YPoint o = dlg_->ClientToScreen(0, 0);
    const YRect first{o.x + 10, o.y + 10, o.x + 49, o.y + 29};
    const YRect second{o.x + 100, o.y + 100, o.x + 149, o.y + 199};
    EXPECT_FALSE(YDropDownHook_Install(nullptr, first, second));
    ASSERT_TRUE(YDropDownHook_Install(dlg_, first, second));
    EXPECT_FALSE(YDropDownHook_Install(dlg_, first, second)) << "one list at a time";
    // The last pixel of the first rectangle, which still counts as inside. The later move to x =
    // 150 is one pixel right of the second rectangle, whose right edge is 149, and counts as
    // outside.
    MoveTo(dlg_, 49, 29);
    Press();
    Release();
    MoveTo(dlg_, 150, 150);
    Press(1);
    Release(1);
    // Id 204 means inside one of the rectangles and 203 outside both. The codes are 2 for a move,
    // 1 for a press and 3 for a release, the same for either mouse button.
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(204, 2), Cmd(204, 1), Cmd(204, 3), Cmd(203, 2),
                                        Cmd(203, 1), Cmd(203, 3)}));
    YDropDownHook_Remove();
    EXPECT_EQ(YDropDownHook_Window(), nullptr);
    MoveTo(dlg_, 20, 20);
    EXPECT_EQ(TakeCommands(), Commands{});
}

TEST_F(DropDownHook, ActionsOfTheMouseMessages) {
    // Presses give 1, moves 2 and releases 3, in the client area and outside it alike. The middle
    // button, double clicks and the wheel give 0.
    const std::pair<UINT, int> cases[] = {
        {WM_LBUTTONDOWN, 1}, {WM_RBUTTONDOWN, 1}, {WM_NCLBUTTONDOWN, 1}, {WM_NCRBUTTONDOWN, 1},
        {WM_MOUSEMOVE, 2},   {WM_NCMOUSEMOVE, 2}, {WM_LBUTTONUP, 3},     {WM_RBUTTONUP, 3},
        {WM_NCLBUTTONUP, 3}, {WM_NCRBUTTONUP, 3}, {WM_MBUTTONDOWN, 0},   {WM_LBUTTONDBLCLK, 0},
        {WM_MOUSEWHEEL, 0},
    };
    for (auto [message, action] : cases)
        EXPECT_EQ(YDropDownHook_Action(message), action) << message;
}

} // namespace

namespace {

class ComboScroll : public Combo {};

TEST_F(ComboScroll, TheListsScrollBarScrollsWithoutClosingIt) {
    YComboBox* c = MakeCombo();
    Click(&c->Editor());
    ASSERT_TRUE(c->IsDroppedDown());
    YScrollBar* bar = c->List()->VBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsVisible()) << "eight items do not fit in 100 pixels";
    const YRect r = bar->GetClientRect();
    const int first = c->List()->FirstVisible();
    // Three pixels above the bar's lower end, so the press scrolls towards the later items.
    MoveTo(bar, (r.left + r.right) / 2, r.bottom - 3);
    Press();
    Release();
    // The bar is part of the open list, so a press on it must not count as one outside, nor as the
    // choice of an item.
    EXPECT_TRUE(c->IsDroppedDown());
    EXPECT_GT(c->List()->FirstVisible(), first);
    EXPECT_EQ(GetFocus(), c->Editor().Handle());
    EXPECT_EQ(GetActiveWindow(), dlg_->Handle());
    EXPECT_EQ(TakeCommands(), Commands{});
}

} // namespace
