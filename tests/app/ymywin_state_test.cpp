// The main window's view of its chart on the window-free members: zoom with
// the fabric's counts, half-drop mode, title text, fabric colour, a fresh
// chart information and the temporary-file failure message.
#include "mywin_fixture.h"

#include "chart/ystitch_user.h"
#include "controls/ysedit.h"
#include "foundation/yservices.h"
#include "foundation/ytempfile.h"
#include "tests/chart/datafile_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using datafiletest::Str;
using mywintest::MyWinTest;

// Returns an owned copy, so the text outlives the local YMem buffer. When SetWide gives zero or
// less the result is an empty string, so empty text and a failed conversion look the same to a
// test that compares them.
std::u16string Wide(const YStr& text) {
    YMem wide;
    return wide.SetWide(text) > 0 ? std::u16string(wide.WideCStr()) : std::u16string();
}

class MyWinStateTest : public MyWinTest {
protected:
    // The language is set through free functions and not on the window, so the value found here is
    // kept for TearDown. English is then set so that expected texts don't depend on what was
    // active before.
    void SetUp() override {
        MyWinTest::SetUp();
        language_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
    }
    // Undoes what outlives the window: the UI language, and the login-name source that a test may
    // have installed. A later test would otherwise run in Japanese or as "alice".
    void TearDown() override {
        YSetUILanguage(language_);
        YStitch_SetLoginNameSource(nullptr);
        MyWinTest::TearDown();
    }
    // Returns a reference into the view's own chart record, so writing through it changes what the
    // window reads, and a test can read the window's changes back the same way.
    YStitch_ClothInfo& Cloth() { return View().chartInfo.cloth; }

private:
    int language_ = 0;
};

// Fabric counts and the requested zoom go in; zoomX and zoomY are the factors the view must then
// report.
struct ZoomCase {
    float countX, countY;
    int zoom;
    double zoomX, zoomY;
};

// Horizontal zoom is the requested one. Vertical zoom is zoom * countX / countY when both counts
// are above zero, so 14 x 10 at zoom 4 gives 4 * 14 / 10 = 5.6, and 10 x 14 at zoom 7 gives 5. A
// zero or negative count leaves both factors equal.
TEST_F(MyWinStateTest, TheVerticalZoomFollowsTheFabricCounts) {
    MakeChart(10, 10);
    const ZoomCase cases[] = {
        {14, 10, 4, 4, 5.6}, {14, 0, 4, 4, 4},  {0, 10, 4, 4, 4},    {0, 0, 8, 8, 8},
        {10, 14, 7, 7, 5.0}, {18, 18, 2, 2, 2}, {-3, 10, 6, 6, 6.0}, {11, 5.5f, 1, 1, 2.0},
    };
    // One window serves every row, so a ratio left from the row before would show: 14 x 0 follows
    // 14 x 10 and must fall back from 5.6 to 4.
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.countX) + " x " + std::to_string(c.countY));
        Cloth().countX = c.countX;
        Cloth().countY = c.countY;
        Win().SetZoom(c.zoom);
        EXPECT_DOUBLE_EQ(View().ZoomX(), c.zoomX);
        // The vertical factor comes from a division, and values such as 5.6 have no exact binary
        // form, hence the tolerance.
        EXPECT_NEAR(View().ZoomY(), c.zoomY, 1e-9);
        EXPECT_EQ(Win().viewZoom, c.zoom);
    }
}

TEST_F(MyWinStateTest, HalfDropModesGoToTheFabricRecordAndTheView) {
    YStitch& v = View();
    // Mode 2 comes directly before 3, so the out-of-range value is seen to switch an active
    // half-drop off and not merely to leave it off.
    for (int mode : {1, 2, 0, 2, 3, -1}) {
        SCOPED_TRACE(mode);
        // Set again for each mode: modes 1 and 2 must leave the parity at 1, while the others must
        // bring it to 0, which an initial 0 would hide.
        v.halfDropParity = 1;
        Win().SetViewMode(mode);
        const int expected = mode == 1 || mode == 2 ? mode : 0;
        EXPECT_EQ(Cloth().halfDropMode, expected);
        EXPECT_EQ(v.halfDropMode, expected);
        // Just the half-drop bit is tested, as the behaviour word may hold other flags.
        EXPECT_EQ((v.behaviour & YDBase::kBehHalfDrop) != 0, expected != 0);
        EXPECT_EQ(v.halfDropParity, expected ? 1 : 0) << "mode 0 resets the parity";
    }
}

struct TitleCase {
    const char* path;
    bool readOnly;
    int language;
    std::u16string expected;
};

// An empty path gives the bare program name even when read-only is asked for. With a path, the
// read-only suffix depends on the UI language, while the rest of the title stays the same.
TEST_F(MyWinStateTest, TheTitleNamesTheChartAndMarksAReadOnlyOne) {
    const TitleCase cases[] = {
        {"", false, kUILanguageEnglish, u"Tandrel"},
        {"", true, kUILanguageEnglish, u"Tandrel"},
        {"", true, kUILanguageJapanese, u"Tandrel"},
        {"/home/a/rose.qxe", false, kUILanguageEnglish, u"Tandrel : /home/a/rose.qxe"},
        {"/home/a/rose.qxe", true, kUILanguageEnglish, u"Tandrel : /home/a/rose.qxe (readonly)"},
        {"/home/a/rose.qxe", false, kUILanguageJapanese, u"Tandrel : /home/a/rose.qxe"},
        {"/home/a/rose.qxe", true, kUILanguageJapanese, u"Tandrel : /home/a/rose.qxe (読取専用)"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.readOnly ? " ro " : " rw ") +
                     std::to_string(c.language));
        // The language must be set before TitleText is called, since the suffix is picked during
        // that call.
        YSetUILanguage(c.language);
        Win().chartPath = Str(c.path);
        EXPECT_EQ(Wide(Win().TitleText(c.readOnly)), c.expected);
    }
}

TEST_F(MyWinStateTest, TheFabricColourIsStandardBelow255) {
    const COLORREF standard[] = {0xFFFFFF, 0xBCFAFF, 0x82BFD4, 0x3D3D3D,
                                 0x3C3CB4, 0xB43C3C, 0xFAFAD2, 0xDCDCFF};
    // A custom colour that differs from all eight standard ones, so the first loop shows it is
    // ignored for indexes 0 to 7 and the second shows it is used from 255 on.
    Cloth().fabricColor = 0x123456;
    for (int i = 0; i < 8; ++i) {
        Cloth().fabricColorIndex = static_cast<std::int16_t>(i);
        EXPECT_EQ(Win().FabricColor(), standard[i]) << i;
    }
    for (std::int16_t index : {255, 300}) {
        Cloth().fabricColorIndex = index;
        EXPECT_EQ(Win().FabricColor(), 0x123456u) << index;
    }
}

// Supplies a fixed login name, so the user ids checked below don't depend on the account that runs
// the tests.
bool LoginAlice(std::u16string& name) {
    name = u"alice";
    return true;
}

TEST_F(MyWinStateTest, ResetChartInfoStartsAFreshChartOfTheCurrentUser) {
    YStitch_SetLoginNameSource(LoginAlice);
    // The edit control is created and given text first, because the final IsEmpty check would
    // prove nothing on a control that never held any.
    YSEdit& comment = Win().commentEdit;
    comment.SetMode(10);
    ASSERT_TRUE(comment.Create(dlg_, 240, 0, 0, 200));
    comment.SetText(Str("an old comment"), true);
    // A reference, not a copy: the checks after the reset read the same record that is filled with
    // old values here.
    YStitch_ChartInfo& info = View().chartInfo;
    info.author = Str("someone");
    info.title = Str("Old");
    info.comment = Str("text");
    info.password = Str("secret");
    info.clothName = Str("linen");
    info.countX = 14;
    info.threadsPerStitch = 1;
    info.countUnit = YStitch_ChartInfo::kPerCentimetre;
    info.reservedWords[1] = 9;
    Cloth().paletteCode = 4;
    Cloth().countX = 14;
    Cloth().halfDropMode = 2;
    Cloth().creatorId = 77;
    View().background[0] = 0x112233;

    // The arguments are pixels per stitch, width and height, in that order. All the values set
    // above differ from what the reset must produce, so each check below needs a real write.
    Win().ResetChartInfo(2, 30, 20);

    // One sum covers five texts: it is 0 when each of them has been emptied.
    EXPECT_EQ(info.author.Count() + info.title.Count() + info.comment.Count() +
                  info.password.Count() + info.clothName.Count(),
              0);
    EXPECT_EQ(info.pixelsPerStitch, 2);
    EXPECT_EQ(info.width, 30);
    EXPECT_EQ(info.height, 20);
    EXPECT_EQ(info.countUnit, YStitch_ChartInfo::kPerInch);
    // The OR is zero only if both words are zero; word 1 was set to 9 above.
    EXPECT_EQ(info.reservedWords[0] | info.reservedWords[1], 0u);
    // The chart information and its cloth record each have a countX, and they reset differently:
    // 28 here, but 0 in the cloth record.
    EXPECT_EQ(info.countX, 28);
    EXPECT_EQ(info.threadsPerStitch, 2);
    EXPECT_NE(info.created.year, 0) << "created now";
    EXPECT_EQ(Cloth().paletteCode, 1);
    EXPECT_EQ(Cloth().countX, 0.0f);
    EXPECT_EQ(Cloth().halfDropMode, 0);
    EXPECT_EQ(Cloth().createdBias, YGetTimeZoneBias());
    EXPECT_EQ(Cloth().savedBias, YGetTimeZoneBias());
    // Worked out from the name the installed source returns, so a match shows that the reset asked
    // for the current user and replaced the old id 77 as creator and as last saver.
    const std::int32_t alice = YStitch_UserIdOfName(u"alice");
    EXPECT_EQ(Cloth().creatorId, alice);
    EXPECT_EQ(Cloth().lastSaverId, alice);
    EXPECT_EQ(View().background[0], 0xFFFFFFu);
    EXPECT_TRUE(comment.IsEmpty());
}

// Other values than in the test above, so fixed results of 2, 30 and 20 could not pass both.
TEST_F(MyWinStateTest, ThePixelsPerStitchAndSizeAreTheGivenOnes) {
    Win().ResetChartInfo(1, 10, 10);
    EXPECT_EQ(View().chartInfo.pixelsPerStitch, 1);
    EXPECT_EQ(View().chartInfo.width, 10);
    EXPECT_EQ(View().chartInfo.height, 10);
}

TEST_F(MyWinStateTest, SyncingWithoutAPictureChangesNothing) {
    // No chart has been made in this test, so there is no picture to take colours from.
    Win().SyncColorTable();
    EXPECT_EQ(Win().colorList.Count(), 0);
    EXPECT_TRUE(Win().masterLogOn);
}

TEST_F(MyWinStateTest, TheCountLabelShowsTheColoursAndStitches) {
    // This is the next number to give out, one more than the colours in use, so 13 is shown as 12.
    Win().nextColorNumber = 13;
    Win().stitchTotal = 4051;
    Win().UpdateCountStatus();
    EXPECT_EQ(Wide(Win().countLabel.GetCaption()), u" Total 12 Color / 4051 Count");
    // The caption is built inside UpdateCountStatus, so a change of language shows only after
    // another call.
    YSetUILanguage(kUILanguageJapanese);
    Win().UpdateCountStatus();
    EXPECT_EQ(Wide(Win().countLabel.GetCaption()), u" 全 12 色 / 4051 Count");
}

struct TempErrorCase {
    int language;
    std::u16string text;
    std::u16string caption;
};

// TMPDIR is pointed at a plain file, so no temporary file can be created below it and the write
// test has to fail. Its result code then feeds the message box checks in both languages.
TEST_F(MyWinStateTest, ATemporaryFolderThatIsAFileGivesTheSystemError) {
    const std::filesystem::path dir = ytest::MakeTempDir("tmpfile");
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path file = dir / "plain-file";
    datafiletest::WriteBytes(file, "x");
    const char* old = std::getenv("TMPDIR");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", file.c_str(), 1);
    YWriteTest probe;
    const bool written = probe.Run();
    // The variable is set again and the folder removed before the asserts, since a failed ASSERT
    // returns from the test at once.
    setenv("TMPDIR", saved.c_str(), 1);
    ytest::RemoveTempDir(dir);
    ASSERT_FALSE(written);
    ASSERT_NE(probe.result, 0);
    const std::string code = std::to_string(probe.result);
    const std::u16string rc(code.begin(), code.end());
    const YStr extra =
        Str("Data file name: [/p/YRT5004.DAT]\nTemp dir name: [" + file.string() + "]");
    const std::string tail =
        "Data file name: [/p/YRT5004.DAT]\nTemp dir name: [" + file.string() + "]";
    // Copying char by char into UTF-16 is right for ASCII text only, so the temporary folder's
    // path has to be ASCII for the comparison to hold.
    const std::u16string tail16(tail.begin(), tail.end());
    const TempErrorCase cases[] = {
        {kUILanguageEnglish, u"Couldn't use a temporary file.\nRC=" + rc + u"\n" + tail16,
         u"System Error"},
        {kUILanguageJapanese, u"一時ファイルが使用できません\nRC=" + rc + u"\n" + tail16,
         u"システムエラー"},
    };
    for (const TempErrorCase& c : cases) {
        SCOPED_TRACE(c.language);
        YSetUILanguage(c.language);
        // Runs the call and hands back what the message box showed, so its text, header, kind and
        // owner can be checked afterwards.
        const datafiletest::ShownBox box = datafiletest::RunShowingBox(
            [&] { YMyWin_ShowTempFileError(probe.result, extra, dlg_); });
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(Wide(box.text), c.text);
        EXPECT_EQ(Wide(box.header), c.caption);
        EXPECT_EQ(box.kind, 1024u);
        EXPECT_EQ(box.owner, dlg_);
    }
}

} // namespace
