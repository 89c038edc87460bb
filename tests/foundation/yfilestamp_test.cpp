// The stamp of a file: equal while the file is left alone, different after
// each kind of change, none for a name that cannot be opened.
#include "foundation/yfileinfo.h"

#include "yfolder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileStampTest : public FolderTest {
protected:
    void Write(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a stamp is taken.
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << content;
    }
};

TEST_F(FileStampTest, EachKindOfChangeGivesAnotherStamp) {
    const std::string file = "chart.qxe";
    // The first two cases guard against stamps that differ too easily: plain reading must not
    // count as a change.
    const struct {
        const char* what;
        std::function<void()> change;
        bool same;
    } cases[] = {
        {"left alone", [] {}, true},
        {"read", [&] { std::ifstream(Path(file)).get(); }, true},
        {"a byte more", [&] { std::ofstream(Path(file), std::ios::app) << 'x'; }, false},
        {"its time only",
         [&] {
             // A whole hour is far beyond the precision of file times, so the change cannot be
             // rounded away. The size stays 12 here.
             fs::last_write_time(Path(file),
                                 fs::last_write_time(Path(file)) + std::chrono::hours(1));
         },
         false},
        {"a copy with the same size and time renamed over it",
         [&] {
             fs::copy_file(Path(file), Path("copy.tmp"));
             // The copy gets the old time before it is renamed, so size and time both match. The
             // stamp must also tell one file from another put under its name.
             fs::last_write_time(Path("copy.tmp"), fs::last_write_time(Path(file)));
             fs::rename(Path("copy.tmp"), Path(file));
         },
         false},
    };
    for (const auto& c : cases) {
        // Each case starts from newly written content, because the changes of the case before stay
        // in the file.
        Write(file, "twelve bytes");
        YFileStamp before, after;
        ASSERT_TRUE(YFile_GetStamp(PathStr(file), before)) << c.what;
        // The length of "twelve bytes", which shows that the stamp describes this file.
        EXPECT_EQ(before.size, 12u) << c.what;
        c.change();
        ASSERT_TRUE(YFile_GetStamp(PathStr(file), after)) << c.what;
        EXPECT_EQ(before == after, c.same) << c.what;
    }
}

TEST_F(FileStampTest, AMissingNameHasNoStampAndAFolderHasOne) {
    YFileStamp stamp;
    EXPECT_FALSE(YFile_GetStamp(PathStr("missing.qxe"), stamp));
    fs::create_directories(Path("folder.qxe"));
    // Folders can be stamped too, and two stamps of an untouched folder are equal.
    EXPECT_TRUE(YFile_GetStamp(PathStr("folder.qxe"), stamp));
    YFileStamp again;
    ASSERT_TRUE(YFile_GetStamp(PathStr("folder.qxe"), again));
    EXPECT_EQ(stamp, again);
}

} // namespace
