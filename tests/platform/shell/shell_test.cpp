/*
 * Checks two shell calls against a real directory and a real child process: the lookup of special
 * folders and the opening of a document. The fixture points HOME at the test directory and clears
 * the XDG variables, so results do not depend on the user's own session, and it puts the
 * environment back at the end. The opener test puts a script in place of xdg-open that writes down
 * what it was given, then polls for that record.
 */
#include "platform/winfile.h"
#include "platform/winshell.h"
#include "platform/wintime.h"

#include "tests/platform/kernel_testdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

using ytest::Narrow;
using ytest::Wide;

class ShellTest : public ytest::TestDir {
protected:
    void SetUp() override {
        TestDir::SetUp();
        // PATH is saved too, although SetUp leaves it alone: the opener test puts its own
        // directory in front.
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "PATH"}) {
            const char* value = getenv(name);
            // The flag keeps an unset variable apart from one set to the empty string, since both
            // are stored as "".
            saved_.push_back({name, value ? value : "", value != nullptr});
        }
        setenv("HOME", dir_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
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
    std::string Folder(int csidl) {
        WCHAR path[MAX_PATH] = {};
        if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
            return "<fail>";
        return Narrow(path);
    }
    struct Saved {
        std::string name, value;
        bool present;
    };
    std::vector<Saved> saved_;
};

TEST_F(ShellTest, SpecialFoldersFollowXdgVariables) {
    EXPECT_EQ(Folder(CSIDL_APPDATA), dir_ + "/.config");
    EXPECT_EQ(Folder(CSIDL_LOCAL_APPDATA), dir_ + "/.local/share");
    EXPECT_EQ(Folder(CSIDL_PERSONAL), dir_); // no Documents folder yet
    mkdir(Path("Documents").c_str(), 0700);
    EXPECT_EQ(Folder(CSIDL_PERSONAL), dir_ + "/Documents");
    // The trailing slash must not reach the result: cfg/ comes back as cfg.
    setenv("XDG_CONFIG_HOME", Path("cfg/").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", Path("docs").c_str(), 1);
    EXPECT_EQ(Folder(CSIDL_APPDATA), dir_ + "/cfg");
    EXPECT_EQ(Folder(CSIDL_PERSONAL), dir_ + "/docs");
    setenv("XDG_CONFIG_HOME", "relative", 1); // ignored, as the XDG rules say
    EXPECT_EQ(Folder(CSIDL_APPDATA), dir_ + "/.config");
    EXPECT_EQ(Folder(CSIDL_APPDATA | CSIDL_FLAG_CREATE), dir_ + "/.config");
    EXPECT_NE(GetFileAttributesW(WPath(".config").c_str()), INVALID_FILE_ATTRIBUTES);
    WCHAR path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7777, nullptr, 0, path), E_INVALIDARG);
}

// The opener gets the path as its one argument, blanks and quotes untouched.
TEST_F(ShellTest, OpenHandsThePathToXdgOpen) {
    mkdir(Path("bin").c_str(), 0700);
    std::string log = Path("opened.txt");
    {
        // The record is written under a temporary name and then renamed, so the polling below sees
        // either no file or the whole text. The inner scope closes the script before it is run.
        std::ofstream script(Path("bin/xdg-open"));
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << log << ".part'\nmv '" << log
               << ".part' '" << log << "'\n";
    }
    chmod(Path("bin/xdg-open").c_str(), 0700);
    setenv("PATH", (Path("bin") + ":/usr/bin:/bin").c_str(), 1);
    std::string name = "read me; $(touch x) \"q\".txt";
    std::ofstream(Path(name)) << "x";
    HINSTANCE result = ShellExecuteW(nullptr, u"open", Wide(name).c_str(), nullptr,
                                     Wide(dir_).c_str(), SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
    std::string text;
    // Up to 1000 waits of 10 ms, at least ten seconds in all, because the opener is a separate
    // process and may finish after ShellExecuteW returns.
    for (int i = 0; i < 1000 && text.empty(); ++i) {
        Sleep(10);
        std::ifstream in(log);
        std::stringstream content;
        content << in.rdbuf();
        text = content.str();
    }
    EXPECT_EQ(text, "1|" + Path(name));
    // A shell that expanded $(touch x) in the name would have left a file x in the working
    // directory.
    EXPECT_EQ(GetFileAttributesW(WPath("x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", u"missing.txt", nullptr,
                                                      Wide(dir_).c_str(), SW_SHOWNORMAL)),
              SE_ERR_FNF);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"print", Wide(name).c_str(),
                                                      nullptr, Wide(dir_).c_str(), SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);
}

} // namespace
