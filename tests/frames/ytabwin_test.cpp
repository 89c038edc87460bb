// Tab containers: the tab bar and page panels they make, page selection
// (in range, outside, single page, tabs hidden) and the commands they pass on.
#include "tests/controls/controlsfixture.h"

#include "frames/yframepanel.h"
#include "frames/ytabwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::ControlsTest;

constexpr std::uint16_t kTabsId = 40;

YStr TabStr(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

class TabWinTest : public ControlsTest {
protected:
    YTabWin* MakeTabs(int pages, bool showTabs = true, bool severalPages = true) {
        // tabs_ always points to the container made last; Shown() and the tests work through it.
        tabs_ = Keep(new YTabWin);
        tabs_->SetOptions(showTabs, severalPages);
        EXPECT_TRUE(tabs_->Create({10, 10, 409, 309}, dlg_, kTabsId));
        tabs_->Show();
        // Pages and tabs count from 1, so "Page 2" belongs to index 2. Commands caused by the
        // setup are dropped at the end.
        for (int i = 1; i <= pages; ++i) {
            const std::string n = std::to_string(i);
            tabs_->AddPageCaption(TabStr(("p" + n).c_str()), TabStr(("Page " + n).c_str()));
        }
        Pump();
        TakeCommands();
        return tabs_;
    }
    // The page numbers whose panels are shown.
    std::vector<int> Shown() const {
        // The result is in rising order, so it can be compared with a plain list. With a single
        // shared page PageCount is 1, and the list can hold no more than that page.
        std::vector<int> shown;
        for (int i = 1; i <= tabs_->PageCount(); ++i)
            if (tabs_->GetPage(i)->IsVisible()) shown.push_back(i);
        return shown;
    }

    YTabWin* tabs_ = nullptr;
};

TEST_F(TabWinTest, MakesTheTabBarAndHiddenPagesBelowIt) {
    MakeTabs(3);
    // Equality also shows that the single-page flag is off.
    EXPECT_EQ(tabs_->Options(), YTabWin::kShowTabs);
    YTabBar& bar = tabs_->TabBar();
    EXPECT_EQ(bar.Id(), YTabWin::kTabBarId);
    EXPECT_TRUE(bar.IsVisible());
    const YRect client = tabs_->GetClientRect();
    const YRect b = bar.GetRectInParent();
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, client.right - 2);
    // The bar takes rows 0 to 26, so the pages start at 27. Both keep 2 pixels free at the sides,
    // the pages also at the bottom.
    EXPECT_EQ(b.bottom, 26);
    EXPECT_EQ(bar.TabCount(), 3);
    ASSERT_EQ(tabs_->PageCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        YPanel* page = tabs_->GetPage(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Id(), i);
        const YRect r = page->GetRectInParent();
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.top, 27);
        EXPECT_EQ(r.right, client.right - 2);
        EXPECT_EQ(r.bottom, client.bottom - 2);
    }
    EXPECT_TRUE(Shown().empty()) << "pages start hidden";
    // Numbers just outside 1 to 3 give null, not the nearest page.
    EXPECT_EQ(tabs_->GetPage(0), nullptr);
    EXPECT_EQ(tabs_->GetPage(4), nullptr);
}

TEST_F(TabWinTest, SelectingShowsOnePageAndReportsCodeThree) {
    MakeTabs(3);
    tabs_->SelectPage(2);
    EXPECT_EQ(Shown(), (std::vector<int>{2}));
    EXPECT_EQ(tabs_->TabBar().Current(), 2);
    tabs_->SelectPage(3);
    EXPECT_EQ(Shown(), (std::vector<int>{3}));
    // Choosing the current page again still reports, so three calls give three commands.
    tabs_->SelectPage(3);
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>(3, ctltest::Cmd(kTabsId, 3))));
    EXPECT_EQ(tabs_->CurrentPage(), 3);
}

TEST_F(TabWinTest, ClickingATabSelectsItsPage) {
    MakeTabs(3);
    MoveTo(&tabs_->TabBar(), 10, 10);
    Press();
    Release();
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    // The owner sees a single command under the container's id, not a second one under the tab
    // bar's.
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{ctltest::Cmd(kTabsId, 3)}))
        << "the tab bar reports to the container, the container to its owner";
}

TEST_F(TabWinTest, SelectingOutsideThePagesShowsNoPanel) {
    MakeTabs(3);
    tabs_->SelectPage(2);
    // The container keeps the number as given, even 7 or -1, and hides the page shown before. Only
    // the tab bar clamps it to a tab it has.
    for (const int index : {7, 0, -1}) {
        tabs_->SelectPage(index);
        EXPECT_TRUE(Shown().empty()) << index;
        EXPECT_EQ(tabs_->CurrentPage(), index);
    }
    EXPECT_EQ(tabs_->TabBar().Current(), 1) << "the tab follows clamped";
    tabs_->SelectPage(7);
    EXPECT_EQ(tabs_->TabBar().Current(), 3);
    // One report for page 2, three from the loop and one for the last 7: selections outside the
    // pages are reported too.
    EXPECT_EQ(TakeCommands().size(), 5u);

    // With no tabs there is nothing to clamp to, so the bar stays at 0. The container is a local
    // and is gone before the fixture takes dlg_ down.
    YTabWin empty;
    EXPECT_TRUE(empty.Create({0, 0, 99, 99}, dlg_, 41));
    empty.SelectPage(1);
    EXPECT_EQ(empty.TabBar().Current(), 0);
    EXPECT_EQ(empty.GetPage(1), nullptr);
}

TEST_F(TabWinTest, WithTabsHiddenPagesCoverTheClientArea) {
    MakeTabs(2, false);
    EXPECT_FALSE(tabs_->TabBar().IsVisible());
    const YRect client = tabs_->GetClientRect();
    // With the bar hidden its 27 rows and the margins go to the pages, which then fill the client
    // area exactly.
    const YRect r = tabs_->GetPage(2)->GetRectInParent();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
    // Selection works through the container and does not need a visible bar.
    tabs_->SelectPage(2);
    EXPECT_EQ(Shown(), (std::vector<int>{2}));
}

TEST_F(TabWinTest, SinglePageServesEveryTabWithPageOne) {
    MakeTabs(3, true, false);
    EXPECT_EQ(tabs_->Options(), YTabWin::kShowTabs | YTabWin::kSinglePage);
    EXPECT_EQ(tabs_->PageCount(), 1) << "later tabs add no panel";
    EXPECT_EQ(tabs_->TabBar().TabCount(), 3);
    // Tab numbers beyond the only panel lead back to it, so a caller can use the tab's number as
    // it is.
    EXPECT_EQ(tabs_->GetPage(3), tabs_->GetPage(1));
    tabs_->SelectPage(3);
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    // The position is read from the bar, as the tab's place depends on caption widths.
    const YRect tab2 = tabs_->TabBar().Tab(2)->rect;
    MoveTo(&tabs_->TabBar(), tab2.left + 5, 10);
    Press();
    Release();
    EXPECT_EQ(tabs_->TabBar().Current(), 2) << "the owner reads the chosen tab from the bar";
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    // One report from SelectPage and one from the click. The panel is the same both times, so the
    // owner needs the report to change its content.
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>(2, ctltest::Cmd(kTabsId, 3))));
}

TEST_F(TabWinTest, PageTextsAndPassedOnCommands) {
    MakeTabs(2);
    tabs_->SetPageText(2, TabStr("Second"), TabStr("The second page"));
    EXPECT_TRUE(tabs_->TabBar().Tab(2)->caption.EqualsAnsi("Second"));
    EXPECT_TRUE(tabs_->TabBar().Tab(2)->tooltip.EqualsAnsi("The second page"));
    // There are two pages, so 3 and 0 name none. Both calls have to be ignored without touching a
    // neighbour, which the first tab's caption shows.
    tabs_->SetPageText(3, TabStr("None"), TabStr(""));
    tabs_->SetPageText(0, TabStr("None"), TabStr(""));
    EXPECT_TRUE(tabs_->TabBar().Tab(1)->caption.EqualsAnsi("Page 1"));

    ywintest::WinProbe* inner = Kid(tabs_->GetPage(1), {0, 0, 9, 9}, "inner:");
    // Code 7 from id 55 stands for a control on a page. It has to reach the owner with its own id
    // and code, unlike the tab bar's command, which goes out under the container's id.
    YWin0_SendCommand(tabs_, 7, inner, 55);
    EXPECT_EQ(TakeCommands(), (std::vector<std::string>{ctltest::Cmd(55, 7)}));
}

} // namespace
