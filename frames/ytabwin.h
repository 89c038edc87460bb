// The tab container: a tab bar over a set of page panels showing the page of
// the current tab, or in its single-page form one shared page for every tab.
#pragma once

#include "controls/ywidget.h"
#include "foundation/ylist.h"
#include "frames/ytabbar.h"

#include <cstdint>

class YPanel;

// One page: its panel window, owned.
struct YTabWin_Panel {
    YTabWin_Panel() = default;
    ~YTabWin_Panel();
    YTabWin_Panel(const YTabWin_Panel&) = delete;
    YTabWin_Panel& operator=(const YTabWin_Panel&) = delete;

    YPanel* panel = nullptr;
};

class YTabWin : public YWidget {
public:
    // Options.
    static constexpr std::uint16_t kShowTabs = 0x1;
    static constexpr std::uint16_t kSinglePage = 0x2;
    static constexpr std::uint16_t kTabBarId = 1000;
    static constexpr std::uint16_t kCodeSelected = 3;
    // The page area's frame starts this far below the top.
    static constexpr int kFrameTop = 24;
    static constexpr unsigned kFrameColour = 62;

    YTabWin();
    ~YTabWin() override;

    void OnInit() override;                                                     // 18
    void OnCreated(bool* cancel) override;                                      // 19
    void Redraw() override;                                                     // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnSetFocus() override;                                                 // 71
    void OnKillFocus() override;                                                // 72
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Before creation.
    void SetOptions(bool showTabs, bool severalPages);
    // Adds a tab and, unless a single-page container has its page already, a
    // hidden page panel filling the area below the tabs (the whole client
    // area without them) as control page count + 1. After creation.
    void AddPage(const YStr& name, const YStr& caption, const YStr& tooltip);
    void AddPageCaption(const YStr& name, const YStr& caption);
    void SetPageText(int index, const YStr& caption, const YStr& tooltip);
    // The panel of a page (page 1 in a single-page container); null outside.
    YPanel* GetPage(int index) const;
    // Shows the page (none for an index outside the pages), repaints and
    // reports code 3.
    void SelectPage(int index);
    // Ctrl+Tab (Ctrl+Shift+Tab) in the window whose tab order lists the tab
    // bar: shows the next (previous) page and, unless the bar has the focus,
    // focuses the new page's first stop. False for any other key.
    bool TurnPageByKey(YWin3* window, YKey key);

    std::uint16_t Options() const { return options_; }
    bool ShowsTabs() const { return (options_ & kShowTabs) != 0; }
    bool IsSinglePage() const { return (options_ & kSinglePage) != 0; }
    int CurrentPage() const { return currentPage_; }
    int PageCount() const { return pages_.GetCount(); }
    YTabBar& TabBar() { return tabBar_; }

private:
    void Paint(YDC* dc, const YRect& inner);

    std::uint16_t options_ = kShowTabs;
    int currentPage_ = 0;
    YList<YTabWin_Panel> pages_;
    YTabBar tabBar_;
};
