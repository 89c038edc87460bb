// Opening a chart document in the main window: the codec's fixture in each
// state (editable, locked by another saver or by ids 0, a read-only file) with
// title, lock and commands; what the window takes from the record; the
// reader's messages; and the frame's open-by-path with several paths.
#include "ymywin_doc_fixture.h"

#include "app/ydlg_imagepwd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using namespace doctest;
namespace fs = std::filesystem;

// A login-name source that succeeds with a fixed name. A chart with a password written under it
// opens locked, because WriteFixture puts FixedUser back before anything is read.
bool OtherUser(std::u16string& name) {
    name = u"someone else";
    return true;
}

// A login-name source that fails and leaves the name untouched. WriteFixture also compares its
// argument with this function to decide whether to zero the ids.
bool NoUser(std::u16string&) {
    return false;
}

class DocOpenTest : public MyWinDocTest {
protected:
    // The codec's fixture chart written by the user of the source.
    void WriteFixture(const std::string& name, YStitch_LoginNameSource user, bool password = true) {
        // The record is complete before the login source is swapped, so only the write itself runs
        // under the given user. The password is cleared on request because a chart without one
        // opens editable whoever saved it.
        YChartDocData data;
        MakeFixtureChart(data);
        if (!password) data.info.password.Clear();
        data.info.cloth.fabricColorIndex = YStitch_ClothInfo::kCustomFabric; // keeps its colour
        // Sets both ids, the creator's and the last saver's. With a password such a chart opens
        // locked, without one it stays editable.
        if (user == NoUser) data.info.cloth.creatorId = data.info.cloth.lastSaverId = 0;
        YStitch_SetLoginNameSource(user);
        int code = 0;
        std::uint32_t error = 0;
        ASSERT_TRUE(YChartDoc_Write(PathStr(name), data, code, error)) << code;
        // The open that follows must run as FixedUser. With the writer's source still in place,
        // the reader would judge the chart by the very user who saved it.
        YStitch_SetLoginNameSource(FixedUser);
    }
    bool MenuEnabled(std::uint16_t id) { return Win().MenuBar().IsItemEnabled(id); }
    std::u16string Title() {
        YStr title;
        Win().GetText(title);
        return WideOf(title);
    }
    // The title is the program's name, the full path and the mark if asked for. It suits only a
    // window with a chart: once the chart is closed the title is the bare "Tandrel".
    std::u16string Expected(const std::string& name, bool readOnlyMark) {
        return u"Tandrel : " + WideOf(PathStr(name)) + (readOnlyMark ? u" (readonly)" : u"");
    }
};

// Each row gives the conditions under which the file is written and the two flags expected from
// them. A lock needs a password together with a saver who isn't the current user; it also sets
// readOnly. A read-only file sets readOnly alone.
TEST_F(DocOpenTest, TheFixtureOpensInEachStateWithItsTitleLockAndCommands) {
    const struct {
        const char* what;
        YStitch_LoginNameSource saver;
        bool password, readOnlyFile;
        bool locked, readOnly;
    } cases[] = {
        {"saved by this user", FixedUser, true, false, false, false},
        {"saved by another user", OtherUser, true, false, true, true},
        {"ids 0", NoUser, true, false, true, true},
        {"ids 0 without password", NoUser, false, false, false, false},
        {"another user without password", OtherUser, false, false, false, false},
        {"read-only file", FixedUser, true, true, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Numbered names, chart1.qxe to chart6.qxe, give each case its own path, so finding it at
        // entry 1 of the recent files shows that the latest open went to the front.
        const std::string name = "chart" + std::to_string(++n) + ".qxe";
        WriteFixture(name, c.saver, c.password);
        // Taken away only after the write, which needs the permission itself.
        if (c.readOnlyFile) fs::permissions(Path(name), fs::perms::owner_read);
        ASSERT_TRUE(Win().LoadChart(PathStr(name))) << c.what;
        YMyWin& win = Win();
        EXPECT_EQ(win.lockedEditing, c.locked) << c.what;
        EXPECT_EQ(win.readOnly, c.readOnly) << c.what;
        EXPECT_TRUE(win.hasChart) << c.what;
        // The mark depends on the lock or the file. The password-free charts of other users
        // therefore have a plain title, while this user's read-only file has a marked one.
        EXPECT_EQ(Title(), Expected(name, c.locked || c.readOnlyFile)) << c.what;
        EXPECT_STREQ(win.chartPath.CStr(), Path(name).string().c_str()) << c.what;
        EXPECT_STREQ(win.fileHist.Entry(1).CStr(), Path(name).string().c_str()) << c.what;
        // The lock and the read-only state differ in Save As: a read-only file disables Save and
        // editing but still allows a copy under another name, whereas a lock disables all three
        // and enables only the unlock command.
        EXPECT_EQ(MenuEnabled(103), !c.locked && !c.readOnly) << c.what << ": Save";
        EXPECT_EQ(MenuEnabled(104), !c.locked) << c.what << ": Save As";
        EXPECT_EQ(MenuEnabled(203), !c.locked && !c.readOnly) << c.what << ": edit";
        EXPECT_EQ(MenuEnabled(605), c.locked) << c.what << ": unlock";
    }
    // The folder is stored with a closing slash, which dir_ lacks.
    EXPECT_EQ(Setting("QXE_LastLoadedDir"), dir_.string() + "/");
}

// After every change of state and every save the title is marked exactly while
// the chart is locked or its file is read-only on the disk.
TEST_F(DocOpenTest, TheTitleIsMarkedWhileTheChartIsLockedOrItsFileReadOnly) {
    // What a step does before its command is sent. The last action isn't a command of its own: it
    // changes the file's permission and then sends Save.
    enum Action { kUnlock, kSetup, kSave, kSaveAs, kFileReadOnly };
    struct Step {
        Action action;
        bool mark;
        std::size_t windows; // dialogs and message boxes the command shows
    };
    // The steps of a row build on one another. In the second row unlocking leaves the mark, since
    // the file is still read-only; Save fails with one box and leaves it too; only Save As, which
    // moves the chart to a writable file, removes it. In the last row Save shows nothing, as the
    // command is disabled for a chart opened read-only.
    const struct {
        const char* what;
        YStitch_LoginNameSource saver;
        bool readOnlyFile;
        bool markAtOpen;
        std::vector<Step> steps;
    } cases[] = {
        {"locked, writable file",
         OtherUser,
         false,
         true,
         {{kUnlock, false, 2}, {kSave, false, 0}, {kSetup, false, 1}, {kSave, false, 0}}},
        {"locked, read-only file",
         OtherUser,
         true,
         true,
         {{kUnlock, true, 2}, {kSave, true, 1}, {kSetup, true, 1}, {kSaveAs, false, 0}}},
        {"editable, its file made read-only",
         FixedUser,
         false,
         false,
         {{kSetup, false, 1}, {kFileReadOnly, true, 1}}},
        {"read-only file", FixedUser, true, true, {{kSave, true, 0}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Not const, because Save As gives the chart a new path and the later title checks must
        // expect that one.
        std::string name = "title" + std::to_string(++n) + ".qxe";
        WriteFixture(name, c.saver);
        if (c.readOnlyFile) fs::permissions(Path(name), fs::perms::owner_read);
        ASSERT_TRUE(Win().LoadChart(PathStr(name)));
        EXPECT_EQ(Title(), Expected(name, c.markAtOpen)) << "opened";
        for (const Step& step : c.steps) {
            // Holds answers for the password dialogs only. Unlocking is expected to show two
            // windows, so one more appears beyond the scripted dialog and is counted through
            // script.seen.
            std::vector<desktest::DeskScript::Step> answers;
            // Save is the default, used by kSave and by kFileReadOnly, which leave the id alone.
            int id = 103; // Save
            switch (step.action) {
            case kUnlock:
                id = 605;
                // This has to be the fixture chart's password, or the chart would stay locked and
                // the check of lockedEditing below would fail.
                answers.push_back(desktest::OnDialog<YDlg_ImagePWD>(
                    [](YDlg_ImagePWD& d) { d.edit.SetText(Wide(u"秘密pw"), true); }));
                break;
            case kSetup:
                id = 604;
                // Gives the chart a new password, which is looked up in the chart's information
                // after the command. The file isn't written here, so the title mark must stay as
                // it was.
                answers.push_back(desktest::OnDialog<YDlg_ImagePWD>(
                    [](YDlg_ImagePWD& d) { d.edit.SetText(Str("rose"), true); }));
                break;
            case kSaveAs:
                id = 104;
                name = "elsewhere" + std::to_string(n) + ".qxe";
                // The choice is queued before the command runs, because the file dialog takes it
                // from there. That dialog isn't among the script's windows, hence the count of 0
                // for Save As.
                yplat::headless::PushFileDialogChoice(Path(name).string());
                break;
            case kFileReadOnly:
                // The file changes under a chart that was opened as editable, so the window learns
                // of it only from the Save sent below: one box, and the mark appears.
                fs::permissions(Path(name), fs::perms::owner_read);
                break;
            case kSave:
                break;
            }
            desktest::DeskScript& script = desktest::DeskScript::Get();
            // The script must be running before the command and may stop only after Pump, so that
            // windows opened from queued messages are answered and counted as well.
            script.Start(std::move(answers));
            Win().DoCommand(id);
            Pump();
            script.Stop();
            EXPECT_EQ(Title(), Expected(name, step.mark)) << "after command " << id;
            EXPECT_EQ(script.seen.size(), step.windows) << "after command " << id;
            if (step.action == kUnlock) {
                EXPECT_FALSE(Win().lockedEditing);
            }
            if (step.action == kSetup) {
                EXPECT_STREQ(Win().stitch.chartInfo.password.CStr(), "rose");
            }
        }
    }
}

// Opens the fixture and compares the window with a second record from the same maker, partly field
// by field and partly with the literal values of that chart.
TEST_F(DocOpenTest, TheWindowTakesEveryPartOfTheRecord) {
    WriteFixture("fixture.qxe", FixedUser);
    ASSERT_TRUE(Win().LoadChart(PathStr("fixture.qxe")));
    YMyWin& win = Win();
    // Built afresh and never passed through a file, so a value lost in writing or reading shows up
    // as a difference.
    YChartDocData data;
    MakeFixtureChart(data);
    YStitch& view = win.stitch;
    EXPECT_EQ(Text(view.chartInfo.title), Text(data.info.title));
    EXPECT_EQ(Text(view.chartInfo.password), Text(data.info.password));
    EXPECT_EQ(view.chartInfo.cloth.paletteCode, 3);
    EXPECT_EQ(view.halfDropMode, 1);
    EXPECT_EQ(view.halfDropParity, 1);
    EXPECT_EQ(view.background[0], 0xE0F0F8u);
    ASSERT_EQ(win.colorList.Count(), 2);
    // One past the two rows read, so a colour added next won't repeat a number in use.
    EXPECT_EQ(win.nextColorNumber, 3);
    const YLBItem_Col* red = win.colorList.GetItem(1);
    // Colours hold red in the lowest byte: 0x0000E0 is the red row, and 0xE00000, looked up in the
    // mark table below, is a different colour.
    EXPECT_EQ(red->color, 0x0000E0u);
    EXPECT_EQ(Text(red->name), "321 Red");
    EXPECT_EQ(red->symbol.code, static_cast<std::uint32_t>('A'));
    // Filled in by FindColor; they start at 0 so that none of the expected values 2, 3, 7 and -2
    // can be there beforehand.
    int entry = 0, kind = 0, value1 = 0, value2 = 0;
    ASSERT_TRUE(view.markTable.FindColor(0xE00000, entry, kind, value1, value2));
    EXPECT_EQ(entry, 2);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(value1, 7);
    EXPECT_EQ(value2, -2);
    for (int p = 0; p < YADIB::kPlaneCount; ++p)
        EXPECT_EQ(PlaneBytes(view.GetEditImage()->Plane(p)), PlaneBytes(data.planes.Plane(p))) << p;
    EXPECT_EQ(view.GetShapeSet()->Count(), 2);
    EXPECT_EQ(WideOf(win.commentEdit.GetCaption()), u"日本語のコメント");
    // Filling the comment from the document mustn't count as an edit, since a modified comment
    // alone is enough to bring up the save prompt.
    EXPECT_FALSE(win.commentEdit.IsModified());
    // The same holds for the chart: reading it, with the recount of its stitches, leaves it
    // unmodified.
    EXPECT_FALSE(view.viewOptions & YDBase::kViewModified);
    EXPECT_EQ(view.stitchTotal, 8) << "recounted: six cells and two lines";
}

// Writes the opened chart to a second file and compares the two files through the codec, so
// whatever the window drops or alters on the way shows as a difference.
TEST_F(DocOpenTest, SavingAnOpenedChartGivesBackItsRecord) {
    WriteFixture("fixture.qxe", FixedUser, false);
    ASSERT_TRUE(Win().LoadChart(PathStr("fixture.qxe")));
    // Redirects the save, so fixture.qxe stays on the disk as the record to compare with.
    Win().chartPath = PathStr("again.qxe");
    ASSERT_TRUE(Win().SaveChart());
    YChartDocData first, second;
    YStr errors;
    int code = 0;
    ASSERT_EQ(YChartDoc_Read(PathStr("fixture.qxe"), first, errors, code), YChartDocRead::kRead);
    ASSERT_EQ(YChartDoc_Read(PathStr("again.qxe"), second, errors, code), YChartDocRead::kRead);
    EXPECT_EQ(second.info.cloth.stitchTotal, 8) << "recounted before the write";
    // The total is the one field allowed to differ, because the window counts it anew. It is made
    // equal here so that the comparison covers all the rest.
    first.info.cloth.stitchTotal = second.info.cloth.stitchTotal;
    ExpectSameChart(first, second);
}

// Neither file gets as far as being read as a chart, so the chart shown stays. A document that
// proves broken or too new while it is read closes it instead.
TEST_F(DocOpenTest, AMissingOrForeignFileIsNamedAndTheChartKept) {
    MakeChart(3, 3);
    // Only a marker: no such file is written, and the path has to be the same after each failed
    // open.
    Win().chartPath = PathStr("current.qxe");
    // The stream is a temporary that closes at the end of the statement, so the text is on the
    // disk before the file is opened.
    std::ofstream(Path("notes.txt")) << "plain text, no pack";
    const struct {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"missing.qxe", u"The file doesn't exist.\nPlease check the file name.\nFile name:[" +
                            WideOf(PathStr("missing.qxe")) + u"]"},
        {"notes.txt", u"The file isn't a file of Tandrel.("},
    };
    for (const auto& c : cases) {
        bool read = true;
        const auto boxes = Answering({1}, [&] { read = Win().LoadChart(PathStr(c.name)); });
        EXPECT_FALSE(read);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].boxKind, 1024u);
        EXPECT_EQ(boxes[0].header, u"Open File");
        // Only the beginning is compared, since the second text breaks off at its bracket and what
        // follows isn't fixed here.
        EXPECT_EQ(boxes[0].text.substr(0, c.text.size()), c.text) << c.name;
        EXPECT_TRUE(Win().hasChart) << c.name;
        EXPECT_STREQ(Win().chartPath.CStr(), Path("current.qxe").string().c_str());
    }
    // Expected although neither open succeeded: the folder of a path that failed is remembered
    // too.
    EXPECT_EQ(Setting("QXE_LastLoadedDir"), dir_.string() + "/");
}

// A path the system takes no file under: the whole path of 4,096 bytes or
// more, or one name of more than 255. Whichever way it comes in, the user is
// told, the chart shown stays and nothing is written.
TEST_F(DocOpenTest, APathTooLongForTheSystemIsNamedSoByEveryRoute) {
    // Builds a path of exactly the given length whose names stay within 255 bytes, so that only
    // the whole length can be at fault. For 4095 the loop adds 20 folders of 201 bytes, 4020 in
    // all, and the last name takes a slash and 74 letters.
    const auto pathOf = [](size_t length) {
        std::string path;
        while (path.size() + 201 < length)
            path += "/" + std::string(200, 'd');
        return path + "/" + std::string(length - path.size() - 1, 'x');
    };
    const std::u16string tooLong = u"The file name is too long.\nFile name:[";
    const std::u16string missing = u"The file doesn't exist.";
    // The first two rows stand on either side of the limit: 4095 bytes are still looked up and
    // found missing, 4096 are refused. In the last row the path is short, but its one name has 256
    // letters and ".qxe", 260 bytes.
    const struct {
        std::string path;
        const std::u16string& text;
    } cases[] = {
        {pathOf(4095), missing},
        {pathOf(4096), tooLong},
        {pathOf(4097), tooLong},
        {pathOf(10000), tooLong},
        {"/tmp/" + std::string(256, 'n') + ".qxe", tooLong},
    };
    // Each route takes the path as plain bytes and brings it to the window in its own form. The
    // drop gets a closing line break, as its list holds one path a line.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> routes = {
        {"open", [&](const std::string& path) { Win().LoadChart(Str(path)); }},
        {"drop", [&](const std::string& path) { Win().OpenDocuments(Str(path + "\n"), 1, 1); }},
        {"command line",
         [&](const std::string& path) {
             // Widens byte by byte, which is right only because these paths are pure ASCII.
             const std::u16string wide(path.begin(), path.end());
             const char16_t* words[] = {u"tandrel", wide.c_str()};
             Win().OpenCommandLineFile(YCmdLine(2, words));
         }},
        {"recent file",
         [&](const std::string& path) {
             // Adding the path makes it the first recent file, the one that the command kFirstId
             // opens.
             Win().fileHist.Add(Str(path));
             Win().DoCommand(YFileHist::kFirstId);
         }},
    };
    MakeChart(3, 3);
    Win().chartPath = PathStr("current.qxe");
    for (const auto& route : routes)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(route.first) + " " + std::to_string(c.path.size()));
            const auto boxes = Answering({1}, [&] { route.second(c.path); });
            // Exactly one box: the refusal, with no save prompt before it, as the chart made above
            // has no changes.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].header, u"Open File");
            EXPECT_EQ(boxes[0].text.substr(0, c.text.size()), c.text);
            EXPECT_TRUE(Win().hasChart);
            EXPECT_STREQ(Win().chartPath.CStr(), Path("current.qxe").string().c_str());
        }
    // Looked at after all routes and lengths: current.qxe was only ever a name, so the test's
    // folder must still be empty.
    EXPECT_TRUE(Files().empty());
}

// A chart of the size shown is read into the kept copy's memory, and the
// planes shown before become the kept copy, level with the new planes: an
// open needs no new planes. A failed open leaves both where they were.
TEST_F(DocOpenTest, AChartOfTheShownSizeTakesNoNewPlanes) {
    WriteFixture("chart.qxe", FixedUser, false);
    ASSERT_TRUE(Win().LoadChart(PathStr("chart.qxe")));
    YStitch& view = Win().stitch;
    // Collects the addresses of the planes' samples, with null for a plane that isn't there. Equal
    // addresses show that memory was taken over and not copied, which a comparison of the contents
    // couldn't tell.
    const auto memory = [](const YADIB& planes) {
        std::vector<const std::uint8_t*> bits;
        for (int p = 0; p < YADIB::kPlaneCount; ++p)
            bits.push_back(planes.Plane(p) ? planes.Plane(p)->Bits() : nullptr);
        return bits;
    };
    // The counterpart to memory: compares the contents of the kept copy and the shown planes,
    // wherever they lie.
    const auto level = [&] {
        for (int p = 0; p < YADIB::kPlaneCount; ++p)
            EXPECT_EQ(PlaneBytes(view.planeCopy.Plane(p)),
                      PlaneBytes(view.GetEditImage()->Plane(p)))
                << p;
    };
    // Taken after a first open, when both sets of planes exist in the chart's size. The second
    // open must exchange the two lists of addresses.
    const std::vector<const std::uint8_t*> shown = memory(*view.GetEditImage());
    const std::vector<const std::uint8_t*> kept = memory(view.planeCopy);
    ASSERT_TRUE(Win().LoadChart(PathStr("chart.qxe")));
    EXPECT_EQ(memory(*view.GetEditImage()), kept);
    EXPECT_EQ(memory(view.planeCopy), shown);
    EXPECT_TRUE(view.UndoCopyCurrent());
    level();
    // The failed open has to leave the exchange as it was: the addresses are compared with those
    // after the second open, not with the first.
    EXPECT_EQ(Answering({1}, [&] { Win().LoadChart(PathStr("missing.qxe")); }).size(), 1u);
    EXPECT_EQ(memory(*view.GetEditImage()), kept);
    EXPECT_EQ(memory(view.planeCopy), shown);
    // The copy is refreshed before its contents are compared, so after the failed open only its
    // place in memory is checked directly.
    view.RefreshUndoCopy();
    level();
}

TEST_F(DocOpenTest, ABrokenDocumentIsReportedAndClosesTheChart) {
    // The information ends after the strings: no fabric record.
    Builder inf;
    // Two numbers of 4 bytes and 44 zero bytes make the 52 bytes that come before the strings.
    inf.U32(0x12200).U32(0x12208).Raw(Bytes(44, 0));
    // Five lengths of 0, that is five empty strings. The block ends right after them, where the
    // fabric record would begin.
    for (int i = 0; i < 5; ++i)
        inf.I32(0);
    const Bytes pack = MakePack(kChartDocType, {{0, 0, 0, "INF", inf.bytes}});
    WriteFile(Path("broken.qxe"), pack);
    MakeChart(3, 3);
    Win().chartPath = PathStr("current.qxe");
    bool read = true;
    // Two answers for two boxes: first the reader's own message about the absent block, then the
    // window's report with the collected errors.
    const auto boxes = Answering({1, 1}, [&] { read = Win().LoadChart(PathStr("broken.qxe")); });
    EXPECT_FALSE(read);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, u"The FB2 block doesn't exist.");
    EXPECT_EQ(boxes[0].header, u"Open File");
    EXPECT_EQ(boxes[1].text, u"The file seems to be broken.\nNo FB2 Block.\n");
    // Unlike a missing or foreign file, this one was accepted as a chart document and failed while
    // being read, so the earlier chart is gone and its path is emptied.
    EXPECT_FALSE(Win().hasChart) << "closed";
    EXPECT_EQ(Win().chartPath.Count(), 0);
    EXPECT_EQ(Title(), u"Tandrel");
}

TEST_F(DocOpenTest, ANewerDocumentIsRefusedWithoutTheBrokenFileLine) {
    WriteFixture("fixture.qxe", FixedUser);
    std::string type;
    std::vector<PackEntry> entries;
    ASSERT_TRUE(ReadPack(ReadFile(Path("fixture.qxe")), type, entries));
    for (PackEntry& e : entries) {
        e.flags = 0; // stored as read back, expanded
        e.unpacked = 0;
        // The version is stored lowest byte first, so its second byte is the 0x23 of 0x12300, and
        // changing that one byte makes the document too new.
        if (e.name == "INF") e.data[1] = 0x23; // format version 0x12300
    }
    WriteFile(Path("newer.qxe"), MakePack(type, entries));
    MakeChart(3, 3);
    const auto boxes = Answering({1}, [&] { EXPECT_FALSE(Win().LoadChart(PathStr("newer.qxe"))); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"I'm sorry but this file was created with newer version of "
                             u"Tandrel.\nPlease use the latest version of Tandrel to read the "
                             u"file.\nThank you.\n");
    // The refusal shows a single box, but the chart shown before is closed as for a broken
    // document.
    EXPECT_FALSE(Win().hasChart);
}

// The fixture as a document of format 0x10600: no cloth-name string.
TEST_F(DocOpenTest, AnOlderDocumentIsConvertedAndItsSaveKeepsTheOldFileByVersion) {
    WriteFixture("fixture.qxe", FixedUser, false);
    std::string type;
    std::vector<PackEntry> entries;
    ASSERT_TRUE(ReadPack(ReadFile(Path("fixture.qxe")), type, entries));
    for (PackEntry& e : entries) {
        e.flags = 0;
        e.unpacked = 0;
        if (e.name != "INF") continue;
        // Lowest byte first: 00 06 01 reads as 0x10600. The fourth byte is 0 already.
        e.data[0] = 0x00;
        e.data[1] = 0x06;
        e.data[2] = 0x01; // 0x10600
        std::size_t at = 52;
        // Steps over the four strings before the cloth name. Each is a length of 4 bytes and then
        // its text, so a string of 6 bytes moves the position on by 10.
        for (int i = 0; i < 4; ++i)
            at += 4 + static_cast<std::size_t>(GetLe(e.data, at, 4));
        const std::size_t cloth = 4 + static_cast<std::size_t>(GetLe(e.data, at, 4));
        // The length goes together with the text. An emptied string would leave its 4 bytes
        // behind, and a reader of the old format would take them for the start of the next field.
        e.data.erase(e.data.begin() + static_cast<long>(at),
                     e.data.begin() + static_cast<long>(at + cloth));
    }
    WriteFile(Path("old.qxe"), MakePack(type, entries));
    const Bytes before = ReadFile(Path("old.qxe"));
    ASSERT_TRUE(Win().LoadChart(PathStr("old.qxe")));
    YStitch& view = Win().stitch;
    // Reading keeps the document's own version in memory; it becomes the current one only with the
    // save below.
    EXPECT_EQ(view.chartInfo.formatVersion, 0x10600u);
    EXPECT_EQ(view.chartInfo.cloth.paletteVersion, YMyWin::kConvertedPaletteVersion);
    EXPECT_EQ(view.chartInfo.clothName.Count(), 0);
    EXPECT_EQ(Win().colorList.Count(), 2);
    EXPECT_FALSE(Win().lockedEditing);
    ASSERT_TRUE(Win().SaveChart());
    // The first save over an older document leaves two copies of it, one named after its version
    // and the usual .bak, and both must equal the file as it was before.
    EXPECT_EQ(ReadFile(Path("old.qxe.bak_10600")), before);
    EXPECT_EQ(ReadFile(Path("old.qxe.bak")), before);
    EXPECT_EQ(view.chartInfo.formatVersion, YStitch_ChartInfo::kFormatVersion);
}

TEST_F(DocOpenTest, ACommandLineFileIsOpenedAfterThePrompt) {
    WriteFixture("fixture.qxe", FixedUser);
    MakeChart(3, 3);
    Win().chartPath = PathStr("current.qxe");
    // Marks the chart as changed; without this there would be no prompt to answer.
    Win().stitch.RefreshView(true);
    const std::u16string path = Path("fixture.qxe").u16string();
    // The option comes before the path, so the window has to pass over it to find the file.
    const char16_t* words[] = {u"tandrel", u"-Leng", path.c_str()};
    const YCmdLine line(3, words);
    // 4 is the prompt's No: the changes are dropped and the file is opened.
    const auto boxes = Answering({4}, [&] { EXPECT_TRUE(Win().OpenCommandLineFile(line)); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"This file has been changed.\nDo you save this file?");
    EXPECT_STREQ(Win().chartPath.CStr(), Path("fixture.qxe").string().c_str());
}

// The working folder for the life of the object.
class InFolder {
public:
    // The old folder is noted before the change. The working folder belongs to the whole process,
    // so it has to be put back for whatever runs afterwards.
    explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(before_); }

private:
    fs::path before_;
};

// A null pointer can't be made into a std::string, so it is turned into the empty text first.
std::string Text(const YStr& s) {
    return s.CStr() ? s.CStr() : "";
}

std::string RecentFileSetting(const char* key) {
    YStr value;
    YProfile_GetString(Str("[FileHist]"), Str(key), value, Str("<none>"));
    return Text(value);
}

// A chart named from the folder the program was started in is remembered from
// the root: a later start in another folder with a chart of that name opens
// the one that was opened.
TEST_F(DocOpenTest, ACommandLineFileNamedFromItsFolderIsRememberedFromTheRoot) {
    for (const char* folder : {"first/charts", "second/charts"})
        fs::create_directories(Path(folder));
    WriteFixture("first/charts/clip.qxe", FixedUser);
    WriteFixture("second/charts/clip.qxe", FixedUser);
    const std::string opened = Path("first/charts/clip.qxe").string();
    {
        // Lives only in this block, so the program "started" in first has left that folder before
        // second is entered.
        InFolder in(Path("first"));
        const char16_t* words[] = {u"tandrel", u"-Leng", u"charts/clip.qxe"};
        EXPECT_TRUE(Win().OpenCommandLineFile(YCmdLine(3, words)));
    }
    EXPECT_EQ(Text(Win().chartPath), opened);
    EXPECT_EQ(RecentFileSetting("File_01"), opened);
    EXPECT_EQ(Setting("QXE_LastLoadedDir"), Path("first/charts/").string());
    // With the chart closed its path is gone, so the last check can hold only if the recent-file
    // command opened the file again.
    Win().CloseChart();

    InFolder in(Path("second"));
    // Stands for the history of a later start: it knows nothing but what Load takes from the
    // stored settings.
    YFileHist later(5, nullptr);
    later.Load();
    EXPECT_EQ(Text(later.Entry(1)), opened);
    // Run from second, where a remembered "charts/clip.qxe" would find the other chart of the same
    // name.
    Win().DoCommand(YFileHist::kFirstId);
    EXPECT_EQ(Text(Win().chartPath), opened) << "File > 1 opened another chart";
}

TEST_F(DocOpenTest, OfSeveralPathsOnlyTheFirstNotEmptyIsOpened) {
    WriteFixture("first.qxe", FixedUser);
    WriteFixture("second.qxe", FixedUser);
    // The leading line break makes the first path empty; it has to be skipped and not taken as the
    // file to open.
    const YStr list =
        Str("\n" + Path("first.qxe").string() + "\n" + Path("second.qxe").string() + "\n");
    EXPECT_TRUE(Win().OpenDocuments(list, 1, 1));
    EXPECT_STREQ(Win().chartPath.CStr(), Path("first.qxe").string().c_str());
    EXPECT_STREQ(Win().fileHist.Entry(2).CStr(), "") << "the second was not opened";
    // The return value says that the request was taken up, not that a chart was read: it is true
    // for a missing file as well.
    const auto boxes = Answering({1}, [&] {
        EXPECT_TRUE(Win().OpenDocuments(PathStr("missing.qxe"), 1, 0))
            << "whatever the reader gave";
    });
    EXPECT_EQ(boxes.size(), 1u);
}

} // namespace
