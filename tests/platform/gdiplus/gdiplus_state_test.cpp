/*
 * Sets clips, world transforms and drawing modes on a GDI+ graphics over small in-memory pictures,
 * then checks what survives intersecting, saving and restoring. The clip has no getter here, so
 * tests fill an area larger than the clip and read from the painted pixels where it lay. Return
 * codes are checked as well, for null arguments and for a combination that is refused.
 */
#include "tests/platform/gdiplus/gdiplus_fixture.h"

namespace {

using namespace gdiplus_test;

using StateTest = GdiplusTest;

TEST_F(StateTest, IntersectingClipsLeaveTheirCommonRectangle) {
    Pixels32 pixels(8, 4);
    GpGraphics* g = Graphics(pixels);
    ASSERT_EQ(GdipSetClipRectI(g, 1, 0, 4, 4, CombineModeReplace), Ok);
    // The first clip holds columns 1 to 4 of all rows, this one columns 3 to 6 of rows 1 and 2, so
    // columns 3 and 4 of those two rows remain.
    ASSERT_EQ(GdipSetClipRectI(g, 3, 1, 4, 2, CombineModeIntersect), Ok);
    GdipFillRectangleI(g, Brush(), 0, 0, 8, 4);
    EXPECT_EQ(pixels.Picture(), "........\n...##...\n...##...\n........\n");
    // Without a clip, intersecting sets one; apart, nothing is left.
    Pixels32 first(6, 1), apart(6, 1);
    GpGraphics* f = Graphics(first);
    ASSERT_EQ(GdipSetClipRectI(f, 2, 0, 2, 1, CombineModeIntersect), Ok);
    GdipFillRectangleI(f, Brush(), 0, 0, 6, 1);
    EXPECT_EQ(first.Picture(), "..##..\n");
    GpGraphics* a = Graphics(apart);
    GdipSetClipRectI(a, 0, 0, 2, 1, CombineModeReplace);
    // The call succeeds although the result is empty, and an empty clip must stay distinct from no
    // clip, which would let the fill below through.
    ASSERT_EQ(GdipSetClipRectI(a, 4, 0, 2, 1, CombineModeIntersect), Ok);
    GdipFillRectangleI(a, Brush(), 0, 0, 6, 1);
    EXPECT_EQ(apart.Picture(), "......\n");
}

TEST_F(StateTest, RestoringBringsBackClipTransformAndModes) {
    Pixels32 pixels(8, 8);
    GpGraphics* g = Graphics(pixels);
    GdipSetClipRectI(g, 0, 0, 4, 8, CombineModeReplace);
    GraphicsState state = 0;
    ASSERT_EQ(GdipSaveGraphics(g, &state), Ok);
    GdipSetClipRectI(g, 0, 0, 8, 2, CombineModeReplace);
    GdipTranslateWorldTransform(g, 5, 5, MatrixOrderPrepend);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    ASSERT_EQ(GdipRestoreGraphics(g, state), Ok);
    SmoothingMode smoothing{};
    PixelOffsetMode offset{};
    GdipGetSmoothingMode(g, &smoothing);
    GdipGetPixelOffsetMode(g, &offset);
    EXPECT_EQ(smoothing, SmoothingModeNone);
    EXPECT_EQ(offset, PixelOffsetModeDefault);
    GdipFillRectangleI(g, Brush(), 0, 0, 8, 8);
    // 4 columns by 8 rows make 32; a clip left at the top two rows or a kept shift by (5, 5) would
    // change the count.
    EXPECT_EQ(pixels.CountNot(kWhite), 32) << "the left half, untranslated";
    EXPECT_EQ(pixels.At(3, 7), kBlack);
    EXPECT_EQ(pixels.At(4, 0), kWhite);
}

TEST_F(StateTest, RestoringAStateDropsTheStatesSavedAfterIt) {
    Pixels32 pixels(8, 1);
    GpGraphics* g = Graphics(pixels);
    GraphicsState outer = 0, inner = 0;
    GdipSaveGraphics(g, &outer);
    GdipSetClipRectI(g, 0, 0, 2, 1, CombineModeReplace);
    GdipSaveGraphics(g, &inner);
    EXPECT_NE(inner, outer);
    GdipSetClipRectI(g, 0, 0, 1, 1, CombineModeReplace);
    // The outer state was saved before there was a clip, so this lifts it.
    ASSERT_EQ(GdipRestoreGraphics(g, outer), Ok);
    // The inner state is gone: restoring it changes nothing.
    ASSERT_EQ(GdipRestoreGraphics(g, inner), Ok);
    GdipFillRectangleI(g, Brush(), 0, 0, 8, 1);
    EXPECT_EQ(pixels.Picture(), "########\n");
    EXPECT_EQ(GdipSaveGraphics(g, nullptr), InvalidParameter);
    EXPECT_EQ(GdipSaveGraphics(nullptr, &outer), InvalidParameter);
}

TEST_F(StateTest, TurnedClipsCannotBeIntersected) {
    Pixels32 pixels(8, 8);
    GpGraphics* g = Graphics(pixels);
    GdipRotateWorldTransform(g, 30, MatrixOrderPrepend);
    GdipSetClipRectI(g, 0, 0, 4, 4, CombineModeReplace);
    // Under the 30 degree turn the first clip is no upright rectangle on the device.
    EXPECT_EQ(GdipSetClipRectI(g, 1, 1, 2, 2, CombineModeIntersect), NotImplemented);
}

} // namespace
