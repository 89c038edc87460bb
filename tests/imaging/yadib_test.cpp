// Plane sets and the mask operations of floating selections.
#include "imaging/yadib.h"
#include "tests/window/winfixture.h"
#include "window/ydc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imagingtest {
namespace {

class YADIBTest : public wintest::WinTest {};

// Rows of a 1-bit mask as text, '1' transparent.
std::vector<std::string> MaskRows(const YDIB& mask) {
    std::vector<std::string> rows;
    for (int y = 0; y < mask.Height(); ++y) {
        std::string row;
        for (int x = 0; x < mask.Width(); ++x)
            row += mask.GetPixel(x, y) ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

TEST_F(YADIBTest, CreateMakesThePlanesOfTheNonzeroDepths) {
    struct Case {
        int d, a, b, mask;
        bool dPixels, aPlane, bPlane;
    };
    // In the mask D counts 1, A 2 and B 4, and D's bit is set even when its depth is 0. Depths 0,
    // 8, 0 therefore give 3, with a D object that exists but has no pixels. Code has to check D's
    // Bits as well as the pointer.
    const Case cases[] = {
        {24, 0, 0, 1, true, false, false},
        {0, 8, 0, 3, false, true, false},
        {24, 8, 8, 7, true, true, true},
        {32, 0, 16, 5, true, false, true},
    };
    for (const Case& c : cases) {
        YADIB set(true);
        EXPECT_TRUE(set.Create(c.d, c.a, c.b, 5, 4));
        EXPECT_EQ(set.Mask(), c.mask);
        ASSERT_NE(set.D(), nullptr);
        EXPECT_EQ(set.D()->Bits() != nullptr, c.dPixels);
        if (c.dPixels) {
            // New planes start with different contents: D is white and A is zero.
            EXPECT_EQ(set.D()->GetPixel(4, 3), 0xFFFFFFu);
        }
        EXPECT_EQ(set.A() != nullptr, c.aPlane);
        EXPECT_EQ(set.B() != nullptr, c.bPlane);
        if (c.aPlane) {
            EXPECT_EQ(set.A()->GetPixel(2, 2), 0u);
        }
        // The size of a set is that of its D plane, so a set with only an A plane reports a width
        // of 0.
        EXPECT_EQ(set.GetSize().width, c.dPixels ? 5 : 0);
    }
}

TEST_F(YADIBTest, AFailedPlaneLeavesNoPlanesAndKeepsTheMask) {
    YADIB set;
    // A 32-bit plane of this size exceeds the largest DIB; the 1-bit one does not.
    EXPECT_FALSE(set.Create(1, 0, 32, 16384, 16385));
    EXPECT_EQ(set.Mask(), 5);
    EXPECT_EQ(set.D(), nullptr);
    EXPECT_EQ(set.B(), nullptr);
    EXPECT_EQ(set.GetSize().width, 0);
}

TEST_F(YADIBTest, CopyFillsOnlyThePlanesTheDestinationHolds) {
    YADIB source;
    ASSERT_TRUE(source.Create(24, 8, 8, 3, 2));
    source.Fill(0x123456, 7, 9);
    YADIB dest(true);
    ASSERT_TRUE(dest.Create(24, 0, 0, 1, 1));
    dest.Copy(source);
    // The mask is taken over from the source even though no A plane is created. After such a copy
    // a set bit in the mask does not prove that the plane is there, so the pointer must be tested.
    EXPECT_EQ(dest.Mask(), 7);
    EXPECT_EQ(dest.A(), nullptr);
    EXPECT_EQ(dest.SectionFlag(), 0);
    EXPECT_EQ(dest.GetSize().width, 3);
    EXPECT_EQ(dest.D()->GetPixel(2, 1), 0x123456u);
}

TEST_F(YADIBTest, SwapExchangesPlanesMaskAndSectionFlagTwiceBack) {
    YADIB chart(true);
    ASSERT_TRUE(chart.Create(24, 8, 8, 3, 2));
    chart.Fill(0x123456, 7, 9);
    YADIB lent;
    lent.Alloc(YADIB::kPlaneD);
    // The address is kept to show that the swap hands over the plane object itself. A pointer to a
    // plane stays valid across a swap but belongs to the other set afterwards.
    const YDIB* d = chart.D();
    chart.Swap(lent);
    EXPECT_EQ(lent.D(), d) << "the planes move, not their pixels";
    EXPECT_EQ(lent.Mask(), 7);
    EXPECT_EQ(lent.SectionFlag(), 1);
    EXPECT_EQ(chart.Mask(), 1);
    EXPECT_EQ(chart.A(), nullptr);
    EXPECT_EQ(chart.SectionFlag(), 0);
    EXPECT_EQ(lent.B()->GetPixel(2, 1), 9u);
    // Swapping back from the other side must restore everything, including the set that was
    // without pixels before.
    lent.Swap(chart);
    EXPECT_EQ(chart.D(), d);
    EXPECT_EQ(chart.GetSize().width, 3);
    EXPECT_EQ(lent.GetSize().width, 0);
}

TEST_F(YADIBTest, CopyRectTakesTheRectangleInEitherCornerOrder) {
    YADIB source;
    ASSERT_TRUE(source.Create(24, 8, 0, 6, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Both planes encode the coordinates in their values, so a pixel taken from the wrong
            // place is recognised at once.
            source.D()->SetPixel(x, y, RGB(x, y, 1));
            source.A()->SetPixel(x, y, static_cast<std::uint32_t>(10 * y + x));
        }
    YADIB snap;
    // The corners are given right to left and both are included: columns 2 to 4 and rows 1 to 2
    // make a 3 x 2 copy. Its last cell comes from (4,2), whose A value is 10 * 2 + 4 = 24.
    source.CopyRect(&snap, 4, 1, 2, 2);
    EXPECT_EQ(snap.Mask(), 3);
    ASSERT_EQ(snap.GetSize().width, 3);
    EXPECT_EQ(snap.GetSize().height, 2);
    EXPECT_EQ(snap.D()->GetPixel(0, 0), RGB(2, 1, 1));
    EXPECT_EQ(snap.A()->GetPixel(2, 1), 24u);

    YADIB target;
    ASSERT_TRUE(target.Create(24, 8, 0, 6, 4));
    // The first pair is the position in the target, the other four numbers are the part of the
    // snapshot, corners included. Snapshot cell (2,1) therefore lands on (3,3).
    target.PasteRect(snap, 1, 2, 0, 0, 2, 1);
    EXPECT_EQ(target.D()->GetPixel(1, 2), RGB(2, 1, 1));
    EXPECT_EQ(target.A()->GetPixel(3, 3), 24u);
    EXPECT_EQ(target.A()->GetPixel(0, 2), 0u);
}

TEST_F(YADIBTest, PastePlanesKeepsTheDestinationSizeAndTurnsIndicesIntoColours) {
    YADIB source;
    ASSERT_TRUE(source.Create(8, 0, 0, 4, 4));
    source.D()->Fill(0);
    YADIB dest;
    ASSERT_TRUE(dest.Create(24, 0, 0, 2, 2));
    // Unlike Copy, this keeps the 2 x 2 size of the destination and takes only what fits. The
    // index 0 is looked up in the source's palette on the way into the 24-bit plane.
    dest.PastePlanes(source);
    EXPECT_EQ(dest.GetSize().width, 2);
    EXPECT_EQ(dest.D()->GetPixel(1, 1), source.D()->PaletteColor(0));
}

TEST_F(YADIBTest, ResetEmptyCellsRecoloursCellsWithoutAValue) {
    YADIB set;
    ASSERT_TRUE(set.Create(24, 8, 0, 2, 1));
    // Both cells start with the same colour and only the second gets an A value, so the different
    // results can come from nothing but the A plane.
    set.Fill(0x111111, 0, 0);
    set.A()->SetPixel(1, 0, 5);
    YADIB_ResetEmptyCells(&set, 0x00FF00);
    EXPECT_EQ(set.D()->GetPixel(0, 0), 0x00FF00u);
    EXPECT_EQ(set.D()->GetPixel(1, 0), 0x111111u);
}

// Pseudo-random bytes for the pixel rows of a DIB.
void Scramble(YDIB* dib, unsigned seed) {
    // The loop covers the whole stride, padding included. The byte is taken from bits 16 to 23,
    // because the low bits of such a generator repeat after very few steps. Equal seeds give equal
    // contents for DIBs of the same layout.
    for (int y = 0; y < dib->Height(); ++y) {
        std::uint8_t* row = dib->RowBits(y);
        for (int k = 0; k < dib->Stride(); ++k) {
            seed = seed * 1103515245u + 12345u;
            row[k] = static_cast<std::uint8_t>(seed >> 16);
        }
    }
}

std::vector<std::uint8_t> PixelBytes(const YDIB& dib) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < dib.Height(); ++y)
        bytes.insert(bytes.end(), dib.RowBits(y), dib.RowBits(y) + dib.Stride());
    return bytes;
}

// The row-map path of the masked blit (a memory DC straight on a 24- or 32-bit
// section) against the two raster operations, forced by a clip region that
// covers the whole target. The image is not cleared under the mask, so the AND
// and OR are checked byte for byte.
TEST_F(YADIBTest, MaskedBlitRowPathEqualsTheRasterOperations) {
    struct Case {
        int targetBits, imageBits;
        YRect dst, src;
        int stretchMode;
    };
    // Rectangles include both corners: 0 to 39 from 3 to 12 is 40 pixels from 10, and 0 to 27 from
    // 2 to 8 is 28 from 7, which makes the zoom 4 each way.
    const Case cases[] = {
        {24, 24, {5, 3, 24, 12}, {2, 1, 21, 10}, BLACKONWHITE},     // same size
        {24, 24, {3, 0, 24, 17}, {0, 0, 21, 17}, BLACKONWHITE},     // whole mask rows
        {24, 24, {0, 0, 39, 27}, {3, 2, 12, 8}, BLACKONWHITE},      // zoom 4 x 4
        {24, 24, {1, 2, 38, 29}, {0, 0, 24, 17}, BLACKONWHITE},     // 1.5 x 1.55
        {24, 24, {-7, -5, 30, 20}, {-3, -2, 20, 14}, BLACKONWHITE}, // off both edges
        {24, 24, {30, 20, 49, 39}, {20, 15, 29, 24}, BLACKONWHITE}, // past the far edges
        {24, 24, {2, 2, 11, 9}, {0, 0, 23, 19}, COLORONCOLOR},      // shrinking
        {32, 24, {0, 0, 39, 27}, {1, 1, 14, 10}, BLACKONWHITE},     // into 32 bits
        {32, 32, {-2, 3, 33, 25}, {0, 0, 23, 19}, BLACKONWHITE},
        {24, 32, {4, 4, 35, 24}, {5, 2, 20, 12}, COLORONCOLOR},
    };
    for (const Case& c : cases) {
        YDIB image(true), mask(true), fast(true), general(true);
        ASSERT_TRUE(image.CreateScreen(c.imageBits, 24, 20));
        // The mask is smaller than the 24 x 20 image. A source such as 0 to 23 by 0 to 19 fits the
        // image but runs past the mask, and both paths must treat that alike.
        ASSERT_TRUE(mask.CreateScreen(1, 22, 18));
        ASSERT_TRUE(fast.CreateScreen(c.targetBits, 40, 30));
        ASSERT_TRUE(general.CreateScreen(c.targetBits, 40, 30));
        Scramble(&image, 1);
        Scramble(&mask, 2);
        // Both targets get the same seed, so they start out identical and a difference at the end
        // can only come from the blit.
        Scramble(&fast, 3);
        Scramble(&general, 3);
        YClientDC screen(nullptr);
        for (YDIB* target : {&fast, &general}) {
            YMemDC dc(&screen);
            dc.Select(target);
            SetStretchBltMode(dc.Handle(), c.stretchMode);
            const HRGN all = CreateRectRgn(0, 0, 40, 30);
            // The region is as large as the target and cuts nothing off; its presence alone
            // selects the general path. SelectClipRgn works with a copy, so the region can be
            // deleted right away.
            if (target == &general) SelectClipRgn(dc.Handle(), all);
            DeleteObject(all);
            YDIB_MaskedBlit(&dc, &mask, c.dst, &image, c.src);
            dc.DeselectAll(false);
        }
        EXPECT_EQ(PixelBytes(fast), PixelBytes(general))
            << c.targetBits << " from " << c.imageBits << " at " << c.dst.left << "," << c.dst.top;
    }
}

class MaskTest : public YADIBTest {
protected:
    void SetUp() override {
        YADIBTest::SetUp();
        // The tests start from a white picture with one red pixel at (3,1), so a mask keyed on
        // white has exactly one opaque cell. A fatal failure here keeps the test body from
        // running.
        ASSERT_TRUE(picture_.CreateScreen(24, 10, 4));
        picture_.Fill(0xFFFFFF);
        picture_.SetPixel(3, 1, 0x0000FF);
        ASSERT_TRUE(mask_.CreateScreen(1, 10, 4));
    }
    YDIB picture_{true};
    YDIB mask_{true};
};

TEST_F(MaskTest, KeyMaskWithoutTheEdgeFlagComparesColours) {
    YDIB_MakeKeyMask(&mask_, picture_, 0xFFFFFF, 1, 0, false, 4, 3, 9, 6);
    const std::vector<std::string> want = {"1111111111", "1110111111", "1111111111", "1111111111"};
    EXPECT_EQ(MaskRows(mask_), want);
}

TEST_F(MaskTest, HalfDropEdgeRuleCutsTheHalfCellsAtTheEdges) {
    // With the whole picture in a colour other than the key, a '1' in the mask can come only from
    // the edge rule.
    picture_.Fill(0x0000FF);
    struct Case {
        int mode, x0, y0, x1, y1;
        std::vector<std::string> rows;
    };
    // Cells are two pixels wide here and alternate ones are cut in the first and last row. With an
    // even number of rows both edges cut the same cells, with an odd number the opposite ones. The
    // second case covers only rows 0 to 2, so the mask's fourth row stays uncut.
    const Case cases[] = {
        // f = 1 (y0 odd, x0 div 2 even), four rows: cell parity 0 cut at both edges.
        {1, 4, 3, 9, 6, {"1100110011", "0000000000", "0000000000", "1100110011"}},
        // f = 0, three rows: parity 1 cut at the top, parity 0 at the bottom.
        {1, 0, 0, 9, 2, {"0011001100", "0000000000", "1100110011", "0000000000"}},
        // Negative odd start counts as neither odd nor even: f = 0.
        {1, -4, -3, 5, 0, {"0011001100", "0000000000", "0000000000", "0011001100"}},
    };
    for (const Case& c : cases) {
        YDIB_MakeKeyMask(&mask_, picture_, 0xFFFFFF, c.mode, 0, true, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(MaskRows(mask_), c.rows) << c.x0 << "," << c.y0;
    }
}

TEST_F(MaskTest, HalfDropRowModeCutsColumns) {
    YDIB tall(true);
    ASSERT_TRUE(tall.CreateScreen(24, 4, 6));
    tall.Fill(0);
    YDIB mask(true);
    ASSERT_TRUE(mask.CreateScreen(1, 4, 6));
    // x0 even, y0 div 2 odd: f = 1; four columns.
    YDIB_MakeKeyMask(&mask, tall, 0xFFFFFF, 2, 0, true, 0, 2, 3, 7);
    const std::vector<std::string> want = {"1001", "1001", "0000", "0000", "1001", "1001"};
    EXPECT_EQ(MaskRows(mask), want);
}

TEST_F(MaskTest, FillAndCopyFollowTheMask) {
    YDIB_MakeKeyMask(&mask_, picture_, 0xFFFFFF, 0, 0, false, 0, 0, 0, 0);
    YDIB work(false);
    // The work is done on a copy because picture_ is read again further down and must still hold
    // its white pixels.
    ASSERT_TRUE(work.CopyFrom(picture_));
    YDIB_ClearMasked(&work, mask_);
    EXPECT_EQ(work.GetPixel(0, 0), 0u);
    EXPECT_EQ(work.GetPixel(3, 1), 0x0000FFu);
    YDIB_FillMasked(&work, mask_, 0x00FF00);
    EXPECT_EQ(work.GetPixel(9, 3), 0x00FF00u);

    YDIB target(false);
    ASSERT_TRUE(target.Allocate(24, 12, 12));
    target.Fill(0x808080);
    // Without a mask nothing is painted, not even the rectangle as a whole.
    YDIB_FillUnmasked(&target, 0, 0, 9, 3, 0xABCDEF, nullptr);
    EXPECT_EQ(target.GetPixel(3, 1), 0x808080u);
    // The mask is laid with its corner at (2,2), so its opaque cell (3,1) falls on (5,3). The
    // pixel above it belongs to a transparent cell and keeps its grey.
    YDIB_FillUnmasked(&target, 2, 2, 11, 5, 0xABCDEF, &mask_);
    EXPECT_EQ(target.GetPixel(5, 3), 0xABCDEFu);
    EXPECT_EQ(target.GetPixel(5, 2), 0x808080u);
    target.Fill(0x808080);
    // Here the corner is at (2,0), which puts the red pixel on (5,1). Its left neighbour would
    // receive white from the picture but is masked out.
    EXPECT_TRUE(YDIB_CopyUnmasked(&target, picture_, mask_, 2, 0, 11, 3, 0, 0));
    EXPECT_EQ(target.GetPixel(5, 1), 0x0000FFu);
    EXPECT_EQ(target.GetPixel(4, 1), 0x808080u);
}

TEST_F(MaskTest, MaskedBlitDrawsOnlyTheOpaquePixels) {
    YDIB_MakeKeyMask(&mask_, picture_, 0xFFFFFF, 0, 0, false, 0, 0, 0, 0);
    // The transparent pixels must be black before the blit. It combines the picture with the
    // target by OR, and the white left under the mask would otherwise turn the canvas white there.
    YDIB_ClearMasked(&picture_, mask_);
    YDIB canvas(true);
    ASSERT_TRUE(canvas.CreateScreen(24, 20, 8));
    canvas.Fill(0x00FF00);
    YClientDC screen(nullptr);
    YMemDC dc(&screen);
    dc.Select(&canvas);
    YDIB_MaskedBlit(&dc, &mask_, {0, 0, 19, 7}, &picture_, {0, 0, 9, 3});
    dc.DeselectAll(false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x) {
            // The canvas is twice the picture each way, so the opaque pixel (3,1) becomes the
            // block of columns 6 to 7 and rows 2 to 3.
            const bool opaque = x / 2 == 3 && y / 2 == 1;
            EXPECT_EQ(canvas.GetPixel(x, y), opaque ? 0x0000FFu : 0x00FF00u) << x << "," << y;
        }
    YDIB packed(false);
    ASSERT_TRUE(packed.Allocate(1, 10, 4));
    canvas.Fill(0x00FF00);
    YDIB_MaskedBlit(&dc, &packed, {0, 0, 19, 7}, &picture_, {0, 0, 9, 3});
    EXPECT_EQ(canvas.GetPixel(0, 0), 0x00FF00u);
}

} // namespace
} // namespace imagingtest
