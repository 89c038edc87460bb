// The title bars of the main window and the preview as a desktop user clicks
// them, with no window manager and under openbox: each button drawn does what
// it shows (minimise only where a window manager gives the window back),
// nothing acts where nothing is drawn, and the bar from the title's first
// pixels moves the window. The main window comes back from the preview
// maximised or restored as it was when the preview opened.
#include "e2e_chart_layout.h"
#include "e2e_desktop.h"

#include "platform/screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace e2e_titlebar {
namespace {

using namespace e2e;

// The active caption's colour, the buttons' face, and a row through the buttons.
constexpr std::uint32_t kCaption = 0x99B4D1, kButtonFace = 0xF0F0F0;
constexpr int kButtonRow = 15;
// Points of the bar left of the buttons: the title's first pixels and the middle.
constexpr int kBarPoints[] = {5, 24, 300};

// A button drawn on the bar, in window columns [left, right).
struct Drawn {
    int left = 0, right = 0;
    int Centre() const { return (left + right) / 2; }
};

// The window's bar as the screen shows it (the part on the screen of a
// maximised window's); `at` gives the window column and row of its first pixel.
Shot BarShot(const std::string& window) {
    const Geometry g = WindowGeometry(window), screen = Screen();
    Shot shot;
    shot.at = {std::max(-g.x, 0), std::max(-g.y, 0), 0, 30};
    shot.at.width = std::min(g.x + g.width, screen.width) - std::max(g.x, 0);
    const RECT r{g.x + shot.at.x, g.y + shot.at.y, g.x + shot.at.x + shot.at.width,
                 g.y + shot.at.y + shot.at.height};
    if (shot.at.width <= 0 || !yplat::ReadScreenPixels(r, &shot.pixels)) shot.pixels.clear();
    return shot;
}

// The buttons on the bar, left to right in window columns: runs across the
// button row of at least 15 pixels none of which is the caption's colour, and
// 6 of them the buttons' face (the title's letters have none).
std::vector<Drawn> Buttons(const Shot& bar) {
    std::vector<Drawn> found;
    if (bar.pixels.empty()) return found;
    int start = -1, face = 0;
    for (int x = 0; x <= bar.at.width; ++x) {
        const std::uint32_t pixel = x == bar.at.width ? kCaption : bar.At(x, kButtonRow - bar.at.y);
        if (pixel != kCaption && start < 0) start = x;
        face += pixel == kButtonFace;
        if (pixel == kCaption) {
            if (start >= 0 && x - start >= 15 && face >= 6)
                found.push_back({bar.at.x + start, bar.at.x + x});
            start = -1;
            face = 0;
        }
    }
    return found;
}

// The buttons end at the bar's right end, a few pixels of frame from the
// window's edge: a bar the window has not yet painted at a new size shows
// them where they were.
bool AtTheRightEnd(const Shot& bar, const std::vector<Drawn>& drawn) {
    return !drawn.empty() && drawn.back().right >= bar.at.x + bar.at.width - 12;
}

bool Viewable(const std::string& window) {
    return RunShell("xwininfo -id " + window + " 2>/dev/null").output.find("IsViewable") !=
           std::string::npos;
}

bool Iconic(const std::string& window) {
    return Property(window, "WM_STATE").find("Iconic") != std::string::npos;
}

class E2eTitleBar : public DesktopProgramTest {
protected:
    E2eTitleBar() : DesktopProgramTest("e2e-titlebar") {}

    // The bar's buttons once the screen shows them the same twice, at the bar's right end.
    std::vector<Drawn> ShownButtons(const std::string& window, const std::string& shotName) {
        Shot last = BarShot(window);
        for (int i = 0; i < kWaitMs / 100; ++i) {
            Pause(100);
            Shot next = BarShot(window);
            const bool same =
                next.pixels == last.pixels && next.at.x == last.at.x && next.at.y == last.at.y;
            last = std::move(next);
            if (same && AtTheRightEnd(last, Buttons(last))) break;
        }
        const std::vector<Drawn> drawn = Buttons(last);
        if (!last.pixels.empty()) SaveShot(last, shotName);
        return drawn;
    }
    // The buttons expected: close and maximise, and minimise under a window manager.
    size_t ButtonsExpected() const { return Managed() ? 3u : 2u; }

    // A click at each point of the bar beside the buttons: the window stays
    // where and as it is, shown.
    void ClickTheBarBesideTheButtons(const std::string& window, const std::vector<Drawn>& drawn) {
        std::vector<int> points(std::begin(kBarPoints), std::end(kBarPoints));
        // Left of the first button (where minimise shows under a window
        // manager, when none runs), and the gap between two buttons.
        const Drawn& first = drawn.front();
        points.push_back(first.left - 2 - (first.right - first.left) / 2);
        points.push_back(first.right);
        const Geometry before = WindowGeometry(window);
        for (const int x : points) {
            SCOPED_TRACE("x " + std::to_string(x));
            ClickAt(window, x, kButtonRow);
            // Beyond the double-click time.
            Pause(600);
            const Geometry after = WindowGeometry(window);
            EXPECT_TRUE(after.x == before.x && after.y == before.y && after.width == before.width &&
                        after.height == before.height)
                << after.x << "," << after.y << " " << after.width << "x" << after.height;
            EXPECT_TRUE(Viewable(window));
            EXPECT_FALSE(Iconic(window));
            EXPECT_TRUE(program_->Running());
        }
    }
    // Ctrl+N opens the new-chart dialog over the window: it takes keys.
    void ExpectKeysArrive(const std::string& window) {
        const size_t seen = program_->PresentedWindows().size();
        PressKeys(window, "ctrl+n");
        const std::string dialog = program_->WaitForWindow("Tandrel", kWaitMs, seen).window;
        ASSERT_FALSE(dialog.empty()) << "the window took no key";
        PressKeys(dialog, "Escape");
        EXPECT_TRUE(WaitForWindowGone(dialog, kWaitMs));
    }
    // A new chart of the dialog's first size.
    void NewChart(const std::string& main) {
        const size_t seen = program_->PresentedWindows().size();
        PressKeys(main, "ctrl+n");
        const std::string dialog = program_->WaitForWindow("Tandrel", kWaitMs, seen).window;
        ASSERT_FALSE(dialog.empty()) << "no new-chart dialog";
        ClickAt(dialog, layout::kNewOk.x, layout::kNewOk.y);
        ASSERT_TRUE(WaitForWindowGone(dialog, kWaitMs));
    }
    std::string OpenPreview(const std::string& main) {
        const size_t seen = program_->PresentedWindows().size();
        PressKeys(main, "ctrl+p");
        const std::string preview =
            program_->WaitForWindow("Tandrel: Print Preview", kWaitMs, seen).window;
        EXPECT_FALSE(preview.empty()) << "no preview";
        return preview;
    }
    // Back from the preview by Esc: the main window shows again where the preview was.
    void Back(const std::string& preview, const std::string& main) {
        PressKeys(preview, "Escape");
        EXPECT_TRUE(WaitForWindowGone(preview, kWaitMs));
        for (int i = 0; i < kWaitMs / 50 && !Viewable(main); ++i)
            Pause(50);
        EXPECT_TRUE(Viewable(main));
    }
    // The program started again, at its saved place.
    std::string Restart() {
        program_->Start({"-Leng"});
        const std::string main = program_->WaitForWindow("Tandrel", kWaitMs).window;
        EXPECT_FALSE(main.empty()) << "no main window presented";
        return main;
    }
    // The window's geometry once it holds still for a moment.
    static Geometry SettledGeometry(const std::string& window) {
        Geometry last = WindowGeometry(window);
        for (int i = 0; i < 50; ++i) {
            Pause(200);
            const Geometry g = WindowGeometry(window);
            if (g.x == last.x && g.y == last.y && g.width == last.width && g.height == last.height)
                break;
            last = g;
        }
        return last;
    }
    bool Maximised(const std::string& window) {
        const Geometry g = WindowGeometry(window), screen = Screen();
        return g.x <= 0 && g.y <= 0 && g.x + g.width >= screen.width &&
               g.y + g.height >= screen.height;
    }
};

TEST_P(E2eTitleBar, EachPartOfTheMainWindowsBarDoesWhatItShows) {
    const std::string main = StartMain();
    ASSERT_FALSE(main.empty());
    std::vector<Drawn> drawn = ShownButtons(main, Managed() ? "e2e_titlebar_wm" : "e2e_titlebar");
    ASSERT_EQ(drawn.size(), ButtonsExpected());
    EXPECT_EQ(drawn.back().right, kMainWidth - 6) << "close at the bar's right end";
    ClickTheBarBesideTheButtons(main, drawn);

    // The title's first pixels move the window.
    const Geometry from = WindowGeometry(main);
    DragBy(main, {5, 12}, 100, 60);
    EXPECT_TRUE(WaitForPlace(main, from.x + 100, from.y + 60))
        << WindowGeometry(main).x << "," << WindowGeometry(main).y;
    const Geometry moved = WindowGeometry(main);

    // Maximise, then restore from the button at the bar's new end.
    const Drawn maximise = drawn[drawn.size() - 2];
    ClickAt(main, maximise.Centre(), kButtonRow);
    ASSERT_TRUE(WaitForMaximised(main));
    const std::vector<Drawn> wide = ShownButtons(main, "e2e_titlebar_maximised");
    ASSERT_EQ(wide.size(), ButtonsExpected());
    ClickAt(main, wide[wide.size() - 2].Centre(), kButtonRow);
    EXPECT_TRUE(WaitForPlace(main, moved.x, moved.y, kMainWidth, kMainHeight))
        << WindowGeometry(main).x << "," << WindowGeometry(main).y << " "
        << WindowGeometry(main).width << "x" << WindowGeometry(main).height;

    if (Managed()) {
        // Minimised, the window manager gives it back.
        ClickAt(main, drawn.front().Centre(), kButtonRow);
        for (int i = 0; i < kWaitMs / 50 && !Iconic(main); ++i)
            Pause(50);
        ASSERT_TRUE(Iconic(main));
        RunShell("xdotool windowactivate --sync " + main + " 2>/dev/null");
        for (int i = 0; i < kWaitMs / 50 && !Viewable(main); ++i)
            Pause(50);
        EXPECT_TRUE(Viewable(main));
        EXPECT_FALSE(Iconic(main));
    }
    ExpectKeysArrive(main);

    // Close ends the program of an unchanged chart.
    ClickAt(main, drawn.back().Centre(), kButtonRow);
    EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
}

TEST_P(E2eTitleBar, EachPartOfThePreviewsBarDoesWhatItShows) {
    const std::string main = StartMain();
    ASSERT_FALSE(main.empty());
    NewChart(main);
    const std::string preview = OpenPreview(main);
    ASSERT_FALSE(preview.empty());
    const std::vector<Drawn> drawn =
        ShownButtons(preview, Managed() ? "e2e_titlebar_preview_wm" : "e2e_titlebar_preview");
    ASSERT_EQ(drawn.size(), ButtonsExpected());
    ClickTheBarBesideTheButtons(preview, drawn);
    const Geometry from = WindowGeometry(preview);
    DragBy(preview, {5, 12}, 80, 50);
    EXPECT_TRUE(WaitForPlace(preview, from.x + 80, from.y + 50));
    ClickAt(preview, drawn[drawn.size() - 2].Centre(), kButtonRow);
    EXPECT_TRUE(WaitForMaximised(preview));
    // Close goes back to the main window.
    const std::vector<Drawn> wide = ShownButtons(preview, "e2e_titlebar_preview_maximised");
    ASSERT_FALSE(wide.empty());
    ClickAt(preview, wide.back().Centre(), kButtonRow);
    EXPECT_TRUE(WaitForWindowGone(preview, kWaitMs));
    for (int i = 0; i < kWaitMs / 50 && !Viewable(main); ++i)
        Pause(50);
    EXPECT_TRUE(Viewable(main));
    EXPECT_TRUE(program_->Running());
}

// Started normal, it comes back normal; started maximised and restored by its
// button, it comes back restored; maximised when the preview opened, maximised.
TEST_P(E2eTitleBar, TheMainWindowComesBackFromThePreviewAsItWasWhenItOpened) {
    std::string main = StartMain();
    ASSERT_FALSE(main.empty());
    NewChart(main);
    std::string preview = OpenPreview(main);
    ASSERT_FALSE(preview.empty());
    Geometry took = SettledGeometry(preview);
    Back(preview, main);
    EXPECT_TRUE(WaitForSize(main, took.width, took.height, kWaitMs)) << "started normal";
    EXPECT_FALSE(Maximised(main));
    Quit(main);

    // Saved maximised by its button, it starts maximised.
    main = Restart();
    ASSERT_FALSE(main.empty());
    std::vector<Drawn> drawn = ShownButtons(main, "e2e_titlebar_start");
    ASSERT_EQ(drawn.size(), ButtonsExpected());
    ClickAt(main, drawn[drawn.size() - 2].Centre(), kButtonRow);
    ASSERT_TRUE(WaitForMaximised(main));
    Quit(main);
    main = Restart();
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(WaitForMaximised(main)) << "did not start maximised";
    drawn = ShownButtons(main, "e2e_titlebar_started_maximised");
    ASSERT_EQ(drawn.size(), ButtonsExpected());
    ClickAt(main, drawn[drawn.size() - 2].Centre(), kButtonRow);
    for (int i = 0; i < kWaitMs / 50 && Maximised(main); ++i)
        Pause(50);
    ASSERT_FALSE(Maximised(main)) << "not restored";
    NewChart(main);
    preview = OpenPreview(main);
    ASSERT_FALSE(preview.empty());
    took = SettledGeometry(preview);
    Back(preview, main);
    EXPECT_TRUE(WaitForSize(main, took.width, took.height, kWaitMs))
        << "restored: " << WindowGeometry(main).width << "x" << WindowGeometry(main).height
        << ", the preview " << took.width << "x" << took.height;
    Pause(500);
    EXPECT_FALSE(Maximised(main)) << "came back maximised";

    // Maximised again, it comes back maximised.
    drawn = ShownButtons(main, "e2e_titlebar_before_preview");
    ASSERT_EQ(drawn.size(), ButtonsExpected());
    ClickAt(main, drawn[drawn.size() - 2].Centre(), kButtonRow);
    ASSERT_TRUE(WaitForMaximised(main));
    preview = OpenPreview(main);
    ASSERT_FALSE(preview.empty());
    Back(preview, main);
    EXPECT_TRUE(WaitForMaximised(main)) << "maximised when the preview opened";
}

INSTANTIATE_TEST_SUITE_P(Desktop, E2eTitleBar, ::testing::Values(false, true), DesktopName);

} // namespace
} // namespace e2e_titlebar
