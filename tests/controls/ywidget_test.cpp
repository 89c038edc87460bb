/*
 * Checks the state of a single widget, the building of a tab order and the exclusive selection
 * within a group, all on a headless window system. Widgets are made under the dialog, and a
 * builder collects their ids and writes them as one list to the owner's child list, which the Tab
 * key then follows. A group checks and unchecks its members and reports a change to its owner as a
 * command, which the fixture records in commands_. Pump is called where painting or input has to
 * be processed first, and expectations without it show what must happen before a call returns.
 */
#include "controlsfixture.h"

#include "controls/ywidget.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
namespace hl = yplat::headless;

// A widget that counts its paints and may take the focus.
class Counted : public YWidget {
public:
    int paints = 0;
    void OnPaint(YDC*, YRect, YRect) override { ++paints; }
};

class Widget : public ControlsTest {
protected:
    // Rows are 30 apart and members 20 high, so they do not overlap. The tab stop is added to the
    // flags already there, because a widget starts without it.
    Counted* Member(std::uint16_t id, int row) {
        Counted* w = Make<Counted>(id, {10, 10 + 30 * row, 109, 29 + 30 * row});
        w->SetInputFlags(w->InputFlags() | YWin0::kInputTabStop);
        return w;
    }
};

TEST_F(Widget, StartsAsAChildWithoutFocusOrEraseAndBecomesPaletteAwareWhenCreated) {
    YWidget plain;
    EXPECT_EQ(plain.WidgetState(), 0x60);
    EXPECT_EQ(plain.LabelAlignment(), 1);
    EXPECT_EQ(plain.FaceWord(), 0);
    EXPECT_EQ(plain.HeightAbove(), 18);
    EXPECT_EQ(plain.HeightBelow(), 7);
    EXPECT_EQ(plain.GetKind(), YWin0::kChild);
    EXPECT_EQ(plain.InputFlags() & YWin0::kInputTabStop, 0);
    EXPECT_EQ(plain.StateWord() & YWin0::kStateEraseBkgnd, 0);
    EXPECT_EQ(plain.StyleWord() & YWin0::kStylePalette, 0);
    EXPECT_EQ(plain.Group(), nullptr);
    Counted* made = Make<Counted>(7, {0, 0, 9, 9});
    // The palette style is missing on the plain widget above and present here because this one has
    // been created.
    EXPECT_NE(made->StyleWord() & YWin0::kStylePalette, 0);
    // The base class accepts a value by returning true but does not keep it, so the value still
    // reads 0.
    EXPECT_EQ(plain.SetValue(5), true);
    EXPECT_EQ(plain.GetValue(), 0);
    EXPECT_FALSE(plain.IsInvalid());
}

TEST_F(Widget, CaptionKeepsItsAmpersandAndTheLetterAfterTheFirstBecomesTheMnemonic) {
    struct Case {
        const char* caption;
        std::uint8_t mnemonic;
    };
    // One widget runs through all the captions, so the order matters. "Plain" has no ampersand and
    // keeps the O of the case before, "a&&b" takes the second ampersand itself, "sa&ve" gives a
    // capital V, and "end&" has nothing after the ampersand and keeps that V.
    const Case cases[] = {
        {"&Open", 'O'}, {"Plain", 'O'}, {"a&&b", '&'}, {"sa&ve", 'V'}, {"end&", 'V'},
    };
    YWidget w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        w.SetCaptionText(c.caption);
        EXPECT_TRUE(w.GetCaption().EqualsAnsi(c.caption));
        EXPECT_EQ(w.Mnemonic(), c.mnemonic);
    }
}

TEST_F(Widget, TextKindsFillHintAndDisabledCaptionAndIgnoreOthers) {
    YWidget w;
    YStr text;
    text.AssignText("&Hint");
    w.Text().Set(YWidgetText::kHint, text);
    text.AssignText("Off");
    w.Text().Set(YWidgetText::kDisabledCaption, text);
    // Kind 3 is neither of the two set above and must change nothing. The same string object is
    // refilled between the calls, yet the hint still reads "&Hint" afterwards.
    w.Text().Set(3, text);
    EXPECT_TRUE(w.GetHint().EqualsAnsi("&Hint"));
    EXPECT_TRUE(w.Text().disabledCaption.EqualsAnsi("Off"));
    EXPECT_EQ(w.GetCaption().Count(), 0);
    EXPECT_EQ(w.Mnemonic(), 0) << "only the caption sets the mnemonic";
}

TEST_F(Widget, SetCheckChangesTheStateWordAndRepaintsOnlyWhenAsked) {
    Counted* w = Make<Counted>(5, {10, 10, 59, 29});
    // This first Pump clears the paint due from creation, so that the count taken next is a steady
    // base.
    Pump();
    const int before = w->paints;
    w->SetCheck(true, false);
    Pump();
    // Checking adds 0x10 and a 2 shifted left by one, so 0x60 becomes 0x74. Unchecking takes both
    // away again.
    EXPECT_EQ(w->WidgetState(), 0x60 | 0x10 | (2 << 1));
    EXPECT_EQ(w->paints, before);
    w->Uncheck(true);
    EXPECT_EQ(w->WidgetState(), 0x60);
    EXPECT_EQ(w->paints, before + 1) << "painted before Uncheck returns";
}

TEST_F(Widget, TabOrderBuilderCommitsTheIdsOnceIntoTheOwnersChildList) {
    Counted* a = Member(101, 0);
    Counted* b = Member(102, 1);
    Counted* c = Member(103, 2);
    {
        // The builder is not committed by hand here: leaving the block destroys it, and that
        // commits the list.
        YTabOrderBuilder order(dlg_);
        order.Add(a).Add(b).Add(c);
        EXPECT_TRUE(order.Ids().EqualsAnsi("101,102,103"));
        EXPECT_EQ(dlg_->Children()->tabOrder.Count(), 0) << "not before the commit";
    }
    EXPECT_TRUE(dlg_->Children()->tabOrder.EqualsAnsi("101,102,103"));
    EXPECT_EQ(dlg_->Children()->members.GetCount(), 3);
    EXPECT_EQ(a->Owner(), dlg_);

    YTabOrderBuilder again(dlg_);
    // A second builder replaces the order and does not extend it. Member 102 drops out of the tab
    // order but stays among the three members, and the repeated Commit changes nothing.
    again.Add(c).Add(a);
    again.Commit();
    again.Commit();
    EXPECT_TRUE(dlg_->Children()->tabOrder.EqualsAnsi("103,101"));
    EXPECT_EQ(dlg_->Children()->members.GetCount(), 3) << "a member is listed once";
}

TEST_F(Widget, TabOrderBuilderWithoutAChildListCollectsButCommitsNothing) {
    YWidget lone;
    Counted* a = Member(101, 0);
    YTabOrderBuilder order(&lone);
    order.Add(a);
    order.Commit();
    EXPECT_TRUE(order.Ids().EqualsAnsi("101"));
    // The commit counts as done although there was no list to write to, and the member gets no
    // owner. With a null owner, as below, the ids are not even collected.
    EXPECT_TRUE(order.Committed());
    EXPECT_EQ(a->Owner(), nullptr);
    YTabOrderBuilder none(nullptr);
    none.Add(a);
    EXPECT_EQ(none.Ids().Count(), 0);
}

TEST_F(Widget, TabWalksTheOrderBuiltFromTheMembers) {
    Counted* a = Member(101, 0);
    Counted* b = Member(102, 1);
    Counted* c = Member(103, 2);
    // The temporary builder is destroyed at the end of this statement, so the order 103, 101, 102
    // is in place before the first key. From c, Tab then visits a, b and c and wraps to a.
    YTabOrderBuilder(dlg_).Add(c).Add(a).Add(b);
    c->SetFocus();
    Pump();
    for (YWin0* expected : {static_cast<YWin0*>(a), static_cast<YWin0*>(b), static_cast<YWin0*>(c),
                            static_cast<YWin0*>(a)}) {
        hl::PressKey(VK_TAB);
        Pump();
        EXPECT_EQ(GetFocus(), expected->Handle()) << "expected " << expected->Id();
    }
}

class Group : public Widget {
protected:
    void SetUp() override {
        Widget::SetUp();
        // The members get the ids 201 to 203. The group needs both its own id and an owner before
        // it reports a change.
        for (int i = 0; i < 3; ++i)
            group_.Add(members_[i] = Member(static_cast<std::uint16_t>(201 + i), i));
        group_.SetGroupId(300);
        group_.SetOwner(dlg_);
        Pump();
    }
    Counted* members_[3] = {};
    YGroup group_;
};

TEST_F(Group, AddingSetsTheMembersGroupAndKeepsTheirOrder) {
    EXPECT_EQ(members_[1]->Group(), &group_);
    EXPECT_EQ(group_.Members().GetCount(), 3);
    // Positions count from 1, so 3 is the last member and a selection of 0 means none.
    EXPECT_EQ(group_.Members().GetAt(3), members_[2]);
    EXPECT_EQ(group_.GetSelectedId(), 0);
}

TEST_F(Group, FirstSelectionChecksQuietlyAndUnknownIdsChangeNothing) {
    group_.SelectById(999);
    EXPECT_EQ(group_.Selected(), 0);
    // With nothing selected before, this checks the member without sending a command. Tests that
    // want a report therefore select one member first and then change to another.
    group_.SelectById(201);
    EXPECT_EQ(group_.Selected(), 1);
    EXPECT_TRUE(members_[0]->IsChecked());
    EXPECT_EQ(group_.GetSelectedId(), 201);
    group_.SelectById(999);
    EXPECT_EQ(group_.Selected(), 1);
    EXPECT_TRUE(commands_.empty());
}

TEST_F(Group, ChangingTheMemberUnchecksTheOldOneAndReportsBeforeReturning) {
    group_.SelectById(201);
    const int paints = members_[0]->paints;
    group_.SelectById(202);
    // There is no Pump between the selection and this check, so both the command and the repaint
    // of the old member must have happened inside SelectById.
    EXPECT_EQ(commands_, std::vector<std::string>{Cmd(300, 2)}) << "sent, not posted";
    EXPECT_FALSE(members_[0]->IsChecked());
    EXPECT_EQ(members_[0]->paints, paints + 1);
    EXPECT_TRUE(members_[1]->IsChecked());
    group_.SelectById(202);
    group_.SelectButton(members_[1]);
    EXPECT_EQ(commands_.size(), 1u) << "the selected member again sends nothing";
    // This widget was not added to the group, so selecting it must leave 202 selected.
    Counted* stranger = Member(250, 4);
    group_.SelectButton(stranger);
    EXPECT_EQ(group_.GetSelectedId(), 202);
}

TEST_F(Group, NoReportWithoutOwnerOrGroupIdAndSelectionsPastTheEndReadAsNone) {
    // The first selection is quiet in any case. The next two are real changes that would be
    // reported, one made with a group id of 0 and the other without an owner.
    group_.SelectById(201);
    group_.SetGroupId(0);
    group_.SelectById(203);
    group_.SetGroupId(300);
    group_.SetOwner(nullptr);
    group_.SelectById(202);
    EXPECT_TRUE(commands_.empty());
    // The group has three members, so position 7 reads back as id 0. Position 1 then works as
    // usual.
    group_.SetSelected(7);
    EXPECT_EQ(group_.GetSelectedId(), 0);
    group_.SetSelected(1);
    EXPECT_EQ(group_.GetSelectedId(), 201) << "a selection past the end unchecks nothing";
}

} // namespace
