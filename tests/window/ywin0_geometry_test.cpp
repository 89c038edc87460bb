/*
 * Checks where windows end up: children docked or anchored in a parent of changing size, top-level
 * windows pushed into the work area, and the rectangles that windows report. Rectangles include
 * their right and bottom edges, so {0, 0, 499, 299} is 500 by 300 pixels. Layout runs when the
 * parent is resized and can also be asked for through LayoutChildren.
 */
#include "winfixture.h"

using wintest::Probe;

namespace {

class Geometry : public wintest::WinTest {
protected:
    // A host child of a secondary window, whose client area is exactly w x h.
    Probe* Host(int w, int h) {
        // The extra level keeps a caption or border of the top-level window from taking part of
        // the measured area.
        Probe* top = TopLevel(YWin0::kSecondary, "", {0, 0, 999, 799});
        return Child(top, {0, 0, w - 1, h - 1});
    }
};

struct LayoutCase {
    int width, height;
    YRect topBar, leftBar, loose, fill, anchoredRight;
};

TEST_F(Geometry, DockingAndAnchoringFollowTheParentSize) {
    const LayoutCase cases[] = {
        {500,
         300,
         {0, 0, 499, 19},
         {0, 0, 99, 299},
         {100, 0, 149, 299},
         {150, 20, 499, 299},
         {379, 10, 428, 289}},
        {640,
         480,
         {0, 0, 639, 19},
         {0, 0, 99, 479},
         {100, 0, 149, 479},
         {150, 20, 639, 479},
         {519, 10, 568, 469}},
        {200,
         100,
         {0, 0, 199, 19},
         {0, 0, 99, 99},
         {100, 0, 149, 99},
         {150, 20, 199, 99},
         {79, 10, 128, 89}},
    };
    Probe* host = Host(500, 300);
    // The right value 0 is a distance from the parent's right edge: 499 - 0 = 499 at width 500,
    // and 639 at width 640.
    Probe* topBar = Child(host, {0, 0, 0, 19}, "", YWin0::kAnchorRightFromRight, YWin0::kDockTop);
    Probe* leftBar =
        Child(host, {0, 0, 99, 0}, "", YWin0::kAnchorBottomFromBottom, YWin0::kDockLeft);
    // Docked without anchors: placed at its stored rectangle and docked by it.
    Probe* loose = Child(host, {100, 0, 149, 0}, "", 0, YWin0::kDockLeft);
    // Gets what the docked bars leave: it starts at 150 beside the two left bars and at 20 below
    // the top bar.
    Probe* fill = Child(host, {0, 0, 9, 9}, "", 0, YWin0::kDockFill);
    // Left is 120 from the right edge and right is a width added to it. At 500 by 300 that gives
    // 499 - 120 = 379, 379 + 49 = 428 and a bottom of 299 - 10 = 289.
    Probe* right = Child(host, {120, 10, 49, 10}, "",
                         YWin0::kAnchorLeftFromRight | YWin0::kAnchorRightIsWidth |
                             YWin0::kAnchorBottomFromBottom);
    for (const LayoutCase& c : cases) {
        host->SetRect(true, 0, 0, c.width - 1, c.height - 1);
        // SetRect has already laid out the children, but this one has no anchor to follow the
        // height. Its stored rectangle is updated by hand, and a second layout applies it.
        loose->SetInitialRect(100, 0, 149, c.height - 1);
        host->LayoutChildren();
        const auto expect = [&](Probe* w, const YRect& r, const char* what) {
            const YRect got = w->GetRectInParent();
            EXPECT_EQ(got.left, r.left) << what << " " << c.width;
            EXPECT_EQ(got.top, r.top) << what << " " << c.width;
            EXPECT_EQ(got.right, r.right) << what << " " << c.width;
            EXPECT_EQ(got.bottom, r.bottom) << what << " " << c.width;
        };
        expect(topBar, c.topBar, "top bar");
        expect(leftBar, c.leftBar, "left bar");
        expect(loose, c.loose, "unanchored dock");
        expect(fill, c.fill, "fill");
        expect(right, c.anchoredRight, "anchored right");
    }
}

TEST_F(Geometry, ResizingTheParentLaysOutItsChildren) {
    Probe* host = Host(300, 200);
    Probe* fill = Child(host, {0, 0, 9, 9}, "", 0, YWin0::kDockFill);
    // No LayoutChildren call follows: the resize itself has to trigger the layout.
    host->SetRect(true, 0, 0, 399, 249);
    const YRect r = fill->GetRectInParent();
    EXPECT_EQ(r.right, 399);
    EXPECT_EQ(r.bottom, 249);
}

TEST_F(Geometry, FittingToTheWorkAreaMovesInside) {
    struct Case {
        YRect window;
        YPoint expected;
    } cases[] = {
        {{-50, 100, 149, 299}, {1, 100}},      // left edge one pixel inside
        {{1200, 100, 1399, 299}, {1080, 100}}, // ends at the last pixel (1279)
        {{100, 900, 299, 1099}, {100, 784}},   // work area ends at 984
        {{100, 100, 299, 299}, {100, 100}},
    };
    // The window is shifted, not shrunk. In the second case the left edge becomes 1279 - 199 =
    // 1080, and in the third the top becomes 983 - 199 = 784.
    for (const Case& c : cases) {
        Probe* w = TopLevel(YWin0::kSecondary, "", c.window);
        w->FitToWorkArea();
        const YRect r = w->GetWindowRect();
        EXPECT_EQ(r.left, c.expected.x);
        EXPECT_EQ(r.top, c.expected.y);
        EXPECT_EQ(r.right - r.left, c.window.right - c.window.left);
    }
}

TEST_F(Geometry, InclusiveRectanglesAndWindowsWithoutHandle) {
    Probe none;
    // An inclusive rectangle of zeros still covers one pixel, 0 - 0 + 1.
    EXPECT_EQ(none.GetWindowSize().width, 1);
    EXPECT_EQ(none.GetWindowSize().height, 1);
    // Without a handle there is nothing to move, so the rectangle is kept as the initial one.
    none.SetRect(true, 1, 2, 3, 4);
    EXPECT_EQ(none.InitialRect().right, 3);
    EXPECT_EQ(none.RunModal(), 0);
    Probe* w = TopLevel(YWin0::kSecondary, "", {10, 20, 209, 119});
    const YRect r = w->GetWindowRect();
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 119);
    EXPECT_EQ(w->GetWindowSize().width, 200);
    const YRect client = w->GetClientRect();
    EXPECT_EQ(client.left, 0);
    RECT native;
    GetClientRect(w->Handle(), &native);
    // The system's right edge is exclusive, so the inclusive one is one less.
    EXPECT_EQ(client.right, native.right - 1);
}

} // namespace
