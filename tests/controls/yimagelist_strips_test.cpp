// The program's image strips and icons: their sizes and cells.
#include "stripcells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace stripcells;

// Pictures and masks take turns by column, so the first strip has two pairs in each of its 27 rows
// (96 by 648 pixels) and the second has one pair in each of 17 rows.
TEST_F(ImageStripsTest, StripsHoldTheirCellsOfTwentyFourPixels) {
    EXPECT_EQ(strips_[0].width, 4 * kCell);
    EXPECT_EQ(strips_[0].height, 27 * kCell);
    EXPECT_EQ(strips_[1].width, 2 * kCell);
    EXPECT_EQ(strips_[1].height, 17 * kCell);
}

// A picture shows through a mask that is black where it shows and white
// elsewhere, and is white wherever the mask is: the list draws it with an
// erase and an exclusive-or.
TEST_F(ImageStripsTest, EveryToolImageHasAPictureAndItsMask) {
    for (const Cell& cell : ToolImages()) {
        SCOPED_TRACE(std::string(cell.field) + " " + cell.what);
        const Picture& strip = StripOf(cell);
        // Columns and rows count from 1, and the column is the picture's, with its mask in the
        // next one. Column 3, row 2 gives left 48 and top 24, and the mask starts at 72.
        const int left = (cell.column - 1) * kCell;
        const int top = (cell.row - 1) * kCell;
        // These stop the test instead of only noting a failure, because the loops below would
        // otherwise read outside the strip.
        ASSERT_LE(left + 2 * kCell, strip.width);
        ASSERT_LE(top + kCell, strip.height);
        int shown = 0;
        int stray = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const COLORREF mask = strip.At(left + kCell + x, top + y);
                const COLORREF image = strip.At(left + x, top + y);
                // The outermost pixel of a cell must be masked out, which leaves at most 22 by 22
                // pixels for the picture.
                const bool ring = x == 0 || y == 0 || x == kCell - 1 || y == kCell - 1;
                if (mask == kBlack) ++shown;
                // A pixel is stray if its mask is neither black nor white, if the ring is not
                // masked white, or if the image has colour under a white mask, where the
                // exclusive-or would tint the target. A pixel that breaks several rules counts
                // once.
                if ((mask != kBlack && mask != kWhite) || (ring && mask != kWhite) ||
                    (mask == kWhite && image != kWhite))
                    ++stray;
            }
        EXPECT_EQ(stray, 0);
        EXPECT_GE(shown, 40) << "a visible picture";
    }
}

TEST_F(ImageStripsTest, CellsNoToolBarUsesAreEmpty) {
    for (int slot = 1; slot <= 2; ++slot) {
        const Picture& strip = strips_[slot - 1];
        // Steps over the picture columns that have a mask column to their right: 1 and 3 in the
        // strip 96 pixels wide, only 1 in the one of 48.
        for (int column = 1; column * kCell < strip.width; column += 2)
            for (int row = 1; row * kCell <= strip.height; ++row) {
                const auto& cells = ToolImages();
                if (std::any_of(cells.begin(), cells.end(), [&](const Cell& c) {
                        return c.strip == slot && c.column == column && c.row == row;
                    }))
                    continue;
                // The picture and its mask are checked together, 48 pixels across, and the first
                // coloured pixel ends the test.
                for (int y = 0; y < kCell; ++y)
                    for (int x = 0; x < 2 * kCell; ++x)
                        ASSERT_EQ(strip.At((column - 1) * kCell + x, (row - 1) * kCell + y), kWhite)
                            << "strip " << slot << " column " << column << " row " << row;
            }
    }
}

TEST_F(ImageStripsTest, PicturesDifferAndZoomStepsFitTheirNarrowButtons) {
    // Green stands for the untouched background, so a pixel that is still green was not covered by
    // the picture.
    constexpr COLORREF kGreen = 0x00FF00;
    const std::vector<Cell>& cells = ToolImages();
    std::vector<Picture> drawn;
    for (const Cell& cell : cells)
        drawn.push_back(Drawn(cell, kGreen));
    for (size_t a = 0; a < cells.size(); ++a)
        for (size_t b = a + 1; b < cells.size(); ++b)
            EXPECT_NE(drawn[a].pixels, drawn[b].pixels) << cells[a].what << " / " << cells[b].what;
    // The zoom buttons are 14 to 18 pixels wide; drawn at x 1, a picture
    // keeps to the columns up to 11.
    for (size_t i = 0; i < cells.size(); ++i) {
        // A search from the back limited to position 0 finds the word only at the start, so this
        // skips the names that do not begin with it.
        if (std::string(cells[i].what).rfind("zoom", 0) != 0) continue;
        // Columns 12 to 23 must stay background. Drawn at x 1, column 11 lands on pixel 12, still
        // inside a button 14 pixels wide.
        for (int y = 0; y < kCell; ++y)
            for (int x = 12; x < kCell; ++x)
                EXPECT_EQ(drawn[i].At(x, y), kGreen) << cells[i].what << " at " << x << "," << y;
    }
}

TEST_F(ImageStripsTest, ProgramIconsComeInEachSize) {
    for (int id : {20001, 20002})
        for (int size : {16, 32, 48, 256}) {
            HANDLE icon =
                LoadImageW(YWin0_Instance(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0);
            ASSERT_NE(icon, nullptr) << id << " at " << size;
            const auto image = yplat::IconImageOf(static_cast<HICON>(icon));
            EXPECT_EQ(image->width, size);
            EXPECT_EQ(image->height, size);
            // Only full alpha counts, so soft edges do not help. At size 16 more than 85 of the
            // 256 pixels must be opaque, which a blank or nearly blank icon fails.
            const auto opaque = std::count_if(image->pixels.begin(), image->pixels.end(),
                                              [](std::uint32_t p) { return (p >> 24) == 255; });
            EXPECT_GT(opaque, size * size / 3) << id << " at " << size;
            EXPECT_EQ(image->pixels[0] >> 24, 0u) << "a transparent corner";
            // The icon was loaded without LR_SHARED, so the test owns the handle and has to
            // destroy it.
            DestroyIcon(static_cast<HICON>(icon));
        }
}

} // namespace
