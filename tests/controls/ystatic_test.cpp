// Labels, group frames, size grips and colour boxes.
#include "controlsfixture.h"

#include "controls/yresizebox.h"
#include "controls/ystatic.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
using Commands = std::vector<std::string>;
namespace hl = yplat::headless;

COLORREF UiColor(unsigned index) {
    return YUIColors_Color(index);
}

// Closer to the colour than to the background: antialiased lines more than half covered.
bool Near(COLORREF pixel, COLORREF colour) {
    // The sum of three absolute channel differences runs from 0 to 765. The comparison below is
    // strict, so a pixel halfway between the two colours does not count as near.
    auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    };
    return distance(pixel, colour) < distance(pixel, UiColor(22));
}

class Simple : public ControlsTest {
protected:
    YStatic* Label(std::uint16_t id, YRect r) {
        YStatic* s = Keep(new YStatic);
        s->SetCaptionText("&Name:");
        EXPECT_TRUE(s->Create(dlg_, id, r));
        return s;
    }
    // The clock is moved on before the press so that it cannot pair with an earlier press into a
    // double click. Tests that want a quick pair call Press and Release themselves.
    static void ClickOn(YWin0* w, int button = 0) {
        hl::AdvanceTime(1000);
        MoveTo(w, 5, 5);
        Press(button);
        Release(button);
    }
};

TEST_F(Simple, LabelReportsEveryPressWithAnyButtonAndNeverTakesTheFocus) {
    YStatic* s = Label(40, {10, 10, 109, 29});
    ClickOn(s);
    ClickOn(s, 1);
    MoveTo(s, 5, 5);
    Press();
    Release();
    Press();
    Release();
    // One command comes from the left click, one from button 1 and two from the quick pair. Taking
    // them also empties the list, so the last expectation of this test sees just the second pair.
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(40, 1), Cmd(40, 1), Cmd(40, 1), Cmd(40, 1)}))
        << "double clicks are switched off, so a second quick press reports 1 again";
    EXPECT_NE(GetFocus(), s->Handle());
    EXPECT_FALSE(s->IsChecked()) << "a label does not press";
    // With the flag set, the second of two quick presses reports 5 in place of 1. The clock moves
    // on first, or the first press here could pair with the one before it.
    s->SetMouseFlags(YWin2::kMouseDoubleClicks, true);
    hl::AdvanceTime(1000);
    Press();
    Release();
    Press();
    Release();
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(40, 1), Cmd(40, 5)}));
}

TEST_F(Simple, LabelGridAndFrameRelayTheCommandsOfTheirChildren) {
    YStatic* s = Label(40, {10, 10, 109, 29});
    YResizeBox* box = Make<YResizeBox>(41, {10, 40, 24, 54});
    YStaticFrame* frame = Make<YStaticFrame>(42, {150, 10, 349, 109});
    // The casts give the braced list one element type, since pointers to three different classes
    // would not deduce. The message carries id 77 in the low word and code 9 in the high word, and
    // both must reach the dialog unchanged, without the relaying widget's own id.
    for (YWin0* w : {static_cast<YWin0*>(s), static_cast<YWin0*>(box), static_cast<YWin0*>(frame)})
        SendMessageA(w->Handle(), WM_COMMAND, MAKEWPARAM(77, 9), 0);
    EXPECT_EQ(TakeCommands(), (Commands{Cmd(77, 9), Cmd(77, 9), Cmd(77, 9)}));
}

TEST_F(Simple, LabelDrawsItsCaptionOnTheBackground) {
    YStatic* s = Label(40, {10, 10, 109, 29});
    Pump();
    EXPECT_EQ(Pixel(s, 0, 0), UiColor(22));
    int dark = 0;
    // Rectangles include their right and bottom edges, so 10 to 109 by 10 to 29 is 100 by 20
    // pixels and the loops cover the whole label. The text is checked by counting dark pixels, not
    // by exact glyph shapes.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            dark += Near(Pixel(s, x, y), RGB(0, 0, 0));
    EXPECT_GT(dark, 20);
}

class GroupFrame : public ControlsTest {};

TEST_F(GroupFrame, TopEdgeLeavesAGapForTheCaptionEvenWithoutOne) {
    YStaticFrame* bare = Make<YStaticFrame>(42, {10, 10, 209, 109});
    YStaticFrame* titled = Make<YStaticFrame>(43, {10, 150, 209, 249});
    titled->SetCaptionText("Stitches");
    titled->Redraw();
    Pump();
    const COLORREF edge = YStaticFrame::kEdgeColour;
    // The top edge is drawn at row 10 of the frame, not at row 0, and without a caption the gap is
    // the single column 7. The frame is 200 by 100 pixels, so column 199 and row 99 are its last.
    EXPECT_EQ(Pixel(bare, 6, 10), edge);
    EXPECT_EQ(Pixel(bare, 7, 10), UiColor(22)) << "the gap";
    EXPECT_EQ(Pixel(bare, 8, 10), edge);
    EXPECT_EQ(Pixel(bare, 0, 50), edge);
    EXPECT_EQ(Pixel(bare, 199, 50), edge);
    EXPECT_EQ(Pixel(bare, 100, 99), edge);
    EXPECT_EQ(Pixel(bare, 0, 9), UiColor(22)) << "nothing above the edge";
    // The scan starts past the left piece of the top edge and stops where the edge colour returns
    // after the caption. If it never returned, x would end at 200 and fail the upper limit below.
    int x = 8;
    while (x < 200 && Pixel(titled, x, 10) != edge)
        ++x;
    EXPECT_GT(x, 40) << "the caption's gap";
    EXPECT_LT(x, 120);
}

TEST_F(GroupFrame, TellsWhetherItsCaptionFitsTheTopEdge) {
    // Both frames get the same caption and differ in width, 200 pixels against 40, so the width
    // decides the answer.
    YStaticFrame* wide = Make<YStaticFrame>(42, {10, 10, 209, 59});
    YStaticFrame* narrow = Make<YStaticFrame>(43, {10, 80, 49, 129});
    for (YStaticFrame* f : {wide, narrow}) {
        f->SetCaptionText("Stitches");
        f->Redraw();
    }
    Pump();
    EXPECT_TRUE(wide->CaptionFits());
    EXPECT_FALSE(narrow->CaptionFits());
}

// Down and Right step backwards through the tab order, Up and Left step forwards, and both wrap
// round. From member 0, Down goes to 2 and then 1, Up returns to 2, Right goes to 1, Left to 2,
// and the last Up wraps to 0.
TEST_F(GroupFrame, ArrowKeysMoveTheFocusAlongTheFramesTabOrder) {
    YStaticFrame* frame = Make<YStaticFrame>(42, {10, 10, 209, 149});
    std::vector<YWidget*> members;
    YTabOrderBuilder order(frame);
    for (int i = 0; i < 3; ++i) {
        auto* b = Keep(new YButton);
        b->SetCaptionText("Item");
        EXPECT_TRUE(b->Create(frame, static_cast<std::uint16_t>(301 + i),
                              YRect{10, 20 + 30 * i, 109, 44 + 30 * i}));
        b->SetInputFlags(b->InputFlags() | YWin0::kInputTabStop);
        order.Add(b);
        members.push_back(b);
    }
    // The builder lives until the end of the test, so its destructor would commit too late for the
    // key presses below.
    order.Commit();
    members[0]->SetFocus();
    frame->SyncTabStop(members[0]);
    Pump();
    struct Step {
        UINT key;
        int member;
    };
    for (const Step& s : {Step{VK_DOWN, 2}, Step{VK_DOWN, 1}, Step{VK_UP, 2}, Step{VK_RIGHT, 1},
                          Step{VK_LEFT, 2}, Step{VK_UP, 0}}) {
        hl::PressKey(s.key);
        Pump();
        EXPECT_EQ(GetFocus(), members[static_cast<size_t>(s.member)]->Handle()) << "key " << s.key;
    }
}

class Grip : public ControlsTest {
protected:
    // The base set-up has to come first because the target is made under dlg_. The target measures
    // 100 by 100 pixels, the size that the expected rectangles below start from.
    void SetUp() override {
        ControlsTest::SetUp();
        target_ = Kid(dlg_, {200, 50, 299, 149}, "target:");
        grip_ = Make<YResizeBox>(50, {20, 200, 34, 214});
    }
    // The drag starts at the middle of the 15 by 15 grip and stops halfway on its way. A drag of
    // 30, 20 passes 15, 10, and the target must end up moved by 30, 20 in total, not by the sum of
    // both offsets.
    void Drag(int dx, int dy) {
        MoveTo(grip_, 7, 7);
        Press();
        MoveTo(grip_, 7 + dx / 2, 7 + dy / 2);
        MoveTo(grip_, 7 + dx, 7 + dy);
        Release();
    }
    static void ExpectRect(YWin0* w, YRect r) {
        const YRect got = w->GetRectInParent();
        EXPECT_EQ(got.left, r.left);
        EXPECT_EQ(got.top, r.top);
        EXPECT_EQ(got.right, r.right);
        EXPECT_EQ(got.bottom, r.bottom);
    }
    ywintest::WinProbe* target_ = nullptr;
    YResizeBox* grip_ = nullptr;
};

TEST_F(Grip, RightGripMovesTheRightAndBottomEdgesByTheDrag) {
    grip_->SetMode(YResizeBox::kModeGripRight);
    grip_->SetTarget(target_);
    Drag(30, 20);
    // The right edge goes from 299 to 329 and the bottom from 149 to 169, while the left and top
    // edges stay. Afterwards both the system's capture and the widget's own capture bit must be
    // gone.
    ExpectRect(target_, {200, 50, 329, 169});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(grip_->StateWord() & YWin0::kStateCapture, 0);
}

TEST_F(Grip, LeftGripMovesTheLeftEdgeAndNeverTheTop) {
    grip_->SetMode(YResizeBox::kModeGripLeft);
    grip_->SetTarget(target_);
    Drag(-30, -20);
    // The left edge follows the drag from 200 to 170 and the bottom from 149 to 129. The right
    // edge stays at 299 and the top at 50.
    ExpectRect(target_, {170, 50, 299, 129});
}

TEST_F(Grip, TargetKeepsItsMinimumSizeHoweverFarTheGripIsDragged) {
    struct Case {
        int mode;
        YRect expected;
    };
    const int m = YResizeBox::kMinimumTargetSize;
    // Edges are inclusive, so a size of m ends at start + m - 1. The right grip holds the left
    // edge at 200, the left grip holds the right edge at 299, and the top stays at 50 for both.
    for (const Case& c : {Case{YResizeBox::kModeGripRight, {200, 50, 200 + m - 1, 50 + m - 1}},
                          Case{YResizeBox::kModeGripLeft, {299 - m + 1, 50, 299, 50 + m - 1}}}) {
        SCOPED_TRACE(c.mode);
        // The first case leaves the target shrunk, so the second needs the full rectangle again.
        target_->SetRect(true, 200, 50, 299, 149);
        grip_->SetMode(c.mode);
        grip_->SetTarget(target_);
        hl::AdvanceTime(1000);
        // The sign makes either grip shrink the target: the left one is pulled to the right, the
        // right one to the left. A pull of 400 is far more than the 100 pixels there are.
        Drag(c.mode == YResizeBox::kModeGripLeft ? 400 : -400, -400);
        ExpectRect(target_, c.expected);
    }
}

TEST_F(Grip, GripWithoutATargetPaintsButIgnoresPresses) {
    grip_->SetMode(YResizeBox::kModeGripRight);
    // The grip was not given target_, so the press must take no capture and the rectangle must
    // stay as it was.
    Drag(30, 20);
    ExpectRect(target_, {200, 50, 299, 149});
    EXPECT_EQ(GetCapture(), nullptr);
    Pump();
    // The main line runs from (right - 3, bottom - 10) to (right - 11, bottom - 2).
    EXPECT_TRUE(Near(Pixel(grip_, 11, 4), UiColor(61)));
    // In the 15 by 15 grip the main line runs from (11, 4) to (3, 12), where x + y is 15, and (7,
    // 8) lies on it. The point (11, 7) has the sum 18, three lines further on, and (11, 5) has 16,
    // a light line.
    EXPECT_TRUE(Near(Pixel(grip_, 7, 8), UiColor(61)));
    EXPECT_TRUE(Near(Pixel(grip_, 11, 7), UiColor(61))) << "the second dark line, k = 3";
    EXPECT_FALSE(Near(Pixel(grip_, 11, 5), UiColor(61))) << "a light line between";
    EXPECT_EQ(Pixel(grip_, 2, 2), UiColor(22));
}

class ColourBox : public ControlsTest {
protected:
    // The position is taken from the number of widgets kept so far, before the new one is made.
    // Boxes are 20 pixels wide and 30 apart, so several in one test do not cover each other.
    YResizeBox* Box(int mode, COLORREF colour) {
        const int x = Next();
        YResizeBox* b = Make<YResizeBox>(60, {x, 10, x + 19, 29});
        b->SetMode(mode);
        b->SetValue(static_cast<int>(colour));
        Pump();
        return b;
    }
    int Next() const { return 10 + 30 * static_cast<int>(widgets_.size()); }
};

TEST_F(ColourBox, ShowsItsColourAndGivesItBack) {
    YResizeBox* b = Box(0, RGB(200, 30, 40));
    EXPECT_EQ(b->GetValue(), static_cast<int>(RGB(200, 30, 40)));
    EXPECT_EQ(Pixel(b, 0, 0), RGB(200, 30, 40));
    EXPECT_EQ(Pixel(b, 10, 10), RGB(200, 30, 40));
}

TEST_F(ColourBox, NoColourWithAFrameShowsTheBackgroundCrossedInItsColour) {
    const COLORREF ink = RGB(0, 0, 200);
    YResizeBox* b = Box(YResizeBox::kModeNoColour | YResizeBox::kModeBorder, ink);
    EXPECT_EQ(Pixel(b, 0, 0), ink);
    EXPECT_EQ(Pixel(b, 19, 5), ink) << "frame";
    EXPECT_EQ(Pixel(b, 5, 19), ink);
    EXPECT_TRUE(Near(Pixel(b, 10, 10), ink)) << "diagonal";
    // This point lies on the other diagonal, where x + y is 19. Background here shows that a
    // single stroke is drawn, from the top left to the bottom right.
    EXPECT_EQ(Pixel(b, 15, 4), UiColor(22));
}

TEST_F(ColourBox, BorderStylesDrawTheirBevels) {
    const COLORREF fill = RGB(100, 150, 200);
    struct Case {
        int style;
        COLORREF topLeft;
        COLORREF bottomRight;
    };
    // The style is combined with the border flag. Styles 1 and 2 use the same two colours with the
    // sides swapped, and the fill must stay untouched at the middle.
    const Case cases[] = {{1, UiColor(55), UiColor(60)}, {2, UiColor(60), UiColor(55)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        YResizeBox* b = Box(YResizeBox::kModeBorder | c.style, fill);
        EXPECT_EQ(Pixel(b, 0, 5), c.topLeft);
        EXPECT_EQ(Pixel(b, 19, 5), c.bottomRight);
        EXPECT_EQ(Pixel(b, 10, 10), fill);
    }
    // Style 3 sets both style bits. It is compared with style 1 in column 1, inside the outer edge
    // tested above.
    YResizeBox* sunken = Box(YResizeBox::kModeBorder | 3, fill);
    YResizeBox* raised = Box(YResizeBox::kModeBorder | 1, fill);
    EXPECT_NE(Pixel(sunken, 1, 5), Pixel(raised, 1, 5)) << "the flag draws the field frame";
}

} // namespace
