// Tab bars: the width table, painting without tabs, clicks, arrow keys with
// wrapping and code 3, hover with capture.
#include "tests/controls/controlsfixture.h"

#include "frames/ytabbar.h"
#include "window/yresdll.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::ControlsTest;

constexpr std::uint16_t kTabBarId = 5;

YStr S(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

class TabBarTest : public ControlsTest {
protected:
    // Only the second tab gets a tooltip. Rectangles of tabs are worked out while painting, so
    // Show and Pump have to come before a test reads them. Commands from the setup are thrown
    // away, so tests see only their own.
    YTabBar* MakeBar(int tabs, YRect r = {0, 0, 499, 26}) {
        YTabBar* bar = Make<YTabBar>(kTabBarId, r);
        for (int i = 1; i <= tabs; ++i) {
            const std::string n = std::to_string(i);
            bar->AddTab(S(("tab" + n).c_str()), S(("Page " + n).c_str()),
                        S(i == 2 ? "The second page" : ""));
        }
        bar->Show();
        Pump();
        TakeCommands();
        return bar;
    }
    // The pointer is moved first because Press and Release act wherever it stands.
    static void ClickAt(YWin0* w, int x, int y) {
        MoveTo(w, x, y);
        Press();
        Release();
    }
    void Keys(UINT vk) {
        Key(vk, true);
        Key(vk, false);
    }
};

struct WidthCase {
    int count;
    int width;
};

TEST_F(TabBarTest, TabWidthsOnAFiveHundredPixelStrip) {
    // The expected widths fit 500 / count - 3, held between 20 and 80: 7 tabs give 71 - 3 = 68,
    // while 40 tabs give 12 - 3 = 9, raised to 20. No tabs give 0 rather than a division by zero.
    const WidthCase cases[] = {{0, 0}, {1, 80}, {6, 80}, {7, 68}, {20, 22}, {40, 20}};
    for (const WidthCase& c : cases)
        EXPECT_EQ(YTabBar::TabWidth(500, c.count, 2, 1), c.width) << c.count << " tabs";
}

TEST_F(TabBarTest, TabsAreLaidOutWhenPainted) {
    YTabBar* one = MakeBar(1);
    const YRect r = one->Tab(1)->rect;
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.right - r.left + 1, 80);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.bottom, 22);
    // The next bar gets the same rectangle, so this one is hidden first.
    one->Hide();

    YTabBar* many = MakeBar(40);
    // Edges are inclusive: a tab of 20 pixels from 4 ends at 23 and the next starts at 26, which
    // makes a step of 22. Tab 40 thus starts at 4 + 39 * 22 = 862, far beyond the last column 499.
    EXPECT_EQ(many->Tab(2)->rect.left, 4 + 19 + 3) << "3 pixels after the right edge";
    EXPECT_EQ(many->Tab(40)->rect.left, 4 + 39 * 22) << "the strip runs past the right edge";
    EXPECT_EQ(many->Current(), 40) << "the tab added last is current";
}

// Tabs widen to the widest caption in bold while their share of the strip
// holds it; past that they keep the shared width and the caption shows cut.
TEST_F(TabBarTest, ACaptionWiderThanTheSharedWidthWidensTheTabs) {
    const struct {
        const char* caption;
        int tabs;
        int stripWidth;
        bool wider, fits;
    } cases[] = {
        {"Page", 3, 500, false, true},
        {"A much longer caption", 3, 500, true, true},
        {"A much longer caption", 3, 200, false, false},
        {"A much longer caption", 40, 500, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " x " + std::to_string(c.tabs));
        YTabBar* bar = MakeBar(c.tabs, {0, 0, c.stripWidth - 1, 26});
        // The caption is changed directly in the tab, so the bar has to be redrawn before the new
        // widths can be read.
        bar->Tab(1)->caption = S(c.caption);
        bar->Redraw();
        // The width without regard to captions, as the yardstick: 80 for 3 tabs on 500 pixels, 63
        // on 200 pixels, and 20 for 40 tabs.
        const int shared = YTabBar::TabWidth(c.stripWidth, c.tabs, 2, 1);
        const YRect first = bar->Tab(1)->rect, last = bar->Tab(c.tabs)->rect;
        EXPECT_EQ(first.right - first.left + 1 > shared, c.wider);
        EXPECT_EQ(last.right - last.left, first.right - first.left) << "one width for all";
        EXPECT_EQ(bar->CaptionsFit(), c.fits);
        bar->Hide();
    }
}

TEST_F(TabBarTest, WithoutTabsTheStripPaintsItsBackground) {
    YTabBar* bar = MakeBar(0);
    bar->Redraw();
    EXPECT_EQ(bar->Current(), 0);
    EXPECT_EQ(Pixel(bar, 250, 10), YUIColors_Color(YTabBar::kBackground));
    // Row 23 lies just below the tabs, whose last row is 22.
    EXPECT_EQ(Pixel(bar, 250, 23), YUIColors_Color(YTabBar::kOutline)) << "the base line";
    // With no tab to step to or hit, neither the key nor the click may report anything.
    Keys(VK_RIGHT);
    ClickAt(bar, 10, 10);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(TabBarTest, ClickMakesATabCurrentAndReportsEvenWhenItAlreadyWas) {
    YTabBar* bar = MakeBar(3);
    ClickAt(bar, 4, 3); // the tab's corner counts
    EXPECT_EQ(bar->Current(), 1);
    EXPECT_EQ(GetFocus(), bar->Handle()) << "a click takes the focus";
    // The first tab is current already, yet this click reports again.
    ClickAt(bar, 50, 12);
    EXPECT_EQ(bar->Current(), 1);
    // Tab 1 ends at 83 and tab 2 starts at 86, so 85 hits neither; 300 lies beyond tab 3, which
    // ends at 247. That leaves two reports for four clicks.
    ClickAt(bar, 85, 12); // between the first and the second tab
    ClickAt(bar, 300, 12);
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>(2, ctltest::Cmd(kTabBarId, 3))));
    EXPECT_EQ(Pixel(bar, 5, 10), YUIColors_Color(YTabBar::kFocusedSelected));
}

TEST_F(TabBarTest, ArrowKeysStepAndWrap) {
    YTabBar* bar = MakeBar(3);
    ClickAt(bar, 10, 10);
    TakeCommands();
    std::vector<int> seen;
    // From tab 1, left wraps to 3 and then goes to 2; right goes to 3, wraps to 1 and goes to 2.
    // Each step reports once.
    for (const UINT vk : {VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT}) {
        Keys(vk);
        seen.push_back(bar->Current());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 3, 1, 2}));
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>(5, ctltest::Cmd(kTabBarId, 3))));
    Keys(VK_UP);
    EXPECT_TRUE(TakeCommands().empty()) << "other keys do nothing";
}

TEST_F(TabBarTest, HoverFollowsThePointerAndHoldsTheMouseOnlyOverTheBar) {
    YTabBar* bar = MakeBar(3);
    MoveTo(bar, 100, 10);
    EXPECT_EQ(bar->Hot(), 2);
    // The capture lets the bar hear of the pointer leaving it, which it needs to take the hot
    // colour away again.
    EXPECT_EQ(GetCapture(), bar->Handle());
    EXPECT_EQ(bar->GetCursor(), YResDll_Cursor("IDC_HAND_POINT"));
    EXPECT_EQ(Pixel(bar, 100, 10), YUIColors_Color(YTabBar::kHot));
    // Still over the strip but on no tab: the hot tab is dropped, the capture kept.
    MoveTo(bar, 400, 10);
    EXPECT_EQ(bar->Hot(), 0);
    EXPECT_EQ(bar->GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(GetCapture(), bar->Handle());
    // Row 60 is below the bar, which ends at 26, so the mouse is let go. The second tab returns to
    // the normal colour because tab 3, added last, is the current one.
    MoveTo(bar, 400, 60);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Pixel(bar, 100, 10), YUIColors_Color(YTabBar::kNormal));
}

} // namespace

namespace {

TEST_F(TabBarTest, DownArrowMovesTheFocusToTheNextControl) {
    YTabBar* first = MakeBar(2);
    YTabBar* second = Make<YTabBar>(6, {0, 40, 499, 66});
    {
        // The block ends the builder before the first key is sent.
        YTabOrderBuilder order(dlg_);
        order.Add(first).Add(second);
    }
    ClickAt(first, 10, 10);
    ASSERT_EQ(GetFocus(), first->Handle());
    TakeCommands();
    // Down leaves the bar instead of changing its tab, so no command is expected.
    Keys(VK_DOWN);
    EXPECT_EQ(GetFocus(), second->Handle());
    EXPECT_TRUE(TakeCommands().empty());
}

} // namespace
