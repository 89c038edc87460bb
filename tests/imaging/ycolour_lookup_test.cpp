// Colour look-ups over a plane set, the line layer's shapes and the palette grid.
#include "imaging/yadib.h"
#include "imaging/ypalwin.h"
#include "imaging/ypboxv.h"

#include "tests/controls/controlsfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctltest::ControlsTest;

// Checks three kinds of look-up by colour: whether a plane set holds a colour in stitched cells,
// how many shapes of a view have a colour, and which palette cell has a given colour or name. The
// first two work on objects filled directly in the test. The palette tests share MakePalette,
// which builds a window with known names and colours and lets its messages run before the look-ups
// start.
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);

// The same red pixel is asked about twice, before and after its A value goes from 0 to 5; only the
// second time may it count. Without an A plane no colour counts.
TEST(StitchedColour, OnlyCellsWithAnIndexCount) {
    YADIB planes;
    ASSERT_TRUE(planes.Create(24, 8, 0, 4, 3));
    planes.D()->SetPixel(1, 1, kRed); // index 0: fabric of that colour
    EXPECT_FALSE(YADIB_HasStitchedColor(planes, kRed));
    planes.A()->SetPixel(1, 1, 5);
    EXPECT_TRUE(YADIB_HasStitchedColor(planes, kRed));
    EXPECT_FALSE(YADIB_HasStitchedColor(planes, kBlue));
    YADIB flat;
    ASSERT_TRUE(flat.Create(24, 0, 0, 4, 3));
    EXPECT_FALSE(YADIB_HasStitchedColor(flat, 0xFFFFFF)) << "no index plane";
}

TEST(ShapeColours, CountByKindAndReplaceEveryShapeOfTheColour) {
    YPBoxV view;
    const struct {
        COLORREF colour;
        int kind;
    } shapes[] = {{kRed, 1}, {kRed, 2}, {kBlue, 1}, {kRed, 1}};
    for (const auto& s : shapes) {
        auto* shape = new YShape;
        shape->colour = s.colour;
        shape->applicationKind = s.kind;
        ASSERT_TRUE(view.GetShapeSet()->Add(shape));
    }
    // A kind of -1 counts shapes of every kind: three are red, two of them of kind 1.
    EXPECT_EQ(YShapeSet_CountColor(&view, -1, kRed), 3);
    EXPECT_EQ(YShapeSet_CountColor(&view, 1, kRed), 2);
    EXPECT_EQ(YShapeSet_CountColor(&view, 2, kBlue), 0);
    YShapeSet_ReplaceColor(&view, kRed, kBlue);
    EXPECT_EQ(YShapeSet_CountColor(&view, -1, kRed), 0);
    // The two red shapes of kind 1 join the one that was already blue.
    EXPECT_EQ(YShapeSet_CountColor(&view, 1, kBlue), 3);
    EXPECT_EQ(YShapeSet_CountColor(nullptr, -1, kBlue), 0);
    // The fill (a knot's filled circle) follows the new colour, even of a shape
    // already of that colour with the white fill of a new shape.
    for (int i = 1; i <= view.GetShapeSet()->Count(); ++i) {
        // GetAt counts from 1, so i == 3 is the shape that was blue from the start; it is expected
        // to keep the fill 0xFFFFFF.
        const YShape* s = view.GetShapeSet()->GetAt(i);
        EXPECT_EQ(s->fillColour, i == 3 ? 0xFFFFFFu : kBlue) << i;
    }
}

class PaletteLookup : public ControlsTest {
protected:
    // A 3 x 2 grid: cell (x, y) named "c<x><y>", red at (1, 0) and (2, 1), blue at (2, 0).
    YPalWin* MakePalette() {
        YPalWin* v = Keep(new YPalWin);
        EXPECT_TRUE(v->Create({0, 0, 299, 199}, dlg_, 78));
        v->Setup(0, 3, 2);
        // One text for each of the 3 x 2 cells, needed before the names are assigned below.
        v->AllocTextTables(6);
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y) {
                const std::string name = "c" + std::to_string(x) + std::to_string(y);
                v->Table(YPalWin::kTableNames)->GetAt(v->CellIndex(x, y))->AssignText(name.c_str());
            }
        v->GetEditImage()->D()->SetPixel(1, 0, kRed);
        v->GetEditImage()->D()->SetPixel(2, 1, kRed);
        v->GetEditImage()->D()->SetPixel(2, 0, kBlue);
        // The pixels were written straight into the D plane, so the view has to be told of the
        // change.
        v->MarkPlanesChanged();
        Pump();
        return v;
    }
};

// Red is in two cells, (1, 0) and (2, 1), and the first must be given. A miss sets row and column
// to 0 and empties the name, so only the return value tells it from a hit on cell (0, 0).
TEST_F(PaletteLookup, TheFirstCellOfAColourInCellOrder) {
    YPalWin* v = MakePalette();
    int row = -1, column = -1;
    YStr name;
    ASSERT_TRUE(YPalWin_FindColor(&row, &column, v, kRed, name));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 0);
    EXPECT_STREQ(name.CStr(), "c10");
    EXPECT_FALSE(YPalWin_FindColor(&row, &column, v, RGB(1, 1, 1), name));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(name.Count(), 0);
}

// Finding reads a cell's colour, while selecting also moves the cursor to it. Names compare with
// case, so "C20" misses and leaves the cursor on "c20".
TEST_F(PaletteLookup, CellsByTheirExactName) {
    YPalWin* v = MakePalette();
    YStr name;
    name.AssignText("c20");
    COLORREF colour = 0;
    ASSERT_TRUE(YPalWin_FindByName(v, name, &colour));
    EXPECT_EQ(colour, kBlue);
    ASSERT_TRUE(YPalWin_SelectByName(v, name));
    EXPECT_EQ(v->GetColorAtCursor(), kBlue);
    EXPECT_STREQ(v->CurrentCellName().CStr(), "c20");
    name.AssignText("C20");
    EXPECT_FALSE(YPalWin_FindByName(v, name, &colour));
    EXPECT_FALSE(YPalWin_SelectByName(v, name));
    EXPECT_STREQ(v->CurrentCellName().CStr(), "c20") << "the cursor stays";
}

} // namespace
