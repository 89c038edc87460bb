// cmake --install to a temporary prefix: the program folder, the link in bin/
// that the program follows to its data, the menu entry, MIME package, icons and
// credits; the desktop's own tools accept them; the installed program starts.
#include "e2e_program.h"

#include "platform/windisplay.h"
#include "ytest_env.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

// The exit status of the shell's own lookup decides. The name goes into the command unquoted, so
// pass plain tool names only.
bool OnPath(const std::string& tool) {
    return RunShell("command -v " + tool).status == 0;
}

// Each test gets an install of its own: SetUp empties the folder and installs again, so what one
// test adds to the tree cannot reach the next. The blanks in the prefix put every path through the
// quoting, here and in the menu entry.
class E2eInstall : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = ytest::PrivateRoot() / "install";
        prefix_ = root_ / "prefix with space";
        fs::remove_all(root_);
        fs::create_directories(root_);
        const Shell install = RunShell(Quoted(ytest::CacheValue("CMAKE_COMMAND")) + " --install " +
                                       Quoted(ytest::BuildDir().string()) + " --prefix " +
                                       Quoted(prefix_.string()) + " 2>&1");
        // A fatal failure here keeps the test body from running on a half-made tree.
        ASSERT_EQ(install.status, 0) << install.output;
        // The added line ends let the first and last paths be found as whole lines too, as "\n" +
        // path + "\n".
        manifest_ = "\n" + ReadText(ytest::BuildDir() / "install_manifest.txt") + "\n";
    }
    fs::path Share(const std::string& name) const { return prefix_ / "share" / name; }

    fs::path root_, prefix_;
    std::string manifest_; // of this install, read before another one runs
};

TEST_F(E2eInstall, ProgramFolderLinkEntryPackageIconsAndCredits) {
    for (const char* name : {"tandrel", "YRT5004.DAT", "readme_e.txt", "readme_j.txt"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "lib/tandrel" / name)) << name;
    const fs::path link = prefix_ / "bin/tandrel";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../lib/tandrel/tandrel") << "relative, so the tree moves";
    // Both sides are resolved, so a symbolic link higher up in the test folder's path makes no
    // difference.
    EXPECT_EQ(fs::canonical(link), fs::canonical(prefix_ / "lib/tandrel/tandrel"));
    EXPECT_NE(ReadText(Share("doc/tandrel/CREDITS.txt")).find("MIT License"), std::string::npos);
    for (const char* size : {"16x16", "32x32", "48x48", "256x256"}) {
        const fs::path icons = Share("icons/hicolor") / size;
        EXPECT_TRUE(fs::is_regular_file(icons / "apps/tandrel.png")) << size;
        EXPECT_TRUE(fs::is_regular_file(icons / "mimetypes/application-x-qxe.png")) << size;
    }

    const std::string entry = ReadText(Share("applications/tandrel.desktop"));
    const std::string exec = "Exec=\"" + (prefix_ / "bin/tandrel").string() + "\" %f\n";
    // The line end closes each value: "Categories=Graphics;" followed by a further category would
    // not match.
    for (const std::string& line :
         {std::string("Name=Tandrel\n"), exec, std::string("Categories=Graphics;\n"),
          std::string("MimeType=application/x-qxe;\n"),
          "StartupWMClass=" + std::string(yplat::kDesktopWindowClass) + "\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;
    EXPECT_EQ(entry.find("NoDisplay"), std::string::npos) << "shown in menus";
    const std::string package = ReadText(Share("mime/packages/qxeFile.xml"));
    EXPECT_NE(package.find("<glob pattern=\"*.qxe\"/>"), std::string::npos) << package;

    // install_manifest.txt names every file and link, so that they can be removed.
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(prefix_)) {
        // is_directory follows links, so a link to a folder would be skipped as a folder without
        // the second condition; it has to count as an entry.
        if (e.is_directory() && !e.is_symlink()) continue;
        ++files;
        EXPECT_NE(manifest_.find("\n" + e.path().string() + "\n"), std::string::npos) << e.path();
    }
    // 4 program files, the link, the credits, 4 sizes x 2 icons, the menu entry and the MIME
    // package: 4 + 1 + 1 + 8 + 1 + 1 = 16. A newly installed file needs this count raised.
    EXPECT_EQ(files, 16);
}

TEST_F(E2eInstall, DesktopToolsAcceptTheEntryAndThePackage) {
    Y_REQUIRE(OnPath("desktop-file-validate") && OnPath("update-mime-database"),
              "desktop-file-utils or shared-mime-info is not installed");
    const Shell valid = RunShell("desktop-file-validate " +
                                 Quoted(Share("applications/tandrel.desktop").string()) + " 2>&1");
    EXPECT_EQ(valid.status, 0) << valid.output;
    // The validator can print warnings and still exit with 0, so its silence is checked as well.
    EXPECT_EQ(valid.output, "");
    // This writes globs2 and magic into the prefix's mime folder, so the two reads below must come
    // after it.
    const Shell mime = RunShell("update-mime-database " + Quoted(Share("mime").string()) + " 2>&1");
    ASSERT_EQ(mime.status, 0) << mime.output;
    // The leading colon follows the weight field, whose value is left open.
    EXPECT_NE(ReadText(Share("mime/globs2")).find(":application/x-qxe:*.qxe"), std::string::npos);
    EXPECT_NE(ReadText(Share("mime/magic")).find("VIRUV/YDOCF_PACK/L  "), std::string::npos);
}

TEST_F(E2eInstall, TheLinkInBinReachesTheMainWindow) {
    Y_REQUIRE_E2E_DISPLAY();
    Program program(prefix_ / "bin/tandrel", root_);
    program.Start({"-Leng"});
    const Presented main = program.WaitForWindow("Tandrel");
    ASSERT_FALSE(main.window.empty()) << "the installed program showed no main window";
    SaveShot(PhotographSettled(main.window), "e2e_install_main");
    program.Kill();
}

} // namespace
