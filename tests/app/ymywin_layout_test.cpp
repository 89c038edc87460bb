// The main window's child windows at their places, at the start-up size and
// after a resize: edges written from the right or bottom keep their distance
// from the parent's inclusive right or bottom.
#include "mywin_create_fixture.h"

#include <functional>

namespace mywintest {
namespace {

constexpr std::uint32_t kL = YWin0::kAnchorLeftFromRight;
constexpr std::uint32_t kT = YWin0::kAnchorTopFromBottom;
constexpr std::uint32_t kR = YWin0::kAnchorRightFromRight;
constexpr std::uint32_t kB = YWin0::kAnchorBottomFromBottom;

struct Place {
    const char* name;
    std::function<YWin0*(YMyWin&)> window;
    std::function<YWin0*(YMyWin&)> parent;
    std::uint16_t id;
    YRect rect; // edges from the right or bottom where the anchors say
    std::uint32_t anchors;
};

YWin0* StitchPage(YMyWin& w) {
    return w.stitchTabs.GetPage(1);
}

const std::vector<Place>& Places() {
    static const std::vector<Place> places = {
        {"main tool bar",
         [](YMyWin& w) { return &w.mainToolBar; },
         [](YMyWin& w) { return &w; },
         191,
         {0, 26, 0, 55},
         kR},
        {"stitch tabs",
         [](YMyWin& w) { return &w.stitchTabs; },
         [](YMyWin& w) { return w.Self(); },
         10,
         {2, 0, 218, 0},
         kR | kB},
        {"right splitter",
         [](YMyWin& w) { return &w.rightSplitter; },
         [](YMyWin& w) { return w.Self(); },
         252,
         {215, 0, 210, 0},
         kL | kR | kB},
        {"fold panel",
         [](YMyWin& w) { return &w.foldPanel; },
         [](YMyWin& w) { return w.Self(); },
         253,
         {212, 0, 0, 22},
         kL | kR},
        {"fold button",
         [](YMyWin& w) { return &w.foldButton; },
         [](YMyWin& w) { return &w.foldPanel; },
         253,
         {21, 2, 3, 2},
         kL | kR | kB},
        {"current colour",
         [](YMyWin& w) { return &w.curColWin; },
         [](YMyWin& w) { return w.Self(); },
         202,
         {208, 24, 0, 44},
         kL | kR},
        {"count label",
         [](YMyWin& w) { return &w.countLabel; },
         [](YMyWin& w) { return w.Self(); },
         203,
         {208, 46, 19, 66},
         kL | kR},
        {"recount button",
         [](YMyWin& w) { return &w.recountButton; },
         [](YMyWin& w) { return w.Self(); },
         609,
         {18, 46, 0, 66},
         kL | kR},
        {"palette tabs",
         [](YMyWin& w) { return &w.paletteTabs; },
         [](YMyWin& w) { return w.Self(); },
         250,
         {208, 68, 2, 2},
         kL | kR | kB},
        {"search label",
         [](YMyWin& w) { return &w.searchLabel; },
         [](YMyWin& w) { return w.paletteTabs.GetPage(1); },
         211,
         {2, 2, 51, 26},
         0},
        {"search edit",
         [](YMyWin& w) { return &w.searchEdit; },
         [](YMyWin& w) { return w.paletteTabs.GetPage(1); },
         212,
         {52, 2, 111, 26},
         0},
        {"thread palette",
         [](YMyWin& w) { return &w.palette; },
         [](YMyWin& w) { return w.paletteTabs.GetPage(1); },
         201,
         {2, 29, 2, 5},
         kR | kB},
        {"colour list",
         [](YMyWin& w) { return &w.colorList; },
         [](YMyWin& w) { return w.paletteTabs.GetPage(2); },
         203,
         {2, 2, 2, 35},
         kR | kB},
        {"draw palette",
         [](YMyWin& w) { return &w.drawPalette; },
         StitchPage,
         190,
         {2, 2, 74, 225},
         0},
        {"back-stitch palette",
         [](YMyWin& w) { return &w.backStitchPalette; },
         StitchPage,
         192,
         {2, 2, 74, 90},
         0},
        {"option tabs",
         [](YMyWin& w) { return &w.optionTabs; },
         StitchPage,
         251,
         {0, 226, 74, 26},
         kB},
        {"line styles",
         [](YMyWin& w) { return &w.lineStyles; },
         [](YMyWin& w) { return w.optionTabs.GetPage(2); },
         221,
         {1, 1, 1, 150},
         kR},
        {"brush types",
         [](YMyWin& w) { return &w.brushTypes; },
         [](YMyWin& w) { return w.optionTabs.GetPage(3); },
         222,
         {1, 1, 70, 150},
         0},
        {"stitch types",
         [](YMyWin& w) { return &w.stitchTypes; },
         [](YMyWin& w) { return w.optionTabs.GetPage(4); },
         224,
         {1, 1, 1, 150},
         kR},
        {"back-stitch type tabs",
         [](YMyWin& w) { return &w.backStitchTabs; },
         StitchPage,
         256,
         {0, 91, 74, 26},
         kB},
        {"back-stitch types",
         [](YMyWin& w) { return &w.backStitchTypes; },
         [](YMyWin& w) { return w.backStitchTabs.GetPage(2); },
         223,
         {1, 1, 1, 150},
         kR},
        {"chart view",
         [](YMyWin& w) { return &w.stitch; },
         StitchPage,
         200,
         {76, 0, 2, 2},
         kR | kB},
        {"comment splitter",
         [](YMyWin& w) { return &w.commentSplitter; },
         StitchPage,
         254,
         {76, 198, 0, 194},
         kT | kR | kB},
        {"comment editor",
         [](YMyWin& w) { return &w.commentEdit; },
         StitchPage,
         240,
         {76, 194, 2, 2},
         kT | kR | kB},
    };
    return places;
}

YRect PlacedRect(const Place& p, const YRect& parent) {
    YRect r = p.rect;
    if (p.anchors & kL) r.left = parent.right - r.left;
    if (p.anchors & kT) r.top = parent.bottom - r.top;
    if (p.anchors & kR) r.right = parent.right - r.right;
    if (p.anchors & kB) r.bottom = parent.bottom - r.bottom;
    return r;
}

void ExpectPlaces(YMyWin& win, const char* size) {
    for (const Place& p : Places()) {
        YWin0* w = p.window(win);
        YWin0* parent = p.parent(win);
        ASSERT_NE(parent, nullptr) << p.name;
        ASSERT_NE(w->Handle(), nullptr) << p.name;
        EXPECT_EQ(w->Parent(), parent) << p.name;
        EXPECT_EQ(w->Id(), p.id) << p.name;
        const YRect want = PlacedRect(p, parent->GetClientRect());
        const YRect got = w->GetRectInParent();
        EXPECT_EQ(got.left, want.left) << p.name << " at " << size;
        EXPECT_EQ(got.top, want.top) << p.name << " at " << size;
        EXPECT_EQ(got.right, want.right) << p.name << " at " << size;
        EXPECT_EQ(got.bottom, want.bottom) << p.name << " at " << size;
    }
}

TEST_F(CreateTest, ChildWindowsKeepTheirPlacesWhenResized) {
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetWindowSize().width, 600);
    EXPECT_EQ(win->GetWindowSize().height, 535);
    ExpectPlaces(*win, "600 x 535");
    const int chartWidth = win->stitch.GetRectInParent().Width();

    win->SetRect(true, 10, 10, 1009, 709);
    Pump();
    ExpectPlaces(*win, "1000 x 700");
    // The right column and the tool column keep their widths; the chart view takes the rest.
    const YRect client = win->Self()->GetClientRect();
    EXPECT_EQ(win->rightSplitter.GetRectInParent().left, client.right - 215);
    EXPECT_EQ(win->curColWin.GetRectInParent().Width(), 209);
    EXPECT_EQ(win->drawPalette.GetRectInParent().Width(), 73);
    EXPECT_EQ(win->stitch.GetRectInParent().left, 76);
    EXPECT_EQ(win->stitch.GetRectInParent().Width(), chartWidth + 400);
}

} // namespace
} // namespace mywintest
