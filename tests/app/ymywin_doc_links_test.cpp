// Names that lead elsewhere: Save, Save As, Export and Save as PDF through a
// link to a file, a link to a folder, a link to nothing and a name with spaces
// and Japanese letters write the file the name leads to, keep links links and
// put the backups beside that file; and the overwrite question of Save As,
// Export and Save as PDF over a file of every kind, No keeping it byte for byte.
#include "ymywin_command_fixture.h"

#include "app/ydlg_export.h"
#include "app/ypreviewqxe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace commandtest {
namespace {

namespace fs = std::filesystem;
namespace hl = yplat::headless;
using doctest::Bytes;
using doctest::ReadFile;
using Steps = std::vector<DeskScript::Step>;

// Runs the real save, export and print commands against symbolic links on disk and then reads the
// files back. A test usually writes the target first, makes the link with MakeLink, queues the
// name for the scripted file dialog and runs the command with its boxes answered. It then checks
// three things: how many boxes came up, what the target holds, and that the link is still a link
// with nothing new beside it. A queued name must come before the command that opens the dialog.
// The two answers follow the numbering of Answering.
constexpr int kYes = 3;
constexpr int kNo = 4;

// How the name given to the program leads to the file written.
struct Way {
    // Shown in the trace of a failing check.
    const char* what;
    const char* name;   // what the user gives, under the test folder
    const char* target; // the file it leads to
    const char* link;   // the link made and what it holds; null for none
    // Relative to the folder the link stands in, as symbolic links are read: "../real/rose.qxe"
    // inside charts leads to real/rose.qxe, while "linked" stands beside real and holds just
    // "real".
    const char* holds;
};

// Each way for a file of the extension: "%" in the names is replaced by it.
const Way kWays[] = {
    {"a link to a file", "charts/rose%", "real/rose%", "charts/rose%", "../real/rose%"},
    {"a link to a folder", "linked/rose%", "real/rose%", "linked", "real"},
    {"spaces and Japanese", "charts/バラ 1%", "real/薔薇 の 図%", "charts/バラ 1%",
     "../real/薔薇 の 図%"},
    {"a plain name with spaces and Japanese", "real/薔薇 の 図%", "real/薔薇 の 図%", nullptr,
     nullptr},
};

// Replaces the first "%" and leaves a name without one as it is: "charts/rose%" with ".qxe" gives
// "charts/rose.qxe", and "linked" stays "linked".
std::string With(const char* pattern, const std::string& ext) {
    std::string text = pattern;
    const std::size_t mark = text.find('%');
    return mark == std::string::npos ? text : text.replace(mark, 1, ext);
}

// Adds the folders real and charts, the maker of links, and helpers that export or print to a
// chosen name and return the windows seen.
class DocLinksTest : public WithPrinting<CommandTest> {
protected:
    void SetUp() override {
        WithPrinting<CommandTest>::SetUp();
        fs::create_directories(Path("real"));
        fs::create_directories(Path("charts"));
    }
    // Goes through UTF-16, so the Japanese names do not pass through a narrow string.
    YStr NameStr(const std::string& name) const {
        return doctest::Wide(Path(name).u16string().c_str());
    }
    // Makes the way's link for the extension.
    void MakeLink(const Way& way, const std::string& ext) {
        if (!way.link) return;
        std::error_code ignored;
        // Creating a link fails if its name is taken, and "linked" is the same for each extension.
        // Removing a link leaves what it leads to alone.
        fs::remove(Path(With(way.link, ext)), ignored);
        fs::create_symlink(fs::path(With(way.holds, ext)), Path(With(way.link, ext)));
    }
    fs::path At(const std::string& name) const { return Path("") / fs::path(name); }
    // Repaints the cell in column 0, row 0 and refreshes the view as modified, so there is
    // something to save. The index follows MakeChart's colours, 1 for 0x0000E0 and 2 otherwise, so
    // pass one of those two.
    static void Stitch(YMyWin& win, COLORREF colour) {
        YADIB& planes = *win.stitch.GetEditImage();
        for (int i = 0; i < 4; ++i) {
            planes.D()->SetPixel(i % 2, i / 2, colour);
            planes.A()->SetPixel(i % 2, i / 2, colour == 0x0000E0 ? 1 : 2);
        }
        win.stitch.RefreshView(true);
    }
    static bool Changed(const YMyWin& win) {
        return (win.stitch.viewOptions & YDBase::kViewModified) != 0;
    }
    // Reads the chart back from disk, apart from the windows, and returns the pixel at 0, 0, which
    // lies in the cell Stitch paints. A file that cannot be read gives 0xFFFFFFFF, which has bits
    // above the 24 of a colour and so matches neither colour used here.
    COLORREF SavedCell(const fs::path& path) {
        YChartDocData data;
        YStr errors;
        int code = 0;
        const YStr name = doctest::Wide(path.u16string().c_str());
        if (YChartDoc_Read(name, data, errors, code) != YChartDocRead::kRead) return 0xFFFFFFFF;
        const YDIB* d = data.planes.D();
        return d ? d->GetColor(0, 0) : 0xFFFFFFFF;
    }
    // The names in a folder.
    std::vector<std::string> In(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Path(folder)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Prints the chart's preview to the PDF file chosen; the boxes seen.
    std::vector<Seen> PrintPdf(const fs::path& chosen, const std::vector<int>& answers) {
        Run(109);
        YPreviewQXE* preview = Win().previewHolder.Get();
        EXPECT_NE(preview, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so the check above is
        // followed by a plain return.
        if (!preview) return {};
        hl::PushFileDialogChoice(chosen.string());
        const std::vector<Seen> seen = Answering(answers, [&] { preview->Print(); });
        // Drops the chosen name if printing never asked for it; otherwise the next file dialog
        // would get it.
        hl::ClearFileDialogAnswers();
        // Goes back out of the preview and handles the waiting messages, so the next command
        // starts from the main window.
        preview->BackButton().Notify(YButton::kCodeClicked);
        Pump();
        return seen;
    }
    std::vector<Seen> Export(const fs::path& chosen, const std::vector<int>& answers,
                             int filterIndex = 0) {
        hl::PushFileDialogChoice(chosen.string(), filterIndex);
        // The steps are used in order: first the export dialog, then one answer for each message
        // box. The export dialog is therefore among the windows returned, and callers that count
        // boxes must allow for it.
        Steps steps{OnDialog<YDlg_Export>([](YDlg_Export& d) { d.result = YDlg_Export::kRaw2x2; })};
        for (int a : answers)
            steps.push_back(Answer(a));
        return Run(106, std::move(steps));
    }
};

TEST_F(DocLinksTest, SaveWritesTheFileTheNameLeadsToWithItsBackupBesideIt) {
    MakeChart(4, 3);
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        const fs::path target = At(With(way.target, ".qxe"));
        // Saved under the target's own name first, so that the link made next leads to an existing
        // chart.
        hl::PushFileDialogChoice(target.string());
        ASSERT_TRUE(Win().SaveChartAs());
        MakeLink(way, ".qxe");
        // The bytes before the second save, which the backup has to match.
        const Bytes first = ReadFile(target);
        ASSERT_TRUE(Win().LoadChart(NameStr(With(way.name, ".qxe"))));
        Stitch(Win(), 0xE00000);
        bool saved = false;
        // No answers are given because no box is expected: saving a chart over the file it was
        // loaded from asks nothing.
        EXPECT_TRUE(Answering({}, [&] { saved = Win().SaveChart(); }).empty());
        EXPECT_TRUE(saved);
        if (way.link) {
            EXPECT_TRUE(fs::is_symlink(Path(With(way.link, ".qxe"))));
        }
        EXPECT_EQ(SavedCell(target), 0xE00000u) << "the file the name leads to";
        EXPECT_EQ(ReadFile(fs::path(target.string() + ".bak")), first) << "the backup beside it";
        // One entry when the link itself stands in charts, none for "linked", whose parent path is
        // empty, and none for the way without a link. A backup or temporary file put beside the
        // link would raise the count.
        EXPECT_EQ(In("charts").size(),
                  way.link && fs::path(way.link).parent_path() == "charts" ? 1u : 0u)
            << "nothing but the link beside the link";
        // Ways share targets: the first two both use real/rose.qxe. Left in place, it would make
        // the next Save As ask its overwrite question with no script to answer it. Removing
        // "linked" takes away the link and does no harm where there is none.
        fs::remove_all(Path("real"));
        fs::remove_all(Path("charts"));
        fs::remove(Path("linked"));
        fs::create_directories(Path("real"));
        fs::create_directories(Path("charts"));
    }
}

TEST_F(DocLinksTest, SaveAsOntoALinkAsksAboutItAndWritesWhatItLeadsTo) {
    MakeChart(4, 3);
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        const fs::path target = At(With(way.target, ".qxe"));
        // An earlier way may have written the same target; with it gone, the first Save As has
        // nothing to ask.
        fs::remove(target);
        hl::PushFileDialogChoice(target.string());
        ASSERT_TRUE(Win().SaveChartAs());
        MakeLink(way, ".qxe");
        // Now the window holds blue while the file holds red, so the two answers leave different
        // files.
        Stitch(Win(), 0xE00000);
        // No comes first, while the file is still the old one. In both rounds the question comes
        // up once; after No the bytes are the same, after Yes the target reads back blue.
        for (int answer : {kNo, kYes}) {
            const Bytes before = ReadFile(target);
            hl::PushFileDialogChoice(At(With(way.name, ".qxe")).string());
            bool saved = false;
            const auto boxes = Answering({answer}, [&] { saved = Win().SaveChartAs(); });
            EXPECT_EQ(boxes.size(), 1u) << "the overwrite question";
            EXPECT_EQ(saved, answer == kYes);
            if (answer == kNo) {
                EXPECT_EQ(ReadFile(target), before);
            }
        }
        if (way.link) {
            EXPECT_TRUE(fs::is_symlink(Path(With(way.link, ".qxe"))));
        }
        EXPECT_EQ(SavedCell(target), 0xE00000u);
        // Back to red, so that the next way again starts from a red file.
        Stitch(Win(), 0x0000E0);
    }
}

TEST_F(DocLinksTest, ALinkToNothingIsSavedAtItsTargetOrFailsWithItsMessage) {
    MakeChart(4, 3);
    // Both links lead to nothing, but the folder real exists, so gone.qxe can be created there.
    // The folder nowhere does not, so lost.qxe cannot.
    fs::create_symlink("../real/gone.qxe", Path("charts/gone.qxe"));
    fs::create_symlink("../nowhere/lost.qxe", Path("charts/lost.qxe"));
    // The path is set directly because there is no chart behind the link to load.
    Win().chartPath = PathStr("charts/gone.qxe");
    Stitch(Win(), 0xE00000);
    EXPECT_TRUE(Answering({}, [&] { EXPECT_TRUE(Win().SaveChart()); }).empty());
    EXPECT_TRUE(fs::is_symlink(Path("charts/gone.qxe")));
    EXPECT_EQ(SavedCell(Path("real/gone.qxe")), 0xE00000u);
    EXPECT_EQ(In("charts"), (std::vector<std::string>{"gone.qxe", "lost.qxe"}));
    EXPECT_EQ(In("real"), std::vector<std::string>{"gone.qxe"}) << "no backup of nothing";

    Win().chartPath = PathStr("charts/lost.qxe");
    Stitch(Win(), 0x0000E0);
    // Starts as true, so the check below can pass only if SaveChart itself returned false.
    bool saved = true;
    const auto boxes = Answering({1}, [&] { saved = Win().SaveChart(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(boxes.size(), 1u) << "the failure's message";
    // After a failed save the chart still counts as modified, so the work is not taken for saved.
    EXPECT_TRUE(Changed(Win()));
    EXPECT_TRUE(fs::is_symlink(Path("charts/lost.qxe")));
    // The missing folder is not created on the way.
    EXPECT_FALSE(fs::exists(Path("nowhere")));
    EXPECT_EQ(In("charts"), (std::vector<std::string>{"gone.qxe", "lost.qxe"}));
}

TEST_F(DocLinksTest, ASecondWindowOnTheTargetIsStillAsked) {
    MakeChart(4, 3);
    hl::PushFileDialogChoice(Path("real/rose.qxe").string());
    ASSERT_TRUE(Win().SaveChartAs());
    fs::create_symlink("../real/rose.qxe", Path("charts/rose.qxe"));
    // One window knows the chart by the link and the other by its real name, and both load it
    // before either saves.
    ASSERT_TRUE(Win().LoadChart(PathStr("charts/rose.qxe")));
    YForm<YMyWin> form;
    ASSERT_TRUE(form.Create(nullptr, 0));
    YMyWin& other = *form.Get();
    other.Show();
    Pump();
    ASSERT_TRUE(other.LoadChart(PathStr("real/rose.qxe")));
    Stitch(Win(), 0xE00000);
    // The file has not changed since this window loaded it, so nothing is asked. It is now blue,
    // which the other window has not seen.
    ASSERT_TRUE(Answering({}, [&] { EXPECT_TRUE(Win().SaveChart()); }).empty());
    Stitch(other, 0x0000E0);
    bool saved = true;
    const auto boxes = Answering({kNo}, [&] { saved = other.SaveChart(); });
    EXPECT_EQ(boxes.size(), 1u) << "the changed-file question";
    EXPECT_FALSE(saved);
    EXPECT_EQ(SavedCell(Path("real/rose.qxe")), 0xE00000u);
    // And the other way round: the window on the link is asked.
    ASSERT_TRUE(Answering({kYes}, [&] { EXPECT_TRUE(other.SaveChart()); }).size() == 1u);
    // The other window has just written red after a Yes, so now the file has changed behind the
    // window that uses the link. It is asked in turn, and its No leaves the red in place.
    Stitch(Win(), 0xE00000);
    EXPECT_EQ(Answering({kNo}, [&] { EXPECT_FALSE(Win().SaveChart()); }).size(), 1u);
    EXPECT_TRUE(fs::is_symlink(Path("charts/rose.qxe")));
    EXPECT_EQ(SavedCell(Path("real/rose.qxe")), 0x0000E0u);
}

TEST_F(DocLinksTest, ExportAndSaveAsPdfWriteTheFileTheNameLeadsTo) {
    MakeChart(4, 3);
    const struct {
        const char* what;
        const char* ext;
        bool pdf;
    } kinds[] = {{"Export", ".bmp", false}, {"Save as PDF", ".pdf", true}};
    for (const auto& kind : kinds)
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(kind.what) + ", " + way.what);
            const fs::path target = At(With(way.target, kind.ext));
            // Opening the stream empties a file left by an earlier way with the same target. Each
            // round thus starts from "old", and the first bytes checked below must come from this
            // round's write.
            std::ofstream(target) << "old";
            MakeLink(way, kind.ext);
            const fs::path name = At(With(way.name, kind.ext));
            const auto seen = kind.pdf ? PrintPdf(name, {kYes}) : Export(name, {kYes});
            if (way.link) {
                EXPECT_TRUE(fs::is_symlink(Path(With(way.link, kind.ext))));
            }
            const Bytes written = ReadFile(target);
            // Takes at most two bytes, so an empty file gives an empty string instead of a read
            // past its end. A bitmap file begins with "BM" and a PDF with "%PDF".
            const std::string start(written.begin(),
                                    written.begin() + std::min<std::size_t>(2, written.size()));
            EXPECT_EQ(start, kind.pdf ? "%P" : "BM") << "the new file";
            // The status of the link itself is read, not that of the file it leads to, which would
            // never report a link.
            for (const auto& e : fs::directory_iterator(Path("charts")))
                EXPECT_TRUE(fs::is_symlink(e.symlink_status())) << "left beside the link";
        }
    // The four ways lead to two different targets, and each is written as .bmp and as .pdf.
    EXPECT_EQ(In("real").size(), 4u) << "the two files of each kind only";
}

// The overwrite question of every writer over a file of every kind: No keeps
// every file byte for byte; a name that replaces nothing is written unasked.
TEST_F(DocLinksTest, EveryWriterAsksBeforeReplacingAFileAndNoKeepsItByteForByte) {
    MakeChart(4, 3);
    // The rows differ by how a writer completes the name. Save As adds .qxe to photo.png, and Save
    // as PDF adds .pdf to it, so both make a new file. Export keeps the extension given and adds
    // .bmp to a bare name. The question is about the completed name: "old" asks about old.qxe.
    const struct {
        const char* what;
        const char* chosen;   // the name the dialog gives
        const char* replaced; // the file asked about; null when none is
        const char* written;  // the file written unasked
    } rows[] = {
        {"Save As onto a chart", "old.qxe", "old.qxe", nullptr},
        {"Save As to a name without its extension", "old", "old.qxe", nullptr},
        {"Save As onto a picture", "photo.png", nullptr, "photo.png.qxe"},
        {"Save As onto a PDF", "doc.pdf", nullptr, "doc.pdf.qxe"},
        {"Save As onto another kind", "notes.txt", nullptr, "notes.txt.qxe"},
        {"Export onto a chart", "old.qxe", "old.qxe", nullptr},
        {"Export onto a picture", "photo.png", "photo.png", nullptr},
        {"Export onto a PDF", "doc.pdf", "doc.pdf", nullptr},
        {"Export onto another kind", "notes.txt", "notes.txt", nullptr},
        {"Export to a name without its extension", "pic", "pic.bmp", nullptr},
        {"Save as PDF onto a chart", "old.qxe", nullptr, "old.qxe.pdf"},
        {"Save as PDF onto a picture", "photo.png", nullptr, "photo.png.pdf"},
        {"Save as PDF onto a PDF", "doc.pdf", "doc.pdf", nullptr},
        {"Save as PDF onto a PDF in capitals", "doc.PDF", "doc.PDF", nullptr},
        {"Save as PDF onto another kind", "notes.txt", nullptr, "notes.txt.pdf"},
        {"Save as PDF to a name without its extension", "doc", "doc.pdf", nullptr},
    };
    // Holds doc.PDF and doc.pdf side by side, so the test needs a file system that tells capitals
    // from small letters.
    const std::vector<std::string> existing = {"doc.PDF", "doc.pdf",   "notes.txt",
                                               "old.qxe", "photo.png", "pic.bmp"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(Path("shelf"));
        fs::create_directories(Path("shelf"));
        // Each file holds its own name, so one written over another shows up as well.
        for (const std::string& name : existing)
            std::ofstream(Path("shelf/" + name), std::ios::binary) << "keep " << name;
        const std::string what = row.what;
        const fs::path chosen = Path("shelf/" + std::string(row.chosen));
        std::vector<Seen> boxes;
        // The start of the row's text picks the writer, and case matters: "Save as PDF" does not
        // match "Save As" and falls through to the last branch. A new row has to begin with the
        // right words.
        if (what.rfind("Save As", 0) == 0) {
            hl::PushFileDialogChoice(chosen.string());
            boxes = Answering({kNo}, [&] { Win().SaveChartAs(); });
        } else if (what.rfind("Export", 0) == 0) {
            boxes = Export(chosen, {kNo}, 1);
            // With the dialog taken off, the list holds message boxes alone, as it does for the
            // other two writers.
            boxes.erase(boxes.begin()); // the export dialog
        } else {
            boxes = PrintPdf(chosen, {kNo});
        }
        // A No is ready in every row, so the count shows whether the question was asked, not
        // whether an answer was there.
        EXPECT_EQ(boxes.size(), row.replaced ? 1u : 0u) << "the overwrite question";
        // A failed EXPECT does not stop the test, so the first box is looked at only if there is
        // one.
        if (row.replaced && !boxes.empty()) {
            EXPECT_EQ(boxes[0].boxKind, 2u) << "Yes and No";
            EXPECT_NE(boxes[0].text.find(Path("shelf/" + std::string(row.replaced)).u16string()),
                      std::u16string::npos)
                << "names the file";
        }
        for (const std::string& name : existing) {
            const Bytes bytes = ReadFile(Path("shelf/" + name));
            EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == "keep " + name) << name;
        }
        std::vector<std::string> expected = existing;
        if (row.written) expected.push_back(row.written);
        std::sort(expected.begin(), expected.end());
        // The whole listing is compared, so a backup or temporary file left after a No fails the
        // row too.
        EXPECT_EQ(In("shelf"), expected);
        if (row.written) {
            std::error_code missing;
            // With an error code, a missing file is reported as a failed check instead of an
            // exception. More than 20 bytes is longer than each of the "keep" texts, the longest
            // of which has 14.
            const auto size = fs::file_size(Path("shelf/" + std::string(row.written)), missing);
            EXPECT_TRUE(!missing && size > 20u) << "the new file";
        }
    }
}

TEST_F(DocLinksTest, ThePdfQuestionIsInTheInterfaceLanguage) {
    MakeChart(4, 3);
    const struct {
        int language;
        const char16_t* header;
        const char16_t* text;
    } rows[] = {
        {kUILanguageEnglish, u"Save as PDF",
         u"The file already exists. Do you want to overwrite?\nFile name="},
        {kUILanguageJapanese, u"PDFとして保存",
         u"指定されたファイルはすでに存在します。\n上書きしますか？\nファイル名="},
    };
    std::ofstream(Path("doc.pdf")) << "keep";
    for (const auto& row : rows) {
        // Changed between prints in the same window; the fixture's TearDown puts the earlier
        // language back.
        YSetUILanguage(row.language);
        // The bare name "doc" becomes doc.pdf, which exists, so the question comes up and names
        // the completed path.
        const std::vector<Seen> boxes = PrintPdf(Path("doc"), {kNo});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].header, row.header);
        // The whole text is compared: the message, the full path and two closing spaces.
        EXPECT_EQ(boxes[0].text, row.text + Path("doc.pdf").u16string() + u"  ");
        const Bytes bytes = ReadFile(Path("doc.pdf"));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep");
    }
}

} // namespace
} // namespace commandtest
