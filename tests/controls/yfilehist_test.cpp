/*
 * Exercises a recent-files list against a real settings file and a parsed menu: adding, loading,
 * saving, clearing, lookup by menu id and label shortening. The fixture points XDG_CONFIG_HOME at
 * a fresh folder and only then initialises the application paths, so settings are read and written
 * there. Tests seed or read stored entries through the profile functions and compare them with the
 * list in memory and the menu rows.
 */
#include "controls/yfilehist.h"
#include "controls/ymenu.h"
#include "foundation/yapppaths.h"
#include "foundation/yinifile.h"
#include "platform/winenv.h"
#include "platform/winprocess.h"
#include "tests/controls/menutext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Items 22061 to 22065 belong to entries 1 to 5, so the tests use a capacity of 5. The separator
// 22050 and the heading 22051 come and go with the list.
const char kFileMenu[] = "@<`1;&File`100`2;>;@<`2;&Open`102;-`22050;$|Recently Used Files`22051;"
                         "1`22061;2`22062;3`22063;4`22064;5`22065;>;@>";

// Each test keeps its settings file in a folder of its own.
class FileHistTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep runs at the same time apart, and remove_all clears
        // what an earlier run with the same name left.
        home_ =
            fs::temp_directory_path() /
            ("ycontrols-filehist-" + std::to_string(GetCurrentProcessId()) + "-" + info->name());
        fs::remove_all(home_);
        fs::create_directories(home_);
        char16_t old[1024] = {};
        if (GetEnvironmentVariableW(u"XDG_CONFIG_HOME", old, 1024)) saved_ = old;
        // An empty variable counts as unset, so TearDown removes it instead of restoring an empty
        // value.
        hadValue_ = !saved_.empty();
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", home_.u16string().c_str());
        // The paths are set up again after the variable has changed, so that they lead to this
        // test's folder.
        YAppPaths_Release();
        YAppPaths_Init(YStr());
        menu_.ParseMenuText(Text(kFileMenu));
        menu_.ShowLevel(1);
    }
    void TearDown() override {
        YAppPaths_Release();
        // A null value deletes the variable.
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", hadValue_ ? saved_.c_str() : nullptr);
        fs::remove_all(home_);
    }
    static std::string Value(int n) {
        YStr key, value;
        key.AssignText(("File_0" + std::to_string(n)).c_str());
        YProfile_GetString(Text("[FileHist]"), key, value, Text("<none>"));
        return Readable(value);
    }
    static void Put(int n, const char* path) {
        YStr key;
        key.AssignText(("File_0" + std::to_string(n)).c_str());
        YProfile_SetString(Text("[FileHist]"), key, Text(path));
    }
    // Entries count from 1, and unused ones are included as empty strings, so the result has
    // Capacity elements.
    static std::vector<std::string> Entries(const YFileHist& h) {
        std::vector<std::string> out;
        for (int i = 1; i <= h.Capacity(); ++i)
            out.push_back(Readable(h.Entry(i)));
        return out;
    }
    std::string Label(std::uint16_t id) {
        YStr label;
        menu_.GetItemState(YMenu::kStateLabel, id, &label);
        return Readable(label);
    }
    bool Shown(std::uint16_t id) { return menu_.GetItemState(YMenu::kStateShow, id) == 1; }

    fs::path home_;
    std::u16string saved_;
    bool hadValue_ = false;
    YMenu menu_;
};

TEST_F(FileHistTest, AddPutsThePathFirst) {
    YFileHist h(5, nullptr);
    for (const char* p : {"D", "C", "B", "A"})
        h.Add(Text(p));
    // The path added last stands first, so adding D, C, B, A reads A, B, C, D.
    EXPECT_EQ(Entries(h), (std::vector<std::string>{"A", "B", "C", "D", ""}));
    // The result is C, B, A, D and not C, A, B, D: only the two entries swap, and B stays where it
    // is.
    h.Add(Text("C")); // a listed path changes places with entry 1
    EXPECT_EQ(Entries(h), (std::vector<std::string>{"C", "B", "A", "D", ""}));
    h.Add(Text("E"));
    EXPECT_EQ(Entries(h), (std::vector<std::string>{"E", "C", "B", "A", "D"}));
    // The list is full, so everything moves down one place and D falls off the end.
    h.Add(Text("F"));
    EXPECT_EQ(Entries(h), (std::vector<std::string>{"F", "E", "C", "B", "A"}));
    // An empty path is ignored and F stays first.
    h.Add(Text(""));
    EXPECT_EQ(Entries(h)[0], "F");
    // Nothing here calls Save, so Add has written the settings itself.
    EXPECT_EQ(Value(1), "F");
    EXPECT_EQ(Value(5), "A");
}

TEST_F(FileHistTest, LoadPacksAndSaveRenumbersAndBlanksTheRest) {
    Put(2, "/charts/two.qxe");
    Put(4, "/charts/four.qxe");
    YFileHist h(5, nullptr);
    h.Load();
    // Entries 2 and 4 move up to 1 and 2, closing the gaps but keeping their order.
    EXPECT_EQ(Entries(h),
              (std::vector<std::string>{"/charts/two.qxe", "/charts/four.qxe", "", "", ""}));
    h.Save();
    EXPECT_EQ(Value(1), "/charts/two.qxe");
    EXPECT_EQ(Value(2), "/charts/four.qxe");
    EXPECT_EQ(Value(4), ""); // not left to come back on the next load
    YFileHist again(5, nullptr);
    again.Load();
    EXPECT_EQ(Entries(again), Entries(h));
}

TEST_F(FileHistTest, LoadLeavesOutPathsNotFromTheRoot) {
    Put(1, "charts/clip.qxe");
    Put(2, "/charts/two.qxe");
    Put(3, "./three.qxe");
    Put(4, "~/four.qxe");
    Put(5, "/charts/five.qxe");
    YFileHist h(5, &menu_);
    h.Load();
    h.UpdateMenu();
    // Only paths that begin with a slash are kept. The second one comes from File_05, packed up
    // behind File_02.
    EXPECT_EQ(Entries(h),
              (std::vector<std::string>{"/charts/two.qxe", "/charts/five.qxe", "", "", ""}));
    // The ampersand before the digit arrives in the menu as underline marks around it.
    EXPECT_EQ(Label(22061), "{u+}1{u-} /charts/two.qxe");
    EXPECT_FALSE(Shown(22063));
}

TEST_F(FileHistTest, SaveAndClearAnswerFalseWhenTheSettingsCannotBeSaved) {
    YStr path;
    YStr_Format(path, YFmtArg_AppPath(kAppPathSettings));
    const fs::path settings = fs::path(Readable(path));
    YFileHist h(5, nullptr);
    h.Add(Text("/charts/one.qxe"));
    EXPECT_TRUE(h.Save());
    EXPECT_TRUE(h.Clear());
    h.Add(Text("/charts/one.qxe"));
    fs::remove(settings);
    fs::create_directory(settings); // a folder in the file's place
    EXPECT_FALSE(h.Save());
    EXPECT_FALSE(h.Clear());
    fs::remove(settings);
    // A failed save does not stick: once the folder is gone, the same list saves again.
    EXPECT_TRUE(h.Save());
}

TEST_F(FileHistTest, GetPathByMenuId) {
    YFileHist h(5, nullptr);
    // Starts with text in it to show that a failed lookup empties the output.
    YStr out = Text("stale");
    EXPECT_FALSE(h.GetPath(22061, out));
    EXPECT_EQ(out.Count(), 0);
    h.Add(Text("/a.qxe"));
    EXPECT_TRUE(h.GetPath(22061, out));
    EXPECT_EQ(Readable(out), "/a.qxe");
    // 22062 is a valid id whose entry is empty, while 22066 and 22060 lie just outside the five
    // ids.
    EXPECT_FALSE(h.GetPath(22062, out));
    EXPECT_FALSE(h.GetPath(22066, out));
    EXPECT_FALSE(h.GetPath(22060, out));
}

TEST_F(FileHistTest, MenuShowsNumberedShortenedLabels) {
    YFileHist h(5, &menu_);
    h.UpdateMenu();
    EXPECT_FALSE(Shown(22050));
    EXPECT_FALSE(Shown(22051));
    EXPECT_FALSE(Shown(22061));
    const char kLong[] = "/home/user/Charts/Projects/rose.qxe"; // 35 characters
    const char kThirty[] = "/home/user/Charts/flowers1.qxe";    // exactly 30
    h.Add(Text(kThirty));
    h.Add(Text(kLong));
    EXPECT_TRUE(Shown(22050));
    EXPECT_TRUE(Shown(22051));
    // At 35 characters the path is shortened, while the one of exactly 30 below it is shown whole.
    // The help text keeps the full path.
    EXPECT_EQ(Label(22061), "{u+}1{u-} /home/.../rose.qxe");
    EXPECT_EQ(Label(22062), std::string("{u+}2{u-} ") + kThirty);
    EXPECT_FALSE(Shown(22063));
    YStr help;
    menu_.GetItemState(YMenu::kStateHelp, 22061, &help);
    EXPECT_EQ(Readable(help), kLong);
    // Clear hides the separator, heading and rows, and also blanks the stored entries.
    h.Clear();
    EXPECT_FALSE(Shown(22050));
    EXPECT_FALSE(Shown(22051));
    EXPECT_FALSE(Shown(22061));
    EXPECT_EQ(Value(1), "");
}

TEST(FileHistLabelTest, ShortensAlongThePathModel) {
    struct Case {
        const char* path;
        const char* label;
    };
    // A long path keeps its first folder and its file name, with the folders between replaced by
    // dots. With one folder or none there is nothing to leave out, so the label stays long.
    const Case cases[] = {
        {"short.qxe", "&1 short.qxe"},
        {"/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p.qxe", "&1 /a/.../p.qxe"},
        {"relative/folder/and/more/folders/x.qxe", "&1 relative/.../x.qxe"},
        {"/only/one-very-long-file-name-here.qxe", "&1 /only/one-very-long-file-name-here.qxe"},
        {"no-folder-at-all-but-a-long-name-here.qxe",
         "&1 no-folder-at-all-but-a-long-name-here.qxe"},
    };
    for (const Case& c : cases) {
        YStr label;
        YFileHist_Label(label, 1, Text(c.path));
        EXPECT_EQ(Readable(label), c.label) << c.path;
    }
}

} // namespace
