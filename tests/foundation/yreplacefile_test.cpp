/*
 * Tests the replacement of a file in one step: new content is gathered in a separate file and
 * takes the target's place only at Commit. The content comes either from Begin and Write or from a
 * finished file handed over with Adopt. If a step fails or the object is dropped, the target must
 * stay as it was and no extra file may remain.
 */
#include "foundation/yosfile.h"
#include "platform/headless_files.h"
#include "platform/winerror.h"
#include "yfolder_fixture.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte becomes one UTF-16 unit, which is right for ASCII paths only.
std::u16string Wide(const std::string& path) {
    return std::u16string(path.begin(), path.end());
}

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

namespace fs = std::filesystem;

// The mask keeps the permission bits with the set-id and sticky bits, so the result can be
// compared with an octal mode.
unsigned ModeOf(const std::string& path) {
    return static_cast<unsigned>(fs::status(path).permissions()) & 07777;
}

void SetMode(const std::string& path, unsigned mode) {
    fs::permissions(path, static_cast<fs::perms>(mode));
}

class YReplaceFileTest : public FolderTest {
protected:
    // The names in the folder other than the given ones.
    std::vector<std::string> Others(const std::vector<std::string>& known) const {
        // Used to find temporary files left behind: after a commit or a failure the list should be
        // empty.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
        }
        return names;
    }
};

TEST_F(YReplaceFileTest, WrittenVersionKeepsTheOldPermissions) {
    const std::string target = Path("doc.txt");
    WriteAll(target, Text("old"));
    // An unusual mode such as 0640 shows that the new file took it from the old one and not from
    // the defaults.
    SetMode(target, 0640);
    YReplaceFile file;
    ASSERT_TRUE(file.Begin(Wide(target)));
    ASSERT_TRUE(file.Write("new!", 4));
    EXPECT_EQ(ReadAll(target), Text("old")); // untouched until Commit
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(target), Text("new!"));
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(file.Error(), 0u);
    EXPECT_TRUE(Others({"doc.txt"}).empty());
}

TEST_F(YReplaceFileTest, AdoptedFileReplacesTheTarget) {
    const std::string target = Path("chart.qxe");
    const std::string finished = Path("chart.qxe.new");
    WriteAll(target, Text("previous"));
    SetMode(target, 0604);
    WriteAll(finished, Text("finished"));
    // The two files differ in mode, so the 0604 found afterwards can only come from the old
    // target.
    SetMode(finished, 0600);
    YReplaceFile file;
    ASSERT_TRUE(file.Adopt(Wide(finished), Wide(target)));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(target), Text("finished"));
    EXPECT_EQ(ModeOf(target), 0604u);
    EXPECT_FALSE(Exists(finished));
    // Replaced is false after a successful commit too, so success has to be read from the result
    // of Commit.
    EXPECT_FALSE(file.Replaced());
}

// With no old file to copy permissions from, the adopted file keeps its own mode, 0644.
TEST_F(YReplaceFileTest, AdoptedFileBecomesAMissingTarget) {
    const std::string target = Path("fresh.qxe");
    const std::string finished = Path("fresh.tmp");
    WriteAll(finished, Text("bytes"));
    SetMode(finished, 0644);
    YReplaceFile file;
    ASSERT_TRUE(file.Adopt(Wide(finished), Wide(target)));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(target), Text("bytes"));
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_TRUE(Others({"fresh.qxe"}).empty());
}

// Adopt passes ownership of the finished file to the object, which deletes it unless it is
// committed. The inner block ends the object's life before the checks, so the second round tests
// the destructor alone.
TEST_F(YReplaceFileTest, AbortAndDestructorDeleteTheAdoptedFile) {
    const std::string target = Path("t.qxe");
    WriteAll(target, Text("kept"));
    for (bool abort : {true, false}) {
        const std::string finished = Path("t.new");
        WriteAll(finished, Text("dropped"));
        {
            YReplaceFile file;
            ASSERT_TRUE(file.Adopt(Wide(finished), Wide(target)));
            if (abort) file.Abort();
        }
        EXPECT_FALSE(Exists(finished)) << abort;
        EXPECT_EQ(ReadAll(target), Text("kept")) << abort;
    }
}

TEST_F(YReplaceFileTest, AdoptRefusesAMissingFile) {
    YReplaceFile file;
    EXPECT_FALSE(file.Adopt(Wide(Path("none")), Wide(Path("t"))));
    EXPECT_EQ(file.Error(), static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(file.Commit());
}

TEST_F(YReplaceFileTest, FailedRenameKeepsTheTargetAndDropsTheNewFile) {
    // A folder in the target's place cannot be replaced by a file.
    const std::string target = Path("busy");
    // The folder is not empty, so the rename must fail. The adopted file is deleted even then, so
    // a caller cannot retry with it.
    std::filesystem::create_directories(target + "/inside");
    const std::string finished = Path("busy.new");
    WriteAll(finished, Text("x"));
    YReplaceFile file;
    ASSERT_TRUE(file.Adopt(Wide(finished), Wide(target)));
    EXPECT_FALSE(file.Commit());
    EXPECT_NE(file.Error(), 0u);
    EXPECT_FALSE(file.Replaced());
    EXPECT_FALSE(Exists(finished));
    EXPECT_TRUE(Exists(target + "/inside"));
}

TEST_F(YReplaceFileTest, FailedWriteFailsTheCommitWithItsError) {
    const std::string target = Path("doc.txt");
    WriteAll(target, Text("old"));
    YReplaceFile file;
    ASSERT_TRUE(file.Begin(Wide(target)));
    yplat::headless::FailFileWrite(0);
    EXPECT_FALSE(file.Write("abc", 3));
    // The fault is cleared before Commit, so the failure there can only come from the remembered
    // write error. It keeps its first code, ERROR_DISK_FULL, for the caller to read.
    yplat::headless::ClearFileWriteFailure();
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), static_cast<std::uint32_t>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadAll(target), Text("old"));
    EXPECT_TRUE(Others({"doc.txt"}).empty());
}

// A missing folder is reported by Begin already, before any content is written, and a Commit after
// that fails as well.
TEST_F(YReplaceFileTest, BeginInAMissingFolderFails) {
    YReplaceFile file;
    EXPECT_FALSE(file.Begin(Wide(Path("no/such/doc.txt"))));
    EXPECT_NE(file.Error(), 0u);
    EXPECT_FALSE(file.Commit());
}

} // namespace
