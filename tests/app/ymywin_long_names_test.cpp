// Save, Save As and Export at the longest names and paths the system takes:
// each writes its file whole and leaves nothing beside it.
#include "ymywin_command_fixture.h"

#include "app/ydlg_export.h"
#include "foundation/yosfile.h"
#include "imaging/yimagefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace commandtest {
namespace {

namespace fs = std::filesystem;
namespace hl = yplat::headless;

// "ば" in UTF-8: three bytes.
const std::string kWide = "\xe3\x81\xb0";

// A name of exactly `bytes` bytes ending in the extension: ASCII, or three-byte
// letters with ASCII to make up the rest.
std::string NameOf(size_t bytes, const std::string& ext, bool wide) {
    std::string name;
    while (wide && name.size() + kWide.size() + ext.size() <= bytes)
        name += kWide;
    name.append(bytes - ext.size() - name.size(), 'n');
    return name + ext;
}

YStr NativeStr(const std::string& path) {
    YStr s;
    YOsPath_ToStr(fs::path(path).u16string(), s);
    return s;
}

struct LongTarget {
    size_t name = 0; // bytes of the file's name
    size_t path = 0; // bytes of the whole path; 0: the test's folder
    bool wide = false;
};

class LongNamesTest : public CommandTest {
protected:
    // The folder that makes the path `bytes` long with a name of `name` bytes,
    // made of nested folders of at most 200 bytes a name.
    fs::path FolderFor(size_t bytes, size_t name) {
        fs::path folder = Path("deep");
        if (bytes == 0) return Path("plain");
        const size_t want = bytes - name - 1;
        for (char letter = 'a'; folder.string().size() < want; ++letter) {
            size_t left = want - folder.string().size() - 1;
            // Leave room for one more level of at least one byte.
            if (left > 200) left = std::min<size_t>(200, left - 2);
            folder /= std::string(left, letter);
        }
        return folder;
    }
    std::string Target(const LongTarget& t, const std::string& ext) {
        const fs::path folder = FolderFor(t.path, t.name);
        fs::create_directories(folder);
        const std::string path = folder.string() + "/" + NameOf(t.name, ext, t.wide);
        if (t.path != 0) {
            EXPECT_EQ(path.size(), t.path);
        }
        return path;
    }
    static std::vector<std::string> Beside(const std::string& path) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
            names.push_back(e.path().filename().string());
        return names;
    }
    // "<name>.bak", the name cut where the folder takes no name or path that
    // long (the table's wide names end in ASCII letters).
    static std::string BackupName(const std::string& path) {
        const std::string name = fs::path(path).filename().string();
        const size_t room = std::min<size_t>(255, 4095 - (path.size() - name.size()));
        return name.substr(0, std::min(name.size(), room - 4)) + ".bak";
    }
    static std::string Trace(const LongTarget& t) {
        return "name " + std::to_string(t.name) + (t.wide ? " wide" : "") + ", path " +
               std::to_string(t.path);
    }
};

const LongTarget kTargets[] = {
    {230, 0, false},  {240, 0, false},  {245, 0, false},  {250, 0, false},    {251, 0, false},
    {255, 0, false},  {254, 0, true},   {8, 4000, false}, {8, 4060, false},   {8, 4080, false},
    {8, 4095, false}, {5, 4095, false}, {60, 4095, true}, {255, 4095, false},
};

TEST_F(LongNamesTest, SaveAsAndSaveWriteEveryNameAndPathTheSystemTakes) {
    MakeChart(3, 2);
    for (const LongTarget& t : kTargets) {
        SCOPED_TRACE(Trace(t));
        const std::string written = Target(t, ".qxe");
        Win().stitch.RefreshView(true);
        hl::PushFileDialogChoice(written);
        std::vector<Seen> boxes = Answering({1}, [&] { EXPECT_TRUE(Win().SaveChartAs()); });
        EXPECT_TRUE(boxes.empty()) << "no message";
        EXPECT_EQ(WideOf(Win().chartPath), fs::path(written).u16string());
        EXPECT_FALSE(Win().stitch.viewOptions & YDBase::kViewModified);
        EXPECT_EQ(Beside(written), std::vector<std::string>{fs::path(written).filename().string()});
        // Ctrl+S over the chart as named, which keeps it as the backup.
        Win().stitch.RefreshView(true);
        boxes = Answering({1}, [&] { EXPECT_TRUE(Win().SaveChart()); });
        EXPECT_TRUE(boxes.empty());
        EXPECT_FALSE(Win().stitch.viewOptions & YDBase::kViewModified);
        YChartDocData data;
        YStr errors;
        int code = 0;
        const bool read =
            YChartDoc_Read(NativeStr(written), data, errors, code) == YChartDocRead::kRead;
        EXPECT_TRUE(read);
        EXPECT_EQ(read && data.planes.D() ? data.planes.D()->Width() : 0, 6);
        std::vector<std::string> left = {fs::path(written).filename().string(),
                                         BackupName(written)};
        std::vector<std::string> found = Beside(written);
        std::sort(found.begin(), found.end());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(found, left) << "no temporary file is left";
        fs::remove_all(Path("deep"));
        fs::remove_all(Path("plain"));
    }
}

TEST_F(LongNamesTest, ExportWritesEveryNameAndPathTheSystemTakes) {
    Enter(kEditable);
    for (const LongTarget& t : kTargets) {
        SCOPED_TRACE(Trace(t));
        const std::string path = Target(t, ".png");
        hl::PushFileDialogChoice(path);
        const std::vector<Seen> seen = Run(
            106, {OnDialog<YDlg_Export>([](YDlg_Export& d) { d.result = YDlg_Export::kRaw2x2; })});
        EXPECT_EQ(seen.size(), 1u) << "the export dialog alone";
        YDIB picture;
        int status = 0;
        EXPECT_TRUE(YImageFile_LoadDIB(kImageTypePng, &picture, NativeStr(path), &status))
            << status;
        EXPECT_EQ(picture.Width(), 8);
        EXPECT_EQ(Beside(path), std::vector<std::string>{fs::path(path).filename().string()});
        fs::remove_all(Path("deep"));
        fs::remove_all(Path("plain"));
    }
}

} // namespace
} // namespace commandtest
