// Symbolic links: the file a name leads to, and replacing through a link.
#include "platform/winkernel.h"

#include "tests/platform/kernel_testdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ytest::Narrow;
using ytest::Wide;

class LinkTest : public ytest::TestDir {
protected:
    // The two sibling folders let a link in charts reach a file in real by a relative text such as
    // ../real/rose.qxe.
    void SetUp() override {
        TestDir::SetUp();
        fs::create_directories(Path("real"));
        fs::create_directories(Path("charts"));
    }
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(Path(name), std::ios::binary) << content;
    }
    // The marker lets a test tell a missing file from an empty one, which reads as an empty
    // string.
    std::string Read(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        if (!in) return "<missing>";
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The text is stored in the link as given. A relative text is resolved from the folder of the
    // link, not from the working directory, and its target need not exist.
    void Link(const std::string& text, const std::string& name) {
        fs::create_symlink(text, Path(name));
    }
    // A result of 0 is a failure, and one of MAX_PATH or more means the buffer was too small. Both
    // become a marker that matches no expected path.
    std::string Final(const std::string& name) {
        WCHAR buffer[MAX_PATH];
        const DWORD n = YKernel_FinalPath(WPath(name).c_str(), buffer, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return "<none>";
        return Narrow(std::u16string(buffer, n));
    }
    bool IsLink(const std::string& name) { return fs::is_symlink(Path(name)); }
};

// Links are made in the order listed. A link text that starts with @ is turned into an absolute
// path under the test folder.
struct FinalCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links; // link text, link name
    const char* name;
    const char* expected; // under the test folder
};

// Paths are compared as text, so the ".." of a relative link stays in the result. In the chain,
// charts/two.qxe leads to charts/one.qxe and then to charts/../real/rose.qxe. A link in an earlier
// element, as in folder/rose.qxe, is left alone.
TEST_F(LinkTest, FinalPathFollowsTheLinksOfTheLastElement) {
    const FinalCase cases[] = {
        {"a plain file", {}, "real/rose.qxe", "real/rose.qxe"},
        {"a missing file", {}, "real/none.qxe", "real/none.qxe"},
        {"a relative link",
         {{"../real/rose.qxe", "charts/rose.qxe"}},
         "charts/rose.qxe",
         "charts/../real/rose.qxe"},
        {"an absolute link",
         {{"@real/rose.qxe", "charts/abs.qxe"}},
         "charts/abs.qxe",
         "real/rose.qxe"},
        {"a chain of two",
         {{"../real/rose.qxe", "charts/one.qxe"}, {"one.qxe", "charts/two.qxe"}},
         "charts/two.qxe",
         "charts/../real/rose.qxe"},
        {"a dangling link",
         {{"../real/gone.qxe", "charts/gone.qxe"}},
         "charts/gone.qxe",
         "charts/../real/gone.qxe"},
        {"a linked folder", {{"real", "folder"}}, "folder/rose.qxe", "folder/rose.qxe"},
        {"spaces and Japanese",
         {{"../real/薔薇 の 図.qxe", "charts/バラ 1.qxe"}},
         "charts/バラ 1.qxe",
         "charts/../real/薔薇 の 図.qxe"},
    };
    Write("real/rose.qxe", "rose");
    for (const FinalCase& c : cases) {
        for (const auto& [text, name] : c.links)
            Link(text[0] == '@' ? Path(text.substr(1)) : text, name);
        EXPECT_EQ(Final(c.name), Path(c.expected)) << c.what;
        // Removing a symbolic link leaves its target, so real/rose.qxe is still there for the next
        // case.
        for (const auto& link : c.links)
            fs::remove(Path(link.second));
    }
}

TEST_F(LinkTest, FinalPathRefusesALoopAndGivesTheSizeItNeeds) {
    Link("b", "charts/a");
    Link("a", "charts/b");
    WCHAR buffer[MAX_PATH];
    EXPECT_EQ(YKernel_FinalPath(WPath("charts/a").c_str(), buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_RESOLVE_FILENAME));
    const std::u16string name = WPath("real/rose.qxe");
    // A buffer that is too small yields the needed size, counting the terminating null. The file
    // was never written in this test, so the size does not depend on its existence.
    EXPECT_EQ(YKernel_FinalPath(name.c_str(), buffer, 3), name.size() + 1);
    EXPECT_EQ(YKernel_FinalPath(name.c_str(), nullptr, 0), name.size() + 1);
}

TEST_F(LinkTest, ReplaceThroughALinkWritesItsTargetAndKeepsTheLink) {
    Write("real/rose.qxe", "old");
    // A mode that a new file would not normally get, so the check at the end shows that the old
    // file's mode was carried over to the new content.
    chmod(Path("real/rose.qxe").c_str(), 0640);
    Link("../real/rose.qxe", "charts/rose.qxe");
    Write("real/rose.new", "fresh");
    ASSERT_TRUE(ReplaceFileW(WPath("charts/rose.qxe").c_str(), WPath("real/rose.new").c_str(),
                             nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr));
    EXPECT_TRUE(IsLink("charts/rose.qxe"));
    EXPECT_EQ(Read("real/rose.qxe"), "fresh");
    EXPECT_EQ(Read("real/rose.new"), "<missing>");
    struct stat info {};
    ASSERT_EQ(stat(Path("real/rose.qxe").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(LinkTest, ReplaceLeavesAReadOnlyFileAsItIs) {
    Write("real/rose.qxe", "old");
    // A plain rename would succeed here, since POSIX asks for write permission on the folder and
    // not on the file it replaces. The refusal has to come from the file's own mode.
    chmod(Path("real/rose.qxe").c_str(), 0444);
    Write("real/rose.new", "fresh");
    // The file is tried under its own name first and then through a link made only for the second
    // round. That round reuses rose.new, so a refused replace must not consume it.
    for (const char* name : {"real/rose.qxe", "charts/rose.qxe"}) {
        if (std::string(name) == "charts/rose.qxe") Link("../real/rose.qxe", name);
        EXPECT_FALSE(ReplaceFileW(WPath(name).c_str(), WPath("real/rose.new").c_str(), nullptr, 0,
                                  nullptr, nullptr))
            << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << name;
        EXPECT_EQ(Read("real/rose.qxe"), "old") << name;
        EXPECT_EQ(Read("real/rose.new"), "fresh") << name;
    }
}

} // namespace
