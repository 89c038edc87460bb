/*
 * Tests dialogs whose controls are made from a form text. FormDialog hands its text to the form
 * layout in BuildForm, fits its size to the result and records the commands that come back;
 * FormTest creates such dialogs over the fixture's owner window and keeps them for the length of a
 * test. The placement table and the size tests look at dialogs that are not shown, while the tests
 * of focus, tab order and typing need a shown one with its messages pumped. The last test parses
 * the same texts without a dialog and compares the two layouts.
 */
#include "dlgfixture.h"

#include "controls/yledit.h"
#include "controls/yscrollbar.h"
#include "controls/yspin.h"
#include "controls/ystatic.h"
#include "frames/ydialogbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dlgtest {
namespace {

namespace hl = yplat::headless;

// A form dialog over a fixed form text; it records the form commands.
class FormDialog : public YDialogBox {
public:
    // The control of the disabled id is disabled once the form is built.
    explicit FormDialog(std::string text, std::uint16_t disabled = 0)
        : text_(std::move(text)), disabled_(disabled) {}
    void BuildForm() override {
        Form().Parse(Text(text_.c_str()));
        ResizeToForm();
        // The control exists only after Parse, so it is disabled here, before the first activation
        // chooses a focus. An id of 0 skips the search.
        if (YWidget* w = disabled_ ? Form().FindWidget(disabled_) : nullptr)
            EnableWindow(w->Handle(), FALSE);
    }
    // Kept as id/code, so 101/2 is code 2 from control 101.
    void OnFormCommand(std::uint16_t id, std::uint16_t code) override {
        commands.push_back(std::to_string(id) + "/" + std::to_string(code));
    }
    std::vector<std::string> commands;

private:
    std::string text_;
    std::uint16_t disabled_;
};

class FormTest : public DlgTest {
protected:
    // Creates a dialog over owner_ and keeps it in dialogs_, so the returned pointer stays usable
    // for the whole test. With show false it is not activated and no messages are pumped, which is
    // enough for checks of layout and state. The result is null when creation fails.
    FormDialog* Dialog(const std::string& text, bool show = true, std::uint16_t disabled = 0) {
        auto form = std::make_unique<YForm<FormDialog>>();
        EXPECT_TRUE(form->Create(owner_, 300, text, disabled));
        FormDialog* d = form->Get();
        dialogs_.push_back(std::move(form));
        if (d && show) {
            d->Show();
            Pump();
        }
        return d;
    }
    // A missing control is reported and gives a default rectangle, so the test goes on instead of
    // reading through null.
    static YRect RectOf(FormDialog* d, std::uint16_t id) {
        YWidget* w = d->Form().FindWidget(id);
        EXPECT_NE(w, nullptr) << id;
        return w ? w->GetRectInParent() : YRect{};
    }
    // The x the layout ended at: the form rectangle's right edge less one.
    static int EndX(FormDialog* d) { return d->Form().FormRect().right - 1; }

private:
    std::vector<std::unique_ptr<YFormClass>> dialogs_;
};

// Every case uses explicit widths where an edge depends on them.
struct PlaceCase {
    const char* text;
    std::uint16_t id; // 0: no control to look at
    int left;         // -1: not checked
    int right;        // -1: not checked
    int endX;
    int controls;
};

// A form begins at x 20 with the tab column at 120. A control is wider than its given width by an
// amount for its kind: 20 for a button, 10 for an edit, text or header, 30 for a check box. The
// gap after it is 10, or 5 behind text and header. A button given 60 thus takes 80 pixels from 20
// and the layout ends at 110; a check box given 40 ends it at 20 + 70 + 10 = 100. Edges are
// inclusive: an edit from 130 to 219 is 90 wide.
const PlaceCase kPlaces[] = {
    // TAB, a bold label without width, a line edit 80 wide: label to 120, edit from 130.
    {"TAB;LABEL`Name:`105;EDIT``101`80", 101, 130, 219, 230, 2},
    {"TAB;LABEL`Name:`105;EDIT``101`80", 105, -1, 120, 230, 2},
    // A right-aligned button starts at the tab column.
    {"BUTTON`Go`5`60`R", 5, 120, -1, 130, 1},
    {"BUTTON`Go`5`60", 5, 20, -1, 20 + 80 + 10, 1},
    // An empty label creates nothing but leaves x at the tab column plus 10.
    {"LABEL````", 0, -1, -1, 130, 0},
    // A header always starts at 10; its width is W + 10, its gap 5.
    {"-`2;HEADER`Title`7`50", 7, 10, -1, 75, 1},
    {"TEXT`abc`110`30", 110, 20, -1, 20 + 40 + 5, 1},
    {"TEXT`abc`110`30`R", 110, -1, 120, 125, 1},
    {"CHECKBOX`c`3`40", 3, 20, -1, 20 + 70 + 10, 1},
    {"RADIOBUTTON`r`4`40`R", 4, -1, 120, 130, 1},
    // Placement keywords.
    {"@SETTAB`200;TAB;BUTTON`b`8`10", 8, 200, -1, 240, 1},
    {"COL;BUTTON`b`8`10", 8, 130, -1, 170, 1},
    {"-`3;BUTTON`b`8`10", 8, 50, -1, 90, 1},
    {"-`3;<;BUTTON`b`8`10", 8, 20, -1, 60, 1},
    // Anything else changes nothing; an empty statement ends the form.
    {"FOO`x`9`50;BUTTON`b`8`10", 8, 20, -1, 60, 1},
    // ... but its R still moves to the tab column.
    {"FOO`x`9``R;BUTTON`b`8`10", 8, 120, -1, 160, 1},
    {"BUTTON`a`8`10;;BUTTON`b`9`10", 8, 20, -1, 60, 1},
    {"BUTTON`a`8`10;", 8, 20, -1, 60, 1},
};

class FormPlacement : public FormTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(FormPlacement, ControlsFlowFromTheTabColumnAndTheGaps) {
    const PlaceCase& c = GetParam();
    FormDialog* d = Dialog(c.text, false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Form().ControlCount(), c.controls);
    EXPECT_EQ(EndX(d), c.endX);
    if (c.id == 0) return;
    const YRect r = RectOf(d, c.id);
    if (c.left >= 0) {
        EXPECT_EQ(r.left, c.left);
    }
    if (c.right >= 0) {
        EXPECT_EQ(r.right, c.right);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FormPlacement, ::testing::ValuesIn(kPlaces));

TEST_F(FormTest, LinesFormRectangleAndDialogSize) {
    // @BR moves the line down by 30 and @BR2 by 26. The given width 100 makes the button 120 wide,
    // so x ends at 150 and the form's right edge is 151.
    FormDialog* d = Dialog("@BR;TEXT`x`0`50;@BR2;BUTTON`b`8`100", false);
    // Lines at 55, 85 and 111; x ends at 20 + 120 + 10.
    EXPECT_EQ(RectOf(d, 8).top, 111 - 18);
    const YRect f = d->Form().FormRect();
    EXPECT_EQ(f.left, 9);
    EXPECT_EQ(f.top, 36);
    EXPECT_EQ(f.right, 151);
    EXPECT_EQ(f.bottom, 119);
    int w = 0, h = 0;
    d->ComputeSize(&w, &h);
    EXPECT_EQ(w, 340) << "a narrow form gets the least width";
    // The sum is 210: 36 for the top of the form, 84 for its rows 36 to 119 inclusive and 90 for
    // the remaining parts.
    EXPECT_EQ(h, 36 + (119 - 36 + 1) + 27 + 3 + 4 + 28 + 8 + 20);
    EXPECT_EQ(d->GetWindowSize().width, w);
    EXPECT_EQ(d->GetWindowSize().height, h);

    FormDialog* wide = Dialog("BUTTON`b`8`500", false);
    wide->ComputeSize(&w, &h);
    // The button takes 520 pixels from 20, so x ends at 550 and the form reaches 551. That is 543
    // wide, and 24 more makes 567, above the least width of 340.
    EXPECT_EQ(w, (551 - 9 + 1) + 18 + 6);
}

TEST_F(FormTest, HeaderBarAndCentring) {
    FormDialog* ok = Dialog("@TITLE`Chart size;BUTTON`b`8`10", false);
    EXPECT_TRUE(ok->DlgLayout().headerText.EqualsAnsi("Chart size"));
    EXPECT_EQ(ok->DlgLayout().headerHeight, 28);
    EXPECT_EQ(ok->ButtonCount(), 1);
    FormDialog* both = Dialog("@TYPE`OKCANCEL;BUTTON`b`8`10", false);
    ASSERT_EQ(both->ButtonCount(), 2);
    const YRect client = both->GetClientRect();
    EXPECT_EQ(both->BarButton(2)->GetRectInParent().right, client.right - 11) << "right-aligned";
    // Each bar button takes a step of 108 from the right, so the first of two starts 216 left of
    // the edge.
    EXPECT_EQ(both->BarButton(1)->GetRectInParent().left, client.right - 2 * 108);
    const YRect o = owner_->GetWindowRect();
    const YRect r = both->GetWindowRect();
    // Half of the spare width is added to the owner's left edge; the + 1 is needed because right
    // is inclusive.
    EXPECT_EQ(r.left, (o.right - o.left + 1 - both->GetWindowSize().width) / 2 + o.left);
}

TEST_F(FormTest, EditAndScrollBarSpecifications) {
    // The first field of EDIT holds a text and an input type. A leading S asks for a spin edit
    // instead, with type, start value and two limits, so S,I,7,0,9 starts at 7 and allows 0 to 9.
    FormDialog* d = Dialog("EDIT``101`50;EDIT`,I`102`50;EDIT`,R`103`50;EDIT`S,R,1,0,200`104`50;"
                           "EDIT`S,I,7,0,9`105`50;SCBAR`10,0,4`106`60",
                           false);
    YFormLayout& f = d->Form();
    auto input = [&](std::uint16_t id) {
        auto* e = dynamic_cast<YLEdit*>(f.FindWidget(id));
        return e ? e->inputType : -1;
    };
    EXPECT_EQ(input(101), YLEdit::kInputAny);
    EXPECT_EQ(input(102), YLEdit::kInputInteger);
    EXPECT_EQ(input(103), YLEdit::kInputReal);
    auto* real = dynamic_cast<YSpinEdit*>(f.FindWidget(104));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->Editor().inputType, YLEdit::kInputReal);
    auto* integer = dynamic_cast<YSpinEdit*>(f.FindWidget(105));
    ASSERT_NE(integer, nullptr);
    EXPECT_TRUE(f.GetWidgetText(105).EqualsAnsi("7"));
    auto* bar = dynamic_cast<YScrollBar*>(f.FindWidget(106));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Position(), 4);
    // Position 4, counted from 10 towards 0, is 10 - 4 = 6.
    EXPECT_EQ(bar->GetValue(), 6) << "the value runs from the first end, 10";
    const YRect r = bar->GetRectInParent();
    EXPECT_EQ(r.top, 55 - 12);
    EXPECT_EQ(r.bottom - r.top + 1, 14);
    EXPECT_EQ(r.right - r.left + 1, 80);
    EXPECT_EQ(RectOf(d, 101).right - RectOf(d, 101).left + 1, 60);
}

// TEXT and HEADER read field 3 as the id; no colour is read from it.
TEST_F(FormTest, TextIdsAreIdsNotColours) {
    FormDialog* d = Dialog("TEXT`Count`110`40;HEADER`Part`162`40", false);
    auto* text = dynamic_cast<YStatic*>(d->Form().FindWidget(110));
    auto* header = dynamic_cast<YStatic*>(d->Form().FindWidget(162));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(header, nullptr);
    // A fresh YStatic supplies the default colour, so an id such as 110 taken for a colour would
    // show as a difference.
    YStatic plain;
    EXPECT_EQ(text->TextColor(), plain.TextColor());
    EXPECT_EQ(header->TextColor(), plain.TextColor());
    d->Form().SetWidgetText(110, Text("12"));
    EXPECT_TRUE(d->Form().GetWidgetText(110).EqualsAnsi("12"));
    EXPECT_EQ(d->Form().GetWidgetText(999).Count(), 0);
}

TEST_F(FormTest, GroupsCollectTheirControlsAndSelect) {
    // The id after the closing brace is the member selected at the start, here 102, and 0 selects
    // none. Control E stands outside both pairs of braces and joins no group.
    FormDialog* d = Dialog("{`900;RADIOBUTTON`A`101`40;RADIOBUTTON`B`102`40;}`102;"
                           "{`901;RADIOBUTTON`C`103`40;CHECKBOX`D`104`40;}`0;RADIOBUTTON`E`105`40");
    YFormLayout& f = d->Form();
    ASSERT_EQ(f.GroupCount(), 2);
    YGroup* g = f.FindGroup(900);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Members().GetCount(), 2);
    EXPECT_EQ(g->Owner(), d);
    EXPECT_EQ(f.GetGroupSelection(900), 102);
    EXPECT_TRUE(f.IsChecked(102));
    EXPECT_FALSE(f.IsChecked(101));
    EXPECT_EQ(f.GetGroupSelection(901), 0) << "closed without a selection";
    EXPECT_EQ(f.FindGroup(901)->Members().GetCount(), 2) << "every kind of control joins";
    EXPECT_EQ(f.FindWidget(105)->Group(), nullptr);
    EXPECT_EQ(f.GetGroupSelection(77), 0);
    // Removes what building and showing the dialog may have reported, so the list below holds only
    // the effect of the selection call.
    d->commands.clear();
    f.SetGroupSelection(900, 101);
    EXPECT_EQ(f.GetGroupSelection(900), 101);
    EXPECT_FALSE(f.IsChecked(102));
    EXPECT_EQ(d->commands, (std::vector<std::string>{"900/2"})) << "the change is reported";
    f.ShowWidget(105, false);
    EXPECT_FALSE(f.FindWidget(105)->IsVisible());
    f.ShowWidget(105, true);
    EXPECT_TRUE(f.FindWidget(105)->IsVisible());
}

TEST_F(FormTest, SetCheck107) {
    FormDialog* d = Dialog("CHECKBOX`Keep`107`40");
    d->Form().SetCheck107(true);
    EXPECT_TRUE(d->Form().IsChecked(107));
    d->Form().SetCheck107(false);
    EXPECT_FALSE(d->Form().IsChecked(107));
}

// Every tab stop joins in creation order, the last one included; the bar follows.
TEST_F(FormTest, TabOrder) {
    const char* controls = "CHECKBOX`c`101`40;TEXT`t`102`40;EDIT``103`40;BUTTON`b`104`40;"
                           "SCBAR`0,10,5`105`60";
    FormDialog* d = Dialog(controls);
    // TEXT 102 is no tab stop and is left out; 1 is the OK button of the bar.
    EXPECT_STREQ(d->TabOrder().Ids().CStr(), "101,103,104,105,1");
    EXPECT_TRUE(d->Children()->tabOrder.EqualsAnsi("101,103,104,105,1"));
    std::vector<HWND> walk;
    for (int i = 0; i < 5; ++i) {
        // Activation has put the focus on 101, so the first Tab reaches 103 and the fifth comes
        // back round to 101.
        Tap(VK_TAB);
        walk.push_back(GetFocus());
    }
    YFormLayout& f = d->Form();
    EXPECT_EQ(walk[0], f.FindWidget(103)->Handle());
    EXPECT_EQ(walk[2], f.FindWidget(105)->Handle());
    EXPECT_EQ(walk[3], d->BarButton(1)->Handle());
    EXPECT_EQ(walk[4], f.FindWidget(101)->Handle());

    // @TABORDER replaces the creation order: the stops 103 and 104, which it does not name, drop
    // out, while the bar buttons 1 and 2 still follow.
    FormDialog* ordered = Dialog(std::string("@TYPE`OKCANCEL;@TABORDER`105,101;") + controls);
    EXPECT_TRUE(ordered->Children()->tabOrder.EqualsAnsi("105,101,1,2"));
}

TEST_F(FormTest, FirstActivationFocusesTheFirstControl) {
    FormDialog* d = Dialog("EDIT``101`40;EDIT``102`40;@FIRST`102");
    EXPECT_TRUE(IsChild(d->Form().FindWidget(102)->Handle(), GetFocus()) ||
                GetFocus() == d->Form().FindWidget(102)->Handle());
    EXPECT_FALSE(d->DialogFlags() & YDialogBox::kFocusFirstPending);
    EXPECT_TRUE(d->BarButton(1)->ButtonFlags() & YButton::kFlagDefault)
        << "the default mark shows while the focus is off the bar";
    Tap(VK_RETURN);
    EXPECT_FALSE(Closed(d)) << "Enter in an edit presses no button";
}

// Without "@FIRST", with one naming no control or one naming a disabled control,
// the first tab stop that can take the focus has it after the first activation.
TEST_F(FormTest, FirstActivationWithoutAFirstControlFocusesTheFirstTabStop) {
    struct Case {
        const char* text;
        std::uint16_t disabled; // a control disabled once the form is built
        std::uint16_t focused;  // a form control, or 1 for the bar's OK button
    };
    // A control that cannot take the focus is passed over even if @FIRST names it: with 101
    // disabled the focus goes to 102, and where the form has no other stop it goes to the OK
    // button, 1.
    const Case cases[] = {
        {"EDIT``101`40;EDIT``102`40", 0, 101},
        {"EDIT``101`40;EDIT``102`40;@FIRST`999", 0, 101},
        {"LABEL`x`105;TEXT`t`106`40;CHECKBOX`c`103`40;EDIT``101`40", 0, 103},
        {"@TABORDER`102,101;EDIT``101`40;EDIT``102`40", 0, 102},
        {"LABEL`only`105", 0, 1},
        {"EDIT``101`40;EDIT``102`40;@FIRST`102", 0, 102},
        // The first stop cannot take the focus: the next one does.
        {"EDIT``101`40;EDIT``102`40", 101, 102},
        {"EDIT``101`40;EDIT``102`40;@FIRST`101", 101, 102},
        {"EDIT``101`40", 101, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.disabled));
        FormDialog* d = Dialog(c.text, true, c.disabled);
        const HWND want =
            c.focused == 1 ? d->BarButton(1)->Handle() : d->Form().FindWidget(c.focused)->Handle();
        EXPECT_TRUE(GetFocus() == want || IsChild(want, GetFocus()));
        EXPECT_FALSE(d->DialogFlags() & YDialogBox::kFocusFirstPending);
        // Both sides are truth values: the mark has to be set exactly when the focus is expected
        // away from the OK button.
        EXPECT_EQ((d->BarButton(1)->ButtonFlags() & YButton::kFlagDefault) != 0, c.focused != 1)
            << "the default mark shows while the focus is off the bar";
        // Closed before the next case, so that two open dialogs do not compete for the focus.
        d->Close(2);
        Pump();
    }
}

// OK stays disabled while a spin edit holds a value outside its limits and
// comes back on the next command after the value is corrected; neither Enter
// nor Esc ends the dialog with OK meanwhile.
TEST_F(FormTest, OkOnlyWhileNothingIsInvalid) {
    FormDialog* d = Dialog("EDIT`S,I,5,0,10`101`50");
    YFormLayout& f = d->Form();
    EXPECT_FALSE(f.HasInvalidInput());
    // 50 lies above the limit 10. HasInvalidInput() notices this at once, while the OK button is
    // brought up to date only when a command passes.
    f.SetWidgetText(101, Text("50"));
    EXPECT_TRUE(f.HasInvalidInput());
    EXPECT_TRUE(d->BarButton(1)->IsEnabled()) << "not before the next command";
    YWin0_SendCommand(d, 2, f.FindWidget(101), 101);
    EXPECT_FALSE(d->BarButton(1)->IsEnabled());
    EXPECT_EQ(d->commands.back(), "101/2");
    d->BarButton(1)->SetFocus();
    Tap(VK_RETURN);
    Tap(VK_ESCAPE);
    EXPECT_FALSE(Closed(d));
    f.SetWidgetText(101, Text("7"));
    YWin0_SendCommand(d, 2, f.FindWidget(101), 101);
    EXPECT_TRUE(d->BarButton(1)->IsEnabled());
    d->BarButton(1)->SetFocus();
    Tap(VK_RETURN);
    EXPECT_TRUE(Closed(d));
    EXPECT_EQ(d->GetResult(), 1);
    EXPECT_EQ(d->commands.back(), "1/1") << "the form hears the closing command too";
}

TEST_F(FormTest, TypingOutOfRangeDisablesOkAtOnce) {
    FormDialog* d = Dialog("@FIRST`101;EDIT`S,I,5,0,10`101`50");
    ASSERT_TRUE(d->BarButton(1)->IsEnabled());
    // The typed text replaces the selected 5; without the selection the two digits would be added
    // to it.
    hl::TypeText(u"99");
    Pump();
    EXPECT_TRUE(d->Form().HasInvalidInput());
    EXPECT_FALSE(d->BarButton(1)->IsEnabled()) << "the spin edit's change is the next command";
    EXPECT_STREQ(d->Form().GetWidgetText(101).CStr(), "99") << "the focus selects the text";
    // Deleting one digit leaves 9, inside 0 to 10, and this change brings OK back.
    Tap(VK_BACK);
    EXPECT_STREQ(d->Form().GetWidgetText(101).CStr(), "9");
    EXPECT_TRUE(d->BarButton(1)->IsEnabled());
}

TEST_F(FormTest, ResetDeletesTheControlsAndTexts) {
    FormDialog* d = Dialog("@TITLE`T;@TYPE`OKCANCEL;@TABORDER`101;@FIRST`101;"
                           "{`900;RADIOBUTTON`A`101`40;}",
                           false);
    YFormLayout& f = d->Form();
    // Counted first, so that the loss of exactly one child, the radio button, can be checked; the
    // dialog's other children survive the reset.
    const int children = d->Children()->children.GetCount();
    f.Reset();
    EXPECT_EQ(f.ControlCount(), 0);
    EXPECT_EQ(f.GroupCount(), 0);
    EXPECT_EQ(f.Title().Count() + f.TypeText().Count() + f.TabOrderText().Count(), 0);
    EXPECT_EQ(d->Children()->children.GetCount(), children - 1);
    EXPECT_EQ(f.FindWidget(101), nullptr);
}

// Without an owner the form is laid out as with one, and no control is made.
TEST_F(FormTest, WithoutAnOwnerOnlyTheLayoutIsMade) {
    // Some controls here give no width, so the layout has to find the same one without an owner
    // too.
    const char* texts[] = {
        "@TITLE`T;@TYPE`ok;@TABORDER`1,2;@FIRST`102;TAB;LABEL`Name:`105;EDIT``101`80;@BR;"
        "{`900;RADIOBUTTON`A`102;RADIOBUTTON`B`103`40;}`103;@BR2;EDIT`S,R,0,9,4`104;"
        "SCBAR`0,10,5`106`60;HEADER`Head`107;CHECKBOX`c`108`40`R",
        "BUTTON`Go`5`60`R;TEXT`abc`110;-`3;COL;BUTTON`b`8`10"};
    for (const char* text : texts) {
        FormDialog* d = Dialog(text, false);
        ASSERT_NE(d, nullptr);
        // No owner is set, so Parse moves through the statements without making widgets; edges,
        // groups and texts must still match the built form.
        YFormLayout layout;
        layout.Parse(Text(text));
        const YFormLayout& built = d->Form();
        // Makes sure that the dialog really has controls; otherwise two empty forms could agree.
        EXPECT_GT(built.ControlCount(), 0);
        EXPECT_EQ(layout.ControlCount(), 0) << text;
        const YRect a = layout.FormRect(), b = built.FormRect();
        EXPECT_EQ(std::vector<int>({a.left, a.top, a.right, a.bottom}),
                  std::vector<int>({b.left, b.top, b.right, b.bottom}))
            << text;
        EXPECT_EQ(layout.GroupCount(), built.GroupCount()) << text;
        EXPECT_EQ(layout.FirstFocusId(), built.FirstFocusId()) << text;
        EXPECT_TRUE(YStr::Equals(layout.Title(), built.Title())) << text;
        EXPECT_TRUE(YStr::Equals(layout.TypeText(), built.TypeText())) << text;
        EXPECT_TRUE(YStr::Equals(layout.TabOrderText(), built.TabOrderText())) << text;
    }
}

} // namespace
} // namespace dlgtest
