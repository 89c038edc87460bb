// A strip of named tabs of which one is current: tabs share the width (20 to
// 80 pixels each, wider up to their share of the strip when a caption needs
// it), the current one raised and bold, the one under the mouse hot; a click
// or the arrow keys make a tab current and report code 3.
#pragma once

#include "controls/ywidget.h"
#include "foundation/ylist.h"
#include "foundation/ystr.h"

#include <cstdint>

struct YTabBar_ItemInf {
    YStr name;    // identifies the tab to its owner
    YStr caption; // the text shown
    YStr tooltip;
    YRect rect{}; // where the tab was drawn last, for hit tests
};

class YTabBar : public YWidget {
public:
    static constexpr std::uint16_t kCodeSelected = 3;
    static constexpr int kMaxTabWidth = 80;
    static constexpr int kMinTabWidth = 20;
    static constexpr int kCaptionPixels = 12;
    // Interface colours.
    static constexpr unsigned kFocusedBackground = 44;
    static constexpr unsigned kBackground = 30;
    static constexpr unsigned kFocusedSelected = 22;
    static constexpr unsigned kSelected = 24;
    static constexpr unsigned kHot = 35;
    static constexpr unsigned kNormal = 47;
    static constexpr unsigned kOutline = 62;
    static constexpr unsigned kLight = 64;
    static constexpr unsigned kText = 50;
    static constexpr unsigned kFocusColour = 29;

    YTabBar();
    ~YTabBar() override;

    void OnCreate(bool* cancel) override;                                       // 17
    void OnInit() override;                                                     // 18
    void Redraw() override;                                                     // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnMouseMove(YMouseEvent event) override;                               // 53
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnSetFocus() override;                                                 // 71
    void OnKillFocus() override;                                                // 72
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Appends a tab and makes it current; the tab count.
    int AddTab(const YStr& name, const YStr& caption, const YStr& tooltip);
    // Lays the tabs out over the rectangle (storing their rectangles) and
    // draws the strip through a memory bitmap.
    void Paint(YDC* dc, const YRect& rect);
    // The width of each of n tabs on a strip of the inner width; 0 without tabs.
    static int TabWidth(int innerWidth, int count, int spacing, int indent);
    // Whether at the last paint every caption fitted its tab and every tab the strip.
    bool CaptionsFit() const { return captionsFit_; }
    // The first tab whose last drawn rectangle holds the point (edges included).
    int HitTab(int x, int y) const;

    int Current() const { return current_; }
    // Makes a tab current (0 for none) and repaints, without a report.
    void SetCurrent(int index);
    int Hot() const { return hot_; }
    int TabCount() const { return tabs_.GetCount(); }
    YTabBar_ItemInf* Tab(int index) const { return tabs_.GetAt(index); }

private:
    void Select(int index);
    void Notify();
    void Layout(YDC* dc, const YRect& inner);
    // The tab width the widest caption needs in the current tab's bold type.
    int CaptionsWidth(YDC* dc) const;
    void PaintTab(YDC* dc, const YTabBar_ItemInf& tab, int index);

    int current_ = 0;
    int hot_ = 0;
    int indent_ = 1;
    int spacing_ = 2;
    bool captionsFit_ = true;
    YList<YTabBar_ItemInf> tabs_;
    HCURSOR hand_ = nullptr;
};
