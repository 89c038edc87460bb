// The save prompt before a chart is opened by path, dropped or the window
// closes: Cancel keeps the chart and loads nothing, No opens, Yes saves first,
// a failing save in answer to Yes acts as Cancel; no prompt without changes or
// for read-only and locked charts; a failed open closes the chart only after
// the prompt.
#include "ymywin_doc_fixture.h"

#include "tests/frames/droptest.h"

#include <gtest/gtest.h>

namespace {

using namespace doctest;
namespace fs = std::filesystem;

// The buttons handed to Answering, one for each box in the order they appear: {kYes, kOk} answers
// the prompt and then the message of the failed save.
constexpr int kOk = 1, kCancel = 2, kYes = 3, kNo = 4;
const std::u16string kPrompt = u"This file has been changed.\nDo you save this file?";

// Every test starts with other.qxe on the disk as the chart to open. Most of them show a chart
// named current.qxe first and then tell from the window's path which of the two is there.
class DocPromptTest : public MyWinDocTest {
protected:
    void SetUp() override {
        MyWinDocTest::SetUp();
        YChartDocData data;
        MakeFixtureChart(data);
        // Without a password the chart opens unlocked, whoever is taken to have saved it.
        data.info.password.Clear();
        int code = 0;
        std::uint32_t error = 0;
        ASSERT_TRUE(YChartDoc_Write(PathStr("other.qxe"), data, code, error));
    }
    // A changed chart saved before as "current.qxe".
    void MakeChangedChart() {
        // The order matters: the chart is saved and its bytes kept before the cell is set, so
        // current.qxe differs from saved_ only if a later save wrote the change. RefreshView(true)
        // then marks the chart as changed, which the prompt depends on.
        MakeChart(4, 4);
        Win().chartPath = PathStr("current.qxe");
        ASSERT_TRUE(Win().SaveChart());
        saved_ = ReadFile(Path("current.qxe"));
        SetCell(3, 3, 0x0000E0, 1);
        Win().stitch.RefreshView(true);
    }
    bool Opened(const char* name) {
        return std::string(Win().chartPath.CStr()) == Path(name).string();
    }
    void Drop(const std::vector<std::string>& names) {
        std::vector<std::u16string> paths;
        for (const std::string& name : names)
            paths.push_back(Path(name).u16string());
        DropPaths(paths);
    }
    // Takes the way of a real drop, through the target registered for the window, and not a direct
    // call of OpenDocuments. Paths are passed as UTF-16 so that a test can offer names that aren't
    // valid text.
    void DropPaths(const std::vector<std::u16string>& paths) {
        IDropTarget* target = yplat::DropTargetOf(Win().Handle());
        ASSERT_NE(target, nullptr);
        IDataObject* data = droptest::OfferFiles(paths);
        DWORD effect = 0;
        // A drop is always preceded by the entering drag. The button is down there and up in Drop,
        // which is why the key state changes to 0.
        target->DragEnter(data, MK_LBUTTON, {200, 200}, &effect);
        target->Drop(data, 0, {200, 200}, &effect);
        // Both objects are counted references held by this helper, so each is released once the
        // drop is over.
        data->Release();
        target->Release();
    }

    Bytes saved_;
};

TEST_F(DocPromptTest, OpeningAChangedChartAsksFirstAndFollowsTheAnswer) {
    const struct {
        int answer;
        bool opened, savedFirst;
    } cases[] = {{kCancel, false, false}, {kNo, true, false}, {kYes, true, true}};
    for (const auto& c : cases) {
        // Made anew for each answer, because No and Yes leave other.qxe in the window.
        MakeChangedChart();
        const auto boxes = Answering(
            {c.answer}, [&] { EXPECT_TRUE(Win().OpenDocuments(PathStr("other.qxe"), 1, 0)); });
        ASSERT_EQ(boxes.size(), 1u) << c.answer;
        EXPECT_EQ(boxes[0].text, kPrompt);
        EXPECT_EQ(boxes[0].boxKind, 3u) << "Yes, No and Cancel";
        EXPECT_EQ(boxes[0].header, u"File Save");
        EXPECT_EQ(Opened("other.qxe"), c.opened) << c.answer;
        EXPECT_EQ(Opened("current.qxe"), !c.opened) << c.answer;
        EXPECT_EQ(ReadFile(Path("current.qxe")) != saved_, c.savedFirst) << c.answer;
        // After Cancel the changes are still unsaved, so the mark must remain for the next prompt.
        if (!c.opened) {
            EXPECT_TRUE(Win().stitch.viewOptions & YDBase::kViewModified);
        }
    }
}

TEST_F(DocPromptTest, AFailingSaveInAnswerToYesKeepsTheChart) {
    MakeChangedChart();
    // Done after the chart was saved and changed, so it is the save chosen in the prompt that
    // meets the read-only file.
    fs::permissions(Path("current.qxe"), fs::perms::owner_read);
    const auto boxes = Answering(
        {kYes, kOk}, [&] { EXPECT_TRUE(Win().OpenDocuments(PathStr("other.qxe"), 1, 0)); });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, kPrompt);
    EXPECT_NE(boxes[1].text.find(u"RC=3001"), std::u16string::npos);
    EXPECT_TRUE(Opened("current.qxe"));
    EXPECT_EQ(ReadFile(Path("current.qxe")), saved_);
}

TEST_F(DocPromptTest, NoPromptWithoutChangesNorForReadOnlyOrLockedCharts) {
    // The last two rows are changed charts, so it is their flags, not a lack of changes, that keep
    // the prompt away.
    const struct {
        const char* what;
        bool changed, readOnly, locked;
    } cases[] = {
        {"unchanged", false, false, false},
        {"read-only", true, true, false},
        {"locked", true, true, true},
    };
    for (const auto& c : cases) {
        MakeChart(4, 4);
        Win().chartPath = PathStr("current.qxe");
        Win().stitch.RefreshView(c.changed);
        Win().readOnly = c.readOnly;
        Win().lockedEditing = c.locked;
        // Cancel is the telling answer here: if a prompt did appear, it would keep current.qxe and
        // the path check would fail too.
        const auto boxes = Answering(
            {kCancel}, [&] { EXPECT_TRUE(Win().OpenDocuments(PathStr("other.qxe"), 1, 0)); });
        EXPECT_TRUE(boxes.empty()) << c.what;
        EXPECT_TRUE(Opened("other.qxe")) << c.what;
    }
}

TEST_F(DocPromptTest, AChangedCommentAsksToo) {
    MakeChart(4, 4);
    Win().chartPath = PathStr("current.qxe");
    // Only the comment is marked as modified, not the chart, so the prompt can come from nothing
    // else.
    Win().commentEdit.stateFlags |= YSEdit::kStateModified;
    const auto boxes =
        Answering({kCancel}, [&] { Win().OpenDocuments(PathStr("other.qxe"), 1, 0); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Opened("current.qxe"));
}

TEST_F(DocPromptTest, ADropAsksFirstAndOpensTheFirstFileOnly) {
    WriteFile(Path("third.qxe"), ReadFile(Path("other.qxe")));
    for (const int answer : {kCancel, kNo}) {
        MakeChangedChart();
        const auto boxes = Answering({answer}, [&] { Drop({"other.qxe", "third.qxe"}); });
        ASSERT_EQ(boxes.size(), 1u) << answer;
        EXPECT_EQ(boxes[0].text, kPrompt);
        EXPECT_EQ(Opened("other.qxe"), answer == kNo);
        EXPECT_EQ(Opened("current.qxe"), answer == kCancel);
    }
    // The later file of the drop must not have been opened after the first, which would have put
    // it at the front of the recent files.
    EXPECT_STRNE(Win().fileHist.Entry(1).CStr(), Path("third.qxe").string().c_str());
}

// A name that is not UTF-8 reaches the main window as the drop carries it
// (its bytes as the kernel's names hold them) and opens; a drop of no file says so.
TEST_F(DocPromptTest, ADroppedLatin1NameOpensAndADropOfNoFileSaysSo) {
    const std::string latin1 = Path("caf\xe9.qxe").string();
    WriteFile(latin1, ReadFile(Path("other.qxe")));
    // The byte E9 is no valid UTF-8 by itself, so it travels as the lone surrogate DCE9, that is
    // DC00 plus the byte. The window's path must convert back to the same text.
    const std::u16string dropped = dir_.u16string() + u"/caf\xDCE9.qxe";
    auto boxes = Answering({}, [&] { DropPaths({dropped}); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Win().hasChart);
    EXPECT_EQ(WideOf(Win().chartPath), dropped);
    const struct {
        int language;
        const char16_t* text;
    } cases[] = {
        {kUILanguageEnglish, u"What was dropped names no file on this computer."},
        {kUILanguageJapanese,
         u"ドロップされたものは、このコンピューターのファイルではありません。"},
    };
    for (const auto& c : cases) {
        YSetUILanguage(c.language);
        boxes = Answering({kOk}, [&] { DropPaths({}); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(WideOf(Win().chartPath), dropped) << "the chart shown stays";
    }
}

TEST_F(DocPromptTest, AFailedOpenClosesTheChartOnlyAfterThePrompt) {
    // A pack of the right type with only a colour table: it is accepted as a chart document and
    // fails for want of its INF block.
    WriteFile(Path("broken.qxe"), MakePack(kChartDocType, {{0, 0, 0, "CTBL", Bytes(4, 0)}}));
    MakeChangedChart();
    auto boxes = Answering({kCancel}, [&] { Win().OpenDocuments(PathStr("broken.qxe"), 1, 0); });
    ASSERT_EQ(boxes.size(), 1u) << "the prompt alone";
    EXPECT_TRUE(Win().hasChart);
    EXPECT_TRUE(Opened("current.qxe"));
    // Cancel left the chart changed, so the same open asks again; only now is the file read and
    // its report shown.
    boxes = Answering({kNo, kOk}, [&] { Win().OpenDocuments(PathStr("broken.qxe"), 1, 0); });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, u"The file seems to be broken.\nNo INF Block.\n");
    EXPECT_FALSE(Win().hasChart) << "closed after the prompt's No";
    EXPECT_EQ(Win().chartPath.Count(), 0);
}

TEST_F(DocPromptTest, ClosingTheWindowAsksAndCancelKeepsItOpen) {
    MakeChangedChart();
    auto boxes = Answering({kCancel}, [&] {
        // Pump lets the queued messages of the close run while the answer is still in place.
        Win().SendClose();
        Pump();
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kPrompt);
    EXPECT_TRUE(Win().IsVisible());
    // The cancelled close kept the changes, so the second one asks again and Yes has something to
    // save.
    boxes = Answering({kYes}, [&] {
        Win().SendClose();
        Pump();
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(ReadFile(Path("current.qxe")), saved_) << "saved before it closed";
}

} // namespace
