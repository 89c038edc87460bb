/*
 * Checks how a keyboard layout switch travels through a window tree on the headless platform. The
 * fixture nests three windows, focuses the innermost and empties the log; a test then switches the
 * layout, pumps the queue, and compares the recorded messages or the value of GetKeyboardLayout.
 * The starting layout is read at run time where a test needs a real change of language.
 */
#include "tests/platform/wm_fixture.h"

#include "platform/wingdi_font.h"
#include "platform/winlocale.h"

using namespace wmtest;
namespace hl = yplat::headless;

namespace {

constexpr LANGID kJapaneseId = 0x0411;
constexpr LANGID kRussian = 0x0419;

class LayoutTest : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        // Applies to the set-up messages alone: the assignment at the end of SetUp replaces the
        // whole list, so WM_NCCALCSIZE is no longer ignored in the test bodies.
        Recorder::Get().ignored.push_back(WM_NCCALCSIZE);
        frame = TopLevel("frame", {0, 0, 400, 300});
        child = Child("child", frame, {10, 10, 110, 40}, 1);
        inner = Child("inner", child, {2, 2, 20, 20}, 2);
        ShowWindow(frame, SW_SHOW);
        SetFocus(inner);
        hl::PumpMessages();
        ClearLog();
        Recorder::Get().ignored = {WM_NCHITTEST, WM_SETCURSOR, WM_NCPAINT, WM_ERASEBKGND,
                                   WM_PAINT,     WM_KEYUP,     WM_CHAR};
    }
    HWND frame{}, child{}, inner{};
};

TEST_F(LayoutTest, SwitchReachesTheActiveWindowThenItsChildrenBeforeLaterKeys) {
    const HKL before = GetKeyboardLayout(0);
    // The locale's layout may already be Japanese (an earlier test's locale).
    const bool japanese = LOWORD(reinterpret_cast<ULONG_PTR>(before)) == kJapaneseId;
    // Switching to the layout already in force sends nothing, so the target has to differ from the
    // starting one.
    const LANGID target = japanese ? kRussian : kJapaneseId;
    hl::PressKey('A');
    hl::SwitchKeyboardLayout(target);
    hl::PressKey('B');
    hl::PumpMessages();
    // The switch keeps its place between the two key presses. Key A's WM_KEYDOWN comes before the
    // three notifications and key B's after them; WM_KEYUP and WM_CHAR are on the ignore list.
    ExpectSequence({{inner, WM_KEYDOWN},
                    {frame, WM_INPUTLANGCHANGE},
                    {child, WM_INPUTLANGCHANGE},
                    {inner, WM_INPUTLANGCHANGE},
                    {inner, WM_KEYDOWN}},
                   "layout switch");
    const auto changes = Recorder::Get().Of(WM_INPUTLANGCHANGE);
    ASSERT_EQ(changes.size(), 3u);
    // wParam carries the charset of the new layout, and the low word of lParam its language
    // identifier.
    EXPECT_EQ(changes[0].wParam,
              static_cast<WPARAM>(japanese ? RUSSIAN_CHARSET : SHIFTJIS_CHARSET));
    EXPECT_EQ(LOWORD(changes[0].lParam), target);
    const auto now = reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0));
    EXPECT_EQ(LOWORD(now), target);
    EXPECT_NE(GetKeyboardLayout(0), before);
}

TEST_F(LayoutTest, SwitchToTheCurrentLayoutSaysNothing) {
    hl::SwitchKeyboardLayout(kRussian);
    hl::PumpMessages();
    // One message each for frame, child and inner.
    ASSERT_EQ(Recorder::Get().Of(WM_INPUTLANGCHANGE).size(), 3u);
    EXPECT_EQ(Recorder::Get().Of(WM_INPUTLANGCHANGE)[0].wParam,
              static_cast<WPARAM>(RUSSIAN_CHARSET));
    ClearLog();
    hl::SwitchKeyboardLayout(kRussian);
    hl::PumpMessages();
    EXPECT_TRUE(Recorder::Get().Of(WM_INPUTLANGCHANGE).empty());
}

TEST_F(LayoutTest, WithoutAnActiveWindowTheLayoutStillChanges) {
    // With no active window there is no tree to notify, yet the thread's layout must still change.
    hl::FocusElsewhere();
    hl::PumpMessages();
    ClearLog();
    hl::SwitchKeyboardLayout(kJapaneseId);
    hl::PumpMessages();
    EXPECT_TRUE(Recorder::Get().Of(WM_INPUTLANGCHANGE).empty());
    EXPECT_EQ(LOWORD(reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0))), kJapaneseId);
}

TEST_F(LayoutTest, ResetReturnsToTheLocaleLayout) {
    const HKL locale = GetKeyboardLayout(0);
    // Picks whichever language the locale does not use, so that Reset has a change to undo.
    hl::SwitchKeyboardLayout(
        kJapaneseId == LOWORD(reinterpret_cast<ULONG_PTR>(locale)) ? kRussian : kJapaneseId);
    hl::PumpMessages();
    hl::Reset();
    EXPECT_EQ(GetKeyboardLayout(0), locale);
}

} // namespace
