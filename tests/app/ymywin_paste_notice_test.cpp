// A paste from another program's clipboard that did not answer in time: nothing
// lands in the comment, and the status bar says so in the interface's language.
#include "ymywin_doc_fixture.h"

#include "platform/winclip.h"
#include "platform/winerror.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace doctest;

// Another program holds the clipboard and answers nothing in time: at the
// listing of its formats, or at the read of one.
class SilentOwner : public yplat::ClipboardProvider {
public:
    explicit SilentOwner(bool listsText) : listsText_(listsText) {}
    void Publish(const std::vector<yplat::ClipboardItem>&) override {}
    std::vector<UINT> ForeignFormats() override {
        if (listsText_) return {CF_UNICODETEXT};
        SetLastError(ERROR_TIMEOUT);
        return {};
    }
    bool ReadForeign(UINT, std::vector<BYTE>&) override {
        SetLastError(ERROR_TIMEOUT);
        return false;
    }

private:
    bool listsText_;
};

class PasteNoticeTest : public MyWinDocTest {
protected:
    void TearDown() override {
        yplat::SetClipboardProvider(nullptr);
        MyWinDocTest::TearDown();
    }
};

TEST_F(PasteNoticeTest, AGivenUpPasteIsToldInTheStatusBarInEitherLanguage) {
    const struct {
        int language;
        bool listsText;
        const char16_t* said;
    } cases[] = {
        {kUILanguageEnglish, false, u"The clipboard did not answer; nothing was pasted."},
        {kUILanguageEnglish, true, u"The clipboard did not answer; nothing was pasted."},
        {kUILanguageJapanese, false, u"クリップボードが応答しないため、貼り付けを中止しました。"},
        {kUILanguageJapanese, true, u"クリップボードが応答しないため、貼り付けを中止しました。"},
    };
    MakeChart(4, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SCOPED_TRACE(c.listsText);
        YSetUILanguage(c.language);
        yplat::SetClipboardProvider(std::make_shared<SilentOwner>(c.listsText));
        Win().StatusBar().SetText(Str("-"));
        Win().commentEdit.Paste();
        EXPECT_EQ(WideOf(Win().StatusBar().Message()), c.said);
        EXPECT_EQ(Win().commentEdit.GetCaption().Count(), 0);
    }
}

// Only a paste tells: asking whether text is there (as a menu does) says nothing.
TEST_F(PasteNoticeTest, AFormatTestOutsideAPasteSaysNothing) {
    MakeChart(4, 3);
    yplat::SetClipboardProvider(std::make_shared<SilentOwner>(false));
    Win().StatusBar().SetText(Str("-"));
    EXPECT_FALSE(YClipboard_HasFormat(CF_UNICODETEXT));
    EXPECT_EQ(WideOf(Win().StatusBar().Message()), u"-");
}

} // namespace
