// Texts of the window cut into lines at either kind of line feed: every
// message whose text holds line feeds, in both languages, shows the text's
// lines one under the other, none of them holding a line break (drawn as an
// arrow), in a box sized to them; a legacy comment takes a row a line.
#include "ymywin_command_fixture.h"

#include "app/ydlg_export.h"
#include "frames/ymsgbox.h"
#include "window/ydc.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace commandtest {
namespace {

using desktest::CutAtLineFeeds;

namespace hl = yplat::headless;
using Steps = std::vector<DeskScript::Step>;

// An open box as the test finds it.
struct Finding {
    std::u16string text;
    std::vector<std::u16string> lines;    // the box's lines
    std::vector<std::u16string> expected; // the text cut at its line feeds by the test
    YSize size;
    YSize expectedSize;
};

YSize MeasureLine(YMsgBox* box, const std::u16string& line) {
    YClientDC dc(box);
    YTextStyle style(&dc);
    YStr s;
    s.SetWide(line.c_str(), kCharsetSJIS);
    YRichText::Measure(&dc, YSubStr::Of(s), &style);
    return {std::max(0, style.box.right - style.box.left + 1),
            std::max(0, style.box.bottom - style.box.top + 1)};
}

// A box of the same kind and header without text holds the frame, the bar and
// the margins; each line adds its height and the gap, the widest line sets the width.
YSize ExpectedSize(YMsgBox* box, const std::vector<std::u16string>& lines) {
    YForm<YMsgBox> empty;
    const YDlgLayout& layout = box->DlgLayout();
    EXPECT_TRUE(
        empty.Create(nullptr, YMsgBox::kControlId + 1, layout.kind, YStr(), layout.headerText));
    YSize size = empty.Get() ? empty.Get()->GetWindowSize() : YSize{};
    // The window's frame on both sides, the margins and the message's indent.
    const int room = 2 * GetSystemMetrics(SM_CXDLGFRAME) + layout.margins[0] +
                     YDlgBase::kMessageIndent + layout.margins[2];
    int last = 0;
    for (const std::u16string& line : lines) {
        const YSize s = MeasureLine(box, line);
        if (s.height > 0) last = s.height;
        size.height += last + box->LineGap();
        size.width = std::max(size.width, room + s.width);
    }
    return size;
}

Finding Inspect(YMsgBox* box) {
    Finding f;
    f.text = WideOf(box->Text());
    for (const YStr& line : box->Lines())
        f.lines.push_back(WideOf(line));
    f.expected = CutAtLineFeeds(f.text);
    f.size = box->GetWindowSize();
    f.expectedSize = ExpectedSize(box, f.expected);
    return f;
}

class TextLinesTest : public CommandTest {
public:
    // The scenes, each showing one message with line feeds.
    void Close() {
        Enter(kEditable);
        Win().stitch.viewOptions |= YDBase::kViewModified;
        bool cancelled = false;
        Answering({2}, [&] { Win().ConfirmSaveChanges(&cancelled); });
        Win().stitch.viewOptions &= ~YDBase::kViewModified;
    }
    void OpenMissing() { Open("missing.qxe"); }
    void OpenForeign() {
        std::ofstream(Path("notes.txt")) << "plain text, no pack";
        Open("notes.txt");
    }
    void OpenBroken() {
        // The information ends after the strings: no fabric record.
        doctest::Builder inf;
        inf.U32(0x12200).U32(0x12208).Raw(doctest::Bytes(44, 0));
        for (int i = 0; i < 5; ++i)
            inf.I32(0);
        doctest::WriteFile(Path("broken.qxe"),
                           doctest::MakePack(kChartDocType, {{0, 0, 0, "INF", inf.bytes}}));
        Open("broken.qxe");
    }
    void SaveAsOverAFile() {
        Enter(kEditable);
        Win().chartPath = PathStr("old.qxe");
        ASSERT_TRUE(Win().SaveChart());
        hl::PushFileDialogChoice(Path("old.qxe").string());
        Answering({4}, [&] { Win().SaveChartAs(); });
    }
    void ExportOverAFile() {
        Enter(kEditable);
        std::ofstream(Path("old.bmp")) << "old";
        Export(Path("old.bmp").string(), 4);
    }
    void ExportFailure() {
        Enter(kEditable);
        Export(Path("missing").string() + "/x.bmp", 1);
    }
    void OpenNewer() {
        Enter(kEditable);
        Win().chartPath = PathStr("chart.qxe");
        ASSERT_TRUE(Win().SaveChart());
        std::string type;
        std::vector<doctest::PackEntry> entries;
        ASSERT_TRUE(doctest::ReadPack(doctest::ReadFile(Path("chart.qxe")), type, entries));
        for (doctest::PackEntry& e : entries) {
            e.flags = 0; // stored as read back, expanded
            e.unpacked = 0;
            if (e.name == "INF") e.data[1] = 0x23; // format version 0x12300
        }
        doctest::WriteFile(Path("newer.qxe"), doctest::MakePack(type, entries));
        Open("newer.qxe");
    }
    void ChartInformation() {
        Enter(kReadOnly);
        Answering({1}, [&] { Win().ShowChartInformation(); });
    }
    void TempFileError() {
        Answering({1}, [&] { YMyWin_ShowTempFileError(5, Str("[/tmp/x]"), &Win()); });
    }
    void SaveNotReplaced() {
        YStr text, header;
        YChartDoc_SaveMessage(kChartDocNotReplaced, 0, text, header);
        Answering({1}, [&] { YMsgBox_Show(&Win(), 1024, text, header); });
    }

protected:
    // A step that looks at a box and answers it (1 OK, 2 Cancel, 3 Yes, 4 No).
    DeskScript::Step Look(int answer) {
        return [this, answer](YDlgBase* w) {
            if (auto* box = dynamic_cast<YMsgBox*>(w)) findings_.push_back(Inspect(box));
            Answer(answer)(w);
        };
    }
    void Answering(const std::vector<int>& answers, const std::function<void()>& call) {
        Steps steps;
        for (int a : answers)
            steps.push_back(Look(a));
        DeskScript::Get().Start(std::move(steps));
        call();
        Pump();
        DeskScript::Get().Stop();
    }
    void Open(const std::string& name) {
        Answering({1, 1}, [&] { Win().LoadChart(PathStr(name)); });
    }
    void Export(const std::string& path, int answer) {
        hl::PushFileDialogChoice(path);
        Run(106,
            Steps{OnDialog<YDlg_Export>([](YDlg_Export& d) { d.result = YDlg_Export::kRaw2x2; }),
                  Look(answer)});
    }

    std::vector<Finding> findings_;
};

const struct {
    const char* what;
    void (TextLinesTest::*show)();
} kRows[] = {
    {"the save question of Close", &TextLinesTest::Close},
    {"a missing file", &TextLinesTest::OpenMissing},
    {"a file of another kind", &TextLinesTest::OpenForeign},
    {"a broken file", &TextLinesTest::OpenBroken},
    {"Save As over a file", &TextLinesTest::SaveAsOverAFile},
    {"Export over a file", &TextLinesTest::ExportOverAFile},
    {"a failed export", &TextLinesTest::ExportFailure},
    {"a save that could not replace the file", &TextLinesTest::SaveNotReplaced},
    {"a newer document", &TextLinesTest::OpenNewer},
    {"the information of a read-only chart", &TextLinesTest::ChartInformation},
    {"a temporary file that could not be used", &TextLinesTest::TempFileError},
};

TEST_F(TextLinesTest, EachLineOfAMessageIsALineOfItsBox) {
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        YSetUILanguage(language);
        for (const auto& row : kRows) {
            SCOPED_TRACE(std::string(row.what) + (language == kUILanguageJapanese ? " (jpn)" : ""));
            findings_.clear();
            (this->*row.show)();
            int withLineFeeds = 0;
            for (const Finding& f : findings_) {
                if (f.expected.size() < 2) continue;
                ++withLineFeeds;
                EXPECT_EQ(f.lines, f.expected) << "one line of the box a line of the text";
                for (const std::u16string& line : f.lines)
                    EXPECT_EQ(line.find(u'\n'), std::u16string::npos) << "a line break shown";
                EXPECT_EQ(f.size.width, f.expectedSize.width);
                EXPECT_EQ(f.size.height, f.expectedSize.height);
            }
            EXPECT_EQ(withLineFeeds, 1) << "the message with line feeds";
        }
    }
}

// The document's comment entry left out: the editor takes the legacy comment.
TEST_F(TextLinesTest, ALegacyCommentTakesARowForEachOfItsLines) {
    YChartDocData data;
    doctest::MakeFixtureChart(data);
    data.info.password.Clear();
    data.info.comment.SetWide(u"一行目\n二行目", kCharsetSJIS);
    data.info.comment.SetText("\nthird", true);
    int code = 0;
    std::uint32_t error = 0;
    ASSERT_TRUE(YChartDoc_Write(PathStr("comment.qxe"), data, code, error)) << code;
    std::string type;
    std::vector<doctest::PackEntry> entries;
    ASSERT_TRUE(doctest::ReadPack(doctest::ReadFile(Path("comment.qxe")), type, entries));
    std::erase_if(entries, [](const doctest::PackEntry& e) { return e.name == "COMMENT"; });
    for (doctest::PackEntry& e : entries) {
        e.flags = 0; // stored as read back, expanded
        e.unpacked = 0;
        // An older writer's chart, which may have no comment entry.
        if (e.name == "INF") e.data[1] = 0x21;
    }
    doctest::WriteFile(Path("legacy.qxe"), doctest::MakePack(type, entries));
    ASSERT_TRUE(Win().LoadChart(PathStr("legacy.qxe")));
    YSEdit& comment = Win().commentEdit;
    ASSERT_EQ(comment.lines.GetCount(), 3);
    EXPECT_EQ(WideOf(*comment.lines.RowAt(1)), u"一行目");
    EXPECT_EQ(WideOf(*comment.lines.RowAt(2)), u"二行目");
    EXPECT_EQ(WideOf(*comment.lines.RowAt(3)), u"third");
    EXPECT_FALSE(comment.IsModified());
}

} // namespace
} // namespace commandtest
