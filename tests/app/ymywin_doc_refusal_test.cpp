// Open of a name that cannot be a chart says why, in the interface language:
// a folder, a file the user may not read, a file that is not a chart; the
// chart shown stays.
#include "ymywin_doc_fixture.h"

#include "platform/headless_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace doc_refusal {

using namespace doctest;
namespace fs = std::filesystem;
namespace hl = yplat::headless;

class DocRefusalTest : public MyWinDocTest {
protected:
    void TearDown() override {
        hl::ClearFileOpenDenial();
        MyWinDocTest::TearDown();
    }
    // A chart the user may not read. Where permissions do not stop this
    // process (the superuser), the system's refusal is what the user would get.
    void MakeUnreadable(const std::string& name) {
        YChartDocData data;
        MakeFixtureChart(data);
        int code = 0;
        std::uint32_t error = 0;
        ASSERT_TRUE(YChartDoc_Write(PathStr(name), data, code, error)) << code;
        fs::permissions(Path(name), fs::perms::none);
        if (std::ifstream(Path(name)).is_open()) hl::DenyFileOpen(Path(name).string().c_str());
    }
};

TEST_F(DocRefusalTest, AFolderAnUnreadableFileAndAForeignFileEachSayWhy) {
    enum Kind { kFolder, kUnreadable, kForeign };
    const struct {
        Kind kind;
        int language;
        std::u16string text, header; // the text up to the name, or its start
        bool named;                  // the name in brackets ends the text
    } cases[] = {
        {kFolder, kUILanguageEnglish,
         u"The name is a folder, not a file.\nPlease choose a file of Tandrel.\nFile name:",
         u"Open File", true},
        {kFolder, kUILanguageJapanese,
         u"指定された名前はフォルダーで、ファイルではありません。\nTandrelのファイルを選択してく"
         u"ださい。\nファイル名:",
         u"ファイルを開く", true},
        {kUnreadable, kUILanguageEnglish,
         u"The file couldn't be opened because you don't have permission to read it.\nPlease "
         u"check the file's permissions.\nFile name:",
         u"Open File", true},
        {kUnreadable, kUILanguageJapanese,
         u"このファイルを読み込む権限がないため、開けませんでした。\nファイルのアクセス権を確認"
         u"してください。\nファイル名:",
         u"ファイルを開く", true},
        {kForeign, kUILanguageEnglish, u"The file isn't a file of Tandrel.(", u"Open File", false},
        {kForeign, kUILanguageJapanese,
         u"このファイルはTandrelのファイルではないので、読み込めま"
         u"せん。(",
         u"ファイルを開く", false},
    };
    fs::create_directories(Path("folder.qxe"));
    MakeUnreadable("locked.qxe");
    std::ofstream(Path("notes.qxe")) << "plain text, no pack";
    static const char* const kNames[] = {"folder.qxe", "locked.qxe", "notes.qxe"};
    MakeChart(3, 3);
    Win().chartPath = PathStr("current.qxe");
    for (const auto& c : cases) {
        const char* name = kNames[c.kind];
        SCOPED_TRACE(std::string(name) + (c.language == kUILanguageJapanese ? " ja" : " en"));
        YSetUILanguage(c.language);
        bool read = true;
        const auto boxes = Answering({1}, [&] { read = Win().LoadChart(PathStr(name)); });
        EXPECT_FALSE(read);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].boxKind, 1024u);
        EXPECT_EQ(boxes[0].header, c.header);
        if (c.named)
            EXPECT_EQ(boxes[0].text, c.text + u"[" + WideOf(PathStr(name)) + u"]");
        else
            EXPECT_EQ(boxes[0].text.substr(0, c.text.size()), c.text);
        EXPECT_TRUE(Win().hasChart) << "the chart shown stays";
        EXPECT_STREQ(Win().chartPath.CStr(), Path("current.qxe").string().c_str());
    }
}

} // namespace doc_refusal
