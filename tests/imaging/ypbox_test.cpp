// Pixel tools on a headless view: every tool into D, A and B with both
// buttons, brush strokes and their undo, the flood fill's undo step, shapes
// with Shift and cancelled by Esc, and a locked picture.
#include "imaging/yadib_draw.h"
#include "imaging/ypbox.h"
#include "tests/imaging/editview_fixture.h"
#include "tests/window/pngwrite.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

// Client pixels to a side of one picture pixel: the mouse helpers multiply by it, so the default
// 40 x 30 picture takes 160 x 120 client pixels.
constexpr int kBoxZoom = 4;
// Indexed by plane: D, A, B. The values differ from kBack and from the blank pixel {0xFFFFFF, 0,
// 0} in each plane, so one probe tells which button's values reached which plane.
constexpr std::uint32_t kFore[3] = {0x0000FF, 5, 7};
constexpr std::uint32_t kBack[3] = {0x00FF00, 9, 11};

// The values of the three planes at one pixel. The defaulted comparison lets whole pictures, as
// vectors of these, be compared with a single ==.
struct Plane3 {
    std::uint32_t d, a, b;
    bool operator==(const Plane3&) const = default;
};

// Fixture for driving a box through its mouse handlers. MakeBox gives a fresh box with an empty
// undo list, Down, Drag and Up feed it picture coordinates, and At, All and EditCodes read back
// the planes and the edit reports. Tests that need other footprints, modes or colours set them
// after MakeBox and before the press.
class PixelToolTest : public EditViewTest {
protected:
    // A picture (40 x 30 unless told) with D, A and B at zoom 4, undo recording on.
    YPBox* MakeBox(int cell = 1, int width = 40, int height = 30) {
        YPBox* v = Keep(new YPBox);
        EXPECT_TRUE(
            OpenView(v, dlg_, {0, 0, 299, 249}, width, height, {.cell = cell, .planes = true}));
        v->SetZoom(kBoxZoom);
        std::copy(kFore, kFore + 3, v->foreground);
        std::copy(kBack, kBack + 3, v->background);
        // The undo list starts after the setup, so a later count of 1 means the gesture alone.
        // Pump then runs before TakeCommands, so that messages still queued from the setup are not
        // counted among the gesture's reports.
        v->ResetUndo();
        Pump();
        TakeCommands();
        return v;
    }
    // Serves x and y alike. Pixel 5 covers client 20 to 23 and gives 21. Neither the view's origin
    // nor its scroll is added, so this holds while the picture starts at the view's corner,
    // unscrolled.
    static int Cx(int x) { return x * kBoxZoom + 1; }
    static Plane3 At(YPBox* v, int x, int y) {
        YADIB* e = v->GetEditImage();
        return {e->D()->GetPixel(x, y), e->A()->GetPixel(x, y), e->B()->GetPixel(x, y)};
    }
    // Pixel (x, y) lands at index 40 * y + x, which the free-pixel test relies on to edit its
    // expected picture. The bounds are those of the default picture, so a box of another size has
    // to be read with At.
    static std::vector<Plane3> All(YPBox* v) {
        std::vector<Plane3> out;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                out.push_back(At(v, x, y));
        return out;
    }
    // The button that changed and the buttons held are separate arguments: a press names its
    // button in both, a move has no changed button but keeps the held one, and a release names the
    // button with nothing held.
    static void Down(YPBox* v, int x, int y, bool right = false, std::uint16_t keys = 0) {
        v->OnButtonDown(MouseAt(Cx(x), Cx(y),
                                right ? YMouseEvent::kEventRight : YMouseEvent::kEventLeft,
                                right ? YMouseEvent::kRight : YMouseEvent::kLeft, keys));
    }
    static void Drag(YPBox* v, int x, int y, bool right = false, std::uint16_t keys = 0) {
        v->OnMouseMove(MouseAt(Cx(x), Cx(y), YMouseEvent::kNone,
                               right ? YMouseEvent::kRight : YMouseEvent::kLeft, keys));
    }
    static void Up(YPBox* v, int x, int y, bool right = false, std::uint16_t keys = 0) {
        v->OnButtonUp(MouseAt(Cx(x), Cx(y),
                              right ? YMouseEvent::kEventRight : YMouseEvent::kEventLeft, 0, keys));
    }
    // Presses, moves to the midpoint and then to the end, and releases there. From (2, 2) to (6,
    // 6) the first move is at (4, 4), so tools that mark just the points they are given still
    // touch the middle of the path.
    static void Gesture(YPBox* v, int x0, int y0, int x1, int y1, bool right = false,
                        std::uint16_t keys = 0) {
        Down(v, x0, y0, right, keys);
        Drag(v, (x0 + x1) / 2, (y0 + y1) / 2, right, keys);
        Drag(v, x1, y1, right, keys);
        Up(v, x1, y1, right, keys);
    }
    int EditCodes() {
        const std::vector<int> codes = Codes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), YDBase::kCodeEdit));
    }
};

TEST_F(PixelToolTest, ConstructionDefaultsAndToolClasses) {
    YPBox box;
    EXPECT_EQ(box.patternValue, 0xFu);
    EXPECT_EQ(box.patternLength, 0xFu);
    EXPECT_EQ(box.brush.shape, 0);
    // A right extent of 1 makes the default brush reach a cell beyond the pointer's, so tests that
    // want a single cell must set FootprintOfSize(0, 1) themselves.
    EXPECT_EQ(box.brush.right, 1);
    EXPECT_EQ(box.eraser.bottom, 1);
    EXPECT_EQ(box.toolFlags, 0);
    EXPECT_EQ(YPBox::ClassOf(100), YPBox::kClassPencil);
    EXPECT_EQ(YPBox::ClassOf(103), YPBox::kClassBrush);
    EXPECT_EQ(YPBox::ClassOf(124), YPBox::kClassFill);
    EXPECT_EQ(YPBox::ClassOf(126), YPBox::kClassShape);
    // 101 lies between valid tool codes and 500 far beyond them; neither may be given the class of
    // a neighbour.
    EXPECT_EQ(YPBox::ClassOf(101), YPBox::kClassNone);
    EXPECT_EQ(YPBox::ClassOf(500), YPBox::kClassNone);
    // The extents leave out the pointer's own cell, so the width is left + 1 + right: 1 + 1 + 1 =
    // 3 here, and 1 + 1 + 2 = 4 below, where the even size puts its extra cell on the right.
    const YPBox_Footprint three = YPBox::FootprintOfSize(1, 3);
    EXPECT_EQ(three.left, 1);
    EXPECT_EQ(three.right, 1);
    const YPBox_Footprint four = YPBox::FootprintOfSize(0, 4);
    EXPECT_EQ(four.left, 1);
    EXPECT_EQ(four.right, 2);
}

TEST_F(PixelToolTest, CursorsFallBackToTheArrowWithoutTheLibrary) {
    YPBox* v = MakeBox();
    // SetCursor with a null handle takes the pointer off the screen, so each slot needs a usable
    // cursor.
    for (HCURSOR c : v->toolCursors)
        EXPECT_NE(c, nullptr);
}

// Each tool dragged from (2, 2) to (6, 6); the probe is a pixel every tool draws.
struct ToolCase {
    int tool;
    int probeX, probeY;
};

TEST_F(PixelToolTest, EveryToolWritesAllPlanesWithTheButtonsValues) {
    // (4, 4) is on the diagonal of the drag. The boxes are probed at their corner (2, 2), which an
    // ellipse does not reach, so the ellipses are probed at the top of their middle column, (4,
    // 2).
    const ToolCase cases[] = {{100, 4, 4}, {102, 4, 4}, {103, 4, 4}, {121, 4, 4}, {122, 2, 2},
                              {123, 2, 2}, {124, 4, 4}, {125, 4, 2}, {126, 4, 2}};
    for (const ToolCase& c : cases)
        for (bool right : {false, true}) {
            SCOPED_TRACE(testing::Message() << "tool " << c.tool << (right ? " right" : " left"));
            YPBox* v = MakeBox();
            v->SetTool(c.tool, 0);
            Gesture(v, 2, 2, 6, 6, right);
            // The eraser writes the background values with either button; the other tools do so
            // with the right one.
            const bool back = right || c.tool == YPBox::kToolEraser;
            const std::uint32_t* want = back ? kBack : kFore;
            EXPECT_EQ(At(v, c.probeX, c.probeY), (Plane3{want[0], want[1], want[2]}));
            // A blank picture is one region, so the fill recolours (30, 25) too. The other tools
            // must leave that far pixel alone.
            if (c.tool != YPBox::kToolFill) {
                EXPECT_EQ(At(v, 30, 25), (Plane3{0xFFFFFF, 0, 0}));
            }
            // The press, two moves and release count as one change: one edit report and one undo
            // step, however many times the tool drew on the way.
            EXPECT_EQ(EditCodes(), 1);
            EXPECT_EQ(v->undoList.GetCount(), 1);
            EXPECT_TRUE(v->Undo());
            EXPECT_EQ(At(v, c.probeX, c.probeY), (Plane3{0xFFFFFF, 0, 0}));
        }
}

TEST_F(PixelToolTest, SizeThreeBrushStrokeIsUndoneCompletely) {
    YPBox* v = MakeBox();
    v->brush = YPBox::FootprintOfSize(0, 3);
    v->SetTool(YPBox::kToolBrush, 0);
    const std::vector<Plane3> before = All(v);
    Down(v, 5, 5);
    Drag(v, 8, 5);
    Drag(v, 12, 9);
    Up(v, 12, 9);
    // Size three reaches one cell each way, so the press at (5, 5) covers (4, 4) and the end at
    // (12, 9) covers (13, 10). Undo has to restore this rim as well as the pointer's path, hence
    // the comparison of whole pictures.
    EXPECT_EQ(At(v, 4, 4), (Plane3{kFore[0], kFore[1], kFore[2]}));
    EXPECT_EQ(At(v, 13, 10), (Plane3{kFore[0], kFore[1], kFore[2]}));
    EXPECT_TRUE(v->Undo());
    EXPECT_TRUE(All(v) == before);
}

TEST_F(PixelToolTest, OneCellBrushStampsTheTopLeftCell) {
    YPBox* v = MakeBox();
    v->brush = YPBox::FootprintOfSize(0, 1);
    v->SetTool(YPBox::kToolBrush, 0);
    Down(v, 0, 0);
    Up(v, 0, 0);
    EXPECT_EQ(At(v, 0, 0).d, kFore[0]);
    EXPECT_EQ(At(v, 1, 1).d, 0xFFFFFFu);
}

TEST_F(PixelToolTest, StrokeReleasedOutsideThePictureIsRecorded) {
    YPBox* v = MakeBox();
    v->SetTool(YPBox::kToolBrush, 0);
    const std::vector<Plane3> before = All(v);
    Down(v, 5, 5);
    Drag(v, 9, 5);
    // Cx(60) is 241, past the picture's 160 client pixels. The release must still close the
    // stroke, or the pixels already drawn would have no undo step.
    v->OnButtonUp(MouseAt(Cx(60), Cx(5), YMouseEvent::kEventLeft, 0));
    EXPECT_EQ(v->undoList.GetCount(), 1);
    EXPECT_TRUE(v->Undo());
    EXPECT_TRUE(All(v) == before);
}

TEST_F(PixelToolTest, FillRecordsTheRegionsOfEveryPlaneInOneStep) {
    YPBox* v = MakeBox();
    YADIB* e = v->GetEditImage();
    // D gets a black square of 6 x 6 pixels and B a strip three pixels wide down the full height,
    // so the press at (1, 1) lies in a region of a different shape in each plane.
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x <= 5; ++x)
            e->D()->SetPixel(x, y, 0x000000);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x <= 2; ++x)
            e->B()->SetPixel(x, y, 3);
    // SetPixel wrote straight to the planes, so the undo list is restarted from the prepared
    // picture, and the copy that Undo is checked against is taken after it.
    v->ResetUndo();
    const std::vector<Plane3> before = All(v);
    v->SetTool(YPBox::kToolFill, 0);
    TakeCommands();
    Down(v, 1, 1);
    Up(v, 1, 1);
    EXPECT_EQ(At(v, 5, 5).d, kFore[0]);
    EXPECT_EQ(At(v, 6, 6).d, 0xFFFFFFu);
    // (1, 25) is in B's strip but outside D's square: B changes there while D stays white, which
    // shows that each plane follows its own region.
    EXPECT_EQ(At(v, 1, 25).b, kFore[2]);
    EXPECT_EQ(At(v, 1, 25).d, 0xFFFFFFu);
    EXPECT_EQ(EditCodes(), 1);
    EXPECT_EQ(v->undoList.GetCount(), 1);
    EXPECT_TRUE(v->Undo());
    EXPECT_TRUE(All(v) == before);
}

TEST_F(PixelToolTest, FillThatChangesNothingRecordsNothing) {
    YPBox* v = MakeBox();
    // These are the values of a blank pixel, so the flood covers the picture without changing a
    // value; neither an edit report nor an undo step may come of it.
    v->foreground[0] = 0xFFFFFF;
    v->foreground[1] = 0;
    v->foreground[2] = 0;
    v->SetTool(YPBox::kToolFill, 0);
    TakeCommands();
    Down(v, 3, 3);
    Up(v, 3, 3);
    EXPECT_EQ(EditCodes(), 0);
    EXPECT_EQ(v->undoList.GetCount(), 0);
}

TEST_F(PixelToolTest, ShiftMakesSquaresAndStraightLines) {
    YPBox* v = MakeBox();
    v->SetTool(YPBox::kToolFrame, 0);
    // The drag spans 8 across and 4 down. Shift takes the longer side for both, so the lower edge
    // is at 2 + 8 = 10 rather than 6, and row 11 stays blank.
    Gesture(v, 2, 2, 10, 6, false, YMouseEvent::kShift);
    EXPECT_EQ(At(v, 2, 10).d, kFore[0]);
    EXPECT_EQ(At(v, 10, 10).d, kFore[0]);
    EXPECT_EQ(At(v, 2, 11).d, 0xFFFFFFu);

    YPBox* w = MakeBox();
    w->SetTool(YPBox::kToolLine, 0);
    // 8 left against 2 down: the larger distance decides, so the line runs level along row 20 to
    // (12, 20). The next one, 1 right and 7 down, becomes upright in column 30.
    Gesture(w, 20, 20, 12, 22, false, YMouseEvent::kShift);
    EXPECT_EQ(At(w, 12, 20).d, kFore[0]);
    EXPECT_EQ(At(w, 12, 22).d, 0xFFFFFFu);
    Gesture(w, 30, 5, 31, 12, false, YMouseEvent::kShift);
    EXPECT_EQ(At(w, 30, 12).d, kFore[0]);
}

TEST_F(PixelToolTest, EscapeCancelsTheShape) {
    YPBox* v = MakeBox();
    v->SetTool(YPBox::kToolBoxFill, 0);
    const std::vector<Plane3> before = All(v);
    TakeCommands();
    Down(v, 2, 2);
    Drag(v, 8, 8);
    YKey key;
    key.key = VK_ESCAPE;
    bool stop = false;
    v->OnKeyDown(key, &stop);
    // The button is still down after Esc, so its release does arrive; it must not commit the
    // cancelled shape.
    Up(v, 8, 8);
    EXPECT_TRUE(All(v) == before);
    EXPECT_EQ(v->undoList.GetCount(), 0);
    EXPECT_EQ(EditCodes(), 0);
}

TEST_F(PixelToolTest, LockedPictureIgnoresTheTools) {
    YPBox* v = MakeBox();
    v->paint |= YDBase::kPaintLocked;
    const std::vector<Plane3> before = All(v);
    // The tools share one box and the picture is compared once at the end, so a write by any of
    // them would still show there.
    for (int tool : {100, 102, 122, 124}) {
        v->SetTool(tool, 0);
        Gesture(v, 2, 2, 6, 6);
    }
    EXPECT_TRUE(All(v) == before);
    EXPECT_EQ(v->undoList.GetCount(), 0);
}

// The owner refuses the press while it is told of it (code 10): the stroke,
// its drag and its release leave the picture and the undo list alone and
// report no edit; the next press draws.
TEST_F(PixelToolTest, APressRefusedByTheOwnerDrawsNothing) {
    const ToolCase cases[] = {{100, 4, 4}, {102, 4, 4}, {121, 4, 4},
                              {122, 2, 2}, {124, 4, 4}, {126, 4, 2}};
    for (const auto& [tool, probeX, probeY] : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << tool);
        YPBox* v = MakeBox();
        v->viewOptions |= YDBase::kViewReportMouse;
        v->SetTool(tool, 0);
        bool refuse = true;
        // The refusal comes from inside the press report, before the view has gone on to draw. The
        // handler also records the command, as EditCodes counts from that record.
        dlg_->onCommand = [&](std::uint16_t, std::uint16_t code, HWND) {
            commands_.push_back(ctltest::Cmd(77, code));
            if (code == YDBase::kCodeLeftPress && refuse) v->RefusePress();
        };
        const std::vector<Plane3> before = All(v);
        Gesture(v, 2, 2, 6, 6);
        EXPECT_TRUE(All(v) == before);
        EXPECT_EQ(v->undoList.GetCount(), 0);
        EXPECT_EQ(EditCodes(), 0);
        // A refused press must not leave the mouse captured, or later input would keep going to
        // this view. The selected tool stays as it was, so the second gesture can draw without
        // another SetTool.
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(v->tool, tool);
        refuse = false;
        Gesture(v, 2, 2, 6, 6);
        EXPECT_EQ(At(v, probeX, probeY), (Plane3{kFore[0], kFore[1], kFore[2]}));
        EXPECT_EQ(v->undoList.GetCount(), 1);
        // The handler above holds references to v and refuse, which end with this pass of the
        // loop. It is replaced here, before the next MakeBox can cause commands to be sent.
        dlg_->onCommand = [this](std::uint16_t id, std::uint16_t code, HWND) {
            commands_.push_back(ctltest::Cmd(id, code));
        };
    }
}

TEST_F(PixelToolTest, PencilPlacesSeparateDotsInHalfDropAndFreePixelModes) {
    for (bool halfDrop : {true, false}) {
        SCOPED_TRACE(halfDrop ? "half-drop" : "free pixel");
        YPBox* v = MakeBox(2);
        if (halfDrop)
            v->SetHalfDropMode(1);
        else
            v->SetSnapMode(1);
        v->SetTool(YPBox::kToolPencil, 0);
        Down(v, 4, 4);
        Drag(v, 12, 4);
        Up(v, 12, 4);
        // The pencil marks the press and the move without joining them, so (8, 4), halfway
        // between, stays blank. With 2-pixel cells these points lie in columns 2, 6 and 4, all
        // even and so not shifted in half-drop mode 1.
        EXPECT_EQ(At(v, 4, 4).d, kFore[0]);
        EXPECT_EQ(At(v, 12, 4).d, kFore[0]);
        EXPECT_EQ(At(v, 8, 4).d, 0xFFFFFFu);
    }
}

// The upper-left pixel of cell (column, row) of 2-pixel cells in a half-drop
// layout of parity 0: odd columns (mode 1) or rows (mode 2) start a pixel on.
YPoint CellPixel(int mode, int column, int row) {
    // Column 3, row 2 gives (6, 5) in mode 1, and column 3, row 1 gives (7, 2) in mode 2. Mode 0
    // shifts nothing.
    return {2 * column + (mode == 2 ? row % 2 : 0), 2 * row + (mode == 1 ? column % 2 : 0)};
}

// In free-pixel snap mode the pencil writes the one pixel under the pointer, at
// the press and at every move, with either button; a B value of 1 to 4 stands
// for a partial stitch kind, the pixel's place in its cell for the quarter.
TEST_F(PixelToolTest, FreePixelPencilWritesOneQuarterOfItsCell) {
    for (int mode : {0, 1, 2}) {
        YPBox* v = MakeBox(2);
        v->SetHalfDropMode(mode);
        // The half cells at the edge hold the background, as in a new picture.
        v->ClearEdgeLine();
        v->SetSnapMode(1);
        v->SetTool(YPBox::kToolPencil, 0);
        for (int kind = 1; kind <= 4; ++kind)
            for (int quarter = 0; quarter < 4; ++quarter) {
                SCOPED_TRACE(testing::Message()
                             << "half-drop " << mode << " kind " << kind << " quarter " << quarter);
                // Gives each of the 16 pairs a cell of its own, eight to a line. Kind 3, quarter 1
                // is cell 9: column 1 + 1 = 2, row 1 + 2 = 3. Starting at column and row 1 keeps
                // clear of the half cells at the edge.
                const int cell = 4 * (kind - 1) + quarter;
                const YPoint c = CellPixel(mode, 1 + cell % 8, 1 + 2 * (cell / 8));
                // Bit 0 of the quarter means right and bit 1 lower. Quarter 2 is the lower-left
                // pixel, so next, which flips both, is the upper-right one.
                const YPoint p{c.x + (quarter & 1), c.y + quarter / 2};
                const YPoint next{c.x + 1 - (quarter & 1), c.y + 1 - quarter / 2};
                v->foreground[2] = static_cast<std::uint32_t>(kind);
                // The expected picture is changed one pixel at a time and compared whole, so a
                // write to the rest of the cell or to a neighbour fails at the step that made it.
                std::vector<Plane3> want = All(v);
                Down(v, p.x, p.y);
                want[static_cast<std::size_t>(40 * p.y + p.x)] = {kFore[0], kFore[1],
                                                                  static_cast<std::uint32_t>(kind)};
                EXPECT_TRUE(All(v) == want) << "the press";
                Drag(v, next.x, next.y);
                Up(v, next.x, next.y);
                want[static_cast<std::size_t>(40 * next.y + next.x)] =
                    want[static_cast<std::size_t>(40 * p.y + p.x)];
                EXPECT_TRUE(All(v) == want) << "the move to the opposite quarter";
                // The right button replaces just the pixel under it; the opposite quarter must
                // keep the foreground values of the move before.
                Down(v, p.x, p.y, true);
                Up(v, p.x, p.y, true);
                want[static_cast<std::size_t>(40 * p.y + p.x)] = {kBack[0], kBack[1], kBack[2]};
                EXPECT_TRUE(All(v) == want) << "the right button";
            }
    }
}

// The other tools keep whole cells in free-pixel snap mode: a press on a cell's
// lower-right quarter erases or fills the whole cell.
TEST_F(PixelToolTest, FreePixelSnapModeLeavesTheOtherToolsOnWholeCells) {
    for (int tool : {YPBox::kToolEraser, YPBox::kToolBrush}) {
        SCOPED_TRACE(testing::Message() << "tool " << tool);
        YPBox* v = MakeBox(2);
        v->SetSnapMode(1);
        v->eraser = v->brush = YPBox::FootprintOfSize(0, 1);
        v->SetTool(tool, 0);
        // With 2-pixel cells (7, 5) is the lower-right pixel of the cell covering x 6 to 7 and y 4
        // to 5. The probes after the loop are the first pixels past it, to the right and below.
        Down(v, 7, 5);
        Up(v, 7, 5);
        const std::uint32_t d = tool == YPBox::kToolEraser ? kBack[0] : kFore[0];
        for (int y = 4; y <= 5; ++y)
            for (int x = 6; x <= 7; ++x)
                EXPECT_EQ(At(v, x, y).d, d) << x << "," << y;
        EXPECT_EQ(At(v, 8, 5).d, 0xFFFFFFu);
        EXPECT_EQ(At(v, 7, 6).d, 0xFFFFFFu);
    }
}

// Footprints stamped into the 4 x 4 rectangle at (1, 1) of a 6 x 6 plane;
// '#' drawn, '.' untouched, '?' either.
struct StampCase {
    int shape;
    const char* rows[6];
};

TEST(PixelFootprint, ShapeCodesFillTheirRectangle) {
    // Shapes 4 and 5 draw one line through the middle. Four rows, 1 to 4, have no centre row, and
    // the line takes the upper of the two, (1 + 4) / 2 = 2; columns go the same way. Code 9, which
    // has no shape of its own, fills the rectangle like 0.
    const StampCase cases[] = {
        {0, {"......", ".####.", ".####.", ".####.", ".####.", "......"}},
        {1, {"......", ".?##?.", ".####.", ".####.", ".?##?.", "......"}},
        {2, {"......", "....#.", "...#..", "..#...", ".#....", "......"}},
        {3, {"......", ".#....", "..#...", "...#..", "....#.", "......"}},
        {4, {"......", "......", ".####.", "......", "......", "......"}},
        {5, {"......", "..#...", "..#...", "..#...", "..#...", "......"}},
        {9, {"......", ".####.", ".####.", ".####.", ".####.", "......"}},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape);
        YDIB plane(true);
        ASSERT_TRUE(plane.CreateScreen(8, 6, 6));
        plane.Fill(0);
        YPBox_StampBrush(c.shape, &plane, 1, 1, 1, 1, 4, 4);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const char want = c.rows[y][x];
                if (want == '?') continue;
                EXPECT_EQ(plane.GetPixel(x, y), want == '#' ? 1u : 0u) << x << "," << y;
            }
    }
}

TEST(PixelFootprint, OneRowFootprintKeepsItsLineOnThatRow) {
    YDIB plane(true);
    ASSERT_TRUE(plane.CreateScreen(8, 6, 6));
    plane.Fill(0);
    // The rectangle is the single pixel (2, 3), both corners included, so the middle of its rows
    // is row 3 itself and the line must not slip to row 2.
    YPBox_StampBrush(4, &plane, 1, 1, 2, 3, 2, 3);
    EXPECT_EQ(plane.GetPixel(2, 3), 1u);
    EXPECT_EQ(plane.GetPixel(2, 2), 0u);
}

TEST(PixelFootprint, StrokeStampsEveryCellOfTheLine) {
    YDIB plane(true);
    ASSERT_TRUE(plane.CreateScreen(8, 12, 6));
    plane.Fill(0);
    // Cell size 2, value 1 and a footprint of one cell, from (0, 0) to (8, 0) in pixels. The
    // stamps at x = 0, 2, 4, 6 and 8 cover columns 0 to 9 of rows 0 and 1, so (10, 0) and (0, 2)
    // are the first pixels outside.
    YPBox_StrokeBrush(2, &plane, 1, 0, 0, 0, 0, 0, 0, 0, 8, 0);
    for (int x = 0; x <= 9; ++x)
        EXPECT_EQ(plane.GetPixel(x, 1), 1u) << x;
    EXPECT_EQ(plane.GetPixel(10, 0), 0u);
    EXPECT_EQ(plane.GetPixel(0, 2), 0u);
}

TEST_F(PixelToolTest, ShapeDragPreviewsWithoutTouchingThePicture) {
    for (int tool : {YPBox::kToolFrame, YPBox::kToolBoxFill}) {
        SCOPED_TRACE(tool);
        YPBox* v = MakeBox();
        v->SetTool(tool, 0);
        Down(v, 2, 2);
        Drag(v, 8, 8);
        // Rendered while the button is still down: the shape shows in the painted view, but D
        // keeps its white until the release writes it. Both tools draw the corner (2, 2), so one
        // probe serves.
        const auto canvas = RenderAll(v);
        const YPoint at{v->origin.x + 2 * kBoxZoom + 1, v->origin.y + 2 * kBoxZoom + 1};
        EXPECT_EQ(canvas->GetPixel(at.x, at.y), kFore[0]);
        EXPECT_EQ(At(v, 2, 2).d, 0xFFFFFFu);
        Up(v, 8, 8);
        EXPECT_EQ(At(v, 2, 2).d, kFore[0]);
    }
}

TEST_F(PixelToolTest, HalfDropKeepsTheEdgeHalfCellsEmpty) {
    YPBox* v = MakeBox();
    v->SetHalfDropMode(1);
    v->SetTool(YPBox::kToolBoxFill, 0);
    Gesture(v, 0, 0, 5, 5);
    EXPECT_EQ(At(v, 0, 0), (Plane3{kFore[0], kFore[1], kFore[2]}));
    // Column 1 is a shifted one, so its top pixel is a half cell: the box spans it, yet it ends up
    // with the background. (1, 1), just below, is a whole cell and is filled.
    EXPECT_EQ(At(v, 1, 0), (Plane3{kBack[0], kBack[1], kBack[2]}));
    EXPECT_EQ(At(v, 1, 1), (Plane3{kFore[0], kFore[1], kFore[2]}));
}

// For a person to check: every footprint (codes 0 to 5 down, sizes 1 to 4
// across, cell size 2) and each shape tool with three line patterns.
TEST_F(PixelToolTest, GalleryOfFootprintsAndShapes) {
    constexpr int kScale = 4, kSlot = 12;
    // Sizes in unscaled pixels: 48 x 72 for the footprints and 60 x 16 for a row of five shapes.
    // With the gap of 2 the image is (48 + 2 + 60) * 4 = 440 by 288.
    constexpr int kFootW = 4 * kSlot, kFootH = 6 * kSlot, kShapeW = 60, kShapeH = 16;
    constexpr int kWidth = (kFootW + 2 + kShapeW) * kScale, kHeight = kFootH * kScale;
    std::vector<COLORREF> pixels(static_cast<std::size_t>(kWidth * kHeight), 0xE0E0E0);
    const auto put = [&](int ox, int oy, int x, int y, COLORREF colour) {
        for (int j = 0; j < kScale; ++j)
            for (int i = 0; i < kScale; ++i)
                pixels[static_cast<std::size_t>(((oy + y) * kScale + j) * kWidth +
                                                (ox + x) * kScale + i)] = colour;
    };
    YDIB feet(true);
    ASSERT_TRUE(feet.CreateScreen(24, kFootW, kFootH));
    feet.Fill(0xFFFFFF);
    for (int code = 0; code <= 5; ++code)
        for (int size = 1; size <= 4; ++size) {
            const YPBox_Footprint f = YPBox::FootprintOfSize(code, size);
            // The offset of 2 leaves room for the cell that sizes 3 and 4 reach to the left. Size
            // 4 covers pixels 0 to 7 of its 12-pixel slot, so neighbours do not touch.
            const int x = (size - 1) * kSlot + 2, y = code * kSlot + 2;
            // A stroke that starts and ends at the same point leaves a single stamp of the
            // footprint.
            YPBox_StrokeBrush(2, &feet, 0x803010, code, f.left, f.top, f.right, f.bottom, x, y, x,
                              y);
        }
    for (int y = 0; y < kFootH; ++y)
        for (int x = 0; x < kFootW; ++x)
            put(0, 0, x, y, feet.GetPixel(x, y));
    const char* patterns[] = {"1111", "10101010", "11001100"};
    for (int row = 0; row < 3; ++row) {
        YPBox* v = MakeBox(1, kShapeW, kShapeH);
        // Set before the gestures, since the shapes of this row are drawn with it.
        YPBox_ParseBitPattern(patterns[row], &v->patternValue, &v->patternLength);
        const int tools[] = {121, 122, 123, 125, 126};
        for (int i = 0; i < 5; ++i) {
            v->SetTool(tools[i], 0);
            Gesture(v, 12 * i + 1, 1, 12 * i + 10, 14);
        }
        for (int y = 0; y < kShapeH; ++y)
            for (int x = 0; x < kShapeW; ++x)
                put(kFootW + 2, row * (kShapeH + 2), x, y, At(v, x, y).d);
    }
    const auto at = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y * kScale * kWidth + x * kScale)];
    };
    // The shape probes are in the first row, whose pattern is all ones, so the outline has no gaps
    // at y = 7. Slot 1 holds the filled box from x 13 to 22, slot 2 the outlined one from 25 to
    // 34.
    constexpr int kShapes = kFootW + 2;                     // the first shape column
    ytest::ExpectPixels(at, {{2, 2, 0x803010},              // the one-pixel footprint
                             {0, 0, 0xFFFFFF},              // beside it
                             {kFootW, 10, 0xE0E0E0},        // the gap
                             {kShapes + 17, 7, kFore[0]},   // inside the filled box
                             {kShapes + 29, 7, 0xFFFFFF},   // inside the outlined one
                             {kShapes + 25, 7, kFore[0]}}); // its left side
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/pixeltools_gallery.png", kWidth,
                                  kHeight, pixels));
}

} // namespace
} // namespace editviewtest
