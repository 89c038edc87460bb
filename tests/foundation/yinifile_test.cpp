/*
 * Drives an INI file object through opening, reading, changing and saving, then the profile
 * functions that work on the program's settings file. A test writes raw bytes to a file in its own
 * folder, opens it, and compares either the content in memory, joined with line feeds, or the
 * bytes saved, which end lines with carriage return and line feed. A changed object saves itself
 * when it is destroyed, so scopes and calls to Load decide what reaches the disk. The profile
 * tests share one settings file and start by removing it.
 */
#include "foundation/yapppaths.h"
#include "foundation/yinifile.h"
#include "foundation/yosfile.h"

#include "settings_env.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

YStr IniStr(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

std::string IniText(const YStr& s) {
    // An empty string may have no data, so the null pointer is paired with a count of 0.
    return std::string(reinterpret_cast<const char*>(s.Data() ? s.Data() : nullptr),
                       s.Data() ? s.Length() : 0);
}

class IniFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder is not removed after the test, so its files can be looked at until the next
        // run clears them.
        folder_ = ytest::PrivateRoot() / "inifile" /
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }

    fs::path File(const char* name = "test.ini") const { return folder_ / name; }
    YStr PathOf(const fs::path& p) const { return IniStr(p.string().c_str()); }

    // An unsaved file whose content is the given text.
    void Fill(YIniFile& ini, const char* text) {
        // The text goes through the disk so that Open does the line splitting. A failed assertion
        // leaves this helper alone, and the calling test goes on.
        WriteWholeFile(File(), text);
        ASSERT_TRUE(ini.Open(PathOf(File())));
    }

    fs::path folder_;
};

TEST_F(IniFileTest, LoadJoinsLinesWithLineFeedAndDropsCarriageReturns) {
    YIniFile ini;
    // The input mixes both line ends. Blanks inside a line, the empty line and the note are kept,
    // and the last line gets no line feed.
    Fill(ini, "[A]\r\nx = 1 \r\n\r\n;note\r\n[B]\ny=2");
    EXPECT_EQ(IniText(ini.Content()), "[A]\nx = 1 \n\n;note\n[B]\ny=2");
    EXPECT_TRUE(ini.IsLoaded());
    EXPECT_FALSE(ini.IsDirty());
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndGivesNoValues) {
    YIniFile ini;
    // Open answers false, but the object stays usable as an empty one. A failed lookup leaves the
    // caller's value as it was.
    EXPECT_FALSE(ini.Open(PathOf(File("absent.ini"))));
    YStr value = IniStr("keep");
    EXPECT_FALSE(ini.GetValue("[A]", "x", value));
    EXPECT_EQ(IniText(value), "keep");
}

// The search stops at the next header: Width in [Main] is 640 and never the 1 of [Other]. Blanks
// around names and values are trimmed, in the file and in the arguments alike. An empty section or
// key matches nothing.
TEST_F(IniFileTest, GetValueMatchesSectionsAndKeysWithoutCaseOrBlanks) {
    YIniFile ini;
    Fill(ini, "[Main]\r\n  Width =  640  \r\n[Other]\r\nwidth=1\r\n   [Tail]\r\nk=v\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected; // null: not found
    } cases[] = {
        {"[Main]", "Width", "640"},    {"[MAIN]", "width", "640"},   {" [main] ", " WIDTH ", "640"},
        {"[Other]", "WIDTH", "1"},     {"[Tail]", "k", "v"},         {"[tail]", "K", "v"},
        {"[Main]", "Height", nullptr}, {"[None]", "width", nullptr}, {"", "width", nullptr},
        {"[Main]", "", nullptr},
    };
    for (const Case& c : cases) {
        YStr value = IniStr("untouched");
        const bool found = ini.GetValue(c.section, c.key, value);
        EXPECT_EQ(found, c.expected != nullptr) << c.section << " " << c.key;
        EXPECT_EQ(IniText(value), c.expected ? c.expected : "untouched")
            << c.section << " " << c.key;
    }
}

TEST_F(IniFileTest, SetValueInsertsAndReplacesLines) {
    // A new key goes after the last entry of its section, ahead of the blank line and note that
    // follow, as with n=2. A replaced line is written anew with the key as the caller spelled it,
    // so " X " gives " X =9" and blanks after the old value go. An unknown section is added at the
    // end. Text added at the end closes with a line feed, while replacing the last line adds none.
    struct Case {
        const char* content;
        const char* section;
        const char* key;
        const char* value;
        const char* expected;
    } cases[] = {
        {"[A]\nx=1\n[B]\ny=2", "[A]", "z", "3", "[A]\nx=1\nz=3\n[B]\ny=2"},
        {"[A]\nx=1\n[B]\ny=2", "[a]", " X ", "9", "[A]\n X =9\n[B]\ny=2"},
        {"", "[C]", "k", "v", "[C]\nk=v\n"},
        {"[A]\nx=1\n[B]\ny=2", "[B]", "w", "5", "[A]\nx=1\n[B]\ny=2\nw=5\n"},
        {"[A]\nx=1\n\n;end\n[B]", "[A]", "n", "2", "[A]\nx=1\nn=2\n\n;end\n[B]"},
        {"[A]\nx=1", "[B]", "y", "2", "[A]\nx=1\n[B]\ny=2\n"},
        {"  [A]  \nx=1", "[A]", "x", "7", "  [A]  \nx=7"},
        {"[A]\nX = 1 ", "[A]", "x", "2", "[A]\nx=2"},
        {"[A]\n[B]\nk=1", "[A]", "k", "2", "[A]\nk=2\n[B]\nk=1"},
    };
    for (const Case& c : cases) {
        YIniFile ini;
        Fill(ini, c.content);
        EXPECT_TRUE(ini.SetValue(c.section, c.key, IniStr(c.value)));
        EXPECT_EQ(IniText(ini.Content()), c.expected) << c.content;
        EXPECT_TRUE(ini.IsDirty());
        YStr value;
        EXPECT_TRUE(ini.GetValue(c.section, c.key, value)) << c.content;
        EXPECT_EQ(IniText(value), c.value) << c.content;
        // Load reads the file again and clears the changed state, so the destructor has nothing to
        // save.
        ini.Load(); // drop the change
    }
}

TEST_F(IniFileTest, HeaderWithLeadingBlanksIsFoundByReadsAsByWrites) {
    YIniFile ini;
    Fill(ini, "   [Print]\r\nMargin=5\r\n");
    YStr value;
    EXPECT_TRUE(ini.GetValue("[print]", "margin", value));
    EXPECT_EQ(IniText(value), "5");
    EXPECT_TRUE(ini.SetValue("[PRINT]", "Margin", IniStr("6")));
    // The header keeps its own spelling and blanks; the argument [PRINT] serves for the search
    // alone. The line end that closed the file is not part of the content.
    EXPECT_EQ(IniText(ini.Content()), "   [Print]\nMargin=6");
}

TEST_F(IniFileTest, SetValueRefusesEmptySectionOrKey) {
    YIniFile ini;
    Fill(ini, "[A]\nx=1");
    EXPECT_FALSE(ini.SetValue("", "x", IniStr("1")));
    // A key of blanks counts as empty once trimmed, and a refused call does not mark the object as
    // changed.
    EXPECT_FALSE(ini.SetValue("[A]", "  ", IniStr("1")));
    EXPECT_FALSE(ini.IsDirty());
}

// The second call has to find the 62-character section and 70-character key that the first one
// wrote. Names cut on one side would not match, and a second line would appear instead of the
// replaced value.
TEST_F(IniFileTest, LongSectionsAndKeysMatchInFull) {
    const std::string section = "[" + std::string(60, 'S') + "]";
    const std::string key(70, 'k');
    YIniFile ini;
    Fill(ini, "");
    ASSERT_TRUE(ini.SetValue(section.c_str(), key.c_str(), IniStr("1")));
    ASSERT_TRUE(ini.SetValue(section.c_str(), key.c_str(), IniStr("2")));
    EXPECT_EQ(IniText(ini.Content()), section + "\n" + key + "=2\n");
}

TEST_F(IniFileTest, RoundTripKeepsValuesAndOtherLines) {
    {
        YIniFile ini;
        Fill(ini, "; comment\r\n[Default]\r\nzoom=4\r\n");
        ASSERT_TRUE(ini.SetValue("[Default]", "lang", IniStr("eng")));
        ASSERT_TRUE(ini.SetValue("[Image]", "dir", IniStr("/tmp/x y")));
    } // saved by the destructor
    // The empty lines come from the line feed that closes added text. After lang=eng the content
    // ends with a line feed, the new section puts another before its header, and saving turns the
    // empty pieces between them into lines.
    EXPECT_EQ(
        ReadWholeFile(File()),
        "; comment\r\n[Default]\r\nzoom=4\r\nlang=eng\r\n\r\n[Image]\r\ndir=/tmp/x y\r\n\r\n");
    YIniFile again;
    ASSERT_TRUE(again.Open(PathOf(File())));
    YStr value;
    EXPECT_TRUE(again.GetValue("[default]", "LANG", value));
    EXPECT_EQ(IniText(value), "eng");
    EXPECT_TRUE(again.GetValue("[IMAGE]", "Dir", value));
    EXPECT_EQ(IniText(value), "/tmp/x y");
    // Saving an unchanged file must give the same bytes, so the empty lines at its end do not pile
    // up from one save to the next.
    again.Save();
    EXPECT_EQ(
        ReadWholeFile(File()),
        "; comment\r\n[Default]\r\nzoom=4\r\nlang=eng\r\n\r\n[Image]\r\ndir=/tmp/x y\r\n\r\n");
}

TEST_F(IniFileTest, TextOfOtherCharsetsSurvivesSaveAndLoad) {
    YStr value;
    value.SetText("a", false);
    value.AppendChar(0x3042, 0xF8, true); // a character outside the plain charset
    value.AppendChar('b', kCharsetBasic, true);
    {
        YIniFile ini;
        Fill(ini, "");
        ini.SetValue("[A]", "k", value);
    }
    YIniFile again;
    ASSERT_TRUE(again.Open(PathOf(File())));
    YStr read;
    ASSERT_TRUE(again.GetValue("[A]", "k", read));
    EXPECT_TRUE(YStr::Equals(read, value));
    // Three characters are 'a', 0x3042 and 'b': the middle one comes back as one character,
    // whatever number of bytes holds it.
    EXPECT_EQ(read.Count(), 3);
}

TEST_F(IniFileTest, SavingEmptyContentWritesOneEmptyLine) {
    YIniFile ini;
    Fill(ini, "");
    // Save writes even when nothing has changed. Empty content counts as one line, so the file
    // grows from no bytes to a single line end.
    EXPECT_TRUE(ini.Save());
    EXPECT_EQ(ReadWholeFile(File()), "\r\n");
}

TEST_F(IniFileTest, AtMost1001LinesAreReadAndWritten) {
    std::string text;
    for (int i = 1; i <= 1002; ++i)
        text += "l" + std::to_string(i) + "\r\n";
    YIniFile ini;
    Fill(ini, text.c_str());
    const std::string content = IniText(ini.Content());
    EXPECT_NE(content.find("\nl1001"), std::string::npos);
    EXPECT_EQ(content.find("l1002"), std::string::npos);
    ini.Save();
    const std::string saved = ReadWholeFile(File());
    EXPECT_EQ(saved, text.substr(0, text.find("l1002")));

    // A content grown beyond the limit in memory is cut when written.
    ASSERT_TRUE(ini.SetValue("[New]", "k", IniStr("v")));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadWholeFile(File()), saved);
}

// Fails after a number of lines, as a full disk would.
class FailingIniFile : public YIniFile {
public:
    explicit FailingIniFile(int goodLines) : goodLines_(goodLines) {}

protected:
    bool WriteLine(YReplaceFile& file, const YStr& line) override {
        // The count is tested before it drops, so a start value of 2 lets two lines through and
        // fails the third. The base class is not called for a failing line.
        return goodLines_-- > 0 && YIniFile::WriteLine(file, line);
    }

private:
    int goodLines_;
};

TEST_F(IniFileTest, SaveFailingHalfWayLeavesOldFileAndStaysDirty) {
    const std::string old = "[A]\r\nx=1\r\ny=2\r\nz=3\r\n";
    WriteWholeFile(File(), old);
    FailingIniFile ini(2);
    ASSERT_TRUE(ini.Open(PathOf(File())));
    ASSERT_TRUE(ini.SetValue("[A]", "x", IniStr("changed")));
    EXPECT_FALSE(ini.Save());
    EXPECT_TRUE(ini.IsDirty());
    EXPECT_EQ(ReadWholeFile(File()), old);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary file stays behind";
    // Clears the changed state before the object goes. In the base destructor a virtual call no
    // longer reaches the failing WriteLine, so a save there would write the file after all.
    ini.Load();
}

TEST_F(IniFileTest, SaveIntoMissingFolderFailsAndStaysDirty) {
    YIniFile ini;
    EXPECT_FALSE(ini.Open(PathOf(folder_ / "no" / "such.ini")));
    ASSERT_TRUE(ini.SetValue("[A]", "k", IniStr("v")));
    EXPECT_FALSE(ini.Save());
    EXPECT_TRUE(ini.IsDirty());
    // Saving does not create folders on the way to the file.
    EXPECT_FALSE(fs::exists(folder_ / "no"));
}

TEST_F(IniFileTest, SetIntoMissingFileCreatesItOnSave) {
    YIniFile ini;
    // The name is kept although Open answers false, so the later Save knows where to write.
    EXPECT_FALSE(ini.Open(PathOf(File("new.ini"))));
    ASSERT_TRUE(ini.SetValue("[C]", "k", IniStr("v")));
    EXPECT_TRUE(ini.Save());
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_EQ(ReadWholeFile(File("new.ini")), "[C]\r\nk=v\r\n\r\n");
}

// The settings file through a symbolic link and read-only: a link stays a link
// and the file it leads to is written; a read-only file is left byte for byte
// and the object stays changed.
TEST_F(IniFileTest, SaveWritesTheFileTheNameLeadsToAndLeavesAReadOnlyOne) {
    const std::string old = "[A]\r\nx=1\r\n";
    const struct {
        const char* what;
        bool linked;
        bool targetExists;
        bool readOnly;
        bool saved;
    } rows[] = {
        {"a plain file", false, true, false, true},
        {"a link to a file", true, true, false, true},
        {"a link to nothing", true, false, false, true},
        {"a read-only file", false, true, true, false},
        {"a link to a read-only file", true, true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "real");
        fs::create_directories(folder_ / "config");
        const fs::path target = folder_ / "real" / "tandrel.ini";
        // Link and target bear the same file name in two folders, so one name serves the check for
        // leftovers in both.
        const fs::path name = row.linked ? folder_ / "config" / "tandrel.ini" : target;
        if (row.targetExists) WriteWholeFile(target, old);
        // A relative link is resolved from the folder it lies in, here "config", hence the step
        // up.
        if (row.linked) fs::create_symlink("../real/tandrel.ini", name);
        // On POSIX systems, replacing a file by renaming needs write permission on its folder and
        // not on the file, so the mode alone would not keep the old file in place.
        if (row.readOnly) fs::permissions(target, fs::perms(0444));
        YIniFile ini;
        ini.Open(PathOf(name));
        ASSERT_TRUE(ini.SetValue("[A]", "x", IniStr("2")));
        EXPECT_EQ(ini.Save(), row.saved);
        EXPECT_EQ(ini.IsDirty(), !row.saved);
        EXPECT_EQ(fs::is_symlink(name), row.linked);
        // Where the file existed, the line x=1 is replaced and nothing follows it. A new file gets
        // a whole section, whose closing line feed is saved as one more empty line.
        const std::string saved = row.targetExists ? "[A]\r\nx=2\r\n" : "[A]\r\nx=2\r\n\r\n";
        EXPECT_EQ(ReadWholeFile(target), row.saved ? saved : old);
        if (row.readOnly) {
            EXPECT_EQ(static_cast<unsigned>(fs::status(target).permissions()) & 0777, 0444u);
        }
        for (const char* folder : {"real", "config"})
            for (const auto& entry : fs::directory_iterator(folder_ / folder))
                EXPECT_EQ(entry.path().filename(), "tandrel.ini") << "left behind";
        std::error_code ignored; // a target that was never made
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ignored);
    }
}

std::string AppPath(int kind) {
    YStr out;
    YStr_Format(out, YFmtArg_AppPath(kind));
    return IniText(out);
}

// The first Init in the process fixes the folder and names, and a later one with another name
// changes nothing. The tests of this suite each call it, so they also work when run alone or in
// another order.
TEST(AppPathsTest, SettingsLiveInTheConfigFolderAndInitRunsOnce) {
    YAppPaths_Init(YStr());
    const std::string folder = TestConfigHome().string() + "/quenlab/";
    EXPECT_EQ(AppPath(kAppPathFolder), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(AppPath(kAppPathSettings), folder + "test_foundation.ini");
    EXPECT_EQ(AppPath(kAppPathLog), folder + "test_foundation.log");
    EXPECT_EQ(AppPath(3), "");
    EXPECT_EQ(AppPath(kAppPathDocuments).back(), '/');

    YAppPaths_Init(IniStr("quenlab\\Tandrel"));
    EXPECT_EQ(AppPath(kAppPathFolder), folder);
}

TEST(AppPathsTest, ProfileStringsGoThroughTheSettingsFile) {
    YAppPaths_Init(YStr());
    const fs::path settings = AppPath(kAppPathSettings);
    fs::remove(settings);
    YStr value;
    // An absent key answers false but still fills the value with the given default, unlike
    // YIniFile::GetValue, which leaves it untouched.
    EXPECT_FALSE(YProfile_GetString(IniStr("[Default]"), IniStr("lang"), value, IniStr("jpn")));
    EXPECT_EQ(IniText(value), "jpn");
    EXPECT_TRUE(YProfile_SetString(IniStr("[Default]"), IniStr("lang"), IniStr("eng")));
    EXPECT_TRUE(YProfile_GetString(IniStr("[DEFAULT]"), IniStr("Lang"), value, IniStr("jpn")));
    EXPECT_EQ(IniText(value), "eng");
    // The setter saves at once, so the file can be read right after the call.
    EXPECT_EQ(ReadWholeFile(settings), "[Default]\r\nlang=eng\r\n\r\n");
}

TEST(AppPathsTest, ASettingsFileThatCannotBeSavedAnswersFalse) {
    YAppPaths_Init(YStr());
    const fs::path settings = AppPath(kAppPathSettings);
    fs::remove(settings);
    // A folder in the file's place: the new file cannot replace it.
    fs::create_directory(settings);
    EXPECT_FALSE(YProfile_SetString(IniStr("[Default]"), IniStr("lang"), IniStr("eng")));
    EXPECT_FALSE(YProfile_SetString(IniStr(""), IniStr("lang"), IniStr("eng")));
    // This removes a folder only while it is empty, and the next call then succeeds, so an earlier
    // failure does not stick.
    fs::remove(settings);
    EXPECT_TRUE(YProfile_SetString(IniStr("[Default]"), IniStr("lang"), IniStr("eng")));
    EXPECT_FALSE(YProfile_SetString(IniStr("[Default]"), IniStr(""), IniStr("eng")));
}

} // namespace
