// Preview/Print: the zoom of the finished picture by the chart's larger side
// and within the picture limit, the mesh and paper from the fabric record,
// the preview in the main window's place, and its closing.
#include "ymywin_command_fixture.h"

#include "app/ydlg_newimage.h"
#include "foundation/yalloc.h"
#include "ytest_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace commandtest {
namespace {

// Checks the zoom rule on its own, then command 109 with a fake print system. The command tests
// share one path: Enter or New makes the chart, Run(109) puts a preview into previewHolder, and
// the Back button posts the command that destroys it. Pump has to follow the button, or the old
// preview would still be there in the next round. Closing also writes the preview's mesh, paper
// and options back to the chart's cloth record.
TEST(PreviewZoom, TheLargerSideChoosesAndThePictureStaysWithinTheLimit) {
    // The larger side picks the zoom: 10 up to 100, 8 up to 150, 6 up to 200 and 4 above. The
    // pixel limit may then lower it: 1000 x 1000 at 4 gives 16,000,000 and is kept, while 1001 x
    // 1001 would give 16,032,016 and drops to 3.
    const struct {
        int width;
        int height;
        int zoom;
    } cases[] = {
        {201, 10, 4},    {10, 201, 4},    {200, 200, 6}, {151, 3, 6},     {150, 3, 8},
        {101, 3, 8},     {100, 100, 10},  {2, 2, 10},    {1000, 1000, 4}, {1001, 1001, 3},
        {2000, 2000, 2}, {4000, 4000, 1}, {4000, 10, 4}, {8000, 8000, 1},
    };
    for (const auto& c : cases) {
        const int z = YMyWin::PreviewZoom(c.width, c.height);
        EXPECT_EQ(z, c.zoom) << c.width << " x " << c.height;
        // Zoom 1 is the floor even when the picture exceeds the limit, as 8000 x 8000 does, so the
        // limit is checked only above it.
        if (z > 1) {
            // The first factor makes the product 64 bits wide. A wrong zoom of 10 for 8000 x 8000
            // would overflow an int.
            EXPECT_LE(std::int64_t{c.width} * z * c.height * z, YMyWin::kMaxPreviewPixels);
        }
    }
}

class PreviewCommandTest : public WithPrinting<CommandTest> {
protected:
    bool PreviewEnabled() {
        // The button may be missing, which counts as disabled. A true result needs the menu and
        // the toolbar to agree.
        const YButtonItem* b = Win().mainToolBar.Button(Win().mainToolBar.FindButton(109));
        // The menu's state is its disabled mark.
        return Win().MenuBar().IsItemEnabled(109) && b && (b->flags & YToolBar::kEnabled);
    }
    // A chart picture of the size in picture pixels.
    void Picture(int width, int height) {
        ASSERT_TRUE(Win().stitch.CreateImage(width, height, 24));
        Win().stitch.ImageReplaced(true);
    }
};

TEST_F(PreviewCommandTest, ThePictureZoomFollowsTheLargerSide) {
    // The two sides of the step at 200: 201 x 40 becomes 804 x 160, and 200 x 40 becomes 1200 x
    // 240.
    const struct {
        int side;
        int zoom;
    } cases[] = {{201, 4}, {200, 6}};
    for (const auto& c : cases) {
        Enter(kEditable);
        // Has to follow Enter, which makes its own small chart.
        Picture(c.side, 40);
        Run(109);
        YPreviewQXE* preview = Win().previewHolder.Get();
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(Win().stitch.finishedImage, nullptr);
        EXPECT_EQ(Win().stitch.finishedImage->Width(), c.side * c.zoom) << c.side;
        EXPECT_EQ(Win().stitch.finishedImage->Height(), 40 * c.zoom) << c.side;
        preview->BackButton().Notify(YButton::kCodeClicked);
        Pump();
    }
}

TEST_F(PreviewCommandTest, TheMeshOutsideItsRangeIsTheDefault) {
    // The ends of the range count as inside: 10 and 100 give 1.0 and 10.0 mm. The values 5 and 120
    // stand for 0.5 and 12.0 mm, and both fall back to 2.6.
    const struct {
        int stored; // tenths of a millimetre
        double mesh;
    } cases[] = {{5, 2.6}, {10, 1.0}, {45, 4.5}, {100, 10.0}, {120, 2.6}};
    for (const auto& c : cases) {
        Enter(kEditable);
        Win().stitch.chartInfo.cloth.meshSize = c.stored;
        Run(109);
        ASSERT_NE(Win().previewHolder.Get(), nullptr);
        EXPECT_DOUBLE_EQ(Win().previewHolder.Get()->Mesh(), c.mesh) << c.stored;
        Win().previewHolder.Get()->BackButton().Notify(YButton::kCodeClicked);
        Pump();
    }
}

TEST_F(PreviewCommandTest, ThePreviewTakesTheWindowsPlaceUntilItCloses) {
    Enter(kReadOnly);
    // The reference is read again after the preview has closed, which works because the chart is
    // not replaced in between.
    YStitch_ClothInfo& cloth = Win().stitch.chartInfo.cloth;
    cloth.meshSize = 30;
    cloth.printOptions = YStitch_ClothInfo::kPrintTableApart;
    // Set beforehand, so that finding it cleared below shows the command did it.
    Win().printBody.flags.Set(YPrintFlags::kFinishedImage, true);
    Run(109);
    YPreviewQXE* preview = Win().previewHolder.Get();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Id(), YMyWin::kIdPreview);
    EXPECT_TRUE(preview->IsVisible());
    EXPECT_FALSE(Win().IsVisible()) << "the preview in the window's place";
    EXPECT_FALSE(PreviewEnabled());
    EXPECT_FALSE(Win().printBody.flags.Has(YPrintFlags::kFinishedImage));
    EXPECT_FALSE(preview->FinishedImageBox().IsChecked());
    EXPECT_TRUE(preview->SeparateTableBox().IsChecked());
    preview->SetMeshSize(true, 4.25);
    preview->SeparateTableBox().SetCheck(false, false);
    preview->BackButton().Notify(YButton::kCodeClicked);
    Pump();
    EXPECT_EQ(Win().previewHolder.Get(), nullptr) << "destroyed by the posted command";
    EXPECT_EQ(Win().stitch.finishedImage, nullptr);
    EXPECT_TRUE(Win().IsVisible());
    EXPECT_TRUE(PreviewEnabled());
    // 4.25 mm is 42.5 tenths, and the half is dropped. The record is updated although the chart is
    // read-only.
    EXPECT_EQ(cloth.meshSize, 42);
    EXPECT_EQ(cloth.printOptions, 0);
}

// An allocation refused at each step of the command in turn, up to the first
// refusal that keeps the preview from being made: the command is enabled again,
// for another try.
TEST_F(PreviewCommandTest, APreviewThatCannotBeMadeLeavesTheCommandEnabled) {
    Enter(kEditable);
    int refused = 0;
    // Each round lets n allocations through and refuses the next. Some refusals still leave a
    // preview, so the first preview does not end the loop.
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 100000);
        YAlloc_FailAfter(n);
        Run(109);
        // Still pending means the command finished without reaching the refused allocation, so a
        // larger n would add nothing. It is read before the next line switches the fault off.
        const bool unused = YAlloc_FaultPending();
        YAlloc_FailAfter(-1);
        YPreviewQXE* preview = Win().previewHolder.Get();
        if (preview) {
            preview->BackButton().Notify(YButton::kCodeClicked);
            Pump();
        }
        EXPECT_TRUE(PreviewEnabled());
        EXPECT_TRUE(Win().IsVisible());
        refused += preview ? 0 : 1;
        // Otherwise the loop ends with the first preview made after a round that had none.
        if (unused || (refused > 0 && preview)) break;
    }
    EXPECT_GT(refused, 0);
}

// A new chart's paper code names a paper the printer does not list: its first
// preview starts on the printer's default paper, A4 here, not on the list's
// first, in both languages.
TEST_F(PreviewCommandTest, ANewChartsFirstPreviewStartsOnThePrintersDefaultPaper) {
    // Sizes are in hundredths of a millimetre: A4 is 21000 x 29700. Letter stands first in the
    // list and A4 is the default, so the two possible starting papers differ.
    yplat::headless::FakePrinter office;
    office.name = "Office";
    office.isDefault = true;
    yplat::PaperInfo letter, a4;
    letter.id = DMPAPER_LETTER, letter.name = u"Letter", letter.width = 21590,
    letter.length = 27940;
    a4.id = DMPAPER_A4, a4.name = u"A4", a4.width = 21000, a4.length = 29700;
    office.papers = {letter, a4};
    office.defaultPaper = DMPAPER_A4;
    yplat::headless::SetSystemPrinters({office});
    const int before = YGetUILanguage();
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        // The dialog is accepted unchanged, which gives the chart the paper code of the current
        // language.
        Run(101, {OnDialog<YDlg_NewImage>(nullptr)});
        ASSERT_TRUE(Win().hasChart);
        const int code = Win().stitch.chartInfo.cloth.paperCode;
        EXPECT_EQ(code, language == kUILanguageJapanese ? 576 : 256);
        Run(109);
        YPreviewQXE* preview = Win().previewHolder.Get();
        ASSERT_NE(preview, nullptr);
        EXPECT_STREQ(preview->PaperList().GetCaption().CStr(), "A4");
        EXPECT_EQ(preview->GetPaperCode(), YStitch_ClothInfo::kPaperA4);
        preview->BackButton().Notify(YButton::kCodeClicked);
        Pump();
        // Closing replaces the 256 or 576 seen above with the A4 code. The next round makes a new
        // chart and so starts from an unlisted code again.
        EXPECT_EQ(Win().stitch.chartInfo.cloth.paperCode, YStitch_ClothInfo::kPaperA4)
            << "the paper shown is kept";
    }
    YSetUILanguage(before);
}

// A print that names no page, one the spooler refuses and a PDF that cannot be
// written each say so under the preview and leave the chart as it was.
TEST_F(PreviewCommandTest, AFailedPrintSaysWhyAndLeavesTheChart) {
    yplat::headless::FakePrinter office;
    office.name = "Office";
    office.isDefault = true;
    // An empty range leaves the page choice alone, and a null pdf queues no file. The expected
    // text is only the start of the message.
    const struct {
        const char* name;
        bool queue;
        const char* range;
        const char* pdf;
        const char* said;
    } cases[] = {
        {"no page", false, "99", nullptr, "No page to print in \"99\""},
        {"no server", true, "", nullptr, "Printing on \"Office\" failed: the CUPS server"},
        {"no folder", false, "", "no-such-folder/out.pdf", "Printing on \"Save as PDF\" failed."},
    };
    Enter(kEditable);
    const Snapshot before = Take();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no printer listed, the preview prints to "Save as PDF".
        yplat::headless::SetSystemPrinters(c.queue ? std::vector{office}
                                                   : std::vector<yplat::headless::FakePrinter>{});
        Run(109);
        YPreviewQXE* preview = Win().previewHolder.Get();
        ASSERT_NE(preview, nullptr);
        if (*c.range) {
            // The button's own mark and its group's choice are both set, and the range text goes
            // with this choice.
            preview->PagesRadio(2).SetCheck(true, false);
            preview->PagesRadio(2).Group()->SelectButton(&preview->PagesRadio(2));
            preview->PageRange().SetCaption(Str(c.range));
        }
        // Queued before Print, which asks for the file.
        if (c.pdf) yplat::headless::PushFileDialogChoice(Path(c.pdf).string());
        preview->Print();
        // Drops an answer that Print did not use, so the next case cannot pick it up.
        yplat::headless::ClearFileDialogAnswers();
        // Copied out here because the message goes with the preview when it closes.
        const std::string said = preview->StatusBar().Message().CStr();
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        preview->BackButton().Notify(YButton::kCodeClicked);
        Pump();
        // Snapshot holds no cloth record, so the mesh and paper written back on closing are not
        // compared.
        EXPECT_TRUE(Take() == before);
    }
}

TEST_F(PreviewCommandTest, EveryChartButNoChartIsPreviewed) {
    // kNoChart has to be first, since Enter does not close a chart for it.
    for (State state : {kNoChart, kLocked, kReadOnly, kEditable}) {
        SCOPED_TRACE(state);
        Enter(state);
        // The preview is not a dialog the desk answers, so no window is seen even when one opens.
        EXPECT_TRUE(Run(109).empty());
        YPreviewQXE* preview = Win().previewHolder.Get();
        EXPECT_EQ(preview != nullptr, state != kNoChart);
        if (!preview) continue;
        preview->BackButton().Notify(YButton::kCodeClicked);
        Pump();
    }
}

} // namespace
} // namespace commandtest
