// The gallery on a real display: the screen shows exactly the pixels the
// headless desktop paints for the same controls, and the screen picture is
// written beside the headless one.
#include "gallerysession.h"

#include "tests/window/pngwrite.h"

#include "platform/screenshot.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "ytest_display.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Turns the client area into an inclusive screen rectangle, so the pixels come back row by row for
// exactly size.cx by size.cy.
std::vector<COLORREF> ScreenClient(YWin0* window) {
    const SIZE size = ctlgallery::ClientSize(window);
    const YPoint origin = window->ClientToScreen(0, 0);
    return ytest::ScreenPixels(
        YRect{origin.x, origin.y, origin.x + size.cx - 1, origin.y + size.cy - 1});
}

// Returns an empty vector and leaves size alone when the gallery cannot be opened. The inner block
// ends the session before the second Reset, so no gallery window is left when the desktop is
// cleared.
std::vector<COLORREF> HeadlessReference(SIZE* size) {
    yplat::headless::Reset();
    std::vector<COLORREF> pixels;
    {
        ctlgallery::GallerySession session;
        if (!session.Window()) return {};
        yplat::headless::PumpMessages();
        *size = ctlgallery::ClientSize(session.Window());
        pixels = ctlgallery::HeadlessClient(session.Window());
    }
    yplat::headless::Reset();
    return pixels;
}

TEST(GalleryX11, ScreenShowsTheHeadlessPixelsExactly) {
    Y_REQUIRE_DISPLAY();
    SIZE size{};
    // Must come before the display back end is installed, because GallerySession opens on
    // whichever back end is current.
    const std::vector<COLORREF> reference = HeadlessReference(&size);
    ASSERT_FALSE(reference.empty());
    ASSERT_TRUE(yplat::InstallDisplayBackend());
    ctlgallery::GallerySession session;
    ctlgallery::GalleryWindow* window = session.Window();
    ASSERT_NE(window, nullptr);
    const SIZE shown = ctlgallery::ClientSize(window);
    ASSERT_EQ(shown.cx, size.cx);
    ASSERT_EQ(shown.cy, size.cy);
    std::vector<COLORREF> screen;
    // Takes new screenshots until one matches; if none does, the last one stays in screen for the
    // checks below.
    ytest::PumpUntil([&] {
        screen = ScreenClient(window);
        return screen == reference;
    });
    ASSERT_EQ(screen.size(), reference.size());
    // Written before the pixels are compared, so a mismatch still leaves a picture to look at.
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/controls_gallery_x11.png", size.cx,
                                  size.cy, screen));
    int differ = 0, first = -1;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] == reference[i]) continue;
        if (first < 0) first = static_cast<int>(i);
        ++differ;
    }
    // Turns the index back into x,y: with a width of 680, index 1370 is 10,2.
    EXPECT_EQ(differ, 0) << "first at " << first % size.cx << "," << first / size.cx;
}

} // namespace
