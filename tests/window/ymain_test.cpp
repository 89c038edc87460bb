/*
 * Runs the program's entry with a scripted application and checks its exit code, the order of
 * events, the message boxes and the error log. A test first sets the script, the language or the
 * system code, then calls RunEntry, and only then looks at what was recorded. Boxes and events
 * pile up over several runs, so loops that count them clear them before each round. The cases
 * cover a normal life, refused systems, negative results, a cancelled main window and a missing
 * application object.
 */
#include "entry_fixture.h"

#include "foundation/yapppaths.h"
#include "foundation/yerrorlog.h"
#include "platform/wingdiplus.h"
#include "platform/winprocess.h"
#include "window/yform.h"
#include "window/ymainpause.h"
#include "window/ywin.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <fstream>
#include <iterator>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace entrytest {
namespace {

// Read through InjectedCode whenever the entry asks for the system code, so it has to be set
// before RunEntry.
std::uint32_t systemCode = 0;
std::uint32_t InjectedCode() {
    return systemCode;
}

// The error log's last n lines.
std::string LastErrorLines(int n) {
    YStr path;
    YErrorLog_GetPath(path);
    std::ifstream file(path.CStr(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // Walks back over n + 1 line ends, because the first one found closes the last line itself.
    // With "a\r\nb\r\n" and n = 1 it finds positions 5 and 2 and returns "b\r\n". A log of n lines
    // or fewer is returned whole; the test for 0 keeps start - 1 from wrapping round.
    std::size_t start = text.size();
    for (int i = 0; i <= n && start != std::string::npos; ++i)
        start = start == 0 ? std::string::npos : text.rfind('\n', start - 1);
    return start == std::string::npos ? text : text.substr(start + 1);
}

using Entry = EntryTest;

TEST_F(Entry, DrivesTheApplicationThroughItsLifeInOrder) {
    bool foldersDuringStartUp = false;
    script.onInit = [&] { foldersDuringStartUp = YAppPaths_IsInit(); };
    EXPECT_EQ(RunEntry(), 7);
    // "+" marks the events after start-up completed.
    EXPECT_THAT(script.events, ElementsAre("BeforeInit", "InitInstance", "Run+", "AfterRun+",
                                           "release", "AfterGdiplusShutdown+", "delete+"));
    EXPECT_TRUE(foldersDuringStartUp);
    // What start-up set up must be gone once the entry has returned: the folders, the application
    // pointer and the exit chain.
    EXPECT_FALSE(YAppPaths_IsInit());
    EXPECT_EQ(YMain_App(), nullptr);
    EXPECT_EQ(YAtExitChain_Head(), nullptr);
    EXPECT_TRUE(yplat::headless::MessageBoxes().empty());
}

TEST_F(Entry, StartsGdiplusForStartUpOnlyWhenTheApplicationAsks) {
    for (bool starts : {true, false}) {
        script.startGdiplus = starts;
        GpStatus during = Gdiplus::Ok;
        script.onInit = [&] {
            GpGraphics* graphics = nullptr;
            // A null device context fails either way, but the status tells whether GDI+ is
            // running: InvalidParameter if it is, GdiplusNotInitialized if not. The second probe,
            // after the run, expects it stopped in both rounds.
            during = GdipCreateFromHDC(nullptr, &graphics);
        };
        EXPECT_EQ(RunEntry(), 7);
        EXPECT_EQ(during, starts ? Gdiplus::InvalidParameter : Gdiplus::GdiplusNotInitialized);
        GpGraphics* graphics = nullptr;
        EXPECT_EQ(GdipCreateFromHDC(nullptr, &graphics), Gdiplus::GdiplusNotInitialized);
    }
}

// A null text marks a system that is let through, for which no box is expected.
struct SystemCase {
    std::uint32_t code;
    int language;
    int exitCode;
    const char16_t* text;
    const char16_t* caption;
};

TEST_F(Entry, RefusesSystemsBelowXpServicePack3) {
    // 0x200512 and 0x200513 lie on either side of the limit. The message shows the refused code in
    // hexadecimal without a prefix.
    const SystemCase cases[] = {
        {0x200512, kUILanguageEnglish, -3,
         u"Sorry, but this program run only on MS-Windows XP SP3 or later. (200512)",
         u"Application Error"},
        {0x100500, kUILanguageJapanese, -3,
         u"申し訳ありませんが、MS-Windows XP SP3 以降でのみ動作します。(100500)",
         u"アプリケーションエラー"},
        {0x200513, kUILanguageEnglish, 7, nullptr, nullptr},
        {0x200600, kUILanguageJapanese, 7, nullptr, nullptr},
    };
    YMain_SetSystemCodeSource(InjectedCode);
    for (const SystemCase& c : cases) {
        // Clears the boxes of the previous round; otherwise the size check below would count them
        // too.
        yplat::headless::Reset();
        script.events.clear();
        systemCode = c.code;
        YSetUILanguage(c.language);
        EXPECT_EQ(RunEntry(), c.exitCode) << std::hex << c.code;
        const auto boxes = yplat::headless::MessageBoxes();
        if (!c.text) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_FALSE(script.events.empty());
            continue;
        }
        EXPECT_TRUE(script.events.empty()) << "no application object on a refused system";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    }
}

TEST_F(Entry, CodePage932ChoosesTheJapaneseRefusal) {
    WCHAR saved[256] = {};
    // Remembers whether the variable had a value, since passing null later removes it, which
    // differs from setting it to an empty text.
    const bool had = GetEnvironmentVariableW(u"LC_ALL", saved, 256) > 0;
    SetEnvironmentVariableW(u"LC_ALL", u"ja_JP.UTF-8");
    YSetUILanguage(0);
    YMain_SetSystemCodeSource(InjectedCode);
    systemCode = 0x200510;
    EXPECT_EQ(RunEntry(), -3);
    // Restored before the first ASSERT, which could leave the test early and carry the Japanese
    // locale into later tests.
    SetEnvironmentVariableW(u"LC_ALL", had ? saved : nullptr);
    const auto boxes = yplat::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"アプリケーションエラー");
}

// No code is injected here, so the machine's own has to reach the minimum.
TEST_F(Entry, TheRealSystemCodeStarts) {
    EXPECT_EQ(RunEntry(), 7);
    EXPECT_GE(YApp_WindowsVersion(), kYMinWindowsVersion);
}

TEST_F(Entry, NegativeResultIsLoggedAndShown) {
    const struct {
        int language;
        const char16_t* text;
        const char16_t* caption;
    } cases[] = {
        {kUILanguageEnglish, u"A serious problem has occurred. The application exits. (-5:0)",
         u"Application Error"},
        {kUILanguageJapanese, u"重大なエラーが発生したため異常終了しました。 (-5:0)",
         u"アプリケーションエラー"},
    };
    for (const auto& c : cases) {
        yplat::headless::Reset();
        script.runResult = -5;
        YSetUILanguage(c.language);
        const int logged = YErrorLog_Count();
        EXPECT_EQ(RunEntry(), -5);
        // Each failed run adds two entries, one with -5 and one with 0, the same pair the message
        // shows as (-5:0). The count is compared with its earlier value because the log grows from
        // round to round.
        EXPECT_EQ(YErrorLog_Count(), logged + 2);
        EXPECT_EQ(LastErrorLines(2), "ERR:-5:ymain:379\r\nERR:0:ymain:380\r\n");
        const auto boxes = yplat::headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    }
}

// A main window that cancels its creation during start-up: the program ends
// through its main loop with the failed start's code.
class CancellingMain : public YWin {
public:
    // The kind is set in the constructor, so the window already counts as the main one when
    // OnCreate cancels.
    CancellingMain() { SetKind(kMain); }
    void OnCreate(bool* cancel) override { *cancel = true; }
};

TEST_F(Entry, AMainWindowThatCancelsFailsTheStart) {
    script.mainLoop = true;
    script.onInit = [] {
        YForm<CancellingMain> form;
        EXPECT_FALSE(form.Create(nullptr, 0));
    };
    EXPECT_EQ(RunEntry(), kExitStartFailed);
    // The cancelled window doesn't skip the run: the application still enters it, and the entry
    // then returns the failure code.
    EXPECT_THAT(script.events, ::testing::Contains("Run+"));
}

TEST_F(Entry, WithoutAnApplicationObjectTheFailureIsReported) {
    // With no object there is nothing to run; the entry returns -1 and reports it with the same
    // message as a negative result, here as (-1:0).
    YMain_SetAppFactory([]() -> YWinApp* { return nullptr; });
    EXPECT_EQ(RunEntry(), -1);
    const auto boxes = yplat::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"A serious problem has occurred. The application exits. (-1:0)");
}

TEST_F(Entry, MappingNameIsTheProcessIdInDecimal) {
    // Has to match what a parent builds from the child's id, so the number is decimal and
    // unpadded.
    EXPECT_STREQ(YShMem_ProcessName().CStr(),
                 ("YRTIBPROCID" + std::to_string(GetCurrentProcessId())).c_str());
}

} // namespace
} // namespace entrytest
