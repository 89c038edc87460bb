// The clipboard over the CLIPBOARD selection, against a second X client: what
// we copy is pasted there, what it copies is pasted here, in every text form,
// with private formats and INCR, and a bad block from it is refused.
#include "x11_fixture.h"

#include "platform/backend/headless/backend_headless.h"
#include "platform/backend/x11/backend_x11.h"
#include "platform/kernel/utf.h"
#include "platform/winclip.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "x11_peer.h"
#include "ytest_require.h"
#include "ytest_tempdir.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is passed on when xclip is started, so that
// xclip finds the same X display.
extern char** environ;

namespace {

using namespace x11test;

// Has letters that Latin-1 can hold and eight Japanese characters that it cannot, so a paste
// through the wrong encoding shows up.
const std::u16string kMixed =
    u"Cross stitch \u00e9t\u00e9 \u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8";

// Goes by the string's length and not by a closing zero, so bytes after an embedded zero are kept.
std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// i * 7 alone would repeat every 256 bytes. The slow term i / 251 shifts each round, so a lost or
// swapped piece is noticed: byte 0 is 0, but byte 256 is 1.
std::vector<unsigned char> Pattern(size_t size) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Numbered lines with LF ends, at least `size` bytes in UTF-8 (in Latin-1 when `latin`).
std::u16string LinesOf(size_t size, bool latin) {
    const std::u16string words =
        latin ? u" cross stitch \u00e9t\u00e9 " : u" cross stitch \u00e9t\u00e9 \u65e5\u672c ";
    // In Latin-1 each character is one byte, so the length will do; in UTF-8 the accented and
    // Japanese letters take more, so the encoded words are measured.
    const size_t wordBytes = latin ? words.size() : yplat::Utf16ToUtf8(words).size();
    std::u16string text;
    size_t bytes = 0;
    for (int n = 0; bytes < size; ++n) {
        const std::string number = std::to_string(n);
        text.append(number.begin(), number.end());
        text += words;
        text += u'\n';
        // The 1 is for the line feed. The loop stops after the line that reaches the size, so the
        // text is too long by less than one line.
        bytes += number.size() + wordBytes + 1;
    }
    return text;
}

// For Latin-1 each character is cut down to one byte. That is right only for characters below
// U+0100, which is what LinesOf gives when asked for Latin text.
std::vector<unsigned char> Encoded(const std::u16string& text, bool latin) {
    if (!latin) return Bytes(yplat::Utf16ToUtf8(text));
    return {text.begin(), text.end()};
}

// Puts a carriage return before each line feed. The input must have bare line feeds, or CR LF
// would become CR CR LF.
std::u16string WithCrLf(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'\n') out += u'\r';
        out += c;
    }
    return out;
}

const size_t kTextSizes[] = {1000, 900 * 1000, 1100 * 1000, 4000 * 1000};
// STRING carries Latin-1 and the other two carry UTF-8 here, so the tests choose the encoding by
// comparing the target with STRING.
const char* const kTextTargets[] = {"UTF8_STRING", "STRING", "text/plain"};

// Gives a movable block, unlocked again, as SetClipboardData wants it. Once that call succeeds the
// block belongs to the clipboard and must not be freed by the test.
HGLOBAL Block(const void* data, size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(h), data, size);
    GlobalUnlock(h);
    return h;
}

// Copies the whole block and leaves the handle to the clipboard, its owner. A null handle gives an
// empty vector, so a test for a refused paste checks the handle itself.
std::vector<unsigned char> ReadBlock(HANDLE h) {
    if (!h) return {};
    const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
    std::vector<unsigned char> bytes(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return bytes;
}

// The text ends at the first zero character, or at the end of the block if there is none. An odd
// last byte is dropped by the division.
std::u16string WideOf(HANDLE h) {
    const std::vector<unsigned char> bytes = ReadBlock(h);
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text.substr(0, text.find(u'\0'));
}

// The tests use the Win32 clipboard calls for the program's side and the peer for the other X
// client. Both sides must make progress at once, so the peer's jobs return futures and Pumped
// keeps the program answering while it waits for them.
class X11Clip : public x11test::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // A skip or failure in the base class only returns from its own SetUp, so it has to be
        // asked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        display_ = x11_->Connection();
        peer_ = std::make_unique<peer::X11Peer>();
        ASSERT_TRUE(peer_->Ok());
        // The registered name is also the name of the X target, which is how the peer asks for
        // these formats and offers them.
        ystr_ = RegisterClipboardFormatA("VIRUV_CF_YSTR");
        plane_ = RegisterClipboardFormatA("VIRUV_CF_5004");
    }
    void TearDown() override { peer_.reset(); }

    void Copy(HWND owner, const std::vector<std::pair<UINT, std::vector<unsigned char>>>& items) {
        ASSERT_TRUE(OpenClipboard(owner));
        // Emptying comes before the data: it drops the old content and makes the window given to
        // OpenClipboard the owner.
        ASSERT_TRUE(EmptyClipboard());
        for (const auto& [format, bytes] : items)
            ASSERT_NE(SetClipboardData(format, Block(bytes.data(), bytes.size())), nullptr);
        ASSERT_TRUE(CloseClipboard());
    }

    // Adds the closing zero character that CF_UNICODETEXT needs; the vector starts as zeros and
    // the text is copied over all but the last two bytes.
    static std::vector<unsigned char> Wide(const std::u16string& text) {
        std::vector<unsigned char> bytes((text.size() + 1) * 2, 0);
        std::memcpy(bytes.data(), text.data(), text.size() * 2);
        return bytes;
    }

    // Waits until the program has noticed that the peer took the selection.
    void PeerOwns(std::map<std::string, peer::Offer> offers) {
        ASSERT_TRUE(Pumped(peer_->Own(std::move(offers))));
        // The peer owning the selection is not enough. The program learns of its loss through an X
        // event, and until that is handled it could still answer from its own old data.
        PumpUntil([] { return GetClipboardOwner() == nullptr; });
    }

    // The text on the clipboard is `text`, and reading it takes less than two seconds.
    static void PastesWithinTwoSeconds(const std::u16string& text) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(OpenClipboard(nullptr));
        // Copied out while the clipboard is open, since the handle must not be used after
        // CloseClipboard.
        const std::u16string got = WideOf(GetClipboardData(CF_UNICODETEXT));
        CloseClipboard();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(got.size(), text.size());
        // A plain comparison, because EXPECT_EQ would print both texts on failure, and they can be
        // megabytes long. The sizes above give the first hint.
        EXPECT_TRUE(got == text);
    }

    // The program's own X connection, not the peer's.
    Display* display_ = nullptr;
    std::unique_ptr<peer::X11Peer> peer_;
    UINT ystr_ = 0, plane_ = 0;
};

TEST_F(X11Clip, PeerPastesOurTextInEveryFormAndOurPrivateFormat) {
    Copy(nullptr,
         {{CF_UNICODETEXT, Wide(kMixed)}, {ystr_, Bytes(std::string("private\0bytes", 13))}});
    const std::string utf8 = yplat::Utf16ToUtf8(kMixed);

    const peer::Reply targets = Pumped(peer_->Paste("TARGETS"));
    ASSERT_TRUE(targets.ok);
    // The answer to TARGETS is a list of atoms, which X transfers as 32-bit items; the data itself
    // comes in format 8.
    EXPECT_EQ(targets.format, 32);
    const std::vector<std::string> names = peer::X11Peer::AtomNames(display_, targets);
    for (const char* want : {"TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
                             "STRING", "VIRUV_CF_YSTR"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;

    struct Case {
        const char* target;
        std::string type;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF8_STRING", "UTF8_STRING", utf8},
        {"text/plain;charset=utf-8", "text/plain;charset=utf-8", utf8},
        {"text/plain", "text/plain", utf8},
        {"STRING", "STRING", "Cross stitch \xe9t\xe9 ????????"},
        {"VIRUV_CF_YSTR", "VIRUV_CF_YSTR", std::string("private\0bytes", 13)},
    };
    for (const Case& c : cases) {
        const peer::Reply r = Pumped(peer_->Paste(c.target));
        ASSERT_TRUE(r.ok) << c.target;
        EXPECT_EQ(r.type, c.type) << c.target;
        EXPECT_EQ(r.format, 8) << c.target;
        EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), c.bytes) << c.target;
    }
    // No bitmap was copied, so a request for one must be turned down and not answered with empty
    // data.
    EXPECT_FALSE(Pumped(peer_->Paste("image/png")).ok);
}

TEST_F(X11Clip, CopiedDataOutlivesItsWindowAndLargeBlocksGoInPieces) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"X11ClipOwner";
    RegisterClassExW(&wc);
    HWND owner = CreateWindowExW(0, u"X11ClipOwner", u"owner", WS_OVERLAPPEDWINDOW, 10, 10, 100,
                                 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // 3,145,745 bytes. The odd 17 at the end makes the last piece a short one, so a dropped tail
    // is noticed.
    const std::vector<unsigned char> big = Pattern(3 * 1024 * 1024 + 17);
    Copy(owner, {{plane_, big}});
    // The data was handed over in full by SetClipboardData, so it must still be there for a paste
    // after the owner window is gone.
    DestroyWindow(owner);

    const peer::Reply r = Pumped(peer_->Paste("VIRUV_CF_5004"));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.incr);
    EXPECT_EQ(r.type, "VIRUV_CF_5004");
    EXPECT_TRUE(r.bytes == big);
}

TEST_F(X11Clip, WePasteThePeersJapaneseTextAndPrivateFormats) {
    const std::string utf8 = yplat::Utf16ToUtf8(kMixed);
    const std::vector<unsigned char> big = Pattern(2 * 1024 * 1024 + 5);
    // Both text targets are offered with different words. UTF-8 must be preferred, since STRING
    // could not carry the Japanese part.
    PeerOwns({{"UTF8_STRING", {"UTF8_STRING", 8, Bytes(utf8)}},
              {"STRING", {"STRING", 8, Bytes("latin only")}},
              {"VIRUV_CF_YSTR", {"VIRUV_CF_YSTR", 8, Bytes("abc")}},
              {"VIRUV_CF_5004", {"VIRUV_CF_5004", 8, big, true}},
              {"UNKNOWN_TO_US", {"UNKNOWN_TO_US", 8, Bytes("x")}}});
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(ystr_));
    EXPECT_TRUE(IsClipboardFormatAvailable(plane_));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), kMixed);
    EXPECT_EQ(ReadBlock(GetClipboardData(ystr_)), Bytes("abc"));
    EXPECT_TRUE(ReadBlock(GetClipboardData(plane_)) == big);
    CloseClipboard();
}

// An owner that takes over a second for each answer is waited for.
TEST_F(X11Clip, APasteWaitsForASlowOwner) {
    PeerOwns({{"UTF8_STRING", {"UTF8_STRING", 8, Bytes("slow but sure")}}});
    // The list of targets and the text are each 1200 ms late, well within the five seconds after
    // which a paste is given up.
    peer_->DelayAnswers("TARGETS", {1200});
    peer_->DelayAnswers("UTF8_STRING", {1200});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"slow but sure");
    CloseClipboard();
}

// An owner silent for five seconds is given up with ERROR_TIMEOUT, and its late
// answer is never taken for a later paste.
TEST_F(X11Clip, APasteGivenUpAfterFiveSecondsNeverLandsLater) {
    PeerOwns({{"UTF8_STRING", {"UTF8_STRING", 8, Bytes("late")}}});
    // Longer than the five seconds the program waits, so the answer is sent only after the paste
    // has failed.
    peer_->DelayAnswers("UTF8_STRING", {6000});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Cleared first, so that the timeout read below can only come from this paste.
    SetLastError(0);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    CloseClipboard();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    // The upper bound lies below the peer's 6000 ms, so a paste that ended because the late answer
    // came would fail here. The lower bound leaves 100 ms for timer error.
    EXPECT_LT(waited, std::chrono::milliseconds(5900));
    // The peer sends its late answer before it takes the next job.
    PeerOwns({{"UTF8_STRING", {"UTF8_STRING", 8, Bytes("now")}}});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"now");
    CloseClipboard();
}

// The late answer to a paste given up comes while the next paste waits for its
// own: it is not taken for that one, which gets the owner's text of now.
TEST_F(X11Clip, ALateAnswerArrivingDuringTheNextPasteIsNotTakenForIt) {
    PeerOwns({{"UTF8_STRING", {"UTF8_STRING", 8, Bytes("late")}}});
    // Held back instead of delayed by a fixed time, so that the answer is still outstanding when
    // the next paste begins.
    peer_->HoldAnswer("UTF8_STRING");
    ASSERT_TRUE(OpenClipboard(nullptr));
    SetLastError(0);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    CloseClipboard();
    PeerOwns({{"UTF8_STRING", {"UTF8_STRING", 8, Bytes("now")}}});
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Both answers are for the same target, so the name cannot tell them apart; getting the first
    // text here would mean that the old answer was taken.
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"now");
    CloseClipboard();
}

TEST_F(X11Clip, TextsOfEverySizePasteWholeHoweverTheOwnerSendsThem) {
    // How the peer sends its text: at once or in pieces, and in the second case whether it leaves
    // out the total size at the start.
    struct Sending {
        const char* name;
        bool incr, sizeless;
    };
    // Pieces with their size told are tried with the private formats above.
    const Sending sendings[] = {{"whole", false, false}, {"in pieces, no size told", true, true}};
    // Four sizes, two ways of sending and three targets make 24 pastes, each with a time limit of
    // its own.
    for (size_t size : kTextSizes)
        for (const Sending& sending : sendings)
            for (const std::string target : kTextTargets) {
                SCOPED_TRACE(std::to_string(size) + " bytes " + sending.name + " as " + target);
                const bool latin = target == "STRING";
                const std::u16string text = LinesOf(size, latin);
                peer::Offer offer{target, 8, Encoded(text, latin), sending.incr};
                offer.sizeless = sending.sizeless;
                PeerOwns({{target, offer}});
                // The peer sends bare line feeds and the paste is compared with that same text, so
                // nothing may be added to the line ends on the way in.
                PastesWithinTwoSeconds(text);
            }
}

TEST_F(X11Clip, TextWeGiveOtherClientsHasLfLineEnds) {
    for (size_t size : kTextSizes)
        for (const std::string target : kTextTargets) {
            SCOPED_TRACE(std::to_string(size) + " bytes as " + target);
            const bool latin = target == "STRING";
            const std::u16string text = LinesOf(size, latin);
            // The program's side holds CR LF, while the expected bytes are made from the text
            // without carriage returns, so each one must be gone from what the peer gets.
            Copy(nullptr, {{CF_UNICODETEXT, Wide(WithCrLf(text))}});
            const peer::Reply r = Pumped(peer_->Paste(target));
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.type, target);
            EXPECT_EQ(r.bytes.size(), Encoded(text, latin).size());
            EXPECT_TRUE(r.bytes == Encoded(text, latin));
        }
}

// xclip as the other owner: it sends large texts in pieces without telling their size, and
// serves one paste.
class X11Xclip : public X11Clip {
protected:
    void SetUp() override {
        X11Clip::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Y_REQUIRE(std::system("command -v xclip >/dev/null 2>&1") == 0, "xclip is not installed");
        folder_ = ytest::MakeTempDir("x11-xclip");
        ASSERT_FALSE(folder_.empty());
        ASSERT_TRUE(RegisterTestClass(u"X11XclipOwner", DefWindowProcW));
        // The window lets the program's copy have a real owner, so the change to no owner can be
        // seen when xclip takes over.
        owner_ = CreateWindowExW(0, u"X11XclipOwner", u"owner", WS_OVERLAPPEDWINDOW, 10, 10, 100,
                                 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override {
        // xclip is stopped first, before the folder with its input goes. This also runs when SetUp
        // stopped early, so End does nothing without a child and the window is checked for null.
        End();
        if (owner_) DestroyWindow(owner_);
        ytest::RemoveTempDir(folder_);
        X11Clip::TearDown();
    }
    // Copies a text of ours, starts xclip on `bytes` as `target` and waits until the
    // program has seen xclip take the clipboard.
    bool Start(const std::string& target, const std::vector<unsigned char>& bytes) {
        // Copied with a window as owner. Without one GetClipboardOwner would be null from the
        // start, and the wait below could end before the program had noticed xclip.
        Copy(owner_, {{CF_UNICODETEXT, Wide(u"ours")}});
        const std::string file = (folder_ / "text").string();
        // The stream is a temporary object, closed at the end of this statement, so the file is
        // complete before xclip reads it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        // Remembered so that the wait can tell xclip's window from the program's, which owns the
        // selection until then.
        const ::Window before = XGetSelectionOwner(display_, clipboard);
        // With -quiet xclip stays in the foreground, so the process started here is the one that
        // owns the selection and can be killed. With -loops 1 it ends after one paste.
        std::vector<std::string> args = {"xclip", "-selection", "clipboard", "-t",     target,
                                         "-i",    file,         "-quiet",    "-loops", "1"};
        // The pointers lead into the strings of args, which must therefore stay unchanged until
        // the process is started. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        // posix_spawnp returns 0 or an error number; it does not return -1.
        const bool started =
            posix_spawnp(&child_, "xclip", &quiet, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        return started && PumpUntil([&] {
                   const ::Window owner = XGetSelectionOwner(display_, clipboard);
                   // Two views must agree: the X server names a new owner, and the program has
                   // handled the loss of its own ownership.
                   return owner != None && owner != before && GetClipboardOwner() == nullptr;
               });
    }
    void End() {
        if (child_ <= 0) return;
        kill(child_, SIGKILL);
        // Collects the killed process so that it does not stay behind as a zombie. Setting the
        // child to 0 afterwards makes a second End harmless, as when TearDown follows a finished
        // test.
        waitpid(child_, nullptr, 0);
        child_ = 0;
    }

    std::filesystem::path folder_;
    HWND owner_ = nullptr;
    pid_t child_ = 0;
};

TEST_F(X11Xclip, ItsTextsPasteWholeAndQuickly) {
    for (size_t size : {size_t{1000}, size_t{1100 * 1000}, size_t{4000 * 1000}})
        for (const std::string target : kTextTargets) {
            SCOPED_TRACE(std::to_string(size) + " bytes as " + target);
            const bool latin = target == "STRING";
            const std::u16string text = LinesOf(size, latin);
            // Each round needs a fresh xclip, since one process serves a single paste. If this
            // fails, TearDown ends the process.
            ASSERT_TRUE(Start(target, Encoded(text, latin)));
            PastesWithinTwoSeconds(text);
            End();
        }
}

TEST_F(X11Clip, LatinTextFromAPeerWithoutUtf8) {
    // Only STRING is offered, so the program has to fall back on it and read E9 as Latin-1, not as
    // broken UTF-8.
    PeerOwns({{"STRING", {"STRING", 8, Bytes("caf\xe9")}}});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"caf\u00e9");
    CloseClipboard();
}

TEST_F(X11Clip, MalformedAndOversizedBlocksAreRefused) {
    // Both names must be registered, or the program would have no format number under which to ask
    // for the peer's blocks.
    const UINT wrongFormat = RegisterClipboardFormatA("Y_TEST_FORMAT32");
    const UINT huge = RegisterClipboardFormatA("Y_TEST_HUGE");
    std::vector<unsigned char> bmp = Bytes("BM");
    // 14 bytes of file header and 40 of bitmap header, with nothing after them.
    bmp.resize(14 + 40, 0);
    bmp[14] = 40; // a header that claims 1000 x 1000 pixels with no pixels behind it
    // E8 03 is 0x03E8, or 1000, low byte first; the width is at 18 and the height at 22. At 24
    // bits that would need 3,000,000 bytes of pixels.
    bmp[18] = 0xE8;
    bmp[19] = 0x03;
    bmp[22] = 0xE8;
    bmp[23] = 0x03;
    bmp[26] = 1;
    bmp[28] = 24;
    PeerOwns({{"UTF8_STRING", {"UTF8_STRING", 8, Bytes("ok \xff\xfe end")}},
              {"Y_TEST_FORMAT32", {"Y_TEST_FORMAT32", 32, Pattern(16)}},
              {"Y_TEST_HUGE", {"Y_TEST_HUGE", 8, {}, true, 1ul << 30}},
              {"image/bmp", {"image/bmp", 8, bmp}}});
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The formats are listed from the names the peer offers, so they count as available. A bad
    // block is found only when its data is fetched, which then gives null.
    EXPECT_TRUE(IsClipboardFormatAvailable(wrongFormat));
    EXPECT_EQ(GetClipboardData(wrongFormat), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(huge));
    EXPECT_EQ(GetClipboardData(huge), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    // Text is repaired and not refused: FF and FE can never occur in UTF-8, and each becomes one
    // U+FFFD. It is read last, so the three refusals must leave the clipboard usable.
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"ok \ufffd\ufffd end");
    CloseClipboard();
}

TEST_F(X11Clip, CopyingAgainTakesTheSelectionBack) {
    PeerOwns({{"UTF8_STRING", {"UTF8_STRING", 8, Bytes("theirs")}}});
    // The peer owns the selection at this point. After the copy both sides must see the new text,
    // the peer through X and the program through its own clipboard.
    Copy(nullptr, {{CF_UNICODETEXT, Wide(u"ours")}});
    const peer::Reply r = Pumped(peer_->Paste("UTF8_STRING"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "ours");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"ours");
    CloseClipboard();
}

TEST_F(X11Clip, BitmapsTravelAsBmpFiles) {
    std::vector<unsigned char> dib(40, 0);
    dib[0] = 40;
    dib[4] = 2;  // width
    dib[8] = 2;  // height
    dib[12] = 1; // planes
    dib[14] = 24;
    // Two rows of two pixels take 6 bytes each, padded to 8, so 16 bytes follow the header. The
    // largest value is 15 * 13 = 195, which fits a byte.
    for (int i = 0; i < 16; ++i)
        dib.push_back(static_cast<unsigned char>(i * 13));
    Copy(nullptr, {{CF_DIB, dib}});
    const peer::Reply r = Pumped(peer_->Paste("image/bmp"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.bytes.size(), 14 + dib.size());
    EXPECT_EQ(r.bytes[0], 'B');
    EXPECT_EQ(r.bytes[1], 'M');
    // The file size starts at offset 2, low byte first. It is 14 + 56 = 70 here, so the first byte
    // holds all of it.
    EXPECT_EQ(r.bytes[2], 14 + dib.size());
    EXPECT_EQ(r.bytes[10], 54); // the pixels follow the two headers
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), r.bytes.begin() + 14));

    // The file just received goes back the other way, and only its 14-byte file header may be
    // taken off.
    PeerOwns({{"image/bmp", {"image/bmp", 8, r.bytes}}});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(ReadBlock(GetClipboardData(CF_DIB)), dib);
    CloseClipboard();
}

TEST_F(X11Clip, BitmapsTravelAsPngFilesBothWays) {
    // 2 x 2, 24 bits, bottom-up: blue, green / red, white.
    std::vector<unsigned char> dib(40, 0);
    dib[0] = 40;
    dib[4] = 2;
    dib[8] = 2;
    dib[12] = 1;
    dib[14] = 24;
    // Each pixel is stored as blue, green, red, and each row ends with two bytes of padding to
    // make 8.
    const unsigned char rows[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    dib.insert(dib.end(), rows, rows + sizeof rows);
    Copy(nullptr, {{CF_DIB, dib}});
    const peer::Reply r = Pumped(peer_->Paste("image/png"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.type, "image/png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, r.bytes.data(), r.bytes.size()));
    // Set after the header is read, because that call fills in the file's own format, and before
    // the buffer is sized, because the size depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    // PNG starts with the top row and puts red first, so the second row of the DIB, red and white,
    // comes first and the padding is gone.
    const std::vector<unsigned char> topDown = {255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0};
    EXPECT_EQ(rgb, topDown);

    // An RGBA file whose second pixel is transparent: over white in the DIB.
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = 2;
    out.height = 1;
    out.format = PNG_FORMAT_RGBA;
    const unsigned char rgba[] = {10, 20, 30, 255, 0, 0, 0, 0};
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports the size needed; the second call writes the file.
    ASSERT_TRUE(png_image_write_to_memory(&out, nullptr, &size, 0, rgba, 0, nullptr));
    std::vector<unsigned char> file(size);
    ASSERT_TRUE(png_image_write_to_memory(&out, file.data(), &size, 0, rgba, 0, nullptr));
    PeerOwns({{"image/png", {"image/png", 8, file}}});
    ASSERT_TRUE(OpenClipboard(nullptr));
    const std::vector<unsigned char> got = ReadBlock(GetClipboardData(CF_DIB));
    CloseClipboard();
    // One row of two pixels takes 6 bytes, padded to 8, after the header of 40.
    ASSERT_EQ(got.size(), 40u + 8);
    EXPECT_EQ(got[14], 24);
    const std::vector<unsigned char> pixels(got.begin() + 40, got.begin() + 46);
    // The opaque pixel 10, 20, 30 comes out as blue, green, red. The second has alpha 0, so only
    // the white behind it is left.
    EXPECT_EQ(pixels, (std::vector<unsigned char>{30, 20, 10, 255, 255, 255}));

    // Half a file still has its target name, so the format is listed as available, and the failure
    // shows only when the picture is decoded.
    file.resize(file.size() / 2);
    PeerOwns({{"image/png", {"image/png", 8, file}}});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr) << "a cut-off file";
    CloseClipboard();
}

TEST_F(X11Clip, AClipboardManagerGetsTheTextWhenTheConnectionCloses) {
    auto [owned, saved] = peer_->ManageClipboard();
    ASSERT_TRUE(Pumped(std::move(owned)));
    Copy(nullptr, {{CF_UNICODETEXT, Wide(kMixed)}});
    // Replacing the backend closes the X connection, and the text must be handed to the manager
    // before that is complete.
    yplat::InstallBackend(std::make_unique<yplat::HeadlessBackend>());
    // A wait of zero seconds: the manager must already have the text when the replacement returns,
    // as nothing is pumped afterwards.
    ASSERT_EQ(saved.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    const peer::Reply r = saved.get();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), yplat::Utf16ToUtf8(kMixed));
    // Puts the display backend back in place of the headless one, so that whatever runs next has a
    // display again.
    ASSERT_TRUE(yplat::InstallDisplayBackend());
}

} // namespace
