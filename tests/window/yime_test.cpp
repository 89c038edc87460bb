/*
 * Checks that the IME helpers pass position and font on to the input context of a window, and that
 * they refuse a null window. Each window test calls a helper and then reads the stored value back
 * through the platform's IME backend. The charset test needs no window.
 */
#include "window/yime.h"

#include "platform/headless.h"
#include "platform/imm_backend.h"
#include "window/ywin0.h"

#include "winfixture.h"

#include <cstring>

namespace {

class Ime : public wintest::WinTest {};

TEST_F(Ime, CompositionPositionGoesToTheWindowsContext) {
    wintest::Probe* top = TopLevel(YWin0::kSecondary, "", {100, 100, 499, 399});
    ASSERT_TRUE(YIme_SetCompositionPos(top->Handle(), 30, 40));
    // The helper takes client coordinates but the backend reports screen ones, so the window's
    // client origin is added.
    const YPoint origin = top->ClientToScreen(0, 0);
    const POINT spot = yplat::ImeSpotOf(top->Handle());
    EXPECT_EQ(spot.x, origin.x + 30);
    EXPECT_EQ(spot.y, origin.y + 40);
    EXPECT_FALSE(YIme_SetCompositionPos(nullptr, 1, 2));
}

TEST_F(Ime, CompositionFontTakesTheFaceBytesAndTheNegatedHeight) {
    wintest::Probe* top = TopLevel(YWin0::kSecondary);
    YStr face;
    face.AssignText("Courier New");
    ASSERT_TRUE(YIme_SetCompositionFont(face, 17, top->Handle()));
    LOGFONTW font{};
    ASSERT_TRUE(yplat::ImeFontOf(top->Handle(), &font));
    EXPECT_EQ(font.lfHeight, -17);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Courier New");
    EXPECT_FALSE(YIme_SetCompositionFont(face, 17, nullptr));
}

TEST_F(Ime, LongFaceIsCutAtThirtyOneBytes) {
    wintest::Probe* top = TopLevel(YWin0::kSecondary);
    YStr face;
    face.AssignText("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    ASSERT_TRUE(YIme_SetCompositionFont(face, 12, top->Handle()));
    LOGFONTW font{};
    ASSERT_TRUE(yplat::ImeFontOf(top->Handle(), &font));
    // 26 letters and 5 digits make 31 characters, which leaves room for the terminator in the 32
    // of lfFaceName.
    EXPECT_EQ(std::u16string(font.lfFaceName), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
}

TEST_F(Ime, ResultWithoutWindowIsRefused) {
    YStr text;
    EXPECT_FALSE(YIme_ReadResult(nullptr, text));
}

TEST(ImeCharset, ResultCharsetFollowsTheKeyboardLanguage) {
    // The low ten bits can't decide alone: 1028 (0x404) and 2052 (0x804) share the value 4 yet
    // need different charsets. 1033 shows the fallback to SJIS.
    const std::pair<int, YCharset> table[] = {
        {1028, kCharsetBig5},   {3076, kCharsetBig5},   {5124, kCharsetBig5},
        {1042, kCharsetKorean}, {2066, kCharsetKorean}, {2052, kCharsetGB},
        {4100, kCharsetGB},     {1041, kCharsetSJIS},   {1033, kCharsetSJIS}};
    for (auto [lang, charset] : table)
        EXPECT_EQ(YIme_ResultCharset(lang), charset) << lang;
}

} // namespace
