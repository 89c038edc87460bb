/*
 * Checks where Tab, Shift+Tab, Alt with a letter, activation and direct SetFocus calls leave the
 * focus in dialogs made of probe windows. A test adds members to the fixture's dialog, gives their
 * ids as a comma-separated tab order, sets a starting point and pumps, then plays key strings and
 * compares the focused id after each one. The tab position held in the child list counts from one:
 * 0 stands for no stop, and one more than the number of stops means past the end. The nested cases
 * put a group with its own order and position inside the dialog's order.
 */
#include "levelprobe.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>

namespace {

using leveltest::LevelProbe;
namespace hl = yplat::headless;

// Splits the string at white space: +Shift holds a key down, -Shift lets it go and a bare name
// presses it. A name missing from the map is taken by its first character, so letters must be
// capitals to be valid key codes: B gives 0x42. Pumping after each token lets the focus settle
// before the next key is sent.
void Play(const std::string& keys) {
    static const std::map<std::string, UINT> names = {
        {"Shift", VK_SHIFT}, {"Alt", VK_MENU}, {"Tab", VK_TAB}, {"F1", VK_F1}};
    std::istringstream in(keys);
    std::string token;
    while (in >> token) {
        const bool down = token[0] == '+';
        const bool up = token[0] == '-';
        const std::string name = down || up ? token.substr(1) : token;
        auto it = names.find(name);
        const UINT vk = it != names.end() ? it->second : static_cast<UINT>(name[0]);
        if (down)
            hl::KeyDown(vk);
        else if (up)
            hl::KeyUp(vk);
        else
            hl::PressKey(vk);
        hl::PumpMessages();
    }
}

// Gives -1 when FromHandle finds no window for the focused handle, so a lost focus is reported as
// a wrong id.
int FocusId() {
    YWin0* w = YWin0::FromHandle(GetFocus());
    return w ? w->Id() : -1;
}

struct Step {
    const char* keys;
    int focus;
};

class Focus : public leveltest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        dlg_ = Top("dlg:");
        dlg_->logKeys = false;
    }
    // The id passed here is the one that tab order strings and FocusId results refer to.
    LevelProbe* Member(LevelProbe* owner, int id, YRect r) {
        LevelProbe* m = Kid(owner, r, "", static_cast<std::uint16_t>(id));
        m->logKeys = false;
        Join(owner, m);
        return m;
    }
    void Order(YWin0* owner, const char* text) {
        YStr order;
        order.AssignText(text);
        owner->SetTabOrder(order);
    }
    // Steps are chained: each starts from the focus the previous one left, so one wrong move can
    // fail the later steps too.
    void Walk(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            Play(s.keys);
            EXPECT_EQ(FocusId(), s.focus) << "after " << s.keys;
        }
    }

    LevelProbe* dlg_ = nullptr;
};

TEST_F(Focus, TabWalksTheOrderWrappingAndSkippingDisabledMembers) {
    Member(dlg_, 101, {10, 10, 59, 29});
    LevelProbe* m102 = Member(dlg_, 102, {10, 40, 59, 59});
    LevelProbe* m200 = Member(dlg_, 200, {10, 70, 59, 89});
    Order(dlg_, "101,102,200");
    m200->SetFocus();
    Pump();
    // Starts on 200, the last stop: Tab wraps to 101, Shift+Tab wraps back to 200, and three more
    // Tabs go once round the order.
    Walk({{"Tab", 101}, {"+Shift Tab -Shift", 200}, {"Tab", 101}, {"Tab", 102}, {"Tab", 200}});
    EXPECT_EQ(dlg_->CurrentTabId(), 200);
    // With 102 disabled, Tab from 200 wraps to 101 and then jumps to 200; Shift+Tab jumps over 102
    // in the other direction.
    EnableWindow(m102->Handle(), FALSE);
    Walk({{"Tab", 101}, {"Tab", 200}, {"+Shift Tab -Shift", 101}});
}

TEST_F(Focus, WhenNoMemberCanTakeFocusThePositionBecomesZero) {
    LevelProbe* a = Member(dlg_, 101, {10, 10, 59, 29});
    LevelProbe* b = Member(dlg_, 102, {10, 40, 59, 59});
    Order(dlg_, "101,102");
    a->SetFocus();
    Pump();
    EnableWindow(a->Handle(), FALSE);
    EnableWindow(b->Handle(), FALSE);
    // Argument 0 walks forward. With both stops disabled the search fails, and the position drops
    // from the focused stop to 0 instead of staying on a member that cannot take the focus.
    EXPECT_FALSE(dlg_->FocusNextControl(0));
    EXPECT_EQ(dlg_->Children()->tabPosition, 0);
}

TEST_F(Focus, MembersWithoutTheTabStopFlagAreSkipped) {
    Member(dlg_, 101, {10, 10, 59, 29});
    LevelProbe* label = Member(dlg_, 102, {10, 40, 59, 59});
    Member(dlg_, 103, {10, 70, 59, 89});
    label->SetInputFlags(label->InputFlags() & ~YWin0::kInputTabStop);
    Order(dlg_, "101,102,103");
    // On a fresh dialog -1 focuses the first stop, 101, so the Tab that follows has to pass over
    // 102 to reach 103.
    dlg_->FocusNextControl(-1);
    Pump();
    Walk({{"Tab", 103}, {"Tab", 101}});
}

TEST_F(Focus, TabFocusChangeIsReportedWithOldAndNewId) {
    dlg_->logKeys = true;
    Member(dlg_, 101, {10, 10, 59, 29});
    Member(dlg_, 102, {10, 40, 59, 59});
    Order(dlg_, "101,102");
    dlg_->FocusNextControl(-1);
    Pump();
    // Entering the dialog can log entries of its own; clearing them leaves only what the Tab
    // causes.
    log_.clear();
    Play("Tab");
    EXPECT_THAT(log_, ::testing::Contains("dlg:tab:101>102"));
}

TEST_F(Focus, SyncTabStopPastTheEndSendsTheNextTabToTheFirstStop) {
    Member(dlg_, 101, {10, 10, 59, 29});
    Member(dlg_, 102, {10, 40, 59, 59});
    LevelProbe* stray = Member(dlg_, 999, {10, 70, 59, 89});
    Order(dlg_, "101,102");
    stray->SetFocus(); // its arrival syncs the owner's position
    Pump();
    // 999 is not in the order of two stops, so the position becomes 2 + 1 = 3. The next Tab then
    // starts over at the first stop instead of going on from the last one used.
    EXPECT_EQ(dlg_->Children()->tabPosition, 3);
    Walk({{"Tab", 101}});
    EXPECT_EQ(dlg_->Children()->tabPosition, 1);
}

TEST_F(Focus, FocusArrivingAtTheRootGoesToItsCurrentStop) {
    Member(dlg_, 101, {10, 10, 59, 29});
    Member(dlg_, 102, {10, 40, 59, 59});
    Order(dlg_, "101,102");
    // Position 2 names the second entry of the order, 102; the dialog hands on the focus it
    // receives to that stop.
    dlg_->Children()->tabPosition = 2;
    dlg_->SetFocus();
    Pump();
    EXPECT_EQ(FocusId(), 102);
}

TEST_F(Focus, ChildWithoutTabStopGivesTheFocusBackToItsRoot) {
    Member(dlg_, 101, {10, 10, 59, 29});
    Order(dlg_, "101");
    // This child is not part of the tab order. Without the tab stop flag it does not keep the
    // focus: it goes back to the dialog, which passes it to its current stop, 101.
    LevelProbe* plain = Kid(dlg_, {100, 10, 149, 29}, "", 7);
    plain->SetInputFlags(plain->InputFlags() & ~YWin0::kInputTabStop);
    plain->SetFocus();
    Pump();
    EXPECT_EQ(FocusId(), 101);
}

TEST_F(Focus, ActivationRestoresTheFocusAndIsReported) {
    struct Activations : LevelProbe {
        using LevelProbe::LevelProbe;
        std::vector<int> seen;
        void OnActivate(int how) override { seen.push_back(how); }
        // Deactivation is recorded as 0, so one list keeps the order of both events, and a last
        // entry of 0 means the window was deactivated after its last activation.
        void OnDeactivate() override { seen.push_back(0); }
    };
    auto* win = new Activations(nullptr, "");
    win->SetKind(YWin0::kSecondary);
    win->SetInitialRect(600, 100, 899, 399);
    ASSERT_TRUE(YWinApp_CreateWindow(nullptr, 0, win));
    Member(win, 101, {10, 10, 59, 29});
    Member(win, 102, {10, 40, 59, 59});
    Order(win, "101,102");
    // Set before the window is first shown, so the first activation must pick 102 and not the
    // first stop.
    win->Children()->tabPosition = 2;
    win->Show();
    SetActiveWindow(win->Handle());
    Pump();
    EXPECT_EQ(FocusId(), 102);
    SetActiveWindow(dlg_->Handle());
    Pump();
    EXPECT_EQ(GetActiveWindow(), dlg_->Handle());
    EXPECT_NE(win->seen.size(), 0u);
    EXPECT_EQ(win->seen.back(), 0) << "deactivated last";
    EXPECT_EQ(win->seen.front(), WA_ACTIVE);
}

// A window of the mouse level only.
class MouseLevelOnly : public YWin2 {
public:
    // Uses the styles that follow from the window kind, which is why SetKind comes before Create
    // in the test below.
    void GetCreateStyles(DWORD* style, DWORD* exStyle) override {
        KindCreateStyles(style, exStyle);
    }
};

TEST_F(Focus, MouseLevelWindowWithoutTabStopForwardsRestoreFocusToItsParent) {
    Member(dlg_, 101, {10, 10, 59, 29});
    Order(dlg_, "101");
    MouseLevelOnly plain;
    plain.SetKind(YWin0::kChild);
    plain.SetInputFlags(plain.InputFlags() & ~YWin0::kInputTabStop);
    ASSERT_TRUE(plain.Create({100, 10, 149, 29}, dlg_, 5));
    EXPECT_EQ(plain.ClassLevel(), 0x102);
    // At this level SetFocus leaves the focus on the window even though it is no tab stop; only
    // the explicit RestoreFocus call passes it to the parent, which sends it on to 101.
    plain.SetFocus();
    Pump();
    EXPECT_EQ(FocusId(), 5) << "the mouse level does not handle focus messages";
    plain.RestoreFocus();
    Pump();
    EXPECT_EQ(FocusId(), 101);
}

class Nested : public Focus {
protected:
    void SetUp() override {
        Focus::SetUp();
        Member(dlg_, 101, {10, 10, 59, 29});
        group_ = Kid(dlg_, {10, 40, 199, 99}, "group:", 300, true);
        group_->logKeys = false;
        Join(dlg_, group_);
        // This flag makes the group a level of its own: the dialog sees one stop, 300, while the
        // group keeps a separate position over 301 and 302.
        group_->SetFocusFlags(YWin3::kFocusNested, true);
        Member(group_, 301, {5, 5, 50, 20});
        Member(group_, 302, {5, 30, 50, 45});
        Member(dlg_, 200, {10, 110, 59, 129});
        Order(dlg_, "101,300,200");
        Order(group_, "301,302");
    }
    LevelProbe* group_ = nullptr;
};

// The second Tab shows both walks: the group moves from 301 to 302, then the dialog moves from 300
// to 200. The group's position stays on 302, so Shift+Tab from 200 enters it there. The next
// Shift+Tab takes the group back to 301 and the dialog to 101, and the last Tab therefore enters
// at 301.
TEST_F(Nested, EnteringTheGroupFocusesItsCurrentStopAndEveryLevelWalks) {
    dlg_->FocusNextControl(-1);
    Pump();
    ASSERT_EQ(FocusId(), 101);
    // The group walks first; the bubbled Tab then walks the dialog as well.
    Walk({{"Tab", 301},
          {"Tab", 200},
          {"+Shift Tab -Shift", 302},
          {"+Shift Tab -Shift", 101},
          {"Tab", 301}});
}

TEST_F(Nested, ForwardPastTheLastReachesTheFirstBackwardPastTheFirstEndsAtZero) {
    YChildList* list = group_->Children();
    list->tabPosition = 2;
    // The result is false even though the focus moves to 301: false tells that the walk ran past
    // the end of the nested order, not that nothing happened.
    EXPECT_FALSE(group_->FocusNextControl(0));
    Pump();
    EXPECT_EQ(FocusId(), 301);
    EXPECT_EQ(list->tabPosition, 1);
    // Argument 1 walks backward. From position 1 there is no earlier stop, and unlike the forward
    // walk this one does not wrap: the focus stays on 301 and the position becomes 0.
    EXPECT_FALSE(group_->FocusNextControl(1));
    Pump();
    EXPECT_EQ(FocusId(), 301) << "no focus change";
    EXPECT_EQ(list->tabPosition, 0);
}

TEST_F(Nested, AnEmptyNestedOrderPassesTabOn) {
    LevelProbe* empty = Kid(group_, {60, 5, 99, 20}, "empty:", 310, true);
    empty->SetFocusFlags(YWin3::kFocusNested, true);
    dlg_->logKeys = true;
    log_.clear();
    // The empty group asks its target (the group) to pass Tab to the dialog,
    // which walks on.
    EXPECT_FALSE(empty->FocusNextControl(0));
    EXPECT_THAT(log_, ::testing::ElementsAre("dlg:tab:0>300", "dlg:kd:9"));
    // Without the nested flag the same call passes nothing on, so the dialog logs neither a tab
    // change nor a key.
    empty->SetFocusFlags(YWin3::kFocusNested, false);
    log_.clear();
    empty->FocusNextControl(0);
    EXPECT_TRUE(log_.empty());
}

TEST_F(Focus, AltLetterFocusesTheMemberWithThatMnemonic) {
    LevelProbe* a = Member(dlg_, 101, {10, 10, 59, 29});
    LevelProbe* b = Member(dlg_, 102, {10, 40, 59, 59});
    LevelProbe* c = Member(dlg_, 103, {10, 70, 59, 89});
    a->SetMnemonic('A');
    b->SetMnemonic('B');
    c->SetMnemonic('B');
    Order(dlg_, "101,102,103");
    a->SetFocus();
    Pump();
    // 102 and 103 share the letter B, and the earlier one in the order wins. Alt+Z matches no
    // member and B without Alt is no mnemonic, so both leave the focus on 101.
    Walk({{"+Alt B -Alt", 102}, {"+Alt A -Alt", 101}, {"+Alt Z -Alt", 101}, {"B", 101}});
    // Once 102 is disabled the search goes on to the next member with the same letter, 103.
    EnableWindow(b->Handle(), FALSE);
    Walk({{"+Alt B -Alt", 103}});
    dlg_->SetFocusFlags(YWin3::kFocusMnemonics, false);
    Walk({{"+Alt A -Alt", 103}});
}

TEST_F(Focus, MnemonicsIgnoreAltAndFunctionKeys) {
    LevelProbe* a = Member(dlg_, 101, {10, 10, 59, 29});
    LevelProbe* f = Member(dlg_, 102, {10, 40, 59, 59});
    f->SetMnemonic(static_cast<std::uint8_t>(VK_F1));
    Order(dlg_, "101,102");
    a->SetFocus();
    Pump();
    Walk({{"+Alt F1 -Alt", 101}});
    // The direct call does find the member by the code of F1, so it is the key handling that
    // leaves out function keys, not the search.
    EXPECT_FALSE(dlg_->FocusByMnemonic('Q'));
    EXPECT_TRUE(dlg_->FocusByMnemonic(VK_F1));
}

} // namespace
