/*
 * Checks the input context calls on windows that have their context: how a committed text travels
 * as composition messages, how the result is read, and where the composition spot and font are
 * kept. A commit is injected through the headless backend and handled by the focus window, edit_.
 * Tests that need the result string read it inside a WM_IME_COMPOSITION handler, because it is
 * gone once that message has been handled. Without such a handler, default processing turns the
 * result into WM_CHAR messages.
 */
#include "ime_fixture.h"

#include "platform/headless_ime.h"

#include <cstring>

using namespace wmtest;

namespace {

using ImmTest = ImeFixture;

// Pairs the get with a release around one read, so it can be called inside a handler as well as
// after the commit, where it yields an empty string.
std::u16string ReadResult(HWND hwnd) {
    HIMC himc = ImmGetContext(hwnd);
    const std::u16string text = CompositionString(himc, GCS_RESULTSTR);
    ImmReleaseContext(hwnd, himc);
    return text;
}

TEST_F(ImmTest, CommitSendsTheCompositionSequenceWithTheResultToTheFocus) {
    std::u16string during;
    LPARAM flags = 0;
    // The handler stands in for default processing, which is why no WM_CHAR may follow. It copies
    // the text out at once, since a later read finds nothing.
    On(edit_, WM_IME_COMPOSITION, [&](HWND h, UINT, WPARAM, LPARAM l, bool*) {
        during = ReadResult(h);
        flags = l;
        return LRESULT{0};
    });
    ASSERT_TRUE(yplat::headless::CommitImeText(u"\u65e5\u672c\u8a9e"));
    ExpectSequence({{edit_, WM_IME_STARTCOMPOSITION},
                    {edit_, WM_IME_COMPOSITION},
                    {edit_, WM_IME_ENDCOMPOSITION}},
                   "commit");
    EXPECT_EQ(during, u"\u65e5\u672c\u8a9e");
    EXPECT_TRUE(flags & GCS_RESULTSTR);
    EXPECT_EQ(ReadResult(edit_), u"") << "the result is only readable while it is handled";
    EXPECT_TRUE(Recorder::Get().Of(WM_CHAR).empty()) << "a handled result gives no WM_CHAR";
}

TEST_F(ImmTest, ShortBufferTakesWholeCharactersAndCursorIsZero) {
    std::u16string part(4, u'\0');
    LONG copied = 0, cursor = -5;
    On(edit_, WM_IME_COMPOSITION, [&](HWND h, UINT, WPARAM, LPARAM, bool*) {
        HIMC himc = ImmGetContext(h);
        // The length is in bytes, not characters. Five bytes hold two whole UTF-16 units, so 4
        // bytes are copied, "ab" arrives, and part[2] keeps its initial zero instead of receiving
        // half of "c".
        copied = ImmGetCompositionStringW(himc, GCS_RESULTSTR, part.data(), 5);
        cursor = ImmGetCompositionStringW(himc, GCS_CURSORPOS, nullptr, 0);
        ImmReleaseContext(h, himc);
        return LRESULT{0};
    });
    yplat::headless::CommitImeText(u"abcd");
    EXPECT_EQ(copied, 4);
    EXPECT_EQ(part.substr(0, 2), u"ab");
    EXPECT_EQ(part[2], u'\0');
    EXPECT_EQ(cursor, 0);
}

TEST_F(ImmTest, DefWindowProcTurnsTheResultIntoCharacters) {
    yplat::headless::CommitImeText(u"x\u00e9\u4e2d");
    const auto chars = Recorder::Get().Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].wParam, WPARAM{u'x'});
    EXPECT_EQ(chars[1].wParam, WPARAM{0xE9});
    EXPECT_EQ(chars[2].wParam, WPARAM{0x4E2D});
    for (const Seen& s : chars)
        EXPECT_EQ(s.hwnd, edit_);
}

TEST_F(ImmTest, CommitWithoutFocusFails) {
    SetFocus(nullptr);
    EXPECT_FALSE(yplat::headless::CommitImeText(u"a"));
}

// The form holds client coordinates while the spot is in screen coordinates, so (12, 7) is
// expected at the client origin plus 12 and 7.
TEST_F(ImmTest, SpotFollowsTheCompositionWindowInScreenCoordinates) {
    POINT origin{0, 0};
    ClientToScreen(edit_, &origin);
    EXPECT_EQ(yplat::ImeSpotOf(edit_).x, origin.x) << "without a form: the client origin";
    EXPECT_EQ(yplat::ImeSpotOf(edit_).y, origin.y);

    HIMC himc = ImmGetContext(edit_);
    ASSERT_NE(himc, nullptr);
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = {12, 7};
    ASSERT_TRUE(ImmSetCompositionWindow(himc, &form));
    ImmReleaseContext(edit_, himc);
    POINT spot = yplat::ImeSpotOf(edit_);
    EXPECT_EQ(spot.x, origin.x + 12);
    EXPECT_EQ(spot.y, origin.y + 7);

    // The spot must be worked out from the window's present position, not stored when the form was
    // set. The last check makes sure that the window really moved, as otherwise a stale spot would
    // pass too.
    yplat::headless::DesktopMoves(top_, {300, 200, 700, 520});
    yplat::headless::PumpMessages();
    POINT moved{12, 7};
    ClientToScreen(edit_, &moved);
    spot = yplat::ImeSpotOf(edit_);
    EXPECT_EQ(spot.x, moved.x);
    EXPECT_EQ(spot.y, moved.y);
    EXPECT_NE(moved.x, origin.x + 12);
}

TEST_F(ImmTest, ContextsArePerWindowAndKeepTheirFont) {
    HIMC a = ImmGetContext(edit_);
    HIMC b = ImmGetContext(top_);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(ImmGetContext(edit_), a);

    LOGFONTA lf{};
    lf.lfHeight = -14;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    // The font is set through the ANSI call and read back as a wide LOGFONTW, so the face name has
    // to be converted on the way.
    ASSERT_TRUE(ImmSetCompositionFontA(a, &lf));
    LOGFONTW got{};
    ASSERT_TRUE(yplat::ImeFontOf(edit_, &got));
    EXPECT_EQ(got.lfHeight, -14);
    EXPECT_EQ(std::u16string(got.lfFaceName), u"DejaVu Sans");
    EXPECT_FALSE(yplat::ImeFontOf(top_, &got));
}

TEST_F(ImmTest, ContextGoesWithItsWindow) {
    HIMC himc = ImmGetContext(edit_);
    COMPOSITIONFORM form{CFS_POINT, {1, 2}, {}};
    // Succeeding here first shows that the same call with the same form fails below only because
    // the window is gone.
    ASSERT_TRUE(ImmSetCompositionWindow(himc, &form));
    DestroyWindow(edit_);
    EXPECT_FALSE(ImmSetCompositionWindow(himc, &form));
    EXPECT_EQ(ImmGetContext(edit_), nullptr);
    // The error code is negative, which keeps a dead context apart from an empty result of length
    // 0.
    EXPECT_EQ(ImmGetCompositionStringW(himc, GCS_RESULTSTR, nullptr, 0), IMM_ERROR_GENERAL);
}

} // namespace
