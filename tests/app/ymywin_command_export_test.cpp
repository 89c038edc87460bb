// Export: the three kinds of picture, the overwrite prompt, the failure
// message, and a file already there left alone unless the new one is whole.
#include "ymywin_command_fixture.h"

#include "app/ydlg_export.h"
#include "foundation/yleftover.h"
#include "imaging/yimagefile.h"
#include "platform/headless_files.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace commandtest {
namespace {

namespace hl = yplat::headless;
using Steps = std::vector<DeskScript::Step>;

// Each test drives command 106, the export, through the scripted desk and then checks the windows
// shown, the files in the test folder and the pixels written. A test first makes a chart, then
// queues the file dialog's answer, and only then runs the command, because the command has
// finished by the time Run returns. The steps answer the export dialog first and any message after
// it. Pictures are read back from disk with the library's own loader, so a file that exists but
// cannot be read also fails.
std::string NarrowTag(const std::u16string& tag) {
    return std::string(tag.begin(), tag.end());
}

class ExportTest : public CommandTest {
protected:
    // The kind is captured by value, as the step runs later, inside Run, when this call has long
    // returned.
    DeskScript::Step Kind(int kind) {
        return OnDialog<YDlg_Export>([kind](YDlg_Export& d) { d.result = kind; });
    }
    // The file dialog is answered from its own queue and does not appear in the returned list. The
    // export dialog is therefore seen[0], and a prompt or failure message is seen[1]. The steps in
    // more answer those later windows in order.
    std::vector<Seen> Export(int kind, const std::string& name, Steps more = {}) {
        hl::PushFileDialogChoice(Path(name).string());
        Steps steps{Kind(kind)};
        for (DeskScript::Step& s : more)
            steps.push_back(std::move(s));
        return Run(106, std::move(steps));
    }
    std::unique_ptr<YDIB> Load(const std::string& name) {
        auto picture = std::make_unique<YDIB>();
        int status = 0;
        // A failed load marks the test as failed and prints the status, but the picture is still
        // returned, so callers check its size before they read pixels.
        EXPECT_TRUE(YImageFile_LoadDIB(0, picture.get(), PathStr(name), &status)) << status;
        return picture;
    }
    std::string Contents(const std::string& name) {
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an
        // empty string.
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Coordinates are picture pixels, four to a stitch: cell (2, 2) covers x 4 to 5 and y 4 to 5.
    // The colour and the index are separate planes, and both are set so that they agree.
    void SetPixel(int x, int y, COLORREF colour, std::uint32_t index) {
        YADIB& p = *Win().stitch.GetEditImage();
        p.D()->SetPixel(x, y, colour);
        p.A()->SetPixel(x, y, index);
    }
};

TEST_F(ExportTest, TheRawPictureHasTwoByTwoPixelsAStitch) {
    Enter(kEditable);
    EXPECT_EQ(Export(YDlg_Export::kRaw2x2, "raw.bmp").size(), 1u) << "the export dialog alone";
    const std::unique_ptr<YDIB> picture = Load("raw.bmp");
    // Enter makes a chart of 4 x 3 stitches, so two pixels each way give 8 x 6.
    ASSERT_EQ(picture->Width(), 8);
    ASSERT_EQ(picture->Height(), 6);
    // Pixel (3, 1) lies in cell (1, 0) and pixel (0, 2) in cell (0, 1). A COLORREF has red in its
    // low byte, so 0x0000E0 is red and 0xE00000 is blue.
    EXPECT_EQ(picture->GetColor(3, 1), 0x0000E0u);
    EXPECT_EQ(picture->GetColor(0, 2), 0xE00000u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"raw.bmp"})) << "nothing left beside it";
}

TEST_F(ExportTest, OnePixelAStitchIsGreyWhereTheQuartersDiffer) {
    Enter(kEditable);
    // A half stitch in the top-left quarter of cell (2, 2) only.
    SetPixel(4, 4, 0x0000E0, 1);
    // Cell (3, 2): the same index in all four quarters, the colour of the first.
    for (int i = 0; i < 4; ++i)
        SetPixel(6 + i % 2, 4 + i / 2, 0x00AA00, 3);
    Export(YDlg_Export::kRaw1x1, "one.bmp");
    const std::unique_ptr<YDIB> picture = Load("one.bmp");
    ASSERT_EQ(picture->Width(), 4);
    ASSERT_EQ(picture->Height(), 3);
    const COLORREF grey = YUIColors_Color(70);
    // The value is pinned as well as looked up, so a changed colour table fails here instead of
    // passing along with the export.
    EXPECT_EQ(grey, 0x8C8C8Cu);
    EXPECT_EQ(picture->GetColor(0, 0), 0x0000E0u);
    EXPECT_EQ(picture->GetColor(1, 1), 0xE00000u);
    EXPECT_EQ(picture->GetColor(2, 2), grey) << "a half stitch in one quarter";
    EXPECT_EQ(picture->GetColor(3, 2), 0x00AA00u);
    EXPECT_EQ(picture->GetColor(3, 0), 0xFFFFFFu) << "an empty cell: index 0 in every quarter";
}

TEST_F(ExportTest, NoAtTheOverwritePromptKeepsTheFile) {
    Enter(kEditable);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the export looks at it.
    std::ofstream(Path("old.bmp")) << "old";
    // Answer 4 is No and 3, used further down, is Yes.
    const std::vector<Seen> seen = Export(YDlg_Export::kRaw2x2, "old.bmp", Steps{Answer(4)});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].header, u"Export");
    EXPECT_EQ(seen[1].text, u"The file already exists. Do you want to overwrite?\nFile name=" +
                                Path("old.bmp").u16string() + u"  ");
    EXPECT_EQ(Contents("old.bmp"), "old");
    Export(YDlg_Export::kRaw2x2, "old.bmp", Steps{Answer(3)});
    EXPECT_EQ(Load("old.bmp")->Width(), 8) << "Yes replaces it";
}

TEST_F(ExportTest, AFailedWriteIsReportedWithItsCode) {
    Enter(kEditable);
    const std::string path = Path("missing").string() + "/x.bmp";
    hl::PushFileDialogChoice(path);
    const std::vector<Seen> seen = Run(106, Steps{Kind(YDlg_Export::kRaw2x2)});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].header, u"Export");
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // number after RC= is left open.
    EXPECT_EQ(seen[1].text.rfind(
                  u"I'm sorry I couldn't write the file.\nThe folder does not exist.\nRC=", 0),
              0u);
    EXPECT_NE(
        seen[1].text.find(u"\nFile name: [" + std::filesystem::path(path).u16string() + u"]\n"),
        std::u16string::npos);
}

// Each cause of a failed write in words, in the interface's language; the
// folder is left as it was.
TEST_F(ExportTest, AFailedWriteSaysWhyInTheInterfaceLanguage) {
    // The picture is first written under a neighbouring name made from the chosen path and the
    // process tag, so the refusal has to name that file and not denied.png itself. Narrowing the
    // tag unit by unit is right only while it is ASCII.
    const std::string denied =
        Path("denied.png").string() + ".~" + NarrowTag(YProcessTag()) + ".part";
    // The long names sit just past the usual Linux limits: 252 + 4 = 256 characters where a name
    // may have 255, and 1 + 4092 + 4 = 4097 for a whole path where 4096 is the limit.
    const struct Case {
        std::string chosen;
        const char16_t* english;
        const char16_t* japanese;
        std::function<void()> arrange;
    } cases[] = {
        {Path("gone").string() + "/x.png",
         u"The folder does not exist.",
         u"保存先のフォルダがありません。",
         {}},
        {Path("denied.png").string(), u"The folder cannot be written.",
         u"保存先のフォルダに書き込めません。", [&] { hl::DenyFileOpen(denied.c_str()); }},
        {Path(std::string(252, 'n') + ".png").string(),
         u"The file name is too long.",
         u"ファイル名が長すぎます。",
         {}},
        {"/" + std::string(4092, 'p') + ".png",
         u"The file name is too long.",
         u"ファイル名が長すぎます。",
         {}},
    };
    Enter(kEditable);
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        YSetUILanguage(language);
        const bool ja = language == kUILanguageJapanese;
        for (const Case& c : cases) {
            // Cut to 60 characters, since one of the paths runs to thousands.
            SCOPED_TRACE(c.chosen.substr(0, 60) + (ja ? " ja" : ""));
            hl::PushFileDialogChoice(c.chosen);
            // Cases without preparation hold an empty function, and calling one would throw.
            if (c.arrange) c.arrange();
            const std::vector<Seen> seen = Run(106, Steps{Kind(YDlg_Export::kRaw2x2)});
            // Both faults are cleared before the checks, so a failed assertion cannot carry them
            // into a later test.
            hl::ClearFileOpenDenial();
            hl::ClearFileWriteFailure();
            ASSERT_EQ(seen.size(), 2u) << ::testing::PrintToString(Files());
            EXPECT_EQ(seen[1].header, ja ? u"画像ファイルへの変換" : u"Export");
            const std::u16string said =
                ja ? u"イメージデータのファイル保存ができませんでした\n" +
                         std::u16string(c.japanese)
                   : u"I'm sorry I couldn't write the file.\n" + std::u16string(c.english);
            EXPECT_EQ(seen[1].text.rfind(said + u"\nRC=", 0), 0u)
                << std::string(seen[1].text.begin(), seen[1].text.end());
            EXPECT_TRUE(Files().empty());
        }
        // The disk fills at each write in turn: every failed export says so.
        int failed = 0;
        // The number skipped is the count of writes let through before one fails. Once it passes
        // the number of writes an export makes, the export succeeds and the round is passed over.
        for (int skip = 0; skip < 30; ++skip) {
            SCOPED_TRACE(skip);
            hl::PushFileDialogChoice(Path("full.png").string());
            hl::FailFileWrite(skip);
            const std::vector<Seen> seen = Run(106, Steps{Kind(YDlg_Export::kRaw2x2)});
            hl::ClearFileWriteFailure();
            // An export that succeeded leaves its file, which would bring up the overwrite prompt
            // in the next round and spoil the check for an empty folder.
            std::filesystem::remove(Path("full.png"));
            if (seen.size() < 2) continue;
            ++failed;
            const std::u16string full =
                ja ? u"\nディスクに空きがありません。\nRC=" : u"\nThe disk is full.\nRC=";
            EXPECT_NE(seen[1].text.find(full), std::u16string::npos);
            EXPECT_TRUE(Files().empty());
        }
        // Without this, a fault that never took effect would let the loop pass with nothing
        // checked.
        EXPECT_GT(failed, 0);
    }
}

TEST_F(ExportTest, AnIconTooLargeSaysHowLargeAnIconFileCanBe) {
    // At two pixels a stitch, 128 stitches make 256 pixels, the largest that fits, and 129 make
    // 258.
    const struct {
        int stitches;
        bool written;
    } cases[] = {{128, true}, {129, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stitches);
        MakeChart(c.stitches, 4);
        std::filesystem::remove(Path("chart.ico"));
        const std::vector<Seen> seen = Export(YDlg_Export::kRaw2x2, "chart.ico");
        EXPECT_EQ(std::filesystem::exists(Path("chart.ico")), c.written);
        const std::u16string said = u"An ICO file holds at most 256 x 256 pixels.";
        // After a successful export the last window is the export dialog, whose text lacks the
        // sentence, so told stays false.
        const bool told = !seen.empty() && seen.back().text.find(said) != std::u16string::npos;
        EXPECT_EQ(told, !c.written);
        if (told) {
            EXPECT_EQ(seen.back().text.rfind(
                          u"I'm sorry I couldn't write the file.\n" + said + u"\nRC=305\n", 0),
                      0u);
        }
    }
}

TEST_F(ExportTest, CancelInEitherDialogEndsQuietly) {
    Enter(kEditable);
    EXPECT_EQ(Run(106, Steps{OnDialog<YDlg_Export>(nullptr, YDlgBase::kIdCancel)}).size(), 1u);
    // Read after the first cancel, so the count that follows belongs to the second run alone.
    const int runs = hl::FileDialogRuns();
    hl::PushFileDialogCancel();
    EXPECT_EQ(Run(106, Steps{Kind(YDlg_Export::kRaw2x2)}).size(), 1u);
    EXPECT_EQ(hl::FileDialogRuns(), runs + 1);
    EXPECT_TRUE(Files().empty());
}

TEST_F(ExportTest, TheDefaultNameIsTheChartsTitle) {
    Enter(kEditable);
    // No such file is written: the path alone supplies the name, without its folder and extension.
    Win().chartPath = PathStr("roses.qxe");
    // The cancel ends the command once the dialog has been asked for, and the request can still be
    // read afterwards.
    hl::PushFileDialogCancel();
    Run(106, Steps{Kind(YDlg_Export::kRaw2x2)});
    const std::string name = hl::LastFileDialogRequest().fileName;
    EXPECT_EQ(name, "roses");
}

} // namespace
} // namespace commandtest
