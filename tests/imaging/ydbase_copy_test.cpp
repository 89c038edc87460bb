// The kept copy of the planes: after every kind of edit and every unrecorded
// write that marks itself, the copy equals the planes, and a pencil dot made
// next is undone to exactly the picture before it; the copy stays in place
// while the picture keeps its size and follows a new size.
#include "tests/imaging/keptcopy_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

// One row of the parameterised test: act edits a fresh chart, then the test presses the pencil at
// dot. The name becomes part of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
struct Change {
    const char* name;
    // Kept until the test runs, long after Changes() has returned, so a captured local must be
    // captured by value, as replaceColour is.
    std::function<void(YPBoxV*)> act;
    // The change refreshes the copy itself (a recorded edit with its refresh).
    bool refreshes;
    // Where the pencil dot goes next: inside what the change wrote.
    YPoint dot;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be shown as
// the raw bytes of the struct.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Change> Changes() {
    // The colour of the cell at (16, 4) everywhere.
    const auto replaceColour = [](YPBoxV* v) {
        // The Begin and End pair makes the replacement one recorded step, so the rows that use it
        // expect the copy to match as soon as it returns.
        v->BeginImageChange(false);
        YADIB_ReplaceValue(v->GetEditImage(), v->GetPixelColor(16, 4), 0x00FF00,
                           v->GetAValue(16, 4) == 0);
        v->EndImageChange();
    };
    return {
        {"PencilStroke",
         [](YPBoxV* v) { ToolGesture(v, YPBox::kToolPencil, 4, 4, 20, 12); },
         true,
         {12, 8}},
        {"BrushStroke",
         [](YPBoxV* v) {
             v->brush = YPBox::FootprintOfSize(0, 3);
             ToolGesture(v, YPBox::kToolBrush, 10, 10, 30, 20);
         },
         true,
         {20, 14}},
        {"EraserStroke",
         [](YPBoxV* v) { ToolGesture(v, YPBox::kToolEraser, 30, 4, 40, 30); },
         true,
         {36, 20}},
        {"Line", [](YPBoxV* v) { ToolGesture(v, YPBox::kToolLine, 2, 2, 50, 30); }, true, {26, 16}},
        {"BoxFill",
         [](YPBoxV* v) { ToolGesture(v, YPBox::kToolBoxFill, 6, 6, 26, 26); },
         true,
         {10, 10}},
        {"Frame", [](YPBoxV* v) { ToolGesture(v, YPBox::kToolFrame, 6, 6, 26, 26); }, true, {6, 6}},
        {"EllipseFill",
         [](YPBoxV* v) { ToolGesture(v, YPBox::kToolEllipseFill, 8, 8, 40, 30); },
         true,
         {24, 18}},
        {"Ellipse",
         [](YPBoxV* v) { ToolGesture(v, YPBox::kToolEllipse, 8, 8, 40, 30); },
         true,
         {24, 8}},
        {"FloodFill",
         [](YPBoxV* v) { ToolGesture(v, YPBox::kToolFill, 20, 20, 20, 20); },
         true,
         {20, 20}},
        {"HalfDropPencil",
         [](YPBoxV* v) {
             // The mode has to be set before the stroke, since it decides where the cells lie. The
             // dot (12, 20) is the midpoint of the stroke from (4, 2) to (20, 38).
             v->SetHalfDropMode(1);
             ToolGesture(v, YPBox::kToolPencil, 4, 2, 20, 38);
         },
         true,
         {12, 20}},
        {"UndoOfABoxFill",
         [](YPBoxV* v) {
             ToolGesture(v, YPBox::kToolBoxFill, 6, 6, 26, 26);
             v->Undo();
         },
         true,
         {10, 10}},
        {"RedoOfABoxFill",
         [](YPBoxV* v) {
             ToolGesture(v, YPBox::kToolBoxFill, 6, 6, 26, 26);
             v->Undo();
             v->Redo();
         },
         true,
         {10, 10}},
        {"StepUndoWithoutItsRefresh",
         [](YPBoxV* v) {
             ToolGesture(v, YPBox::kToolBoxFill, 6, 6, 26, 26);
             // The argument leaves out the refresh, so this row is marked as not refreshing: the
             // copy may lag behind the planes until the dot's own press brings it up to date.
             v->StepUndo(false);
         },
         false,
         {10, 10}},
        {"LineDrawnAndUndone",
         [](YPBoxV* v) {
             ToolGesture(v, YPBoxV::kToolDrawLine, 4, 4, 30, 20);
             v->Undo();
         },
         true,
         {10, 10}},
        {"AreaMoved",
         [](YPBoxV* v) {
             MoveArea(v, {4, 4, 15, 13}, 20, 10);
             // A moved area floats until the operation ends, so this is what puts it into the
             // planes. The dot at (6, 6) then falls in the source area, which a move empties.
             v->EndToolOperation(v->tool);
         },
         false,
         {6, 6}},
        {"AreaCopiedWithCtrl",
         [](YPBoxV* v) {
             MoveArea(v, {4, 4, 15, 13}, 20, 10, YMouseEvent::kCtrl);
             v->EndToolOperation(v->tool);
         },
         false,
         {26, 16}},
        {"AreaMovedAndUndone",
         [](YPBoxV* v) {
             MoveArea(v, {4, 4, 15, 13}, 20, 10);
             v->EndToolOperation(v->tool);
             // Undoing must bring back the place the area was dropped on as well as its source;
             // the dot at (26, 16) lies outside the source area of 4 to 15 by 4 to 13.
             v->Undo();
         },
         true,
         {26, 16}},
        {"Pasted",
         [](YPBoxV* v) {
             SelectArea(v, {4, 4, 15, 13});
             v->Copy(false);
             // Ends the selection used for copying before the paste starts an operation of its
             // own; the second call below ends that one.
             v->EndToolOperation(v->tool);
             v->Paste();
             v->EndToolOperation(v->tool);
         },
         false,
         {0, 0}},
        {"SelectionCleared",
         [](YPBoxV* v) {
             SelectArea(v, {4, 4, 15, 13});
             v->ClearSelection(true);
         },
         false,
         {8, 8}},
        {"SelectionRotated",
         [](YPBoxV* v) {
             // The area is 12 by 6 pixels, so a quarter turn makes it 6 by 12. The dot at (6, 12)
             // lies three rows below the old bottom edge, where the turned area alone can have
             // written.
             SelectArea(v, {4, 4, 15, 9});
             YDBase_RotateSelection(v, 90);
             v->EndToolOperation(v->tool);
         },
         false,
         {6, 12}},
        {"ImageCleared", [](YPBoxV* v) { v->ClearImage(false); }, true, {8, 8}},
        {"FilledRecorded", [](YPBoxV* v) { v->FillRecorded(0x112233, 2, 1, false); }, true, {8, 8}},
        {"FilledUnrecorded", [](YPBoxV* v) { v->FillPlanes(0x112233, 2, 1); }, false, {8, 8}},
        {"ClearedUnrecorded", [](YPBoxV* v) { v->ClearPlanes(); }, false, {8, 8}},
        {"ColourReplaced", replaceColour, true, {16, 4}},
        {"ColourReplacedTwice",
         [replaceColour](YPBoxV* v) {
             replaceColour(v);
             // The second replacement runs outside a Begin and End pair, so it is not recorded.
             YADIB_ReplaceValue(v->GetEditImage(), 0x00FF00, 0xFF0000, v->GetAValue(16, 4) == 0);
             // Without arguments the mark covers the whole picture. If it were missing, the copy
             // would still hold 0x00FF00 and undoing the dot would bring that colour back.
             v->MarkPlanesChanged();
         },
         false,
         {16, 4}},
        {"WrittenAndMarkedOverARectangle",
         [](YPBoxV* v) {
             for (int y = 10; y < 20; ++y)
                 for (int x = 30; x < 44; ++x)
                     v->GetEditImage()->D()->SetPixel(x, y, 0x445566);
             // The corners are inclusive and given in reverse, bottom right first: the loops wrote
             // x 30 to 43 and y 10 to 19. A mark has to cover the same pixels whichever corner
             // comes first.
             v->MarkPlanesChanged(43, 19, 30, 10);
         },
         false,
         {32, 12}},
        {"AValueSet", [](YPBoxV* v) { v->SetAValue(9, 9, 200); }, false, {8, 8}},
        {"EdgeLineCleared",
         [](YPBoxV* v) {
             v->SetHalfDropMode(1);
             v->ClearEdgeLine();
         },
         false,
         {2, 1}}, // the shifted cell below the cleared half cell
        {"CopyRecreated", [](YPBoxV* v) { v->RecreateUndoCopy(); }, false, {8, 8}},
        {"CanvasResized", [](YPBoxV* v) { v->ResizeCanvas(-4, -2, 69, 45, 4, 2); }, true, {2, 2}},
        {"Cropped",
         [](YPBoxV* v) {
             SelectArea(v, {4, 4, 29, 21});
             v->CropToSelection(0, 0, 0, 0, true);
         },
         true,
         {2, 2}},
        {"CanvasResizeUndone",
         [](YPBoxV* v) {
             // The first four numbers are inclusive bounds in the old picture's pixels: -4 to 69
             // makes it 74 wide and -2 to 45 makes it 48 high.
             v->ResizeCanvas(-4, -2, 69, 45, 4, 2);
             v->Undo();
         },
         true,
         {2, 2}},
        {"NewPictureOfAnotherSize",
         [](YPBoxV* v) {
             v->NewImage(30, 50, 24);
             Paint(v, 5);
             // Paint writes after NewImage has set up the picture, so the copy has to match again
             // once this call returns; the row is marked as refreshing.
             v->ImageReplaced(false);
         },
         true,
         {2, 2}},
    };
}

// Adds the row to the fixture that the plain tests below also use. KeptCopyTest is already a test
// class, so just the parameter interface is mixed in.
class KeptCopyChange : public KeptCopyTest, public ::testing::WithParamInterface<Change> {};

TEST_P(KeptCopyChange, CopyEqualsThePlanesAndTheNextDotIsUndoneExactly) {
    YPBoxV* v = MakeChart();
    // Stops here if the chart starts with a wrong copy, because a later mismatch would then say
    // nothing about the row's change.
    ASSERT_TRUE(CopyEqualsPlanes(v));
    GetParam().act(v);
    // The other rows may leave the copy stale at this point; for them the check after the dot is
    // the first one that counts.
    if (GetParam().refreshes) {
        EXPECT_TRUE(CopyEqualsPlanes(v)) << "right after the change";
    }
    const std::vector<std::uint8_t> before = PlaneBytes(*v->GetEditImage());
    const int undoCount = v->undoList.cursor;
    // The rows write no such colour by number, so the dot is bound to differ from what they put
    // there.
    v->foreground[0] = 0x00FFFF;
    v->foreground[1] = 9;
    v->foreground[2] = 3;
    v->SetTool(YPBox::kToolPencil, 0);
    Down(v, GetParam().dot.x, GetParam().dot.y);
    Up(v, GetParam().dot.x, GetParam().dot.y);
    // Fatal on purpose: with no step of its own for the dot, the Undo below would take back the
    // row's change and compare the wrong picture.
    ASSERT_EQ(v->undoList.cursor, undoCount + 1) << "the dot is recorded";
    EXPECT_NE(PlaneBytes(*v->GetEditImage()), before) << "the dot changes the picture";
    EXPECT_TRUE(CopyEqualsPlanes(v)) << "after the dot";
    // A copy that was stale when the pencil went down would show here, as old pixels coming back
    // around the dot.
    v->Undo();
    EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == before) << "undoing the dot";
    EXPECT_TRUE(CopyEqualsPlanes(v)) << "after its undo";
    v->Redo();
    EXPECT_TRUE(CopyEqualsPlanes(v)) << "after its redo";
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptCopyChange, ::testing::ValuesIn(Changes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptCopyTest, EditsRefreshTheCopyInPlace) {
    YPBoxV* v = MakeChart();
    // The order D, A, B must match the plane index used in the loop at the end.
    const std::uint8_t* bits[3] = {v->planeCopy.D()->Bits(), v->planeCopy.A()->Bits(),
                                   v->planeCopy.B()->Bits()};
    ToolGesture(v, YPBox::kToolPencil, 4, 4, 8, 8);
    ToolGesture(v, YPBox::kToolBoxFill, 6, 6, 26, 26);
    v->ClearImage(false);
    v->Undo();
    v->Redo();
    // The edits, the clearing, the undo and the redo all kept the size, so the buffers must be the
    // very same memory and not merely equal in content.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v->planeCopy.Plane(i)->Bits(), bits[i]) << "plane " << i;
    EXPECT_TRUE(CopyEqualsPlanes(v));
}

TEST_F(KeptCopyTest, APictureOfANewSizeOrDepthGetsACopyOfItsOwn) {
    YPBoxV* v = MakeChart();
    // Bounds 0 to 79 and 0 to 59 are inclusive, hence the 80 by 60 expected next.
    v->ResizeCanvas(0, 0, 79, 59, 0, 0);
    EXPECT_EQ(v->planeCopy.GetSize().width, 80);
    EXPECT_EQ(v->planeCopy.GetSize().height, 60);
    EXPECT_TRUE(CopyEqualsPlanes(v));
    v->Undo();
    EXPECT_EQ(v->planeCopy.GetSize().width, kW);
    EXPECT_TRUE(CopyEqualsPlanes(v));
    // Size and depth change together here, and the copy has to take on both without a separate
    // call.
    v->NewImage(20, 10, 8);
    EXPECT_EQ(v->planeCopy.D()->BitsPerPixel(), 8);
    EXPECT_EQ(v->planeCopy.GetSize().width, 20);
    EXPECT_TRUE(CopyEqualsPlanes(v));
}

TEST_F(KeptCopyTest, ThePencilDotAfterAColourReplacementRestoresTheReplacedPicture) {
    YPBoxV* v = MakeChart();
    const COLORREF from = v->GetPixelColor(16, 4);
    v->BeginImageChange(false);
    YADIB_ReplaceValue(v->GetEditImage(), from, 0x00FF00, v->GetAValue(16, 4) == 0);
    v->EndImageChange();
    ASSERT_EQ(v->GetPixelColor(16, 4), 0x00FF00u);
    const std::vector<std::uint8_t> replaced = PlaneBytes(*v->GetEditImage());
    v->SetTool(YPBox::kToolPencil, 0);
    Down(v, 16, 4);
    Up(v, 16, 4);
    // The foreground was left alone, so this is the pencil's starting colour; it proves the dot
    // hit the replaced cell.
    ASSERT_EQ(v->GetPixelColor(16, 4), 0x0000FFu);
    v->Undo();
    EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == replaced);
    // The first undo took back the dot, this one the colour replacement, so the cell returns to
    // the chart's colour.
    v->Undo();
    EXPECT_EQ(v->GetPixelColor(16, 4), from);
}

// Writes at random places, each marked, in every depth: the refresh copies
// what was marked, however the marks merged.
TEST_F(KeptCopyTest, ScatteredMarksRefreshEveryDepth) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        YDBase* v = MakeView(200, 150, 0, 37, 23);
        v->NewImage(37, 23, bits);
        ASSERT_TRUE(CopyEqualsPlanes(v));
        YDIB* d = v->GetEditImage()->D();
        // Limits values to what the depth can hold: 4 bits give 15, 16 bits give 65535. Shifting
        // by 32 would be undefined, so 24 and 32 bits share one constant.
        const std::uint32_t values = bits >= 24 ? 0xFFFFFF : (1u << bits) - 1;
        for (std::uint32_t round = 0; round < 6; ++round) {
            // From 3 marks in the first round to 28 in the last, so that both few and many marks
            // wait for one refresh.
            for (std::uint32_t k = 0; k < 3 + 5 * round; ++k) {
                // The seed is different for each depth, round and mark, as k stays below 100.
                const std::uint32_t n = Noise(bits * 1000 + round * 100 + k);
                const int x0 = static_cast<int>(n % 37), y0 = static_cast<int>((n >> 8) % 23);
                // Rectangles are at most 6 by 4 pixels and are cut off at the last column 36 and
                // the last row 22.
                const int x1 = std::min(36, x0 + static_cast<int>((n >> 16) % 6));
                const int y1 = std::min(22, y0 + static_cast<int>((n >> 24) % 4));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        d->SetPixel(x, y, Noise(n + x * 31 + y) & values);
                v->MarkPlanesChanged(x0, y0, x1, y1);
            }
            // Marking alone must make the copy count as out of date; the refresh is what clears
            // that.
            EXPECT_FALSE(v->UndoCopyCurrent());
            v->RefreshUndoCopy();
            EXPECT_TRUE(v->UndoCopyCurrent());
            ASSERT_TRUE(CopyEqualsPlanes(v)) << "round " << round;
        }
    }
}

} // namespace
} // namespace editviewtest
