// The caption's buttons: every point of the bar answers the hit test as it is
// painted, a press on a button acts when let go over it, and the rest of the
// bar, from its first pixels, moves the window.
#include "tests/platform/wm_fixture.h"

#include <map>
#include <set>
#include <string>

using namespace wmtest;
namespace hl = yplat::headless;

namespace {

// Judges by colour alone, so it can tell a button from the bar just as long as the caption colour,
// here kActiveCaption, is none of these five.
bool IsButtonPixel(COLORREF c) {
    // Face, highlight, dark shadow, shadow and glyph.
    for (COLORREF b : {RGB(240, 240, 240), RGB(255, 255, 255), RGB(105, 105, 105),
                       RGB(160, 160, 160), RGB(0, 0, 0)})
        if (c == b) return true;
    return false;
}

class CaptionTest : public WmTest {
protected:
    // frame is the width of the left border and bottom the row where the client area starts, so
    // the caption's rows end just above bottom.
    struct Band {
        RECT window{};
        LONG frame = 0, bottom = 0; // the caption band, window coordinates
    };
    // Both values are the client area's origin on screen less the window's corner. With the window
    // at 100,100 and the client origin at 104,123, frame is 4 and bottom 23. A menu bar would be
    // counted into bottom, so this suits windows without one.
    static Band BandOf(HWND h) {
        Band b;
        GetWindowRect(h, &b.window);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        b.frame = origin.x - b.window.left;
        b.bottom = origin.y - b.window.top;
        return b;
    }
    // WM_NCHITTEST carries screen coordinates, so the window's corner is added: point 10,5 of a
    // window at 100,100 is sent as 110,105.
    static LRESULT HitAt(HWND h, const Band& b, LONG x, LONG y) {
        return SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(b.window.left + x, b.window.top + y));
    }
    // The bounds of the points of the caption band that answer each hit code;
    // each point is checked against its pixel on the way.
    static std::map<LRESULT, RECT> ScanBand(HWND h, COLORREF caption) {
        const Band b = BandOf(h);
        std::map<LRESULT, RECT> found;
        int wrong = 0;
        std::string first;
        // The scan covers the SM_CYCAPTION rows above the client area and leaves out the side
        // borders, taking the right one to be as wide as the left.
        const LONG top = b.bottom - GetSystemMetrics(SM_CYCAPTION);
        for (LONG y = top; y < b.bottom; ++y)
            for (LONG x = b.frame; x < b.window.right - b.window.left - b.frame; ++x) {
                const LRESULT hit = HitAt(h, b, x, y);
                const COLORREF pixel = hl::ReadPixel(h, x, y, true);
                // A caption hit must lie on exactly the caption colour, a hit of another code on a
                // button colour. Mismatches are counted and the first is kept, so a broken bar
                // gives one failure message instead of one per pixel.
                if (hit == HTCAPTION ? pixel != caption : !IsButtonPixel(pixel)) {
                    if (wrong++ == 0)
                        first = "hit " + std::to_string(hit) + " at " + std::to_string(x) + "," +
                                std::to_string(y) + " over " + std::to_string(pixel);
                }
                // The first point of a code starts a one-pixel rectangle and later ones widen it;
                // right and bottom are exclusive. The top needs no update because rows are scanned
                // downwards. Points 5,4 and then 3,5 give {3, 4, 6, 6}. The result is a bounding
                // box, so the one for HTCAPTION may also cover pixels that belong to buttons.
                auto [it, fresh] = found.try_emplace(hit, RECT{x, y, x + 1, y + 1});
                if (!fresh) {
                    it->second.left = std::min(it->second.left, x);
                    it->second.right = std::max(it->second.right, x + 1);
                    it->second.bottom = std::max(it->second.bottom, y + 1);
                }
            }
        EXPECT_EQ(wrong, 0) << "points that answer other than they show, the first " << first;
        return found;
    }
    static POINT ScreenCentre(HWND h, const RECT& r) {
        RECT w{};
        GetWindowRect(h, &w);
        return {w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2};
    }
    void Press(POINT at, POINT release) {
        hl::MoveMouse(at.x, at.y);
        hl::PressButton();
        hl::MoveMouse(release.x, release.y);
        hl::ReleaseButton();
        hl::PumpMessages();
    }
};

constexpr COLORREF kActiveCaption = RGB(153, 180, 209);

// The order matters: a destroyed handle has no state to ask for, and a minimised window is named
// as such before its zoomed state is compared with the one it started in.
std::string Outcome(HWND h, bool wasMaximised) {
    if (!IsWindow(h)) return "closed";
    if (IsIconic(h)) return "minimised";
    if (IsZoomed(h) != wasMaximised) return wasMaximised ? "restored" : "maximised";
    return "as it was";
}

TEST_F(CaptionTest, EveryPointOfTheBarAnswersAsItIsPainted) {
    struct Case {
        const char* name;
        DWORD style;
        int show;
        // Handed to SetDesktopRestoresMinimized before the window is made; with false the minimise
        // button is expected to be missing.
        bool desktopGivesBack;
        std::set<LRESULT> buttons;
    };
    const DWORD popup = WS_POPUP | WS_CLIPCHILDREN;
    const Case cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, SW_SHOW, true, {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}},
        {"no desktop to give it back", WS_OVERLAPPEDWINDOW, SW_SHOW, false, {HTCLOSE, HTMAXBUTTON}},
        {"maximised",
         WS_OVERLAPPEDWINDOW,
         SW_SHOWMAXIMIZED,
         true,
         {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}},
        {"close alone", popup | WS_CAPTION | WS_SYSMENU, SW_SHOW, true, {HTCLOSE}},
        {"no system menu", popup | WS_CAPTION, SW_SHOW, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::SetDesktopRestoresMinimized(c.desktopGivesBack);
        HWND top = TopLevel("top", {100, 100, 500, 300}, c.style);
        ShowWindow(top, c.show);
        hl::PumpMessages();
        // The scan compares with the active caption colour, so the window has to be the active one
        // by now.
        std::map<LRESULT, RECT> found = ScanBand(top, kActiveCaption);
        EXPECT_GT(found.count(HTCAPTION), 0u);
        std::set<LRESULT> buttons;
        for (const auto& [hit, bounds] : found) {
            if (hit == HTCAPTION) continue;
            buttons.insert(hit);
            EXPECT_GE(bounds.right - bounds.left, 12) << hit;
            EXPECT_GE(bounds.bottom - bounds.top, 12) << hit;
        }
        EXPECT_EQ(buttons, c.buttons);
        DestroyWindow(top);
    }
}

// Pressed and let go over the same button: its command; let go elsewhere: nothing.
TEST_F(CaptionTest, AButtonActsWhenLetGoOverIt) {
    struct Case {
        const char* name;
        int show;
        LRESULT pressed, released; // HTCAPTION: the bar's middle
        const char* outcome;       // "closed", "maximised", "restored", "minimised", "as it was"
    };
    const Case cases[] = {
        {"close", SW_SHOW, HTCLOSE, HTCLOSE, "closed"},
        {"maximise", SW_SHOW, HTMAXBUTTON, HTMAXBUTTON, "maximised"},
        {"restore", SW_SHOWMAXIMIZED, HTMAXBUTTON, HTMAXBUTTON, "restored"},
        {"minimise", SW_SHOW, HTMINBUTTON, HTMINBUTTON, "minimised"},
        {"close let go on the bar", SW_SHOW, HTCLOSE, HTCAPTION, "as it was"},
        {"maximise let go on close", SW_SHOW, HTMAXBUTTON, HTCLOSE, "as it was"},
        {"minimise let go on maximise", SW_SHOW, HTMINBUTTON, HTMAXBUTTON, "as it was"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = TopLevel("top", {100, 100, 500, 300});
        ShowWindow(top, c.show);
        hl::PumpMessages();
        const RECT before = [&] {
            RECT r{};
            GetWindowRect(top, &r);
            return r;
        }();
        std::map<LRESULT, RECT> found = ScanBand(top, kActiveCaption);
        // Stops here if the button was not found, since found[] below would quietly add an empty
        // rectangle and the press would land on the window's corner.
        ASSERT_EQ(found.count(c.pressed), 1u);
        // The bar's first 40 pixels stand in for the whole, which puts the release 20 pixels from
        // its left end. The centre of the full bounds is not certain to be clear of the buttons.
        const RECT bar{found[HTCAPTION].left, found[HTCAPTION].top, found[HTCAPTION].left + 40,
                       found[HTCAPTION].bottom};
        const RECT& release = c.released == HTCAPTION ? bar : found[c.released];
        ClearLog();
        Press(ScreenCentre(top, found[c.pressed]), ScreenCentre(top, release));
        const std::string outcome = Outcome(top, c.show == SW_SHOWMAXIMIZED);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(GetCapture(), nullptr);
        if (std::string(c.outcome) == "as it was") {
            RECT after{};
            GetWindowRect(top, &after);
            EXPECT_TRUE(after == before) << "moved by a press on a button";
            EXPECT_TRUE(Recorder::Get().Of(WM_SYSCOMMAND).empty());
        }
        if (IsWindow(top)) DestroyWindow(top);
    }
}

// While held, the button shows pressed over it and raised beside it.
TEST_F(CaptionTest, AHeldButtonShowsPressedWhileThePointerIsOverIt) {
    HWND top = TopLevel("top", {100, 100, 500, 300});
    ShowWindow(top, SW_SHOW);
    hl::PumpMessages();
    const RECT close = ScanBand(top, kActiveCaption)[HTCLOSE];
    const POINT centre = ScreenCentre(top, close);
    std::vector<COLORREF> corner;
    int ticks = 0;
    // The timer lets the test act while the button is held. The first tick reads the corner with
    // the pointer over the button, then moves it 60 pixels left; the second reads the corner
    // again, stops the timer and lets go there, which ends the hold without closing the window.
    On(top, WM_TIMER, [&](HWND h, UINT, WPARAM, LPARAM, bool*) {
        corner.push_back(hl::ReadPixel(h, close.left, close.top, true));
        if (++ticks == 1) hl::MoveMouse(centre.x - 60, centre.y);
        if (ticks == 2) {
            KillTimer(h, 1);
            hl::ReleaseButton();
        }
        return LRESULT{0};
    });
    SetTimer(top, 1, 10, nullptr);
    hl::MoveMouse(centre.x, centre.y);
    hl::PressButton();
    hl::PumpMessages();
    // Dark shadow in the top left corner means pressed, highlight means raised.
    EXPECT_EQ(corner, (std::vector<COLORREF>{RGB(105, 105, 105), RGB(255, 255, 255)}));
    EXPECT_TRUE(IsWindow(top)) << "let go beside the button";
}

// Without a desktop to give a minimised window back, the command leaves the window as it is.
TEST_F(CaptionTest, MinimisingWaitsForADesktopThatGivesTheWindowBack) {
    for (const bool givesBack : {false, true}) {
        SCOPED_TRACE(givesBack);
        hl::SetDesktopRestoresMinimized(givesBack);
        HWND top = TopLevel("top", {100, 100, 500, 300});
        ShowWindow(top, SW_SHOW);
        SendMessageW(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_EQ(IsIconic(top) != 0, givesBack);
        DestroyWindow(top);
    }
}

// From the bar's first pixels to its last before the buttons, a drag moves the window.
TEST_F(CaptionTest, TheWholeBarBesideTheButtonsMovesTheWindow) {
    // A throwaway window is measured first; the drags then start on fresh ones at the same place
    // and size, so the positions found still hold.
    HWND probe = TopLevel("probe", {100, 100, 500, 300});
    ShowWindow(probe, SW_SHOW);
    hl::PumpMessages();
    const std::map<LRESULT, RECT> found = ScanBand(probe, kActiveCaption);
    const RECT bar = found.at(HTCAPTION);
    const LONG lastBeforeButtons = found.at(HTMINBUTTON).left - 1;
    DestroyWindow(probe);
    for (const LONG x : {bar.left, bar.left + 1, bar.left + 12, bar.left + 24, lastBeforeButtons}) {
        SCOPED_TRACE(x);
        HWND top = TopLevel("top", {100, 100, 500, 300});
        ShowWindow(top, SW_SHOW);
        hl::PumpMessages();
        // The window stands at 100,100, so adding 100 turns window into screen coordinates. The
        // pointer travels 70 pixels right and from row bar.top + 2 down to bar.top + 42; the
        // window must follow by that total of 70,40 and end at 170,140 with its size kept.
        hl::MoveMouse(100 + x, 100 + bar.top + 2);
        hl::PressButton();
        hl::MoveMouse(100 + x + 30, 100 + bar.top + 12);
        hl::MoveMouse(100 + x + 70, 100 + bar.top + 42);
        hl::ReleaseButton();
        hl::PumpMessages();
        RECT r{};
        GetWindowRect(top, &r);
        EXPECT_TRUE((r == RECT{170, 140, 570, 340})) << r.left << "," << r.top;
        DestroyWindow(top);
    }
}

// A desktop that moves windows gets a move once the pointer leaves the drag
// rectangle with the button held: a click on the bar asks for none, as the
// desktop would take the release that has passed for one still to come.
TEST_F(CaptionTest, TheDesktopGetsAMoveOnlyOnceTheBarIsDragged) {
    struct Case {
        const char* name;
        POINT by; // the pointer's travel before the release
        bool handed;
    };
    const Case cases[] = {
        {"click", {0, 0}, false},
        {"inside the drag rectangle", {2, -2}, false},
        {"drag", {30, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::SetDesktopMovesWindows(true);
        HWND top = TopLevel("top", {100, 100, 500, 300});
        ShowWindow(top, SW_SHOW);
        hl::PumpMessages();
        const RECT bar = ScanBand(top, kActiveCaption).at(HTCAPTION);
        const POINT at{100 + bar.left + 24, 100 + (bar.top + bar.bottom) / 2};
        // The list may already hold moves from earlier cases, so the test looks at how many this
        // press adds.
        const size_t before = hl::DesktopMovesTaken().size();
        Press(at, {at.x + c.by.x, at.y + c.by.y});
        const std::vector<POINT> taken = hl::DesktopMovesTaken();
        ASSERT_EQ(taken.size() - before, c.handed ? 1u : 0u);
        if (c.handed) {
            // The desktop must be told where the button went down, not where the pointer was when
            // it left the drag rectangle.
            EXPECT_TRUE(taken.back().x == at.x && taken.back().y == at.y) << "from the press";
        }
        RECT r{};
        GetWindowRect(top, &r);
        // Even when the move is handed over, the program must not shift the window itself, so its
        // place is the same in all three cases.
        EXPECT_TRUE((r == RECT{100, 100, 500, 300})) << r.left << "," << r.top;
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(top);
    }
}

} // namespace
