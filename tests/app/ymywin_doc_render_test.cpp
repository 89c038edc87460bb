// The chart rendered for export and printing: its size at the zoom, the grid
// and centre mark left out or kept, the real view, and the view put back.
#include "ymywin_doc_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace doctest;

class RenderChartTest : public MyWinDocTest {
protected:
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
    ASSERT_TRUE(Win().RenderChart(plain, 2, false, false));
    ASSERT_TRUE(Win().RenderChart(kept, 2, false, true));
    ASSERT_EQ(plain.Width(), 24);
    ASSERT_EQ(plain.Height(), 16);
    const YDIB* d = view.GetEditImage()->D();
    int wrong = 0;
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
    win.SetZoom(8);
    view.SetHScrollPos(40);
    view.SetVScrollPos(30);
    view.SetPixelGrid(true);
    view.paint |= YDBase::kPaintCentreMark;
    const YPoint scroll = view.GetScrollBarPositions();
    const std::uint16_t flags = view.viewFlags, paint = view.paint, options = view.viewOptions;
    const double zoomX = view.ZoomX(), zoomY = view.ZoomY();
    for (const bool real : {false, true}) {
        YDIB out;
        ASSERT_TRUE(win.RenderChart(out, 2, real, false));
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
    EXPECT_GT(Differing(flat, real), 24 * 16 / 4);
    EXPECT_FALSE(Win().stitch.viewFlags & YStitch::kRealView);
}

} // namespace
