// The preview's status line after Print: a range that names no page starts no
// job, and a print the spooler refuses or holds says why, in both languages;
// while the job runs it counts the pages, the windows keep painting and input
// is dropped.
#include "droptest.h"
#include "ypreview_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using droptest::WideOf;
using previewtest::PreviewTest;
using previewtest::Text;
using yplat::PrintTrouble;
namespace hl = yplat::headless;

// A body that looks at the preview while it prints: the status text at each
// page; before page 2 a click on Back, a close asked by the desktop and a label
// to repaint, and at page 3 whether the label was painted.
class WatchedBody : public previewtest::SquareBody {
public:
    // Draw serves the screen and the printer alike. Calls from outside the print phase are passed
    // on without being recorded, so the number of statuses equals the number of pages printed so
    // far.
    bool Draw(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job) override {
        if (job->phase != YPrintJob::kPhasePrint)
            return SquareBody::Draw(graphics, dc, printer, job);
        statuses.push_back(preview->StatusBar().Message().CStr());
        wide.push_back(WideOf(preview->StatusBar().Message()));
        HWND label = preview->ZoomLabel().Handle();
        // The second page is under way: the job is running and at least one more page follows in
        // which the effect can be seen.
        if (statuses.size() == 2) {
            const YRect back = preview->BackButton().GetClientRect();
            // The middle of the button, turned into screen coordinates, because the click is made
            // on the desktop and not sent to the button.
            const YPoint at = preview->BackButton().ClientToScreen(back.right / 2, back.bottom / 2);
            hl::Click(at.x, at.y);
            hl::RequestClose(preview->Handle());
            // Marks the whole label as needing paint. It gets painted before page 3 only if the
            // job lets paint messages through between pages.
            InvalidateRect(label, nullptr, TRUE);
        }
        if (statuses.size() == 3) {
            RECT dirty;
            // GetUpdateRect returns zero when nothing is left to paint, so a zero here means that
            // the label has been painted since page 2. FALSE keeps the question itself from
            // erasing the background.
            repainted = !GetUpdateRect(label, &dirty, FALSE);
        }
        return SquareBody::Draw(graphics, dc, printer, job);
    }
    // Not owned; it must be set before printing starts, as Draw uses it without a check.
    YPreview* preview = nullptr;
    std::vector<std::string> statuses;
    std::vector<std::u16string> wide;
    bool repainted = false;
};

// The range as typed, the number of pages in the document, and the sentence expected in each
// language.
struct NoPageCase {
    const char* range;
    int pages;
    const char* english;
    const char16_t* japanese;
};

TEST(PreviewTexts, ARangeWithoutPagesNamesThePagesThereAre) {
    // The end of the sentence depends on the page count: several pages are given as "1 to 6", a
    // single one as "the only page is 1", and none as "there is no page".
    const NoPageCase cases[] = {
        {"7-9", 6, "No page to print in \"7-9\": the pages are 1 to 6.",
         u"「7-9」に印刷するページがありません。ページは 1～6 です。"},
        {"a", 1, "No page to print in \"a\": the only page is 1.",
         u"「a」に印刷するページがありません。ページは 1 だけです。"},
        {"0", 0, "No page to print in \"0\": there is no page.",
         u"「0」に印刷するページがありません。ページはありません。"},
    };
    for (const NoPageCase& c : cases) {
        SCOPED_TRACE(c.range);
        YSetUILanguage(kUILanguageEnglish);
        EXPECT_STREQ(YPreview_NoPageText(Text(c.range), c.pages).CStr(), c.english);
        YSetUILanguage(kUILanguageJapanese);
        // Japanese text is compared in UTF-16, which leaves the bytes of the string's own
        // character set out of the test.
        EXPECT_EQ(WideOf(YPreview_NoPageText(Text(c.range), c.pages)), c.japanese);
    }
    // The language outlives the test, so it is put back after the last Japanese text.
    YSetUILanguage(0);
}

struct FailureCase {
    PrintTrouble trouble;
    // The spooler's own words, put into the sentence untranslated in both languages; empty when it
    // gave none.
    const char16_t* reason;
    const char* english;
    const char16_t* japanese;
};

TEST(PreviewTexts, AFailureNamesThePrinterAndTheSpoolersReason) {
    // The full stop has to come out right whatever the reason ends with. "Out of paper." loses its
    // own before the next sentence is joined, and in Japanese it becomes "。", while "Forbidden"
    // has none and gets one. With kNone and no reason the sentence ends after "failed".
    const FailureCase cases[] = {
        {PrintTrouble::kNotAccepting, u"Rejecting Jobs",
         "\"Desk\" does not accept jobs: Rejecting Jobs",
         u"「Desk」はジョブを受け付けていません: Rejecting Jobs"},
        {PrintTrouble::kStopped, u"Out of paper.",
         "\"Desk\" is stopped: Out of paper. The job waits in its queue.",
         u"「Desk」は停止しています: Out of paper。ジョブは待ち行列に残っています。"},
        {PrintTrouble::kNoServer, u"",
         "Printing on \"Desk\" failed: the CUPS server is not running.",
         u"「Desk」で印刷できませんでした: CUPS サーバーが動いていません。"},
        {PrintTrouble::kRefused, u"Forbidden", "Printing on \"Desk\" failed: Forbidden.",
         u"「Desk」で印刷できませんでした: Forbidden。"},
        {PrintTrouble::kNone, u"", "Printing on \"Desk\" failed.",
         u"「Desk」で印刷できませんでした。"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.english);
        const yplat::PrintFailure failure{c.trouble, c.reason};
        YSetUILanguage(kUILanguageEnglish);
        EXPECT_STREQ(YPreview_FailureText(Text("Desk"), failure).CStr(), c.english);
        YSetUILanguage(kUILanguageJapanese);
        EXPECT_EQ(WideOf(YPreview_FailureText(Text("Desk"), failure)), c.japanese);
    }
    YSetUILanguage(0);
}

TEST_F(PreviewTest, ARangeThatNamesNoPageIsSaidAndStartsNoJob) {
    // Set before the preview opens, which is when the pages are counted.
    body_.pages = 6;
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const int shown = preview->job.currentPage;
    int n = 0;
    // A page below the first, one above the last, text that is no number, and a span that lies
    // wholly past page 6.
    for (const char* range : {"0", "99", "a", "7-9"}) {
        for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
            SCOPED_TRACE(std::string(range) + (language == kUILanguageEnglish ? " en" : " ja"));
            YSetUILanguage(language);
            preview->PageRange().SetCaption(Text(range));
            // The caption set by code is followed by the edit's change command, which makes the
            // preview choose the page range as typing does.
            YWin0_SendCommand(preview, YSEdit::kCodeChanged, &preview->PageRange(),
                              YPreview::kPageRangeId);
            const std::string pdf = PdfPath("none-" + std::to_string(++n) + ".pdf");
            // An answer is ready for the file dialog although none may open: a job started by
            // mistake would then run on, write the file and be caught by the checks below.
            hl::PushFileDialogChoice(pdf);
            const int runs = hl::FileDialogRuns();
            // A value that a finished job does not leave behind, so finding it again proves that
            // Print returned before starting one.
            preview->job.resultCode = -1;
            preview->Print();
            // The unused answer is removed, otherwise the next round's dialog or the good print at
            // the end would take it.
            hl::ClearFileDialogAnswers();
            EXPECT_EQ(preview->job.resultCode, -1) << "no job was started";
            EXPECT_EQ(hl::FileDialogRuns(), runs);
            EXPECT_FALSE(std::filesystem::exists(pdf));
            // Group 0 of the status bar is the single message, group 1 the usual panes; the number
            // shown tells which of them the user sees.
            EXPECT_EQ(preview->StatusBar().ShownGroup(), 0);
            EXPECT_TRUE(
                YStr::Equals(preview->StatusBar().Message(), YPreview_NoPageText(Text(range), 6)));
            EXPECT_EQ(preview->job.currentPage, shown);
        }
    }
    YSetUILanguage(kUILanguageEnglish);
    // A span that lies partly in the document is cut to it: of 5 to 9 the pages 5 and 6 are left.
    preview->PageRange().SetCaption(Text("5-9"));
    const std::string pdf = PdfPath("last.pdf");
    hl::PushFileDialogChoice(pdf);
    preview->Print();
    EXPECT_EQ(printtest::PageCount(pdf), 2) << "5-9 of 6 pages prints 5 and 6";
    EXPECT_EQ(preview->StatusBar().ShownGroup(), 1) << "the text goes with a good print";
}

struct ProgressCase {
    int language;
    const char* range;
    // The count is of pages already done, so the first page sees 0 and the last of four sees 3/4.
    std::vector<std::u16string> statuses; // at each page printed
};

TEST_F(PreviewTest, WhilePrintingTheStatusCountsThePagesAndInputIsDropped) {
    // With eight pages "2-4,7" still counts to 4: the total is the number of pages chosen and not
    // the length of the document. The empty range prints all eight.
    body_.pages = 8;
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const ProgressCase cases[] = {
        {kUILanguageEnglish,
         "2-4,7",
         {u"Printing... : 2-4,7  0/4", u"Printing... : 2-4,7  1/4", u"Printing... : 2-4,7  2/4",
          u"Printing... : 2-4,7  3/4"}},
        {kUILanguageJapanese,
         "",
         {u"印刷中... :   0/8", u"印刷中... :   1/8", u"印刷中... :   2/8", u"印刷中... :   3/8",
          u"印刷中... :   4/8", u"印刷中... :   5/8", u"印刷中... :   6/8", u"印刷中... :   7/8"}},
    };
    int n = 0;
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.range);
        YSetUILanguage(c.language);
        WatchedBody watched;
        watched.preview = preview;
        watched.pages = body_.pages;
        // The watching body takes the place of the fixture's for this print and needs the same
        // page count, or the ranges would select other pages.
        preview->job.body = &watched;
        // Button 2 prints the typed range and button 0 all pages, so an empty range goes with
        // button 0.
        YRadioButton& pages = preview->PagesRadio(*c.range ? 2 : 0);
        preview->PageRange().SetCaption(Text(c.range));
        pages.SetCheck(true, false);
        pages.Group()->SelectButton(&pages);
        hl::PushFileDialogChoice(PdfPath("watched-" + std::to_string(++n) + ".pdf"));
        preview->Print();
        EXPECT_EQ(watched.wide, c.statuses);
        EXPECT_TRUE(watched.repainted) << "the label was painted while the job ran";
        // A click or close that had merely been put off would take effect here, so the window is
        // checked after this and not right after Print.
        Pump();
        EXPECT_TRUE(preview->IsVisible()) << "the click on Back and the close were dropped";
        EXPECT_EQ(preview->StatusBar().ShownGroup(), 1) << "the count goes with the job";
        // The watching body ends with this round, so the job must stop pointing to it before the
        // preview draws again.
        preview->job.body = &body_;
    }
    YSetUILanguage(0);
}

// A PDF file that cannot be put where it was asked for says why, in words.
TEST_F(PreviewTest, APdfFileThatCannotBeWrittenSaysWhyInBothLanguages) {
    body_.pages = 1;
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // The texts are the ends of the messages. A name of 252 + 4 = 256 characters is one over the
    // usual limit of 255, and the last path has 1 + 4092 + 4 = 4097 characters, too long as a
    // whole.
    const struct {
        std::string path;
        const char16_t* english;
        const char16_t* japanese;
    } cases[] = {
        {PdfPath("gone/x.pdf"), u". The folder does not exist.",
         u"。保存先のフォルダがありません。"},
        {PdfPath(std::string(252, 'n') + ".pdf"), u". The file name is too long.",
         u"。ファイル名が長すぎます。"},
        {"/" + std::string(4092, 'p') + ".pdf", u". The file name is too long.",
         u"。ファイル名が長すぎます。"},
    };
    for (const auto& c : cases) {
        for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
            const bool ja = language == kUILanguageJapanese;
            // Cut to 60 characters, as the longest path would fill the log.
            SCOPED_TRACE(c.path.substr(0, 60) + (ja ? " ja" : ""));
            YSetUILanguage(language);
            hl::PushFileDialogChoice(c.path);
            preview->Print();
            EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultNotEnded);
            const std::u16string said = WideOf(preview->StatusBar().Message());
            const std::u16string cause = ja ? c.japanese : c.english;
            // The message must end with the cause and be longer than it, so that something stands
            // before the cause.
            EXPECT_TRUE(said.size() > cause.size() &&
                        said.compare(said.size() - cause.size(), cause.size(), cause) == 0)
                << std::string(said.begin(), said.end());
            // With an error code the question returns false for a path too long to look up, where
            // the other form of exists would throw.
            std::error_code unknown;
            EXPECT_FALSE(std::filesystem::exists(c.path, unknown));
        }
    }
    YSetUILanguage(0);
}

TEST_F(PreviewTest, AQueueWithoutServerSaysSoAndNamesThePrinter) {
    hl::SetSystemPrinters({previewtest::OfficePrinter()});
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->Printer().PrinterName().EqualsAnsi("Office"));
    EXPECT_EQ(preview->StatusBar().ShownGroup(), 1) << "a printer was found";
    preview->Print();
    // No document was begun at all, a different result from the kResultNotEnded of a PDF file that
    // could not be put in place.
    EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultNoDocument);
    EXPECT_EQ(preview->StatusBar().ShownGroup(), 0);
    // With CUPS' own words after it when its library tried a server.
    const std::string said = preview->StatusBar().Message().CStr();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(said.rfind("Printing on \"Office\" failed: the CUPS server is not running", 0), 0u)
        << said;
}

TEST_F(PreviewTest, WithoutPrintersThePreviewOpensOnPdfAndSaysNoPrinterWasFound) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Printer().PrinterName().EqualsAnsi("Save as PDF"));
    // The message is up from the moment the preview opens and before any print, unlike with a
    // printer present, where the panes show.
    EXPECT_EQ(preview->StatusBar().ShownGroup(), 0);
    EXPECT_STREQ(preview->StatusBar().Message().CStr(),
                 "No printer was found: printing saves a PDF file.");
    const std::string pdf = PdfPath("saved.pdf");
    // "Save as PDF" asks for a file name, so the answer must be waiting before Print is called.
    hl::PushFileDialogChoice(pdf);
    preview->Print();
    EXPECT_EQ(printtest::PageCount(pdf), 3) << "saving works without a server";
}

} // namespace
