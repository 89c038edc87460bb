/*
 * Tests the button word of a mouse event, which packs the held buttons and the event's own button
 * into its low bits and leaves the upper bits to the receiving object, and tests that the wait and
 * arrow helpers select the shared system cursors.
 */
#include "window/ymouseevent.h"

#include "platform/headless.h"
#include "platform/winres.h"
#include "platform/winuser.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseEvent, AssignCopiesEverythingButTheUpperButtonBits) {
    YMouseEvent from;
    from.keys = YMouseEvent::kShift | YMouseEvent::kCtrl;
    from.buttons = 0xFF8D; // upper bits of a source are not taken either
    from.wheel = -120;
    from.hwheel = 240;
    from.x = -7;
    from.y = 1234567;
    YMouseEvent to;
    to.buttons = 0x0A80;
    to.Assign(from);
    EXPECT_EQ(to.keys, 3);
    // 0xFF8D gives just its low seven bits, 0x0D, while the target keeps 0x0A80, so the result is
    // 0x0A8D.
    EXPECT_EQ(to.buttons, 0x0A80 | 0x0D);
    EXPECT_EQ(to.wheel, -120);
    EXPECT_EQ(to.hwheel, 240);
    EXPECT_EQ(to.x, -7);
    EXPECT_EQ(to.y, 1234567);
    EXPECT_EQ(to.GetEventButton(), YMouseEvent::kEventLeft);
}

TEST(MouseEvent, EventButtonLivesInBitsThreeToSix) {
    YMouseEvent e;
    e.buttons = YMouseEvent::kRight;
    e.SetEventButton(YMouseEvent::kEventRight);
    EXPECT_EQ(e.buttons, 0x14);
    e.SetEventButton(YMouseEvent::kEventMiddle);
    EXPECT_EQ(e.buttons, 0x1C);
    // Changing right (2) to middle (3) would also pass with a plain OR. Clearing to kNone shows
    // that the field is masked out first.
    e.SetEventButton(YMouseEvent::kNone);
    EXPECT_EQ(e.buttons, 0x04);
    EXPECT_TRUE(e.IsRightDown());
    EXPECT_FALSE(e.IsLeftDown());
}

WORD ShownSystemCursor() {
    auto image = yplat::IconImageOf(reinterpret_cast<HICON>(GetCursor()));
    return image ? image->systemId : 0;
}

TEST(Cursor, WaitAndArrowAreTheSharedSystemCursors) {
    yplat::headless::Reset();
    YCursor_SetWait();
    EXPECT_EQ(ShownSystemCursor(), 32514);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    YCursor_SetArrow();
    EXPECT_EQ(ShownSystemCursor(), 32512);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    yplat::headless::Reset();
}

} // namespace
