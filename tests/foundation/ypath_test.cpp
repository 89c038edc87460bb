/*
 * Checks the splitting, joining and cleaning of paths, file and folder operations, wildcard
 * searches, time conversion and temporary files, mostly by comparing results with what
 * std::filesystem sees. Pure text cases run from tables through PathStr, so a new case is usually
 * one more row. Cases that need files work in the folder of their fixture, where Put writes a
 * file, Get reads it, and Path and Native name it for the tested functions and for the standard
 * library. The temporary file cases work in the system's temporary folder instead and delete what
 * they create there.
 */
#include "foundation/yfile.h"
#include "foundation/yfileinfo.h"
#include "foundation/ypath.h"
#include "foundation/ytempfile.h"

#include "platform/wintypes.h"

#include "yfile_test_util.h"

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

YStr PathStr(const std::string& text) {
    YStr s;
    s.SetText(text.c_str(), false);
    return s;
}

// The flags are bits that add up: 2 selects the folder with its closing slash, 4 the name without
// extension, 8 the extension with its dot. So 12 gives "name.ext" and 15 the whole path, while bit
// 1 adds nothing to a path of this form.
TEST(PathTest, PartsByFlags) {
    const struct {
        const char* path;
        int flags;
        const char* expected;
    } cases[] = {
        {"/dir/sub/name.ext", 1, ""},
        {"/dir/sub/name.ext", 2, "/dir/sub/"},
        {"/dir/sub/name.ext", 3, "/dir/sub/"},
        {"/dir/sub/name.ext", 4, "name"},
        {"/dir/sub/name.ext", 8, ".ext"},
        {"/dir/sub/name.ext", 12, "name.ext"},
        {"/dir/sub/name.ext", 7, "/dir/sub/name"},
        {"/dir/sub/name.ext", 15, "/dir/sub/name.ext"},
        {"/dir.d/name", 8, ""},
        {"/dir.d/name", 4, "name"},
        {"a.tar.gz", 8, ".gz"},
        {"a.tar.gz", 4, "a.tar"},
        {"name", 2, ""},
        {"", 4, ""},
    };
    // Only the last dot of the last component splits off an extension: "a.tar.gz" gives "a.tar"
    // and ".gz", and the dot in "/dir.d/name" counts for nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + std::to_string(c.flags));
        YStr out;
        // The old text must vanish even when the selected part is empty, which shows that
        // YStr_Format replaces the content. YStr_AppendFormat below has to keep the ">" instead.
        out.SetText("old", false);
        const YStr path = PathStr(c.path);
        // The result is the length of the part in bytes, for example 8 for "name.ext" and 0 for an
        // empty part.
        EXPECT_EQ(YStr_Format(out, YFmtArg_PathPart(path, c.flags)),
                  static_cast<int>(std::string(c.expected).size()));
        EXPECT_EQ(Text(out), c.expected);
        YStr appended = PathStr(">");
        YStr_AppendFormat(appended, YFmtArg_PathPart(path, c.flags));
        EXPECT_EQ(Text(appended), std::string(">") + c.expected);
    }
}

// The expected name is that of the test program itself, so renaming the executable breaks this
// case.
TEST(PathTest, ModuleAndTemporaryFolders) {
    YStr full, folder, name, temp;
    EXPECT_GT(YStr_Format(full, YFmtArg_ModulePath(kPathAll)), 0);
    YStr_Format(folder, YFmtArg_ModulePath(kPathDrive | kPathFolder));
    YStr_Format(name, YFmtArg_ModulePath(kPathName));
    // The folder part carries its closing slash, so folder and name join to the full path with
    // nothing put between them.
    EXPECT_EQ(Text(full), Text(folder) + Text(name));
    EXPECT_EQ(Text(name), "test_foundation");
    EXPECT_EQ(Text(folder).back(), '/');
    EXPECT_GT(YStr_Format(temp, YFmtArg_TempPath()), 0);
    EXPECT_EQ(Text(temp).front(), '/');
    EXPECT_EQ(Text(temp).back(), '/');
}

TEST(PathTest, Services) {
    const struct {
        const char* input;
        const char* expected;
    } sanitize[] = {
        {"a:b/c?d=e", "a_b_c_d=e"},
        {"\"*,/:;<>?\\|", "___________"},
        {"plain name.txt", "plain name.txt"},
    };
    // Each forbidden character becomes one underscore, so the length stays the same: eleven of
    // them in a row give eleven underscores. Blanks, dots and "=" are kept.
    for (const auto& c : sanitize) {
        YStr out;
        YPath_SanitizeName(out, PathStr(c.input));
        EXPECT_EQ(Text(out), c.expected) << c.input;
    }
    // The same string is source and destination here, so the function must not clear its output
    // before it has read the input.
    YStr self = PathStr("x|y");
    YPath_SanitizeName(self, self);
    EXPECT_EQ(Text(self), "x_y");

    const struct {
        const char* input;
        const char* expected;
    } slash[] = {{"", ""}, {"/", "/"}, {"a", "a/"}, {"/a/", "/a/"}};
    // An empty path stays empty, because a lone slash would turn it into the root folder. A path
    // that already ends in a slash gets no second one.
    for (const auto& c : slash) {
        YStr path = PathStr(c.input);
        YPath_AddBackslash(path);
        EXPECT_EQ(Text(path), c.expected) << c.input;
    }

    const struct {
        const char* target;
        const char* part;
        bool join;
        const char* expected;
    } joins[] = {
        {"/prog", "  //data.dat ", true, "/prog/data.dat"},
        {"/prog/", "data.dat", true, "/prog/data.dat"},
        {"", " /abs/x ", true, "/abs/x"},
        {"/prog", " other ", false, "other"},
    };
    // The part loses its outer blanks, and when it is joined also its leading slashes, so "/prog"
    // and "  //data.dat " meet with exactly one slash. With an empty target, or with join false,
    // the part becomes the whole result, and "/abs/x" then keeps its leading slash.
    for (const auto& c : joins) {
        YStr target = PathStr(c.target);
        YPath_Join(target, PathStr(c.part), c.join);
        EXPECT_EQ(Text(target), c.expected) << c.target << " + " << c.part;
    }
}

// The working folder goes in front of a relative path, and leading "./" steps and the extra
// slashes after them are dropped: ".//././clip.qxe" ends as "clip.qxe" directly under the working
// folder. A path that starts with a slash comes back unchanged.
TEST(PathTest, AbsoluteTakesARelativePathFromTheWorkingFolder) {
    const std::string here = std::filesystem::current_path().string();
    const struct {
        const char* input;
        std::string expected;
    } cases[] = {
        {"charts/clip.qxe", here + "/charts/clip.qxe"},
        {"clip.qxe", here + "/clip.qxe"},
        {"./charts/clip.qxe", here + "/charts/clip.qxe"},
        {".//././clip.qxe", here + "/clip.qxe"},
        {"../clip.qxe", here + "/../clip.qxe"}, // a link's parent is not guessed
        {".", here},
        {"/charts/clip.qxe", "/charts/clip.qxe"},
        {"", ""},
    };
    for (const auto& c : cases) {
        YStr path = PathStr(c.input);
        EXPECT_EQ(YPath_IsAbsolute(path), c.input[0] == '/') << c.input;
        // Input and output are the same string, so this also covers converting a path in place.
        YPath_Absolute(path, path);
        EXPECT_EQ(Text(path), c.expected) << c.input;
        // Only the empty path is still not absolute afterwards, since it is left empty and does
        // not become the working folder.
        EXPECT_EQ(YPath_IsAbsolute(path), c.expected.size() > 0) << c.input;
    }
}

class PathFileTest : public FileDir {};

// The path may hold a wildcard, and the attribute is then that of the file it finds. A missing
// file gives false, so false alone does not mean that a file can be written.
TEST_F(PathFileTest, ReadOnlyIsTheAttributeOfTheFileFound) {
    namespace fs = std::filesystem;
    Put("plain.txt", "x");
    Put("locked.txt", "x");
    // Without a further argument, permissions replaces all bits, so no write permission is left
    // for anyone.
    fs::permissions(Native("locked.txt"), fs::perms::owner_read);
    EXPECT_FALSE(YFile_IsReadOnly(Path("plain.txt")));
    EXPECT_TRUE(YFile_IsReadOnly(Path("locked.txt")));
    EXPECT_TRUE(YFile_IsReadOnly(Path("lock*.txt")));
    EXPECT_FALSE(YFile_IsReadOnly(Path("missing.txt")));
    fs::permissions(Native("locked.txt"), fs::perms::owner_read | fs::perms::owner_write);
}

// YDir_CreatePath makes all missing levels and also succeeds when the folder is already there,
// whereas YDir_Create fails on an existing folder. YFile_Exists accepts folders and wildcards as
// well as plain files.
TEST_F(PathFileTest, FoldersCopyDeleteAndExists) {
    EXPECT_TRUE(YDir_CreatePath(Path("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(Native("a/b/c")));
    EXPECT_TRUE(YDir_CreatePath(Path("a/b/c/"))); // all there already
    EXPECT_TRUE(YDir_Create(Path("a/d")));
    EXPECT_FALSE(YDir_Create(Path("a/d")));
    Put("blocker", "x");
    // A plain file stands where a parent folder is needed, so the path cannot be made.
    EXPECT_FALSE(YDir_CreatePath(Path("blocker/sub")));

    Put("src.txt", "content");
    EXPECT_TRUE(YFile_Exists(Path("src.txt")));
    EXPECT_TRUE(YFile_Exists(Path("a")));
    EXPECT_TRUE(YFile_Exists(Path("s*.txt")));
    EXPECT_FALSE(YFile_Exists(Path("missing.txt")));
    EXPECT_TRUE(YFile_Copy(Path("src.txt"), Path("dst.txt")));
    EXPECT_EQ(Get("dst.txt"), "content");
    // Different content in the destination shows that the refused copy has not touched it.
    Put("dst.txt", "kept");
    EXPECT_FALSE(YFile_Copy(Path("src.txt"), Path("dst.txt")));
    EXPECT_EQ(Get("dst.txt"), "kept");
    EXPECT_TRUE(YFile_Delete(Path("dst.txt")));
    EXPECT_FALSE(YFile_Delete(Path("dst.txt")));
    EXPECT_FALSE(YFile_Exists(Path("dst.txt")));
}

// The name level leaves the size at 0 although the file holds 1234 bytes, so a caller that needs
// more than the name must ask for full detail.
TEST_F(PathFileTest, FindFillsTheInfoByDetailLevel) {
    Put("Report.TXT", std::string(1234, 'r'));
    std::filesystem::create_directory(Native("folder.d"));
    std::filesystem::permissions(Native("Report.TXT"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);

    YFileFind names(Path("Report.TXT"), YFileFind::kDetailName);
    ASSERT_TRUE(names.found);
    EXPECT_TRUE(names.active);
    EXPECT_EQ(Text(names.info.name), "Report.TXT");
    EXPECT_EQ(names.info.size, 0u);
    EXPECT_EQ(Text(names.folder), dir_ + "/");
    EXPECT_EQ(Text(names.path), Native("Report.TXT"));

    YFileFind full(Path("Rep*"), YFileFind::kDetailFull);
    ASSERT_TRUE(full.found);
    EXPECT_EQ(Text(full.info.name), "Report.TXT");
    EXPECT_EQ(Text(full.info.shortName), "Report.TXT");
    // The extension comes out in lower case, while the name keeps the case it has on disk.
    EXPECT_EQ(Text(full.info.extension), ".txt");
    EXPECT_EQ(full.info.size, 1234u);
    EXPECT_FALSE(full.info.folder);
    EXPECT_NE(full.info.attributes & YFileInfo::kReadOnly, 0u);
    EXPECT_EQ(Text(full.info.attributeLetters).substr(0, 1), "R");
    EXPECT_GT(full.info.written.year, 2000);
    EXPECT_EQ(full.info.exeType, YFileInfo::kExeNone);

    YFileFind dir(Path("folder.d"), YFileFind::kDetailFull);
    ASSERT_TRUE(dir.found);
    EXPECT_TRUE(dir.info.folder);
    // The name ends in ".d", but a folder is given no extension.
    EXPECT_EQ(Text(dir.info.extension), "");

    YFileFind none(Path("nothing*"), YFileFind::kDetailFull);
    EXPECT_FALSE(none.found);
    EXPECT_FALSE(none.active);

    YFileInfo copy;
    copy.Assign(full.info);
    EXPECT_EQ(Text(copy.attributeLetters), Text(full.info.attributeLetters));
    EXPECT_EQ(copy.size, 1234u);
    copy.Clear();
    EXPECT_EQ(copy.name.Count(), 0);
    EXPECT_EQ(copy.written.year, 0);
}

TEST(FileTimeTest, EarlyTimesStayZero) {
    YDateTime t;
    EXPECT_FALSE(t.FromFileTime(FILETIME{0, 0}));
    EXPECT_EQ(t.year, 0);
    // 2020-06-15 12:00 UTC.
    const std::uint64_t ticks = 132367536000000000ull;
    // FILETIME holds one 64-bit count in two halves, so the low half is cut off by the cast and
    // the high half is shifted down. The instant lies in the middle of June 2020, which keeps year
    // and month the same in any time zone.
    EXPECT_TRUE(
        t.FromFileTime(FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}));
    EXPECT_EQ(t.year, 2020);
    EXPECT_EQ(t.month, 6);
}

// The call creates an empty file and leaves it closed, so the file on disk is what keeps the name
// taken. The caller gets the name only and has to delete the file.
TEST(TempFileTest, ReservesDistinctEmptyFiles) {
    YFile file;
    YStr a, b;
    int ra = 1, rb = 1;
    ASSERT_TRUE(YFile_CreateTemp(a, file, PathStr("pre"), &ra));
    ASSERT_TRUE(YFile_CreateTemp(b, file, PathStr("pre"), &rb));
    EXPECT_EQ(ra, kTempReserved);
    EXPECT_EQ(rb, kTempReserved);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_NE(Text(a), Text(b));
    YStr name;
    // kPathName includes the extension, unlike flag 4 in the table above, which is why ".tmp" can
    // be checked here.
    YPath_Parts(name, a, kPathName);
    EXPECT_EQ(Text(name).substr(0, 4), "~pre");
    EXPECT_EQ(Text(name).substr(Text(name).size() - 4), ".tmp");
    EXPECT_EQ(std::filesystem::file_size(Text(a)), 0u);
    EXPECT_TRUE(YFile_Delete(a));
    EXPECT_TRUE(YFile_Delete(b));
}

TEST(TempFileTest, ThreadsRacingGetDistinctFiles) {
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    // The outer list gets its full size before the first thread starts, and each thread appends
    // only to its own entry, so no lock is needed.
    std::vector<std::vector<std::string>> names(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&names, t] {
            YFile file;
            for (int i = 0; i < kEach; ++i) {
                YStr name;
                int result = 1;
                if (YFile_CreateTemp(name, file, PathStr("race"), &result) && result == 0)
                    names[t].push_back(Text(name));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // The set merges equal names, so a total below 4 * 50 = 200 means that two calls got the same
    // file. The files are removed only after this count, because a name freed earlier could
    // rightly be given out again.
    std::set<std::string> distinct;
    for (const auto& list : names) {
        EXPECT_EQ(list.size(), static_cast<size_t>(kEach));
        distinct.insert(list.begin(), list.end());
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kEach));
    for (const auto& name : distinct)
        std::filesystem::remove(name);
}

TEST(TempFileTest, MissingFolderIsReportedWithoutWaiting) {
    YStr name;
    YFile file;
    int result = 0;
    const char* old = std::getenv("TMPDIR");
    // The value is copied because setenv may make the pointer from getenv invalid. Later on, old
    // only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", "/nonexistent-folder-for-test", 1);
    EXPECT_FALSE(YFile_CreateTemp(name, file, PathStr(""), &result));
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(result, kTempNotCreated);
    EXPECT_EQ(name.Count(), 0);
}

TEST(WriteTestTest, ProbeLivesUntilReset) {
    YWriteTest probe;
    ASSERT_TRUE(probe.Run());
    EXPECT_EQ(probe.result, 0);
    EXPECT_TRUE(probe.ok);
    // The name has to be copied before Reset, which deletes the probe file and clears probeName
    // too.
    const std::string path = Text(probe.probeName);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 10u);
    probe.Reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(probe.probeName.Count(), 0);
}

} // namespace
