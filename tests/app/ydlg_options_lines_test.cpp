// The message of a failed association, in both languages: its box shows one
// line for each line of its text, none holding a line break.
#include "app/ydlg_options.h"
#include "foundation/yapppaths.h"
#include "platform/winenv.h"
#include "tests/app/chartdlg_fixture.h"
#include "tests/app/deskscript_fixture.h"
#include "tests/chart/datafile_fixture.h"
#include "ytest_tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace chartdlgtest {
namespace {

using desktest::CutAtLineFeeds;
using desktest::WideOf;

namespace fs = std::filesystem;

void Env(const char* name, const std::string& value) {
    SetEnvironmentVariableW(fs::path(name).u16string().c_str(),
                            fs::path(value).u16string().c_str());
}

// The user's data folder is a plain file: the association cannot be written.
class OptionsLinesTest : public ChartDlgTest {
protected:
    void SetUp() override {
        ChartDlgTest::SetUp();
        root_ = ytest::MakeTempDir("optionlines");
        ASSERT_FALSE(root_.empty());
        // The old values are kept before Env changes them. A null from getenv is stored as not
        // present, so TearDown removes such a variable again instead of leaving it set to an empty
        // string.
        for (Saved& s : saved_) {
            const char* v = std::getenv(s.name);
            s.present = v != nullptr;
            s.value = v ? v : "";
        }
        std::ofstream(root_ / "plain") << "not a folder";
        Env("XDG_DATA_HOME", (root_ / "plain").string());
        Env("XDG_CONFIG_HOME", (root_ / "config").string());
        // Released and initialised again once the variables are set, so that the paths are built
        // from the changed environment; TearDown repeats the pair after it has restored them.
        YAppPaths_Release();
        YAppPaths_Init(YStr());
    }
    void TearDown() override {
        for (const Saved& s : saved_) {
            if (s.present)
                Env(s.name, s.value);
            else
                SetEnvironmentVariableW(fs::path(s.name).u16string().c_str(), nullptr);
        }
        YAppPaths_Release();
        YAppPaths_Init(YStr());
        ChartDlgTest::TearDown();
        ytest::RemoveTempDir(root_);
    }

    struct Saved {
        const char* name;
        std::string value;
        bool present = false;
    };
    Saved saved_[2] = {{"XDG_DATA_HOME", {}, false}, {"XDG_CONFIG_HOME", {}, false}};
    fs::path root_;
};

TEST_F(OptionsLinesTest, AFailedAssociationShowsEachLineOfItsMessage) {
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YDlg_Options* d = Open<YDlg_Options>();
        ASSERT_NE(d, nullptr);
        // The command goes straight to the dialog with the id of the Set button, and RunShowingBox
        // hands back what the box showed while it ran.
        const datafiletest::ShownBox box =
            datafiletest::RunShowingBox([&] { YWin0_SendCommand(d, 1, d, YDlg_Options::kIdSet); });
        ASSERT_TRUE(box.shown);
        const std::vector<std::u16string> expected = CutAtLineFeeds(WideOf(box.text));
        // A message of one line would make the comparison below hold without proving that the text
        // is cut, so two lines are the least accepted.
        EXPECT_GE(expected.size(), 2u);
        std::vector<std::u16string> shown;
        for (const YStr& line : box.lines)
            shown.push_back(WideOf(line));
        // Comparing the whole vectors checks count, order and wording together: a text of "a", a
        // line feed and "b" has to appear as the two lines "a" and "b".
        EXPECT_EQ(shown, expected);
    }
}

} // namespace
} // namespace chartdlgtest
