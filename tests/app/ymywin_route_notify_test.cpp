// The notifications that reach the main window, by sender id, each under its
// guard: tool bars and palettes, the option lists, the search edit, the colour
// list, the chart view's codes, the palette, the splitters and the fold button.
#include "ymywin_route_fixture.h"

#include "imaging/yadib_draw.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace mywintest {
namespace {

// Sends the main window notifications as a sender id and a code, and checks their effect on the
// drawing colour, the brush, the menus or the layout. The central table pairs a preparation, a
// notification and a test of its effect, and runs each on a read-only and on an editable chart.
// Other tests cover a route that ignores that state, codes that must do nothing, and paths that
// start from the mouse or from the control itself. Rows of a table share one window, so the loops
// put back state that an earlier row may have changed.
class RouteNotifyTest : public RouteTest {};

// One row: what it sets up, the notification, and whether it acted.
struct Row {
    const char* what;
    // Null for a row that needs no preparation; the loop tests it before calling.
    std::function<void(RouteNotifyTest&)> setUp;
    std::uint16_t id, code;
    // Has to be false in the reset state, because the read-only pass expects false.
    std::function<bool(RouteNotifyTest&)> acted;
};

// Sender ids and menu ids are separate numberings: 203 is the colour list as a sender and also one
// of the menu items the chart view row tests.
const Row kGuardedRows[] = {
    {"search edit: the named thread becomes the drawing colour",
     [](RouteNotifyTest& t) { t.W().searchEdit.SetCaption(t.CellName(3)); }, 212, 451,
     [](RouteNotifyTest& t) { return t.Drawing() == t.Cell(3); }},
    {"line styles: the item's bits become the line pattern",
     [](RouteNotifyTest& t) { t.W().lineStyles.SetCurSel(3, 0, false); }, 221, 3,
     [](RouteNotifyTest& t) {
         // The expected bits go through YPBox_ParseBitPattern, so the row fixes which pattern item
         // 3 gives, not how the bits are packed.
         std::uint32_t value = 0, length = 0;
         YPBox_ParseBitPattern("11001100", &value, &length);
         return t.W().stitch.patternValue == value && t.W().stitch.patternLength == length;
     }},
    {"brush types: the item's shape and size become the brush",
     [](RouteNotifyTest& t) { t.W().brushTypes.SetCurSel(6, 0, false); }, 222, 3,
     [](RouteNotifyTest& t) {
         // A reach of 1 to the left fits a size of 3 or 4, since it is (size - 1) / 2.
         return t.W().stitch.brush.shape == 1 && t.W().stitch.brush.left == 1;
     }},
    {"colour list: the selected row's colour is drawn",
     [](RouteNotifyTest& t) { t.W().colorList.SetCurSel(2, 0, false); }, 203, 3,
     [](RouteNotifyTest& t) { return t.Drawing() == t.Cell(2); }},
    {"chart view: an area selection enables Cut, Copy and Crop", nullptr, 200, 403,
     [](RouteNotifyTest& t) {
         return t.MenuEnabled(203) && t.MenuEnabled(204) && t.MenuEnabled(413);
     }},
    {"palette: a chosen cell is drawn",
     [](RouteNotifyTest& t) { t.W().palette.SetCellCursor(true, 0, 4); }, 201, 11,
     [](RouteNotifyTest& t) { return t.Drawing() == t.Cell(5); }},
    {"palette: the corner box enlarges the palette", nullptr, 201, 1,
     [](RouteNotifyTest& t) { return t.W().paletteEnlarged; }},
    {"recount: the count label shows the stitches",
     [](RouteNotifyTest& t) {
         // Two stitched cells, so the recount must take the total from the reset 0 to 2.
         t.StitchCell(1, 1, 1);
         t.StitchCell(2, 1, 1);
     },
     609, 1, [](RouteNotifyTest& t) { return t.W().stitchTotal == 2; }},
};

TEST_F(RouteNotifyTest, EachRowActsOnAnEditableChartOnly) {
    for (const bool editable : {false, true}) {
        for (const Row& row : kGuardedRows) {
            SCOPED_TRACE(std::string(row.what) + (editable ? " (editable)" : " (read-only)"));
            W().SetDocumentState(editable ? YMyWin::kStateEditable : YMyWin::kStateReadOnly, false);
            // A result left by an earlier row or pass would look like an action of this one. The
            // reset comes before setUp so that it cannot wipe out what setUp prepares.
            W().SetSelectionCommands(false, true);
            W().paletteEnlarged = false;
            W().stitchTotal = 0;
            W().stitch.brush = YPBox_Footprint{};
            W().stitch.patternValue = W().stitch.patternLength = 0;
            W().stitch.foreground[0] = 0x123456;
            if (row.setUp) row.setUp(*this);
            Send(row.id, row.code);
            // One comparison serves both passes: the effect must appear exactly when the chart is
            // editable.
            EXPECT_EQ(row.acted(*this), editable);
        }
    }
}

TEST_F(RouteNotifyTest, TheCountLabelsCodesUnderTheColourListsIdDoNothing) {
    // With row 2 selected, a code wrongly taken for a selection would change the drawing colour.
    // Code 3 is not in the list, because that is the one with which id 203 draws the selected row.
    W().colorList.SetCurSel(2, 0, false);
    W().stitch.foreground[0] = 0x123456;
    for (const std::uint16_t code : {0, 1, 2, 5, 6, 11, 451}) {
        SCOPED_TRACE(code);
        Send(YMyWin::kIdCountLabel, code);
        EXPECT_EQ(Drawing(), 0x123456u);
        EXPECT_EQ(W().colorList.Current(), 2);
    }
}

TEST_F(RouteNotifyTest, PaletteClicksRunTheirToolsInEveryState) {
    for (const int mode : {YMyWin::kStateEditable, YMyWin::kStateReadOnly}) {
        SCOPED_TRACE(mode);
        W().SetDocumentState(mode, false);
        YToolBar& bar = W().drawPalette;
        // The notification names the bar and not the button, so the tool must come from the button
        // pressed in the bar.
        bar.PressButton(YMyWin::kCmdSelect);
        Send(190, 1);
        EXPECT_EQ(W().stitch.tool, YDBase::kToolRange);
    }
}

struct ToolPress {
    int tool;
    std::uint16_t draw, back; // the buttons pressed after, 0 for unchanged
};

TEST_F(RouteNotifyTest, TheViewsNewToolPressesItsPaletteButton) {
    const ToolPress cases[] = {
        {YDBase::kToolHand, 121, 121},
        {2, 110, 0},
        {4, 120, 0},
        {100, 111, 0},
        {102, 114, 0},
        {123, 117, 0},
        {126, 119, 0},
        {500, 0, 141},
        {510, 0, 142},
    };
    for (const ToolPress& c : cases) {
        SCOPED_TRACE(c.tool);
        // No row names 113 or 144, so the expected button is never the one pressed at the start. A
        // draw of 0 expects 113 to stay pressed.
        W().drawPalette.PressButton(113);
        W().backStitchPalette.PressButton(144);
        // Both fields are written directly and the code is sent by hand, which keeps SetTool out
        // of the check.
        W().stitch.tool = c.tool;
        W().stitch.shownTool = c.tool;
        Send(YMyWin::kIdStitch, YDBase::kCodeToolSet);
        EXPECT_TRUE(Pressed(W().drawPalette, c.draw ? c.draw : 113));
        if (c.back) {
            EXPECT_TRUE(Pressed(W().backStitchPalette, c.back));
        }
    }
}

struct SelectionCase {
    std::uint16_t code;
    // Code 405 is why there are two flags: it enables Cut and Copy but leaves the crop group off.
    bool cutCopy, crop;
};

TEST_F(RouteNotifyTest, SelectionCodesFollowInTheMenuAndTheToolBar) {
    const SelectionCase cases[] = {
        {403, true, true},
        {404, false, false},
        {405, true, false},
        {406, false, false},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Starts with the commands off, so what the 403 and 405 rows find enabled comes from the
        // code just sent.
        W().SetSelectionCommands(false, true);
        Send(YMyWin::kIdStitch, c.code);
        for (const std::uint16_t id : {203, 204}) {
            EXPECT_EQ(MenuEnabled(id), c.cutCopy) << id;
            EXPECT_EQ(ToolEnabled(W().mainToolBar, id), c.cutCopy) << id;
        }
        for (const std::uint16_t id : {413, 401, 402, 410, 411, 412})
            EXPECT_EQ(MenuEnabled(id), c.crop) << id;
    }
}

TEST_F(RouteNotifyTest, ScrollingTheChartViewToEachEndPicksAndEnablesNothing) {
    // The picture has to be larger than the view at zoom 8; the assert on VBar() confirms that
    // there is a bar to scroll.
    ASSERT_TRUE(W().stitch.CreateImage(800, 800, 24));
    W().stitch.ImageReplaced(true);
    W().SetZoom(8);
    W().stitch.foreground[0] = 0x123456;
    W().SetSelectionCommands(false, true);
    ASSERT_FALSE(W().stitch.relayBarEnds);
    ASSERT_NE(W().stitch.VBar(), nullptr);
    for (int i = 0; i < 2; ++i) {
        W().stitch.SetVScrollPos(-1);
        W().stitch.SetHScrollPos(-1);
        W().stitch.SetVScrollPos(0);
        W().stitch.SetHScrollPos(0);
        // Gives posted messages their turn, so that a late notification cannot slip past the
        // checks below.
        Pump();
    }
    EXPECT_EQ(Drawing(), 0x123456u);
    EXPECT_FALSE(MenuEnabled(203));
    EXPECT_FALSE(MenuEnabled(204));
    EXPECT_FALSE(MenuEnabled(413));
}

TEST_F(RouteNotifyTest, PickTakesTheColourUnderTheMouse) {
    StitchCell(3, 2, 2);
    W().stitch.SetTool(YDBase::kToolPick, 0);
    ClickCell(3, 2);
    EXPECT_EQ(Drawing(), Cell(2));
    // The colour list must move to the picked colour too, not just the drawing colour.
    EXPECT_EQ(W().colorList.GetCurrentItem()->color, Cell(2));
}

TEST_F(RouteNotifyTest, DraggingTheSplittersMovesTheCommentAreaAndTheColumn) {
    ChooseTab(3);
    const int height = W().commentHeight;
    YSepWin& comment = W().commentSplitter;
    MoveTo(&comment, 30, 2);
    Press();
    // Positions are relative to the splitter: 40 up makes the comment area 40 taller, and further
    // down 60 to the left turns 215 into 275.
    MoveTo(&comment, 30, 2 - 40);
    Release();
    EXPECT_EQ(W().commentHeight, height + 40);
    YSepWin& right = W().rightSplitter;
    MoveTo(&right, 2, 100);
    Press();
    MoveTo(&right, 2 - 60, 100);
    Release();
    EXPECT_EQ(W().columnWidth, 215 + 60);
    // The first notification folds the column to 99, the second returns to the dragged 275 and not
    // to 215.
    Send(253, 1);
    EXPECT_EQ(W().columnWidth, 99);
    Send(253, 1);
    EXPECT_EQ(W().columnWidth, 275);
}

TEST_F(RouteNotifyTest, ThePalettesCornerBoxIsItsToggle) {
    EXPECT_EQ(W().palette.CornerId(), YStitchPal::kToggleChild);
    // Enters at the palette's own command handler, whereas kGuardedRows starts from the main
    // window's 201 notification.
    W().palette.OnCommand(YStitchPal::kToggleChild, 1, nullptr);
    EXPECT_TRUE(W().paletteEnlarged);
    W().palette.OnCommand(YStitchPal::kToggleChild, 1, nullptr);
    EXPECT_FALSE(W().paletteEnlarged);
}

TEST_F(RouteNotifyTest, ThePastedPictureIsMatchedOnlyForAPictureBuffer) {
    for (const int kind : {'V', 'D'}) {
        SCOPED_TRACE(kind);
        W().stitch.CreateFloating(2, 2);
        YDIB& d = *W().stitch.GetFloatImage()->D();
        // Flipping the lowest bit of red gives a colour one step away from cell 3, so that any
        // replacement by a palette colour shows.
        const COLORREF near = Cell(3) ^ 0x000001;
        for (int p = 0; p < 4; ++p)
            d.SetPixel(p % 2, p / 2, near);
        W().stitch.pasteKind = kind;
        Send(YMyWin::kIdStitch, YDBase::kCodePasted);
        // 'V' must keep the pixel as pasted, and 'D' must have it replaced.
        EXPECT_EQ(d.GetColor(0, 0) == near, kind == 'V');
    }
}

} // namespace
} // namespace mywintest
