// Partial stitches drawn through the main window as the program builds it, by
// clicks of the desktop's mouse: the pencil with each stitch-type button in each
// quarter of a cell, on plain and half-drop charts, with the left and the right
// button; the planes and the cell on the screen. The other tools keep whole
// cells whatever button is pressed.
#include "ymywin_route_fixture.h"

#include <gtest/gtest.h>

namespace mywintest {
namespace {

constexpr std::uint16_t kZoom8 = 805;

struct KindButton {
    std::uint16_t id;
    int kind;
};
constexpr KindButton kKindButtons[] = {{651, YStitch::kThreeQuarter},
                                       {652, YStitch::kHalfCross},
                                       {653, YStitch::kQuarter},
                                       {654, YStitch::kPetite}};

class StitchQuarterTest : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        W().DoCommand(kZoom8);
        Pump();
    }
    YStitch& V() { return W().stitch; }
    // Clicks a tool-bar button through the desktop's mouse.
    void ClickButton(YToolBar& bar, std::uint16_t id) {
        const YPoint at = chartpointer::ButtonPoint(bar, id);
        MoveTo(&bar, at.x, at.y);
        Press();
        Release();
    }
    YRect PixelRect(YPoint p) { return chartpointer::PixelRect(V(), p); }
    // Palette cell i of the first column becomes the drawing colour.
    void ChooseColour(int i) {
        W().palette.SetCellCursor(true, 0, i - 1);
        Send(YMyWin::kIdPalette, 11);
        ASSERT_EQ(Drawing(), Cell(i));
    }
    // The first dark colour of the palette's first column.
    int DarkColour() {
        for (int i = 1; i <= 40; ++i) {
            const COLORREF c = Cell(i);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) return i;
        }
        return 0;
    }
    // A click in the middle of a picture pixel.
    void ClickPixel(YPoint p, bool right = false) {
        const YRect r = PixelRect(p);
        ASSERT_LE(r.left, r.right) << "pixel " << p.x << "," << p.y << " not shown";
        MoveTo(&V(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Press(right ? 1 : 0);
        Release(right ? 1 : 0);
    }
    struct Values {
        std::uint32_t d, a, b;
        bool operator==(const Values&) const = default;
    };
    Values At(YPoint p) {
        YADIB& planes = *V().GetEditImage();
        return {planes.D()->GetPixel(p.x, p.y), planes.A()->GetPixel(p.x, p.y),
                planes.B()->GetPixel(p.x, p.y)};
    }
    COLORREF Screen(int x, int y) { return yplat::headless::ReadPixel(V().Handle(), x, y); }
};

// The upper-left pixel of a cell in the half-drop layout of parity 0.
YPoint CellPixel(int mode, int column, int row) {
    return {2 * column + (mode == 2 ? row % 2 : 0), 2 * row + (mode == 1 ? column % 2 : 0)};
}

// A point two pixels inside a corner of a screen rectangle, by quarter.
YPoint InsideCorner(const YRect& r, int quarter) {
    return {(quarter & 1) ? r.right - 2 : r.left + 2, (quarter & 2) ? r.bottom - 2 : r.top + 2};
}

TEST_F(StitchQuarterTest, ThePencilDrawsEachKindInTheQuarterUnderThePointer) {
    ASSERT_EQ(V().GetOverlayMode(), YStitch::kOverlayMarks);
    const int dark = DarkColour();
    ASSERT_GT(dark, 0);
    ChooseColour(dark);
    const COLORREF thread = Cell(dark);
    ClickButton(W().drawPalette, YMyWin::kCmdPencil);
    ASSERT_EQ(V().tool, YPBox::kToolPencil);
    for (int mode : {0, 1, 2}) {
        W().SetViewMode(mode);
        for (const KindButton& button : kKindButtons) {
            ClickButton(W().stitchTypes, button.id);
            for (int quarter = 0; quarter < 4; ++quarter) {
                SCOPED_TRACE(testing::Message() << "half-drop " << mode << ", button " << button.id
                                                << ", quarter " << quarter);
                const int column = 1 + 2 * quarter + (button.kind % 2), row = 1 + button.kind;
                const YPoint c = CellPixel(mode, column, row);
                const YPoint p{c.x + (quarter & 1), c.y + quarter / 2};
                const YPoint opposite{c.x + 1 - (quarter & 1), c.y + 1 - quarter / 2};
                const Values empty = At(opposite);
                ClickPixel(p);
                // The first press adds the colour to the colour table.
                const auto entry = static_cast<std::uint32_t>(V().markTable.IndexOfColor(thread));
                EXPECT_EQ(At(p), (Values{thread, entry, static_cast<std::uint32_t>(button.kind)}));
                for (int q = 0; q < 4; ++q) {
                    if (q != quarter) {
                        EXPECT_EQ(At({c.x + (q & 1), c.y + q / 2}), empty) << "quarter " << q;
                    }
                }
                // On the screen: the thread near the quarter's outer corner, the
                // fabric near the opposite one.
                const YRect first = PixelRect(c), last = PixelRect({c.x + 1, c.y + 1});
                const YRect cell{first.left, first.top, last.right, last.bottom};
                const YPoint near = InsideCorner(cell, quarter);
                const YPoint far = InsideCorner(cell, 3 - quarter);
                EXPECT_EQ(Screen(near.x, near.y), thread);
                EXPECT_EQ(Screen(far.x, far.y), empty.d);
                ClickPixel(p, true);
                EXPECT_EQ(At(p), empty) << "the right button";
                EXPECT_EQ(Screen(near.x, near.y), empty.d) << "the right button";
            }
        }
    }
}

// Whichever stitch type is pressed, the other drawing tools and the eraser
// write whole crosses of full-cross kind when pressed on a cell's last quarter.
TEST_F(StitchQuarterTest, TheOtherToolsKeepWholeCells) {
    struct Tool {
        const char* name;
        std::uint16_t id;
        bool erases;
    };
    const int dark = DarkColour();
    ASSERT_GT(dark, 0);
    ChooseColour(dark);
    const COLORREF thread = Cell(dark);
    // The stitch types show with the pencil.
    ClickButton(W().drawPalette, YMyWin::kCmdPencil);
    ClickButton(W().stitchTypes, 652);
    ASSERT_EQ(V().foreground[2], static_cast<std::uint32_t>(YStitch::kHalfCross));
    const Tool tools[] = {{"box fill", 113, false},
                          {"brush", 114, false},
                          {"eraser", 115, true},
                          {"flood fill", 116, false},
                          {"filled ellipse", 118, false}};
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        StitchCell(3, 3, 1);
        ClickButton(W().drawPalette, tool.id);
        ClickPixel({7, 7});
        const Values want =
            tool.erases
                ? Values{V().background[0], V().background[1], V().background[2]}
                : Values{thread, static_cast<std::uint32_t>(V().markTable.IndexOfColor(thread)),
                         static_cast<std::uint32_t>(YStitch::kFullCross)};
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(At({6 + q % 2, 6 + q / 2}), want) << "quarter " << q;
    }
}

} // namespace
} // namespace mywintest
