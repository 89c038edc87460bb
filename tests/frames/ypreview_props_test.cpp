// The printer-properties dialog behind the preview's Setup button: the choices
// made in it reach the printer's DEVMODE and the printed PDF, and Cancel
// changes nothing. The preview prints to "Save as PDF" through the save dialog.
#include "ypreview_fixture.h"

#include "window/ywinapp.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using previewtest::PreviewTest;
using previewtest::Text;
namespace hl = yplat::headless;

// What the timer does in the open dialog.
struct Choice {
    // These strings are row keys handed to SelectByData, not the texts on screen: "1", "9" and
    // "11" choose Letter, A4 and A5, and orientation "2" is landscape. A null field leaves that
    // control as the dialog opened it.
    const char* paper = nullptr; // paper number as text; null keeps it
    const char* orientation = nullptr;
    const char* colour = nullptr;
    const char* copies = nullptr;
    bool ok = true;
};

// Carries orders and findings between a test and the timer callback, which has no parameter for a
// context pointer. `choice` goes in; the other fields come back, and `shown` stays false if the
// callback found no dialog, so tests assert it before they trust the rest.
struct DialogScript {
    Choice choice;
    bool shown = false;
    std::string paperShown;
    std::string orientationShown;
    std::string colourShown;
    std::string copiesShown;
    std::u16string title;
    YRect rect{};
};
// Shared with Act, so one dialog run at a time; RunSetup resets it before arming the timer.
DialogScript script;

// Tries the active window first, then walks the registry of windows, so the dialog is found even
// while another window is the active one. Null means that no properties dialog exists, which the
// tests also use to prove that it has gone.
YPrinterProps* OpenDialog() {
    if (auto* dialog = dynamic_cast<YPrinterProps*>(YWin0::FromHandle(GetActiveWindow())))
        return dialog;
    for (YListNode* n = YWinApp_Registry()->windows.GetHead(); n; n = n->next)
        if (auto* dialog = dynamic_cast<YPrinterProps*>(static_cast<YWin0*>(n->item)))
            return dialog;
    return nullptr;
}

void CALLBACK Act(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // A timer set by SetTimer repeats until it is killed, so it is stopped before anything else;
    // otherwise it could act a second time, or in the dialog of a later run.
    KillTimer(hwnd, id);
    YPrinterProps* dialog = OpenDialog();
    if (!dialog) return;
    script.shown = true;
    script.rect = dialog->GetWindowRect();
    char16_t title[128] = {};
    GetWindowTextW(dialog->Handle(), title, 128);
    script.title = title;
    // The captions are read before any choice is applied, so they record what the dialog opened
    // with and not what the script put there.
    script.paperShown = dialog->PaperList().GetCaption().CStr();
    script.orientationShown = dialog->OrientationList().GetCaption().CStr();
    script.colourShown = dialog->ColorList().GetCaption().CStr();
    script.copiesShown = dialog->Copies().GetCaption().CStr();
    const Choice& c = script.choice;
    if (c.paper) dialog->PaperList().SelectByData(Text(c.paper));
    if (c.orientation) dialog->OrientationList().SelectByData(Text(c.orientation));
    if (c.colour) dialog->ColorList().SelectByData(Text(c.colour));
    if (c.copies) dialog->Copies().SetCaption(Text(c.copies));
    // The answer is sent as the button's click command, with no mouse or key involved; it comes
    // last because it ends the dialog that the lines above still use.
    YButton& button = c.ok ? dialog->OkButton() : dialog->CancelButton();
    YWin0_SendCommand(dialog, YButton::kCodeClicked, &button, button.Id());
}

// Runs the preview with the properties dialog installed as the printer prompt. RunSetup drives
// that dialog by timer, and PrintAll then shows what the accepted choices do to a real PDF.
class PreviewProps : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        // Installing hands back the hook that was there before. TearDown puts it back, also after
        // a test that has cleared the hook itself, so the dialog doesn't stay installed for tests
        // outside this fixture.
        oldHook_ = YPrinterProps_Install();
        script = {};
    }
    void TearDown() override {
        yplat::SetPrinterPromptHook(oldHook_);
        PreviewTest::TearDown();
    }
    // Clicks Setup with the timer armed to act in the dialog.
    void RunSetup(YPreview* preview, const Choice& choice) {
        // Clears the findings of the run before; a leftover `shown` would let a test pass although
        // its own dialog did not come up.
        script = {};
        script.choice = choice;
        // Armed before the Setup command, so that the callback can fire from the message loop that
        // runs while the dialog is up. Once the dialog waits for an answer, the test body can't
        // give one.
        SetTimer(nullptr, 1, 50, Act);
        YWin0_SendCommand(preview, YButton::kCodeClicked, &preview->PagesRadio(0),
                          YPreview::kSetupId);
        Pump();
    }
    // Prints every page into a PDF of the test's folder.
    std::string PrintAll(YPreview* preview, const std::string& name) {
        const std::string pdf = PdfPath(name);
        // The path is queued before Print so that the scripted save dialog has an answer ready
        // when the job asks for its file.
        hl::PushFileDialogChoice(pdf);
        preview->Print();
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        return pdf;
    }

    yplat::PrinterPromptHook oldHook_ = nullptr;
};

// With no hook to show a dialog, ShowProperties must report a cancel and leave the DEVMODE alone.
// The structure is copied first because DevMode() gives a pointer to the printer's own, and
// comparing that with itself would prove nothing.
TEST_F(PreviewProps, WithoutTheHookSetupChangesNothing) {
    yplat::SetPrinterPromptHook(nullptr);
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const DEVMODEW before = *preview->Printer().DevMode();
    EXPECT_FALSE(preview->Printer().ShowProperties()) << "IDCANCEL without a dialog";
    EXPECT_EQ(std::memcmp(&before, preview->Printer().DevMode(), sizeof before), 0);
}

// The dialog comes up centred over the preview, wherever the preview was moved.
TEST_F(PreviewProps, TheDialogOpensCentredOverThePreview) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Two positions, so that a dialog placed at a fixed spot on the screen could match at most one
    // of them.
    for (const YPoint at : {YPoint{0, 0}, YPoint{430, 170}}) {
        preview->Move(at.x, at.y);
        Choice cancel;
        cancel.ok = false;
        RunSetup(preview, cancel);
        ASSERT_TRUE(script.shown);
        const YRect p = preview->GetWindowRect(), d = script.rect;
        // Centred means equal gaps on both sides. One pixel is allowed because an odd remainder
        // can't be halved: 101 spare pixels split into 50 and 51.
        EXPECT_NEAR(d.left - p.left, p.right - d.right, 1) << at.x;
        EXPECT_NEAR(d.top - p.top, p.bottom - d.bottom, 1) << at.y;
    }
}

// The title names the printer as the printer list does: the built-in PDF
// printer in the interface's language.
TEST_F(PreviewProps, TheTitleNamesThePdfPrinterInTheInterfacesLanguage) {
    struct Case {
        int language;
        const char16_t* title;
    };
    for (const Case& c : {Case{kUILanguageEnglish, u"Printer Properties: Save as PDF"},
                          Case{kUILanguageJapanese, u"プリンターのプロパティ: PDFとして保存"}}) {
        SCOPED_TRACE(c.language);
        // Set before the preview is opened, and a new preview is made for each language, so both
        // preview and dialog are built in the language under test. The fixture's TearDown resets
        // the language.
        YSetUILanguage(c.language);
        YPreview* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        Choice cancel;
        cancel.ok = false;
        RunSetup(preview, cancel);
        ASSERT_TRUE(script.shown);
        EXPECT_EQ(script.title, c.title);
        CloseForm();
        Pump();
    }
}

TEST_F(PreviewProps, TheDialogShowsTheDevModeAndCancelKeepsIt) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // The code holds the paper number times 16, with the lowest bit set for landscape: 0x91 is
    // 145, which is 9 * 16 + 1, so paper 9 (A4) turned. 0x90 would be A4 portrait.
    preview->SetPaperCode(0x91); // A4 landscape
    const DEVMODEW before = *preview->Printer().DevMode();
    Choice cancel;
    // Each scripted value differs from what the dialog shows (Letter against A4, portrait against
    // landscape, monochrome against colour, 5 copies against 1), so any one of them leaking
    // through Cancel would alter the DEVMODE compared below.
    cancel.paper = "1";
    cancel.orientation = "1";
    cancel.colour = "1";
    cancel.copies = "5";
    cancel.ok = false;
    RunSetup(preview, cancel);
    ASSERT_TRUE(script.shown);
    EXPECT_EQ(script.paperShown, "A4");
    EXPECT_EQ(script.orientationShown, "Landscape");
    EXPECT_EQ(script.colourShown, "Color");
    EXPECT_EQ(script.copiesShown, "1");
    EXPECT_EQ(std::memcmp(&before, preview->Printer().DevMode(), sizeof before), 0);
    EXPECT_EQ(preview->GetPaperCode(), 0x91);
    EXPECT_EQ(OpenDialog(), nullptr) << "the dialog is gone";
    // The preview must take input again after the dialog has closed.
    EXPECT_TRUE(preview->IsEnabled());
}

// One round through the dialog: what is chosen, then what the DEVMODE, the preview's lists and the
// PDF must show. widthMm and heightMm are those of the page as printed, so landscape has the
// longer side as its width.
struct PropsCase {
    const char* name;
    Choice choice;
    short paper, orientation, colour, copies;
    double widthMm, heightMm;
    const char* paperShown;
    const char* orientationShown;
};

TEST_F(PreviewProps, ChoicesReachTheDevModeTheListsAndThePdf) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    // The strings in each choice are paper, orientation, colour and copies, in that order. The
    // last case types 5000 copies and expects 999, the most that the DEVMODE is given.
    const PropsCase cases[] = {
        {"Letter landscape",
         {"1", "2", "2", "1", true},
         DMPAPER_LETTER,
         DMORIENT_LANDSCAPE,
         DMCOLOR_COLOR,
         1,
         279.4,
         215.9,
         "Letter",
         "Landscape"},
        {"A4 portrait monochrome",
         {"9", "1", "1", "3", true},
         DMPAPER_A4,
         DMORIENT_PORTRAIT,
         DMCOLOR_MONOCHROME,
         3,
         210,
         297,
         "A4",
         "Portrait"},
        {"A5 landscape, copies past the limit",
         {"11", "2", "2", "5000", true},
         DMPAPER_A5,
         DMORIENT_LANDSCAPE,
         DMCOLOR_COLOR,
         999,
         210,
         148,
         "A5",
         "Landscape"},
    };
    // One preview serves all the cases, so each starts from the settings the case before it left,
    // and a choice that failed to apply would show up as the previous case's value.
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    int n = 0;
    for (const PropsCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunSetup(preview, c.choice);
        ASSERT_TRUE(script.shown);
        const DEVMODEW* dm = preview->Printer().DevMode();
        EXPECT_EQ(dm->dmPaperSize, c.paper);
        EXPECT_EQ(dm->dmOrientation, c.orientation);
        EXPECT_EQ(dm->dmColor, c.colour);
        EXPECT_EQ(dm->dmCopies, c.copies);
        EXPECT_EQ(Caption(preview->PaperList()), c.paperShown);
        EXPECT_EQ(Caption(preview->OrientationList()), c.orientationShown);
        EXPECT_EQ(preview->ColorBox().IsChecked(), c.colour == DMCOLOR_COLOR);
        const std::string pdf = PrintAll(preview, "props-" + std::to_string(++n) + ".pdf");
        // The body has three pages, and the file holds three whatever the copies: the second case
        // asks for 3 copies and the third ends at 999, yet neither multiplies the pages.
        EXPECT_EQ(printtest::PageCount(pdf), 3);
        double w = 0, h = 0;
        for (const std::string& line : printtest::Lines(printtest::Output("pdfinfo '" + pdf + "'")))
            std::sscanf(line.c_str(), "Page size: %lf x %lf", &w, &h);
        // Millimetres to points at 72 to the inch: Letter landscape is 279.4 * 72 / 25.4 = 792
        // wide and 215.9 * 72 / 25.4 = 612 high.
        EXPECT_NEAR(w, c.widthMm * 72 / 25.4, 0.5);
        EXPECT_NEAR(h, c.heightMm * 72 / 25.4, 0.5);
        const printtest::PageImage page(pdf, 2, 72);
        ASSERT_TRUE(page.Loaded());
        // The middle of the body's red square, which spans 30 to 70 mm across and 40 to 80 mm
        // down.
        const COLORREF square = page.At(50, 60);
        if (c.colour == DMCOLOR_MONOCHROME) {
            EXPECT_EQ(GetRValue(square), GetGValue(square)) << "grey pages";
            EXPECT_EQ(GetGValue(square), GetBValue(square));
            // White paper also has three equal channels, so the upper limit proves that the square
            // was really drawn. In the colour branch the low green value does the same.
            EXPECT_LT(GetRValue(square), 200);
        } else {
            EXPECT_GT(GetRValue(square), 200);
            EXPECT_LT(GetGValue(square), 60);
        }
    }
    // What stays stored is the last case's choice, A5 in colour, and not the monochrome of the
    // case before it.
    EXPECT_EQ(Setting("Color"), "1");
    EXPECT_EQ(Setting("PaperId"), "11");
}

// "Office" lists a Monarch envelope first and names A4 its default paper.
hl::FakePrinter EnvelopeFirstPrinter() {
    constexpr WORD kMonarch = 37;
    hl::FakePrinter office;
    office.name = "Office";
    office.isDefault = true;
    office.papers = {previewtest::Paper(kMonarch, u"Envelope Monarch", 9843, 19050),
                     previewtest::Paper(DMPAPER_A4, u"A4", 21000, 29700),
                     previewtest::Paper(DMPAPER_LETTER, u"Letter", 21590, 27940)};
    // The default is deliberately not the first paper, so a test can tell a fall back to the
    // printer's default from a fall back to the top of its list.
    office.defaultPaper = DMPAPER_A4;
    return office;
}

void Pick(YComboBox& combo, const char* key) {
    // A found row has a number above 0. On a key that isn't in the list, ASSERT_GT leaves only
    // this helper: the selection is not taken, and the calling test goes on to its own checks.
    ASSERT_GT(combo.ListBox().SelectByData(Text(key)), 0) << key;
    combo.TakeSelection(true);
}

// Each change of paper, orientation, printer or margins, in turn on one preview,
// lays the pages out on the paper the printer then has: a page for each 20 mm of
// the drawable width (inch margins of 1, 25 mm, unless typed).
TEST_F(PreviewProps, EveryPaperChangeLaysThePagesOutAndCountsThem) {
    hl::SetSystemPrinters({EnvelopeFirstPrinter()});
    // Above 0, this makes the body count its pages from the drawable width in place of its fixed
    // three, so the page count reveals which paper and margins the layout used.
    body_.columnMm = 20;
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    struct Row {
        const char* name;
        std::function<void()> act;
        const char* printer;
        short paper, orientation;
        int pages;
        const char* paperShown;
        const char* orientationShown;
    };
    // Declared ahead of the rows because their lambdas capture it by reference. Only the
    // orientation is set, so Setup must keep the paper.
    Choice landscape;
    landscape.orientation = "2";
    // Pages are the drawable width over 20 mm, rounded down: A4 portrait (210 - 50) / 20 = 8, A4
    // landscape 247 / 20 gives 12, Letter landscape 229.4 / 20 gives 11. The rows build on one
    // another and can't be reordered: the 3 inch left margin stays in force to the end, which is
    // why A4 landscape later gives 9 and not 12.
    const Row rows[] = {
        {"a chart paper the printer lacks: its default", [&] { preview->SetPaperCode(16 * 16); },
         "Office", DMPAPER_A4, DMORIENT_PORTRAIT, 8, "A4", "Portrait"},
        {"Setup, Landscape", [&] { RunSetup(preview, landscape); }, "Office", DMPAPER_A4,
         DMORIENT_LANDSCAPE, 12, "A4", "Landscape"},
        {"the paper list", [&] { Pick(preview->PaperList(), "1"); }, "Office", DMPAPER_LETTER,
         DMORIENT_LANDSCAPE, 11, "Letter", "Landscape"},
        {"the orientation list", [&] { Pick(preview->OrientationList(), "P"); }, "Office",
         DMPAPER_LETTER, DMORIENT_PORTRAIT, 8, "Letter", "Portrait"},
        {"a left margin of 3 inches",
         [&] {
             // Setting the caption only fills in the text; the Enter command sent after it stands
             // for the user confirming the margin.
             preview->MarginEdit(YPrintJob::kMarginLeft).SetCaption(Text("3"));
             YWin0_SendCommand(preview, YSEdit::kCodeEnter,
                               &preview->MarginEdit(YPrintJob::kMarginLeft),
                               YPreview::kMarginLeftId);
         },
         "Office", DMPAPER_LETTER, DMORIENT_PORTRAIT, 5, "Letter", "Portrait"},
        {"a chart's paper code, not stored", [&] { preview->SetPaperCode(DMPAPER_A4 * 16 | 1); },
         "Office", DMPAPER_A4, DMORIENT_LANDSCAPE, 9, "A4", "Landscape"},
        {"another printer", [&] { Pick(preview->PrinterList(), "Save as PDF"); }, "Save as PDF",
         DMPAPER_A4, DMORIENT_LANDSCAPE, 9, "A4", "Landscape"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        Pump();
        const DEVMODEW* dm = preview->Printer().DevMode();
        ASSERT_NE(dm, nullptr);
        EXPECT_TRUE(preview->Printer().PrinterName().EqualsAnsi(row.printer));
        EXPECT_EQ(dm->dmPaperSize, row.paper);
        EXPECT_EQ(dm->dmOrientation, row.orientation);
        EXPECT_EQ(Caption(preview->PaperList()), row.paperShown);
        EXPECT_EQ(Caption(preview->OrientationList()), row.orientationShown);
        // Worked out afresh from the job's present paper and margins, while pageCount on the next
        // line is what the last layout stored. A change of paper without a new layout would pass
        // here and fail there.
        EXPECT_EQ(body_.PagesAcross(preview->job), row.pages) << "the paper as printed";
        EXPECT_EQ(preview->job.pageCount, row.pages);
        EXPECT_EQ(Caption(preview->PageLabel()), "1/" + std::to_string(row.pages));
        EXPECT_EQ(preview->PageBar().RangeHigh(), row.pages);
    }
}

// ---- Keys in the dialog ---------------------------------------------------------------------

// What the timer does in the open dialog: Landscape chosen, the focus on a
// control, keys pressed; a second timer then looks and cancels a dialog the
// keys left open.
struct KeyScript {
    // A function and not a widget, because the dialog doesn't exist yet when the test fills in the
    // script; PressKeys calls it once the dialog is open.
    YWidget& (*focus)(YPrinterProps&) = nullptr;
    // Keys kept down around `key`, such as VK_MENU for Alt+F4.
    std::vector<UINT> held;
    UINT key = 0;
    bool shown = false;
    bool leftOpen = false;
    // Nonzero while the second timer is pending. LookAndCancel clears it, so RunKeys can tell
    // whether a timer is left to kill.
    UINT_PTR lookTimer = 0;
    // The paper list after the keyScript.
    bool listOpen = false;
    int firstVisible = 0;
    int rows = 0;
    int current = 0;
};
KeyScript keyScript;

// Runs after the keys have had their effect. Finding a dialog means that they did not close it:
// the state of its paper list is noted, then the dialog is cancelled so that the test can go on.
void CALLBACK LookAndCancel(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    keyScript.lookTimer = 0;
    YPrinterProps* dialog = OpenDialog();
    if (!dialog) return;
    keyScript.leftOpen = true;
    YComboBox& papers = dialog->PaperList();
    // The list's state is read before CloseUp, which would otherwise destroy what is being
    // recorded.
    keyScript.listOpen = papers.IsDroppedDown();
    keyScript.firstVisible = papers.List()->FirstVisible();
    keyScript.rows = papers.List()->RowsPerPage();
    papers.GetCurSel(&keyScript.current);
    papers.CloseUp(false);
    YButton& cancel = dialog->CancelButton();
    YWin0_SendCommand(dialog, YButton::kCodeClicked, &cancel, cancel.Id());
}

void CALLBACK PressKeys(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    YPrinterProps* dialog = OpenDialog();
    if (!dialog) return;
    keyScript.shown = true;
    // The preview starts in portrait, so this pending change shows how the dialog was answered:
    // landscape in the DEVMODE afterwards means that it was accepted, portrait that it was
    // cancelled.
    dialog->OrientationList().SelectByData(Text("2"));
    keyScript.focus(*dialog).SetFocus();
    for (UINT k : keyScript.held)
        hl::KeyDown(k);
    hl::PressKey(keyScript.key);
    // Released in the reverse order of pressing, as a hand lets go of a key combination, and so
    // that no key stays down for the next row.
    for (auto k = keyScript.held.rbegin(); k != keyScript.held.rend(); ++k)
        hl::KeyUp(*k);
    // The 300 ms leave time for the keys to be handled before the dialog is looked at.
    keyScript.lookTimer = SetTimer(nullptr, 2, 300, LookAndCancel);
}

class PropsKeys : public PreviewProps {
protected:
    void RunKeys(YPreview* preview, const KeyScript& script) {
        // The parameter hides the file's DialogScript of the same name; the callbacks read
        // keyScript. Copying a freshly made script also clears the findings of the previous run.
        keyScript = script;
        SetTimer(nullptr, 1, 50, PressKeys);
        YWin0_SendCommand(preview, YButton::kCodeClicked, &preview->SetupButton(),
                          YPreview::kSetupId);
        Pump();
        // If the keys closed the dialog, the second timer may not have fired yet. Left alive, it
        // would go off in the next row's dialog, cancel it and report it as left open.
        if (keyScript.lookTimer) KillTimer(nullptr, keyScript.lookTimer);
    }
};

// This and the three functions below have the type of KeyScript::focus, so a table row can name
// the control that gets the focus.
YWidget& PaperOf(YPrinterProps& d) {
    return d.PaperList();
}
YWidget& CopiesOf(YPrinterProps& d) {
    return d.Copies();
}
YWidget& OkOf(YPrinterProps& d) {
    return d.OkButton();
}
YWidget& CancelOf(YPrinterProps& d) {
    return d.CancelButton();
}

// Esc and Alt+F4 cancel, Enter presses the focused button, as in the other
// dialogs; Esc in the open paper list closes only the list.
TEST_F(PropsKeys, EscAltF4AndEnterAnswerTheDialog) {
    // `closes` says whether the keys alone end the dialog, `applied` whether the landscape choice
    // reaches the printer. The last row has neither: Enter only opens the list, and LookAndCancel
    // then cancels the dialog.
    const struct {
        const char* name;
        YWidget& (*focus)(YPrinterProps&);
        std::vector<UINT> held;
        UINT key;
        bool closes;
        bool applied;
    } rows[] = {
        {"Esc in the paper list", PaperOf, {}, VK_ESCAPE, true, false},
        {"Esc on OK", OkOf, {}, VK_ESCAPE, true, false},
        {"Alt+F4 in the copies", CopiesOf, {VK_MENU}, VK_F4, true, false},
        {"Alt+F4 on OK", OkOf, {VK_MENU}, VK_F4, true, false},
        {"Enter on OK", OkOf, {}, VK_RETURN, true, true},
        {"Enter on Cancel", CancelOf, {}, VK_RETURN, true, false},
        {"Space on OK", OkOf, {}, VK_SPACE, true, true},
        {"Enter in the paper list opens it", PaperOf, {}, VK_RETURN, false, false},
    };
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        YSetUILanguage(language);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", language " + std::to_string(language));
            // Puts portrait back in the settings before each preview opens, so that landscape
            // accepted in an earlier row can't carry over; the ASSERT on the orientation below
            // depends on it.
            PutSetting("PaperDir", "1");
            YPreview* preview = OpenPreview();
            ASSERT_NE(preview, nullptr);
            ASSERT_EQ(preview->Printer().DevMode()->dmOrientation, DMORIENT_PORTRAIT);
            KeyScript script;
            script.focus = row.focus;
            script.held = row.held;
            script.key = row.key;
            RunKeys(preview, script);
            ASSERT_TRUE(keyScript.shown);
            EXPECT_EQ(keyScript.leftOpen, !row.closes);
            // Holds for all rows: the dialog was closed either by the keys or by LookAndCancel.
            EXPECT_EQ(OpenDialog(), nullptr);
            EXPECT_EQ(preview->Printer().DevMode()->dmOrientation,
                      row.applied ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
            EXPECT_EQ(Selected(preview->OrientationList()),
                      row.applied ? YPreview::kLandscape : YPreview::kPortrait);
            // Esc and Alt+F4 must be used up by the dialog and not go on to close the preview
            // behind it.
            EXPECT_NE(form_.Get(), nullptr) << "the preview stays";
            EXPECT_TRUE(preview->IsVisible());
            CloseForm();
        }
    }
}

// A printer of 40 papers whose current one is the 33rd.
hl::FakePrinter LongListPrinter() {
    hl::FakePrinter office;
    office.name = "Office";
    office.isDefault = true;
    for (int i = 1; i <= 40; ++i) {
        // A letter for each group of ten and a digit within it, so the names differ: paper 1 is
        // "Paper A0", paper 33 is "Paper D2" and paper 40 is "Paper D9".
        const std::u16string name = u"Paper " +
                                    std::u16string(1, static_cast<char16_t>(u'A' + (i - 1) / 10)) +
                                    std::u16string(1, static_cast<char16_t>(u'0' + (i - 1) % 10));
        // Numbers run from 301 to 340. Sizes are in hundredths of a millimetre and grow with i, so
        // no two papers are alike; the 33rd is 13300 by 18300, or 133 by 183 mm.
        office.papers.push_back(previewtest::Paper(static_cast<WORD>(300 + i), name.c_str(),
                                                   10000 + 100 * i, 15000 + 100 * i));
    }
    office.defaultPaper = 333;
    return office;
}

// Setup's paper list opens at the paper chosen, far down a long list.
TEST_F(PropsKeys, ThePaperListOpensAtTheCurrentPaper) {
    hl::SetSystemPrinters({LongListPrinter()});
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // The paper number sits above the low four bits, so 333 * 16 asks for paper 333 in portrait.
    preview->SetPaperCode(333 * 16);
    ASSERT_EQ(preview->Printer().DevMode()->dmPaperSize, 333);
    KeyScript script;
    script.focus = PaperOf;
    // The Down key opens the closed list; the check for row 33 below also means that opening it
    // must not move the selection.
    script.key = VK_DOWN;
    RunKeys(preview, script);
    ASSERT_TRUE(keyScript.leftOpen);
    ASSERT_TRUE(keyScript.listOpen);
    EXPECT_EQ(keyScript.current, 33);
    // A list that showed all 40 rows at once would have the paper in view without scrolling, and
    // the checks below would prove nothing.
    ASSERT_LT(keyScript.rows, 40);
    EXPECT_LE(keyScript.firstVisible, 33);
    // Rows count from 1 and the view ends just before firstVisible + rows. With 8 rows showing, a
    // first row from 26 to 33 passes, while 25 would end the view at row 32.
    EXPECT_LT(33, keyScript.firstVisible + keyScript.rows) << "the current paper in view";
}

} // namespace
