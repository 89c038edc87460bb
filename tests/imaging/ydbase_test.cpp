// The editing view: options, layout, client-to-picture mapping, status text and
// the paint pipeline's pixels.
#include "editview_fixture.h"

#include "window/yuicolors.h"

#include <gtest/gtest.h>

namespace editviewtest {
namespace {

// Drives the editing view through its setters and fields, then checks the resulting layout, mapped
// points and text, or the pixels it paints on a canvas. Many tests walk a table of cases, some on
// one view, where a setting lasts until a later case changes it. PaintTest starts most of its
// tests from an all-black picture, so that grid, marks and frames stand out, and probes single
// pixels worked out from cell size and zoom. The colours are COLORREF values, with red in the
// lowest byte.
constexpr COLORREF kViewWhite = 0xFFFFFF;
constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kViewGreen = 0x008000;

TEST_F(EditViewTest, RulerModesSetMarginsAndStrip) {
    YDBase* v = MakeView(200, 150, 0, 10, 10);
    struct Case {
        int mode, strip;
        bool margins;
    };
    // Mode 0 runs last, after modes with a strip of 20, so the setter has to take the strip away
    // again.
    for (const Case& c :
         {Case{1, 20, true}, Case{2, 20, true}, Case{3, 20, false}, Case{0, 0, true}}) {
        v->SetRulerMode(c.mode);
        EXPECT_EQ(v->RulerMode(), c.mode);
        EXPECT_EQ(v->stripHeight, c.strip) << c.mode;
    }
}

TEST_F(EditViewTest, HalfDropModeSetterKeepsOrResets) {
    YDBase* v = MakeView(200, 150, 0, 10, 10);
    v->SetHalfDropMode(1);
    // Set by hand, so that the checks below can tell a call that keeps the parity from one that
    // resets it.
    v->halfDropParity = 1;
    // Both half-drop bits are masked, so this also proves that mode 1 leaves the free bit clear.
    EXPECT_EQ(v->behaviour & (YDBase::kBehHalfDrop | YDBase::kBehHalfDropFree),
              YDBase::kBehHalfDrop);
    // A mode of -1 changes neither the mode nor the parity, while 0 below resets both and clears
    // the behaviour bit.
    v->SetHalfDropMode(-1);
    EXPECT_EQ(v->halfDropMode, 1);
    EXPECT_EQ(v->halfDropParity, 1);
    v->SetHalfDropMode(0);
    EXPECT_EQ(v->halfDropMode, 0);
    EXPECT_EQ(v->halfDropParity, 0);
    EXPECT_EQ(v->behaviour & YDBase::kBehHalfDrop, 0);
}

TEST_F(EditViewTest, CreateImageOfWidthZeroEmptiesThePicture) {
    YDBase* v = MakeView(200, 150, 0, 10, 10);
    // The false result does not mean that the old picture stays: the 10 x 10 one is gone, and the
    // status gives 0 x 0 although a height of 10 was asked for.
    EXPECT_FALSE(v->CreateImage(0, 10, 24));
    EXPECT_EQ(v->GetImageSize().width, 0);
    const auto canvas = RenderAll(v);
    EXPECT_EQ(canvas->GetPixel(5, 5), YUIColors_Color(YDBase::kColourOutside));
    YStr status;
    v->FormatStatus(status);
    EXPECT_STREQ(status.CStr(), "  (  1,  1)    : 0 x 0 ");
}

// A changed chart closed without saving leaves no change mark on the empty view.
TEST_F(EditViewTest, AnEmptiedPictureIsNoLongerMarkedChanged) {
    YDBase* v = MakeView(200, 150, 0, 10, 10);
    v->RefreshView(true);
    // Without the mark in place first, the check after emptying the picture would prove nothing.
    ASSERT_NE(v->viewOptions & YDBase::kViewModified, 0);
    EXPECT_FALSE(v->CreateImage(0, 0, 24));
    v->ImageReplaced(true);
    EXPECT_EQ(v->viewOptions & YDBase::kViewModified, 0);
    YStr status;
    v->FormatStatus(status);
    EXPECT_STREQ(status.CStr(), "  (  1,  1)    : 0 x 0 ");
}

TEST_F(EditViewTest, ClientToImageSnapsShiftsAndSteps) {
    YDBase* v = MakeView(200, 150, 0, 400, 300, 2);
    struct Case {
        const char* name;
        int snap, halfDrop;
        double zoom;
        bool rounding, free, shift;
        int x, y, wantX, wantY;
    };
    // Worked for cells of 2 pixels. Cell snap at zoom 4 takes x 13 to pixel 3 and back to the cell
    // start 2; free pixels keep the 3. Rounding takes 7 / 4 = 1.75 up to 2. The vector step of 3
    // takes 4 to 3 and 5 to 6, the nearest multiples. With the half-drop shift, x 2 lies in the
    // second column, whose cells start one pixel off, so y 4 falls to 3. Client x -1 gives -2, a
    // whole cell to the left, not 0.
    const Case cases[] = {
        {"cell snap", 0, 0, 4, false, false, false, 13, 9, 2, 2},
        {"rounding", 0, 0, 4, true, true, false, 7, 1, 2, 0},
        {"free pixels", 1, 0, 4, false, true, false, 13, 9, 3, 2},
        {"vector grid down", 2, 0, 1, false, false, false, 4, 5, 3, 6},
        {"half-drop shifted", 0, 1, 1, false, false, true, 2, 4, 2, 3},
        {"half-drop unshifted", 0, 1, 1, false, false, false, 2, 4, 2, 4},
        {"left of the picture", 0, 0, 4, false, false, false, -1, 5, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v->SetSnapMode(c.snap);
        v->SetHalfDropMode(c.halfDrop);
        v->SetVectorGridStep(3.0, 0);
        v->SetZoom(c.zoom);
        // The points of the table are relative to origin, so the layout has to be current before
        // origin is read.
        v->LayoutView();
        const YPoint p =
            v->ClientToImage(c.rounding, c.free, c.shift, v->origin.x + c.x, v->origin.y + c.y);
        EXPECT_EQ(p.x, c.wantX);
        EXPECT_EQ(p.y, c.wantY);
    }
}

TEST_F(EditViewTest, PointLeftOfThePictureIsACellLeftOfTheScrollPosition) {
    YDBase* v = MakeView(200, 150, 0, 400, 300, 2);
    v->SetZoom(4);
    v->SetHScrollPos(10);
    int sx = 0, sy = 0;
    v->GetScrollPos(&sx, &sy);
    // At scroll position 0 this would only repeat the case left of the picture above.
    ASSERT_GT(sx, 0);
    v->LayoutView();
    EXPECT_EQ(v->ClientToImage(false, false, false, v->origin.x - 1, v->origin.y).x, sx - 2);
}

TEST_F(EditViewTest, CentringPlacesASmallPictureInTheMiddle) {
    YDBase* v = MakeView(240, 180, 1, 20, 10);
    const YRect inner = v->GetInnerRect();
    struct Case {
        double zoom;
        int w, h;
    };
    for (const Case& c : {Case{1, 20, 10}, Case{3, 60, 30}}) {
        v->behaviour = static_cast<std::uint16_t>((v->behaviour & ~YDBase::kCentreMask) |
                                                  (1 << YDBase::kCentreShift));
        v->SetZoom(c.zoom);
        v->LayoutView();
        // The inner edges are inclusive, hence the + 1 on them. The centred block is one pixel
        // larger than the zoomed picture each way, 61 x 31 at zoom 3, and the 20 below moves it
        // down past the strip.
        EXPECT_EQ(v->origin.x, (inner.right + 1 - (c.w + 1)) / 2);
        EXPECT_EQ(v->origin.y, (inner.bottom + 1 - (c.h + 1)) / 2 + 20);
        EXPECT_EQ(v->pictureRect.right - v->pictureRect.left, c.w);
        EXPECT_EQ(v->pictureRight, v->origin.x + c.w + 1);
    }
    v->behaviour &= ~YDBase::kCentreMask;
    v->LayoutView();
    EXPECT_EQ(v->origin.y, 24);
    // The zoom is still 3 from the last case, so 10 rows take 30 pixels. Without centring the
    // extra pixel is not added.
    EXPECT_EQ(v->pictureBottom, 24 + 30);
}

TEST_F(EditViewTest, StatusTextShowsSelectionOrMouseAndSize) {
    YDBase* v = MakeView(200, 150, 1, 100, 80, 2);
    struct Case {
        int state;
        YRect selection;
        YPoint mouse;
        bool modified;
        const char* want;
    };
    // Positions are shown in cells counted from 1: with cells of 2, pixel 4 is 4 / 2 + 1 = 3 and
    // pixel 10 is 6. The size counts both ends, 6 - 3 + 1 = 4. Swapped corners are printed in the
    // order given, yet the size stays positive. The star stands for a modified picture.
    const Case cases[] = {
        {2, {4, 6, 10, 14}, {}, false, "  (3,4)-(6,8) [4,5]    : 50 x 40 "},
        {2, {10, 14, 4, 6}, {}, true, "* (6,8)-(3,4) [4,5]    : 50 x 40 "},
        {0, {}, {18, 4}, false, "  ( 10,  3)    : 50 x 40 "},
    };
    for (const Case& c : cases) {
        v->selectionState = static_cast<std::int16_t>(c.state);
        v->selection = c.selection;
        v->mouseImage = c.mouse;
        v->viewOptions = c.modified ? (v->viewOptions | YDBase::kViewModified)
                                    : (v->viewOptions & ~YDBase::kViewModified);
        YStr s;
        v->FormatStatus(s);
        EXPECT_STREQ(s.CStr(), c.want);
    }
}

// ---- Pixels -----------------------------------------------------------------------------------

class PaintTest : public EditViewTest {
protected:
    // Every plane is zero and no marked lines are set, so a pixel that is not black comes from the
    // grid or from what the test turns on later. Without rulers the picture starts at (0, 0) of
    // the canvas, so pixel x is found at x times the zoom.
    YDBase* Black(int cell, double zx, double zy, int w = 40, int h = 30) {
        YDBase* v = MakeView(300, 220, 0, w, h, cell);
        v->FillPlanes(0, 0, 0);
        v->SetPixelGrid(true);
        v->gridMarks = 0;
        v->SetZoomXY(zx, zy);
        return v;
    }
};

TEST_F(PaintTest, GridIsDottedAtZoomsAboveOne) {
    {
        // The grid is switched on, but at zoom 1 with one-pixel cells lines would cover the whole
        // picture, so none are drawn.
        YDBase* v = Black(1, 1, 1);
        const auto c = RenderAll(v);
        EXPECT_EQ(c->GetPixel(0, 0), 0u);
        EXPECT_EQ(c->GetPixel(0, 1), 0u);
    }
    {
        YDBase* v = Black(1, 4, 4);
        const auto c = RenderAll(v);
        // Lines lie on multiples of 4. Along a line the even positions are white and the odd ones
        // light grey, counted by y on a vertical line and by x on a horizontal one.
        EXPECT_EQ(c->GetPixel(4, 2), kViewWhite);
        EXPECT_EQ(c->GetPixel(4, 3), kLightGrey);
        EXPECT_EQ(c->GetPixel(3, 8), kLightGrey);
        EXPECT_EQ(c->GetPixel(2, 8), kViewWhite);
        EXPECT_EQ(c->GetPixel(1, 8), kLightGrey);
        EXPECT_EQ(c->GetPixel(2, 2), 0u);
    }
    {
        // Only the horizontal zoom is above 1 here, yet lines are drawn in both directions.
        YDBase* v = Black(2, 1.5, 1);
        const auto c = RenderAll(v);
        // Cells of 3 by 2 pixels: vertical lines at 0, 3, 6, horizontal ones at 0, 2, 4.
        EXPECT_EQ(c->GetPixel(1, 1), 0u);
        EXPECT_EQ(c->GetPixel(4, 1), 0u);
        EXPECT_EQ(c->GetPixel(3, 1), kLightGrey);
        EXPECT_EQ(c->GetPixel(6, 3), kLightGrey);
        EXPECT_EQ(c->GetPixel(1, 2), kLightGrey);
        EXPECT_EQ(c->GetPixel(2, 2), kViewWhite);
    }
}

TEST_F(PaintTest, MarkedLinesAreDashedGreyAndGreen) {
    YDBase* v = Black(2, 4, 4);
    v->gridMarks = YDBase::kMarkTenth | YDBase::kMarkLines | YDBase::kMarkFromCentre;
    // The index counts cells from the top, so row 3 is drawn at y 3 * 2 * 4 = 24.
    v->rowMarks[3] = 1;
    const auto c = RenderAll(v);
    // Picture 20 cells wide: grey columns 0 and 10 from the centre column 10; row 3 green.
    const int gx = 10 * 2 * 4;
    // Grey at 2 and 3 between white at 1 and 4 makes the dash exactly two pixels long.
    EXPECT_EQ(c->GetPixel(gx, 1), kViewWhite);
    EXPECT_EQ(c->GetPixel(gx, 2), kGrey);
    EXPECT_EQ(c->GetPixel(gx, 3), kGrey);
    EXPECT_EQ(c->GetPixel(gx, 4), kViewWhite);
    const int gy = 3 * 2 * 4;
    EXPECT_EQ(c->GetPixel(2, gy), kViewGreen);
    EXPECT_EQ(c->GetPixel(5, gy), kViewWhite);
}

TEST_F(PaintTest, CentreMarkHalfSizeFollowsTheZoom) {
    struct Case {
        double zoom;
        int half;
    };
    for (const Case& k : {Case{1, 4}, Case{8, 10}}) {
        YDBase* v = Black(2, k.zoom, k.zoom, 40, 30);
        v->SetPixelGrid(false);
        v->paint |= YDBase::kPaintCentreMark;
        const auto c = RenderAll(v);
        const int cx = static_cast<int>(20 * k.zoom), cy = static_cast<int>(15 * k.zoom);
        // The mark is a square outline one pixel thick. At zoom 8 its centre is (160, 120) and its
        // left edge x 150; x 151 and the row above the top edge stay black.
        EXPECT_EQ(c->GetPixel(cx - k.half, cy), kGrey) << k.zoom;
        EXPECT_EQ(c->GetPixel(cx + k.half, cy + k.half), kGrey);
        EXPECT_EQ(c->GetPixel(cx - k.half + 1, cy), 0u);
        EXPECT_EQ(c->GetPixel(cx, cy - k.half - 1), 0u);
    }
}

TEST_F(PaintTest, SelectionFrameColours) {
    YDBase* v = Black(1, 2, 2);
    v->SetPixelGrid(false);
    // The corners are inclusive, so at zoom 2 the frame runs from 2 * 2 = 4 to (9 + 1) * 2 = 20
    // across and to (5 + 1) * 2 = 12 down.
    v->selection = {2, 2, 9, 5};
    v->SetFrameMode(2);
    struct Case {
        std::uint16_t behaviour;
        bool enabled;
        COLORREF colour;
    };
    // The third case shows that a disabled window has a light grey frame even with the green bit
    // set.
    for (const Case& k : {Case{0, true, 0x000000}, Case{YDBase::kBehGreenFrame, true, kViewGreen},
                          Case{YDBase::kBehGreenFrame, false, kLightGrey}}) {
        v->behaviour =
            static_cast<std::uint16_t>((v->behaviour & ~YDBase::kBehGreenFrame) | k.behaviour);
        EnableWindow(v->Handle(), k.enabled);
        // Red differs from each of the frame colours; on the black picture the black frame could
        // not be seen.
        v->FillPlanes(0x0000FF, 0, 0);
        const auto c = RenderAll(v);
        // Exclusive frame (4, 4)-(20, 12): top row y 4 starts at x 5 with two frame pixels.
        EXPECT_EQ(c->GetPixel(5, 4), k.colour);
        EXPECT_EQ(c->GetPixel(6, 4), k.colour);
        EXPECT_EQ(c->GetPixel(7, 4), kViewWhite);
        EXPECT_EQ(c->GetPixel(4, 4), 0x0000FFu);
        EXPECT_EQ(c->GetPixel(4, 5), k.colour);
        EXPECT_EQ(c->GetPixel(20, 4), k.colour);
        EXPECT_EQ(c->GetPixel(12, 8), 0x0000FFu);
    }
    EnableWindow(v->Handle(), TRUE);
}

TEST_F(PaintTest, RulersFillTheirBandsAndTickEveryFifthCell) {
    YDBase* v = MakeView(300, 220, 2, 40, 30);
    v->SetZoom(4);
    // The checks inside the lambda run while Render paints. They put the strip in rows 0 to 19,
    // the top band in rows 20 to 43 and the left band in columns 0 to 23, so the picture starts at
    // (24, 44).
    const auto c = Render(v, [v](YDC* dc) {
        YRect strip, top, left;
        v->DrawRulers(dc, &strip, &top, &left);
        EXPECT_EQ(strip.bottom, 19);
        EXPECT_EQ(top.top, 20);
        EXPECT_EQ(top.bottom, 43);
        EXPECT_EQ(left.right, 23);
    });
    const COLORREF band = YUIColors_Color(YDBase::kColourRuler);
    EXPECT_EQ(c->GetPixel(24 + 10 * 4 + 2, 24), band);
    // The tick of column 10 reaches up to row 26, that of column 5 is seen only lower in the band
    // at row 40, and column 3 has none.
    EXPECT_EQ(c->GetPixel(24 + 10 * 4, 26), kGrey);
    EXPECT_EQ(c->GetPixel(24 + 5 * 4, 26), band);
    EXPECT_EQ(c->GetPixel(24 + 5 * 4, 40), kGrey);
    EXPECT_EQ(c->GetPixel(24 + 3 * 4, 40), band);
    EXPECT_EQ(c->GetPixel(200, 2), YUIColors_Color(YDBase::kColourStrip));
    EXPECT_EQ(c->GetPixel(5, 44 + 10 * 4), kGrey);
}

TEST_F(PaintTest, FloatingSelectionShowsOnlyItsOpaquePixels) {
    YDBase* v = MakeView(300, 220, 0, 40, 30);
    v->SetPixelGrid(false);
    v->SetZoom(2);
    YADIB* edit = v->GetEditImage();
    edit->D()->SetPixel(3, 3, 0x0000FF);
    v->SetTool(YDBase::kToolRange, 0);
    v->selection = {2, 2, 5, 5};
    v->LiftSelection({});
    // Painted over after the lift, so a red pixel on the canvas can only come from the floating
    // copy.
    edit->Fill(0x00FF00, 0, 0);
    v->selection = {10, 10, 13, 13};
    // The floating state is set directly, without going through a drag.
    v->selectionState = 4;
    v->viewOptions |= YDBase::kViewFloatingShown;
    ASSERT_NE(v->Record()->mask, nullptr);
    // A mask value of 1 lets the picture show through and 0 is opaque. Picture pixel (3, 3) less
    // the selection corner (2, 2) is (1, 1) in the floating copy.
    EXPECT_EQ(v->Record()->mask->GetPixel(0, 0), 1u);
    EXPECT_EQ(v->Record()->mask->GetPixel(1, 1), 0u);
    EXPECT_EQ(v->GetFloatImage()->D()->GetPixel(1, 1), 0x0000FFu);
    EXPECT_EQ(v->GetFloatImage()->D()->GetPixel(0, 0), 0u);
    const auto c = RenderAll(v);
    EXPECT_EQ(c->GetPixel(50, 50), 0x00FF00u);
    // Moved to (10, 10), the opaque pixel lands on picture pixel (11, 11), which covers canvas
    // pixels 22 and 23 each way at zoom 2.
    EXPECT_EQ(c->GetPixel(2 * 11, 2 * 11), 0x0000FFu);
    EXPECT_EQ(c->GetPixel(2 * 11 + 1, 2 * 11 + 1), 0x0000FFu);
    EXPECT_EQ(c->GetPixel(2 * 10, 2 * 10), 0x00FF00u);
    EXPECT_EQ(c->GetPixel(2 * 13 + 1, 2 * 13 + 1), 0x00FF00u);
}

TEST_F(PaintTest, PartialRepaintsEqualWholeOnes) {
    struct Case {
        double zx, zy;
        int cell;
        YRect part;
    };
    for (const Case& k : {Case{1.5, 1, 1, {7, 5, 12, 9}}, Case{4, 4.57, 2, {3, 4, 9, 8}}}) {
        YDBase* v = MakeView(300, 220, 0, 60, 50, k.cell);
        v->SetPixelGrid(true);
        v->paint |= YDBase::kPaintCentreMark;
        // The selection reaches into both repainted parts, so the frame's dashes must fall the
        // same wherever the repaint begins.
        v->selection = {4, 4, 8, 6};
        v->SetFrameMode(2);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x)
                v->GetEditImage()->D()->SetPixel(x, y, RGB(x * 4, y * 5, (x * y) & 0xFF));
        v->SetZoomXY(k.zx, k.zy);
        const auto whole = RenderAll(v);
        const auto part = Render(v, [&](YDC* dc) {
            v->PaintRect(dc, k.part.left, k.part.top, k.part.right, k.part.bottom, false);
        });
        int painted = 0, differing = 0;
        for (int y = 0; y < part->Height(); ++y)
            for (int x = 0; x < part->Width(); ++x) {
                // What PaintRect left alone is not compared; the two bounds below keep that from
                // hiding a paint that did nothing.
                if (part->GetPixel(x, y) == kUnpainted) continue;
                ++painted;
                if (part->GetPixel(x, y) != whole->GetPixel(x, y)) ++differing;
            }
        // The first case gives (12 - 7 + 1) * 1.5 = 9 and the second 7 * 4 = 28, so the lower
        // bound is about one row of picture pixels.
        const int expectW = static_cast<int>((k.part.right - k.part.left + 1) * k.zx);
        EXPECT_GT(painted, expectW * static_cast<int>(k.zy));
        EXPECT_LT(painted, whole->Width() * whole->Height() / 4) << "only the rectangle";
        EXPECT_EQ(differing, 0) << k.zx << " x " << k.zy;
    }
}

} // namespace
} // namespace editviewtest
