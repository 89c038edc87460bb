/*
 * Drives the Win32-style clipboard calls against the platform layer's own clipboard. Most tests
 * open it, empty it to take ownership, hand over global memory blocks, and read back the stored
 * formats and those synthesized from them. Clipboard state and the locale variables are
 * process-wide, so the fixture resets the clipboard around each test and sets the locale that
 * selects the code page for text conversion. The last test puts a fake desktop behind the
 * clipboard to watch content go out on closing and come in after ownership is lost.
 */
#include "platform/headless_services.h"
#include "platform/winclip.h"
#include "platform/wincodepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// No window stands behind these handles; the tests only pass and compare them. Their values need
// more than 32 bits, so a handle cut to 32 bits inside the clipboard would fail the owner check.
const HWND kOwner = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x200000001));
const HWND kOtherWindow = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x200000002));

// The block comes back unlocked and belongs to the caller until SetClipboardData accepts it. For
// text, size has to count the terminator.
HGLOBAL Block(const void* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE, size);
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    return block;
}

// Copies the full GlobalSize, terminators included, so expected strings must spell out their
// trailing zeros. A handle that cannot be locked gives an empty string.
std::string BlockBytes(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    const char* data = static_cast<const char*>(GlobalLock(block));
    std::string bytes = data ? std::string(data, size) : std::string();
    GlobalUnlock(block);
    return bytes;
}

// A 32-bit packed DIB.
std::vector<BYTE> Dib(int width, int height) {
    // A 40-byte header plus four bytes per pixel, so Dib(2, 2) is 56 bytes. Rows of 32-bit pixels
    // need no padding.
    std::vector<BYTE> dib(40 + width * height * 4, 0x5A);
    const DWORD headerSize = 40;
    const WORD planes = 1, bitCount = 32;
    std::memcpy(dib.data(), &headerSize, 4);
    std::memcpy(dib.data() + 4, &width, 4);
    std::memcpy(dib.data() + 8, &height, 4);
    std::memcpy(dib.data() + 12, &planes, 2);
    std::memcpy(dib.data() + 14, &bitCount, 2);
    // Clears the rest of the header, which still holds the 0x5A fill. Compression has to be 0
    // (BI_RGB) for the pixels to count as plain.
    std::memset(dib.data() + 16, 0, 24);
    return dib;
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        yplat::headless::ResetClipboard();
        // LC_ALL takes precedence over LC_CTYPE, so a value inherited from the environment would
        // defeat the locale set next.
        unsetenv("LC_ALL");
        setenv("LC_CTYPE", "en_US.UTF-8", 1);
    }
    void TearDown() override { yplat::headless::ResetClipboard(); }
};

TEST_F(ClipboardTest, StandardAndPrivateFormatsRoundTrip) {
    const UINT privateFormat = RegisterClipboardFormatA("VIRUV_CF_YSTR");
    const char16_t wide[] = u"Stitch \u00e9";
    const char ansi[] = "Stitch";
    const std::vector<BYTE> dib = Dib(2, 2);
    // The embedded zeros show that private data travels by block size and not as a terminated
    // string.
    const char privateBytes[] = {4, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 'd'};

    ASSERT_TRUE(OpenClipboard(kOwner));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_NE(SetClipboardData(privateFormat, Block(privateBytes, sizeof(privateBytes))), nullptr);
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, Block(wide, sizeof(wide))), nullptr);
    ASSERT_NE(SetClipboardData(CF_TEXT, Block(ansi, sizeof(ansi))), nullptr);
    ASSERT_NE(SetClipboardData(CF_DIB, Block(dib.data(), dib.size())), nullptr);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_EQ(GetClipboardOwner(), kOwner);
    // The clipboard is closed here: asking for availability needs no opening.
    for (UINT format : {privateFormat, UINT{CF_UNICODETEXT}, UINT{CF_TEXT}, UINT{CF_DIB}})
        EXPECT_TRUE(IsClipboardFormatAvailable(format)) << format;
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));

    // The second window opens without emptying, so it reads what kOwner left.
    ASSERT_TRUE(OpenClipboard(kOtherWindow));
    EXPECT_EQ(BlockBytes(GetClipboardData(privateFormat)),
              std::string(privateBytes, sizeof(privateBytes)));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_UNICODETEXT)),
              std::string(reinterpret_cast<const char*>(wide), sizeof(wide)));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), std::string(ansi, sizeof(ansi)));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_DIB)), std::string(dib.begin(), dib.end()));
    std::vector<UINT> order;
    // Zero starts the walk, each returned format asks for its successor, and zero ends it.
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
        order.push_back(format);
    // The four stored formats keep the order they were set in. Both text formats were set
    // explicitly, so neither is listed again as a synthesized one.
    EXPECT_EQ(order, (std::vector<UINT>{privateFormat, CF_UNICODETEXT, CF_TEXT, CF_DIB, CF_BITMAP,
                                        CF_DIBV5}))
        << "the formats made from CF_DIB come last";
    CloseClipboard();
}

TEST_F(ClipboardTest, BlockSetBelongsToTheClipboard) {
    ASSERT_TRUE(OpenClipboard(kOwner));
    EmptyClipboard();
    HGLOBAL block = Block("x", 2);
    ASSERT_EQ(SetClipboardData(CF_TEXT, block), block);
    // GlobalFree returns null on success and the handle itself on failure, so getting the block
    // back means the call was refused.
    EXPECT_EQ(GlobalFree(block), block) << "the program may not free a block it handed over";
    EXPECT_EQ(SetClipboardData(CF_OEMTEXT, block), nullptr) << "one block cannot serve two formats";
    // The refused second use must leave the first entry as it was.
    EXPECT_EQ(GetClipboardData(CF_TEXT), block);
    EmptyClipboard();
    EXPECT_FALSE(yplat::IsGlobalHandle(block)) << "emptying frees the clipboard's blocks";
    CloseClipboard();
}

TEST_F(ClipboardTest, ReplacingAFormatFreesTheOldBlock) {
    ASSERT_TRUE(OpenClipboard(kOwner));
    EmptyClipboard();
    HGLOBAL first = Block("a", 2);
    HGLOBAL second = Block("b", 2);
    SetClipboardData(CF_TEXT, first);
    SetClipboardData(CF_TEXT, second);
    EXPECT_FALSE(yplat::IsGlobalHandle(first));
    EXPECT_EQ(GetClipboardData(CF_TEXT), second);
    // Replacing CF_TEXT reuses its entry; a second entry would make the count 3.
    EXPECT_EQ(CountClipboardFormats(), 2) << "CF_TEXT and the synthesized CF_UNICODETEXT";
    CloseClipboard();
}

TEST_F(ClipboardTest, MalformedRequestsAreRefused) {
    // One block serves all the refused calls below. A refusal leaves ownership with the caller,
    // which is why the test frees it at the end.
    HGLOBAL block = Block("abc", 4);
    int notABlock = 0;
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr) << "clipboard not open";
    ASSERT_TRUE(OpenClipboard(kOwner));
    EXPECT_FALSE(OpenClipboard(kOtherWindow));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Opening alone does not grant the right to store data; EmptyClipboard makes the opener the
    // owner.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr)
        << "not emptied: another program's content";
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_TEXT, &notABlock), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr) << "delayed rendering is not offered";
    EXPECT_EQ(SetClipboardData(0, block), nullptr);
    // The sum is 0xF000, inside the 0xC000 to 0xFFFF range of registered formats, so the refusal
    // rests on the missing registration and not on the range.
    EXPECT_EQ(SetClipboardData(0xC000 + 0x3000, block), nullptr) << "unregistered private id";
    EXPECT_EQ(SetClipboardData(CF_DIB, block), nullptr) << "too small for a bitmap header";
    std::vector<BYTE> lying = Dib(1, 1);
    const DWORD hugeHeader = 0x7FFFFFFF;
    // Overwrites only the header size field. The block stays 44 bytes long, enough for an honest
    // 40-byte header and one pixel.
    std::memcpy(lying.data(), &hugeHeader, 4);
    HGLOBAL lyingBlock = Block(lying.data(), lying.size());
    EXPECT_EQ(SetClipboardData(CF_DIB, lyingBlock), nullptr) << "header larger than the block";
    CloseClipboard();
    // None of the refused calls may have left an entry behind.
    EXPECT_TRUE(yplat::headless::ClipboardContents().empty());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "not open";
    GlobalFree(block);
    GlobalFree(lyingBlock);
}

TEST_F(ClipboardTest, RegisteredNamesAreStableAndCaseBlind) {
    const UINT id = RegisterClipboardFormatW(u"VIRUV_CF_5004");
    // Registered formats start at 0xC000, clear of the standard ids.
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(u"VIRUV_CF_5004"), id);
    EXPECT_EQ(RegisterClipboardFormatA("viruv_cf_5004"), id);
    EXPECT_NE(RegisterClipboardFormatW(u"VIRUV_CF_YSTR"), id);
    WCHAR name[64];
    // The returned length leaves out the terminator, so a 5-character buffer yields 4 characters
    // below.
    ASSERT_EQ(GetClipboardFormatNameW(id, name, 64), 13);
    EXPECT_EQ(std::u16string(name), u"VIRUV_CF_5004");
    EXPECT_EQ(GetClipboardFormatNameW(id, name, 5), 4) << "cut to the buffer";
    EXPECT_EQ(std::u16string(name), u"VIRU");
    // Only registered formats have names; a standard one gives 0.
    EXPECT_EQ(GetClipboardFormatNameW(CF_TEXT, name, 64), 0);
    EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
    EXPECT_EQ(RegisterClipboardFormatW(nullptr), 0u);
    // 256 characters is one more than a Windows atom name may have.
    EXPECT_EQ(RegisterClipboardFormatW(std::u16string(256, u'x').c_str()), 0u);
}

// The same text in both encodings; locale picks the code page that links them.
struct SynthesisCase {
    const char* locale;
    std::u16string wide;
    std::string ansi;
};

class TextSynthesisTest : public ClipboardTest,
                          public ::testing::WithParamInterface<SynthesisCase> {};

TEST_P(TextSynthesisTest, AnsiAndUnicodeTextAreMadeFromEachOther) {
    const SynthesisCase& c = GetParam();
    // Replaces the fixture's locale before any text is converted.
    setenv("LC_CTYPE", c.locale, 1);
    ASSERT_TRUE(OpenClipboard(kOwner));
    EmptyClipboard();
    // Sizes are in bytes and include the terminator: four characters take (4 + 1) * 2 = 10 bytes.
    SetClipboardData(CF_UNICODETEXT, Block(c.wide.c_str(), (c.wide.size() + 1) * 2));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), c.ansi + '\0');
    // Without this, the second half could read back the Unicode block stored above instead of a
    // converted one.
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block(c.ansi.c_str(), c.ansi.size() + 1));
    const std::string wide = BlockBytes(GetClipboardData(CF_UNICODETEXT));
    EXPECT_EQ(wide,
              std::string(reinterpret_cast<const char*>(c.wide.c_str()), (c.wide.size() + 1) * 2));
    CloseClipboard();
}

// The Japanese case mixes a two-byte character, a one-byte katakana and ASCII, so 3 UTF-16 units
// become 4 bytes and a length taken from the wrong side would show. Its literal is split because
// the A would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(CodePages, TextSynthesisTest,
                         ::testing::Values(SynthesisCase{"en_US.UTF-8", u"caf\u00e9", "caf\xe9"},
                                           SynthesisCase{"ja_JP.UTF-8", u"\u3042\uff71A",
                                                         "\x82\xa0\xb1"
                                                         "A"}));

// BlockBytes and characters the code page lacks convert as MultiByteToWideChar and
// WideCharToMultiByte convert them.
TEST_F(ClipboardTest, UnconvertibleTextFollowsTheKernelConversions) {
    setenv("LC_CTYPE", "ja_JP.UTF-8", 1);
    // In code page 932, 0x81 opens a two-byte character that 0x20 cannot complete, and the final
    // 0x82 is a lead byte with no partner.
    const std::string ansi = "a\x81\x20\xA0\x82";
    WCHAR expected[16] = {};
    // The expected text comes from the conversion call itself, so the test checks agreement with
    // it. An explicit length leaves the terminator out of count; the comparison adds it back.
    const int count =
        MultiByteToWideChar(932, 0, ansi.data(), static_cast<int>(ansi.size()), expected, 16);
    ASSERT_GT(count, 0);
    ASSERT_TRUE(OpenClipboard(kOwner));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block(ansi.c_str(), ansi.size() + 1));
    const std::u16string wide(expected, static_cast<size_t>(count));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_UNICODETEXT)),
              std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2));
    EXPECT_NE(wide.find(u'\u30FB'), std::u16string::npos) << "the code page's default character";

    EmptyClipboard();
    const char16_t unmappable[] = u"\u00e9\U0001F600x";
    SetClipboardData(CF_UNICODETEXT, Block(unmappable, sizeof(unmappable)));
    char bytes[16] = {};
    // A length of -1 converts the terminator too, so size covers the whole expected block.
    const int size = WideCharToMultiByte(932, 0, unmappable, -1, bytes, 16, nullptr, nullptr);
    ASSERT_GT(size, 0);
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), std::string(bytes, static_cast<size_t>(size)));
    EXPECT_EQ(std::string(bytes), "??x");
    CloseClipboard();
}

TEST_F(ClipboardTest, PastedTextIsBoundedByTheBlock) {
    const char16_t unterminated[] = {u'a', u'b', u'c'};
    ASSERT_TRUE(OpenClipboard(kOwner));
    EmptyClipboard();
    // Seven bytes hold three UTF-16 units and one stray byte, with no terminator. The conversion
    // must stop at the last whole unit, drop the 'z' and supply its own terminator, giving 4
    // bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 7);
    std::memcpy(GlobalLock(block), unterminated, 6);
    static_cast<BYTE*>(GlobalLock(block))[6] = 'z';
    // Two unlocks match the two GlobalLock calls above.
    GlobalUnlock(block);
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), std::string("abc", 4));
    CloseClipboard();
}

// Stands in for the system clipboard: keeps the last published items and offers foreign content
// that a test fills in.
class FakeDesktop : public yplat::ClipboardProvider {
public:
    void Publish(const std::vector<yplat::ClipboardItem>& items) override { published = items; }
    std::vector<UINT> ForeignFormats() override { return foreignFormats; }
    bool ReadForeign(UINT format, std::vector<BYTE>& bytes) override {
        // Counted before the format check, so refused requests show up in the total as well.
        ++reads;
        if (format != CF_UNICODETEXT) return false;
        bytes = foreignText;
        return true;
    }
    std::vector<yplat::ClipboardItem> published;
    std::vector<UINT> foreignFormats;
    std::vector<BYTE> foreignText;
    int reads = 0;
};

TEST_F(ClipboardTest, ProviderCarriesEveryFormatBothWays) {
    auto desktop = std::make_shared<FakeDesktop>();
    yplat::SetClipboardProvider(desktop);
    const UINT privateFormat = RegisterClipboardFormatW(u"VIRUV_CF_YSTR");
    ASSERT_TRUE(OpenClipboard(kOwner));
    EmptyClipboard();
    // Nine bytes: eight with embedded zeros, then the 'x'. The literal's own terminator is left
    // out.
    SetClipboardData(privateFormat, Block("\1\0\0\0\1\0\0\0x", 9));
    SetClipboardData(CF_UNICODETEXT, Block(u"x", 4));
    EXPECT_TRUE(desktop->published.empty()) << "published when closed";
    CloseClipboard();
    // Two formats were set; the third is CF_TEXT, converted from the Unicode text before
    // publishing.
    ASSERT_EQ(desktop->published.size(), 3u);
    EXPECT_EQ(desktop->published[0].format, privateFormat);
    EXPECT_EQ(desktop->published[1].format, static_cast<UINT>(CF_UNICODETEXT));
    EXPECT_EQ(desktop->published[2].format, static_cast<UINT>(CF_TEXT));
    EXPECT_EQ(desktop->published[2].bytes, (std::vector<BYTE>{'x', 0}));

    desktop->foreignFormats = {CF_UNICODETEXT};
    // "hi" in little-endian UTF-16 with its terminator.
    desktop->foreignText = {'h', 0, 'i', 0, 0, 0};
    // Tells the clipboard that another program has taken over, so its own blocks and owner must
    // give way to the foreign formats.
    yplat::ClipboardOwnershipLost();
    EXPECT_FALSE(IsClipboardFormatAvailable(privateFormat));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    ASSERT_TRUE(OpenClipboard(kOwner));
    // The desktop refuses CF_TEXT, so these bytes must be converted from its Unicode text. The
    // Unicode request after it has to reuse that same read.
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), std::string("hi", 3));
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_UNICODETEXT)), std::string("h\0i\0\0\0", 6));
    EXPECT_EQ(desktop->reads, 1) << "a foreign format is read once per opening";
    CloseClipboard();
}

} // namespace
