/*
 * Registers a file type with the desktop and checks the files this leaves behind: the application
 * entry, the MIME package, the icons and the default application. The fixture redirects the user's
 * data and settings folders to a private one through environment variables, so a test never
 * touches the real desktop settings, and restores them afterwards. Tests call
 * YShell_RegisterFileType and read the results back as text. Those that expect success need the
 * xdg-mime tool; the failure cases do without it.
 */
#include "frames/yregister.h"

#include "foundation/yosfile.h"
#include "foundation/ystr.h"
#include "platform/winenv.h"
#include "platform/winres.h"
#include "ytest_env.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

YStr RegStr(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

// A text of the program as UTF-8.
std::string Narrow(const YStr& text) {
    return fs::path(YOsPath_FromStr(text)).string();
}

std::string Read(const fs::path& path) {
    // A file that cannot be opened gives an empty text instead of an error, so a missing file
    // shows up as a failed search or comparison in the test.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Points the user's data and settings folders at the test's own, and back.
class Register : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = ytest::PrivateRoot() / (std::string("register-") + info->name());
        fs::create_directories(root_);
        for (Saved& s : saved_) {
            s.value = YOsEnv_Get(s.name);
            // Presence is kept apart from the value because an unset variable and an empty one
            // both read as empty text. Asked with no buffer, the call returns the size needed
            // including the terminator, so an empty variable gives 1 and an unset one 0.
            s.present = GetEnvironmentVariableW(Wide(s.name), nullptr, 0) != 0;
        }
        SetEnvironmentVariableW(u"XDG_DATA_HOME", Wide((root_ / "data").u16string().c_str()));
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", Wide((root_ / "config").u16string().c_str()));
        // The desktop tools' generic rules, whatever desktop the tests run on.
        SetEnvironmentVariableW(u"XDG_CURRENT_DESKTOP", Wide(u"X-Generic"));
    }
    void TearDown() override {
        // A null value removes the variable, which puts back one that was not set before the test
        // instead of leaving it empty.
        for (const Saved& s : saved_)
            SetEnvironmentVariableW(Wide(s.name), s.present ? Wide(s.value.c_str()) : nullptr);
        fs::remove_all(root_);
    }
    // Changes the pointer's type without copying, so the result is valid only as long as the
    // string behind it. The temporaries passed in SetUp live until the end of the full call, which
    // is long enough.
    static LPCWSTR Wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }
    std::string Data(const std::string& name) const { return Read(root_ / "data" / name); }

    struct Saved {
        const char16_t* name;
        std::u16string value;
        bool present = false;
    };
    Saved saved_[3] = {
        {u"XDG_DATA_HOME", {}}, {u"XDG_CONFIG_HOME", {}}, {u"XDG_CURRENT_DESKTOP", {}}};
    fs::path root_;
};

// True when the tool is a program on PATH.
bool OnPath(const char* tool) {
    // An unset PATH is read as empty text, because building the stream from a null pointer would
    // be undefined.
    std::stringstream folders(getenv("PATH") ? getenv("PATH") : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::error_code error;
        // The overload with an error code is used so that an unreadable or missing folder on PATH
        // is passed over instead of throwing.
        if (!folder.empty() && fs::is_regular_file(fs::path(folder) / tool, error)) return true;
    }
    return false;
}

TEST_F(Register, AnEmptyProgramPathRegistersTheRunningProgram) {
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    YStr description;
    description.SetWide(u"Chart \u30d5\u30a1\u30a4\u30eb", 0);
    ASSERT_TRUE(YShell_RegisterFileType(RegStr("qxe"), description, YStr()));
    // The link /proc/self/exe leads to the running test program, which is what an empty path must
    // stand for in the Exec line.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    EXPECT_NE(Data("applications/qxeFile.desktop").find("\nExec=" + self + " %f\n"),
              std::string::npos);
    const std::string package = Data("mime/packages/qxeFile.xml");
    EXPECT_NE(package.find("<comment>Chart \u30d5\u30a1\u30a4\u30eb</comment>"), std::string::npos);
    // The doubled backslashes put a literal \x00 into the expected text: the package holds the
    // escape as four characters, not the byte itself.
    EXPECT_NE(package.find("value=\"VIRUV/YDOCF_PACK/L  \\x00\\x00\\x01\\x01\""),
              std::string::npos);
}

TEST_F(Register, AGivenProgramPathIsRegisteredAsItStands) {
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    // The path contains a space, so the Exec line must put it in quotes, leaving the %f outside
    // them as a separate argument.
    ASSERT_TRUE(
        YShell_RegisterFileType(RegStr("qxe"), RegStr("Chart"), RegStr("/opt/my chart/run")));
    EXPECT_NE(Data("applications/qxeFile.desktop").find("\nExec=\"/opt/my chart/run\" %f\n"),
              std::string::npos);
}

TEST_F(Register, ABadExtensionRegistersNothing) {
    YStr failure;
    // The extension becomes part of file names, so one with a path in it is refused before
    // anything is created; even the data folder must be absent afterwards.
    EXPECT_FALSE(YShell_RegisterFileType(RegStr("../qxe"), RegStr("Chart"), YStr(), &failure));
    EXPECT_EQ(Narrow(failure), "extension ../qxe");
    EXPECT_FALSE(fs::exists(root_ / "data"));
}

TEST_F(Register, RegisteringTwiceRecordsTheIconsAndTheDefaultApplication) {
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    for (int round = 1; round <= 2; ++round) {
        // Filled beforehand to show that a successful call empties the failure text and does not
        // just leave it alone.
        YStr failure = RegStr("stale");
        ASSERT_TRUE(YShell_RegisterFileType(RegStr("qxe"), RegStr("Chart"),
                                            RegStr("/opt/chart/run"), &failure))
            << round;
        EXPECT_EQ(Narrow(failure), "") << round;
        // Compared as a whole and in both rounds, so a second registration that added the same
        // line again would fail.
        EXPECT_EQ(Read(root_ / "config" / "mimeapps.list"),
                  "\n[Default Applications]\napplication/x-qxe=qxeFile.desktop\n")
            << round;
        EXPECT_NE(Data("applications/qxeFile.desktop").find("\nIcon=qxeFile\n"), std::string::npos);
        EXPECT_NE(Data("mime/packages/qxeFile.xml").find("<icon name=\"application-x-qxe\"/>"),
                  std::string::npos);
        int icons = 0;
        for (int size : {16, 32, 48, 256}) {
            const std::string folder =
                "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/";
            for (auto [id, file] : {std::pair{20001, "apps/qxeFile.png"},
                                    std::pair{20002, "mimetypes/application-x-qxe.png"}}) {
                const yplat::EmbeddedResource* image = yplat::FindModuleResource(
                    nullptr, yplat::ResourceKind::Icon, MAKEINTRESOURCEW(id), size);
                // The lookup may answer with an image of another size; such a one is skipped here,
                // and the count below then falls short.
                if (!image || image->width != size) continue;
                ++icons;
                EXPECT_EQ(Data(folder + file),
                          std::string(reinterpret_cast<const char*>(image->bytes), image->size))
                    << folder << file;
            }
        }
        // Four sizes times two images, the application's and the document's, give 8. Without this
        // count, icons missing from the program would let the loop pass unchecked.
        EXPECT_EQ(icons, 8) << round;
    }
}

TEST_F(Register, AFolderThatCannotBeWrittenIsNamed) {
    fs::create_directories(root_ / "data");
    // A plain file takes the name of the icons folder, so no folder can be made beneath it. The
    // data folder has to exist first, since opening a stream does not create it.
    std::ofstream(root_ / "data" / "icons") << "in the way";
    YStr failure;
    EXPECT_FALSE(YShell_RegisterFileType(RegStr("qxe"), RegStr("Chart"), YStr(), &failure));
    // The failure names the first icon folder tried. The application entry is there all the same,
    // so it is written before the icons and is not taken back when they fail.
    EXPECT_EQ(Narrow(failure), (root_ / "data/icons/hicolor/16x16/apps").string());
    EXPECT_TRUE(fs::exists(root_ / "data/applications/qxeFile.desktop"));
}

} // namespace
