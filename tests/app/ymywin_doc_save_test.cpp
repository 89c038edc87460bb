// Save and Save As of the main window: the ".qxe" rules, the overwrite
// question, the backups, "Saved" and the remembered folder and recent file, the
// refusals of locked and read-only charts, and the messages of failed saves.
#include "ymywin_doc_fixture.h"

#include "foundation/yfileinfo.h"
#include "foundation/yleftover.h"
#include "platform/headless_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

namespace {

using namespace doctest;
namespace fs = std::filesystem;
namespace hl = yplat::headless;

// The tests run the dialogs without a user. A file dialog's choice is queued before the call that
// opens it; Answering supplies the answers to message boxes while its function runs and returns
// the boxes shown, so a test can check the question as well as the result.
class DocSaveTest : public MyWinDocTest {
protected:
    // Reads the file from disk with the document reader, so that a test sees what was stored and
    // not what the window holds. Error text and code are dropped; the returned result tells
    // whether the read worked.
    YChartDocRead ReadBack(const std::string& name, YChartDocData& data) {
        YStr errors;
        int code = 0;
        return YChartDoc_Read(PathStr(name), data, errors, code);
    }
    std::u16string StatusText() { return WideOf(Win().StatusBar().Message()); }
    std::u16string Title() {
        YStr title;
        Win().GetText(title);
        return WideOf(title);
    }
};

TEST_F(DocSaveTest, SaveAsAppendsTheExtensionUnlessTheNameEndsInItInAnyCase) {
    // Only ".qxe" counts as the extension: "notes.txt" keeps its ".txt" and gets a second ending,
    // while ".QXE" and ".Qxe" are replaced by the lower-case form, not doubled.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"notes.txt", "notes.txt.qxe"},
        {"plain", "plain.qxe"},
        {"Upper.QXE", "Upper.qxe"},
        {"mixed.Qxe", "mixed.qxe"},
    };
    MakeChart(4, 3);
    for (const auto& c : cases) {
        hl::PushFileDialogChoice(Path(c.chosen).string());
        EXPECT_TRUE(Win().SaveChartAs()) << c.chosen;
        EXPECT_TRUE(fs::exists(Path(c.written))) << c.chosen;
        // The window takes the written name, not the chosen one, so the next Save goes to the file
        // that exists.
        EXPECT_STREQ(Win().chartPath.CStr(), Path(c.written).string().c_str());
        EXPECT_EQ(Title(), u"Tandrel : " + WideOf(PathStr(c.written)));
    }
    EXPECT_FALSE(fs::exists(Path("notes.txt")));
    const yplat::FileDialogRequest asked = hl::LastFileDialogRequest();
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].description, "Tandrel(*.qxe)");
    EXPECT_EQ(asked.filters[0].patterns, std::vector<std::string>{"*.qxe"});
    EXPECT_TRUE(asked.save);
}

TEST_F(DocSaveTest, SaveAsProposesTheTitleAndStartsInTheLastSavedFolder) {
    MakeChart(2, 2);
    // A slash would split the name into folder and file, so the proposed name has "_" in its
    // place.
    Win().stitch.chartInfo.title = Str("Rose/garden");
    YProfile_SetString(Str("[Default]"), Str("QXE_LastSavedDir"), Str(dir_.string() + "/"));
    // A cancelled dialog must leave no trace: no file is written and the chart stays without a
    // path.
    hl::PushFileDialogCancel();
    EXPECT_FALSE(Win().SaveChartAs());
    const yplat::FileDialogRequest asked = hl::LastFileDialogRequest();
    EXPECT_EQ(asked.folder, dir_.string() + "/");
    EXPECT_EQ(asked.fileName, "Rose_garden.qxe");
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(Win().chartPath.Count(), 0);
    // A chart with a document path proposes it.
    fs::create_directories(Path("shelf"));
    // The title and the stored folder are still set here, so the request shows that the document
    // path takes precedence over both.
    Win().chartPath = PathStr("shelf/rose.qxe");
    hl::PushFileDialogCancel();
    EXPECT_FALSE(Win().SaveChartAs());
    const yplat::FileDialogRequest again = hl::LastFileDialogRequest();
    EXPECT_EQ(again.folder, Path("shelf").string());
    EXPECT_EQ(again.fileName, "rose.qxe");
    EXPECT_STREQ(Win().chartPath.CStr(), Path("shelf/rose.qxe").string().c_str());
}

TEST_F(DocSaveTest, ASavedChartShowsSavedAndIsRememberedAsRecentAndItsFolder) {
    MakeChart(3, 2);
    // Marks the view as changed; the comment is marked separately below. Without both marks the
    // checks that a save clears them would prove nothing.
    Win().stitch.RefreshView(true);
    Win().commentEdit.SetText(Str("note"), true);
    Win().commentEdit.stateFlags |= YSEdit::kStateModified;
    hl::PushFileDialogChoice(Path("rose.qxe").string());
    ASSERT_TRUE(Win().SaveChartAs());
    EXPECT_EQ(StatusText(), u"Saved");
    EXPECT_FALSE(Win().stitch.viewOptions & YDBase::kViewModified);
    EXPECT_FALSE(Win().commentEdit.IsModified());
    // The history counts from 1, with the latest file first.
    EXPECT_STREQ(Win().fileHist.Entry(1).CStr(), Path("rose.qxe").string().c_str());
    // The folder is stored with its closing slash, in the form the dialog test above puts into the
    // setting.
    EXPECT_EQ(Setting("QXE_LastSavedDir"), dir_.string() + "/");
}

TEST_F(DocSaveTest, TheDocumentHoldsTheListInNumberOrderWithMarkEntriesAndCounts) {
    MakeChart(3, 2);
    YMyWin& win = Win();
    // Rows numbered 10, 9, 2 ... as text they would sort 10 before 2.
    for (COLORREF c :
         {0x00AA00u, 0x00BB00u, 0x00CC00u, 0x00DD00u, 0x00EE00u, 0x00FF00u, 0x11AA00u, 0x22AA00u})
        win.AddColor(c, Str("green"), nullptr, false, false);
    // Puts the window's list in descending order, the reverse of what the file must hold, so the
    // order on disk has to come from the save itself.
    win.colorList.Sort(YMyWin::kColNumber, -1, 0);
    win.commentEdit.SetText(Str("a comment"), true);
    // With a path set, SaveChart writes straight to it and no dialog choice is needed.
    win.chartPath = PathStr("order.qxe");
    ASSERT_TRUE(win.SaveChart());
    YChartDocData back;
    ASSERT_EQ(ReadBack("order.qxe", back), YChartDocRead::kRead);
    // The two rows of the fixture's chart and the eight added above.
    ASSERT_EQ(back.colors.size(), 10u);
    // Row 0 is number 1 and row 9 is number 10. Sorted as text, number 10 would follow number 1
    // and 0x22AA00 would land in row 1.
    EXPECT_EQ(back.colors[0].color, 0x0000E0u);
    EXPECT_EQ(Text(back.colors[0].threadName), "321 Red");
    EXPECT_EQ(back.colors[1].color, 0xE00000u);
    EXPECT_EQ(back.colors[9].color, 0x22AA00u);
    EXPECT_EQ(back.info.cloth.colorCount, 10);
    EXPECT_EQ(back.info.cloth.stitchTotal, 4) << "the recount before the write";
    EXPECT_EQ(back.info.cloth.lastSaverId, YStitch_UserIdOfName(u"stitcher"));
    // Compared with the window after the save, so the stored plane and the one being edited must
    // agree.
    EXPECT_EQ(PlaneBytes(back.planes.A()), PlaneBytes(win.stitch.GetEditImage()->A()));
    EXPECT_TRUE(back.hasComment);
    EXPECT_NE(doctest::Text(back.comment).find("a comment"), std::string::npos) << doctest::Text(back.comment);
    EXPECT_EQ(win.stitch.chartInfo.formatVersion, YStitch_ChartInfo::kFormatVersion);
    EXPECT_EQ(win.stitch.chartInfo.modified.year, 2026) << "the window keeps what was stored";
}

TEST_F(DocSaveTest, SaveOfAnotherExtensionWritesTheQxeBesideItAndNamesItFromThenOn) {
    // Only the last ending is exchanged: "rose.qxe.bak" loses ".bak" and gains ".qxe", which gives
    // "rose.qxe.qxe" and leaves a "rose.qxe" beside it alone.
    const struct {
        const char* opened;
        const char* written;
    } cases[] = {{"chart.bak", "chart.qxe"}, {"rose.qxe.bak", "rose.qxe.qxe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        MakeChart(2, 2);
        Win().chartPath = PathStr(c.opened);
        ASSERT_TRUE(Win().SaveChart());
        EXPECT_TRUE(fs::exists(Path(c.written)));
        // The opened name is only a path here and no such file was made; the save must not create
        // it.
        EXPECT_FALSE(fs::exists(Path(c.opened)));
        EXPECT_STREQ(Win().fileHist.Entry(1).CStr(), Path(c.written).string().c_str());
        EXPECT_STREQ(Win().chartPath.CStr(), Path(c.written).string().c_str());
        EXPECT_EQ(Title(), u"Tandrel : " + WideOf(PathStr(c.written)));
        // The next Save goes to the same file, with the backup of the last.
        ASSERT_TRUE(Win().SaveChart());
        EXPECT_TRUE(fs::exists(Path(std::string(c.written) + ".bak")));
        // The path now ends in ".qxe", so the second save adds nothing: "chart.qxe" gets a ".bak"
        // but no "chart.qxe.qxe" appears.
        EXPECT_FALSE(fs::exists(Path(std::string(c.written) + ".qxe")));
    }
}

TEST_F(DocSaveTest, AnExistingFileIsOverwrittenOnlyAfterYesWithItsBackups) {
    MakeChart(2, 2);
    Win().chartPath = PathStr("old.qxe");
    ASSERT_TRUE(Win().SaveChart());
    const Bytes first = ReadFile(Path("old.qxe"));
    Win().stitch.chartInfo.title = Str("second");
    // A version other than the current one makes the save keep a further backup whose ending
    // carries the version in hex, here ".bak_10700".
    Win().stitch.chartInfo.formatVersion = 0x10700; // as read from such a document
    // 4 is No and 3 is Yes. No comes first: had it written anything, the backups made after Yes
    // would hold the second title instead of the first file's bytes.
    for (int answer : {4, 3}) {
        hl::PushFileDialogChoice(Path("old.qxe").string());
        bool saved = false;
        const auto boxes = Answering({answer}, [&] { saved = Win().SaveChartAs(); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].boxKind, 2u) << "Yes and No";
        EXPECT_EQ(boxes[0].header, u"Save As");
        EXPECT_EQ(boxes[0].text, u"The file already exists. Do you want to overwrite?\nFile name=" +
                                     WideOf(PathStr("old.qxe")) + u"  ");
        EXPECT_EQ(saved, answer == 3);
    }
    EXPECT_EQ(ReadFile(Path("old.qxe.bak")), first);
    EXPECT_EQ(ReadFile(Path("old.qxe.bak_10700")), first);
    YChartDocData back;
    ASSERT_EQ(ReadBack("old.qxe", back), YChartDocRead::kRead);
    EXPECT_EQ(Text(back.info.title), "second");
}

// "rose.QXE" is written as "rose.qxe": the question is about that file.
TEST_F(DocSaveTest, SaveAsOfAnUpperCaseNameAsksAboutTheQxeFileItReplaces) {
    // Where file names are case-sensitive, "rose.QXE" does not exist, so a check of the chosen
    // name would find nothing and the old "rose.qxe" would be replaced without a question.
    MakeChart(2, 2);
    Win().chartPath = PathStr("rose.qxe");
    ASSERT_TRUE(Win().SaveChart());
    const Bytes first = ReadFile(Path("rose.qxe"));
    Win().stitch.chartInfo.title = Str("second");
    for (int answer : {4, 3}) {
        SCOPED_TRACE(answer);
        hl::PushFileDialogChoice(Path("rose.QXE").string());
        bool saved = false;
        const auto boxes = Answering({answer}, [&] { saved = Win().SaveChartAs(); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].header, u"Save As");
        EXPECT_EQ(boxes[0].text, u"The file already exists. Do you want to overwrite?\nFile name=" +
                                     WideOf(PathStr("rose.qxe")) + u"  ");
        EXPECT_EQ(saved, answer == 3);
        EXPECT_EQ(fs::exists(Path("rose.qxe.bak")), answer == 3) << "the backup of the old file";
    }
    EXPECT_EQ(ReadFile(Path("rose.qxe.bak")), first);
    EXPECT_FALSE(fs::exists(Path("rose.QXE")));
    EXPECT_STREQ(Win().chartPath.CStr(), Path("rose.qxe").string().c_str());
}

TEST_F(DocSaveTest, LockedAndReadOnlyChartsAreNeitherSavedNorAsked) {
    MakeChart(2, 2);
    const struct { bool locked, readOnly; } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        Win().lockedEditing = c.locked;
        Win().readOnly = c.readOnly;
        Win().chartPath = PathStr("kept.qxe");
        // An unchanged count of runs proves that no file dialog was opened by the three calls
        // below.
        const int runs = hl::FileDialogRuns();
        EXPECT_FALSE(Win().SaveChart());
        // Without a path Save has no file to write to and would need a name; a locked or read-only
        // chart must be refused before that point.
        Win().chartPath.Clear();
        EXPECT_FALSE(Win().SaveChart());
        EXPECT_FALSE(Win().SaveChartAs());
        EXPECT_EQ(hl::FileDialogRuns(), runs);
        EXPECT_TRUE(Files().empty());
    }
    // SaveToPath treats the two states differently from Save: a locked chart counts as done,
    // returning true with nothing written.
    Win().lockedEditing = true;
    Win().readOnly = false;
    EXPECT_TRUE(Win().SaveToPath(PathStr("frame.qxe"))) << "nothing to do is no failure";
    EXPECT_TRUE(Files().empty());
    Win().lockedEditing = false;
    // Read-only alone does not stop SaveToPath. That refusal belongs to SaveChart and SaveChartAs,
    // so a caller who uses SaveToPath directly gets the file.
    Win().readOnly = true;
    EXPECT_TRUE(Win().SaveToPath(PathStr("frame.qxe")));
    EXPECT_EQ(Files(), std::vector<std::string>{"frame.qxe"});
}

TEST_F(DocSaveTest, AFailedSaveShowsItsCodeKeepsTheOldFileAndTheWindowsState) {
    MakeChart(2, 2);
    Win().chartPath = PathStr("old.qxe");
    ASSERT_TRUE(Win().SaveChart());
    const Bytes before = ReadFile(Path("old.qxe"));
    // The "-", the entry "other.qxe" and the changed mark are there to be overwritten: a
    // successful save would replace or clear all three, so finding them afterwards shows that the
    // failure left the window alone.
    Win().StatusBar().SetText(Str("-"));
    Win().fileHist.Add(PathStr("other.qxe"));
    Win().stitch.RefreshView(true);
    // A save first writes a new pack beside the target, named after it with ".~", the process tag
    // and ".new". The test must build the same name to get in its way.
    const std::u16string tag = YProcessTag();
    const std::string pid = ".~" + std::string(tag.begin(), tag.end()) + ".new";
    // Nothing can be created under the new pack's name: the folder takes no new file.
    fs::create_directories(Path(std::string("old.qxe") + pid + "/x"));
    bool saved = true;
    const auto boxes = Answering({1}, [&] { saved = Win().SaveChart(); });
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].boxKind, 1024u);
    EXPECT_EQ(boxes[0].header, u"File Save");
    // The general advice comes first, then the cause in words on its own line, then the codes.
    EXPECT_EQ(boxes[0].text, u"I'm sorry I couldn't save the file. Please try to use different "
                             u"name or folder.\nThe folder cannot be written. RC=1001 LE=0");
    EXPECT_EQ(ReadFile(Path("old.qxe")), before);
    EXPECT_EQ(StatusText(), u"-");
    EXPECT_STREQ(Win().fileHist.Entry(1).CStr(), Path("other.qxe").string().c_str());
    EXPECT_TRUE(Win().stitch.viewOptions & YDBase::kViewModified);
}

TEST_F(DocSaveTest, AFailedSaveAsSaysWhyInWordsAndLeavesTheChartChangedAndNamedAsBefore) {
    // 300 characters exceed the usual Linux limit of 255 for one name, and 4200 the limit of 4096
    // for a whole path. The third case passes the path limit too, with 1 + 4094 + 4 = 4099
    // characters.
    const std::string longName(300, 'n');
    const std::string deep = std::string(4200, 'd');
    const struct Case {
        std::string chosen;
        std::u16string cause;
        std::function<void()> arrange;
    } cases[] = {
        {"gone/new.qxe", u"The folder does not exist.", {}},
        {longName + ".qxe", u"The file name is too long.", {}},
        {"/" + std::string(4094, 'p') + ".qxe", u"The file name is too long.", {}},
        {"/" + deep + "/" + longName + "/x.qxe", u"The file name is too long.", {}},
        {"denied.qxe", u"The folder cannot be written.",
         [this] {
             // The denial is set on the new pack's temporary name, not on "denied.qxe", because
             // that is the file the save has to create first.
             const std::u16string tag = YProcessTag();
             hl::DenyFileOpen(
                 (Path("denied.qxe").string() + ".~" + std::string(tag.begin(), tag.end()) + ".new")
                     .c_str());
         }},
    };
    MakeChart(2, 2);
    Win().chartPath = PathStr("kept.qxe");
    ASSERT_TRUE(Win().SaveChart());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.substr(0, 40));
        // Marks the chart as changed again, since the save above cleared the mark; a failed Save
        // As must not clear it.
        Win().stitch.RefreshView(true);
        const std::u16string title = Title();
        // Names that start with a slash are used as they stand, so their lengths are exactly those
        // built above; the others go into the test's folder.
        const std::string chosen = c.chosen.front() == '/' ? c.chosen : Path(c.chosen).string();
        hl::PushFileDialogChoice(chosen);
        // Most cases have nothing to arrange, and calling an empty std::function throws.
        if (c.arrange) c.arrange();
        bool saved = true;
        const auto boxes = Answering({1}, [&] { saved = Win().SaveChartAs(); });
        // Cleared before the assertions, because a failing ASSERT leaves the test at once and
        // would otherwise leave the denial in force.
        hl::ClearFileOpenDenial();
        hl::ClearFileWriteFailure();
        EXPECT_FALSE(saved);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].header, u"File Save");
        // Only the cause is compared; the codes after "RC=" are left open.
        EXPECT_NE(boxes[0].text.find(u"\n" + c.cause + u" RC="), std::u16string::npos)
            << std::string(boxes[0].text.begin(), boxes[0].text.end());
        EXPECT_TRUE(Win().stitch.viewOptions & YDBase::kViewModified);
        EXPECT_STREQ(Win().chartPath.CStr(), Path("kept.qxe").string().c_str());
        EXPECT_EQ(Title(), title);
    }
    // No half-written pack may remain. There is no backup either, as "kept.qxe" was saved once and
    // never replaced.
    EXPECT_EQ(Files(), (std::vector<std::string>{"kept.qxe"}));
}

// The disk fills at each write of a save in turn: every step that fails says so.
TEST_F(DocSaveTest, AFullDiskAtAnyWriteOfTheSaveIsNamedAndTheOldFileStays) {
    MakeChart(3, 2);
    Win().chartPath = PathStr("full.qxe");
    ASSERT_TRUE(Win().SaveChart());
    const Bytes before = ReadFile(Path("full.qxe"));
    int failed = 0;
    // skip is the number of writes let through before one fails: 0 fails the first, 1 the second.
    // The loop ends when the failure lies past the last write and the save succeeds; 400 only
    // bounds it.
    for (int skip = 0; skip < 400; ++skip) {
        SCOPED_TRACE(skip);
        Win().stitch.RefreshView(true);
        hl::FailFileWrite(skip);
        bool saved = false;
        const auto boxes = Answering({1}, [&] { saved = Win().SaveChart(); });
        hl::ClearFileWriteFailure();
        if (saved) break;
        ASSERT_EQ(boxes.size(), 1u);
        if (boxes[0].header != u"File Save") continue; // the temporary folder's own message
        // Counts the failures reported by the save itself. The check after the loop wants more
        // than five, so the test cannot pass with failures in the temporary folder alone.
        ++failed;
        EXPECT_NE(boxes[0].text.find(u"\nThe disk is full. RC="), std::u16string::npos)
            << std::string(boxes[0].text.begin(), boxes[0].text.end());
        // Checked after each such failure: at whatever step the disk fills, the old file must not
        // have been touched yet.
        EXPECT_EQ(ReadFile(Path("full.qxe")), before);
    }
    EXPECT_GT(failed, 5);
}

TEST_F(DocSaveTest, SaveAsWhereNoFileCanBeMadeKeepsThePathAndTheFile) {
    MakeChart(2, 2);
    fs::create_directories(Path("shelf"));
    Win().chartPath = PathStr("shelf/old.qxe");
    ASSERT_TRUE(Win().SaveChart());
    const Bytes before = ReadFile(Path("shelf/old.qxe"));
    // A file where the folder should be: nothing can be made inside it, whoever runs the test.
    std::ofstream(Path("blocked")) << "x";
    hl::PushFileDialogChoice(Path("blocked/new.qxe").string());
    bool saved = true;
    const auto boxes = Answering({1}, [&] { saved = Win().SaveChartAs(); });
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.size(), 1u);
    // The same codes as for a folder that takes no new file; here too the target could not be
    // created.
    EXPECT_NE(boxes[0].text.find(u" RC=1001 LE=0"), std::u16string::npos);
    EXPECT_EQ(ReadFile(Path("shelf/old.qxe")), before);
    EXPECT_EQ(ReadFile(Path("blocked")), Bytes{'x'});
    EXPECT_STREQ(Win().chartPath.CStr(), Path("shelf/old.qxe").string().c_str());
}

TEST_F(DocSaveTest, AReadOnlyTargetIsRefusedWith3001) {
    MakeChart(2, 2);
    Win().chartPath = PathStr("ro.qxe");
    ASSERT_TRUE(Win().SaveChart());
    const Bytes before = ReadFile(Path("ro.qxe"));
    // Leaves the owner's read permission only, so the test can still read the file back for the
    // comparison.
    fs::permissions(Path("ro.qxe"), fs::perms::owner_read);
    const auto boxes = Answering({1}, [&] { EXPECT_FALSE(Win().SaveChart()); });
    ASSERT_EQ(boxes.size(), 1u);
    // A read-only target has a message and code of its own, without the cause line of other failed
    // saves.
    EXPECT_EQ(boxes[0].text, u"The target file name exists and it's read-only file. Please try to "
                             u"use different name or folder. RC=3001 LE=0");
    EXPECT_EQ(ReadFile(Path("ro.qxe")), before);
}

TEST_F(DocSaveTest, ATemporaryFolderThatIsAFileStopsTheSaveWithItsMessage) {
    MakeChart(2, 2);
    const std::string temp = Path("tmpfile").string();
    std::ofstream(temp) << "x";
    // The value is copied into a string before setenv, since changing the variable may invalidate
    // the pointer getenv returned.
    const char* old = std::getenv("TMPDIR");
    const std::string kept = old ? old : "";
    // TMPDIR now names a plain file, so no temporary file can be created inside it.
    setenv("TMPDIR", temp.c_str(), 1);
    Win().chartPath = PathStr("chart.qxe");
    bool saved = true;
    const auto boxes = Answering({1}, [&] { saved = Win().SaveChart(); });
    // Done before the assertions, so that a failing ASSERT cannot leave later tests with the
    // unusable folder.
    setenv("TMPDIR", kept.c_str(), 1);
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].header, u"System Error");
    // rfind from position 0 tests for a prefix; the number after "RC=" is left open.
    EXPECT_EQ(boxes[0].text.rfind(u"Couldn't use a temporary file.\nRC=", 0), 0u);
    // The temporary file is needed before the target is written, so the chart's own file must not
    // appear.
    EXPECT_FALSE(fs::exists(Path("chart.qxe")));
}

} // namespace

namespace {

using namespace doctest;
namespace hl = yplat::headless;

class DocSaveJapaneseTest : public MyWinDocTest {};

TEST_F(DocSaveJapaneseTest, TheOverwriteQuestionAndSavedAreInTheInterfaceLanguage) {
    MakeChart(2, 2);
    Win().chartPath = PathStr("old.qxe");
    ASSERT_TRUE(Win().SaveChart());
    // Switched only after the first save, so the question and the status text checked below both
    // come from the second one.
    YSetUILanguage(kUILanguageJapanese);
    hl::PushFileDialogChoice(Path("old.qxe").string());
    bool saved = false;
    // 3 is Yes, as in the English tests; the save must go through for the status line to show its
    // message.
    const auto boxes = Answering({3}, [&] { saved = Win().SaveChartAs(); });
    EXPECT_TRUE(saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].header, u"別名で保存");
    EXPECT_EQ(boxes[0].text,
              u"指定されたファイルはすでに存在します。\n上書きしますか？\nファイル名=" +
                  WideOf(PathStr("old.qxe")) + u"  ");
    EXPECT_EQ(WideOf(Win().StatusBar().Message()), u"保存しました。");
}

TEST_F(DocSaveJapaneseTest, TheCauseOfAFailedSaveIsInTheInterfaceLanguage) {
    MakeChart(2, 2);
    YSetUILanguage(kUILanguageJapanese);
    // "gone" was never created, so the cause is the missing folder. Its codes equal those of a
    // folder that cannot be written; only the words tell the two apart.
    hl::PushFileDialogChoice(Path("gone/new.qxe").string());
    const auto boxes = Answering({1}, [&] { EXPECT_FALSE(Win().SaveChartAs()); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"ファイルの保存が出来ませんでした。ファイル名や保存先等を変更して試し"
                             u"てみてください。\n保存先のフォルダがありません。 RC=1001 LE=0");
}

} // namespace
