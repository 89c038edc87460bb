// The options and export dialogs: their form statements in both languages,
// the laid-out forms, their focus and what their buttons do.
#include "app/ydlg_export.h"
#include "app/ydlg_options.h"
#include "app/ymywin.h"
#include "controls/ywidget.h"
#include "foundation/yapppaths.h"
#include "platform/headless_files.h"
#include "platform/winenv.h"
#include "tests/app/chartdlg_fixture.h"
#include "tests/chart/datafile_fixture.h"
#include "ytest_require.h"
#include "ytest_tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace chartdlgtest {
namespace {

namespace fs = std::filesystem;

// Each inner list is one statement, its keyword first and its arguments after it. The tests
// compare the whole vector, so a statement added to the form, or moved within it, has to be
// changed here too. The 150 of "@FIRST" is not the id of a control in this form.
const std::vector<Statement> kOptionsEnglish = {
    {"@TYPE", "OK"},
    {"@SETTAB", "170"},
    {"@TITLE", "Options"},
    {"@BODY"},
    {"LABEL", "File association:"},
    {"BUTTON", "Set", "101"},
    {"@BR"},
    {"LABEL", "Recent Files:"},
    {"BUTTON", "Clear", "102"},
    {"@BR"},
    {"@TABORDER", "101,102"},
    {"@FIRST", "150"},
};

// Statement for statement the same as the English table, with the same ids, tab column and tab
// order; only the title, labels and button captions differ.
const std::vector<Statement> kOptionsJapanese = {
    {"@TYPE", "OK"},
    {"@SETTAB", "170"},
    {"@TITLE", "オプションの設定"},
    {"@BODY"},
    {"LABEL", "ファイルの関連付け:"},
    {"BUTTON", "セット", "101"},
    {"@BR"},
    {"LABEL", "最近使ったファイル一覧:"},
    {"BUTTON", "クリア", "102"},
    {"@BR"},
    {"@TABORDER", "101,102"},
    {"@FIRST", "150"},
};

// The braces enclose the radio group 901, and the 102 on the closing brace is the button that
// starts selected. On the screen and in the tab order 103 stands before 102, so the ids do not
// give the order.
const std::vector<Statement> kExportEnglish = {
    {"@TYPE", "OKCANCEL"},
    {"@SETTAB", "100"},
    {"@TITLE", "Export"},
    {"@BODY"},
    {"{", "901"},
    {"LABEL", "Output:"},
    {"TEXT", "Raw Image mode will export only cross-stitches (not back stitches)"},
    {"@BR"},
    {"LABEL"},
    {"RADIOBUTTON", "Raw Image (1 Stitch = 2x2 Pixels)", "101"},
    {"@BR"},
    {"LABEL"},
    {"RADIOBUTTON", "Raw Image (1 Stitch = 1 Pixel)", "103"},
    {"@BR2"},
    {"LABEL"},
    {"TEXT", "         (half/quarter stitches will not be exported.)"},
    {"@BR"},
    {"LABEL"},
    {"RADIOBUTTON", "Current View", "102"},
    {"}", "102"},
    {"@BR2"},
    {"LABEL"},
    {"TEXT",
     "         (Change any view setting on the editing screen. As-is image will be saved.)"},
    {"@BR"},
    {"@TABORDER", "101,103,102"},
    {"@FIRST", "102"},
};

// Keeps the ids, group and order of the English table, so the layout test can expect the same
// numbers in both languages.
const std::vector<Statement> kExportJapanese = {
    {"@TYPE", "OKCANCEL"},
    {"@SETTAB", "100"},
    {"@TITLE", "画像として出力"},
    {"@BODY"},
    {"{", "901"},
    {"LABEL", "出力の種類:"},
    {"TEXT", "Rawイメージ出力は、クロスステッチのみ出力されます。"},
    {"@BR"},
    {"LABEL"},
    {"RADIOBUTTON", "Rawイメージ (1ステッチ = 2x2 pixels)", "101"},
    {"@BR"},
    {"LABEL"},
    {"RADIOBUTTON", "Rawイメージ (1ステッチ = 1 pixels)", "103"},
    {"@BR2"},
    {"LABEL"},
    {"TEXT", "         (ハーフや1/4ステッチ等は出力されません。)"},
    {"@BR"},
    {"LABEL"},
    {"RADIOBUTTON", "現在の表示イメージ", "102"},
    {"}", "102"},
    {"@BR2"},
    {"LABEL"},
    {"TEXT",
     "         (表示倍率やリアルモード等編集画面で設定してください。見たままに保存されます。)"},
    {"@BR"},
    {"@TABORDER", "101,103,102"},
    {"@FIRST", "102"},
};

// The statements of a form text, the empty one after the final ";" dropped.
std::vector<Statement> FormStatements(const YStr& form) {
    std::vector<Statement> s = Statements(form);
    // Just one empty statement is dropped, and only at the end, so an empty one elsewhere in the
    // form still makes the comparison fail. The test for an empty vector comes first because
    // back() needs an element.
    if (!s.empty() && s.back() == Statement{""}) s.pop_back();
    return s;
}

// Adds to the dialog fixture the layout and focus checks that the options and the export tests
// share.
class FormDlgTest : public ChartDlgTest {
protected:
    // Rows top to bottom in creation order, each row's controls left to right
    // without overlap, all inside the dialog and above the bar's rule.
    static void ExpectLaidOut(YDialogBox* d) {
        const YRect client = d->GetClientRect();
        // The rule above the button bar lies separatorGap pixels above the bar's top; controls
        // have to end before it.
        const int rule = d->DlgLayout().barTop - d->DlgLayout().separatorGap;
        // Both start at -1, below any position inside the dialog, so the first control is taken as
        // the start of a new row.
        int line = -1;
        int right = -1;
        // Form controls are counted from 1, so the loop runs up to and including ControlCount.
        for (int i = 1; i <= d->Form().ControlCount(); ++i) {
            YWidget* w = d->Form().Control(i);
            const YRect r = w->GetRectInParent();
            SCOPED_TRACE(std::to_string(i) + ": " + Rect(r));
            EXPECT_GE(r.left, client.left);
            EXPECT_LE(r.right, client.right);
            EXPECT_GT(r.top, d->DlgLayout().headerHeight);
            EXPECT_LT(r.bottom, rule);
            // Controls of one row may differ in height and so in top, but share this anchor: a top
            // of 40 with 12 above it and a top of 36 with 16 above it both give 52. Comparing tops
            // would split such a row in two.
            const int anchor = r.top + w->HeightAbove();
            if (anchor == line) {
                EXPECT_GT(r.left, right) << "left to right, no overlap";
            } else {
                EXPECT_GT(anchor, line) << "rows in order";
                EXPECT_GE(r.top, line + 1) << "no overlap with the row above";
                line = anchor;
            }
            // Taken over after both branches, so the first control of a new row replaces the right
            // edge of the row before without being compared with it.
            right = r.right;
        }
    }
    // Gives the focus as text, "bar 1" for a bar button or the plain id for a form control, so
    // that a button numbered 1 in the bar can't be mistaken for a control with the id 1. With the
    // focus elsewhere the answer is "none".
    static std::string Focused(YDialogBox* d) {
        const HWND focus = GetFocus();
        for (int i = 1; i <= d->ButtonCount(); ++i)
            if (d->BarButton(i)->Handle() == focus) return "bar " + std::to_string(i);
        for (int i = 1; i <= d->Form().ControlCount(); ++i) {
            YWidget* w = d->Form().Control(i);
            // The focus may sit in a child window of the control, which still counts as the
            // control having it.
            if (w->Handle() == focus || IsChild(w->Handle(), focus)) return std::to_string(w->Id());
        }
        return "none";
    }
};

// Points to one of the tables above, which live as long as the program, so nothing is copied.
struct FormCase {
    int language;
    const std::vector<Statement>* statements;
};

TEST_F(FormDlgTest, OptionsStatementsInBothLanguages) {
    const FormCase cases[] = {{kUILanguageEnglish, &kOptionsEnglish},
                              {kUILanguageJapanese, &kOptionsJapanese}};
    for (const FormCase& c : cases) {
        // The language has to be set before FormText is called, as the text is made for the
        // language in force at that moment.
        YSetUILanguage(c.language);
        EXPECT_EQ(FormStatements(YDlg_Options::FormText()), *c.statements) << c.language;
    }
}

TEST_F(FormDlgTest, ExportStatementsInBothLanguages) {
    const FormCase cases[] = {{kUILanguageEnglish, &kExportEnglish},
                              {kUILanguageJapanese, &kExportJapanese}};
    for (const FormCase& c : cases) {
        YSetUILanguage(c.language);
        EXPECT_EQ(FormStatements(YDlg_Export::FormText()), *c.statements) << c.language;
    }
}

TEST_F(FormDlgTest, OptionsLaidOutWithItsTabOrder) {
    for (int language : kLanguages) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YDlg_Options* d = Open<YDlg_Options>();
        ASSERT_NE(d, nullptr);
        // Two labels and two buttons; the other statements make no control.
        EXPECT_EQ(d->Form().ControlCount(), 4);
        ExpectLaidOut(d);
        EXPECT_EQ(d->Form().FindWidget(101)->GetRectInParent().left, 180) << "tab column + 10";
        EXPECT_EQ(d->Form().FindWidget(102)->GetRectInParent().left, 180);
        // The ids of "@TABORDER" come first and the bar's OK button, 1, is put after them.
        EXPECT_EQ(Utf8(d->Children()->tabOrder), "101,102,1");
        EXPECT_EQ(Focused(d), "101") << "\"@FIRST\" 150 names no control: the first tab stop";
        EXPECT_EQ(d->ButtonCount(), 1);
        EXPECT_EQ(Utf8(d->DlgLayout().headerText),
                  language == kUILanguageJapanese ? "オプションの設定" : "Options");
    }
}

TEST_F(FormDlgTest, ExportLaidOutWithItsGroupTabOrderAndFocus) {
    for (int language : kLanguages) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YDlg_Export* d = Open<YDlg_Export>();
        ASSERT_NE(d, nullptr);
        // Two labels, three texts and three radio buttons; the empty labels make nothing.
        EXPECT_EQ(d->Form().ControlCount(), 7);
        ExpectLaidOut(d);
        // The column 100 of "@SETTAB" plus 10, as in the options dialog, where 170 gives 180.
        EXPECT_EQ(d->Form().FindWidget(101)->GetRectInParent().left, 110);
        EXPECT_EQ(d->Form().GetGroupSelection(901), 102);
        // Both bar buttons follow the form's own order, OK as 1 and Cancel as 2.
        EXPECT_EQ(Utf8(d->Children()->tabOrder), "101,103,102,1,2");
        // Here "@FIRST" names a real control, so the focus starts on 102 although 101 is the first
        // tab stop.
        EXPECT_EQ(Focused(d), "102");
        EXPECT_EQ(d->ButtonCount(), 2);
    }
}

// Tab from the first kind once round the dialog, Shift+Tab back: each of the
// three kinds, OK and Cancel in screen order.
TEST_F(FormDlgTest, ExportTabReachesEveryKind) {
    YDlg_Export* d = Open<YDlg_Export>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Focused(d), "102");
    // Shift goes down before Tab and comes up after it, so that Tab is seen with Shift held. Pump
    // then lets the messages run before the focus is read.
    const auto press = [](bool back) {
        if (back) Key(VK_SHIFT, true);
        Key(VK_TAB, true);
        Key(VK_TAB, false);
        if (back) Key(VK_SHIFT, false);
        Pump();
    };
    // Five presses are one full round of three radio buttons and two bar buttons. The first run
    // therefore ends on 102 again, which is where the backward run has to start.
    std::vector<std::string> forth, backward;
    for (int i = 0; i < 5; ++i) {
        press(false);
        forth.push_back(Focused(d));
    }
    for (int i = 0; i < 5; ++i) {
        press(true);
        backward.push_back(Focused(d));
    }
    EXPECT_EQ(forth, (std::vector<std::string>{"bar 1", "bar 2", "101", "103", "102"}));
    EXPECT_EQ(backward, (std::vector<std::string>{"103", "101", "bar 2", "bar 1", "102"}));
}

TEST_F(FormDlgTest, ExportOkUntouchedGivesTheCurrentView) {
    YDlg_Export* d = Open<YDlg_Export>();
    YWin0_SendCommand(d, 1, d->BarButton(1), YDlgBase::kIdOk);
    Pump();
    // Two different values are checked: Result tells that the dialog ended with OK, while the
    // member result holds the chosen kind, here the one selected from the start.
    EXPECT_EQ(Result(d), 1);
    EXPECT_EQ(d->result, YDlg_Export::kCurrentView);
}

TEST_F(FormDlgTest, ExportRadioButtonsPickTheKind) {
    struct Case {
        std::uint16_t id;
        std::int32_t result;
    };
    // The kind is not the position on the screen: the second button, 103, gives 3 and the third,
    // 102, gives 2. A new dialog is opened for each case, so no selection carries over.
    const Case cases[] = {{101, 1}, {103, 3}, {102, 2}};
    for (const Case& c : cases) {
        YDlg_Export* d = Open<YDlg_Export>();
        YWidget* button = d->Form().FindWidget(c.id);
        const YRect r = button->GetRectInParent();
        // Aims 6 pixels in from the left edge and at half the height, a point within the button in
        // the dialog's coordinates.
        MoveTo(d, r.left + 6, (r.top + r.bottom) / 2);
        Press();
        Release();
        EXPECT_EQ(d->Form().GetGroupSelection(901), c.id);
        EXPECT_EQ(d->result, c.result) << c.id;
    }
}

TEST_F(FormDlgTest, ExportKindFollowsTheGroupMovedByKeys) {
    YDlg_Export* d = Open<YDlg_Export>();
    d->Form().SetGroupSelection(901, 103);
    // The command carries the group's id 901 and not that of a button, so the dialog has to ask
    // the group for its selection. It finds 103, which gives kRaw1x1, the same kind as a click on
    // that button.
    YWin0_SendCommand(d, 2, d, 901);
    EXPECT_EQ(d->result, YDlg_Export::kRaw1x1);
}

// The user's data and settings folders of the test, and the program's settings.
class OptionsTest : public FormDlgTest {
protected:
    void SetUp() override {
        FormDlgTest::SetUp();
        root_ = ytest::MakeTempDir("options");
        ASSERT_FALSE(root_.empty());
        // Remembers whether each variable existed at all, since an unset variable and an empty one
        // have to be restored differently.
        for (Saved& s : saved_) {
            const char* v = std::getenv(s.name);
            s.present = v != nullptr;
            s.value = v ? v : "";
        }
        Env("XDG_DATA_HOME", (root_ / "data").string());
        Env("XDG_CONFIG_HOME", (root_ / "config").string());
        // The xdg-utils scripts choose their way of working by this variable, so the test sets its
        // own value instead of taking that of the running session.
        Env("XDG_CURRENT_DESKTOP", "X-Generic");
        // Comes after the variables are set, so that the program's paths lie in the temporary
        // folder and not in the user's own.
        YAppPaths_Release();
        YAppPaths_Init(YStr());
    }
    void TearDown() override {
        for (const Saved& s : saved_) {
            if (s.present)
                Env(s.name, s.value);
            else
                SetEnvironmentVariableW(Wide(s.name).c_str(), nullptr);
        }
        // The paths are rebuilt from the restored variables before the base fixture ends; the
        // temporary folder goes last, when the dialogs are finished.
        YAppPaths_Release();
        YAppPaths_Init(YStr());
        FormDlgTest::TearDown();
        ytest::RemoveTempDir(root_);
    }
    static std::u16string Wide(const std::string& s) { return fs::path(s).u16string(); }
    static void Env(const std::string& name, const std::string& value) {
        SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
    }
    static bool OnPath(const char* tool) {
        // A null from getenv must not reach the stringstream, so an unset PATH becomes an empty
        // list and the answer is false.
        std::stringstream folders(std::getenv("PATH") ? std::getenv("PATH") : "");
        for (std::string folder; std::getline(folders, folder, ':');) {
            std::error_code error;
            // Empty entries are passed over, and the form with an error code keeps a folder that
            // can't be read from throwing.
            if (!folder.empty() && fs::is_regular_file(fs::path(folder) / tool, error)) return true;
        }
        return false;
    }
    // Sends the dialog the command of a button and returns the box it showed, if any. Within this
    // class it hides the Press without arguments that the mouse tests above use.
    static datafiletest::ShownBox Press(YDlg_Options* d, std::uint16_t id) {
        return datafiletest::RunShowingBox([&] { YWin0_SendCommand(d, 1, d, id); });
    }

    struct Saved {
        const char* name;
        std::string value;
        bool present = false;
    };
    Saved saved_[3] = {{"XDG_DATA_HOME", {}}, {"XDG_CONFIG_HOME", {}}, {"XDG_CURRENT_DESKTOP", {}}};
    fs::path root_;
};

TEST_F(OptionsTest, SetRegistersTheDocumentsAndSaysSo) {
    // Checked before anything else, so that a missing tool is reported by its name and not as a
    // failed registration. The test runs desktop-file-validate itself further down.
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    Y_REQUIRE(OnPath("desktop-file-validate"), "desktop-file-validate is not installed");
    const struct {
        int language;
        const char* text;
        const char* header;
    } cases[] = {
        {kUILanguageEnglish, "The .qxe file has been associated with Tandrel.", "File Association"},
        {kUILanguageJapanese, ".qxe ファイルがTandrelに関連付けされました。", "関連付け"},
    };
    // Both languages write to the same data folder, so the second round registers over the files
    // that the first one left there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        YSetUILanguage(c.language);
        YDlg_Options* d = Open<YDlg_Options>();
        const datafiletest::ShownBox box = Press(d, YDlg_Options::kIdSet);
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(Utf8(box.text), c.text);
        EXPECT_EQ(Utf8(box.header), c.header);
        EXPECT_EQ(box.kind, 0u);
        EXPECT_EQ(box.owner, d);
        const fs::path data = root_ / "data";
        EXPECT_TRUE(fs::is_regular_file(data / "mime/packages/qxeFile.xml"));
        EXPECT_TRUE(fs::is_regular_file(data / "icons/hicolor/48x48/apps/qxeFile.png"));
        EXPECT_TRUE(
            fs::is_regular_file(data / "icons/hicolor/48x48/mimetypes/application-x-qxe.png"));
        const fs::path entry = data / "applications/qxeFile.desktop";
        ASSERT_TRUE(fs::is_regular_file(entry));
        // The quotes keep a path with spaces in one piece. The output is thrown away because the
        // exit status alone decides, 0 meaning a valid entry.
        const std::string check = "desktop-file-validate '" + entry.string() + "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(check.c_str()), 0);
        std::ifstream in(data / "mime/packages/qxeFile.xml");
        std::stringstream package;
        package << in.rdbuf();
        const std::string description = c.language == kUILanguageJapanese
                                            ? "Tandrel for Cross Stitch ファイル"
                                            : "Tandrel for Cross Stitch File";
        // The tags are part of the search, so the description has to be the whole content of the
        // element and not just a piece of a longer text.
        EXPECT_NE(package.str().find("<comment>" + description + "</comment>"), std::string::npos);
    }
}

TEST_F(OptionsTest, AFailedRegistrationNamesTheFolderAndWhy) {
    // A plain file stands where the data folder should be, so no folder can be made below it and
    // the registration has to fail.
    std::ofstream(root_ / "plain") << "not a folder";
    Env("XDG_DATA_HOME", (root_ / "plain").string());
    const struct {
        int language;
        const char* text;
        const char* cause;
    } cases[] = {
        {kUILanguageEnglish,
         "The .qxe file can NOT have been associated with Tandrel.\nFailed at: ",
         "\nThe folder does not exist."},
        {kUILanguageJapanese, ".qxe ファイルがTandrelに関連付けできませんでした。\n失敗した箇所: ",
         "\n保存先のフォルダがありません。"},
    };
    for (const auto& c : cases) {
        YSetUILanguage(c.language);
        YDlg_Options* d = Open<YDlg_Options>();
        const datafiletest::ShownBox box = Press(d, YDlg_Options::kIdSet);
        ASSERT_TRUE(box.shown);
        const std::string text = Utf8(box.text);
        // The message is checked in three parts, its start, the folder and its end, because the
        // path changes with the temporary folder. Looking with rfind from position 0 finds the
        // text at the very start or not at all.
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
        EXPECT_NE(text.find((root_ / "plain").string()), std::string::npos) << text;
        const std::string cause = c.cause;
        // The length is compared first: with a shorter text the subtraction would wrap round and
        // compare would throw.
        EXPECT_TRUE(text.size() > cause.size() &&
                    text.compare(text.size() - cause.size(), cause.size(), cause) == 0)
            << text;
        EXPECT_EQ(text.find("administrator"), std::string::npos);
        EXPECT_EQ(box.kind, YDlgBase::kKindError);
    }
}

TEST_F(OptionsTest, ClearEmptiesTheOwnersRecentFiles) {
    YMyWin win;
    win.fileHist.Add(Str("/charts/a.qxe"));
    win.fileHist.Add(Str("/charts/b.qxe"));
    // The callback sets the owner whose list the Clear button works on; with Open alone the dialog
    // has none, as the last test uses it.
    YDlg_Options* d = OpenWith<YDlg_Options>([&](YDlg_Options* o) { o->owner = &win; });
    const datafiletest::ShownBox box = Press(d, YDlg_Options::kIdClear);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(Utf8(box.text), "The Recently Used File list has been cleared.");
    EXPECT_EQ(Utf8(box.header), "Recently Used File list");
    EXPECT_EQ(box.kind, 0u);
    EXPECT_EQ(Utf8(win.fileHist.Entry(1)), "");
    // The check above sees only the list in memory. A second list loaded from the settings shows
    // whether the cleared state was saved as well.
    YFileHist reread(5, nullptr);
    reread.Load();
    EXPECT_EQ(Utf8(reread.Entry(1)), "") << "the settings were cleared too";
}

TEST_F(OptionsTest, AClearThatCannotBeSavedSaysWhy) {
    YMyWin win;
    win.fileHist.Add(Str("/charts/a.qxe"));
    const struct {
        int language;
        const char* text;
    } cases[] = {
        {kUILanguageEnglish, "The Recently Used File list could not be saved.\nThe disk is full."},
        {kUILanguageJapanese,
         "最近使ったファイル一覧を保存できませんでした。\nディスクに空きがありません。"},
    };
    for (const auto& c : cases) {
        YSetUILanguage(c.language);
        YDlg_Options* d = OpenWith<YDlg_Options>([&](YDlg_Options* o) { o->owner = &win; });
        // Armed after the dialog is open, so that it is the save made by the Clear command that
        // fails.
        yplat::headless::FailFileWrite(0);
        const datafiletest::ShownBox box = Press(d, YDlg_Options::kIdClear);
        // Lifted before the assertion, because a failed ASSERT leaves the test at once and would
        // pass the failure on to later tests.
        yplat::headless::ClearFileWriteFailure();
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(Utf8(box.text), c.text);
        EXPECT_EQ(box.kind, YDlgBase::kKindError);
    }
}

TEST_F(OptionsTest, ClearWithoutAnOwnerDoesNothingAndSaysNothing) {
    YDlg_Options* d = Open<YDlg_Options>();
    // No box at all is expected, neither a message of success nor an error.
    EXPECT_FALSE(Press(d, YDlg_Options::kIdClear).shown);
}

} // namespace
} // namespace chartdlgtest
