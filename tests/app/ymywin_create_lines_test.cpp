// A start-up message whose text holds line feeds, in both languages: the box
// shows one line for each line of the text, none holding a line break.
#include "mywin_create_fixture.h"

#include "window/ywinapp.h"

namespace mywintest {
namespace {

std::u16string Wide(const YStr& s) {
    YMem wide;
    const int units = wide.SetWide(s);
    if (units <= 0) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(wide.Data()),
                          static_cast<std::size_t>(units));
}

std::vector<std::u16string> CutAtLineFeeds(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (c == u'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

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
    const std::vector<std::u16string> expected = CutAtLineFeeds(Wide(box.text));
    EXPECT_EQ(expected.size(), GetParam() == kUILanguageJapanese ? 3u : 2u);
    std::vector<std::u16string> shown;
    for (const YStr& line : box.lines)
        shown.push_back(Wide(line));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(box.measured, expected.size());
}

} // namespace
} // namespace mywintest
