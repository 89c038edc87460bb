/*
 * Checks how an image list draws picture cells through their masks and how it treats slots that
 * hold nothing. The fixture prepares a green target and builds a strip of two picture and mask
 * pairs in plain colours, so one pixel read back tells whether the image, the mask or the old
 * target won. A strip goes into a slot with SetStrip first, and DrawCell then names the slot, the
 * column and the row.
 */
#include "controls/yimagelist.h"
#include "window/ydc.h"

#include "controlsfixture.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;
constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000;

void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
    // FillRect leaves out the right and bottom edges, so 1 to 12 paints pixels 1 to 11.
    const RECT rect{l, t, r, b};
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

class ImageListTest : public ywintest::YWinTest {
protected:
    void SetUp() override {
        YWinTest::SetUp();
        YClientDC screen(nullptr);
        target_.CreateCompatible(&screen);
        // The bitmap is made compatible with the screen, because one made from a fresh memory DC
        // would be monochrome.
        canvas_.CreateCompatible(&screen, 80, 30);
        target_.Select(canvas_);
        Fill(target_.Handle(), 0, 0, 80, 30, kGreen);
    }
    // One row of four 24-pixel cells: two pairs. In both masks the left half of
    // the picture is black (opaque); the images are red and blue there, white elsewhere.
    YImageStrip* Strip() {
        auto* strip = new YImageStrip(24, 24);
        YClientDC screen(nullptr);
        YMemDC dc(&screen);
        EXPECT_TRUE(strip->bitmap.CreateCompatible(&screen, 96, 24));
        dc.Select(strip->bitmap);
        Fill(dc.Handle(), 0, 0, 96, 24, kWhite);
        for (int pair = 0; pair < 2; ++pair) {
            const int x = pair * 48;
            // The second pair starts at 48: its image is blue from 49 to 59 and its mask black
            // from 73 to 83, exactly 24 further on.
            Fill(dc.Handle(), x + 1, 1, x + 12, 23, pair ? kBlue : kRed);
            Fill(dc.Handle(), x + 25, 1, x + 36, 23, kBlack);
        }
        // GDI lets a bitmap be selected into one DC at a time, so it is released here before the
        // list draws from it.
        dc.DeselectAll(false);
        return strip;
    }
    COLORREF At(int x, int y) { return GetPixel(target_.Handle(), x, y); }

    YMemDC target_;
    YBitmap canvas_;
};

TEST_F(ImageListTest, CellsAreDrawnThroughTheirMasks) {
    YImageList list(2);
    ASSERT_TRUE(list.SetStrip(1, Strip()));
    // The cell's outer ring is skipped: cell pixel (1, 1) lands on (2, 3). The red columns 1 to 11
    // therefore end at x 12.
    list.DrawCell(1, 1, 1, &target_, 2, 3);
    EXPECT_EQ(At(2, 3), kRed) << "black mask shows the image";
    EXPECT_EQ(At(12, 24), kRed);
    EXPECT_EQ(At(13, 3), kGreen) << "white mask keeps the target";
    EXPECT_EQ(At(23, 24), kGreen);
    EXPECT_EQ(At(24, 3), kGreen) << "22 by 22 pixels at the most";
    EXPECT_EQ(At(2, 25), kGreen);

    list.DrawCell(1, 0, 0, &target_, 40, 0);
    EXPECT_EQ(At(40, 0), kRed) << "column and row 0 address the first cells";
    list.DrawCell(1, 3, 1, &target_, 60, 0);
    EXPECT_EQ(At(60, 0), kBlue) << "column 3 is the second pair";
    EXPECT_EQ(At(72, 0), kGreen);
}

TEST_F(ImageListTest, EmptyAndMissingSlotsDrawNothing) {
    YImageList list(2);
    EXPECT_FALSE(list.SetStrip(3, Strip()));
    list.DrawCell(2, 1, 1, &target_, 0, 0);
    list.DrawCell(3, 1, 1, &target_, 0, 0);
    list.DrawCell(0, 1, 1, &target_, 0, 0);
    EXPECT_EQ(At(0, 0), kGreen);
    EXPECT_FALSE(list.LoadBitmap(1, "NO_SUCH_BITMAP", 24, 24));
    EXPECT_EQ(list.Strip(1), nullptr);
    EXPECT_FALSE(list.LoadBitmap(5, "IDB_BITMAP1", 24, 24));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // After Clear slot 1 is gone too. The call has no check of its own and only has to return.
    list.DrawCell(1, 1, 1, &target_, 0, 0);
}

} // namespace
