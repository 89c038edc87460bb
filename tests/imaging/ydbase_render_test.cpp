// The whole picture rendered through the paint pipeline: the pixels a window
// showing all of it paints, in bands or at once, the window's state kept.
#include "editview_fixture.h"

#include <gtest/gtest.h>

namespace editviewtest {
namespace {

// Holds RenderPicture to the pixels the view itself paints. The tests with pixels fill the picture
// with colours that depend on the position, so a shifted or repeated pixel counts as a difference.
// One renders the picture whole and in bands and compares both with RenderAll; the other starts
// from a scrolled view. Each also checks that rendering leaves the view as it was: the first its
// back buffer width and painted pixels, the second its scroll position.
class RenderTest : public EditViewTest {};

TEST_F(RenderTest, ThePictureIsWhatAWindowShowingAllOfItPaintsInAnyBands) {
    struct Case {
        double zx, zy;
        int cell;
    };
    // The last case zooms each axis differently: 50 x 36 becomes 75 x 81 and a cell is 3 x 4.5
    // pixels, so the cell rows cannot all have the same height.
    for (const Case& k : {Case{3, 3, 1}, Case{2, 2, 2}, Case{1.5, 2.25, 2}}) {
        // The window shows the whole picture: 50 x 36 at the zoom fits 300 x 220.
        YDBase* v = MakeView(300, 220, 0, 50, 36, k.cell);
        v->SetPixelGrid(true);
        v->paint |= YDBase::kPaintCentreMark;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 50; ++x)
                v->GetEditImage()->D()->SetPixel(x, y, RGB(x * 5, y * 7, (x * y) & 0xFF));
        v->SetZoomXY(k.zx, k.zy);
        const auto window = RenderAll(v);
        const int kept = v->BackBuffer().Width();
        YDIB whole, banded;
        ASSERT_TRUE(v->RenderPicture(whole));
        ASSERT_TRUE(v->RenderPicture(banded, 3)) << "odd bands are rounded to cells";
        EXPECT_EQ(whole.Width(), static_cast<int>(50 * k.zx)) << k.zx;
        EXPECT_EQ(whole.Height(), static_cast<int>(36 * k.zy)) << k.zy;
        EXPECT_EQ(whole.BitsPerPixel(), 24);
        int differing = 0, bandsDiffer = 0;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x) {
                // The window paints the picture from origin on, while the rendered one starts at
                // (0, 0).
                const COLORREF shown = window->GetPixel(v->origin.x + x, v->origin.y + y);
                differing += whole.GetPixel(x, y) != shown;
                bandsDiffer += whole.GetPixel(x, y) != banded.GetPixel(x, y);
            }
        EXPECT_EQ(differing, 0) << k.zx << " x " << k.zy;
        EXPECT_EQ(bandsDiffer, 0) << k.zx << " x " << k.zy;
        EXPECT_EQ(v->BackBuffer().Width(), kept) << "made again for the window";
        const auto again = RenderAll(v);
        int changed = 0;
        for (int y = 0; y < again->Height(); ++y)
            for (int x = 0; x < again->Width(); ++x)
                changed += again->GetPixel(x, y) != window->GetPixel(x, y);
        EXPECT_EQ(changed, 0) << "the window paints as before";
    }
}

TEST_F(RenderTest, AScrolledViewRendersFromItsFirstPixelAndKeepsItsPosition) {
    YDBase* v = MakeView(120, 100, 0, 80, 80, 1);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            v->GetEditImage()->D()->SetPixel(x, y, RGB(x * 3, y * 3, 9));
    v->SetZoomXY(4, 4);
    v->SetHScrollPos(20);
    v->SetVScrollPos(30);
    int sx = 0, sy = 0;
    // Keeps the position the view reports, so the check does not assume it took 20 and 30
    // unchanged.
    v->GetScrollPos(&sx, &sy);
    YDIB out;
    ASSERT_TRUE(v->RenderPicture(out));
    EXPECT_EQ(out.Width(), 320);
    // At zoom 4 output pixel 3 still belongs to picture pixel 0, and 319 / 4 gives pixel 79. A
    // render that followed the scroll would show another colour at (3, 3).
    EXPECT_EQ(out.GetColor(3, 3), RGB(0, 0, 9));
    EXPECT_EQ(out.GetColor(319, 319), RGB(79 * 3, 79 * 3, 9));
    int x = 0, y = 0;
    v->GetScrollPos(&x, &y);
    EXPECT_EQ(x, sx);
    EXPECT_EQ(y, sy);
}

TEST_F(RenderTest, AnEmptyPictureRendersNothing) {
    YDBase* v = MakeView(120, 100, 0, 10, 10, 1);
    v->CreateImage(0, 0, 24);
    YDIB out;
    EXPECT_FALSE(v->RenderPicture(out));
    EXPECT_EQ(out.Bits(), nullptr);
}

} // namespace
} // namespace editviewtest
