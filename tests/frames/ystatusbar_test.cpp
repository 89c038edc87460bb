/*
 * Puts status bars on a probe frame and checks them by reading pixels and window rectangles back.
 * Bar() builds a bar with one pane, and the tests then change its panes, message or progress,
 * redraw where needed and pump before they read. The shown group decides what is drawn: 0 for a
 * message or progress, otherwise the panes of that group. The grip tests drag with the mouse and
 * look at the frame, which the bar resizes. Positions are literal pixels, so a change of margins
 * or box widths in the bar has to be followed here.
 */
#include "framesfixture.h"

#include "frames/ystatusbar.h"
#include "tests/window/pngwrite.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frametest::FramesTest;
using frametest::Text;
namespace hl = yplat::headless;

// Red and blue are equal in each of these colours, so the byte order of COLORREF does not matter:
// 0x3C963C is RGB(60, 150, 60).
constexpr COLORREF kBlock = 0x3C963C;
constexpr COLORREF kBoxFill = 0xFFFFFF;
constexpr COLORREF kLine = 0x808080;
constexpr COLORREF kBackground = 0xF0F0F0;

// All three channels must be below 0x80. That keeps box lines (0x80 each) and progress blocks
// (green 0x96) from passing for text.
bool IsInk(COLORREF c) {
    return GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80;
}

class StatusBar : public FramesTest {
protected:
    // The base fixture comes first because the frame is made with its help. Rectangles include
    // their right and bottom edges, so 100 to 739 is 640 pixels wide and 100 to 479 is 380 high.
    void SetUp() override {
        FramesTest::SetUp();
        frame_ = Top("frame:", {100, 100, 739, 479});
    }
    // The fixture owns the bars and deletes them newest first, before the base teardown, while
    // their parent frame_ is still there.
    void TearDown() override {
        for (auto it = bars_.rbegin(); it != bars_.rend(); ++it)
            delete *it;
        bars_.clear();
        FramesTest::TearDown();
    }
    // A bar along the bottom of the frame (or at a fixed place) with one
    // stretched pane.
    YStatusBar* Bar(const char* pane = "Ready", const YRect* at = nullptr) {
        auto* bar = new YStatusBar;
        // The bar is listed at once, so it is deleted even if a later step of the test fails.
        bars_.push_back(bar);
        bar->Panes().Allocate(1);
        bar->SetFirstPane(200, Text(pane));
        // Panes count from 1. The pane has to exist before SetFirstPane fills it, and SetPaneCount
        // then tells the bar how many to use.
        bar->Panes().GetAt(1)->flags |= YStatusBar::kStretch;
        bar->SetPaneCount(1);
        // Without anchors and dock the bar keeps the given rectangle; otherwise LayoutChildren
        // would move it to the bottom of the frame.
        if (at) {
            bar->SetAnchors(0);
            bar->SetDock(YWin0::kDockNone);
        }
        // For a docked bar this rectangle is only a start: its right edge is 0 here, and the
        // layout below stretches it to the width of the client area.
        EXPECT_TRUE(bar->Create(at ? *at : YRect{0, 26, 0, 0}, frame_, 21003));
        frame_->LayoutChildren();
        Pump();
        return bar;
    }
    // Scans a row of the bar for dark text pixels between two columns.
    static bool HasInk(YWin0* bar, int left, int right) {
        // Rows 6 to 20 are searched and both end columns count. One dark pixel is enough, so this
        // tells whether there is text, not which.
        for (int x = left; x <= right; ++x)
            for (int y = 6; y <= 20; ++y)
                if (IsInk(Pixel(bar, x, y))) return true;
        return false;
    }

    ywintest::WinProbe* frame_ = nullptr;
    std::vector<YStatusBar*> bars_;
};

TEST_F(StatusBar, SitsAlongTheBottomOfItsParent) {
    YStatusBar* bar = Bar();
    const YRect client = frame_->GetClientRect();
    const YRect r = bar->GetRectInParent();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_EQ(r.bottom - r.top + 1, 27);
    EXPECT_EQ(bar->GetDock(), YWin0::kDockBottom);
}

struct ProgressCase {
    int percent;
    const char* text;
    const char* shown;
};

TEST_F(StatusBar, ProgressShowsBlocksUpToTheClampedPercentageAndTheValueAsStored) {
    YStatusBar* bar = Bar();
    const ProgressCase cases[] = {
        {0, "Loading", "0%"},     {37, "Loading", "37%"}, {100, "Loading", "100%"},
        {150, "Loading", "150%"}, {-5, "Loading", "-5%"}, {37, "", "37%"},
    };
    // The same bar serves all cases, so each one also has to clear away what the case before it
    // drew.
    for (const ProgressCase& c : cases) {
        bar->SetProgress(c.percent, Text(c.text));
        Pump();
        const std::string name = std::to_string(c.percent) + " '" + c.text + "'";
        EXPECT_EQ(bar->ShownGroup(), 0) << name;
        // The text shows the value as given, such as 150% or -5%, while the blocks below follow
        // the clamped one.
        EXPECT_EQ(YStatusBar::PercentText(c.percent).CStr(), std::string(c.shown)) << name;
        // Work area from x = 18; text box 150, percentage box 40, bar box 200, gaps 5.
        const bool hasText = c.text[0] != 0;
        // Without a text its box is left out and the rest moves 155 pixels left: the percentage
        // box starts at 18 instead of 173, the bar box at 63 instead of 218.
        const int percentLeft = hasText ? 18 + 150 + 5 : 18;
        const int barLeft = percentLeft + 40 + 5;
        EXPECT_EQ(Pixel(bar, 18, 12), kLine) << name << ": a box starts at 18";
        if (hasText) {
            EXPECT_TRUE(HasInk(bar, 19, 18 + 149)) << name << ": the text";
        }
        EXPECT_EQ(Pixel(bar, percentLeft, 12), kLine) << name;
        EXPECT_TRUE(HasInk(bar, percentLeft + 1, percentLeft + 38)) << name << ": the percentage";
        EXPECT_EQ(Pixel(bar, barLeft, 12), kLine) << name;
        EXPECT_EQ(Pixel(bar, barLeft + 199, 12), kLine) << name;
        // Blocks: inner box of 196 pixels, a 4-pixel block every 5 pixels.
        const int inner = barLeft + 2, width = 196;
        // At 37 per cent this is 37 * 196 / 100 = 72, rounded down.
        const int filled = std::clamp(c.percent, 0, 100) * width / 100;
        for (int x = inner; x < inner + width; ++x) {
            const int start = x - (x - inner) % 5;
            // Blocks are drawn whole or not at all. With 72 filled the last one starts at offset
            // 70 and runs to 73, past the value. At 100 per cent the -1 rules out offset 195,
            // where a block one pixel wide would otherwise start.
            const bool block = (x - inner) % 5 < 4 && filled > 0 && start < inner + filled - 1;
            // ASSERT ends the test at the first wrong column, as one shifted block would otherwise
            // report a long row of failures.
            ASSERT_EQ(Pixel(bar, x, 12), block ? kBlock : kBoxFill) << name << " at x " << x;
        }
    }
}

TEST_F(StatusBar, AMessageHidesThePanesUntilRefreshAndStaysStored) {
    YStatusBar* bar = Bar("");
    EXPECT_FALSE(HasInk(bar, 19, 500));
    bar->SetText(Text("Create new chart"));
    Pump();
    EXPECT_EQ(bar->ShownGroup(), 0);
    EXPECT_EQ(bar->MessageKind(), YStatusBar::kKindText);
    EXPECT_EQ(Pixel(bar, 18, 12), kLine) << "the message box";
    EXPECT_EQ(Pixel(bar, 100, 4), kBoxFill);
    EXPECT_TRUE(HasInk(bar, 19, 200));
    // right is the last column itself, so columns right - 17 to right are an 18-pixel margin, the
    // same as on the left.
    const int right = bar->GetClientRect().right;
    EXPECT_EQ(Pixel(bar, right - 18, 12), kLine) << "the box ends 18 before the right edge";
    EXPECT_EQ(Pixel(bar, right - 17, 12), kBackground);
    // Refresh brings the panes back but does not clear the message, which can still be read.
    bar->Refresh();
    Pump();
    EXPECT_EQ(bar->ShownGroup(), 1);
    EXPECT_FALSE(HasInk(bar, 19, 500)) << "the empty pane again";
    EXPECT_STREQ(bar->Message().CStr(), "Create new chart");
}

TEST_F(StatusBar, PanesOfTheShownGroupAdvanceByTheirWidthsAndOnlyTheLastStretches) {
    YStatusBar* bar = Bar("One");
    auto& panes = bar->Panes();
    // Four more slots join the one from Bar(). One item is filled and stored again and again, so a
    // field not set anew carries over from the pane before.
    panes.Grow(4);
    YStatusBarItem pane;
    // The low digit of the flags is the group: 0x11 belongs to group 1, 0x12 to group 2.
    pane.flags = 0x11;
    // id holds the pane's width. Each shown pane moves the next by its width plus 2: 18 + 200 + 2
    // = 220, then 220 + 50 + 2 = 272.
    pane.id = 0;
    panes.SetAt(2, pane); // width 0: neither drawn nor advancing
    pane.id = 50;
    pane.flags = 0x11 | YStatusBar::kStretch;
    pane.text.AssignText("Two");
    panes.SetAt(3, pane); // stretch, not last: keeps its width
    pane.id = 80;
    pane.flags = 0x12;
    pane.text.AssignText("Other");
    panes.SetAt(4, pane); // another group
    pane.id = 60;
    pane.flags = 0x11 | YStatusBar::kStretch;
    pane.text.AssignText("Last");
    panes.SetAt(5, pane);
    bar->SetPaneCount(5);
    // Takes away the stretch flag that Bar() gave the first pane.
    panes.GetAt(1)->flags = 0x11;
    bar->Redraw();
    Pump();
    // Pane 1 spans 18..218, pane 3 starts at 220, pane 5 at 272.
    EXPECT_NE(Pixel(bar, 220, 12), kBackground) << "separator of the second shown pane";
    EXPECT_NE(Pixel(bar, 272, 12), kBackground) << "separator of the third";
    EXPECT_EQ(Pixel(bar, 352, 12), kBackground) << "no pane of group 2";
    EXPECT_TRUE(HasInk(bar, 221, 270));
    EXPECT_TRUE(HasInk(bar, 273, 330));
    // The group 2 pane now starts at 18, since panes of other groups take no room.
    bar->SetShownGroup(2);
    bar->Redraw();
    Pump();
    EXPECT_TRUE(HasInk(bar, 19, 98)) << "group 2 alone";
    EXPECT_EQ(Pixel(bar, 220, 12), kBackground);
}

class StatusGrip : public StatusBar {
protected:
    // Drags from a client point of the bar by (dx, dy).
    void Drag(YWin0* bar, int x, int y, int dx, int dy) {
        MoveTo(bar, x, y);
        Press();
        // The start is turned into screen coordinates once, before the drag. The bar moves along
        // with the frame it resizes, so client coordinates worked out later would name other
        // points of the screen.
        const YPoint p = bar->ClientToScreen(x, y);
        // Going by way of the middle gives the bar two moves, each handled before the next, so the
        // resizing has to add up over several steps.
        hl::MoveMouse(p.x + dx / 2, p.y + dy / 2);
        Pump();
        hl::MoveMouse(p.x + dx, p.y + dy);
        Pump();
        Release();
    }
    YRect FrameRect() const { return frame_->GetWindowRect(); }
};

TEST_F(StatusGrip, TheRightGripMovesTheRightAndBottomEdges) {
    YStatusBar* bar = Bar();
    const int right = bar->GetClientRect().right;
    Drag(bar, right - 4, 13, 80, 50);
    EXPECT_EQ(FrameRect().left, 100);
    EXPECT_EQ(FrameRect().top, 100);
    EXPECT_EQ(FrameRect().right, 739 + 80);
    EXPECT_EQ(FrameRect().bottom, 479 + 50);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(bar->GetRectInParent().bottom, frame_->GetClientRect().bottom)
        << "the bar stays at the bottom";
    EXPECT_EQ(bar->GetRectInParent().right, frame_->GetClientRect().right);
}

TEST_F(StatusGrip, TheLeftGripNarrowsFromTheLeftAndNeverMovesTheTop) {
    YStatusBar* bar = Bar();
    // Dragging 30 right and 20 up gives left 130 and bottom 459. The far edges, top and right,
    // must stay.
    Drag(bar, 4, 13, 30, -20);
    EXPECT_EQ(FrameRect().left, 130);
    EXPECT_EQ(FrameRect().top, 100);
    EXPECT_EQ(FrameRect().right, 739);
    EXPECT_EQ(FrameRect().bottom, 459);
}

TEST_F(StatusGrip, TheFrameKeepsTheMinimumTrackingSizeAndItsFarEdge) {
    YStatusBar* bar = Bar();
    const int minWidth = GetSystemMetrics(SM_CXMINTRACK);
    const int minHeight = GetSystemMetrics(SM_CYMINTRACK);
    // The drag goes far beyond a width of 640 and a height of 380. The left edge has to stop at
    // 739 - minWidth + 1; stopping the size alone would push the right edge along.
    Drag(bar, 4, 13, 2000, -2000);
    EXPECT_EQ(FrameRect().right, 739) << "the far edge stays";
    EXPECT_EQ(FrameRect().right - FrameRect().left + 1, minWidth);
    EXPECT_EQ(FrameRect().bottom - FrameRect().top + 1, minHeight);
    EXPECT_EQ(FrameRect().top, 100);
}

TEST_F(StatusGrip, AMaximisedFrameIgnoresTheGrips) {
    YStatusBar* bar = Bar();
    ShowWindow(frame_->Handle(), SW_MAXIMIZE);
    Pump();
    // Taken after maximising, so the comparison sees only what the drag did.
    const YRect before = FrameRect();
    Drag(bar, bar->GetClientRect().right - 4, 13, -80, -50);
    EXPECT_EQ(bar->Dragging(), YStatusBar::kDragNone);
    const YRect after = FrameRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(StatusGrip, WithoutGripsNothingDragsAndTheCursorStaysTheArrow) {
    YStatusBar* bar = Bar();
    const HCURSOR arrow = bar->GetCursor();
    MoveTo(bar, bar->GetClientRect().right - 4, 13);
    EXPECT_NE(bar->GetCursor(), arrow) << "the grip cursor over a grip";
    bar->SetGripFlags(0);
    // One column beside the last position, so the pointer really moves after the grips are
    // switched off.
    MoveTo(bar, bar->GetClientRect().right - 5, 13);
    EXPECT_EQ(bar->GetCursor(), arrow);
    Drag(bar, bar->GetClientRect().right - 4, 13, 80, 50);
    EXPECT_EQ(FrameRect().right, 739);
    EXPECT_EQ(FrameRect().bottom, 479);
}

// Each look of the bar one above the other, for a person to look at.
TEST_F(StatusBar, GalleryOfDisplays) {
    const int height = 27, gap = 4;
    int row = 0;
    // Each call takes the next row, 31 pixels further down: 0 to 26, then 31 to 57. The order of
    // the calls below therefore fixes the row numbers used in the pixel checks.
    auto next = [&](const char* pane) {
        const YRect at{0, row * (height + gap), 639, row * (height + gap) + height - 1};
        ++row;
        return Bar(pane, &at);
    };
    next("Ready");
    YStatusBar* three = next("Pane one");
    {
        YStatusBarItem pane;
        pane.flags = 0x11 | (YStatusBar::kAlignCentreText << YStatusBar::kAlignShift);
        pane.id = 120;
        pane.text.AssignText("centred");
        three->Panes().Grow(2);
        three->Panes().SetAt(2, pane);
        // The stretch flag goes to the last pane, and the first one loses it below.
        pane.flags =
            0x11 | YStatusBar::kStretch | (YStatusBar::kAlignRightText << YStatusBar::kAlignShift);
        pane.text.AssignText("right");
        three->Panes().SetAt(3, pane);
        three->Panes().GetAt(1)->flags = 0x11;
        three->SetPaneCount(3);
        three->Redraw();
    }
    next("")->SetText(Text("Create new chart"));
    for (int percent : {0, 37, 100, 150, -5})
        next("")->SetProgress(percent, Text("Reducing colours"));
    next("")->SetProgress(60, Text(""));
    next("No grips")->SetGripFlags(0);
    for (YStatusBar* b : bars_)
        b->Redraw();
    Pump();
    const int w = 640, h = row * (height + gap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(Pixel(frame_, x, y));
    // The progress rows 0, 37, 100, 150 and -5 percent: their first and last blocks.
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * w + x)]; };
    const int rowY = height + gap, mid = height / 2;
    constexpr COLORREF kBlock = RGB(60, 150, 60), kEmpty = RGB(255, 255, 255);
    // The block area starts at x 220. So 225 begins the second block, 400 a block at offset 180
    // that 37 per cent does not reach, and 410 the last block of a full bar, also drawn for 150.
    ytest::ExpectPixels(at, {{225, 3 * rowY + mid, kEmpty},
                             {225, 4 * rowY + mid, kBlock},
                             {400, 4 * rowY + mid, kEmpty},
                             {400, 5 * rowY + mid, kBlock},
                             {410, 6 * rowY + mid, kBlock},
                             {225, 7 * rowY + mid, kEmpty}});
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_statusbar_gallery.png", w, h,
                                  pixels));
}

} // namespace
