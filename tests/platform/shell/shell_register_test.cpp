/*
 * Tests how a document type is made known to a freedesktop desktop. RegisterFileType writes a MIME
 * package, a desktop entry and icons below the data folder and has xdg-mime set the default
 * program; InstallFileType writes a similar set below a shared folder. The fixture points the XDG
 * variables into the test's own folder and restores them afterwards. Register runs one
 * registration and keeps its failure text, Data reads a written file back, and Tree takes
 * snapshots to compare. Y_REQUIRE names the desktop tools a test depends on before the first step
 * that needs them.
 */
#include "platform/windisplay.h"
#include "platform/winfile.h"
#include "platform/winres.h"
#include "platform/winshell.h"

#include "tests/platform/kernel_testdir.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ytest::Narrow;
using ytest::Wide;

// The pack signature header of the documents.
const BYTE kMagic[] = {'V', 'I', 'R', 'U', 'V', '/', 'Y', 'D', 'O', 'C', 'F', '_',
                       'P', 'A', 'C', 'K', '/', 'L', ' ', ' ', 0,   0,   1,   1};

// Returns the raw bytes of the file. One that cannot be opened gives an empty string, so a missing
// file shows up as a failed comparison.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file below the folder (relative path -> contents), leaving out those below skip.
std::map<std::string, std::string> Tree(const fs::path& root, const fs::path& skip = {}) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // With an error code given, the iterator does not throw: a missing root or a failed step ends
    // the walk, and what was gathered so far is returned.
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!skip.empty() && it->path() == skip) {
            // Keeps the walk from entering the folder; continue alone would pass over the folder's
            // own entry and still visit the files inside.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            files[fs::relative(it->path(), root).string()] = Read(it->path());
    }
    return files;
}

bool OnPath(const std::string& tool) {
    const char* path = getenv("PATH");
    // An unset PATH is treated as an empty one, so the loop finds nothing and the tool counts as
    // missing.
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

struct Outcome {
    // Stays -1 when the pipe, the start or the wait fails, or when a signal ends the tool, so a
    // check against 0 fails in those cases too.
    int status = -1;
    std::string output;
};

// Runs the tool with its standard output captured.
Outcome RunTool(std::vector<std::string> args) {
    // The pointers lead into args, so args must stay unchanged until the tool has been started.
    // The null at the end marks the end of the list for posix_spawnp.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    Outcome outcome;
    if (pipe(pipeFds) != 0) return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to be closed before reading. While it is open the pipe never
    // reports its end, and the loop below would wait for ever.
    close(pipeFds[1]);
    char buffer[4096];
    // The output is read to its end before waitpid. A tool that filled the pipe would block, and
    // waiting for it first would never return.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (started && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    return outcome;
}

// The variables that steer the desktop tools, saved and restored.
constexpr const char* kVariables[] = {"HOME",
                                      "XDG_DATA_HOME",
                                      "XDG_CONFIG_HOME",
                                      "XDG_DATA_DIRS",
                                      "XDG_CONFIG_DIRS",
                                      "XDG_CURRENT_DESKTOP",
                                      "XDG_MENU_PREFIX",
                                      "DESKTOP_SESSION",
                                      "KDE_FULL_SESSION",
                                      "KDE_SESSION_VERSION",
                                      "GNOME_DESKTOP_SESSION_ID",
                                      "MATE_DESKTOP_SESSION_ID",
                                      "LXQT_SESSION_CONFIG"};

class ShellRegister : public ytest::TestDir {
protected:
    void SetUp() override {
        TestDir::SetUp();
        for (const char* name : kVariables) {
            const char* value = getenv(name);
            // Whether the variable was set is kept beside its value, because TearDown must unset a
            // missing variable but set an empty one.
            saved_.push_back({name, value ? value : "", value != nullptr});
            // The other variables could tell the tools about the real session, so they start out
            // unset; those the tests need are given new values below.
            if (std::string(name) != "HOME") unsetenv(name);
        }
        // The tools' generic desktop, with empty system folders of our own.
        for (const char* folder : {"system-data", "system-config"})
            fs::create_directory(Path(folder));
        setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
        setenv("XDG_DATA_DIRS", Path("system-data").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", Path("system-config").c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", "X-Generic", 1);
    }
    void TearDown() override {
        for (const Saved& s : saved_) {
            if (s.present)
                setenv(s.name.c_str(), s.value.c_str(), 1);
            else
                unsetenv(s.name.c_str());
        }
        TestDir::TearDown();
    }

    bool Register(const std::string& program, const char16_t* extension = u"qxe") {
        const std::u16string wide = Wide(program);
        // Filled with a leftover text first, so a success has to clear it and a refusal has to
        // replace it for the checks on Failure to pass.
        failure_ = u"stale";
        return yplat::RegisterFileType(extension, u"Chart <File> & more", wide.c_str(), kMagic,
                                       sizeof kMagic, &failure_);
    }
    std::string Failure() const { return Narrow(failure_); }
    std::string Data(const std::string& name) const { return Read(Path("data/" + name)); }

    struct Saved {
        std::string name, value;
        bool present;
    };
    std::vector<Saved> saved_;
    std::u16string failure_;
};

// Holds a blank, a percent sign, double quotes, a dollar and a backslash, so one path tries
// several escaping rules of the Exec line together.
const char kProgramPath[] = "/opt/chart tools/100% \"sure\" $x\\y/chart.bin";

TEST_F(ShellRegister, WritesThePackageTheEntryAndTheIcons) {
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    ASSERT_TRUE(Register(kProgramPath));
    EXPECT_EQ(Failure(), "");
    const std::string package = Data("mime/packages/qxeFile.xml");
    EXPECT_NE(package.find("<mime-type type=\"application/x-qxe\">"), std::string::npos);
    EXPECT_NE(package.find("<comment>Chart &lt;File&gt; &amp; more</comment>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.qxe\"/>"), std::string::npos);
    EXPECT_NE(package.find("<icon name=\"application-x-qxe\"/>"), std::string::npos);
    // Printable bytes of kMagic stand as they are, blanks included, while the bytes 0 and 1 are
    // written as \x00 and \x01.
    EXPECT_NE(package.find("<match type=\"string\" offset=\"0\" "
                           "value=\"VIRUV/YDOCF_PACK/L  \\x00\\x00\\x01\\x01\"/>"),
              std::string::npos);

    // The Exec value is escaped twice: once as a quoted argument, and once more as an entry
    // string, which doubles each backslash. In the file a double quote therefore has two
    // backslashes before it, as has the dollar, one backslash becomes four, and % becomes %%. Name
    // is the program's file name without folder and extension.
    EXPECT_EQ(Data("applications/qxeFile.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=chart\n"
              "Exec=\"/opt/chart tools/100%% \\\\\"sure\\\\\" \\\\$x\\\\\\\\y/chart.bin\" %f\n"
              "Icon=qxeFile\n"
              "MimeType=application/x-qxe;\n"
              "NoDisplay=true\n"
              "Terminal=false\n");

    int icons = 0;
    for (int size : {16, 32, 48, 256}) {
        const std::string folder =
            "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/";
        // Icon 20001 is written as the program's icon and 20002 as that of the document type, each
        // in the folder for its size.
        for (auto [id, file] : {std::pair{20001, "apps/qxeFile.png"},
                                std::pair{20002, "mimetypes/application-x-qxe.png"}}) {
            const yplat::EmbeddedResource* image = yplat::FindModuleResource(
                nullptr, yplat::ResourceKind::Icon, MAKEINTRESOURCEW(id), size);
            // The lookup gives another size when the one asked for is missing, and such a picture
            // is no use for this folder. The count after the loop, 4 sizes times 2 icons, proves
            // that nothing was skipped.
            if (!image || image->width != size) continue;
            ++icons;
            EXPECT_EQ(Data(folder + file),
                      std::string(reinterpret_cast<const char*>(image->bytes), image->size))
                << folder << file;
        }
    }
    EXPECT_EQ(icons, 8);
}

struct ExecCase {
    const char* program;
    const char* exec;
};

TEST_F(ShellRegister, QuotesTheProgramOnlyWhereTheEntryRulesNeedIt) {
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    // A blank, an apostrophe or a backquote brings quotes around the path. A percent sign is only
    // doubled, and letters outside ASCII pass through unchanged without quotes.
    const ExecCase cases[] = {
        {"/usr/bin/chart", "/usr/bin/chart %f"},
        {"/usr/bin/100%chart", "/usr/bin/100%%chart %f"},
        {"/opt/my chart/chart", "\"/opt/my chart/chart\" %f"},
        {"/opt/it's/chart", "\"/opt/it's/chart\" %f"},
        {"/opt/a`b`/chart", "\"/opt/a\\\\`b\\\\`/chart\" %f"},
        {"/opt/\u00e9t\u00e9/chart", "/opt/\u00e9t\u00e9/chart %f"},
    };
    for (const ExecCase& c : cases) {
        ASSERT_TRUE(Register(c.program)) << c.program;
        const std::string entry = Data("applications/qxeFile.desktop");
        // The line breaks on both sides pin the whole line, so text added before or after the
        // expected command would be noticed.
        EXPECT_NE(entry.find("\nExec="s + c.exec + "\n"), std::string::npos) << entry;
    }
}

TEST_F(ShellRegister, RegisteringAgainWritesTheSameFilesAndNothingElsewhere) {
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    const fs::path root = ytest::PrivateRoot();
    // Taken before the first registration and without the test's own folder, so that a file
    // written anywhere else below the private root shows up as a difference.
    const auto others = Tree(root, dir_);
    ASSERT_TRUE(Register(kProgramPath));
    const auto once = Tree(dir_);
    ASSERT_TRUE(Register(kProgramPath));
    EXPECT_EQ(Tree(dir_), once);
    EXPECT_EQ(Tree(root, dir_), others);
    for (const auto& [path, contents] : once) {
        // A search from the end that starts at position 0 can match only there, which makes this a
        // test for a prefix.
        const bool ours = path.rfind("data/", 0) == 0 || path.rfind("config/", 0) == 0;
        EXPECT_TRUE(ours) << path;
    }
    // After two registrations there is still one line for the type: the second replaces the
    // default and does not add to it.
    EXPECT_EQ(Read(Path("config/mimeapps.list")),
              "\n[Default Applications]\napplication/x-qxe=qxeFile.desktop\n");
}

TEST_F(ShellRegister, TheDesktopToolsReadTheRegistration) {
    for (const char* tool :
         {"desktop-file-validate", "update-mime-database", "update-desktop-database", "xdg-mime"})
        Y_REQUIRE(OnPath(tool), std::string(tool) + " is not installed");
    ASSERT_TRUE(Register(kProgramPath));
    const Outcome valid =
        RunTool({"desktop-file-validate", Path("data/applications/qxeFile.desktop")});
    EXPECT_EQ(valid.status, 0) << valid.output;
    EXPECT_EQ(valid.output, "");

    // What SHChangeNotify runs on a desktop session.
    ASSERT_EQ(RunTool({"update-mime-database", Path("data/mime")}).status, 0);
    ASSERT_EQ(RunTool({"update-desktop-database", Path("data/applications")}).status, 0);
    // The package's glob names no weight, so the tool writes the default of 50.
    EXPECT_NE(Data("mime/globs2").find("\n50:application/x-qxe:*.qxe\n"), std::string::npos);
    const std::string magic = Data("mime/magic");
    // The compiled rule holds the offset, then the value's length in two bytes, high byte first,
    // then the raw value. kMagic has 24 bytes, hence 0 and 0x18. The s suffix keeps the zero byte,
    // where a plain literal would end.
    const std::string rule = "[50:application/x-qxe]\n>0=\0\x18"s +
                             std::string(reinterpret_cast<const char*>(kMagic), sizeof kMagic) +
                             "\n";
    EXPECT_NE(magic.find(rule), std::string::npos);
    EXPECT_NE(Data("applications/mimeinfo.cache").find("application/x-qxe=qxeFile.desktop;"),
              std::string::npos);

    const Outcome query = RunTool({"xdg-mime", "query", "default", "application/x-qxe"});
    EXPECT_EQ(query.status, 0);
    EXPECT_EQ(query.output, "qxeFile.desktop\n");
}

TEST_F(ShellRegister, TheDefaultNamesAnInstalledProgramWithoutRefreshing) {
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    // The running test program serves as a program that certainly exists. The update tools are not
    // run here, so the query has to work from the files as written.
    WCHAR self[4096] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, 4096), 0u);
    // With an empty description and no magic bytes the package leaves out both elements, as the
    // last two checks confirm.
    ASSERT_TRUE(yplat::RegisterFileType(u"qxe", u"", self, nullptr, 0));
    EXPECT_EQ(RunTool({"xdg-mime", "query", "default", "application/x-qxe"}).output,
              "qxeFile.desktop\n");
    EXPECT_EQ(Data("mime/packages/qxeFile.xml").find("<magic"), std::string::npos);
    EXPECT_EQ(Data("mime/packages/qxeFile.xml").find("<comment"), std::string::npos);
}

struct Refused {
    const char* name;
    // The extension becomes part of file names such as qxeFile.xml, so a slash or a climbing name
    // could lead out of the target folder.
    const char16_t* extension;
    const char* program;
    const char* failure;
};

TEST_F(ShellRegister, RefusesWhatCannotBeRegisteredAndWritesNothing) {
    // A failure text is the kind of value followed by the value itself. An empty value leaves just
    // the word and a blank, and a line break is shown as a blank, which keeps the text on one
    // line.
    const Refused cases[] = {
        {"empty extension", u"", "/usr/bin/chart", "extension "},
        {"extension with a slash", u"q/x", "/usr/bin/chart", "extension q/x"},
        {"extension climbing up", u"..", "/usr/bin/chart", "extension .."},
        {"extension with a blank", u"q x", "/usr/bin/chart", "extension q x"},
        {"relative program", u"qxe", "bin/chart", "program bin/chart"},
        {"empty program", u"qxe", "", "program "},
        {"program with a line break", u"qxe", "/usr/bin/ch\nart", "program /usr/bin/ch art"},
    };
    for (const Refused& c : cases) {
        EXPECT_FALSE(Register(c.program, c.extension)) << c.name;
        EXPECT_EQ(Failure(), c.failure) << c.name;
        EXPECT_FALSE(fs::exists(Path("data"))) << c.name;
    }
}

TEST_F(ShellRegister, NeedsAnAbsoluteHomeOrFolders) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    // A relative HOME gives no usable folder, just like a missing one. The failure then names the
    // variable that could have supplied the folder.
    setenv("HOME", "relative/home", 1);
    EXPECT_FALSE(Register("/usr/bin/chart"));
    EXPECT_EQ(Failure(), "XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_FALSE(Register("/usr/bin/chart"));
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    EXPECT_FALSE(Register("/usr/bin/chart")); // still no settings folder
    EXPECT_EQ(Failure(), "XDG_CONFIG_HOME");
    // The data folder was known in the last attempt, yet nothing was written: both folders have to
    // be settled before the first file is made.
    EXPECT_FALSE(fs::exists(Path("data")));

    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    // With an absolute HOME and neither folder variable set, the data folder falls back to
    // .local/share below it.
    setenv("HOME", Path("home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(Register("/usr/bin/chart"));
    EXPECT_TRUE(fs::exists(Path("home/.local/share/applications/qxeFile.desktop")));
    EXPECT_FALSE(fs::exists(Path("data")));
}

// PATH replaced for one test, and back.
class ToolPath {
public:
    explicit ToolPath(const std::string& folder) {
        const char* old = getenv("PATH");
        had_ = old != nullptr;
        // The value is copied before setenv runs, because the pointer from getenv may no longer be
        // valid after the variable changes.
        if (old) old_ = old;
        setenv("PATH", folder.c_str(), 1);
    }
    ~ToolPath() {
        if (had_)
            setenv("PATH", old_.c_str(), 1);
        else
            unsetenv("PATH");
    }

private:
    std::string old_;
    // Tells an unset PATH from an empty one, so the destructor can bring back either state.
    bool had_ = false;
};

struct StepCase {
    const char* name;
    const char* blocked; // a file put where this folder goes; null: none
    const char* failure; // below the test folder, or the command
    const char* written; // a file the other steps still write
};

TEST_F(ShellRegister, EachFailedStepFailsTheRegistrationAndIsNamed) {
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    const StepCase cases[] = {
        {"package", "data/mime", "data/mime/packages", "data/applications/qxeFile.desktop"},
        {"entry", "data/applications", "data/applications", "data/mime/packages/qxeFile.xml"},
        {"program icons", "data/icons", "data/icons/hicolor/16x16/apps",
         "data/applications/qxeFile.desktop"},
        {"document icons", "data/icons/hicolor/16x16/mimetypes",
         "data/icons/hicolor/16x16/mimetypes", "data/icons/hicolor/16x16/apps/qxeFile.png"},
    };
    for (const StepCase& c : cases) {
        // Both folders are emptied for each case, or files left by the case before would satisfy
        // the checks on what was written.
        fs::remove_all(Path("data"));
        fs::remove_all(Path("config"));
        // Only the parents of the blocked folder are made. A plain file then takes its place, so
        // creating that folder or anything below it fails.
        fs::create_directories(fs::path(Path(c.blocked)).parent_path());
        std::ofstream(Path(c.blocked)) << "in the way";
        EXPECT_FALSE(Register(kProgramPath)) << c.name;
        // The text names the folder that could not be made, which may lie below the blocking file:
        // with data/mime blocked it is data/mime/packages. With data/icons blocked both kinds of
        // icon fail, and the program icons' folder is the one named.
        EXPECT_EQ(Failure(), Path(c.failure)) << c.name;
        EXPECT_TRUE(fs::exists(Path(c.written))) << c.name;
        // The default names an entry only when the entry was written.
        EXPECT_EQ(fs::exists(Path("config/mimeapps.list")), std::string(c.name) != "entry")
            << c.name;
    }
}

TEST_F(ShellRegister, AFailedOrMissingDefaultToolFailsTheRegistration) {
    fs::create_directories(Path("bin"));
    const std::string tool = Path("bin/xdg-mime");
    std::ofstream(tool) << "#!/bin/sh\nexit 3\n";
    // The script must be executable, or it would count as missing and the first round would test
    // the same thing as the second.
    fs::permissions(tool, fs::perms::owner_all);
    // The first folder holds a tool that exits with 3, the second holds no tool at all. Both must
    // give the same failure, the full command.
    for (const char* folder : {"bin", "empty"}) {
        fs::create_directories(Path(folder));
        fs::remove_all(Path("data"));
        {
            // The changed PATH lasts only to the end of this block, so the checks after it run
            // with the usual one.
            ToolPath path(Path(folder));
            EXPECT_FALSE(Register(kProgramPath)) << folder;
        }
        EXPECT_EQ(Failure(), "xdg-mime default qxeFile.desktop application/x-qxe") << folder;
        // Setting the default is the last step to matter here: the entry and the icons are in
        // place although the registration as a whole failed.
        EXPECT_TRUE(fs::exists(Path("data/applications/qxeFile.desktop"))) << folder;
        EXPECT_TRUE(fs::exists(Path("data/icons/hicolor/16x16/apps/qxeFile.png"))) << folder;
    }
}

} // namespace

// An install's files below a shared folder: the registration's package and
// document icons, and a menu entry under the program's own name.
TEST_F(ShellRegister, InstallWritesTheSamePackageAndAMenuEntryBelowTheFolder) {
    Y_REQUIRE(OnPath("xdg-mime"), "xdg-mime (xdg-utils) is not installed");
    // An ordinary registration comes first; its package and icons are what the installed ones are
    // compared with. The program path may differ, as it goes into the entry and not into those
    // files.
    ASSERT_TRUE(Register("/opt/t/lib/tandrel/tandrel"));
    const std::u16string share = Wide(Path("share"));
    std::u16string failure = u"stale";
    ASSERT_TRUE(yplat::InstallFileType(u"qxe", u"Chart <File> & more", u"/opt/t/bin/tandrel",
                                       kMagic, sizeof kMagic, share.c_str(), u"Tandrel", &failure));
    EXPECT_EQ(Narrow(failure), "");
    const std::map<std::string, std::string> installed = Tree(Path("share"));
    EXPECT_EQ(installed.at("mime/packages/qxeFile.xml"), Data("mime/packages/qxeFile.xml"));
    // Unlike the registered entry, this one has no NoDisplay line, so menus show it, and it
    // carries a category and the window class. The file and icon names are the program name in
    // small letters. A file missing from the map makes at throw, which fails the test.
    EXPECT_EQ(installed.at("applications/tandrel.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Tandrel\n"
              "Exec=/opt/t/bin/tandrel %f\n"
              "Icon=tandrel\n"
              "MimeType=application/x-qxe;\n"
              "Categories=Graphics;\n"
              "StartupWMClass=" +
                  std::string(yplat::kDesktopWindowClass) +
                  "\n"
                  "Terminal=false\n");
    for (const char* size : {"16x16", "32x32", "48x48", "256x256"}) {
        const std::string folder = "icons/hicolor/"s + size + "/";
        EXPECT_EQ(installed.at(folder + "apps/tandrel.png"), Data(folder + "apps/qxeFile.png"));
        EXPECT_EQ(installed.at(folder + "mimetypes/application-x-qxe.png"),
                  Data(folder + "mimetypes/application-x-qxe.png"));
    }
    // One package, one entry and 4 sizes times 2 icons make 10, so any further file would be
    // noticed.
    EXPECT_EQ(installed.size(), 10u) << "no default-application list below the folder";
}

TEST_F(ShellRegister, InstallRefusesARelativeFolderAndAnUnplainName) {
    const std::u16string share = Wide(Path("share"));
    // The folder must be absolute and the name a plain one, since the name becomes the file name
    // of the entry and of the program icons.
    struct Case {
        const char16_t* folder;
        const char16_t* name;
        const char* failure;
    } cases[] = {
        {u"share", u"Tandrel", "folder share"},
        {share.c_str(), u"../x", "name ../x"},
        {share.c_str(), u"", "name "},
    };
    for (const Case& c : cases) {
        std::u16string failure;
        EXPECT_FALSE(yplat::InstallFileType(u"qxe", u"Chart", u"/opt/t/bin/tandrel", kMagic,
                                            sizeof kMagic, c.folder, c.name, &failure));
        EXPECT_EQ(Narrow(failure), c.failure);
    }
    // Each refusal comes before the first write, so the shared folder is not even created.
    EXPECT_FALSE(fs::exists(Path("share")));
}
