// The main window's creation: the steps in order with their splash progress,
// the windows and their places, and the failures that end start-up.
#include "mywin_create_fixture.h"

#include "app/ymyapp.h"
#include "app/ymywin_menus.h"
#include "controls/yheader.h"
#include "frames/ysplash.h"
#include "platform/winlibs.h"
#include "ytest_paths.h"

namespace mywintest {
namespace {

TEST_F(CreateTest, ProgressRunsFrom10To100InOrder) {
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    // The whole list is compared, so a step that is missing, repeated or out of order fails the
    // test.
    EXPECT_EQ(win->progress, (std::vector<int>{10, 20, 40, 50, 60, 70, 80, 100}));
    EXPECT_TRUE(SeenBoxes().empty());
    EXPECT_EQ(YWinApp_ExitCode(), 0);
}

TEST_F(CreateTest, CreationEndsInTheNoDocumentState) {
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(win->hasChart);
    EXPECT_TRUE(win->lockedEditing);
    EXPECT_FALSE(win->palette.IsEnabled());
    // Tab 1 is the cross-stitch tab. Its palette and option tabs are therefore visible, while the
    // controls of the other two tabs exist but stay hidden.
    EXPECT_EQ(win->stitchTabs.CurrentPage(), 1);
    EXPECT_TRUE(win->drawPalette.IsVisible());
    EXPECT_TRUE(win->optionTabs.IsVisible());
    EXPECT_FALSE(win->backStitchPalette.IsVisible());
    EXPECT_FALSE(win->backStitchTabs.IsVisible());
    EXPECT_FALSE(win->commentEdit.IsVisible());
    EXPECT_TRUE(win->commentEdit.WidgetState() & YWidget::kStateReadOnly);
    EXPECT_TRUE(win->stampOn);
    // Each stitch tab remembers a tool of its own, and without a chart both begin with Drag.
    EXPECT_EQ(win->drawTool, YMyWin::kCmdDrag);
    EXPECT_EQ(win->backStitchTool, YMyWin::kCmdDrag);
    // The document commands are off; New, Open and Import stay on.
    YMenu& menu = win->MenuBar();
    for (std::uint16_t id : {103, 104, 106, 109, 203, 204, 205, 601, 602, 604, 605})
        EXPECT_FALSE(menu.IsItemEnabled(id)) << id;
    for (std::uint16_t id : {101, 102, 105, 107, 22001, 981, 990, 22002})
        EXPECT_TRUE(menu.IsItemEnabled(id)) << id;
    // The view: the hand of Drag (the no-document tool), grid, clipboard format and
    // the context menus.
    EXPECT_EQ(win->stitch.tool, YDBase::kToolHand);
    EXPECT_TRUE(win->stitch.viewOptions & YDBase::kViewGrid);
    EXPECT_TRUE(win->stitch.viewOptions & YDBase::kViewClipboard);
    EXPECT_TRUE(win->stitch.viewOptions & YDBase::kViewReportMouse);
    EXPECT_EQ(win->stitch.RulerMode(), 2);
    EXPECT_EQ(Std(win->stitch.clipboardName), "VIRUV_CF_5004");
    // The view keeps popup numbers in two pairs, 1 and 2 for contextPopup and 3 and 4 for
    // linePopup, so the two must not be mixed up when a menu is added.
    EXPECT_EQ(win->stitch.contextPopup[0], 1);
    EXPECT_EQ(win->stitch.contextPopup[1], 2);
    EXPECT_EQ(win->stitch.linePopup[0], 3);
    EXPECT_EQ(win->stitch.linePopup[1], 4);
    EXPECT_DOUBLE_EQ(win->stitch.unitScale, 0.01);
    // The print body points at the window's own view and palette and holds no copies, so it may be
    // used only as long as the window lives.
    EXPECT_EQ(win->printBody.view, &win->stitch);
    EXPECT_EQ(win->printBody.palette, &win->palette);
    // The tools and the lists.
    int state = 0;
    // ButtonState returns whether it could answer and puts the state in its second argument, so
    // both are checked. A missing button would otherwise pass with the old value of state.
    EXPECT_TRUE(win->drawPalette.ButtonState(YMyWin::kCmdDrag, &state) && state == 1);
    // With no saved zoom the window starts at factor 4, whose command is 803.
    EXPECT_TRUE(win->mainToolBar.ButtonState(803, &state) && state == 1);
    EXPECT_TRUE(win->mainToolBar.ButtonState(306, &state) && state == 1);
    EXPECT_TRUE(win->mainToolBar.ButtonState(307, &state) && state == 1);
    EXPECT_TRUE(win->stitchTypes.ButtonState(650, &state) && state == 1);
    EXPECT_EQ(win->lineStyles.Count(), 3);
    EXPECT_EQ(win->brushTypes.Count(), 19);
    EXPECT_EQ(win->backStitchTypes.Count(), 21);
    int current = 0;
    EXPECT_TRUE(win->brushTypes.GetCurSel(&current));
    EXPECT_EQ(current, 2);
    EXPECT_GT(win->stitch.textures.Width(), 0) << "the real view's textures";
    EXPECT_EQ(win->colorList.ColumnCount(), 5);
    EXPECT_EQ(Std(win->TitleText(false)), "Tandrel");
}

TEST_F(CreateTest, SavedSettingsChooseTheZoomRealBeadsAndCentreMark) {
    // The settings are written before Open because creation reads them. Each value differs from
    // what the window takes without it: zoom 10 in place of 4, for instance.
    SetDefault("NormalView_Mag", "10");
    SetDefault("Real_Beads", "1");
    SetDefault("CenterMark", "0");
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->zoom, 10);
    int state = 0;
    EXPECT_TRUE(win->mainToolBar.ButtonState(806, &state) && state == 1);
    // The default zoom's button must be up as well, or two zooms would look chosen at once.
    EXPECT_TRUE(win->mainToolBar.ButtonState(803, &state) && state == 0);
    EXPECT_EQ(win->MenuBar().GetItemState(YMenu::kStateRadio, 806), 1);
    EXPECT_TRUE(win->stitch.viewFlags & YStitch::kRealBeads);
    EXPECT_FALSE(win->stitch.paint & YDBase::kPaintCentreMark);
    EXPECT_EQ(win->MenuBar().GetItemState(YMenu::kStateCheck, 310), 0);
}

TEST_F(CreateTest, ReadNormalViewMagTakesOnlyTheTableZooms) {
    struct Case {
        const char* saved; // null: no key
        int zoom;
        int command;
    } cases[] = {{"14", 14, 807}, {"1", 1, 801}, {"6", 6, 804},    {"3", 4, 803},
                 {"0", 4, 803},   {"x", 4, 803}, {nullptr, 4, 803}};
    for (const Case& c : cases) {
        YIniFile ini;
        ini.OpenAppIni();
        ini.SetValue("[Default]", "NormalView_Mag", Str(c.saved ? c.saved : ""));
        ini.Save();
        // The null case first saves an empty value like the others and then deletes the file, so
        // the reader finds no settings file at all.
        if (!c.saved) {
            std::filesystem::remove(Std(ini.Path()));
        }
        int command = 0;
        EXPECT_EQ(YMyWin::ReadNormalViewMag(&command), c.zoom) << (c.saved ? c.saved : "none");
        EXPECT_EQ(command, c.command) << (c.saved ? c.saved : "none");
    }
}

// Zoom 14 is accepted from the settings, but its command is 807, which is not among the six
// checked here. None of them may be marked, not even the default 803.
TEST_F(CreateTest, SavedZoom14PressesNothing) {
    SetDefault("NormalView_Mag", "14");
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->zoom, 14);
    for (std::uint16_t id : {801, 802, 803, 804, 805, 806}) {
        // The state starts at -1, a value that is neither up nor pressed, so the check also fails
        // if ButtonState leaves it unwritten.
        int state = -1;
        EXPECT_TRUE(win->mainToolBar.ButtonState(id, &state) && state == 0) << id;
        EXPECT_EQ(win->MenuBar().GetItemState(YMenu::kStateRadio, id), 0) << id;
    }
}

// ---- Failures: each ends start-up, so each language runs in an application of its own --------

struct Language {
    // Open gets ui, while japanese chooses the expected texts, so the two must name the same
    // language.
    int ui;
    bool japanese;
};

YStr Lang(bool japanese, const char* english, const char16_t* jp) {
    return japanese ? datafiletest::Japanese(jp) : Str(english);
}

// Each test spoils one thing that start-up needs and gets the message box from OpenFailing. What
// all failures share is checked there: no window, one box, the failure exit code and no main frame
// left. The tests compare only the texts.
class CreateFailureTest : public CreateTest, public ::testing::WithParamInterface<Language> {
protected:
    bool Japanese() const { return GetParam().japanese; }
    // Opens the window, which fails after one message box; that box.
    SeenBox OpenFailing() {
        EXPECT_EQ(Open(GetParam().ui), nullptr);
        EXPECT_EQ(SeenBoxes().size(), 1u) << "no message follows the first";
        EXPECT_EQ(YWinApp_ExitCode(), kExitStartFailed);
        EXPECT_EQ(YWinApp_MainFrame(), nullptr);
        // The EXPECT lines above do not stop the function, so the list may be empty here. An empty
        // box is returned then, and the caller's text checks fail without reading past the end of
        // the list.
        return SeenBoxes().empty() ? SeenBox{} : SeenBoxes()[0];
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, CreateFailureTest,
                         ::testing::Values(Language{kUILanguageEnglish, false},
                                           Language{kUILanguageJapanese, true}),
                         [](const auto& info) {
                             return info.param.japanese ? "Japanese" : "English";
                         });

TEST_P(CreateFailureTest, AMissingDataFileIsToldOnce) {
    const fs::path folder = dir_ / "nodata";
    fs::create_directories(folder);
    // The new folder is empty, so the data file is missing while the folder itself exists.
    UseProgramFolder(folder.string() + "/");
    const SeenBox box = OpenFailing();
    // The expected English text is "YRT5004.DAT not found.", a line feed and the full path in
    // brackets. In Japanese two line feeds stand before the path, which gives the message an empty
    // line.
    YStr text = Str("YRT5004.DAT");
    text.AppendStr(Lang(Japanese(), " not found.\n[", u"ファイルがありません。\n\n["));
    text.SetText((folder.string() + "/YRT5004.DAT]").c_str(), true);
    EXPECT_TRUE(YStr::Equals(box.text, text)) << Std(box.text);
    EXPECT_TRUE(YStr::Equals(box.header, Lang(Japanese(), "Initialization", u"初期化処理")));
    EXPECT_EQ(box.kind, 1024u);
}

TEST_P(CreateFailureTest, ADataFileWithoutTextures) {
    // The data file can be read and has its palette, but the RIMG entry with the textures is
    // absent.
    UseDataFile({{"PALDEF_1", Entry("PALDEF_1")}});
    const std::string data = (dir_ / "program" / "YRT5004.DAT").string();
    const SeenBox box = OpenFailing();
    const std::string text = Std(box.text);
    YStr head = Lang(Japanese(), "Failed to read a system image data.",
                     u"イメージデータの読み込みに失敗しました。");
    head.SetText(
        ("\nRC=0\nData file name: [" + data + "]\nTemp file name: [" + temp_.string() + "/~")
            .c_str(),
        true);
    // The name of the temporary file changes from run to run, so the text is compared up to the
    // "~" that begins the name and again from ".tmp" on.
    EXPECT_EQ(text.rfind(Std(head), 0), 0u) << text;
    // The last 6 characters are those of ".tmp]" and the line feed.
    EXPECT_EQ(text.substr(text.size() - 6), ".tmp]\n") << text;
    EXPECT_TRUE(YStr::Equals(box.header, Lang(Japanese(), "Loading Data", u"データの読込")));
    EXPECT_EQ(box.kind, 1024u);
    // The failure must still clean up after itself: no file may stay behind in the temporary
    // folder.
    EXPECT_EQ(datafiletest::FileCount(temp_), 0) << "the temporary file is gone";
}

TEST_P(CreateFailureTest, ADataFileWithoutPalette1TellsTheLoadersMessage) {
    UseDataFile({{"RIMG", Entry("RIMG")}});
    // The expected text is fetched before the window opens, so the language has to be set here
    // already for the loader to give the message in the right one.
    YSetUILanguage(GetParam().ui);
    YStr text, header;
    ASSERT_TRUE(YPalette_FailureText(kYPaletteNotExtracted, text, header));
    const SeenBox box = OpenFailing();
    EXPECT_TRUE(YStr::Equals(box.text, text)) << Std(box.text);
    EXPECT_TRUE(YStr::Equals(box.header, header));
}

TEST_P(CreateFailureTest, ATemporaryFolderThatIsAFile) {
    // An ordinary file takes the place of the temporary folder, so no file can be created inside
    // it.
    const fs::path file = dir_ / "not-a-folder";
    datafiletest::WriteBytes(file, "x");
    UseTempFolder(file);
    const SeenBox box = OpenFailing();
    const std::string text = Std(box.text);
    // No data file is chosen in this test, so the message names the one in the test program's own
    // folder. Only this part of the text is searched for; what stands around it is left open.
    const std::string extra = "Data file name: [" + ytest::ProgramDir().string() +
                              "/YRT5004.DAT]\nTemp dir name: [" + file.string();
    EXPECT_NE(text.find(extra), std::string::npos) << text;
}

TEST_F(CreateTest, TexturesThatDoNotDecodeLeaveTheRealViewEmpty) {
    // The RIMG entry is present but holds no picture. Unlike a missing entry this does not end
    // start-up: the window opens without a message and only the textures stay empty.
    UseDataFile({{"RIMG", "not a picture"}, {"PALDEF_1", Entry("PALDEF_1")}});
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(SeenBoxes().empty());
    EXPECT_EQ(win->stitch.textures.Width(), 0);
    EXPECT_EQ(YWinApp_ExitCode(), 0);
    EXPECT_EQ(datafiletest::FileCount(temp_), 0);
}

TEST_F(CreateTest, TheSplashShowsTheLastProgress) {
    // The splash is opened before the window, as creation can report its progress only to a splash
    // that exists.
    YMyApp_OpenSplash();
    ASSERT_NE(YSplash_Get(), nullptr);
    EXPECT_EQ(YSplash_Get()->Progress(), 0);
    ASSERT_NE(Open(), nullptr);
    // The splash is still there when creation ends and shows 100. Closing it is a step of its own,
    // after which YSplash_Get returns null.
    EXPECT_EQ(YSplash_Get()->Progress(), 100);
    YSplash_Close();
    EXPECT_EQ(YSplash_Get(), nullptr);
}

TEST_F(CreateTest, TheAboutTextNamesTheLinkedLibrariesAndThePaletteSources) {
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    const std::string about = Std(win->AboutText());
    // A search with rfind from position 0 can match only at the start, so this checks that the
    // text begins with the program's name.
    EXPECT_EQ(about.rfind("Tandrel for Cross Stitch\n", 0), 0u) << about;
    EXPECT_NE(about.find("\n-\n"), std::string::npos);
    // Names and versions come from the linked libraries themselves, so updating a library does not
    // break the test.
    for (const yplat::LibraryVersion& library : yplat::LinkedLibraries())
        EXPECT_NE(about.find(library.name + " " + library.version), std::string::npos)
            << library.name;
    for (const char* credit :
         {"craft-color-codes by MakeBead", "CC BY 4.0", "hanya/CrossStitchTools",
          "adamaszczos/beadloo-assets", "CREDITS.txt"})
        EXPECT_NE(about.find(credit), std::string::npos) << credit;
    // No library the program does not use.
    for (const char* absent : {"IJG", "CxImage", "JasPer"})
        EXPECT_EQ(about.find(absent), std::string::npos) << absent;
}

TEST_F(CreateTest, TheColourListHasItsFiveColumns) {
    // One application can open both windows in turn here because creation succeeds and each window
    // is destroyed at the end of its pass. The failure tests cannot share an application like
    // this.
    for (const bool japanese : {false, true}) {
        StartWin* win = Open(japanese ? kUILanguageJapanese : kUILanguageEnglish);
        ASSERT_NE(win, nullptr);
        const struct {
            const char* caption;
            const char16_t* jpCaption;
            int width;
            int alignment; // 0 centred, 1 left, 2 right
            bool sorts;
        } columns[] = {{"#", u"#", 0, 2, false},
                       {"Col", u"色", 30, 1, true},
                       {"Mark", u"記号", 35, 0, false},
                       {"Code", u"色番号", 55, 2, true},
                       {"Ct", u"数", 55, 2, true}};
        YHeader* header = win->colorList.Header();
        ASSERT_NE(header, nullptr);
        // Columns are counted from 1, so n runs beside the table instead of serving as its index.
        int n = 1;
        for (const auto& c : columns) {
            const YHeaderItem* item = header->Column(n);
            ASSERT_NE(item, nullptr) << n;
            EXPECT_TRUE(YStr::Equals(item->caption, japanese ? datafiletest::Japanese(c.jpCaption)
                                                             : Str(c.caption)))
                << n;
            EXPECT_EQ(item->width, c.width) << n;
            EXPECT_EQ(item->alignment, c.alignment) << n;
            EXPECT_EQ(item->IsClickable(), c.sorts) << n;
            ++n;
        }
        // Sorted as text, 10 would come before 9, so the first column has to be compared as
        // numbers.
        EXPECT_EQ(win->colorList.SortKind(1), YListBox_Col::kSortNumber) << "numbers, not text";
        EXPECT_EQ(win->colorList.SortKind(2), YListBox_Col::kSortColour);
        // The menu is kept for an editable chart; the list has none without a chart.
        EXPECT_TRUE(YStr::Equals(win->colorMenuText, YMyWin_ColorListMenuText()));
        EXPECT_EQ(win->colorList.ContextMenuText().Count(), 0);
        // The window is destroyed and its pending messages are handled before the next language
        // opens a window of its own.
        YWinApp_DestroyWindow(win);
        Pump();
    }
}

TEST_F(CreateTest, CaptionsAndHintsInBothLanguages) {
    using datafiletest::Japanese;
    for (const bool japanese : {false, true}) {
        StartWin* win = Open(japanese ? kUILanguageJapanese : kUILanguageEnglish);
        ASSERT_NE(win, nullptr);
        auto text = [&](const char* english, const char16_t* jp) {
            return japanese ? Japanese(jp) : Str(english);
        };
        const struct {
            YTabWin* tabs;
            int index;
            const char* name;
            const char* caption;
            const char16_t* jpCaption;
        } tabs[] = {{&win->stitchTabs, 1, "CROSS", "Cross Stitch", u"クロスステッチ"},
                    {&win->stitchTabs, 2, "OTHER", "Other Stitch", u"その他ステッチ"},
                    {&win->stitchTabs, 3, "COMMENT", "Comment", u"コメント"},
                    {&win->paletteTabs, 1, "PALETTE", "Palette", u"パレット全体"},
                    {&win->paletteTabs, 2, "SELCOLLIST", "Selected", u"選択色一覧"}};
        for (const auto& t : tabs) {
            const YTabBar_ItemInf* tab = t.tabs->TabBar().Tab(t.index);
            ASSERT_NE(tab, nullptr) << t.name;
            // The name is an internal key and is the same in both languages; only the caption is
            // translated.
            EXPECT_EQ(Std(tab->name), t.name);
            EXPECT_TRUE(YStr::Equals(tab->caption, text(t.caption, t.jpCaption))) << t.name;
        }
        // The three stitch tabs share one page whose controls are shown and hidden, so the number
        // of pages must not be taken for the number of tabs.
        EXPECT_EQ(win->stitchTabs.PageCount(), 1) << "one page for the three tabs";
        EXPECT_EQ(win->optionTabs.PageCount(), 4);
        EXPECT_EQ(win->backStitchTabs.PageCount(), 2);
        EXPECT_TRUE(YStr::Equals(win->searchLabel.GetCaption(), text("Search", u"検索:")));
        EXPECT_EQ(Std(win->recountButton.GetCaption()), "!");
        EXPECT_TRUE(YStr::Equals(win->recountButton.GetHint(),
                                 text("Recount Stitch", u"ステッチ数の再カウント")));
        EXPECT_TRUE(YStr::Equals(win->foldButton.GetHint(),
                                 text("Expand/fold the palette", u"パレットの格納・展開")));
        EXPECT_FALSE(win->foldButton.IsChecked()) << "the column starts open";
        // This check has to stop the test, since the next line uses the pointer.
        ASSERT_NE(win->MenuBar().CloseButton(), nullptr);
        EXPECT_TRUE(YStr::Equals(win->MenuBar().CloseButton()->GetHint(),
                                 text("Close the chart", u"図案を閉じる")));
        YStr caption;
        win->GetText(caption);
        EXPECT_EQ(Std(caption), "Tandrel");
        YWinApp_DestroyWindow(win);
        Pump();
    }
}

TEST_F(CreateTest, TheRecentFilesRelabelTheFileMenu) {
    YIniFile ini;
    ini.OpenAppIni();
    // The history is saved before the window opens, because creation labels the menu from it.
    // File_01 belongs to the entry 22061.
    ini.SetValue("[FileHist]", "File_01", Str("/charts/roses.qxe"));
    ini.Save();
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    YMenu& menu = win->MenuBar();
    EXPECT_EQ(menu.GetItemState(YMenu::kStateShow, 22061), 1);
    YStr help;
    // The full path is kept as the entry's help text, so it can be shown whatever the label says.
    menu.GetItemState(YMenu::kStateHelp, 22061, &help);
    EXPECT_EQ(Std(help), "/charts/roses.qxe");
    // The four entries without a file stay hidden, so no blank lines show in the menu.
    for (std::uint16_t id : {22062, 22063, 22064, 22065})
        EXPECT_EQ(menu.GetItemState(YMenu::kStateShow, id), 0) << id;
    EXPECT_EQ(menu.GetItemState(YMenu::kStateShow, 22051), 1) << "the heading shows with a file";
    YStr path;
    // The menu id is also the key for the path, so a chosen entry leads straight to its file.
    EXPECT_TRUE(win->fileHist.GetPath(22061, path));
    EXPECT_EQ(Std(path), "/charts/roses.qxe");
}

TEST_F(CreateTest, WithoutRecentFilesTheirHeadingIsHidden) {
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    YMenu& menu = win->MenuBar();
    // Both 22050 and 22051 go when there is no file, as do the first and the last entry, so
    // nothing of the group is left in the menu.
    for (std::uint16_t id : {22050, 22051, 22061, 22065})
        EXPECT_EQ(menu.GetItemState(YMenu::kStateShow, id), 0) << id;
}

} // namespace
} // namespace mywintest
