// Process tags in file names, and the removal of the temporary files and packs
// whose process has ended on this host; a running process's files, another
// host's and names that only look alike stay.
#include "foundation/yleftover.h"

#include "foundation/yfile.h"
#include "foundation/ypath.h"
#include "foundation/ystr.h"
#include "foundation/ytempfile.h"
#include "platform/winobject.h"
#include "platform/winprocess.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// The id of a process that ran and has ended.
long EndedPid() {
    std::u16string line = u"true";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child))
        return 0;
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return static_cast<long>(child.dwProcessId);
}

std::string HostPart() {
    const std::string tag = Narrow(YProcessTag());
    return tag.substr(tag.find('.') + 1);
}

std::string Tag(long pid, const std::string& host) {
    char text[16];
    std::snprintf(text, sizeof text, "%lx", pid);
    return std::string(text) + "." + host;
}

// Another host's stamp: the same digits but the last.
std::string OtherHost() {
    std::string host = HostPart();
    host.back() = host.back() == '0' ? '1' : '0';
    return host;
}

void Touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

// Files of the folder under each of the names not there yet.
void Lay(const fs::path& folder, const std::set<std::string>& removed,
         const std::set<std::string>& kept) {
    for (const auto* names : {&removed, &kept})
        for (const auto& name : *names)
            if (!fs::exists(folder / name)) Touch(folder / name);
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

YStr Str(const std::string& text) {
    YStr s;
    s.AssignText(text.c_str());
    return s;
}

TEST(ProcessTag, OnlyAnEndedProcessOfThisHostCountsAsEnded) {
    const long ended = EndedPid();
    const struct {
        std::string tag;
        bool ended;
    } cases[] = {
        {Tag(ended, HostPart()), true},
        {Tag(1, HostPart()), false},                                        // runs (another user's)
        {Tag(static_cast<long>(GetCurrentProcessId()), HostPart()), false}, // this process
        {Tag(ended, OtherHost()), false},                                   // another host's
        {Tag(ended, HostPart().substr(1)), false},                          // a short host part
        {"", false},
        {"1234", false},
        {"zz." + HostPart(), false},
        {Tag(ended, HostPart()) + "0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YProcessTag_Ended(std::u16string(c.tag.begin(), c.tag.end())), c.ended) << c.tag;
}

class LeftoverFiles : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = fs::temp_directory_path();
        for (const auto& entry : fs::directory_iterator(temp_))
            if (entry.path().filename().string().starts_with("~")) fs::remove_all(entry.path());
        ended_ = Tag(EndedPid(), HostPart());
    }
    fs::path temp_;
    std::string ended_;
};

TEST_F(LeftoverFiles, AStartRemovesOnlyTheTemporaryFilesOfEndedProcesses) {
    // A name as YFile_CreateTemp makes it, with an ended process's tag.
    YStr made;
    YFile file;
    ASSERT_TRUE(YFile_CreateTemp(made, file, Str("qxe"), nullptr));
    std::string own = fs::path(made.CStr()).filename().string();
    const std::string tag = Narrow(YProcessTag());
    std::string dead = own;
    dead.replace(dead.find(tag), tag.size(), ended_);
    const std::string live = "~qxe-" + Tag(1, HostPart()) + "-1A2B.tmp";
    const std::set<std::string> removed = {dead, dead + ".png", "~-" + ended_ + "-7F.tmp"};
    const std::set<std::string> kept = {
        own,
        own + ".png",
        live,
        "~qxe-" + Tag(EndedPid(), OtherHost()) + "-1A2B.tmp", // another host's
        "~qxe1017464656522A.tmp",                             // no tag
        "~qxe-" + ended_ + "-notahex.tmp",
        "~qxe-" + ended_ + "-12.tmp.png.bak",
        "~qxe-" + ended_ + "-DDF5951FC.tmp.bak", // an extension the program makes none with
        "~qxe-" + ended_ + "-12.tmp.PNG",
        "~qxe-" + ended_ + "-12.tmp.",
        "~qxe-" + ended_ + "-12.txt",
        "qxe-" + ended_ + "-12.tmp",
    };
    Lay(temp_, removed, kept);
    fs::create_directory(temp_ / ("~qxe-" + ended_ + "-99.tmp"));

    EXPECT_EQ(YTempFile_RemoveEnded(), 3);
    std::set<std::string> left = kept;
    left.insert("~qxe-" + ended_ + "-99.tmp");
    EXPECT_EQ(Names(temp_), left);
    YFile_Delete(made);
}

TEST_F(LeftoverFiles, ASaveRemovesOnlyPacksOfEndedProcessesBesideTheSameFile) {
    const fs::path folder = ytest::PrivateRoot() / "leftover-packs";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::set<std::string> removed = {"rose.qxe.~" + ended_ + ".new"};
    const std::set<std::string> kept = {
        "rose.qxe",
        "rose.qxe.~" + Narrow(YProcessTag()) + ".new",
        "rose.qxe.~" + Tag(1, HostPart()) + ".new",
        "rose.qxe.~" + Tag(EndedPid(), OtherHost()) + ".new",
        "rose.qxe.~1017.new", // no host part
        "rose.qxe.~" + ended_ + ".new.txt",
        "tulip.qxe.~" + ended_ + ".new",
        "my rose.qxe.~" + ended_ + ".new",
    };
    Lay(folder, removed, kept);
    EXPECT_EQ(YFile_RemoveEndedBeside(Str((folder / "rose.qxe").string()), u".new"), 1);
    EXPECT_EQ(Names(folder), kept);
}

// A new file beside a target of any length the system takes: in the same
// folder, its name and path no longer than the system's limits, and found
// again as a leftover once its process has ended.
TEST_F(LeftoverFiles, ANewFileBesideALongNameIsCutShortAndFoundAgain) {
    const fs::path folder = ytest::PrivateRoot() / "leftover-long";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string base = folder.string() + "/";
    const struct {
        std::string name;
        std::string lead; // the start of the name kept before ".~"
    } cases[] = {
        {"rose.qxe", "rose.qxe"},
        {std::string(232, 'r'), std::string(232, 'r')},
        {std::string(251, 'r') + ".qxe", std::string(232, 'r')},
        // Three-byte letters are never cut in two.
        {std::string(231, 'r') + "\xe3\x81\xb0.qxe", std::string(231, 'r')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        const std::u16string target = fs::path(base + c.name).u16string();
        const std::u16string made = YFile_NewBeside(target, u".new");
        const std::u16string mine =
            fs::path(base + c.lead + ".~").u16string() + YProcessTag() + u".new";
        EXPECT_EQ(made, mine);
        const std::string ended = c.lead + ".~" + ended_ + ".new";
        Touch(folder / ended);
        Touch(folder / (c.lead + ".~" + Narrow(YProcessTag()) + ".new"));
        YStr path;
        path.SetWideACP(target.c_str());
        EXPECT_EQ(YFile_RemoveEndedBeside(path, u".new"), 1);
        EXPECT_FALSE(fs::exists(folder / ended));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
}

// Where the folder leaves no room for the tag, the name is short and taken
// for this save alone: no other file of the folder is used.
TEST_F(LeftoverFiles, ANewFileBesideADeepPathHasAShortNameNoFileHad) {
    fs::path folder = ytest::PrivateRoot() / "leftover-deep";
    fs::remove_all(folder);
    const size_t want = 4095 - std::string("/r.qxe").size();
    for (char letter = 'a'; folder.string().size() < want; ++letter)
        folder /= std::string(std::min<size_t>(200, want - folder.string().size() - 1), letter);
    fs::create_directories(folder);
    Touch(folder / "~0");
    const std::u16string target = (folder / "r.qxe").u16string();
    ASSERT_EQ(folder.string().size() + 6, 4095u);
    const std::u16string first = YFile_NewBeside(target, u".new");
    const std::u16string second = YFile_NewBeside(target, u".new");
    EXPECT_EQ(first, (folder / "~1").u16string());
    EXPECT_EQ(second, (folder / "~2").u16string());
    EXPECT_TRUE(fs::exists(first)) << "made, so that it stays this save's";
    YStr path;
    path.SetWideACP(target.c_str());
    EXPECT_EQ(YFile_RemoveEndedBeside(path, u".new"), 0) << "a short name carries no tag";
    fs::remove_all(ytest::PrivateRoot() / "leftover-deep");
}

// A fixed neighbour of a target (its backup) keeps the whole name where it
// fits and is cut at a whole character where it would not; never the target.
TEST(NameBeside, IsCutToTheSystemsLimitsAndNeverTheTargetItself) {
    const std::string folder = "/f/";
    const struct {
        std::string name;
        std::string made; // empty: no room
    } cases[] = {
        {"rose.qxe", "rose.qxe.bak"},
        {std::string(251, 'r'), std::string(251, 'r') + ".bak"},
        {std::string(251, 'r') + ".qxe", std::string(251, 'r') + ".bak"},
        {std::string(250, 'r') + "\xe3\x81\xb0.qxe", std::string(250, 'r') + ".bak"},
        {std::string(251, 'r') + ".bak", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        const std::u16string made =
            YFile_NameBeside(fs::path(folder + c.name).u16string(), u".bak");
        EXPECT_EQ(made, c.made.empty() ? u"" : fs::path(folder + c.made).u16string());
    }
    // A folder of `bytes` bytes with its last slash, of names of 200 bytes.
    const auto folderOf = [](size_t bytes) {
        std::string f = "/" + std::string(bytes - 2, 'd');
        for (size_t i = 201; i + 3 < bytes; i += 201)
            f[i] = '/';
        return f + "/";
    };
    EXPECT_EQ(YFile_NameBeside(fs::path(folderOf(4092) + "ab.qxe").u16string(), u".bak"), u"")
        << "three bytes left: no room for the ending and one letter";
    EXPECT_EQ(YFile_NameBeside(fs::path(folderOf(4090) + "ab.qxe").u16string(), u".bak"),
              fs::path(folderOf(4090) + "a.bak").u16string());
}

} // namespace
