/*
 * Tests the file dialog request without showing a dialog: scripted answers are queued first, then
 * Open or Save runs and takes one. Each test looks at both directions, what the platform was asked
 * (title, filters, folder, name) and what came back into fileName and filterIndex. Filters are
 * written as description and pattern pairs separated by bars, and the filter index counts from 1.
 * The answers and the interface language are shared by the whole process, so the fixture resets
 * them around each test.
 */
#include "foundation/yservices.h"
#include "platform/headless_services.h"
#include "tests/window/winfixture.h"
#include "window/yfiledialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace headless = yplat::headless;

// Builds the toolkit's string from a literal, so that calls to Open and Save stay on one line.
YStr DialogStr(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// UTF-8 of a string, for comparing with what the dialog was asked.
std::string Utf8(const YStr& s) {
    // The text is first widened to UTF-16, and then each unit is encoded by itself. That suits
    // text without surrogate pairs, such as the Japanese titles here.
    YMem wide;
    const int units = wide.SetWide(s);
    std::string out;
    for (int i = 0; i < units; ++i) {
        const char16_t u = reinterpret_cast<const char16_t*>(wide.Data())[i];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Three bytes for units from 0x800 up: 0x30D5 gives E3, 83, 95.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

class FileDialog : public wintest::WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        headless::UseScriptedFileDialogs();
        // Answers left from an earlier test would be taken by the first dialog here.
        headless::ClearFileDialogAnswers();
        // Titles and the default filter depend on the language, so it is fixed before a test
        // creates its dialog.
        YSetUILanguage(kUILanguageEnglish);
        owner_ = TopLevel(YWin0::kSecondary);
    }
    void TearDown() override {
        headless::ClearFileDialogAnswers();
        YSetUILanguage(0);
        WinTest::TearDown();
    }
    wintest::Probe* owner_ = nullptr;
};

TEST_F(FileDialog, NewRequestOffersAllFilesInEnglish) {
    YFileDialog dialog(owner_);
    EXPECT_EQ(Utf8(dialog.filter), "All files(*.*)|*.*|");
    EXPECT_EQ(dialog.filterIndex, 1);
    EXPECT_FALSE(dialog.multiple);
    // The answer must be queued before Open, which runs the dialog and returns only when it is
    // answered.
    headless::PushFileDialogChoice("/tmp/any.txt");
    ASSERT_TRUE(dialog.Open(DialogStr("/tmp"), DialogStr("")));
    const yplat::FileDialogRequest asked = headless::LastFileDialogRequest();
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, "File Open");
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].description, "All files(*.*)");
    EXPECT_EQ(asked.filters[0].patterns, std::vector<std::string>{"*.*"});
    EXPECT_TRUE(dialog.fileName.EqualsAnsi("/tmp/any.txt"));
}

TEST_F(FileDialog, JapaneseTitlesAndDefaultFilter) {
    // Set before the dialog is constructed, because the constructor already fills in the default
    // filter text.
    YSetUILanguage(kUILanguageJapanese);
    YFileDialog dialog(owner_);
    headless::PushFileDialogChoice("/tmp/a.qxe");
    ASSERT_TRUE(dialog.Open(DialogStr("/tmp"), DialogStr("")));
    EXPECT_EQ(headless::LastFileDialogRequest().title, "ファイルを開く");
    ASSERT_EQ(headless::LastFileDialogRequest().filters.size(), 1u);
    EXPECT_EQ(headless::LastFileDialogRequest().filters[0].description, "全てのファイル(*.*)");
    headless::PushFileDialogChoice("/tmp/b.qxe");
    ASSERT_TRUE(dialog.Save(DialogStr("/tmp"), DialogStr("b.qxe")));
    EXPECT_EQ(headless::LastFileDialogRequest().title, "ファイルの保存");
}

// One round trip of the index. In the first row 2 goes in, the dialog shows 2, the user picks 1
// and 1 comes out. An answerIndex of 0 keeps the shown index, so the row with -3 shows 1 and
// returns 1.
struct FilterCase {
    const char* name;
    const char* filter;
    int indexIn;
    int askedIndex;  // what the dialog is shown with
    int answerIndex; // what the user picks (0: leaves it)
    int indexOut;
    size_t filters;
};

const FilterCase kFilters[] = {
    {"second of two, user takes the first",
     "Charts(*.qxe)|*.qxe|Pictures(*.png;*.bmp)|*.png;*.bmp|", 2, 2, 1, 1, 2},
    {"first kept", "Charts(*.qxe)|*.qxe|Pictures(*.png)|*.png|", 1, 1, 0, 1, 2},
    {"zero index becomes 1", "Charts(*.qxe)|*.qxe|Pictures(*.png)|*.png|", 0, 1, 2, 2, 2},
    {"negative index becomes 1", "Text(*.txt)|*.txt|", -3, 1, 0, 1, 1},
    {"no final bar", "Charts(*.qxe)|*.qxe|Text(*.txt)|*.txt", 2, 2, 0, 2, 2},
};

TEST_F(FileDialog, FilterAndIndexGoOutAndComeBack) {
    for (const FilterCase& c : kFilters) {
        SCOPED_TRACE(c.name);
        YFileDialog dialog(owner_);
        dialog.SetFilter(c.filter, c.indexIn);
        // Zero and negative indexes are corrected in SetFilter itself, before any dialog runs.
        EXPECT_EQ(dialog.filterIndex, c.indexIn > 0 ? c.indexIn : 1);
        headless::PushFileDialogChoice("/tmp/chart.qxe", c.answerIndex);
        ASSERT_TRUE(dialog.Open(DialogStr("/tmp"), DialogStr("chart.qxe")));
        const yplat::FileDialogRequest asked = headless::LastFileDialogRequest();
        EXPECT_EQ(asked.filters.size(), c.filters);
        EXPECT_EQ(asked.filterIndex, c.askedIndex);
        EXPECT_EQ(asked.fileName, "chart.qxe");
        EXPECT_EQ(asked.folder, "/tmp");
        EXPECT_EQ(dialog.filterIndex, c.indexOut);
        EXPECT_TRUE(dialog.fileName.EqualsAnsi("/tmp/chart.qxe"));
    }
}

TEST_F(FileDialog, SecondFilterDescribesItsPatterns) {
    YFileDialog dialog(owner_);
    dialog.SetFilter("Charts(*.qxe)|*.qxe|Pictures(*.png;*.bmp)|*.png;*.bmp|", 2);
    headless::PushFileDialogChoice("/tmp/p.png");
    ASSERT_TRUE(dialog.Save(DialogStr("/tmp"), DialogStr("p.png")));
    const yplat::FileDialogRequest asked = headless::LastFileDialogRequest();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Save as");
    ASSERT_EQ(asked.filters.size(), 2u);
    // The vector counts from 0, so filter number 2 of the request is element 1 here; its pattern
    // text is split at the semicolon.
    EXPECT_EQ(asked.filters[1].description, "Pictures(*.png;*.bmp)");
    EXPECT_EQ(asked.filters[1].patterns, (std::vector<std::string>{"*.png", "*.bmp"}));
}

TEST_F(FileDialog, CancelLeavesTheRequestAsItWas) {
    YFileDialog dialog(owner_);
    dialog.SetFilter("A(*.a)|*.a|B(*.b)|*.b|", 2);
    headless::PushFileDialogCancel();
    EXPECT_FALSE(dialog.Open(DialogStr("/tmp"), DialogStr("old.b")));
    // After a cancel fileName holds the proposed name, so callers must go by the return value and
    // not by whether fileName is empty.
    EXPECT_TRUE(dialog.fileName.EqualsAnsi("old.b"));
    EXPECT_EQ(dialog.filterIndex, 2);
    // A failing dialog answers the same way.
    headless::PushFileDialogAnswer({false, {}, 0});
    EXPECT_FALSE(dialog.Save(DialogStr("/tmp"), DialogStr("old.b")));
    EXPECT_TRUE(dialog.fileName.EqualsAnsi("old.b"));
}

TEST_F(FileDialog, WithoutOwnerNoDialogRuns) {
    YFileDialog dialog(nullptr);
    // Nothing is queued here; the run counter shows that Open gave up before it reached the
    // dialog.
    const int runs = headless::FileDialogRuns();
    EXPECT_FALSE(dialog.Open(DialogStr("/tmp"), DialogStr("x")));
    EXPECT_EQ(headless::FileDialogRuns(), runs);
}

TEST_F(FileDialog, LongProposedNameAndChoiceAreKeptWhole) {
    // 304 characters proposed and 409 chosen, both beyond the 260 of the Windows MAX_PATH, so a
    // fixed buffer of that size would cut them.
    const std::string longName = std::string(300, 'n') + ".qxe";
    const std::string chosen = "/tmp/" + std::string(400, 'c') + ".qxe";
    YFileDialog dialog(owner_);
    headless::PushFileDialogChoice(chosen);
    ASSERT_TRUE(dialog.Save(DialogStr("/tmp"), DialogStr(longName.c_str())));
    EXPECT_EQ(headless::LastFileDialogRequest().fileName, longName);
    EXPECT_EQ(Utf8(dialog.fileName), chosen);
}

TEST_F(FileDialog, MultipleSelectionGivesTheFolderPart) {
    YFileDialog dialog(owner_);
    dialog.multiple = true;
    headless::PushFileDialogAnswer({false, {"/tmp/d/a.qxe", "/tmp/d/b.qxe"}, 0});
    ASSERT_TRUE(dialog.Open(DialogStr("/tmp/d"), DialogStr("")));
    EXPECT_TRUE(headless::LastFileDialogRequest().multiple);
    // With two files chosen, fileName receives only their common folder, not the first file and
    // not a list.
    EXPECT_TRUE(dialog.fileName.EqualsAnsi("/tmp/d"));
}

} // namespace
