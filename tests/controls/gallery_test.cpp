// The gallery of every control in each look on the headless desktop, written
// as a picture for people to look at.
#include "gallerysession.h"

#include "tests/window/pngwrite.h"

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
        EXPECT_TRUE(pngtest::WritePng(std::string(Y_TEST_OUT_DIR) + "/controls_gallery.png",
                                      size.cx, size.cy, pixels));
    }
    yplat::headless::Reset();
}

} // namespace
