/*
 * Checks copying text to the clipboard and pasting it back, in the program's private format, in
 * CF_UNICODETEXT and in CF_TEXT. Tests either let the copy functions place the blocks and look at
 * their bytes, or put hand-made blocks there with Offer and OfferForeign and look at what pasting
 * makes of them. Header and Block build the private layout: stored length, character count, then
 * the stored bytes. The clipboard is shared between tests, so the fixture resets it before and
 * after each one.
 */
#include "foundation/ytextconv.h"
#include "platform/headless_services.h"
#include "tests/window/winfixture.h"
#include "window/yclipboard.h"
#include "window/yshell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace headless = yplat::headless;
using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const YStr& s) {
    return s.Data() ? Bytes(s.Data(), s.Data() + s.Length()) : Bytes();
}

// Japanese, Cyrillic, a character above U+FFFF and a hidden style run.
void RichText(YStr& s) {
    s.SetWide(u"Ab\u3042\u042F\U0001F600z", kCharsetSJIS);
    s.AppendRef(YTextRef::RichCode("b+"));
    YStr tail;
    tail.SetWide(u"\u65E5end", kCharsetSJIS);
    s.AppendStr(tail);
}

// Writes both numbers low byte first, whatever the host's byte order: Header(9, 2) gives 9 0 0 0 2
// 0 0 0.
Bytes Header(std::uint32_t n, std::uint32_t count) {
    Bytes b(8);
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<std::uint8_t>(n >> (8 * i));
        b[4 + i] = static_cast<std::uint8_t>(count >> (8 * i));
    }
    return b;
}

// The header is taken as told and not checked against the payload, which lets the table of bad
// blocks give wrong numbers on purpose.
Bytes Block(std::uint32_t n, std::uint32_t count, const Bytes& payload) {
    Bytes b = Header(n, count);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Another program on the desktop, offering its blocks as they are.
class ForeignProgram : public yplat::ClipboardProvider {
public:
    explicit ForeignProgram(std::vector<std::pair<UINT, Bytes>> blocks)
        : blocks_(std::move(blocks)) {}
    void Publish(const std::vector<yplat::ClipboardItem>&) override {}
    std::vector<UINT> ForeignFormats() override {
        std::vector<UINT> formats;
        for (const auto& block : blocks_)
            formats.push_back(block.first);
        return formats;
    }
    bool ReadForeign(UINT format, std::vector<BYTE>& bytes) override {
        for (const auto& block : blocks_)
            if (block.first == format) {
                bytes = block.second;
                return true;
            }
        return false;
    }

private:
    std::vector<std::pair<UINT, Bytes>> blocks_;
};

class ClipboardText : public wintest::WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        headless::ResetClipboard();
        YShell_Init();
        format_ = YShell_TextFormat();
        window_ = TopLevel(YWin0::kSecondary);
    }
    void TearDown() override {
        headless::ResetClipboard();
        WinTest::TearDown();
    }

    // The program's own block of a format; empty when absent.
    static Bytes Placed(UINT format) {
        for (const yplat::ClipboardItem& item : headless::ClipboardContents())
            if (item.format == format) return item.bytes;
        return {};
    }
    static std::vector<UINT> PlacedFormats() {
        std::vector<UINT> formats;
        for (const yplat::ClipboardItem& item : headless::ClipboardContents())
            formats.push_back(item.format);
        return formats;
    }
    // Puts blocks on the clipboard as another window would.
    void Offer(const std::vector<std::pair<UINT, Bytes>>& blocks) {
        // A second window becomes the clipboard's owner, so window_ pastes something it did not
        // place. The ASSERT lines leave only this helper when they fail; the test that called it
        // goes on.
        wintest::Probe* other = TopLevel(YWin0::kSecondary);
        ASSERT_TRUE(OpenClipboard(other->Handle()));
        ASSERT_TRUE(EmptyClipboard());
        for (const auto& [format, bytes] : blocks)
            ASSERT_NE(SetClipboardData(format, yplat::GlobalFromBytes(bytes.data(), bytes.size())),
                      nullptr);
        ASSERT_TRUE(CloseClipboard());
    }

    // The same blocks from another program.
    static void OfferForeign(std::vector<std::pair<UINT, Bytes>> blocks) {
        yplat::SetClipboardProvider(std::make_shared<ForeignProgram>(std::move(blocks)));
        yplat::ClipboardOwnershipLost();
    }

    UINT format_ = 0;
    wintest::Probe* window_ = nullptr;
};

struct TextCase {
    const char* name;
    void (*make)(YStr&);
};

const TextCase kTexts[] = {
    {"rich", RichText},
    {"plain", [](YStr& s) { s.AssignText("Plain text 123"); }},
    {"line breaks", [](YStr& s) { s.SetWide(u"one\r\ntwo\r\n\r\nthree", kCharsetBasic); }},
};

// Formats are compared in the order they were placed, private first: a reader that takes the first
// format it knows then gets the fullest one.
TEST_F(ClipboardText, CopyPlacesThreeFormatsAndPasteGivesTheBytesBack) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        YStr s;
        c.make(s);
        ASSERT_GT(s.Count(), 0);
        ASSERT_TRUE(YClipboard_CopyText(window_, s));
        EXPECT_EQ(PlacedFormats(), (std::vector<UINT>{format_, CF_UNICODETEXT, CF_TEXT}));

        // The private block has no terminator: its header gives the stored length in bytes and the
        // number of characters, and the block ends with the last stored byte.
        Bytes expected =
            Header(static_cast<std::uint32_t>(s.Length()), static_cast<std::uint32_t>(s.Count()));
        const Bytes stored = BytesOf(s);
        expected.insert(expected.end(), stored.begin(), stored.end());
        EXPECT_EQ(Placed(format_), expected);

        YMem wide;
        wide.SetWide(s);
        Bytes unicode(wide.Data(), wide.Data() + wide.Length());
        unicode.insert(unicode.end(), {0, 0});
        EXPECT_EQ(Placed(CF_UNICODETEXT), unicode);

        YMem plain;
        plain.SetExportBytes(s);
        Bytes ansi(plain.Data(), plain.Data() + plain.Length());
        ansi.push_back(0);
        EXPECT_EQ(Placed(CF_TEXT), ansi);

        YStr back;
        // Old text shows that pasting replaces the string instead of appending to it.
        back.AssignText("old");
        EXPECT_EQ(YClipboard_PasteText(window_, back, kCodePageAnsiKeepLF), kPastedPrivate);
        EXPECT_EQ(BytesOf(back), stored);
        EXPECT_EQ(back.Count(), s.Count());
    }
}

TEST_F(ClipboardText, UnicodeAndAnsiCopiesReadBackAsTheSameText) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        YStr s;
        c.make(s);
        // Format 0 leaves the private block out, so the paste has to fall back to CF_UNICODETEXT.
        ASSERT_TRUE(YClipboard_CopyTextWith(window_, s, 0));
        EXPECT_EQ(PlacedFormats(), (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT}));
        YStr back;
        EXPECT_EQ(YClipboard_PasteText(window_, back, kCodePageAnsiKeepLF), kPastedUnicode);
        // Hidden runs and charset choices stay behind; every character comes back.
        YMem sent, got;
        sent.SetWide(s);
        got.SetWide(back);
        EXPECT_EQ(Bytes(got.Data(), got.Data() + got.Length()),
                  Bytes(sent.Data(), sent.Data() + sent.Length()));
    }
}

// Many line breaks export longer than the stored form: the tail must survive.
TEST_F(ClipboardText, AnsiCopyKeepsTheTailAfterLineBreaks) {
    YStr s;
    s.SetWide(u"x\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\ntail", kCharsetBasic);
    ASSERT_TRUE(YClipboard_CopyText(window_, s));
    const std::string expected = "x\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\ntail";
    // Each break takes two bytes in the export. Were the export no longer than the stored form, a
    // buffer of Length() bytes would pass too and the test would show nothing.
    ASSERT_GT(expected.size(), static_cast<size_t>(s.Length())) << "the case must expand";
    const Bytes ansi = Placed(CF_TEXT);
    EXPECT_EQ(std::string(ansi.begin(), ansi.end()), expected + '\0');
}

// Each refusal has to come before the clipboard is emptied, or the earlier text would be lost. A
// string made of hidden runs alone has no characters to offer and is refused like an empty one.
TEST_F(ClipboardText, EmptyStringCopiesNothingAndLeavesTheClipboard) {
    YStr first;
    first.AssignText("keep");
    ASSERT_TRUE(YClipboard_CopyText(window_, first));
    const auto before = headless::ClipboardContents();
    YStr empty;
    YStr hiddenOnly;
    hiddenOnly.AppendRef(YTextRef::RichCode("b+"));
    EXPECT_FALSE(YClipboard_CopyText(window_, empty));
    EXPECT_FALSE(YClipboard_CopyText(window_, hiddenOnly));
    EXPECT_FALSE(YClipboard_CopyText(nullptr, first));
    EXPECT_EQ(headless::ClipboardContents().size(), before.size());
    EXPECT_EQ(Placed(CF_TEXT), (Bytes{'k', 'e', 'e', 'p', 0}));
}

TEST_F(ClipboardText, OtherProgramsTextPastesFromUnicodeOrAnsi) {
    const std::u16string text = u"caf\u00E9\r\nbar";
    // The + 1 takes in the terminating zero: nine characters and the zero make 20 bytes.
    Bytes unicode(reinterpret_cast<const std::uint8_t*>(text.c_str()),
                  reinterpret_cast<const std::uint8_t*>(text.c_str() + text.size() + 1));
    Offer({{CF_UNICODETEXT, unicode}});
    YStr s;
    EXPECT_EQ(YClipboard_PasteText(window_, s, kCodePageAnsiKeepLF), kPastedUnicode);
    YStr expected;
    // Plain Unicode text names no charset, so the pasted string is expected under the charset of
    // the ANSI code page.
    expected.SetWide(text.c_str(), YCharset_FromACP());
    EXPECT_TRUE(YStr::Equals(s, expected));

    // CF_TEXT alone: the clipboard makes CF_UNICODETEXT from it, which is read first.
    Offer({{CF_TEXT, Bytes{'p', 'l', 'a', 'i', 'n', 0}}});
    EXPECT_TRUE(YClipboard_PasteTextACP(window_, s));
    EXPECT_TRUE(s.EqualsAnsi("plain"));
}

// Five bytes hold two whole UTF-16 units and half of a third, with no zero at the end. The reader
// has to stop at the block's size: 5 / 2 = 2 units, "ab".
TEST_F(ClipboardText, UnterminatedForeignTextStaysInsideItsBlock) {
    Offer({{CF_UNICODETEXT, Bytes{'a', 0, 'b', 0, 'c'}}});
    YStr s;
    EXPECT_EQ(YClipboard_PasteText(window_, s, kCodePageAnsiKeepLF), kPastedUnicode);
    EXPECT_TRUE(s.EqualsAnsi("ab"));
}

// A paste that finds nothing still empties the string, so a caller can't mistake old text for
// pasted text.
TEST_F(ClipboardText, NothingOnTheClipboardPastesNothing) {
    YStr s;
    s.AssignText("before");
    EXPECT_EQ(YClipboard_PasteText(window_, s, kCodePageAnsiKeepLF), kPastedNothing);
    EXPECT_EQ(s.Length(), 0);
    EXPECT_FALSE(YClipboard_PasteTextACP(window_, s));
    EXPECT_EQ(YClipboard_PasteText(nullptr, s, kCodePageAnsiKeepLF), kPastedNothing);
}

struct BadBlock {
    const char* name;
    Bytes block;
};

// A two-byte Shift-JIS run between plain text: 'a' ESC '5' ' ' 88 9F ESC ' ' '5'.
const Bytes kRun = {'a', 0x1B, '5', ' ', 0x88, 0x9F, 0x1B, ' ', '5'};

// The header or the payload is wrong in each entry. A length of 0xFFFFFFFF plus the 8 header bytes
// wraps to 7 in 32 bits, so a bounds check made with that sum would accept the nine-byte block.
// Counts of 3 and 1 are both tried on kRun, since its two characters must be matched exactly.
const BadBlock kBadBlocks[] = {
    {"shorter than the header", Bytes{9, 0, 0, 0}},
    {"length past the block", Block(10, 2, Bytes{'a', 'b'})},
    {"length far past the block", Block(0xFFFFFFFF, 1, Bytes{'a'})},
    {"negative count", Block(2, 0xFFFFFFFF, Bytes{'a', 'b'})},
    {"count above the characters", Block(9, 3, kRun)},
    {"count below the characters", Block(9, 1, kRun)},
    {"marker cut off", Block(3, 1, Bytes{'a', 0x1B, '5'})},
    {"character cut off", Block(5, 2, Bytes{'a', 0x1B, '5', ' ', 0x88})},
    {"marker's previous charset wrong",
     Block(9, 2, Bytes{'a', 0x1B, '5', '6', 0x88, 0x9F, 0x1B, ' ', '5'})},
    {"ends outside charset ' '", Block(6, 2, Bytes{'a', 0x1B, '5', ' ', 0x88, 0x9F})},
    {"ESC inside a character", Block(9, 2, Bytes{'a', 0x1B, '5', ' ', 0x88, 0x1B, ' ', '5', 'x'})},
};

TEST_F(ClipboardText, UnsoundPrivateBlocksPasteNothing) {
    {
        // The unspoilt run has to paste first; otherwise the table's blocks might be refused for
        // some other reason than their defects.
        SCOPED_TRACE("the sound block of the table");
        Offer({{format_, Block(9, 2, kRun)}});
        YStr s;
        ASSERT_EQ(YClipboard_PasteText(window_, s, kCodePageAnsiKeepLF), kPastedPrivate);
        EXPECT_EQ(BytesOf(s), kRun);
        EXPECT_EQ(s.Count(), 2);
    }
    for (const bool foreign : {false, true})
        for (const BadBlock& c : kBadBlocks) {
            SCOPED_TRACE(std::string(c.name) + (foreign ? ", from another program" : ""));
            EXPECT_FALSE(
                YClipboard_CheckTextBlock(c.block.data(), c.block.size(), nullptr, nullptr));
            // A readable CF_UNICODETEXT sits beside each bad block. The paste must not fall back
            // to it: once the private format is present, its block decides the result.
            const std::vector<std::pair<UINT, Bytes>> blocks = {
                {format_, c.block}, {CF_UNICODETEXT, Bytes{'u', 0, 0, 0}}};
            if (foreign)
                OfferForeign(blocks);
            else
                Offer(blocks);
            ASSERT_TRUE(YClipboard_HasFormat(format_));
            YStr s;
            s.AssignText("before");
            EXPECT_EQ(YClipboard_PasteText(window_, s, kCodePageAnsiKeepLF), kPastedNothing);
            EXPECT_EQ(s.Length(), 0);
            EXPECT_EQ(s.Count(), 0);
        }
}

// Counterpart of the foreign half of the table: a private block is judged by its content, not by
// where it came from.
TEST_F(ClipboardText, AnotherProgramsSoundBlockPastes) {
    OfferForeign({{format_, Block(9, 2, kRun)}});
    YStr s;
    EXPECT_EQ(YClipboard_PasteText(window_, s, kCodePageAnsiKeepLF), kPastedPrivate);
    EXPECT_EQ(BytesOf(s), kRun);
}

// Global memory may be larger than what was asked for, so a block may be longer than its header
// says. Here 14 bytes are offered, 8 of header, 2 of text and 4 spare, and just the 2 are taken.
TEST_F(ClipboardText, SoundBlockWithSpareBytesAfterTheTextPastes) {
    Bytes block = Block(2, 2, Bytes{'o', 'k'});
    block.insert(block.end(), {0, 0, 0, 0});
    Offer({{format_, block}});
    YStr s;
    EXPECT_EQ(YClipboard_PasteText(window_, s, kCodePageAnsiKeepLF), kPastedPrivate);
    EXPECT_TRUE(s.EqualsAnsi("ok"));
}

// Walks one YClipboard through its states: closed, open, write-locked by AllocData, handed over by
// SetData, closed, open again and read-locked by GetData.
TEST_F(ClipboardText, RecordCycleFreesWhatItDidNotHandOver) {
    YClipboard clip;
    EXPECT_EQ(clip.AllocData(4, CF_TEXT), nullptr) << "closed";
    EXPECT_FALSE(clip.Open(nullptr));
    ASSERT_TRUE(clip.Open(window_));
    EXPECT_TRUE(clip.IsOpen());
    EmptyClipboard();
    auto* p = static_cast<char*>(clip.AllocData(3, CF_TEXT));
    ASSERT_NE(p, nullptr);
    // Three bytes take in the terminating zero, which DataSize counts again below.
    std::memcpy(p, "hi", 3);
    EXPECT_EQ(clip.GetLockMode(), YClipboard::kWriteLocked);
    EXPECT_TRUE(clip.SetData());
    EXPECT_FALSE(clip.SetData()) << "nothing locked";
    ASSERT_NE(clip.AllocData(8, CF_UNICODETEXT), nullptr);
    clip.Close(); // the unsent block is freed, not leaked
    EXPECT_FALSE(clip.IsOpen());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);

    ASSERT_TRUE(clip.Open(window_));
    const auto* text = static_cast<const char*>(clip.GetData(CF_TEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hi");
    EXPECT_EQ(clip.DataSize(), 3u);
    EXPECT_EQ(clip.GetLockMode(), YClipboard::kReadLocked);
    clip.UnlockData();
    EXPECT_EQ(clip.GetLockMode(), YClipboard::kUnlocked);
    EXPECT_EQ(clip.GetData(format_), nullptr);
    EXPECT_TRUE(YClipboard_HasFormat(CF_TEXT));
    EXPECT_FALSE(YClipboard_HasFormat(format_));
}

} // namespace
