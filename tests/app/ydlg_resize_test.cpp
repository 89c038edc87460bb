/*
 * Drives the resize dialog and its canvas by typed values, spin buttons, handle drags and keys,
 * and checks the new chart rectangle that results. Rectangles count stitches of the old chart with
 * both edges included, so a 100 x 50 chart is (0, 0)-(99, 49) and columns added at the left make
 * the left edge negative. Most tests call SetSizes first, which sets the chart size and the empty
 * margins around its content, then make a change and read back the rectangle, the fields and the
 * state of OK. Pump has to run between a change and such a reading.
 */
#include "app/ydlg_resize.h"
#include "tests/controls/controlsfixture.h"

#include "foundation/yfmt.h"
#include "foundation/yparse.h"
#include "foundation/yservices.h"
#include "window/yform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ResizeTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Kept before switching to English, which the caption test relies on, and put back in
        // TearDown.
        language_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
        form_ = std::make_unique<YForm<YDlg_Resize>>();
        ASSERT_TRUE(form_->Create(dlg_, 11));
        Dlg().Show();
        Pump();
    }
    void TearDown() override {
        // The form was created on the base fixture's dlg_, so it has to go before the base fixture
        // is torn down.
        form_.reset();
        YSetUILanguage(language_);
        ControlsTest::TearDown();
    }
    // Valid only between SetUp, which creates the form, and TearDown, which destroys it.
    YDlg_Resize& Dlg() { return *form_->Get(); }
    YCW_Resize& Canvas() { return Dlg().Canvas(); }
    std::string FieldText(std::uint16_t id) { return Canvas().Field(id)->GetCaption().CStr(); }
    // Types a value into a field and reports the change as the field does.
    void Type(std::uint16_t id, const char* text) {
        YStr s;
        s.AssignText(text);
        YSpinEdit* field = Canvas().Field(id);
        field->SetCaption(s);
        // The change is reported to the canvas, which works out the new rectangle and writes the
        // other fields. The text is set as it is, so values out of range and a lone minus sign can
        // be tried as well.
        YWin0_SendCommand(&Canvas(), YCW_Resize::kCodeChanged, field, id);
        Pump();
    }
    void ClickFit() {
        YWin0_SendCommand(&Canvas(), 1, &Canvas().FitButton(), YCW_Resize::kIdFit);
        Pump();
    }
    bool OkEnabled() { return Dlg().BarButton(1)->IsEnabled(); }
    // With press set the event carries the left button both as held and as the cause, which serves
    // for the press and for moves during a drag. Without it the event is a hover or a release.
    static YMouseEvent Mouse(int x, int y, bool press = false) {
        YMouseEvent e;
        e.x = x;
        e.y = y;
        if (press) {
            e.buttons = YMouseEvent::kLeft;
            e.SetEventButton(YMouseEvent::kEventLeft);
        }
        return e;
    }
    // A drag of a handle by (dx, dy) through the canvas's mouse operations.
    void DragHandle(int handle, int dx, int dy) {
        // Read once before the drag, since the handle moves along with the edge and the later
        // positions have to count from the start.
        const YRect h = Canvas().HandleRect(handle);
        const int x = (h.left + h.right) / 2;
        const int y = (h.top + h.bottom) / 2;
        // The move without a button comes first so that the canvas knows which handle is under the
        // pointer when the press arrives.
        Canvas().OnMouseMove(Mouse(x, y));
        Canvas().OnButtonDown(Mouse(x, y, true));
        Canvas().OnMouseMove(Mouse(x + dx / 2, y + dy / 2, true));
        Canvas().OnMouseMove(Mouse(x + dx, y + dy, true));
        Canvas().OnButtonUp(Mouse(x + dx, y + dy));
        Pump();
    }
    static void ExpectRect(const YRect& r, YRect expected, const std::string& what) {
        EXPECT_EQ(r.left, expected.left) << what;
        EXPECT_EQ(r.top, expected.top) << what;
        EXPECT_EQ(r.right, expected.right) << what;
        EXPECT_EQ(r.bottom, expected.bottom) << what;
    }

private:
    std::unique_ptr<YForm<YDlg_Resize>> form_;
    int language_ = 0;
};

TEST_F(ResizeTest, FrameCaptionCanvasAndTabOrder) {
    const YSize size = Dlg().GetWindowSize();
    EXPECT_EQ(size.width, 565);
    EXPECT_EQ(size.height, 450);
    YStr caption;
    Dlg().GetText(caption);
    EXPECT_STREQ(caption.CStr(), "Tandrel: Change the Chart Size");
    ExpectRect(Canvas().GetRectInParent(), {10, 10, 549, 374}, "canvas");
    EXPECT_EQ(Canvas().Id(), YDlg_Resize::kIdCanvas);
    // The first seven ids belong to controls inside the canvas, 109 being the fit button, yet they
    // stand in one order with the dialog's own OK and Cancel.
    EXPECT_STREQ(Dlg().Children()->tabOrder.CStr(), "103,106,104,105,101,102,109,1,2");
    EXPECT_EQ(Dlg().ButtonCount(), 2);
}

struct PlaceCase {
    std::uint16_t id;
    int left, top, right, bottom; // from the client right and top, or bottom for the button
};

TEST_F(ResizeTest, FieldsAndFitButtonStandAtTheirRectangles) {
    const YRect c = Canvas().GetClientRect();
    // Measured with both edges included, each field is 65 x 28 pixels: from -75 to -11 are 65, and
    // from 140 to 167 are 28.
    const PlaceCase places[] = {
        {103, -75, 140, -11, 167}, {106, -75, 170, -11, 197}, {104, -138, 202, -74, 229},
        {105, -72, 202, -8, 229},  {101, -80, 260, -16, 287}, {102, -130, 296, -66, 323},
    };
    for (const PlaceCase& p : places)
        ExpectRect(Canvas().Field(p.id)->GetRectInParent(),
                   {c.right + p.left, c.top + p.top, c.right + p.right, c.top + p.bottom},
                   std::to_string(p.id));
    // Placed from the bottom of the canvas, unlike the fields, and 100 x 25 pixels in size.
    ExpectRect(Canvas().FitButton().GetRectInParent(),
               {c.right - 242, c.bottom - 28, c.right - 143, c.bottom - 4}, "fit");
}

TEST_F(ResizeTest, FieldRangesFollowTheMaximum) {
    // Height and width (101, 102) run from 1 to 2000, the four margins from -2000 to 2000. The
    // cases are spread so that the lower and the upper limit are both tried for each kind of
    // field.
    const struct {
        std::uint16_t id;
        const char* inside;
        const char* outside;
    } cases[] = {{101, "2000", "0"},     {102, "1", "2001"},     {103, "-2000", "2001"},
                 {104, "2000", "-2001"}, {105, "-2000", "2001"}, {106, "2000", "-2001"}};
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    for (const auto& c : cases) {
        Type(c.id, c.inside);
        // This is the field's own range only: -2000 at the top is a valid entry even though a
        // chart of 50 rows would have nothing left.
        EXPECT_FALSE(Canvas().Field(c.id)->IsInvalid()) << c.id << " " << c.inside;
        Type(c.id, c.outside);
        EXPECT_TRUE(Canvas().Field(c.id)->IsInvalid()) << c.id << " " << c.outside;
        // Resets the other fields too, because a typed value changes the geometry that the next
        // case starts from.
        Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    }
}

TEST_F(ResizeTest, LandscapeAndPortraitChartsDrawAtScaleOneAndAHalf) {
    const YRect inner = Canvas().GetInnerRect();
    const int cw = inner.right - inner.left + 1;
    const int ch = inner.bottom - inner.top + 1;
    // The last two numbers are the spans in pixels from the first to the last stitch, rounded
    // down: 99 * 1.5 = 148.5 gives 148 and 49 * 1.5 = 73.5 gives 73.
    const struct { int w, h, sw, sh; } cases[] = {{100, 50, 148, 73}, {50, 100, 73, 148}};
    for (const auto& c : cases) {
        Canvas().SetSizes(c.w, c.h, 10, 5, 20, 8);
        EXPECT_DOUBLE_EQ(Canvas().Scale(), 1.5);
        // A third of the free space goes to the left and, below, to the top, so the chart stands
        // off centre.
        const int ox = (cw - c.sw) / 3;
        const int oy = (ch - c.sh) / 3;
        EXPECT_EQ(Canvas().Origin().x, ox);
        EXPECT_EQ(Canvas().Origin().y, oy);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        ExpectRect(Canvas().OldPixels(), {ox + 1, oy + 1, ox + c.sw, oy + c.sh}, what + " old");
        ExpectRect(Canvas().NewPixels(), {ox, oy, ox + c.sw, oy + c.sh}, what + " new");
        // Content (10, 5)-(w - 21, h - 9), every edge one pixel further.
        ExpectRect(Canvas().ContentPixels(),
                   {ox + 15 + 1, oy + 7 + 1, ox + static_cast<int>((c.w - 21) * 1.5) + 1,
                    oy + static_cast<int>((c.h - 9) * 1.5) + 1},
                   what + " content");
        // Top handle at the middle of the top edge, bottom-right at the corner.
        const int cx = ox + (c.sw + 1) / 2;
        // Handles are squares of 7 pixels, 3 on either side of their centre.
        ExpectRect(Canvas().HandleRect(YCW_Resize::kTop), {cx - 3, oy - 3, cx + 3, oy + 3},
                   what + " top handle");
        ExpectRect(Canvas().HandleRect(YCW_Resize::kBottomRight),
                   {ox + c.sw - 3, oy + c.sh - 3, ox + c.sw + 3, oy + c.sh + 3}, what + " corner");
        EXPECT_EQ(FieldText(101), std::to_string(c.h));
        EXPECT_EQ(FieldText(102), std::to_string(c.w));
        // The margins passed to SetSizes describe where the content lies; they change nothing
        // about the chart, so the four margin fields start at 0.
        for (std::uint16_t id = 103; id <= 106; ++id)
            EXPECT_EQ(FieldText(id), "0") << id;
        EXPECT_FALSE(Canvas().HasOffsets());
    }
}

struct TypeCase {
    const char* name;
    std::uint16_t id;
    const char* text;
    YRect rect; // the new rectangle on a 100 x 50 chart
    bool ok;
};

// A margin moves its edge outwards when positive and inwards when negative: -5 at the left gives
// 5, and 7 at the right gives 99 + 7 = 106. Values that leave no stitch or pass 2000 still move
// the rectangle and only disable OK. So 1950 at the right ends at 2049, which is 2050 columns,
// while 1900 ends at 1999 and is just allowed.
const TypeCase kTyped[] = {
    {"0 at the left changes nothing", 104, "0", {0, 0, 99, 49}, true},
    {"-5 at the left removes five columns", 104, "-5", {5, 0, 99, 49}, true},
    {"3 at the top", 103, "3", {0, -3, 99, 49}, true},
    {"7 at the right", 105, "7", {0, 0, 106, 49}, true},
    {"-49 at the bottom leaves one row", 106, "-49", {0, 0, 99, 0}, true},
    {"-50 at the bottom leaves none", 106, "-50", {0, 0, 99, -1}, false},
    {"-150 at the left of a 100-wide chart", 104, "-150", {150, 0, 99, 49}, false},
    {"1950 at the right reaches 2050", 105, "1950", {0, 0, 2049, 49}, false},
    {"1900 at the right reaches 2000", 105, "1900", {0, 0, 1999, 49}, true},
    {"a typed width keeps the top-left", 102, "120", {0, 0, 119, 49}, true},
    {"a typed height keeps the top-left", 101, "7", {0, 0, 99, 6}, true},
    {"a width of 0 is refused", 102, "0", {0, 0, -1, 49}, false},
    {"a width beyond 2000 is refused", 102, "2001", {0, 0, 2000, 49}, false},
};

class TypedSizes : public ResizeTest, public ::testing::WithParamInterface<TypeCase> {};

// Checks one typed value from three sides: the rectangle and OK, the numbers in the fields, and
// the pixels drawn.
TEST_P(TypedSizes, MoveTheNewRectangle) {
    const TypeCase& c = GetParam();
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    Type(c.id, c.text);
    ExpectRect(Canvas().NewRect(), c.rect, c.name);
    EXPECT_EQ(OkEnabled(), c.ok) << c.name;
    // The fields describe the same geometry.
    EXPECT_EQ(YStr_ParseInt(Canvas().Field(101)->GetCaption(), 10), Canvas().NewHeight());
    EXPECT_EQ(YStr_ParseInt(Canvas().Field(102)->GetCaption(), 10), Canvas().NewWidth());
    EXPECT_EQ(YStr_ParseInt(Canvas().Field(104)->GetCaption(), 10), Canvas().AddedLeft());
    EXPECT_EQ(YStr_ParseInt(Canvas().Field(105)->GetCaption(), 10), Canvas().AddedRight());
    EXPECT_EQ(YStr_ParseInt(Canvas().Field(103)->GetCaption(), 10), Canvas().AddedTop());
    EXPECT_EQ(YStr_ParseInt(Canvas().Field(106)->GetCaption(), 10), Canvas().AddedBottom());
    const YRect& n = Canvas().NewPixels();
    // The typed change leaves scale and origin as they were, so pixels follow from stitches alone,
    // cut towards zero: a left edge of 5 lies at 7.5 and is drawn 7 pixels from the origin.
    EXPECT_EQ(n.left, Canvas().Origin().x + static_cast<int>(c.rect.left * 1.5)) << c.name;
    EXPECT_EQ(n.right, Canvas().Origin().x + static_cast<int>(c.rect.right * 1.5)) << c.name;
}

// The cases are numbered in the test names, which is why the checks print the case's own text.
INSTANTIATE_TEST_SUITE_P(Table, TypedSizes, ::testing::ValuesIn(kTyped));

TEST_F(ResizeTest, TypingAMinusSignKeepsIt) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    // A lone minus is no number yet. If the canvas wrote its 0 back into the field, a negative
    // margin could never be typed, so the text has to stay and the geometry too.
    Type(104, "-");
    EXPECT_EQ(FieldText(104), "-");
    EXPECT_FALSE(Canvas().HasOffsets());
}

TEST_F(ResizeTest, MinusTwoTypedOverASelectedMarginCutsTwoRows) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    const YRect r = Canvas().Field(103)->GetRectInParent();
    MoveTo(&Canvas(), r.left + 5, r.top + 5);
    Press();
    Release();
    // The click gives the field the focus and Ctrl+A selects its "0", so the typed text replaces
    // it. Without the selection the digits would join the old value.
    Key(VK_CONTROL, true);
    yplat::headless::PressKey('A');
    Key(VK_CONTROL, false);
    yplat::headless::TypeText(u"-2");
    Pump();
    EXPECT_EQ(FieldText(103), "-2");
    EXPECT_EQ(Canvas().AddedTop(), -2);
    ExpectRect(Canvas().NewRect(), {0, 2, 99, 49}, "top cut");
}

TEST_F(ResizeTest, TypedMarginsAfterATypedWidthStartFromTheOldChart) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    // A typed width is put down to the right side: 120 - 100 = 20 appears there as a margin. The 4
    // added at the left later leaves it alone, so the width becomes 4 + 100 + 20 = 124.
    Type(102, "120");
    EXPECT_EQ(FieldText(105), "20");
    Type(104, "4");
    ExpectRect(Canvas().NewRect(), {-4, 0, 119, 49}, "margins");
    EXPECT_EQ(FieldText(102), "124");
}

struct FitCase {
    const char* name;
    int w, h;
    // Four distances from the chart's edges to its content, not a rectangle; YRect only carries
    // them.
    YRect margins;
    bool offsets;
};

// With margins of 0 the fit cuts nothing, also for the empty chart. In the last case 39 of 40
// columns and rows are cut, leaving the one stitch in the top left corner.
const FitCase kFits[] = {
    {"content at all four edges", 100, 50, {0, 0, 0, 0}, false},
    {"an empty chart", 30, 20, {0, 0, 0, 0}, false},
    {"content inside", 100, 50, {3, 4, 5, 6}, true},
    {"content at one corner", 40, 40, {0, 0, 39, 39}, true},
};

class FitToData : public ResizeTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitToData, CutsTheMargins) {
    const FitCase& c = GetParam();
    Canvas().SetSizes(c.w, c.h, c.margins.left, c.margins.top, c.margins.right, c.margins.bottom);
    // A margin typed before the fit has to be replaced and not added to: with content 5 columns
    // from the right the result is -5, not 9 - 5 = 4.
    Type(105, "9");
    ClickFit();
    EXPECT_EQ(Canvas().AddedLeft(), -c.margins.left) << c.name;
    EXPECT_EQ(Canvas().AddedTop(), -c.margins.top) << c.name;
    EXPECT_EQ(Canvas().AddedRight(), -c.margins.right) << c.name;
    EXPECT_EQ(Canvas().AddedBottom(), -c.margins.bottom) << c.name;
    EXPECT_EQ(Canvas().HasOffsets(), c.offsets) << c.name;
    ExpectRect(Canvas().NewRect(), Canvas().ContentRect(), c.name);
    // For the content inside, 100 - 3 - 5 = 92 columns remain.
    EXPECT_EQ(FieldText(102), std::to_string(c.w - c.margins.left - c.margins.right)) << c.name;
    EXPECT_TRUE(OkEnabled()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FitToData, ::testing::ValuesIn(kFits));

// A 1500 x 1000 chart draws at 0.1 pixels a stitch, so 100 pixels are 1000 stitches.
struct DragCase {
    // An index from the YCW_Resize constants. The corner handles move two edges, and each
    // direction is limited on its own.
    int handle;
    int dx, dy;
    YRect rect;
};

// The limits follow from the edge that stays: 150 pixels to the left are 1500 stitches, but with
// the right edge at 1499 the left one stops at 1499 - 1999 = -500. Within range 20 pixels to the
// right are 200 stitches, from 1499 to 1699.
const DragCase kDrags[] = {
    // Past the opposite edge: one stitch remains.
    {YCW_Resize::kTop, 0, 300, {0, 999, 1499, 999}},
    {YCW_Resize::kLeft, 400, 0, {1499, 0, 1499, 999}},
    {YCW_Resize::kRight, -400, 0, {0, 0, 0, 999}},
    {YCW_Resize::kBottom, 0, -300, {0, 0, 1499, 0}},
    {YCW_Resize::kTopLeft, 400, 300, {1499, 999, 1499, 999}},
    {YCW_Resize::kTopRight, -400, 300, {0, 999, 0, 999}},
    {YCW_Resize::kBottomLeft, 400, -300, {1499, 0, 1499, 0}},
    {YCW_Resize::kBottomRight, -400, -300, {0, 0, 0, 0}},
    // Past 2000: the far edge stops 2000 stitches from the other.
    {YCW_Resize::kTop, 0, -150, {0, -1000, 1499, 999}},
    {YCW_Resize::kLeft, -150, 0, {-500, 0, 1499, 999}},
    {YCW_Resize::kRight, 150, 0, {0, 0, 1999, 999}},
    {YCW_Resize::kBottom, 0, 150, {0, 0, 1499, 1999}},
    {YCW_Resize::kTopLeft, -150, -150, {-500, -1000, 1499, 999}},
    {YCW_Resize::kBottomRight, 150, 150, {0, 0, 1999, 1999}},
    // Within range: the edges follow the pointer.
    {YCW_Resize::kRight, 20, 0, {0, 0, 1699, 999}},
    {YCW_Resize::kBottomLeft, 10, -10, {100, 0, 1499, 899}},
};

class HandleDrags : public ResizeTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(HandleDrags, KeepTheChartWithinOneToTheMaximum) {
    const DragCase& c = GetParam();
    Canvas().SetSizes(1500, 1000, 0, 0, 0, 0);
    // An ASSERT because the pixel distances in the table mean something else at another scale.
    ASSERT_DOUBLE_EQ(Canvas().Scale(), 0.1);
    DragHandle(c.handle, c.dx, c.dy);
    const std::string what = "handle " + std::to_string(c.handle) + " by " + std::to_string(c.dx) +
                             "," + std::to_string(c.dy);
    ExpectRect(Canvas().NewRect(), c.rect, what);
    EXPECT_GE(Canvas().NewWidth(), 1) << what;
    EXPECT_LE(Canvas().NewWidth(), 2000) << what;
    EXPECT_GE(Canvas().NewHeight(), 1) << what;
    EXPECT_LE(Canvas().NewHeight(), 2000) << what;
    EXPECT_EQ(FieldText(102), std::to_string(Canvas().NewWidth())) << what;
    EXPECT_EQ(FieldText(101), std::to_string(Canvas().NewHeight())) << what;
    // A drag is held within the limits while it runs, so unlike a typed value it can't leave a
    // size that OK refuses.
    EXPECT_TRUE(OkEnabled()) << what;
    // After the release no handle is held, otherwise the next move would go on resizing.
    EXPECT_EQ(Canvas().DragHandle(), -1);
}

INSTANTIATE_TEST_SUITE_P(Table, HandleDrags, ::testing::ValuesIn(kDrags));

TEST_F(ResizeTest, APressOffTheHandlesAfterHoveringOneMovesNothing) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    const YRect h = Canvas().HandleRect(YCW_Resize::kRight);
    Canvas().OnMouseMove(Mouse(h.left + 3, h.top + 3));
    EXPECT_EQ(Canvas().HoverHandle(), YCW_Resize::kRight);
    // This point is inside the drawn chart, which spans 148 x 73 pixels here, and well away from
    // the handles on its edges.
    const int x = Canvas().Origin().x + 40;
    const int y = Canvas().Origin().y + 30;
    Canvas().OnMouseMove(Mouse(x, y));
    EXPECT_EQ(Canvas().HoverHandle(), -1);
    Canvas().OnButtonDown(Mouse(x, y, true));
    // Were the right handle still remembered from the hover, these 50 pixels would add some 33
    // columns.
    Canvas().OnMouseMove(Mouse(x + 50, y + 20, true));
    Canvas().OnButtonUp(Mouse(x + 50, y + 20));
    ExpectRect(Canvas().NewRect(), {0, 0, 99, 49}, "unchanged");
    EXPECT_FALSE(Canvas().HasOffsets());
}

// Turning the pointer position into stitches involves rounding, and a press and release on the
// same spot must not let that shift an edge by one, whichever handle is used.
TEST_F(ResizeTest, AZeroDragChangesNothing) {
    Canvas().SetSizes(150, 70, 0, 0, 0, 0);
    for (int handle = 0; handle < YCW_Resize::kHandleCount; ++handle) {
        DragHandle(handle, 0, 0);
        EXPECT_FALSE(Canvas().HasOffsets()) << handle;
    }
}

TEST_F(ResizeTest, HandlesShowTheirSizeCursors) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    // Indexed by handle number, so the order of the array has to follow that of the handle
    // constants.
    const LPCWSTR cursors[] = {IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEWE,   IDC_SIZENS,
                               IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENESW, IDC_SIZENWSE};
    for (int handle = 0; handle < YCW_Resize::kHandleCount; ++handle) {
        const YRect h = Canvas().HandleRect(handle);
        // Three pixels in from the corner of the 7 pixel square is its centre.
        Canvas().OnMouseMove(Mouse(h.left + 3, h.top + 3));
        EXPECT_EQ(Canvas().GetCursor(), LoadCursorW(nullptr, cursors[handle])) << handle;
    }
    Canvas().OnMouseMove(Mouse(1, 1));
    EXPECT_EQ(Canvas().GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(ResizeTest, APointerDragOnTheDisplayResizes) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    const YRect h = Canvas().HandleRect(YCW_Resize::kRight);
    // Handle rectangles are counted from inside the canvas's margins, while the pointer is placed
    // in the canvas itself, so the margins are added. DragHandle calls the mouse operations
    // directly and needs no such shift.
    const int x = (h.left + h.right) / 2 + Canvas().MarginLeft();
    const int y = (h.top + h.bottom) / 2 + Canvas().MarginTop();
    MoveTo(&Canvas(), x, y);
    Press();
    // At 1.5 pixels a stitch, 15 pixels are 10 columns, which moves the right edge from 99 to 109.
    MoveTo(&Canvas(), x + 15, y);
    Release();
    ExpectRect(Canvas().NewRect(), {0, 0, 109, 49}, "ten columns more");
    EXPECT_EQ(FieldText(105), "10");
}

TEST_F(ResizeTest, OkWaitsForAValidSize) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    Type(104, "-150");
    EXPECT_FALSE(OkEnabled());
    // Sent to the dialog directly, past the disabled button, so the dialog's own handling has to
    // refuse it as well.
    YWin0_SendCommand(&Dlg(), 1, Dlg().BarButton(1), 1);
    Pump();
    EXPECT_FALSE(Dlg().Children()->closed) << "OK refused";
    // Cuts 50 of the 100 columns, which leaves a valid size, and the same command now closes the
    // dialog.
    Type(104, "-50");
    EXPECT_TRUE(OkEnabled());
    YWin0_SendCommand(&Dlg(), 1, Dlg().BarButton(1), 1);
    Pump();
    EXPECT_TRUE(Dlg().Children()->closed);
    EXPECT_EQ(Dlg().GetResult(), 1);
}

} // namespace

namespace {

TEST_F(ResizeTest, TheNewEdgesAreRedWhereTheChartLosesStitchesElseBlue) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    // The left edge now loses 20 columns and has to be red; the right one gains 10 and has to be
    // blue.
    Type(104, "-20");
    Type(105, "10");
    Pump();
    const YRect n = Canvas().NewPixels();
    const int mx = Canvas().MarginLeft();
    const int my = Canvas().MarginTop();
    // Ten pixels below the middle, since the handle drawn there reaches 3 pixels either way and
    // would hide the edge.
    const int midY = (n.top + n.bottom) / 2 + 10 + my;
    EXPECT_EQ(yplat::headless::ReadPixel(Canvas().Handle(), n.left + mx, midY), RGB(255, 0, 0));
    EXPECT_EQ(yplat::headless::ReadPixel(Canvas().Handle(), n.right + mx, midY), RGB(0, 0, 255));
    const YRect o = Canvas().OldPixels();
    // Near the left end of the old bottom edge. The new rectangle starts 30 pixels further right,
    // so its own edge does not cover the old frame here.
    EXPECT_EQ(yplat::headless::ReadPixel(Canvas().Handle(), o.left + mx + 2, o.bottom + my),
              RGB(0, 0, 0))
        << "the old chart's frame";
}

} // namespace

namespace {

TEST_F(ResizeTest, AFieldsOwnSpinButtonReachesTheCanvasAndTheDialog) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    YSpinEdit* field = Canvas().Field(104);
    // The spin button reports to its field, not to the canvas. The width of 99 further down shows
    // that the field changed its value and passed the change on.
    YWin0_SendCommand(field, YSpinButton::kCodeDown, &field->Spin(), YSpinEdit::kSpinId);
    Pump();
    EXPECT_EQ(Canvas().AddedLeft(), -1);
    EXPECT_EQ(FieldText(102), "99");
    Type(102, "2000");
    EXPECT_TRUE(OkEnabled());
    field = Canvas().Field(102);
    // One step up at the upper limit has to leave 2000 and a usable OK, where typing 2001 would
    // disable it.
    YWin0_SendCommand(field, YSpinButton::kCodeUp, &field->Spin(), YSpinEdit::kSpinId);
    Pump();
    EXPECT_EQ(Canvas().NewWidth(), 2000) << "the spin button stops at the maximum";
    EXPECT_TRUE(OkEnabled());
}

} // namespace

namespace {

TEST_F(ResizeTest, TabWalksTheFieldsInTheirOrder) {
    Canvas().SetSizes(100, 50, 0, 0, 0, 0);
    const YRect r = Canvas().Field(103)->GetRectInParent();
    // The click puts the focus on 103, so the first Tab has to reach 106, and the ninth comes
    // round to 103 again.
    MoveTo(&Canvas(), r.left + 5, r.top + 5);
    Press();
    Release();
    const std::uint16_t order[] = {106, 104, 105, 101, 102, YCW_Resize::kIdFit, 1, 2, 103};
    for (std::uint16_t id : order) {
        Key(VK_TAB, true);
        Key(VK_TAB, false);
        Pump();
        // Ids 1 and 2 are bar buttons of the dialog, the others lie in the canvas. The casts give
        // the three kinds of pointer one common type.
        YWin0* want = id == YCW_Resize::kIdFit ? static_cast<YWin0*>(&Canvas().FitButton())
                      : id <= 2                ? static_cast<YWin0*>(Dlg().BarButton(id))
                                               : static_cast<YWin0*>(Canvas().Field(id));
        HWND focus = GetFocus();
        // A field may hold the focus in a window of its own inside it, so the parent of the
        // focused window is accepted too.
        EXPECT_TRUE(focus == want->Handle() || GetParent(focus) == want->Handle()) << id;
    }
}

} // namespace
