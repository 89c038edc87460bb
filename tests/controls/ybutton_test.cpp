// Buttons as the user drives them: hover capture, presses, drags, Space and
// Escape, radio groups, and the notifications each action sends.
#include "controlsfixture.h"

#include "controls/ybutton.h"
#include "window/ypopuphelp.h"

#include <gtest/gtest.h>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
using Commands = std::vector<std::string>;
namespace hl = yplat::headless;

// Drives buttons on the headless desktop through pointer, keys and a clock that the test moves
// itself. The commands reach the dialog as id and code; TakeCommands hands over those collected so
// far, so each check covers the actions since the last one.
class Button : public ControlsTest {
protected:
    // The caller picks the id and rectangle, since the id shows up in the expected commands and
    // the rectangle decides where the pointer hits.
    template <class T = YButton> T* Make(std::uint16_t id, YRect r, const char* caption = "Go") {
        T* b = Keep(new T);
        b->SetCaptionText(caption);
        EXPECT_TRUE(b->Create(dlg_, id, r));
        b->SetInputFlags(b->InputFlags() | YWin0::kInputTabStop);
        return b;
    }
    // A click at a client point, far enough from the previous one in time.
    static void ClickOn(YWin0* w, int x = 10, int y = 10) {
        hl::AdvanceTime(1000);
        // Press and release act where the pointer is, so the move has to come first.
        MoveTo(w, x, y);
        Press();
        Release();
    }
    // The pointer leaves to an empty place of the dialog.
    void Away() { MoveTo(dlg_, 480, 330); }
};

TEST_F(Button, HoverCaptureIsHeldOnlyWhileThePointerIsOverTheButton) {
    YButton* b = Make(101, {10, 10, 89, 34});
    MoveTo(b, 5, 5);
    // While it is hot the button holds the mouse capture, so it also gets the move that leaves it
    // and can drop the hot state then.
    EXPECT_EQ(GetCapture(), b->Handle());
    EXPECT_TRUE(b->IsHot());
    EXPECT_NE(b->StateWord() & YWin0::kStateCapture, 0);
    MoveTo(b, 40, 20);
    EXPECT_EQ(GetCapture(), b->Handle());
    Away();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(b->IsHot());
    EXPECT_EQ(b->StateWord() & YWin0::kStateCapture, 0);
    EXPECT_TRUE(commands_.empty()) << "hovering sends nothing";
}

TEST_F(Button, HoverShowsTheHintAsATooltipUnlessTheHintFlagIsClear) {
    YButton* b = Make(101, {10, 10, 89, 34});
    b->SetHintText("Opens a chart");
    MoveTo(b, 5, 5);
    MoveTo(b, 6, 5);
    // The tooltip waits for an interval to pass. The test advances the clock by it and pumps, so
    // nothing really sleeps.
    hl::AdvanceTime(YPopupHelp::kInterval);
    Pump();
    YPopupHelp* tip = YPopupHelp_Get();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsVisible());
    EXPECT_TRUE(tip->Text().EqualsAnsi("Opens a chart"));
    EXPECT_EQ(tip->Widget(), b);
    Away();
    hl::AdvanceTime(YPopupHelp::kInterval);
    Pump();
    EXPECT_FALSE(tip->IsVisible());

    YButton* quiet = Make(102, {110, 10, 189, 34});
    quiet->SetHintText("Never shown");
    // The hint text stays set and only the state bit is cleared, so it must be the bit that keeps
    // the tooltip away.
    quiet->SetWidgetState(YWidget::kStateShowHint, false);
    MoveTo(quiet, 5, 5);
    MoveTo(quiet, 6, 5);
    hl::AdvanceTime(YPopupHelp::kInterval);
    Pump();
    EXPECT_NE(tip->Widget(), quiet);
}

TEST_F(Button, PlainButtonSendsPressAndClickAndTogglesItsCheckedBit) {
    YButton* b = Make(101, {10, 10, 89, 34});
    ClickOn(b);
    // Code 11 is sent when the button goes down and code 1 when the click is complete.
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(101, 11), Cmd(101, 1)}));
    EXPECT_TRUE(b->IsChecked());
    EXPECT_EQ(b->VisualState(), YWidget::kVisualChecked);
    ClickOn(b);
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(101, 11), Cmd(101, 1)})) << "never 111";
    EXPECT_FALSE(b->IsChecked());
    EXPECT_EQ(GetFocus(), b->Handle()) << "a tab stop takes the focus when pressed";
}

TEST_F(Button, ButtonThatDoesNotToggleStaysCheckedAfterEveryClick) {
    YButton* b = Make(101, {10, 10, 89, 34});
    b->SetButtonFlags(YButton::kFlagToggles, false);
    ClickOn(b);
    // Two clicks are needed: a button that toggles would be unchecked again after the second.
    ClickOn(b);
    EXPECT_TRUE(b->IsChecked());
}

TEST_F(Button, PressDragOffAndReleaseOutsideSendsOnlyThePress) {
    YButton* b = Make(101, {10, 10, 89, 34});
    MoveTo(b, 10, 10);
    Press();
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(b->VisualState(), YWidget::kVisualPressed);
    // 30 pixels left of the button with the mouse still down. The press look goes, but the press
    // is remembered, so the move back restores it.
    MoveTo(b, -30, 10);
    EXPECT_FALSE(b->IsPressed());
    MoveTo(b, 20, 10);
    EXPECT_TRUE(b->IsPressed()) << "coming back presses again";
    // Row 90 lies below the button, which is 25 pixels high, so the release completes no click and
    // code 1 is missing from the commands.
    MoveTo(b, 20, 90);
    Release();
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(101, 11)}));
    EXPECT_FALSE(b->IsChecked());
    EXPECT_EQ(b->VisualState(), YWidget::kVisualNormal);
}

TEST_F(Button, PressThatStartedElsewhereDoesNotClickWhenReleasedOverTheButton) {
    YButton* b = Make(101, {10, 10, 89, 34});
    Away();
    // The mouse goes down over the dialog. The button is then entered with it held, and must not
    // take that for a press of its own.
    Press();
    MoveTo(b, 20, 10);
    MoveTo(b, 21, 10);
    EXPECT_FALSE(b->IsPressed());
    Release();
    EXPECT_TRUE(commands_.empty());
    EXPECT_FALSE(b->IsChecked());
}

TEST_F(Button, RightButtonNeitherPressesNorNotifies) {
    YButton* b = Make(101, {10, 10, 89, 34});
    MoveTo(b, 10, 10);
    // Argument 1 selects the right mouse button.
    Press(1);
    Release(1);
    EXPECT_TRUE(commands_.empty());
    EXPECT_FALSE(b->IsChecked());
}

TEST_F(Button, SpaceClicksWithoutPressCodeAndEscapeCancels) {
    YButton* b = Make(101, {10, 10, 89, 34});
    b->SetFocus();
    Pump();
    Key(VK_SPACE, true);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(b->VisualState(), YWidget::kVisualPressed);
    // The click belongs to the key's release. Unlike the mouse, the key going down sent no code
    // 11.
    Key(VK_SPACE, false);
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(101, 1)}));
    EXPECT_TRUE(b->IsChecked());

    Key(VK_SPACE, true);
    // The first click left the button checked, so this press shows the combined look.
    EXPECT_EQ(b->VisualState(), YWidget::kVisualPressedChecked);
    Key(VK_ESCAPE, true);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(b->VisualState(), YWidget::kVisualChecked) << "the look before the press";
    Key(VK_ESCAPE, false);
    // The Space key comes up after Escape has cancelled the press, and this release must neither
    // click nor change the check.
    Key(VK_SPACE, false);
    EXPECT_TRUE(commands_.empty());
    EXPECT_TRUE(b->IsChecked());
    EXPECT_EQ(dlg_->Defaulted(WM_KEYDOWN), 0) << "the keys were consumed";
}

TEST_F(Button, NotificationsGoToTheOwnerOrToTheParentWhenAsked) {
    YButton* b = Make(101, {10, 10, 89, 34});
    ywintest::WinProbe* other = Top("other:", {700, 500, 899, 699});
    std::vector<std::string> seen;
    // The callback refers to local variables of this test, so the button must not notify this
    // window after the test body ends.
    other->onCommand = [&](std::uint16_t id, std::uint16_t code, HWND sender) {
        EXPECT_EQ(sender, b->Handle());
        seen.push_back(Cmd(id, code));
    };
    b->SetOwner(other);
    ClickOn(b);
    EXPECT_EQ(seen, (Commands{Cmd(101, 11), Cmd(101, 1)}));
    EXPECT_TRUE(commands_.empty());
    // The owner is still set, so this shows that the flag takes precedence over it.
    b->SetInputFlags(b->InputFlags() | YWin0::kInputNotifyParent);
    ClickOn(b);
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(101, 11), Cmd(101, 1)}));
    // Cuts the link before the locals used by the callback go away.
    b->SetOwner(nullptr);
}

// Three radio buttons with ids 201 to 203 in a group with its own id, 300, owned by the dialog.
// Tests start with 201 selected and expect no command left over from this set-up.
class Radio : public Button {
protected:
    void SetUp() override {
        Button::SetUp();
        for (int i = 0; i < 3; ++i) {
            // The rows are 30 pixels apart and each button is 25 high: the second covers y from 40
            // to 64.
            radios_[i] = Make<YRadioButton>(static_cast<std::uint16_t>(201 + i),
                                            {10, 10 + 30 * i, 129, 34 + 30 * i}, "Choice");
            group_.Add(radios_[i]);
        }
        group_.SetGroupId(300);
        group_.SetOwner(dlg_);
        group_.SelectById(201);
        Pump();
    }
    YRadioButton* radios_[3] = {};
    YGroup group_;
};

TEST_F(Radio, ClickOnAnotherMemberReportsTheGroupChangeBeforeTheGroupCode) {
    ClickOn(radios_[1]);
    // The click on 202 gives press and click, then the group reports its change under its own id
    // 300, and last comes the button's code 111. A handler of the group's code already sees the
    // new selection before 111 arrives.
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(202, 11), Cmd(202, 1), Cmd(300, 2), Cmd(202, 111)}));
    EXPECT_FALSE(radios_[0]->IsChecked());
    EXPECT_TRUE(radios_[1]->IsChecked());
    EXPECT_EQ(group_.GetSelectedId(), 202);
}

TEST_F(Radio, CheckedMemberCannotBePressedAgainByMouseOrSpace) {
    ClickOn(radios_[0]);
    // The mouse press is still reported with code 11, but no click follows, because the member is
    // already checked.
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(201, 11)}));
    EXPECT_TRUE(radios_[0]->IsChecked());
    EXPECT_FALSE(radios_[0]->IsPressed());
    radios_[0]->SetFocus();
    Pump();
    Key(VK_SPACE, true);
    Key(VK_SPACE, false);
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(group_.GetSelectedId(), 201);
}

TEST_F(Radio, CheckBoxOutsideAGroupTogglesAndReportsCheckedClicks) {
    // Uses the group fixture but is never added to the group, so its clicks send no command with
    // id 300.
    YCheckBox* box = Make<YCheckBox>(150, {200, 10, 319, 34}, "Mesh");
    ClickOn(box);
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(150, 11), Cmd(150, 1), Cmd(150, 111)}));
    ClickOn(box);
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(150, 11), Cmd(150, 1)})) << "unchecked: no 111";
    EXPECT_FALSE(box->IsChecked());
}

TEST_F(Button, AnchorPointPlacementSpansTheHeightsAroundTheLine) {
    struct Case {
        int alignment;
        YRect expected;
    };
    // The anchor is (10, 100) with width 120. The rectangle reaches from 18 above to 7 below the
    // line, so from 82 to 107. A right label puts the anchor at the right edge, 10 - 120 = -110;
    // the centred one is placed like the left one.
    const Case cases[] = {{YWidget::kLabelLeft, {10, 82, 130, 107}},
                          {YWidget::kLabelRight, {-110, 82, 10, 107}},
                          {YWidget::kLabelCentre, {10, 82, 130, 107}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        YCheckBox* box = Keep(new YCheckBox);
        YStr caption;
        caption.AssignText("&Mesh");
        // This form of Create takes a point, a width and the caption in place of a rectangle, and
        // works out the heights itself.
        ASSERT_TRUE(box->Create(dlg_, 7, 10, 100, 120, caption, c.alignment));
        const YRect r = box->GetRectInParent();
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        EXPECT_EQ(box->LabelAlignment(), c.alignment);
        // The letter after the & in "&Mesh".
        EXPECT_EQ(box->Mnemonic(), 'M');
    }
}

TEST_F(Button, RectangleCreationDropsTheAnchorHeights) {
    YButton* b = Make(101, {10, 10, 89, 34});
    // With a rectangle given, its height counts and the distances above and below an anchor line
    // stay 0.
    EXPECT_EQ(b->HeightAbove(), 0);
    EXPECT_EQ(b->HeightBelow(), 0);
    EXPECT_EQ(b->LabelAlignment(), YWidget::kLabelCentre);
    EXPECT_EQ(b->ButtonFlags(), 3);
    EXPECT_EQ(b->MouseFlags() & YWin2::kMouseDoubleClicks, 0);
}

} // namespace
