/*
 * Checks how typed text becomes characters with a code and a charset, for plain keys, surrogate
 * pairs, keyboard language changes and input method compositions. A test types into the focused
 * child, whose probe collects the characters, texts and composition phases it receives, and
 * compares them with expected values. The keyboard charset depends on the process locale or the
 * desktop layout, so a test that changes the locale has it put back before the windows are torn
 * down.
 */
#include "levelprobe.h"

#include "foundation/ytextconv.h"
#include "platform/headless_ime.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

namespace {

using leveltest::LevelProbe;
namespace hl = yplat::headless;

class Typing : public leveltest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        top_ = Top("top:");
        top_->logKeys = false;
        edit_ = Kid(top_, {10, 10, 109, 59}, "");
        edit_->SetFocusFlags(YWin3::kFocusStopKeys, true);
        edit_->SetFocus();
        Pump();
    }
    void TearDown() override {
        // Runs before the base teardown because UseLocale sends a message to the child, which must
        // still exist.
        if (!savedLocale_.empty()) UseLocale(savedLocale_.c_str());
        LevelTest::TearDown();
    }
    // Switches the keyboard language the way the desktop does.
    void UseLocale(const char* locale) {
        if (savedLocale_.empty()) {
            const char* old = std::getenv("LC_ALL");
            // An empty string means that nothing was switched yet, so an unset or empty LC_ALL is
            // saved as "C". Only the first call saves; later calls, the one in TearDown included,
            // keep that value.
            savedLocale_ = old && *old ? old : "C";
        }
        setenv("LC_ALL", locale, 1);
        SendMessageW(edit_->Handle(), WM_INPUTLANGCHANGE, 0, 0);
    }
    // Expects exactly one character for the whole text. If none came it returns a default value,
    // so the caller's comparison runs without reading from an empty list.
    YChar Typed(const std::u16string& text) {
        edit_->chars.clear();
        hl::TypeText(text);
        Pump();
        EXPECT_EQ(edit_->chars.size(), 1u);
        return edit_->chars.empty() ? YChar{} : edit_->chars.back();
    }

    LevelProbe* top_ = nullptr;
    LevelProbe* edit_ = nullptr;
    std::string savedLocale_;
};

TEST_F(Typing, WesternCharactersStayInTheBasicCharset) {
    ASSERT_EQ(edit_->KeyboardCharset(), kCharsetBasic);
    EXPECT_EQ(Typed(u"a"), (YChar{'a', kCharsetBasic}));
    EXPECT_EQ(Typed(u"\u00E9"), (YChar{0xE9, kCharsetBasic}));
}

// A character cut to its low byte would turn U+0150 into 0x50, the letter P. The charset must
// therefore say how to read the code, and converting it back must give the original code point.
TEST_F(Typing, CharactersAboveLatin1KeepTheirCodePoint) {
    for (const char16_t* text : {u"\u65E5", u"\u0416", u"\u20AC", u"\u0150"}) {
        const YChar c = Typed(text);
        EXPECT_NE(c.charset, kCharsetBasic) << static_cast<int>(text[0]);
        EXPECT_EQ(YChar_ToUnicode(c), static_cast<std::uint32_t>(text[0]))
            << "not cut to the low byte";
    }
    // Kana are kept as their Shift-JIS bytes.
    EXPECT_EQ(Typed(u"\u3042"), (YChar{0x82A0, kCharsetSJIS}));
}

TEST_F(Typing, SurrogatePairsArriveAsOneCharacter) {
    const YChar c = Typed(u"\U0001F600");
    EXPECT_EQ(YChar_ToUnicode(c), 0x1F600u);
    // A lone half is no character.
    edit_->chars.clear();
    // The low half has no high half before it and is dropped. The high half is followed by x
    // instead of a low half, so it is dropped as well, and x arrives unharmed.
    SendMessageW(edit_->Handle(), WM_CHAR, 0xDC00, 1);
    SendMessageW(edit_->Handle(), WM_CHAR, 0xD83D, 1);
    SendMessageW(edit_->Handle(), WM_CHAR, 'x', 1);
    ASSERT_EQ(edit_->chars.size(), 1u);
    EXPECT_EQ(edit_->chars[0], (YChar{'x', kCharsetBasic}));
}

TEST_F(Typing, UnderAShiftJisKeyboardAsciiStaysAscii) {
    UseLocale("ja_JP.UTF-8");
    ASSERT_EQ(edit_->KeyboardCharset(), kCharsetSJIS);
    EXPECT_EQ(YWin3_KeyboardCharset(), kCharsetSJIS) << "the shared value follows";
    // ASCII keeps the basic charset even now; only the kanji takes the keyboard's charset, with
    // its two Shift-JIS bytes as the code 0x93FA.
    EXPECT_EQ(Typed(u"A"), (YChar{'A', kCharsetBasic}));
    EXPECT_EQ(Typed(u"~"), (YChar{'~', kCharsetBasic}));
    const YChar kanji = Typed(u"\u65E5");
    EXPECT_EQ(kanji.charset, kCharsetSJIS);
    EXPECT_EQ(kanji.code, 0x93FAu);
}

TEST_F(Typing, ADesktopLayoutSwitchReachesTheFocusedChild) {
    // No message is sent to the child directly here, so the change has to reach it through the
    // desktop's own notification.
    hl::SwitchKeyboardLayout(0x0411);
    Pump();
    EXPECT_EQ(edit_->KeyboardCharset(), kCharsetSJIS);
    EXPECT_EQ(Typed(u"\u65E5").charset, kCharsetSJIS);
    hl::SwitchKeyboardLayout(0x0409);
    Pump();
    EXPECT_EQ(edit_->KeyboardCharset(), kCharsetBasic);
    EXPECT_EQ(YWin3_KeyboardCharset(), kCharsetBasic);
}

TEST_F(Typing, ControlCharactersAreNoCharacters) {
    edit_->chars.clear();
    hl::KeyDown(VK_CONTROL);
    // With Ctrl held, A stands for the control character 0x01, which must not be reported as typed
    // text.
    hl::PressKey('A');
    hl::KeyUp(VK_CONTROL);
    Pump();
    SendMessageW(edit_->Handle(), WM_CHAR, 0x08, 1);
    EXPECT_TRUE(edit_->chars.empty());
}

TEST_F(Typing, ImeResultArrivesAsOneTextWithoutCharacter) {
    ASSERT_TRUE(hl::CommitImeText(u"\u65E5\u672C"));
    Pump();
    // Phase 1 is the start, 3 the result and 2 the end. The whole result comes as one call with
    // character code 0, and its content is in the text.
    EXPECT_THAT(edit_->imePhases, ::testing::ElementsAre(1, 3, 2));
    ASSERT_EQ(edit_->chars.size(), 1u) << "no WM_CHAR follows a handled result";
    EXPECT_EQ(edit_->chars[0], (YChar{0, kCharsetBasic}));
    // The text holds the two characters as Shift-JIS, the default hint.
    YStr expected;
    const char16_t wide[] = u"\u65E5\u672C";
    expected.SetWide(wide, kCharsetSJIS);
    EXPECT_EQ(edit_->texts[0], expected.CStr());
    EXPECT_EQ(edit_->KeyState() & YWin3::kComposing, 0);
}

TEST_F(Typing, KeysDuringACompositionAreIgnored) {
    edit_->chars.clear();
    SendMessageW(edit_->Handle(), WM_IME_STARTCOMPOSITION, 0, 0);
    EXPECT_NE(edit_->KeyState() & YWin3::kComposing, 0);
    log_.clear();
    SendMessageW(edit_->Handle(), WM_KEYDOWN, 'A', 1);
    SendMessageW(edit_->Handle(), WM_CHAR, 'a', 1);
    EXPECT_TRUE(log_.empty());
    SendMessageW(edit_->Handle(), WM_IME_COMPOSITION, 0, GCS_CURSORPOS | CS_NOMOVECARET);
    SendMessageW(edit_->Handle(), WM_IME_COMPOSITION, 0, 0);
    SendMessageW(edit_->Handle(), WM_IME_ENDCOMPOSITION, 0, 0);
    // The start gives 1 and the end 2; the two composition messages between them give 5, 6 and 4.
    EXPECT_THAT(edit_->imePhases, ::testing::ElementsAre(1, 5, 6, 4, 2));
    SendMessageW(edit_->Handle(), WM_CHAR, 'a', 1);
    // A count of one also shows that the character sent during the composition was not kept for
    // later.
    EXPECT_EQ(edit_->chars.size(), 1u);
}

} // namespace
