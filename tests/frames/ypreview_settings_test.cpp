// The preview's "[Print]" settings read back at the next opening, its margins
// and their unit, and the paper codes over a printer with a custom medium.
#include "ypreview_fixture.h"

#include "foundation/ycharset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using previewtest::PreviewTest;
using previewtest::Text;
namespace hl = yplat::headless;

// Helpers for a round trip through "[Print]": a test changes something, Reopen closes the preview
// so that it saves and opens another over the same frame, and the test then looks at what the new
// one read back.
class PreviewSettings : public PreviewTest {
protected:
    // Closes the preview through Back, which saves its settings.
    void Close(YPreview* preview) {
        // The sender handed over is a radio button while the id is kBackId, so the tests count on
        // the id alone to choose the action.
        YWin0_SendCommand(preview, YButton::kCodeClicked, &preview->PagesRadio(0),
                          YPreview::kBackId);
        // The click's messages are handled before CloseForm, so that the saving and the return to
        // the owner are done by then.
        Pump();
        CloseForm();
    }
    // A new preview over the same frame.
    YPreview* Again() {
        // The frame must exist already: a test that does not begin with OpenPreview sets frame_
        // itself. A null preview is handed on for the caller to report.
        YPreview* preview = MakePreview(frame_);
        if (preview) preview->Open();
        Pump();
        return preview;
    }
    // Callers put the result in place of their own pointer, because the preview passed in is
    // closed by the time this returns.
    YPreview* Reopen(YPreview* preview) {
        Close(preview);
        return Again();
    }
    static double Margin(YPreview* p, int side) { return p->job.margins[side]; }
    // Changes the edit's text and nothing else; job.margins follows when the test calls
    // ApplyMargins or sends the edit's Enter command.
    static void Type(YPreview* p, int side, const char* text) {
        p->MarginEdit(side).SetCaption(Text(text));
    }
};

// Covers both ends of the valid range's rule: a stored list position is selected again with its
// scale, and one past the end falls back to the first.
TEST_F(PreviewSettings, ViewModeNineIsSelectedAgain) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->ZoomList().SetCurSel(9, false); // 125%
    // Setting the selection does not change the scale here; UpdateZoom carries the selected item
    // into job.scale.
    preview->UpdateZoom(false);
    preview->SaveSettings();
    EXPECT_EQ(Setting("ViewMode"), "9");
    preview = Reopen(preview);
    EXPECT_EQ(Selected(preview->ZoomList()), 9);
    EXPECT_EQ(preview->job.scale, 125);
    Close(preview);
    // The value is put in after Close, since closing saves the preview's own ViewMode and would
    // overwrite it.
    PutSetting("ViewMode", "15");
    preview = Again();
    // The list has 14 items, so 15 names none of them and item 1 is taken.
    EXPECT_EQ(Selected(preview->ZoomList()), 1);
}

// Two keys describe the paper. PaperId is the paper's own number and wins when this printer has
// it; PaperSize is a position in the list, counted from 1, and is tried next. If neither names a
// paper, the interface language decides.
TEST_F(PreviewSettings, PaperIdNamesThePaperAndOldPaperSizeValuesStillWork) {
    hl::SetSystemPrinters({previewtest::OfficePrinter()});
    struct Case {
        const char* name;
        const char* paperId; // null: missing
        // A position in the printer's list, not a paper number; null stands for missing here too.
        const char* paperSize;
        const char* expected;
    };
    // The Office printer lists A4, Letter and the custom medium 257, in that order. In the first
    // case both keys are "1": as a number that is Letter, as a position it would be A4, and Letter
    // must win. In the fourth, "9" is past the three positions and must not be taken for A4's
    // number.
    const Case cases[] = {
        {"PaperId of this printer", "1", "1", "Letter"},
        {"PaperId of another printer: PaperSize", "70", "3", "Custom 100x150mm"},
        {"old PaperSize alone", nullptr, "1", "A4"},
        {"old PaperSize outside the list: Letter by language", nullptr, "9", "Letter"},
        {"nothing: Letter by language", nullptr, nullptr, "Letter"},
        {"PaperId of the custom medium", "257", "1", "Custom 100x150mm"},
    };
    frame_ = FrameAt({100, 100, 899, 699});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            YIniFile ini;
            ini.OpenAppIni();
            // Both keys are written in each round, a null as empty text, because the Close of the
            // round before has saved its own paper under them.
            ini.SetValue("[Print]", "PaperId", Text(c.paperId ? c.paperId : ""));
            ini.SetValue("[Print]", "PaperSize", Text(c.paperSize ? c.paperSize : ""));
            ini.Save();
        }
        YPreview* preview = Again();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(Caption(preview->PaperList()), c.expected);
        Close(preview);
    }
    // Saving keeps writing the list position and adds the paper number.
    YPreview* preview = Again();
    // Selects by the paper number kept as the item's data. 257 is the third item, which is why the
    // two keys are saved with different values, 3 and 257.
    preview->PaperList().SelectByData(Text("257"));
    preview->SaveSettings();
    EXPECT_EQ(Setting("PaperSize"), "3");
    EXPECT_EQ(Setting("PaperId"), "257");
}

// The language decides the defaults for what is not stored: no margin or unit is put in the
// settings here, so millimetres and the margins 15 and 20 come from the Japanese interface.
TEST_F(PreviewSettings, AJapaneseInterfaceDefaultsToA4AndMillimetres) {
    YSetUILanguage(kUILanguageJapanese);
    hl::SetSystemPrinters({previewtest::OfficePrinter()});
    PutSetting("PaperSize", "2"); // written by a printer whose second paper was A4
    // Position 2 on the Office printer is Letter and number 9 is A4, so the two keys disagree on
    // purpose and show which one is used.
    PutSetting("PaperId", "9");
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(Selected(preview->PaperList()), 1) << "A4 by its number, not position 2";
    EXPECT_TRUE(preview->UnitMm().IsChecked());
    EXPECT_EQ(Margin(preview, YPrintJob::kMarginLeft), 15);
    EXPECT_EQ(Margin(preview, YPrintJob::kMarginBottom), 20);
    // The title is the owner's caption, a colon and the preview's name. The frame has no caption
    // in this test, so the expected text begins with the colon.
    YStr title, expected;
    preview->GetText(title);
    expected.SetWide(u": 印刷プレビュー", kCharsetSJIS);
    // Both titles are turned into UTF-16 and compared by content, with the lengths that SetWide
    // returns, so the result does not depend on the character set each string is held in.
    YMem a, b;
    const int na = a.SetWide(title), nb = b.SetWide(expected);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(a.Data()), na),
              std::u16string(reinterpret_cast<const char16_t*>(b.Data()), nb));
    expected.SetWide(u"戻る", kCharsetSJIS);
    EXPECT_TRUE(YStr::Equals(preview->BackButton().GetCaption(), expected));
    // The interface language is shared by the whole process, so it is set back for the tests that
    // run after this one.
    YSetUILanguage(kUILanguageEnglish);
}

// One typed number goes two ways: the layout gets whole millimetres, 12.7 becoming 12 and not 13,
// while the settings and the edit keep the fraction, written with two decimals as "12.70".
TEST_F(PreviewSettings, MarginsAreTruncatedToMillimetresAndStoredAsTyped) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // An English interface starts with inches, so the unit is switched first. Both buttons are set
    // by hand, since these calls change their state without a click.
    preview->UnitMm().SetCheck(true, false);
    preview->UnitInch().SetCheck(false, false);
    for (int side = 0; side < 4; ++side)
        Type(preview, side, "12.7");
    preview->ApplyMargins(true);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(Margin(preview, side), 12);
    EXPECT_EQ(Setting("PrintMarginX1"), "12.70");
    EXPECT_EQ(Setting("PrintMarginUnit"), "mm");
    // The new preview reads "12.70" and truncates again. A second round trip must give the same
    // 12, with the fraction still in the edit.
    preview = Reopen(preview);
    EXPECT_TRUE(preview->UnitMm().IsChecked());
    EXPECT_EQ(Margin(preview, YPrintJob::kMarginTop), 12);
    EXPECT_EQ(Caption(preview->MarginEdit(YPrintJob::kMarginTop)), "12.70");
}

// The unit button does not convert the typed numbers but gives them another meaning: 10 stays "10"
// and grows from 10 mm to 10 x 25.4 = 254 mm.
TEST_F(PreviewSettings, ChoosingInchReReadsTheNumbers) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->UnitMm().SetCheck(true, false);
    preview->UnitInch().SetCheck(false, false);
    for (int side = 0; side < 4; ++side)
        Type(preview, side, "10");
    preview->ApplyMargins(true);
    EXPECT_EQ(Margin(preview, YPrintJob::kMarginLeft), 10);
    // A click on "inch" re-reads the same numbers in inches.
    preview->UnitInch().SetCheck(true, false);
    preview->UnitMm().SetCheck(false, false);
    YWin0_SendCommand(preview, YButton::kCodeClicked, &preview->UnitInch(), YPreview::kUnitInchId);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(Margin(preview, side), 254);
    EXPECT_EQ(Setting("PrintMarginUnit"), "inch");
    // The number and its unit are stored apart, so the number is still "10" and only
    // PrintMarginUnit tells 10 mm from 10 inches.
    EXPECT_EQ(Setting("PrintMarginY2"), "10");
    // Left and right margins of 254 mm add up to 508 mm, more than twice the width of a Letter
    // page. The rectangle has to shrink to nothing instead of turning inside out with x1 past x2.
    const YDRect drawable = preview->job.DrawableRect();
    EXPECT_LE(drawable.x1, drawable.x2) << "margins wider than the paper leave it empty";
    EXPECT_LE(drawable.y1, drawable.y2);
    preview = Reopen(preview);
    EXPECT_TRUE(preview->UnitInch().IsChecked());
    EXPECT_EQ(Margin(preview, YPrintJob::kMarginRight), 254);
}

// A refused number must leave no trace in any of three places: the margin in the job, the stored
// setting and the text of the edit.
TEST_F(PreviewSettings, NegativeAndNonFiniteMarginsAreRefused) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Both values are taken before the first bad text, and each round compares with them, so a
    // change made by one text would show in the later rounds as well.
    const double before = Margin(preview, YPrintJob::kMarginTop);
    const std::string stored = Setting("PrintMarginY1");
    // "inf" and "nan" are accepted by the standard number parsers, and "1e400" is too large for a
    // double. A check for a minus sign alone would let all three through.
    for (const char* text : {"-5", "inf", "nan", "1e400"}) {
        SCOPED_TRACE(text);
        Type(preview, YPrintJob::kMarginTop, text);
        // Enter in the edit is the way a user confirms a margin, so the refusal is tested through
        // the command and not through ApplyMargins.
        YWin0_SendCommand(preview, YSEdit::kCodeEnter, &preview->MarginEdit(YPrintJob::kMarginTop),
                          YPreview::kMarginTopId);
        EXPECT_EQ(Margin(preview, YPrintJob::kMarginTop), before);
        EXPECT_EQ(Setting("PrintMarginY1"), stored);
        EXPECT_EQ(Caption(preview->MarginEdit(YPrintJob::kMarginTop)), "1") << "put back";
    }
}

// Zero is the one stored value here that unticks the box. Text that is no number, such as "yes",
// leaves it ticked, as does a missing value.
TEST_F(PreviewSettings, ColourIsTickedUnlessStoredAsZero) {
    PutSetting("Color", "0");
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->ColorBox().IsChecked());
    // The box and the printer's colour mode must agree: 'M' when it is clear, 'C' when it is
    // ticked.
    EXPECT_EQ(preview->Printer().GetColorModeText(), 'M');
    preview->ColorBox().SetCheck(true, false);
    YWin0_SendCommand(preview, YButton::kCodeClicked, &preview->ColorBox(), YPreview::kColorId);
    EXPECT_EQ(preview->Printer().GetColorModeText(), 'C');
    EXPECT_EQ(Setting("Color"), "1");
    Close(preview);
    // Put in after Close for the same reason as any stored value here: Back would save "1" over
    // it.
    PutSetting("Color", "yes");
    preview = Again();
    EXPECT_TRUE(preview->ColorBox().IsChecked());
}

// A paper code is the paper's number times 16 plus the orientation: 0 portrait, 1 landscape, 2 the
// printer's own setting. So 0x91 is 9 x 16 + 1, A4 in landscape.
TEST_F(PreviewSettings, PaperCodesNameThePaperAndTheOrientation) {
    hl::SetSystemPrinters({previewtest::OfficePrinter()});
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->Printer().PrinterName().EqualsAnsi("Office"));
    struct Case {
        int code;
        const char* paper;
        const char* orientation;
        // Differs from the code that was set when the printer lacks the paper, because what is
        // read back describes the paper really selected.
        int codeBack;
        short devModePaper;
    };
    // The custom medium gives 257 x 16 + 1 = 4113, so a code does not fit in a byte. In the last
    // case 70 x 16 asks for A6; the first paper, A4, is taken and the code read back is 9 x 16 =
    // 0x90.
    const Case cases[] = {
        {0x91, "A4", "Landscape", 0x91, DMPAPER_A4},
        {0x12, "Letter", "Printer Setting", 0x12, DMPAPER_LETTER},
        {0x10, "Letter", "Portrait", 0x10, DMPAPER_LETTER},
        {257 * 16 + 1, "Custom 100x150mm", "Landscape", 257 * 16 + 1, 257},
        {70 * 16, "A4", "Portrait", 0x90, DMPAPER_A4}, // A6 is not there: the first paper
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        preview->SetPaperCode(c.code);
        EXPECT_EQ(Caption(preview->PaperList()), c.paper);
        EXPECT_EQ(Caption(preview->OrientationList()), c.orientation);
        EXPECT_EQ(preview->GetPaperCode(), c.codeBack);
        // The DEVMODE is what the printer works from, so it must hold the same paper as the list,
        // the custom number 257 included.
        EXPECT_EQ(preview->Printer().DevMode()->dmPaperSize, c.devModePaper);
    }
    preview->SetPaperCode(0x91);
    EXPECT_GT(preview->job.PaperSizeMM().width, preview->job.PaperSizeMM().height)
        << "landscape reaches the printer";
    // The result is a list position counted from 1. A paper the printer does not have gives 1, the
    // first, and no error value.
    EXPECT_EQ(preview->FindPaper(DMPAPER_LETTER), 2);
    EXPECT_EQ(preview->FindPaper(DMPAPER_A6), 1);
}

TEST_F(PreviewSettings, ChoosingAnotherPrinterRefillsThePapers) {
    // The argument makes Office a printer that is not the default, so the preview opens on "Save
    // as PDF" and there is a change of printer to test.
    hl::SetSystemPrinters({previewtest::OfficePrinter(false)});
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Printer().PrinterName().EqualsAnsi("Save as PDF"));
    const int pdfPapers = preview->PaperList().ListBox().Count();
    // More than three papers before the change means that the three counted afterwards can come
    // only from a refilled list.
    EXPECT_GT(pdfPapers, 3);
    ASSERT_GT(preview->PrinterList().ListBox().SelectByData(Text("Office")), 0);
    // Selecting in the list box alone is not yet a choice; TakeSelection makes the combo box
    // accept it and tell the preview.
    preview->PrinterList().TakeSelection(true);
    Pump();
    EXPECT_TRUE(preview->Printer().PrinterName().EqualsAnsi("Office"));
    EXPECT_EQ(preview->PaperList().ListBox().Count(), 3);
    const std::string detail = Detail(preview);
    EXPECT_NE(detail.find("Paper Size (W x H) = 215.9  mm x 279.4  mm"), std::string::npos)
        << detail;
}

// Margins smaller than the printer's unprintable ones stay as typed, in the
// edits and the settings, while the page is laid out inside what it prints.
TEST_F(PreviewSettings, TypedMarginsStayWhileThePageKeepsToThePrintableArea) {
    hl::SetSystemPrinters({printtest::OfficeA4(true)});
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->UnitMm().SetCheck(true, false);
    preview->UnitInch().SetCheck(false, false);
    // Chosen against the printer's own 5, 10, 7 and 12: two margins below its limit, one above and
    // one equal to it.
    const char* typed[4] = {"0", "3", "20", "12"}; // left, top, right, bottom
    for (int side = 0; side < 4; ++side)
        Type(preview, side, typed[side]);
    preview->ApplyMargins(true);
    // Each side is the larger of the typed margin and the printer's: 5 over 0, 10 over 3, 20 over
    // 7, and 12 for both.
    const double laidOut[4] = {5, 10, 20, 12}; // the printer's are 5, 10, 7 and 12
    const YDSize paper = preview->job.PaperSizeMM();
    const YDRect drawable = preview->job.DrawableRect();
    // The drawable area is given by its corners, so the right and bottom margins are what is left
    // between them and the paper's edge.
    const double sides[4] = {drawable.x1, drawable.y1, paper.width - drawable.x2,
                             paper.height - drawable.y2};
    // Indexed by side like job.margins: X1 is left, Y1 top, X2 right and Y2 bottom.
    static constexpr const char* kKeys[] = {"PrintMarginX1", "PrintMarginY1", "PrintMarginX2",
                                            "PrintMarginY2"};
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        EXPECT_NEAR(sides[side], laidOut[side], 0.05);
        // The job keeps the typed value and the printer's limit is applied when the area is
        // computed, so a printer with smaller margins can still use what was typed.
        EXPECT_EQ(Margin(preview, side), std::stod(typed[side]));
        EXPECT_EQ(Setting(kKeys[side]), typed[side]) << "saved as typed";
    }
    preview = Reopen(preview);
    EXPECT_EQ(Caption(preview->MarginEdit(YPrintJob::kMarginLeft)), "0");
    EXPECT_EQ(Caption(preview->MarginEdit(YPrintJob::kMarginTop)), "3");
}

struct EdgeCase {
    const char* name;
    yplat::PaperInfo paper;
    short orientation;
    const char* margin; // as every side shows it
};

// Printer Detail shows the four unprintable margins, equal on the printer, as
// one and the same number: rounded, never one truncated below the others.
TEST_F(PreviewSettings, TheFourEqualUnprintableMarginsShowTheSameNumber) {
    // Sizes and margins are in hundredths of a millimetre, so 635 is 6.35 mm, a quarter inch, and
    // 423 is 4.23 mm, 12 points rounded.
    const auto edged = [](yplat::PaperInfo paper, int margin) {
        paper.left = paper.top = paper.right = paper.bottom = margin;
        return paper;
    };
    const EdgeCase cases[] = {
        {"Letter, a quarter inch",
         edged(previewtest::Paper(DMPAPER_LETTER, u"Letter", 21590, 27940), 635), DMORIENT_PORTRAIT,
         "6.35"},
        {"Letter landscape, a quarter inch",
         edged(previewtest::Paper(DMPAPER_LETTER, u"Letter", 21590, 27940), 635),
         DMORIENT_LANDSCAPE, "6.35"},
        {"A4, 12 points", edged(previewtest::Paper(DMPAPER_A4, u"A4", 21000, 29700), 423),
         DMORIENT_PORTRAIT, "4.23"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        hl::FakePrinter edge;
        edge.name = "Edge";
        edge.isDefault = true;
        // With a single paper on a default printer the preview has nothing else to open on, so the
        // margins shown are those of the case.
        edge.papers = {c.paper};
        hl::SetSystemPrinters({edge});
        YPreview* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->Printer().PrinterName().EqualsAnsi("Edge"));
        // The new preview starts in portrait; landscape is chosen as a user would, through the
        // list. Turning the page swaps the sides, and four equal margins must stay equal.
        if (c.orientation == DMORIENT_LANDSCAPE) {
            ASSERT_GT(preview->OrientationList().ListBox().SelectByData(Text("L")), 0);
            preview->OrientationList().TakeSelection(true);
            Pump();
        }
        const std::string detail = Detail(preview);
        // The searched text runs from the space before the side's name to the end of the line, as
        // in " Left: 6.35 mm", so a longer or truncated number does not match.
        for (const char* side : {"Left", "Top", "Right", "Bottom"})
            EXPECT_NE(detail.find(std::string(" ") + side + ": " + c.margin + " mm\n"),
                      std::string::npos)
                << side << "\n"
                << detail;
        Close(preview);
        CloseForm();
    }
}

} // namespace
