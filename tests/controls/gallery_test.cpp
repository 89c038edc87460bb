// The gallery of every control in each look on the headless desktop, written
// as a picture for people to look at.
#include "gallerysession.h"

#include "tests/window/pngwrite.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Gallery, EveryControlAndLookIsDrawnAndWrittenAsAPicture) {
    yplat::headless::Reset();
    {
        ctlgallery::GallerySession session;
        ASSERT_NE(session.Window(), nullptr);
        yplat::headless::PumpMessages();
        const SIZE size = ctlgallery::ClientSize(session.Window());
        const std::vector<COLORREF> pixels = ctlgallery::HeadlessClient(session.Window());
        const std::set<COLORREF> colours(pixels.begin(), pixels.end());
        EXPECT_GT(colours.size(), 20u) << "faces, frames, glyphs and text";
        const auto at = [&](int x, int y) {
            return pixels[static_cast<std::size_t>(y) * size.cx + x];
        };
        // The ground between the cells and the colour boxes of the tenth row.
        ytest::ExpectPixels(at, {{4, 4, YUIColors_Color(22)},
                                 {60, 327, RGB(190, 30, 45)},
                                 {508, 327, RGB(190, 30, 45)}});
        EXPECT_NE(at(132, 20), at(20, 20)) << "the hot push button has its own face";
        EXPECT_LT(GetRValue(at(356, 122)), 64) << "the tick of the checked box";
        EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/controls_gallery.png", size.cx,
                                      size.cy, pixels));
    }
    yplat::headless::Reset();
}

} // namespace
