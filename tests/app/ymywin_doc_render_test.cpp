// The chart rendered for export and printing: its size at the zoom, the grid
// and centre mark left out or kept, the real view, and the view put back.
#include "ymywin_doc_fixture.h"

#include "tests/chart/ychartdoc_packs.h"

#include <gtest/gtest.h>

namespace {

using namespace doctest;

class RenderChartTest : public MyWinDocTest {
protected:
    // Counts the pixels at which the pictures differ. The loops run over a's size, so b must be at
    // least as large; the tests pass two renders of one chart at one zoom.
    static int Differing(const YDIB& a, const YDIB& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                n += a.GetPixel(x, y) != b.GetPixel(x, y);
        return n;
    }
};

TEST_F(RenderChartTest, AtZoomTwoThePictureIsTheCellsAloneWithoutGridAndCentreMark) {
    MakeChart(6, 4);
    YStitch& view = Win().stitch;
    view.SetPixelGrid(true);
    view.paint |= YDBase::kPaintCentreMark;
    view.SetFrameMode(2);
    YDIB plain, kept;
    // The two renders differ in the last argument alone, so a difference between them comes from
    // the grid and centre mark switched on above.
    ASSERT_TRUE(Win().RenderChart(plain, 2, false, false));
    ASSERT_TRUE(Win().RenderChart(kept, 2, false, true));
    // A cell is 2 x 2 pixels of the edit image, so 6 x 4 cells are 12 x 8 pixels, and 24 x 16 at
    // zoom 2.
    ASSERT_EQ(plain.Width(), 24);
    ASSERT_EQ(plain.Height(), 16);
    const YDIB* d = view.GetEditImage()->D();
    int wrong = 0;
    // One chart pixel fills 2 x 2 pixels of the picture: (5, 3) must show the edit image's (2, 1).
    // A leftover grid line or mark counts as wrong.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            wrong += plain.GetColor(x, y) != d->GetColor(x / 2, y / 2);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(Differing(plain, kept), 0) << "the keep flag keeps grid and centre mark";
}

TEST_F(RenderChartTest, TheViewsZoomFlagsAndScrollPositionComeBack) {
    MakeChart(200, 150);
    YMyWin& win = Win();
    YStitch& view = win.stitch;
    // The view's zoom differs from the 2 rendered below, so a zoom that is not put back shows.
    win.SetZoom(8);
    view.SetHScrollPos(40);
    view.SetVScrollPos(30);
    view.SetPixelGrid(true);
    view.paint |= YDBase::kPaintCentreMark;
    // The positions are read back, so the test holds even if the view adjusts the 40 and 30 it was
    // given.
    const YPoint scroll = view.GetScrollBarPositions();
    const std::uint16_t flags = view.viewFlags, paint = view.paint, options = view.viewOptions;
    const double zoomX = view.ZoomX(), zoomY = view.ZoomY();
    // The second pass starts from the view as the first left it.
    for (const bool real : {false, true}) {
        YDIB out;
        ASSERT_TRUE(win.RenderChart(out, 2, real, false));
        // 200 cells x 2 pixels x zoom 2 is 800, and 150 x 2 x 2 is 600; the whole chart is drawn,
        // not the scrolled part.
        EXPECT_EQ(out.Width(), 800);
        EXPECT_EQ(out.Height(), 600);
        EXPECT_EQ(view.ZoomX(), zoomX);
        EXPECT_EQ(view.ZoomY(), zoomY);
        EXPECT_EQ(view.viewFlags, flags);
        EXPECT_EQ(view.paint, paint);
        EXPECT_EQ(view.viewOptions, options);
        EXPECT_EQ(view.GetScrollBarPositions().x, scroll.x);
        EXPECT_EQ(view.GetScrollBarPositions().y, scroll.y);
    }
    YDIB current;
    ASSERT_TRUE(win.RenderChart(current, 0, false, true));
    EXPECT_EQ(current.Width(), static_cast<int>(400 * zoomX)) << "zoom 0: the view's";
}

TEST_F(RenderChartTest, TheRealViewDrawsThreadTextures) {
    MakeChart(6, 4);
    YDIB flat, real;
    ASSERT_TRUE(Win().RenderChart(flat, 4, false, false));
    ASSERT_TRUE(Win().RenderChart(real, 4, true, false));
    // At zoom 4 the picture has 48 x 32 = 1536 pixels. The bound, 96, is a sixteenth of them, so a
    // few stray pixels do not pass for textures.
    EXPECT_GT(Differing(flat, real), 24 * 16 / 4);
    EXPECT_FALSE(Win().stitch.viewFlags & YStitch::kRealView);
}

// A chart saved with planes of odd sides shows its last half column or row
// as the plane holds it; the real view draws it too.
TEST_F(RenderChartTest, ChartsOfOddSidesShowTheirLastHalfColumnAndRow) {
    // Sizes in pixels of the planes, not cells: 7 wide is three and a half cells, 1 x 1 a quarter
    // of one.
    const struct { int width, height; } sizes[] = {{7, 4}, {6, 5}, {1, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const auto w = static_cast<UINT>(size.width), h = static_cast<UINT>(size.height);
        // Full crosses and no back stitches: each pixel shows its own colour.
        const packs::Entries document = packs::Replace(
            packs::Replace(packs::Document(0x12200, w, h), "ATTR2", packs::Attr(w, h, 0)),
            "BACKQXE2", packs::ShapeFile(0));
        WriteFile(Path("odd.qxe"), packs::Chart(document));
        bool read = false;
        // No answers are prepared and no box may appear: odd sides open without a message.
        EXPECT_TRUE(Answering({}, [&] { read = Win().LoadChart(PathStr("odd.qxe")); }).empty());
        ASSERT_TRUE(read);
        YDIB plain, real;
        ASSERT_TRUE(Win().RenderChart(plain, 2, false, false));
        // A width of 7 gives 14; rounding to whole cells would give 12 or 16.
        ASSERT_EQ(plain.Width(), 2 * size.width);
        ASSERT_EQ(plain.Height(), 2 * size.height);
        int wrong = 0;
        // The expected colour depends on the column alone. With width 7, x = 12 and 13 both fall
        // on column 6, the half cell.
        for (int y = 0; y < plain.Height(); ++y)
            for (int x = 0; x < plain.Width(); ++x)
                wrong += plain.GetColor(x, y) != packs::PictureColor(static_cast<UINT>(x / 2));
        EXPECT_EQ(wrong, 0);
        ASSERT_TRUE(Win().RenderChart(real, 4, true, false));
        EXPECT_EQ(real.Width(), 4 * size.width);
    }
}

} // namespace
