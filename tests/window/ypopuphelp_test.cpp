/*
 * Tests the tooltip that widgets ask for on mouse moves. The first request arms the hint, and the
 * second starts the timer or, for an immediate request at a point, shows the hint. Ticks then move
 * it with the cursor unless it has a fixed point, hide it once the cursor has left the widget, and
 * end it on the tenth. The fixture drives this with simulated mouse moves and a simulated clock,
 * so cursor position, time and message pumping together decide the outcome. Later tests cover
 * painting and release through the exit chain.
 */
#include "window/ypopuphelp.h"

#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"

#include "ywinprobe.h"

#include <vector>

namespace hl = yplat::headless;
using ywintest::WinProbe;

namespace {

constexpr int kTick = YPopupHelp::kInterval;

YStr HelpStr(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// Gives each test a top window, a widget of 120 by 30 pixels and an initialised tooltip. tip_ is
// borrowed from YPopupHelp_Get and must not be used once the exit chain has run; tests that run
// the chain ask for the tooltip again.
class Tooltip : public ywintest::YWinTest {
protected:
    void SetUp() override {
        YWinTest::SetUp();
        top_ = Top("top:");
        widget_ = Kid(top_, {20, 20, 139, 49}, "widget:");
        ASSERT_TRUE(YPopupHelp_Init());
        tip_ = YPopupHelp_Get();
        ASSERT_NE(tip_, nullptr);
        hint_ = HelpStr("Pencil");
    }

    // Pumps after advancing the clock, so that a tick that has come due is handled before the test
    // goes on.
    static void Wait(DWORD ms) {
        hl::AdvanceTime(ms);
        Pump();
    }
    // The screen point at a client point of the widget.
    YPoint OnWidget(int x, int y) const { return widget_->ClientToScreen(x, y); }
    void PointAt(YPoint p) {
        hl::MoveMouse(p.x, p.y);
        Pump();
    }
    // What the widget base does on each of two mouse moves.
    void HoverTwice(YPoint p) {
        // The second point is one pixel further right, so a hint placed by the cursor is based on
        // p.x + 1.
        PointAt(p);
        YPopupHelp_Show(widget_, hint_);
        PointAt({p.x + 1, p.y});
        YPopupHelp_Show(widget_, hint_);
    }
    bool Showing() const { return tip_->IsVisible() && hl::NativeVisible(tip_->Handle()); }
    YRect TipRect() const { return tip_->GetWindowRect(); }
    // The size the tooltip takes for a text, measured independently.
    YSize SizeFor(const YStr& text) {
        YClientDC dc(tip_);
        YTextStyle style(&dc);
        YRichText::Measure(&dc, YSubStr::Of(text), &style);
        // The box edges are inclusive, hence the + 1. The margins are 4 pixels left and right and
        // 2 above and below: a box from 0 to 39 gives a width of 40 + 8 = 48.
        return {style.box.right - style.box.left + 1 + 8, style.box.bottom - style.box.top + 1 + 4};
    }

    WinProbe* top_ = nullptr;
    WinProbe* widget_ = nullptr;
    YPopupHelp* tip_ = nullptr;
    YStr hint_;
};

TEST_F(Tooltip, BothWindowsAreHiddenQuietPopupsOfTheRegistry) {
    YPopupParent* owner = YPopupHelp_Owner();
    ASSERT_NE(owner, nullptr);
    for (YWin0* w : std::vector<YWin0*>{owner, tip_}) {
        EXPECT_EQ(w->GetKind(), YWin0::kPopup);
        EXPECT_FALSE(w->IsVisible());
        // Neither flag may be set: a hint that took the tab stop or mouse activation could draw
        // the focus away from the window being worked in.
        EXPECT_EQ(w->InputFlags() & (YWin0::kInputTabStop | YWin0::kInputMouseActivate), 0);
        EXPECT_EQ(w->Id(), 1);
        YAppRegistry* r = YWinApp_Registry();
        // Both belong in extraWindows and not in windows; the walk in the last test here depends
        // on finding them there.
        EXPECT_NE(r->extraWindows.FindNode(w), nullptr);
        EXPECT_EQ(r->windows.FindNode(w), nullptr);
    }
    EXPECT_EQ(tip_->Parent(), owner);
    EXPECT_EQ(GetWindow(tip_->Handle(), GW_OWNER), owner->Handle());
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(YWin0_Instance(), u"YWPopHelp", &wc));
    EXPECT_EQ(wc.style & (CS_DROPSHADOW | CS_SAVEBITS),
              static_cast<UINT>(CS_DROPSHADOW | CS_SAVEBITS));
    EXPECT_TRUE(tip_->StyleWord() & YWin0::kStyleScreenPopup);
    EXPECT_EQ(tip_->Timer().interval, kTick);
    EXPECT_EQ(tip_->Timer().id, 0u);
    EXPECT_EQ(tip_->Timer().owner, tip_);
    EXPECT_EQ(tip_->TickCounter(), 0);
    EXPECT_TRUE(YPopupHelp_Init()) << "a second call keeps the windows";
    EXPECT_EQ(YPopupHelp_Get(), tip_);
}

// Follows one hint through its whole life. After tick n the counter stands at n + 1, because the
// first request already set it to 1: tick 2 gives 3 and tick 9 gives 10. The tenth tick hides the
// hint and clears widget, text, counter and timer.
TEST_F(Tooltip, HintShowsOneTickAfterTheSecondMoveBelowTheCursorAndGoesOnTheTenth) {
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();
    const YPoint p = OnWidget(30, 10);
    PointAt(p);
    YPopupHelp_Show(widget_, hint_);
    EXPECT_EQ(tip_->TickCounter(), 1);
    EXPECT_FALSE(tip_->Timer().running) << "the first move only prepares";
    PointAt({p.x + 1, p.y});
    YPopupHelp_Show(widget_, hint_);
    EXPECT_TRUE(tip_->Timer().running);
    EXPECT_EQ(tip_->Widget(), widget_);
    Wait(kTick - 1);
    EXPECT_FALSE(Showing());
    Wait(1);
    ASSERT_TRUE(Showing());
    const YSize size = SizeFor(hint_);
    // The hint sits 2 pixels right of the cursor and 20 below it; the extra 1 comes from the
    // second move.
    EXPECT_EQ(TipRect().left, p.x + 1 + 2);
    EXPECT_EQ(TipRect().top, p.y + 20);
    EXPECT_EQ(tip_->GetWindowSize().width, size.width);
    EXPECT_EQ(tip_->GetWindowSize().height, size.height);
    for (int tick = 2; tick <= 9; ++tick) {
        PointAt({p.x + tick, p.y + 1});
        Wait(kTick);
        ASSERT_TRUE(Showing()) << "tick " << tick;
        EXPECT_EQ(TipRect().left, p.x + tick + 2) << "the hint follows the cursor";
        EXPECT_EQ(TipRect().top, p.y + 1 + 20);
        EXPECT_EQ(tip_->TickCounter(), tick + 1);
    }
    Wait(kTick);
    EXPECT_FALSE(Showing()) << "the tenth tick ends it although the cursor stays";
    EXPECT_EQ(tip_->Widget(), nullptr);
    EXPECT_EQ(tip_->TickCounter(), 0);
    EXPECT_FALSE(tip_->Timer().running);
    EXPECT_EQ(tip_->Text().Count(), 0);
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_EQ(GetForegroundWindow(), top_->Handle());
}

TEST_F(Tooltip, LeavingTheWidgetHidesTheHintOnTheNextTick) {
    HoverTwice(OnWidget(10, 10));
    Wait(kTick);
    ASSERT_TRUE(Showing());
    const YRect r = widget_->GetWindowRect();
    PointAt({r.right, r.bottom}); // the last pixel is still inside
    Wait(kTick);
    EXPECT_TRUE(Showing());
    PointAt({r.right + 1, r.bottom});
    Wait(kTick);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(tip_->Widget(), nullptr);
}

TEST_F(Tooltip, ClicksOnTheHintNeitherActivateNorFocusIt) {
    widget_->SetFocus();
    const HWND focus = GetFocus();
    ASSERT_EQ(focus, widget_->Handle());
    const YPoint p = OnWidget(40, 10);
    PointAt(p);
    YPopupHelp_ShowAt(widget_, hint_, YPopupHelp::kTopLeft, true, p.x - 20, p.y + 5);
    YPopupHelp_ShowAt(widget_, hint_, YPopupHelp::kTopLeft, true, p.x - 20, p.y + 5);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(SendMessageW(tip_->Handle(), WM_MOUSEACTIVATE,
                           reinterpret_cast<WPARAM>(tip_->Handle()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    const YRect r = TipRect();
    // The clock has not moved since the hint appeared, so no tick can end it here. What is left to
    // check is that the click itself does not.
    hl::Click(r.left + 2, r.top + 2);
    Pump();
    hl::MoveMouse(p.x, p.y);
    Pump();
    EXPECT_EQ(GetActiveWindow(), top_->Handle());
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_TRUE(Showing());
}

TEST_F(Tooltip, ShowAtImmediatelyPlacesTheAlignedCornerOnThePoint) {
    struct Case {
        int alignment;
        bool rightEdge;  // the point is the window's right edge plus one
        bool bottomEdge; // the point is the window's bottom edge plus one
    };
    // The alignment is made of two bits: 1 puts the right edge at the point and 2 the bottom edge,
    // so 3 does both. Edges are inclusive and the point lies just past them: at x = 400 the hint's
    // last column is 399.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    const YPoint p = OnWidget(50, 15);
    PointAt(p);
    for (const Case& c : cases) {
        YPopupHelp_Hide();
        YPopupHelp_ShowAt(widget_, hint_, c.alignment, true, 400, 300);
        YPopupHelp_ShowAt(widget_, hint_, c.alignment, true, 400, 300);
        ASSERT_TRUE(Showing()) << c.alignment;
        EXPECT_FALSE(tip_->Pending());
        const YRect r = TipRect();
        EXPECT_EQ(c.rightEdge ? r.right + 1 : r.left, 400) << c.alignment;
        EXPECT_EQ(c.bottomEdge ? r.bottom + 1 : r.top, 300) << c.alignment;
        EXPECT_EQ(tip_->GetAlignment(), c.alignment);
    }
}

TEST_F(Tooltip, ImmediateHintStaysPutAndStillEndsOnTheTenthTick) {
    const YPoint p = OnWidget(50, 15);
    PointAt(p);
    YPopupHelp_ShowAt(widget_, hint_, YPopupHelp::kBottomLeft, true, 300, 250);
    EXPECT_FALSE(Showing()) << "the first call prepares, as for a hint at the cursor";
    YPopupHelp_ShowAt(widget_, hint_, YPopupHelp::kBottomLeft, true, 300, 250);
    ASSERT_TRUE(Showing());
    const YRect placed = TipRect();
    // The cursor moves but stays on the widget. That would shift a hint that follows it; this one
    // keeps its place while its ticks still count.
    for (int tick = 1; tick <= 9; ++tick) {
        PointAt({p.x + tick, p.y});
        Wait(kTick);
        ASSERT_TRUE(Showing()) << tick;
        EXPECT_EQ(TipRect().left, placed.left);
        EXPECT_EQ(TipRect().top, placed.top);
    }
    Wait(kTick);
    EXPECT_FALSE(Showing());
}

TEST_F(Tooltip, ShowAtLaterShowsAtTheStoredPointOnTheFirstTick) {
    const YPoint p = OnWidget(50, 15);
    PointAt(p);
    YPopupHelp_ShowAt(widget_, hint_, YPopupHelp::kTopRight, false, 350, 260);
    YPopupHelp_ShowAt(widget_, hint_, YPopupHelp::kTopRight, false, 350, 260);
    EXPECT_TRUE(tip_->UsesExplicitPosition());
    EXPECT_TRUE(tip_->Pending());
    EXPECT_FALSE(Showing());
    Wait(kTick);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(TipRect().right + 1, 350);
    EXPECT_EQ(TipRect().top, 260);
    PointAt({p.x + 5, p.y + 3});
    Wait(kTick);
    EXPECT_EQ(TipRect().right + 1, 350) << "an explicit position does not follow the cursor";
}

TEST_F(Tooltip, HintsNearTheEdgesAreMovedIntoTheWorkArea) {
    // Work area 1280 x 984 below a 40-pixel task bar.
    WinProbe* corner = Top("corner:", {1000, 800, 1279, 1023});
    // The cursor points below must lie on this widget, since a tick with the cursor elsewhere
    // would hide the hint.
    WinProbe* near = Kid(corner, {0, 0, 279, 223}, "near:");
    struct Case {
        YPoint cursor;
        bool clampX;
        bool clampY;
    };
    // The unclamped place is cursor + 2 across and + 20 down. From x = 1275 that is 1277, which
    // leaves three columns up to 1279, so the hint is pushed left until it ends there. From y =
    // 975 it would start at 995, past the last row, 983.
    const Case cases[] = {
        {{1100, 850}, false, false},
        {{1275, 850}, true, false},
        {{1100, 975}, false, true},
        {{1278, 1010}, true, true},
    };
    const YSize size = SizeFor(hint_);
    for (const Case& c : cases) {
        YPopupHelp_Hide();
        PointAt(c.cursor);
        YPopupHelp_Show(near, hint_);
        YPopupHelp_Show(near, hint_);
        Wait(kTick);
        ASSERT_TRUE(Showing()) << c.cursor.x << "," << c.cursor.y;
        const YRect r = TipRect();
        EXPECT_EQ(r.left, c.clampX ? 1280 - size.width : c.cursor.x + 2) << c.cursor.x;
        EXPECT_EQ(r.top, c.clampY ? 984 - size.height : c.cursor.y + 20) << c.cursor.y;
        EXPECT_LE(r.right, 1279);
        EXPECT_LE(r.bottom, 983);
    }
    YPopupHelp_Hide();
}

TEST_F(Tooltip, ANewTextForTheSameWidgetRearmsWithItsOwnSize) {
    HoverTwice(OnWidget(10, 10));
    Wait(kTick);
    ASSERT_TRUE(Showing());
    const int before = tip_->GetWindowSize().width;
    const YStr longer = HelpStr("Pencil: draws one stitch at a time");
    YPopupHelp_Show(widget_, longer);
    // A new text for the widget already showing sets the counter back to 1, yet one call and one
    // tick are enough to bring it up again.
    EXPECT_FALSE(Showing()) << "re-armed: hidden until the next tick";
    EXPECT_EQ(tip_->TickCounter(), 1);
    EXPECT_TRUE(YStr::Equals(tip_->Text(), longer));
    Wait(kTick);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(tip_->GetWindowSize().width, SizeFor(longer).width);
    EXPECT_GT(tip_->GetWindowSize().width, before);

    // At a position a changed text shows at once.
    const YStr third = HelpStr("Eraser");
    YPopupHelp_ShowAt(widget_, third, YPopupHelp::kTopLeft, false, 200, 200);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(TipRect().left, 200);
    EXPECT_TRUE(YStr::Equals(tip_->Text(), third));
}

TEST_F(Tooltip, SameTextWhileShowingAndOtherWidgetsChangeNothing) {
    HoverTwice(OnWidget(10, 10));
    Wait(kTick);
    WinProbe* other = Kid(top_, {200, 20, 259, 49}, "other:");
    const int ticks = tip_->TickCounter();
    YPopupHelp_Show(widget_, hint_);
    // The first widget keeps the tooltip while its hint is up, so a request from another widget is
    // ignored.
    YPopupHelp_Show(other, HelpStr("Other"));
    EXPECT_EQ(tip_->TickCounter(), ticks);
    EXPECT_EQ(tip_->Widget(), widget_);
    EXPECT_TRUE(Showing());
}

TEST_F(Tooltip, EmptyTextsMissingWidgetsAndAMissingTooltipArmNothing) {
    YPopupHelp_Show(widget_, YStr());
    YPopupHelp_Show(nullptr, hint_);
    YPopupHelp_ShowAt(widget_, YStr(), 0, true, 10, 10);
    EXPECT_EQ(tip_->TickCounter(), 0);
    // Running the chain removes the tooltip. The plain calls must then do nothing, while the
    // InitAndShowAt call makes a new one.
    YAtExitChain_Run();
    ASSERT_EQ(YPopupHelp_Get(), nullptr);
    YPopupHelp_Show(widget_, hint_);
    YPopupHelp_ShowAt(widget_, hint_, 0, true, 10, 10);
    YPopupHelp_Hide();
    Wait(kTick);
    YPopupHelp_InitAndShowAt(widget_, hint_, 0, true, 10, 10);
    ASSERT_NE(YPopupHelp_Get(), nullptr) << "the combined call makes the tooltip";
    EXPECT_EQ(YPopupHelp_Get()->TickCounter(), 1);
}

TEST_F(Tooltip, InitAndHideLetsTheNextShowAtArmAtOnce) {
    YPopupHelp_InitAndHide();
    EXPECT_EQ(tip_->TickCounter(), 0) << "nothing armed: the counter stays";
    HoverTwice(OnWidget(10, 10));
    Wait(kTick);
    ASSERT_TRUE(Showing());
    YPopupHelp_InitAndHide();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(tip_->Widget(), nullptr);
    // Hiding an armed hint this way leaves the counter at 1, the value a first request leaves
    // behind. The single call below therefore counts as the second and shows the hint at once.
    EXPECT_EQ(tip_->TickCounter(), 1);
    YPopupHelp_InitAndShowAt(widget_, hint_, YPopupHelp::kTopLeft, true, 150, 160);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(TipRect().left, 150);
}

TEST_F(Tooltip, AWidgetDeletedWhileArmedHidesTheHint) {
    WinProbe* doomed = new WinProbe(&log_, "doomed:");
    doomed->SetKind(YWin0::kChild);
    doomed->SetStyleBits(YWin0::kStyleVisible, true);
    ASSERT_TRUE(doomed->Create({200, 60, 299, 99}, top_, 0));
    const YPoint p = doomed->ClientToScreen(5, 5);
    PointAt(p);
    YPopupHelp_Show(doomed, hint_);
    YPopupHelp_Show(doomed, hint_);
    Wait(kTick);
    ASSERT_TRUE(Showing());
    // The tooltip was armed for this widget. The next tick must notice that it is gone, although
    // the cursor has not moved.
    delete doomed;
    Wait(kTick);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(tip_->Widget(), nullptr);
}

TEST_F(Tooltip, PaintsTheFaceOutlineAndBlackTextInside) {
    YPopupHelp_ShowAt(widget_, HelpStr("WWW"), 0, true, 300, 300);
    YPopupHelp_ShowAt(widget_, HelpStr("WWW"), 0, true, 300, 300);
    ASSERT_TRUE(Showing());
    Pump();
    const YSize size = tip_->GetWindowSize();
    const HWND h = tip_->Handle();
    const COLORREF face = YUIColors_Color(YPopupHelp::kFaceColor);
    const COLORREF outline = YUIColors_Color(YPopupHelp::kOutlineColor);
    ASSERT_NE(face, outline);
    EXPECT_EQ(hl::ReadPixel(h, 0, 0), outline);
    EXPECT_EQ(hl::ReadPixel(h, size.width - 1, size.height - 1), outline);
    EXPECT_EQ(hl::ReadPixel(h, size.width / 2, 0), outline);
    EXPECT_EQ(hl::ReadPixel(h, 1, 1), face);
    EXPECT_EQ(hl::ReadPixel(h, size.width - 2, size.height - 2), face);
    // The text, drawn on its own with its line two pixels below the top edge
    // and four right of the left edge, gives the same pixels.
    YClientDC screen(tip_);
    YBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatible(&screen, size.width, size.height));
    YMemDC reference(&screen);
    reference.Select(bitmap);
    YBrush faceBrush(face);
    // The fill below names no brush, so the face brush has to be selected first.
    reference.Select(faceBrush);
    YDC_FillRect(&reference, {0, 0, size.width - 1, size.height - 1});
    SetTextColor(reference.Handle(), RGB(0, 0, 0));
    SetBkMode(reference.Handle(), TRANSPARENT);
    YTextStyle style(&reference);
    YRichText::Measure(&reference, YSubStr::Of(tip_->Text()), &style);
    // Subtracting box.top puts the top of the measured box on row 2 whatever its offset: with
    // box.top = -12 the text is drawn at y = 14.
    YRichText::DrawRuns(&reference, 4, 2 - style.box.top, YSubStr::Of(tip_->Text()), &style, true);
    int text = 0;
    int differ = 0;
    // The loops leave out the one-pixel outline, which the reference does not have.
    for (int y = 1; y < size.height - 1; ++y) {
        for (int x = 1; x < size.width - 1; ++x) {
            const COLORREF want = GetPixel(reference.Handle(), x, y);
            text += want != face;
            differ += hl::ReadPixel(h, x, y) != want;
        }
    }
    // Without this, two blank faces would also count as equal.
    EXPECT_GT(text, 20) << "the text is drawn";
    EXPECT_EQ(differ, 0);
}

bool priorReleaseSawTooltip = false;
YAtExitLink priorLink;
bool PriorRelease() {
    // Leave is called just when Enter reported the link as registered, which keeps the two paired.
    const bool registered = priorLink.Enter();
    priorReleaseSawTooltip = YPopupHelp_Get() != nullptr;
    if (registered) priorLink.Leave();
    return true;
}

TEST_F(Tooltip, TheAtExitChainReleasesEarlierResourcesFirstThenBothWindows) {
    // SetUp has already made a tooltip. Running the chain first removes it, so that PriorRelease
    // is registered before the new tooltip and counts as the earlier resource.
    YAtExitChain_Run();
    priorLink.Register(PriorRelease);
    ASSERT_TRUE(YPopupHelp_Init());
    const HWND tipHandle = YPopupHelp_Get()->Handle();
    const HWND ownerHandle = YPopupHelp_Owner()->Handle();
    priorReleaseSawTooltip = false;
    YAtExitChain_Run();
    EXPECT_TRUE(priorReleaseSawTooltip);
    EXPECT_EQ(YPopupHelp_Get(), nullptr);
    EXPECT_EQ(YPopupHelp_Owner(), nullptr);
    EXPECT_FALSE(IsWindow(tipHandle));
    EXPECT_FALSE(IsWindow(ownerHandle));
    EXPECT_EQ(YWinApp_Registry()->extraWindows.GetHead(), nullptr);
    ASSERT_TRUE(YPopupHelp_Init()) << "a new tooltip after the release";
    EXPECT_NE(YPopupHelp_Get(), nullptr);
}

TEST_F(Tooltip, HandlesDestroyedByTheMainLoopLeaveTheObjectsToTheChain) {
    const YAppRegistry* r = YWinApp_Registry();
    const HWND tipHandle = tip_->Handle();
    // The walk reads n->next after DestroyWindow, so losing the handle must leave the window
    // object and its list node in place; the chain releases them later.
    for (YListNode* n = r->extraWindows.GetHead(); n; n = n->next)
        DestroyWindow(static_cast<YWin0*>(n->item)->Handle());
    EXPECT_FALSE(IsWindow(tipHandle));
    EXPECT_EQ(tip_->Handle(), nullptr);
    // The tooltip object exists but has no native window now. Requests, ticks and the release must
    // all cope with that.
    YPopupHelp_Show(widget_, hint_);
    YPopupHelp_Show(widget_, hint_);
    Wait(kTick);
    YAtExitChain_Run();
    EXPECT_EQ(YPopupHelp_Get(), nullptr);
}

} // namespace
