// Two main windows on one chart: Save over a file that another window (or
// another program) wrote after this window read or saved it asks first; No
// keeps the file byte for byte and the chart changed, Yes writes it. A Save
// after the window's own Save or save to its path, Save As to another name and
// a file that is gone are not asked about.
#include "ymywin_doc_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace doc_conflict {

using namespace doctest;
namespace fs = std::filesystem;
namespace hl = yplat::headless;

constexpr COLORREF kRed = 0x0000E0; // the colours of the fixture's list
constexpr COLORREF kBlue = 0xE00000;
constexpr std::uint32_t kYesNoBox = 2;
constexpr int kYes = 3;
constexpr int kNo = 4;

class DocConflictTest : public MyWinDocTest {
protected:
    // The chart saved as chart.qxe by the fixture's window and opened in a second one.
    void SetUp() override {
        MyWinDocTest::SetUp();
        MakeChart(4, 3);
        hl::PushFileDialogChoice(Path("chart.qxe").string());
        ASSERT_TRUE(Win().SaveChartAs());
        YForm<YMyWin> form;
        ASSERT_TRUE(form.Create(nullptr, 0));
        other_ = form.Get();
        other_->Show();
        Pump();
        ASSERT_TRUE(other_->LoadChart(PathStr("chart.qxe")));
    }
    YMyWin& Other() { return *other_; }

    // A stitch of a list colour at the cell, the chart marked changed.
    static void Stitch(YMyWin& win, int column, int row, COLORREF colour) {
        YADIB& planes = *win.stitch.GetEditImage();
        for (int i = 0; i < 4; ++i) {
            planes.D()->SetPixel(column * 2 + i % 2, row * 2 + i / 2, colour);
            planes.A()->SetPixel(column * 2 + i % 2, row * 2 + i / 2, colour == kRed ? 1 : 2);
        }
        win.stitch.RefreshView(true);
    }
    static bool Changed(const YMyWin& win) {
        return (win.stitch.viewOptions & YDBase::kViewModified) != 0;
    }
    // The colour of a cell of the chart on the disk.
    COLORREF SavedCell(const std::string& name, int column, int row) {
        YChartDocData data;
        YStr errors;
        int code = 0;
        EXPECT_EQ(YChartDoc_Read(PathStr(name), data, errors, code), YChartDocRead::kRead) << name;
        const YDIB* d = data.planes.D();
        return d ? d->GetColor(column * 2, row * 2) : 0xFFFFFFFF;
    }
    // Save in the window with the boxes answered; the boxes seen.
    std::vector<Seen> Save(YMyWin& win, const std::vector<int>& answers, bool& saved) {
        return Answering(answers, [&] { saved = win.SaveChart(); });
    }
    static std::u16string Question() {
        return u"chart.qxe was changed by another program since it was opened. Save over it?";
    }

    YMyWin* other_ = nullptr;
};

TEST_F(DocConflictTest, TheSecondSaveAsksAndNoKeepsTheFirstWhileYesWritesTheSecond) {
    const struct {
        const char* what;
        bool otherFirst; // the window that opened the chart saves first
        int answer;
    } cases[] = {
        {"opened, then made: No", true, kNo},
        {"opened, then made: Yes", true, kYes},
        {"made, then opened: No", false, kNo},
        {"made, then opened: Yes", false, kYes},
    };
    const Bytes made = ReadFile(Path("chart.qxe"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path("chart.qxe"), made);
        YMyWin& first = c.otherFirst ? Other() : Win();
        YMyWin& second = c.otherFirst ? Win() : Other();
        // Each window has a stroke of its own; both start from the same file.
        ASSERT_TRUE(first.LoadChart(PathStr("chart.qxe")));
        ASSERT_TRUE(second.LoadChart(PathStr("chart.qxe")));
        Stitch(first, 3, 0, kBlue);
        Stitch(second, 3, 2, kRed);
        bool saved = false;
        EXPECT_TRUE(Save(first, {}, saved).empty());
        ASSERT_TRUE(saved);
        const Bytes firstSave = ReadFile(Path("chart.qxe"));
        const auto boxes = Save(second, {c.answer}, saved);
        EXPECT_EQ(boxes.size(), 1u);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].text, Question());
            EXPECT_EQ(boxes[0].header, u"File Save");
            EXPECT_EQ(boxes[0].boxKind, kYesNoBox);
        }
        if (c.answer == kNo) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(ReadFile(Path("chart.qxe")), firstSave) << "byte for byte";
            EXPECT_TRUE(Changed(second)) << "the stroke still to save";
            EXPECT_EQ(SavedCell("chart.qxe", 3, 0), kBlue);
        } else {
            EXPECT_TRUE(saved);
            EXPECT_FALSE(Changed(second));
            EXPECT_EQ(SavedCell("chart.qxe", 3, 2), kRed);
            EXPECT_NE(SavedCell("chart.qxe", 3, 0), kBlue) << "the window never had it";
            EXPECT_EQ(WideOf(second.StatusBar().Message()), u"Saved");
        }
    }
}

TEST_F(DocConflictTest, SavesThatReplaceNoOtherWindowsWorkAreNotAsked) {
    enum Step { kOtherSaves, kSave, kSaveAnsweringYes, kRemove, kSaveToPath };
    const struct {
        const char* what;
        std::vector<Step> before;
        bool saveAs; // the Save looked at is Save As to copy.qxe
        const char* written;
    } cases[] = {
        {"the window's own Save after its own Save", {kSave}, false, "chart.qxe"},
        {"the window's own Save after its save to the path", {kSaveToPath}, false, "chart.qxe"},
        {"a Save after Yes", {kOtherSaves, kSaveAnsweringYes}, false, "chart.qxe"},
        {"the file was removed", {kOtherSaves, kRemove}, false, "chart.qxe"},
        {"Save As to another name", {kOtherSaves}, true, "copy.qxe"},
    };
    const Bytes made = ReadFile(Path("chart.qxe"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path("chart.qxe"), made);
        fs::remove(Path("copy.qxe"));
        ASSERT_TRUE(Win().LoadChart(PathStr("chart.qxe")));
        ASSERT_TRUE(Other().LoadChart(PathStr("chart.qxe")));
        bool saved = false;
        for (Step step : c.before) {
            if (step == kOtherSaves) {
                Stitch(Other(), 3, 0, kBlue);
                ASSERT_TRUE(Other().SaveChart());
            } else if (step == kRemove) {
                fs::remove(Path("chart.qxe"));
            } else if (step == kSaveToPath) {
                Stitch(Win(), 2, 2, kBlue);
                EXPECT_TRUE(Win().SaveToPath(PathStr("chart.qxe")));
            } else {
                Stitch(Win(), 2, 2, kBlue);
                const std::size_t asked = step == kSaveAnsweringYes ? 1 : 0;
                EXPECT_EQ(Save(Win(), {kYes}, saved).size(), asked);
                EXPECT_TRUE(saved);
            }
        }
        Stitch(Win(), 3, 2, kRed);
        std::vector<Seen> boxes;
        if (c.saveAs) {
            const Bytes before = ReadFile(Path("chart.qxe"));
            hl::PushFileDialogChoice(Path("copy.qxe").string());
            boxes = Answering({}, [&] { saved = Win().SaveChartAs(); });
            EXPECT_EQ(ReadFile(Path("chart.qxe")), before) << "the other window's save";
        } else {
            boxes = Save(Win(), {}, saved);
        }
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(saved);
        EXPECT_EQ(SavedCell(c.written, 3, 2), kRed);
    }
}

// Every part of what the window kept tells a change: the size, the time of
// the last write, and the file itself (a copy renamed over it with the same
// size and time). The question is in the interface language.
TEST_F(DocConflictTest, AChangeOfSizeTimeOrFileIsAskedAboutInTheInterfaceLanguage) {
    const auto append = [&] {
        std::ofstream(Path("chart.qxe"), std::ios::binary | std::ios::app) << '\0';
    };
    const auto touch = [&] {
        fs::last_write_time(Path("chart.qxe"),
                            fs::last_write_time(Path("chart.qxe")) + std::chrono::hours(1));
    };
    const auto replace = [&] {
        fs::copy_file(Path("chart.qxe"), Path("copy.tmp"));
        fs::last_write_time(Path("copy.tmp"), fs::last_write_time(Path("chart.qxe")));
        fs::rename(Path("copy.tmp"), Path("chart.qxe"));
    };
    const struct {
        const char* what;
        std::function<void()> change;
        int language;
        std::u16string text, header;
    } cases[] = {
        {"a byte appended", append, kUILanguageEnglish, Question(), u"File Save"},
        {"its time only", touch, kUILanguageEnglish, Question(), u"File Save"},
        {"replaced by its copy", replace, kUILanguageEnglish, Question(), u"File Save"},
        {"replaced by its copy, in Japanese", replace, kUILanguageJapanese,
         u"chart.qxe は、開いた後にほかのプログラムで変更されています。\n上書き保存しますか？",
         u"ファイルの保存"},
    };
    const Bytes made = ReadFile(Path("chart.qxe"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path("chart.qxe"), made);
        YSetUILanguage(kUILanguageEnglish);
        ASSERT_TRUE(Win().LoadChart(PathStr("chart.qxe")));
        c.change();
        const Bytes changed = ReadFile(Path("chart.qxe"));
        YSetUILanguage(c.language);
        Stitch(Win(), 3, 2, kRed);
        bool written = true;
        const auto boxes = Save(Win(), {kNo}, written);
        EXPECT_EQ(boxes.size(), 1u);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].text, c.text);
            EXPECT_EQ(boxes[0].header, c.header);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadFile(Path("chart.qxe")), changed);
        EXPECT_TRUE(Changed(Win()));
    }
}

} // namespace doc_conflict
