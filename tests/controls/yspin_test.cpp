// The spin button on the virtual clock: the codes of its halves, the 300 ms
// repeat while held and the arrow keys.
#include "controlsfixture.h"

#include "controls/yspin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
namespace hl = yplat::headless;

// Works a spin button, and further down the edit field built around one, with simulated mouse,
// keys and time, and reads the commands the parent dialog receives. The Make functions pump the
// messages and empty the command list after creation, so that a test sees only what its own input
// causes. TakeCommands empties that list, while Count merely looks at it. A test that counts twice
// therefore has to take the commands in between.
class Spin : public ControlsTest {
protected:
    YSpinButton* MakeSpin(std::uint16_t layout) {
        YSpinButton* b = Keep(new YSpinButton);
        b->SetLayout(layout);
        EXPECT_TRUE(b->Create(dlg_, 201, YRect{10, 10, 50, 50}));
        Pump();
        TakeCommands();
        return b;
    }
    void Wait(int ms) {
        // Time moves in steps of 10 ms with the messages handled after each, so a repeat is
        // processed when it falls due and not after the whole wait. A wait that is no multiple of
        // 10 is rounded up.
        for (int t = 0; t < ms; t += 10) {
            hl::AdvanceTime(10);
            Pump();
        }
    }
    std::size_t Count(int code) const {
        std::size_t n = 0;
        for (const std::string& c : commands_)
            n += c == Cmd(201, code);
        return n;
    }
};

TEST_F(Spin, ClickOnEachHalfSendsItsCodeOnceAtTheRelease) {
    struct Case {
        std::uint16_t layout;
        int x, y, code;
    };
    // Layout 1 is divided into an upper and a lower half, so only y differs; layout 0 into a left
    // and a right one, so only x does.
    const Case cases[] = {{1, 20, 5, 115}, {1, 20, 35, 116}, {0, 5, 20, 117}, {0, 35, 20, 118}};
    for (const Case& c : cases) {
        YSpinButton* b = MakeSpin(c.layout);
        MoveTo(b, c.x, c.y);
        Press();
        // Pressing sends code 11 alone; the code of the half follows at the release.
        EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(201, 11)}));
        Release();
        EXPECT_EQ(TakeCommands(), (std::vector<std::string>{Cmd(201, c.code)}))
            << "layout " << c.layout << " at " << c.x << "," << c.y;
        EXPECT_EQ(b->PendingCode(), c.code);
        // Each case creates its button with the same id and in the same place, so the old one has
        // to go first.
        DestroyWindow(b->Handle());
        Pump();
    }
}

TEST_F(Spin, HoldRepeatsEvery300MsAndStopsAtTheRelease) {
    YSpinButton* b = MakeSpin(1);
    MoveTo(b, 20, 35);
    Press();
    // Ends midway between the ticks at 600 and 900 ms, so the count does not hang on an exact
    // moment.
    Wait(650);
    Release();
    EXPECT_EQ(Count(116), 3u) << "ticks at 300 and 600 ms and the release";
    // Removes the codes of the first hold, which Count would otherwise include below.
    TakeCommands();
    Wait(1000);
    EXPECT_TRUE(TakeCommands().empty());
    MoveTo(b, 20, 5);
    Press();
    Wait(1000);
    Release();
    // Ticks at 300, 600 and 900 ms and one code for the release.
    EXPECT_EQ(Count(115), 4u) << "a hold of one second";
}

TEST_F(Spin, ArrowKeysOfTheLayoutStepOncePerStroke) {
    struct Case {
        std::uint16_t layout;
        UINT vk;
        int code;
    };
    // Layout 1 answers only the vertical arrows and layout 0 only the horizontal ones. A code of 0
    // marks a key that must send no command, as for Up in layout 5.
    const Case cases[] = {{1, VK_UP, 115}, {1, VK_DOWN, 116}, {0, VK_LEFT, 117}, {0, VK_RIGHT, 118},
                          {1, VK_LEFT, 0}, {0, VK_UP, 0},     {5, VK_UP, 0}};
    for (const Case& c : cases) {
        YSpinButton* b = MakeSpin(c.layout);
        b->SetFocus();
        Pump();
        TakeCommands();
        Key(c.vk, true);
        Key(c.vk, false);
        const std::vector<std::string> want =
            c.code ? std::vector<std::string>{Cmd(201, c.code)} : std::vector<std::string>{};
        EXPECT_EQ(TakeCommands(), want) << "layout " << c.layout << " key " << c.vk;
        DestroyWindow(b->Handle());
        Pump();
    }
}

} // namespace

namespace {

class SpinEdit : public ctltest::ControlsTest {
protected:
    YSpinEdit* MakeEdit(double initial, double minimum, double maximum, double step) {
        YSpinEdit* e = Keep(new YSpinEdit);
        // The range comes before Create, which writes the initial value into the field.
        e->SetRange(YLEdit::kInputReal, initial, minimum, maximum, step);
        EXPECT_TRUE(e->Create(dlg_, 300, 20, 40, 120));
        Pump();
        TakeCommands();
        return e;
    }
    // A click on the upper (up) or lower half of the spin button.
    void Click(YSpinEdit* e, bool up) {
        YSpinButton& s = e->Spin();
        const YRect c = s.GetClientRect();
        // The points lie close to the upper and lower edges, well away from the line between the
        // halves. The bottom coordinate is itself outside the client area.
        MoveTo(&s, c.left + 2, up ? c.top + 1 : c.bottom - 2);
        Press();
        Release();
    }
    static std::string Text(YSpinEdit* e) { return e->GetCaption().CStr(); }
    static YStr Str(const char* text) {
        YStr s;
        s.SetCStr(text);
        return s;
    }
};

TEST_F(SpinEdit, BuildsItsChildrenAndWritesTheInitialValue) {
    YSpinEdit* e = MakeEdit(5.0, 0, 10, 1);
    EXPECT_EQ(Text(e), "5");
    ASSERT_NE(e->Editor().Handle(), nullptr);
    ASSERT_NE(e->Spin().Handle(), nullptr);
    EXPECT_EQ(e->Editor().Id(), YSpinEdit::kEditId);
    EXPECT_EQ(e->Spin().Id(), YSpinEdit::kSpinId);
    const YRect outer = e->GetWindowRect();
    const YRect edit = e->Editor().GetWindowRect();
    const YRect spin = e->Spin().GetWindowRect();
    EXPECT_EQ(outer.right - edit.right, 14 + e->MarginRight()) << "a column on the right";
    EXPECT_EQ(spin.right - spin.left, 12);
    EXPECT_LT(spin.right, outer.right);
    // The spin button may overlap the editor's right edge by one pixel, but no more.
    EXPECT_GE(spin.left, edit.right - 1);
}

TEST_F(SpinEdit, StepsClampToTheRangeAndReportTwoEachTime) {
    struct Case {
        const char* text;
        bool up;
        const char* want;
    };
    // 9.5 plus 1 would be 10.5 and is held at 10; 0.5 less 1 is held at 0. Empty text and "abc"
    // count as 0, so a step up gives 1.
    const Case cases[] = {{"9.5", true, "10"}, {"10", true, "10"}, {"4", false, "3"},
                          {"0.5", false, "0"}, {"", true, "1"},    {"abc", true, "1"}};
    YSpinEdit* e = MakeEdit(0, 0, 10, 1);
    for (const Case& c : cases) {
        e->SetCaption(Str(c.text));
        Pump();
        TakeCommands();
        Click(e, c.up);
        EXPECT_EQ(Text(e), c.want) << c.text;
        std::size_t twos = 0;
        for (const std::string& cmd : TakeCommands())
            twos += cmd == ctltest::Cmd(300, 2);
        // Exactly one code 2 per click, even for "10" stepped up, where the value stays the same.
        EXPECT_EQ(twos, 1u) << c.text;
        EXPECT_FALSE(e->IsInvalid());
    }
}

// Up and Down in the field step as the halves do, within the range, and give
// code 2 each; with a modifier held they step nothing.
TEST_F(SpinEdit, UpAndDownInTheFieldStepAsTheButtonsDo) {
    struct Case {
        const char* text;
        std::vector<UINT> held;
        UINT key;
        const char* want;
        std::size_t twos;
    };
    // The step is 0.5, so 9.8 would become 10.3 and is held at 10, and 0.2 stops at 0. With Shift
    // or Control held, the text stays and no code 2 is sent.
    const Case cases[] = {
        {"4", {}, VK_UP, "4.5", 1},       {"4", {}, VK_DOWN, "3.5", 1},
        {"9.8", {}, VK_UP, "10", 1},      {"10", {}, VK_UP, "10", 1},
        {"0.2", {}, VK_DOWN, "0", 1},     {"", {}, VK_UP, "0.5", 1},
        {"4", {VK_SHIFT}, VK_UP, "4", 0}, {"4", {VK_CONTROL}, VK_DOWN, "4", 0},
    };
    YSpinEdit* e = MakeEdit(0, 0, 10, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.key));
        e->SetCaption(Str(c.text));
        e->SetFocus();
        Pump();
        TakeCommands();
        // Focus given to the spin edit is passed on to the editor inside it, which receives the
        // keys.
        ASSERT_TRUE(e->Editor().HasFocus());
        // The modifiers go down before the arrow key and come up after it, so none is still held
        // in the next case.
        for (UINT k : c.held)
            Key(k, true);
        Key(c.key, true);
        Key(c.key, false);
        for (UINT k : c.held)
            Key(k, false);
        EXPECT_EQ(Text(e), c.want);
        std::size_t twos = 0;
        for (const std::string& cmd : TakeCommands())
            twos += cmd == ctltest::Cmd(300, 2);
        EXPECT_EQ(twos, c.twos);
        EXPECT_TRUE(e->Editor().HasFocus()) << "the focus stays in the field";
    }
}

TEST_F(SpinEdit, AClickIntoTheEditorMovesTheOwnersTabPosition) {
    YSpinEdit* first = Keep(new YSpinEdit);
    YSpinEdit* second = Keep(new YSpinEdit);
    YButton* after = Keep(new YButton);
    first->SetRange(YLEdit::kInputInteger, 1, 0, 9, 1);
    second->SetRange(YLEdit::kInputInteger, 2, 0, 9, 1);
    ASSERT_TRUE(first->Create(dlg_, 300, 20, 40, 80));
    ASSERT_TRUE(second->Create(dlg_, 301, 20, 80, 80));
    ASSERT_TRUE(after->Create(dlg_, 302, YRect{20, 100, 80, 124}));
    // The casts give the braced list one common element type, which the loop needs.
    for (YWidget* w : {static_cast<YWidget*>(first), static_cast<YWidget*>(second),
                       static_cast<YWidget*>(after)})
        w->SetInputFlags(w->InputFlags() | YWin0::kInputTabStop);
    {
        // The builder has its own block, so it is destroyed before the focus is set and Tab is
        // used.
        YTabOrderBuilder order(dlg_);
        order.Add(first).Add(second).Add(after);
    }
    first->SetFocus();
    Pump();
    const YRect c = second->Editor().GetClientRect();
    MoveTo(&second->Editor(), c.left + 3, c.top + 3);
    Press();
    Release();
    EXPECT_EQ(GetFocus(), second->Editor().Handle());
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Pump();
    // If the click left the tab position at the first spin edit, Tab would stop at the second one
    // instead of the button.
    EXPECT_EQ(GetFocus(), after->Handle()) << "Tab goes on from the spin edit clicked";
}

TEST_F(SpinEdit, OutOfRangeTextIsMarkedButKept) {
    YSpinEdit* e = MakeEdit(3, 0, 10, 1);
    e->SetCaption(Str("12"));
    EXPECT_TRUE(e->IsInvalid());
    EXPECT_EQ(Text(e), "12");
    // 12 less 1 is 11, still above the maximum, so the step ends at 10 and the mark goes away.
    Click(e, false);
    EXPECT_EQ(Text(e), "10") << "a step brings the value back into the range";
    EXPECT_FALSE(e->IsInvalid());
}

TEST_F(SpinEdit, TypedTextIsRangeCheckedAndEditorCodesArePassedOn) {
    YSpinEdit* e = MakeEdit(3, 0, 10, 1);
    e->SetFocus();
    Pump();
    EXPECT_EQ(GetFocus(), e->Editor().Handle());
    std::vector<std::string> codes = TakeCommands();
    EXPECT_EQ(std::find(codes.begin(), codes.end(), ctltest::Cmd(300, 452)), codes.end())
        << "the editor gaining focus sends nothing";
    // The virtual key codes of the digits equal their characters.
    for (UINT vk : {'1', '2'}) {
        Key(vk, true);
        Key(vk, false);
    }
    // Had the focus not selected the initial "3", the digits would have been added to it.
    EXPECT_EQ(Text(e), "12") << "typing replaces the text selected at the focus";
    EXPECT_TRUE(e->IsInvalid());
    codes = TakeCommands();
    EXPECT_NE(std::find(codes.begin(), codes.end(), ctltest::Cmd(300, 2)), codes.end());
    Key(VK_RETURN, true);
    Key(VK_RETURN, false);
    codes = TakeCommands();
    // Return sends 451 and not 452, and it leaves the text at 12 although that is out of range.
    EXPECT_NE(std::find(codes.begin(), codes.end(), ctltest::Cmd(300, 451)), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), ctltest::Cmd(300, 452)), codes.end());
    EXPECT_EQ(Text(e), "12");
}

} // namespace
