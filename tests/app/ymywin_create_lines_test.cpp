// A start-up message whose text holds line feeds, in both languages: the box
// shows one line for each line of the text, none holding a line break.
#include "deskscript_fixture.h"
#include "mywin_create_fixture.h"

#include "window/ywinapp.h"

namespace mywintest {
namespace {

using desktest::CutAtLineFeeds;
using desktest::WideOf;

class CreateLinesTest : public CreateTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Languages, CreateLinesTest,
                         ::testing::Values(kUILanguageEnglish, kUILanguageJapanese),
                         [](const auto& info) {
                             return info.param == kUILanguageJapanese ? "Japanese" : "English";
                         });

TEST_P(CreateLinesTest, AMissingDataFileShowsEachLineOfItsMessage) {
    const fs::path folder = dir_ / "nodata";
    fs::create_directories(folder);
    UseProgramFolder(folder.string() + "/");
    EXPECT_EQ(Open(GetParam()), nullptr);
    ASSERT_EQ(SeenBoxes().size(), 1u);
    const SeenBox& box = SeenBoxes()[0];
    const std::vector<std::u16string> expected = CutAtLineFeeds(WideOf(box.text));
    EXPECT_EQ(expected.size(), GetParam() == kUILanguageJapanese ? 3u : 2u);
    std::vector<std::u16string> shown;
    for (const YStr& line : box.lines)
        shown.push_back(WideOf(line));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(box.measured, expected.size());
}

} // namespace
} // namespace mywintest
