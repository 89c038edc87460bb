// The editing view's gestures: the range state machine step by step with the
// codes it sends and posts, the base tools, auto-scroll and the mark bands.
#include "controls/yscrollbar.h"
#include "tests/controls/menufixture.h"
#include "tests/imaging/editview_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

namespace hl = yplat::headless;

// A COLORREF keeps red in its lowest byte.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kMouseWhite = 0xFFFFFF;
constexpr int kMouseZoom = 4;

// Calls the view's handlers directly with made-up events, so a test controls each step of a
// gesture. The helpers take picture pixels and hold as long as the view has no rulers and is not
// scrolled; tests that scroll or show rulers give client points themselves.
class GestureTest : public EditViewTest {
protected:
    // A 40 x 30 picture at zoom 4, white with a red block at (4..7, 4..7), undo on.
    YDBase* MakeRangeView() {
        YDBase* v = MakeView(300, 250, 0, 40, 30, 1, true);
        v->SetZoom(kMouseZoom);
        for (int y = 4; y <= 7; ++y)
            for (int x = 4; x <= 7; ++x) {
                v->GetEditImage()->D()->SetPixel(x, y, kRed);
                // The second plane gets a value as well, so that a test can see whether undo
                // restores more than the colour.
                v->GetEditImage()->A()->SetPixel(x, y, 3);
            }
        v->undoWord |= YDBase::kUndoRecording;
        v->SetTool(YDBase::kToolRange, 0);
        // Delivers and drops the codes that choosing the tool caused, so a test starts with an
        // empty list.
        Pump();
        TakeCommands();
        return v;
    }
    // Client point inside picture pixel (x, y).
    static int Cx(int x) { return x * kMouseZoom + 1; }
    // The added 1 keeps the point off the pixel's edge: pixel 5 covers client 20 to 23 and gives
    // 21.
    static int Cy(int y) { return y * kMouseZoom + 1; }
    static void Down(YDBase* v, int x, int y, std::uint16_t keys = 0) {
        v->OnButtonDown(MouseAt(Cx(x), Cy(y), YMouseEvent::kEventLeft, YMouseEvent::kLeft, keys));
    }
    // A move names no changed button but still reports the left one as held; a release does the
    // reverse.
    static void Drag(YDBase* v, int x, int y, std::uint16_t keys = 0) {
        v->OnMouseMove(MouseAt(Cx(x), Cy(y), YMouseEvent::kNone, YMouseEvent::kLeft, keys));
    }
    static void Up(YDBase* v, int x, int y) {
        v->OnButtonUp(MouseAt(Cx(x), Cy(y), YMouseEvent::kEventLeft, 0));
    }
    static void KeyDown(YDBase* v, std::uint32_t vk, std::uint16_t modifiers = 0) {
        YKey key;
        key.key = vk;
        key.modifiers = modifiers;
        bool stop = false;
        v->OnKeyDown(key, &stop);
    }
    // Drags out the selection (2, 2) to (9, 6).
    static void Select(YDBase* v) {
        // The result is inclusive, 8 by 5 pixels. It takes in rows 4 to 6 of the red block and
        // leaves out row 7, which is how the cases tell moved pixels from those left behind.
        Down(v, 2, 2);
        Drag(v, 9, 6);
        Up(v, 9, 6);
    }
    // Moves the selection ten pixels right (with Ctrl: a copy).
    static void MoveRight(YDBase* v, std::uint16_t keys = 0) {
        // The press at (4, 4) falls inside the new selection and so drags it instead of starting
        // another. It ends at (12, 2) to (19, 6), still floating in state 4.
        Select(v);
        Down(v, 4, 4, keys);
        Drag(v, 14, 4, keys);
        Up(v, 14, 4);
    }
    static COLORREF D(YDBase* v, int x, int y) { return v->GetPixelColor(x, y); }
};

struct Gesture {
    const char* name;
    std::function<void(YDBase*)> act;
    // Codes in sent are there as soon as act returns; those in posted arrive once the messages are
    // pumped.
    std::vector<int> sent, posted;
    int state;
    YRect selection;
    // Pixels that must hold a colour afterwards.
    std::vector<std::pair<YPoint, COLORREF>> pixels;
    // Items in the list, not undo steps: a finished move leaves two, one for lifting the area and
    // one for writing it down.
    int undoItems;
};

TEST_F(GestureTest, RangeGestures) {
    using G = GestureTest;
    // The first pair comes when the area is lifted, as the floating case shows, and the other
    // three when it is written back.
    const std::vector<int> move = {431, 451, 431, 451, 430};
    // With Ctrl the source stays as it is, so just the codes of writing back remain.
    const std::vector<int> copy = {431, 451, 430};
    // Each row gets a view of its own. An empty selection with state 0 means that nothing is
    // selected any more. In the last row the tool change first writes the floating area back and
    // then adds 453.
    const Gesture cases[] = {
        {"click", [](YDBase* v) { G::Down(v, 5, 5), G::Up(v, 5, 5); }, {}, {}, 0, {}, {}, 0},
        {"drag out", [](YDBase* v) { G::Select(v); }, {}, {403}, 2, {2, 2, 9, 6}, {}, 0},
        {"click inside",
         [](YDBase* v) { G::Select(v), G::Down(v, 4, 4), G::Up(v, 4, 4); },
         {},
         {403},
         2,
         {2, 2, 9, 6},
         {{{4, 4}, kRed}},
         0},
        {"move, Esc",
         [](YDBase* v) { G::MoveRight(v), G::KeyDown(v, VK_ESCAPE); },
         move,
         {403, 404},
         0,
         {},
         {{{4, 4}, kMouseWhite},
          {{14, 4}, kRed},
          {{17, 6}, kRed},
          {{4, 7}, kRed},
          {{14, 7}, kMouseWhite}},
         2},
        {"Ctrl+move, Enter",
         [](YDBase* v) { G::MoveRight(v, YMouseEvent::kCtrl), G::KeyDown(v, VK_RETURN); },
         copy,
         {403, 404},
         0,
         {},
         {{{4, 4}, kRed}, {{14, 4}, kRed}},
         1},
        {"move, floating at rest",
         [](YDBase* v) { G::MoveRight(v); },
         {431, 451},
         {403},
         4,
         {12, 2, 19, 6},
         {{{4, 4}, kMouseWhite}},
         1},
        {"drag the floating set, outside press",
         [](YDBase* v) {
             G::MoveRight(v);
             // The floating area is picked up again and goes ten pixels down, so red from (4, 4)
             // ends at (14, 14). The expected codes are those of a single move: dragging it on
             // adds none.
             G::Down(v, 14, 4), G::Drag(v, 14, 14), G::Up(v, 14, 14);
             // A press outside writes the area down; as this click does not drag, no new selection
             // follows.
             G::Down(v, 35, 25), G::Up(v, 35, 25);
         },
         move,
         {403, 404},
         0,
         {},
         {{{14, 14}, kRed}, {{14, 4}, kMouseWhite}, {{4, 4}, kMouseWhite}},
         2},
        {"tool change",
         [](YDBase* v) { G::MoveRight(v), v->SetTool(YDBase::kToolHand, 0); },
         {431, 451, 431, 451, 430, 453},
         {403, 404},
         0,
         {},
         {{{14, 4}, kRed}},
         2},
    };
    for (const Gesture& g : cases) {
        SCOPED_TRACE(g.name);
        YDBase* v = MakeRangeView();
        g.act(v);
        // Has to be read before the pump, or posted codes would mix with the sent ones. The second
        // reading below expects the new codes alone.
        EXPECT_EQ(Codes(), g.sent);
        Pump();
        EXPECT_EQ(Codes(), g.posted);
        EXPECT_EQ(v->selectionState, g.state);
        const YRect s = v->selection;
        EXPECT_TRUE(s.left == g.selection.left && s.top == g.selection.top &&
                    s.right == g.selection.right && s.bottom == g.selection.bottom)
            << s.left << "," << s.top << "," << s.right << "," << s.bottom;
        for (const auto& [p, colour] : g.pixels)
            EXPECT_EQ(D(v, p.x, p.y), colour) << p.x << "," << p.y;
        EXPECT_EQ(v->undoList.GetCount(), g.undoItems);
    }
}

// The floating set is written back at its commit: the picture counts as changed
// while it floats.
TEST_F(GestureTest, AMoveOrCopyStillFloatingMarksThePictureModified) {
    for (std::uint16_t keys : {std::uint16_t{0}, std::uint16_t{YMouseEvent::kCtrl}}) {
        SCOPED_TRACE(keys);
        YDBase* v = MakeRangeView();
        v->RefreshView(false);
        MoveRight(v, keys);
        EXPECT_EQ(v->selectionState, 4);
        // Checked with the area still floating, before anything has written it back.
        EXPECT_TRUE(v->viewOptions & YDBase::kViewModified);
    }
}

TEST_F(GestureTest, AMoveIsUndoneInOneStep) {
    YDBase* v = MakeRangeView();
    MoveRight(v);
    KeyDown(v, VK_ESCAPE);
    ASSERT_EQ(D(v, 14, 4), kRed);
    // One call takes back both items, the lifting and the writing down, so the cursor is at 0
    // afterwards.
    EXPECT_TRUE(v->Undo());
    EXPECT_EQ(D(v, 4, 4), kRed);
    EXPECT_EQ(D(v, 14, 4), kMouseWhite);
    // The second plane came back along with the colour.
    EXPECT_EQ(v->GetAValue(4, 4), 3u);
    EXPECT_EQ(v->undoList.cursor, 0);
}

TEST_F(GestureTest, AFloatingSetMovedToTheTopLeftCellIsKept) {
    YDBase* v = MakeRangeView();
    Down(v, 4, 4), Drag(v, 4, 4), Drag(v, 5, 5), Drag(v, 4, 4), Up(v, 4, 4);
    // Narrows the selection to a single pixel whatever the drag above left.
    v->selection = {4, 4, 4, 4};
    // Puts the area at (0, 0, 0, 0), the same numbers as an empty selection. State 4 is what still
    // tells the two apart, so code must not judge by the rectangle.
    Down(v, 4, 4), Drag(v, 0, 0), Up(v, 0, 0);
    ASSERT_EQ(v->selectionState, 4);
    ASSERT_EQ(v->selection.left, 0);
    ASSERT_EQ(v->selection.right, 0);
    // Escape writes a floating area down rather than dropping it, so the red pixel has to appear
    // in the corner.
    KeyDown(v, VK_ESCAPE);
    EXPECT_EQ(D(v, 0, 0), kRed);
    EXPECT_EQ(D(v, 4, 4), kMouseWhite);
}

TEST_F(GestureTest, MouseReportsNeedTheirBits) {
    YDBase* v = MakeRangeView();
    // The hand is chosen so that the clicks do not start a range and add codes of their own.
    v->SetTool(YDBase::kToolHand, 0);
    Pump();
    TakeCommands();
    const auto click = [v](int button, std::uint16_t held) {
        v->OnButtonDown(MouseAt(Cx(5), Cy(5), button, held));
        v->OnButtonUp(MouseAt(Cx(5), Cy(5), button, 0));
        v->OnDoubleClick(MouseAt(Cx(5), Cy(5), button, held));
    };
    click(YMouseEvent::kEventLeft, YMouseEvent::kLeft);
    v->OnMouseWheel(MouseAt(Cx(5), Cy(5), 0, 0));
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{}));
    v->viewOptions |= YDBase::kViewReportMouse;
    click(YMouseEvent::kEventLeft, YMouseEvent::kLeft);
    click(YMouseEvent::kEventRight, YMouseEvent::kRight);
    v->OnMouseWheel(MouseAt(Cx(5), Cy(5), 0, 0));
    // Each click yields four codes, 10 to 13 for the left button and 20 to 23 for the right. The
    // wheel's report is missing here because it is posted and arrives with the pump as 474.
    EXPECT_EQ(Codes(), (std::vector<int>{10, 11, 13, 12, 20, 21, 23, 22}));
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{474}));
    // A refused cell cursor clears behaviour bit 5 until the next release.
    v->behaviour &= ~YDBase::kBehReports;
    click(YMouseEvent::kEventLeft, YMouseEvent::kLeft);
    // With the bit cleared, 12 is all that is left of the left button's four codes.
    EXPECT_EQ(Codes(), (std::vector<int>{12}));
}

TEST_F(GestureTest, PickReturnsToThePreviousTool) {
    YDBase* v = MakeRangeView();
    v->SetTool(YDBase::kToolPick, 0);
    TakeCommands();
    Down(v, 5, 6);
    Up(v, 5, 6);
    // A left pick gives the tool back, which explains the 453 also seen at a tool change, before
    // it reports 402.
    EXPECT_EQ(Codes(), (std::vector<int>{453, 402}));
    EXPECT_EQ(v->tool, YDBase::kToolRange);
    v->SetTool(YDBase::kToolPick, 0);
    TakeCommands();
    v->OnButtonDown(MouseAt(Cx(7), Cy(8), YMouseEvent::kEventRight, YMouseEvent::kRight));
    v->OnButtonUp(MouseAt(Cx(7), Cy(8), YMouseEvent::kEventRight, 0));
    // The right button reports the pick but leaves the pick tool on, so there is no 453.
    EXPECT_EQ(Codes(), (std::vector<int>{402}));
    EXPECT_EQ(v->tool, YDBase::kToolPick);
    EXPECT_EQ(v->selection.left, 7);
    EXPECT_EQ(v->selection.top, 8);
}

TEST_F(GestureTest, MiddleButtonScrollsWithTheHandAndGivesTheToolBack) {
    YDBase* v = MakeView(300, 250, 0, 200, 200, 1);
    v->SetZoom(kMouseZoom);
    v->SetTool(YDBase::kToolRange, 0);
    v->OnButtonDown(MouseAt(200, 100, YMouseEvent::kEventMiddle, YMouseEvent::kMiddle));
    EXPECT_EQ(v->tool, YDBase::kToolHand);
    // The pointer goes 40 left and 20 up; at zoom 4 that scrolls 10 and 5 picture pixels.
    v->OnMouseMove(MouseAt(160, 80, YMouseEvent::kNone, YMouseEvent::kMiddle));
    int x = 0, y = 0;
    v->GetScrollPos(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 5);
    v->OnButtonUp(MouseAt(160, 80, YMouseEvent::kEventMiddle, 0));
    EXPECT_EQ(v->tool, YDBase::kToolRange);
    // A right drag scrolls only while the right button is the hand.
    v->SetHandOptions(true, false);
    v->OnButtonDown(MouseAt(200, 100, YMouseEvent::kEventRight, YMouseEvent::kRight));
    v->OnMouseMove(MouseAt(160, 100, YMouseEvent::kNone, YMouseEvent::kRight));
    v->OnButtonUp(MouseAt(160, 100, YMouseEvent::kEventRight, 0));
    v->GetScrollPos(&x, &y);
    EXPECT_EQ(x, 10);
}

TEST_F(GestureTest, DraggingPastTheEdgeScrollsOnTheClock) {
    YDBase* v = MakeView(300, 250, 0, 200, 200, 1);
    v->SetZoom(kMouseZoom);
    v->SetTool(YDBase::kToolRange, 0);
    Down(v, 5, 5);
    // Ten pixels past the edge counts as near, which selects the interval checked next.
    v->OnMouseMove(MouseAt(v->pressRect.right + 10, 60, YMouseEvent::kNone, YMouseEvent::kLeft));
    EXPECT_EQ(v->autoScroll.interval, YAutoScroll::kNearInterval);
    int x = 0, y = 0;
    // Stops just short of the interval, so a step taken too early would show; two more
    // milliseconds then bring exactly one line step.
    hl::AdvanceTime(399);
    Pump();
    v->GetScrollPos(&x, &y);
    EXPECT_EQ(x, 0);
    hl::AdvanceTime(2);
    Pump();
    v->GetScrollPos(&x, &y);
    EXPECT_EQ(x, v->HBar()->LineStep());
    EXPECT_EQ(y, 0);
    v->OnButtonUp(MouseAt(v->pressRect.right + 10, 60, YMouseEvent::kEventLeft, 0));
    // Long enough for several more steps, so an unchanged position proves that the release stopped
    // the clock.
    hl::AdvanceTime(2000);
    Pump();
    int after = 0;
    v->GetScrollPos(&after, &y);
    EXPECT_EQ(after, x);
}

TEST_F(GestureTest, APressInTheLeftBandTogglesTheRowMark) {
    YDBase* v = MakeView(300, 250, 2, 40, 30, 2);
    v->SetZoom(kMouseZoom);
    ASSERT_NE(v->rowMarks, nullptr);
    // Ruler mode 2: the picture starts at (24, 44); cell row 3 is 8 pixels a cell.
    v->OnButtonDown(MouseAt(10, 44 + 3 * 8 + 2, YMouseEvent::kEventLeft, YMouseEvent::kLeft));
    // Two pixels a cell at zoom 4 make 8 client pixels, so the press at y 70 is 26 below the
    // picture's top and falls in row 3.
    EXPECT_EQ(v->rowMarks[3], 1);
    v->OnButtonUp(MouseAt(10, 44 + 3 * 8 + 2, YMouseEvent::kEventLeft, 0));
    // The top band works alike for columns: x 66 is 42 from the picture's left, which is column 5.
    v->OnButtonDown(MouseAt(24 + 5 * 8 + 2, 30, YMouseEvent::kEventLeft, YMouseEvent::kLeft));
    EXPECT_EQ(v->columnMarks[5], 1);
    v->OnButtonDown(MouseAt(10, 44 + 3 * 8 + 2, YMouseEvent::kEventLeft, YMouseEvent::kLeft));
    // A second press on the same row takes the mark away again.
    EXPECT_EQ(v->rowMarks[3], 0);
}

TEST_F(GestureTest, KeysReachTheClipboardOnlyWithTheirBitAndCtrlAlone) {
    YDBase* v = MakeRangeView();
    v->SetClipboardFormat("VIRUV_CF_TEST");
    Select(v);
    // Clears away the code posted for the new selection, so the empty list below speaks for the
    // keys alone.
    Pump();
    TakeCommands();
    KeyDown(v, 'C', YKey::kCtrl | YKey::kShift);
    KeyDown(v, VK_DELETE);
    EXPECT_EQ(Codes(), (std::vector<int>{}));
    EXPECT_EQ(D(v, 4, 4), kRed);
    // From here on the view handles the keys itself; before, even Delete left the picture alone.
    v->viewOptions |= YDBase::kViewClipboard;
    KeyDown(v, 'C', YKey::kCtrl);
    EXPECT_EQ(Codes(), (std::vector<int>{407}));
    KeyDown(v, VK_DELETE);
    // Clearing reports the same three codes as writing a floating area down, and also ends the
    // selection.
    EXPECT_EQ(Codes(), (std::vector<int>{431, 451, 430}));
    EXPECT_EQ(D(v, 4, 4), kMouseWhite);
    EXPECT_EQ(v->selectionState, 0);
}

// The bars' end reports would reach the owner as 401 to 404.
TEST_F(GestureTest, BarEndsReachTheOwnerOnlyThroughTheRelayFlag) {
    YDBase* v = MakeRangeView();
    v->OnCommand(YFrame::kVBarId, YScrollBar::kCodeAtEnd, nullptr);
    v->OnCommand(YFrame::kHBarId, YScrollBar::kCodeAtStart, nullptr);
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{}));
    // The end code reaches the owner as 404, a number the view also posts when a selection ends,
    // so relaying has to be asked for.
    v->relayBarEnds = true;
    v->OnCommand(YFrame::kVBarId, YScrollBar::kCodeAtEnd, nullptr);
    EXPECT_EQ(Codes(), (std::vector<int>{404}));
}

// The menu fixture brings the window and the means to answer a popup menu while it is open.
class RangeMenuTest : public ctltest::MenuTest {};

TEST_F(RangeMenuTest, TheContextMenuReportsOpenedThenChosen) {
    YDBase* v = Keep(new YDBase);
    ASSERT_TRUE(OpenView(v, frame_, {0, 0, 299, 249}, 40, 30));
    v->SetTool(YDBase::kToolRange, 0);
    v->contextMenu = Text("@<`1;Cut`203;Copy`204;>;@>");
    v->contextPopup[0] = 1;
    Pump();
    TakeCommands();
    std::vector<int> codes;
    // Has to be set up before the press, because the menu opens and is answered inside the mouse
    // calls below.
    ChooseWhenOpened(77, YDBase::kCodeMenuOpened, 3, &codes);
    v->OnButtonDown(MouseAt(20, 20, YMouseEvent::kEventRight, YMouseEvent::kRight));
    v->OnButtonUp(MouseAt(20, 20, YMouseEvent::kEventRight, 0));
    EXPECT_EQ(codes, (std::vector<int>{411, 410}));
    // The number that follows Copy in the menu text.
    EXPECT_EQ(v->contextCommand, 204);
    EXPECT_EQ(v->contextPoint.x, 20);
}

} // namespace
} // namespace editviewtest

namespace editviewtest {
namespace {

// A view whose cell cursor may not stand on the first column.
class NoFirstColumn : public YDBase {
public:
    // The column counts in cells, not pixels; the row does not matter.
    bool CanPlaceCellCursor(int x, int) override { return x > 0; }
};

TEST_F(GestureTest, TheCellCursorSnapsCentresAndCanBeRefused) {
    auto* v = Keep(new NoFirstColumn);
    v->SetCellSize(2);
    ASSERT_TRUE(v->Create({0, 0, 299, 249}, dlg_, 77));
    v->Setup(0);
    v->ResizeBackBuffer();
    ASSERT_TRUE(v->CreateImage(400, 400, 24));
    v->ImageReplaced(true);
    v->SetZoom(kMouseZoom);
    v->SetTool(YDBase::kToolCell, 0);
    EXPECT_EQ(v->FrameMode(), 1);
    // A cell is 8 client pixels, so (43, 17) lies in cell (5, 2) and the selection snaps to that
    // cell's first pixel, (10, 4).
    v->OnButtonDown(MouseAt(5 * 8 + 3, 2 * 8 + 1, YMouseEvent::kEventLeft, YMouseEvent::kLeft));
    v->OnButtonUp(MouseAt(5 * 8 + 3, 2 * 8 + 1, YMouseEvent::kEventLeft, 0));
    EXPECT_EQ(v->selection.left, 10);
    EXPECT_EQ(v->selection.top, 4);
    // This call takes pixels: pixel 1 is in column 0, so it is refused, the selection stays where
    // it was and the report bit is cleared.
    EXPECT_FALSE(v->SetCellPos(1, 9));
    EXPECT_EQ(v->selection.left, 10);
    EXPECT_EQ(v->behaviour & YDBase::kBehReports, 0);
    // This call takes cells, so (100, 150) becomes pixel (200, 300); with true the view also
    // scrolls to centre it.
    ASSERT_TRUE(v->SetCellCursor(true, 100, 150));
    EXPECT_EQ(v->selection.left, 200);
    EXPECT_EQ(v->selection.top, 300);
    int x = 0, y = 0;
    v->GetScrollPos(&x, &y);
    const YSize page = v->GetPageSize();
    // Dividing and multiplying by 2 rounds down to a whole cell: for a page 75 wide, 200 - 37 =
    // 163 becomes 162.
    EXPECT_EQ(x, (200 - page.width / 2) / 2 * 2);
    EXPECT_EQ(y, (300 - page.height / 2) / 2 * 2);
    // Column 0 is refused here as well, without any centring.
    EXPECT_FALSE(v->SetCellCursor(false, 0, 3));
}

} // namespace
} // namespace editviewtest
