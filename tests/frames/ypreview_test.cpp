// The print preview: opening over its owner and giving it back, the controls'
// first state, zoom and fit, page turning, "[Print]" settings, paper codes and printing;
// the page and zoom bars under the keys, and the focus shown at every stop.
#include "droptest.h"
#include "ypreview_fixture.h"

#include "ytest_printer.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using frametest::Cmd;
using previewtest::PreviewTest;
using previewtest::Text;
namespace hl = yplat::headless;

TEST_F(PreviewTest, OpensOverItsOwnerAndGivesItBackAtItsOwnRectangle) {
    // Rectangles include their last pixel, so 100 to 699 is 600 wide and 120 to 599 is 480 high.
    frametest::TestFrame* frame = FrameAt({100, 120, 699, 599}); // 600 wide
    frame->SetText(Text("Chart"));
    YPreview* preview = MakePreview(frame);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetKind(), YWin0::kSecondary);
    YStr title;
    preview->GetText(title);
    EXPECT_STREQ(title.CStr(), "Chart: Print Preview");
    ASSERT_TRUE(preview->Open());
    Pump();
    const YRect r = preview->GetWindowRect();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 120);
    // The right edge is the left plus 780, with that pixel included, so the window is 781 pixels
    // across, the width the owner has later.
    EXPECT_EQ(r.right, 100 + 780) << "a narrow owner gives a 780-pixel preview";
    EXPECT_EQ(r.bottom, 599);
    EXPECT_TRUE(preview->IsVisible());
    EXPECT_FALSE(frame->IsVisible()) << "the preview takes the owner's place";
    // Moving the preview sets its place apart from the owner's old one, so the checks below can
    // tell which of the two the owner comes back to.
    preview->Move(150, 160);
    // Emptied here so that the last command found later comes from the closing.
    frame->commands.clear();
    YWin0_SendCommand(preview, YButton::kCodeClicked, &preview->PagesRadio(0), YPreview::kBackId);
    Pump();
    EXPECT_FALSE(preview->IsVisible());
    EXPECT_TRUE(frame->IsVisible());
    const YRect back = frame->GetWindowRect();
    EXPECT_EQ(back.left, 150);
    EXPECT_EQ(back.top, 160);
    // The owner takes over the preview's rectangle: the moved corner, the widened 781 pixels and
    // the unchanged height of 480, and not the 600 pixels it started with.
    EXPECT_EQ(back.right - back.left + 1, 781);
    EXPECT_EQ(back.bottom, 160 + 479);
    ASSERT_FALSE(frame->commands.empty());
    EXPECT_EQ(frame->commands.back(), Cmd(500, 1)) << "the closing notification";
    // Nothing was changed, so these are the defaults; finding them stored shows that Back saves
    // even then.
    EXPECT_EQ(Setting("ViewMode"), "1");
    EXPECT_EQ(Setting("Color"), "1");
}

TEST_F(PreviewTest, AWideOwnerKeepsItsWidth) {
    frametest::TestFrame* frame = FrameAt({50, 60, 949, 659});
    YPreview* preview = MakePreview(frame);
    // Set before Open, which is where the owner would be hidden.
    preview->replaceOwner = false;
    ASSERT_TRUE(preview->Open());
    Pump();
    const YRect r = preview->GetWindowRect();
    // 900 pixels are more than the smallest width the preview takes, so the right edge stays at
    // 949.
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right, 949);
    EXPECT_TRUE(frame->IsVisible()) << "owner replacement off";
}

// The owner comes back in the state it had when the preview opened, whatever
// show command it started with.
TEST_F(PreviewTest, TheOwnerComesBackAsItWasWhenThePreviewOpened) {
    struct Case {
        const char* name;
        int started;   // the owner's show command
        int then;      // what the user did before the preview (0: nothing)
        bool expected; // maximised after Back
    };
    // The two rows with a user's action end in the opposite state from the one they started in, so
    // restoring from the show command instead of the real state would fail them.
    const Case cases[] = {
        {"started normal", SW_SHOWNORMAL, 0, false},
        {"started maximised", SW_SHOWMAXIMIZED, 0, true},
        {"started maximised, restored", SW_SHOWMAXIMIZED, SC_RESTORE, false},
        {"started normal, maximised", SW_SHOWNORMAL, SC_MAXIMIZE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frametest::TestFrame* frame = MakeFrame({100, 120, 699, 599});
        // Must come before Show, which is what uses it.
        frame->SetShowCommand(c.started);
        frame->Show();
        // Sent as the system command that the window's own buttons send, so the show command set
        // above stays what it was.
        if (c.then) SendMessageW(frame->Handle(), WM_SYSCOMMAND, c.then, 0);
        Pump();
        // Checks the starting point: a frame started maximised is still so if nothing was done,
        // and one started normal is so if something was.
        ASSERT_EQ(frame->IsMaximized(), c.started == SW_SHOWMAXIMIZED ? c.then == 0 : c.then != 0);
        YPreview* preview = MakePreview(frame);
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->Open());
        Pump();
        ASSERT_FALSE(frame->IsVisible());
        YWin0_SendCommand(preview, YButton::kCodeClicked, &preview->PagesRadio(0),
                          YPreview::kBackId);
        Pump();
        EXPECT_TRUE(frame->IsVisible());
        EXPECT_EQ(frame->IsMaximized(), c.expected);
        CloseForm();
        // The frame belongs to this round; it is closed after its preview so that the next case
        // starts from a new one.
        frame->Close(0);
        Pump();
    }
}

TEST_F(PreviewTest, TheFirstStateFollowsTheDefaults) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->job.documentName.EqualsAnsi("ZUZOV_ARE"));
    // The job points to the preview's own printer, so a change made through the preview is what
    // the job prints with.
    EXPECT_EQ(preview->job.printer, &preview->Printer());
    EXPECT_TRUE(preview->Printer().PrinterName().EqualsAnsi("Save as PDF"));
    EXPECT_EQ(Caption(preview->PrinterList()), "Save as PDF");
    EXPECT_EQ(preview->ZoomList().ListBox().Count(), 14);
    EXPECT_EQ(Selected(preview->ZoomList()), 1);
    // The zoom bar and its label show the scale in percent, which is not the list position checked
    // just above.
    EXPECT_EQ(preview->ZoomBar().Position(), 100);
    EXPECT_EQ(Caption(preview->ZoomLabel()), "100%");
    EXPECT_EQ(Caption(preview->PageLabel()), "1/3");
    EXPECT_EQ(preview->PageBar().RangeHigh(), 3);
    EXPECT_EQ(Caption(preview->PaperList()), "Letter") << "English: Letter";
    EXPECT_EQ(Caption(preview->OrientationList()), "Portrait");
    EXPECT_TRUE(preview->ColorBox().IsChecked());
    EXPECT_TRUE(preview->UnitInch().IsChecked());
    EXPECT_EQ(Caption(preview->MarginEdit(YPrintJob::kMarginLeft)), "1");
    EXPECT_EQ(preview->job.margins[0], 25) << "1 inch, truncated to whole millimetres";
    EXPECT_EQ(preview->Tabs().CurrentPage(), 1);
    // The tabs fill the window above the status bar; the page view the page right of the options.
    const YRect client = preview->GetClientRect();
    const YRect tabs = preview->Tabs().GetRectInParent();
    EXPECT_EQ(tabs.right, client.right);
    // The bottom edge is the last pixel of the tabs, so the status bar begins one further down.
    EXPECT_EQ(tabs.bottom + 1, preview->StatusBar().GetRectInParent().top);
    const YRect view = preview->PageView().GetWindowRect();
    const YRect page = preview->Tabs().GetPage(1)->GetWindowRect();
    EXPECT_EQ(view.right, page.right);
    EXPECT_EQ(view.bottom, page.bottom);
    EXPECT_GT(page.bottom - page.top, 400);
    EXPECT_EQ(preview->SecondPanel().GetWindowRect().bottom, page.bottom);
    EXPECT_EQ(preview->Tabs().PageCount(), 2);
    const YDIB* picture = preview->PageView().Record()->base.D();
    ASSERT_NE(picture, nullptr);
    // Letter is 215.9 mm wide: 215.9 x 3.77 = 813.9, truncated to 813, and 20 pixels of surround
    // make 833.
    EXPECT_EQ(picture->Width(), static_cast<int>(std::trunc(215.9 * 3.77)) + 20);
    const std::string detail = Detail(preview);
    EXPECT_NE(detail.find("Paper Type = 1\n"), std::string::npos) << detail;
    EXPECT_NE(detail.find("\nColor = C (M:mono C:Color)\n"), std::string::npos) << detail;
    // The built-in PDF printer has no unprintable margins, so the detail gives 0 for the left
    // side.
    EXPECT_NE(detail.find("\nUnprintable Margins:\n Left:   0 mm\n"), std::string::npos) << detail;
    EXPECT_NE(detail.find("DPI(X,Y) = (600,600) dpi"), std::string::npos) << detail;
}

// Pixels of a page side as the renderer truncates them.
int Side(double mm, int zoom) {
    // Truncates twice, first to pixels at 100% and then after the zoom, and the order matters. For
    // 297 mm at 51%: 1119.69 becomes 1119, and 1119 x 51 / 100 becomes 570.
    return static_cast<int>(std::trunc(mm * 377 * 0.01)) * zoom / 100;
}

struct FitCase {
    const char* name;
    double widthMm, heightMm;
    int innerWidth, innerHeight;
    // True to fit width and height, false to fit the width and let the page scroll downwards.
    bool whole;
};

// The zoom is the largest whose picture fits: one more would not.
TEST(PreviewFit, TheLargestZoomWhosePictureFits) {
    // Wide and tall views are mixed with both orientations, so that sometimes the width and
    // sometimes the height sets the limit. The last case is a page that fits the width and needs
    // no scroll bar.
    const FitCase cases[] = {
        {"A4 whole, wide view", 210, 297, 1000, 600, true},
        {"A4 landscape whole", 297, 210, 1000, 600, true},
        {"Letter whole, tall view", 215.9, 279.4, 400, 1200, true},
        {"Letter landscape whole", 279.4, 215.9, 400, 1200, true},
        {"A4 width, wide view", 210, 297, 1000, 600, false},
        {"A4 landscape width", 297, 210, 1000, 600, false},
        {"Letter width, narrow view", 215.9, 279.4, 300, 900, false},
        {"A4 width, picture shorter than the view", 210, 297, 500, 2000, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int zoom =
            YPreview_FitZoom(c.widthMm, c.heightMm, c.innerWidth, c.innerHeight, c.whole);
        // Strictly inside the limits of 10 and 600: at a limit the zoom is clamped, and the rule
        // that one more would not fit need not hold.
        ASSERT_GT(zoom, 10);
        ASSERT_LT(zoom, 600);
        // Works out the fit separately from YPreview_FitZoom: 20 pixels of surround each way, and
        // when only the width counts, 15 pixels less for the scroll bar if the picture is higher
        // than the view.
        auto fits = [&](int z) {
            const int w = Side(c.widthMm, z) + 20, h = Side(c.heightMm, z) + 20;
            if (c.whole) return w <= c.innerWidth && h <= c.innerHeight;
            return w <= c.innerWidth - (h > c.innerHeight ? 15 : 0);
        };
        EXPECT_TRUE(fits(zoom));
        EXPECT_FALSE(fits(zoom + 1));
    }
    // At 52% the height would be 581 + 20 = 601, one pixel more than the view's 600, so 51 is the
    // largest.
    EXPECT_EQ(YPreview_FitZoom(210, 297, 1000, 600, true), 51) << "1119 x 51% + 20 = 590";
    EXPECT_EQ(YPreview_FitZoom(210, 297, 40, 40, true), 10) << "nothing fits: the smallest";
    EXPECT_EQ(YPreview_FitZoom(10, 10, 5000, 5000, true), 600) << "the largest";
    EXPECT_EQ(YPreview_FitZoom(0, 297, 1000, 1000, true), 10) << "no paper";
}

TEST(PreviewFit, ViewModeIsReadBackFromOneToFourteen) {
    // Whatever is not a whole position from 1 to 14 is read as 1: too large, zero, negative, not a
    // number or empty.
    const std::pair<const char*, int> cases[] = {{"9", 9},  {"14", 14}, {"1", 1},
                                                 {"7", 7},  {"15", 1},  {"0", 1},
                                                 {"-3", 1}, {"abc", 1}, {"", 1}};
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(YPreview_ReadViewMode(Text(text)), mode) << text;
}

TEST_F(PreviewTest, WidthAndWholeFitThePageIntoTheView) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    YPreview_Image& view = preview->PageView();
    // Measured once for all modes, before any scroll bar of a larger page changes the picture;
    // both edges belong to the rectangle, hence the + 1 below.
    const YRect inner = view.GetInnerRect();
    const int iw = inner.right - inner.left + 1, ih = inner.bottom - inner.top + 1;
    struct Mode {
        int item;
        const char* paper;
        const char* orientation;
    };
    // The papers are given by number, "9" for A4 and "1" for Letter, and each kind of fit meets a
    // portrait and a landscape page.
    const Mode modes[] = {{YPreview::kZoomWhole, "9", "P"},
                          {YPreview::kZoomWhole, "1", "L"},
                          {YPreview::kZoomWidth, "9", "L"},
                          {YPreview::kZoomWidth, "1", "P"}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(std::string(m.paper) + m.orientation + std::to_string(m.item));
        preview->PaperList().SelectByData(Text(m.paper));
        preview->OrientationList().SelectByData(Text(m.orientation));
        // Selecting in the lists does not reach the job by itself; ApplyPaper takes both choices
        // over, and the zoom is computed from that paper afterwards.
        preview->ApplyPaper();
        preview->ZoomList().SetCurSel(m.item, false);
        preview->UpdateZoom(false);
        const YDSize paper = preview->job.PaperSizeMM();
        // The expected value comes from the same function that PreviewFit tests, so this test is
        // about the right paper, view and mode reaching it and the result reaching every control.
        const int zoom =
            YPreview_FitZoom(paper.width, paper.height, iw, ih, m.item == YPreview::kZoomWhole);
        EXPECT_EQ(preview->job.scale, zoom);
        EXPECT_EQ(preview->ZoomBar().Position(), zoom);
        EXPECT_FALSE(preview->ZoomBar().IsEnabled()) << "the fit decides";
        EXPECT_EQ(Caption(preview->ZoomLabel()), std::to_string(zoom) + "%");
        const YDIB* picture = view.Record()->base.D();
        ASSERT_NE(picture, nullptr);
        EXPECT_LE(picture->Width(), iw);
        // With the width fitted the picture may be higher than the view, so the height is checked
        // for the whole page alone.
        if (m.item == YPreview::kZoomWhole) {
            EXPECT_LE(picture->Height(), ih);
        }
    }
    preview->ZoomList().SetCurSel(8, false); // 100%
    preview->UpdateZoom(false);
    EXPECT_EQ(preview->job.scale, 100);
    EXPECT_TRUE(preview->ZoomBar().IsEnabled());
    // Moving the zoom bar chooses "Specified".
    preview->ZoomBar().SetPos(250, true);
    Pump();
    EXPECT_EQ(Selected(preview->ZoomList()), YPreview::kZoomSpecified);
    EXPECT_EQ(preview->job.scale, 250);
}

TEST_F(PreviewTest, ThePageBarAndTheOverScrollTurnPages) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->job.currentPage, 1);
    // The second argument makes the bar report the move as a drag would; without the report no
    // page is turned.
    preview->PageBar().SetPos(2, true);
    Pump();
    EXPECT_EQ(preview->job.currentPage, 2);
    EXPECT_EQ(Caption(preview->PageLabel()), "2/3");
    // The body notes each page it draws, so the last entry is the page really on the screen and
    // not just the number in the label.
    EXPECT_EQ(body_.drawn.back(), 2);
    YPreview_Image& view = preview->PageView();
    ASSERT_TRUE(view.relayBarEnds);
    YScrollBar* bar = view.VBar();
    ASSERT_NE(bar, nullptr) << "a Letter page at 100% is taller than the view";
    // -1 asks for the end. The first call scrolls to the bottom and the second finds nothing left
    // to scroll, and that is what turns the page.
    view.SetVScrollPos(-1);
    view.SetVScrollPos(-1); // already at the end: the view reports 404
    Pump();
    EXPECT_EQ(preview->job.currentPage, 3);
    EXPECT_EQ(preview->PageBar().Position(), 3);
    EXPECT_EQ(bar->Position(), 0) << "the new page starts at its top";
    EXPECT_EQ(view.GetScrollBarPositions().y, 0);
    view.SetVScrollPos(-1);
    view.SetVScrollPos(-1);
    Pump();
    EXPECT_EQ(preview->job.currentPage, 3) << "past the last page's bottom nothing happens";
    // The view stands at the bottom of page 3, so again two calls are needed: one to reach the top
    // and one to go past it.
    view.SetVScrollPos(0);
    view.SetVScrollPos(0); // at the start: 403
    Pump();
    EXPECT_EQ(preview->job.currentPage, 2);
    // Going back also shows the page from its top, not from the end one would reach when scrolling
    // upwards.
    EXPECT_EQ(bar->Position(), 0);
    // The bar is at the top already, so one call is enough. Page 1 and not a lower one shows that
    // resetting the bar after a turn is not itself taken for scrolling past the start.
    view.SetVScrollPos(0);
    Pump();
    EXPECT_EQ(preview->job.currentPage, 1)
        << "a bar reset without notification turns no extra page";
    view.SetVScrollPos(0);
    Pump();
    EXPECT_EQ(preview->job.currentPage, 1) << "nothing before the first page";
}

TEST_F(PreviewTest, PrintsThePagesTheRadioButtonsChoose) {
    // The pages of the PDF files are counted with an outside tool, without which the test cannot
    // judge the result.
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Page 2 is shown first, so that "the current page" differs from the first one and a print
    // that loses the page shown is noticed.
    preview->PageBar().SetPos(2, true);
    Pump();
    struct Case {
        const char* name;
        int radio;
        const char* range;
        // What the job gets as its range: nothing for all pages, the page number for the current
        // one, and the typed text for a range.
        const char* rangeText;
        int pages;
    };
    const Case cases[] = {
        {"all", 0, nullptr, "", 3},
        {"the current page", 1, nullptr, "2", 1},
        {"a range", 2, "1-2", "1-2", 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.range) {
            // Typing a range chooses "Page:".
            preview->PageRange().SetCaption(Text(c.range));
            YWin0_SendCommand(preview, YSEdit::kCodeChanged, &preview->PageRange(),
                              YPreview::kPageRangeId);
        } else {
            preview->PagesRadio(c.radio).SetCheck(true, false);
            // Checking the button does not choose it within its group, so both steps are done.
            preview->PagesRadio(c.radio).Group()->SelectButton(&preview->PagesRadio(c.radio));
        }
        EXPECT_TRUE(preview->PagesRadio(c.radio).IsChecked());
        const std::string pdf = PdfPath("pages-" + std::to_string(++n) + ".pdf");
        hl::PushFileDialogChoice(pdf);
        preview->Print();
        EXPECT_STREQ(preview->job.pageRange.CStr(), c.rangeText);
        EXPECT_TRUE(preview->job.documentName.EqualsAnsi("ZUZOV_ARE"));
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        EXPECT_EQ(printtest::PageCount(pdf), c.pages);
        EXPECT_EQ(preview->StatusBar().ShownGroup(), 1) << "the status text is emptied";
        EXPECT_EQ(preview->job.currentPage, 2) << "the page shown stays";
        // Printing goes through the same body, so page 2 as the last one drawn means that the
        // preview drew its own page again after the job.
        EXPECT_EQ(body_.drawn.back(), 2);
    }
}

TEST_F(PreviewTest, AFailedPrintIsSaidAndACancelledFileChoiceIsNot) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Cancelling is the user's decision: the job reports it as cancelled, and the word "failed"
    // must not appear in the status.
    hl::PushFileDialogCancel();
    preview->Print();
    EXPECT_TRUE(preview->job.cancelled);
    // The panes, or the note that only "Save as PDF" is there: no failure.
    const std::string shown = preview->StatusBar().Message().CStr();
    EXPECT_TRUE(preview->StatusBar().ShownGroup() == 1 || shown.find("failed") == std::string::npos)
        << shown;
    // The folder is missing, so the file cannot be made after the choice; the message names the
    // printer and then gives the cause.
    hl::PushFileDialogChoice(PdfPath("no-such-folder/out.pdf"));
    preview->Print();
    EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultNotEnded);
    EXPECT_EQ(preview->StatusBar().ShownGroup(), 0);
    EXPECT_STREQ(preview->StatusBar().Message().CStr(),
                 "Printing on \"Save as PDF\" failed. The folder does not exist.");
}

// The built-in PDF printer is named in the interface's language, in the printer
// list and as the title of the file dialog its print asks with.
TEST_F(PreviewTest, ThePdfPrinterIsNamedInTheInterfacesLanguage) {
    // The name is compared in UTF-16 in the list and in UTF-8 in the dialog's title, hence the two
    // forms.
    struct Case {
        int language;
        const char16_t* name;
        const char* title; // UTF-8
    };
    for (const Case& c : {Case{kUILanguageEnglish, u"Save as PDF", "Save as PDF"},
                          Case{kUILanguageJapanese, u"PDFとして保存", "PDFとして保存"}}) {
        SCOPED_TRACE(c.language);
        YSetUILanguage(c.language);
        YPreview* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(droptest::WideOf(preview->PrinterList().GetCaption()), c.name);
        // The printer's own name stays the same in every language, and it is what other code can
        // compare with; the translation is for display.
        EXPECT_TRUE(preview->Printer().PrinterName().EqualsAnsi("Save as PDF"));
        // A cancelled dialog still leaves its request to be read, so the title can be checked
        // without writing a file.
        hl::PushFileDialogCancel();
        preview->Print();
        EXPECT_TRUE(preview->job.cancelled);
        EXPECT_EQ(hl::LastFileDialogRequest().title, c.title);
        CloseForm();
        Pump();
    }
}

TEST_F(PreviewTest, TheDetailPageHoldsTheTextAndTheMarginControls) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Pages are counted from 1: the first holds the page view and the second the details.
    preview->Tabs().SelectPage(2);
    Pump();
    const YRect page = preview->Tabs().GetPage(2)->GetWindowRect();
    const YRect text = preview->DetailText().GetWindowRect();
    const YRect panel = preview->DetailPanel().GetWindowRect();
    EXPECT_EQ(text.right, page.right);
    EXPECT_EQ(text.bottom, page.bottom);
    EXPECT_EQ(panel.bottom, page.bottom);
    // The margin controls stand to the left of the text without touching it, and both reach down
    // to the page's bottom edge.
    EXPECT_LT(panel.right, text.left);
    EXPECT_TRUE(preview->DetailText().IsVisible());
    // Changing pages must hide the controls of the other one, since both pages use the same part
    // of the window.
    EXPECT_FALSE(preview->PageView().IsVisible());
    for (int side = 0; side < 4; ++side)
        EXPECT_TRUE(preview->MarginEdit(side).IsVisible());
}

// ---- Keys ----------------------------------------------------------------------------------

// The window's pixels as the desktop shows them, border included.
std::vector<COLORREF> PixelsOf(YWin0* w) {
    // Collected row by row over the window's full size, last pixels included. Two results are
    // equal if every pixel is, which makes a plain comparison enough to see a change.
    std::vector<COLORREF> pixels;
    const YRect r = w->GetWindowRect();
    for (int y = 0; y <= r.bottom - r.top; ++y)
        for (int x = 0; x <= r.right - r.left; ++x)
            pixels.push_back(hl::ReadPixel(w->Handle(), x, y, true));
    return pixels;
}

// The member of the preview's tab order that holds the focus, or null.
YWin0* FocusedMember(YPreview& preview) {
    const HWND focus = GetFocus();
    const YChildList* list = preview.Children();
    for (YListNode* n = list ? list->members.GetHead() : nullptr; n; n = n->next) {
        auto* member = static_cast<YWin0*>(n->item);
        // The focus may be in a window inside a member, as in a combo box with its own edit, so a
        // child of the member counts as the member.
        if (member->Handle() == focus || (focus && IsChild(member->Handle(), focus))) return member;
    }
    return nullptr;
}

// Drives the preview by keystrokes alone, for the two bars and for the walk with Tab round a page.
class PreviewKeys : public PreviewTest {
protected:
    // Sends the key as separate taps, each starting from where the one before left the control.
    static void Press(UINT vk, int times = 1) {
        for (int i = 0; i < times; ++i)
            Tap(vk);
    }
    static std::string PageLabel(YPreview* preview) { return Caption(preview->PageLabel()); }
    // Tab from the tab bar round the page shown: each stop, once it has the
    // focus, looks unlike itself without it. The stops walked, in order.
    std::vector<int> ExpectEveryStopShowsTheFocus(YPreview& preview) {
        // The walk starts at the tab bar, so that no other control has the focus while the
        // pictures for comparison are taken.
        preview.Tabs().TabBar().SetFocus();
        Pump();
        std::map<YWin0*, std::vector<COLORREF>> plain;
        for (YListNode* n = preview.Children()->members.GetHead(); n; n = n->next) {
            auto* member = static_cast<YWin0*>(n->item);
            // Hidden members belong to the other page. The tab bar is left out because it has the
            // focus now and has no plain picture.
            if (member->IsVisible() && member != &preview.Tabs().TabBar())
                plain[member] = PixelsOf(member);
        }
        std::vector<int> walked;
        for (;;) {
            Tap(VK_TAB);
            YWin0* stop = FocusedMember(preview);
            if (!stop) {
                ADD_FAILURE() << "the focus left the preview";
                break;
            }
            // Back at the tab bar, the round is complete; the bar itself is not among the stops
            // returned.
            if (stop == &preview.Tabs().TabBar()) break;
            walked.push_back(stop->Id());
            const auto before = plain.find(stop);
            // A stop without a picture was hidden when the walk began, so Tab has led to a control
            // of the page not shown.
            if (before == plain.end()) {
                ADD_FAILURE() << "stop " << stop->Id() << " was not shown";
                break;
            }
            EXPECT_NE(PixelsOf(stop), before->second) << "stop " << stop->Id() << " shows no focus";
        }
        return walked;
    }
};

// Keys on the page bar turn the page: the bar, the label, the page drawn and
// "Curent page" printed agree.
TEST_F(PreviewKeys, KeysOnThePageBarTurnThePage) {
    body_.pages = 6;
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->job.pageCount, 6);
    YScrollBar& bar = preview->PageBar();
    bar.SetFocus();
    Pump();
    // The rows build on one another: from page 1, Right three times gives 4, Left 3, End 6, Page
    // Up 5, Home 1 and Page Down 2. Six more steps would give 8, but the bar stops at 6.
    const struct {
        const char* name;
        UINT key;
        int times;
        int page;
    } rows[] = {
        {"Right three times", VK_RIGHT, 3, 4},
        {"Left", VK_LEFT, 1, 3},
        {"End", VK_END, 1, 6},
        {"Page Up", VK_PRIOR, 1, 5},
        {"Home", VK_HOME, 1, 1},
        {"Page Down", VK_NEXT, 1, 2},
        {"Right past the end", VK_RIGHT, 6, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Press(row.key, row.times);
        EXPECT_EQ(bar.Position(), row.page);
        EXPECT_EQ(preview->job.currentPage, row.page);
        EXPECT_EQ(PageLabel(preview), std::to_string(row.page) + "/6");
        ASSERT_FALSE(body_.drawn.empty());
        EXPECT_EQ(body_.drawn.back(), row.page) << "the page shown";
    }
    // Two steps back from page 6 give 4, a page that is neither the first nor the last, for the
    // print of the current page.
    Press(VK_LEFT, 2);
    ASSERT_EQ(preview->job.currentPage, 4);
    preview->PagesRadio(1).SetCheck(true, false);
    preview->PagesRadio(1).Group()->SelectButton(&preview->PagesRadio(1));
    // Cleared so that it holds just the pages drawn by this print and by the preview after it.
    body_.drawn.clear();
    hl::PushFileDialogChoice(PdfPath("current.pdf"));
    preview->Print();
    EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
    EXPECT_STREQ(preview->job.pageRange.CStr(), "4");
    ASSERT_FALSE(body_.drawn.empty());
    for (const int page : body_.drawn)
        EXPECT_EQ(page, 4) << "printed, then shown again";
}

// Keys on the zoom bar zoom and choose "Specified", as a drag of it does.
TEST_F(PreviewKeys, KeysOnTheZoomBarZoom) {
    // The zoom starts at the bar's lower end, which leaves room for the steps upwards.
    PutSetting("ViewMode", "4"); // 10%
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->job.scale, 10);
    preview->ZoomBar().SetFocus();
    Pump();
    const struct {
        UINT key;
        // Each row starts from the zoom of the one before: an arrow moves by 5 and Page Down by
        // 20, so 10 becomes 15, then 35, then 30. End and Home go to the limits, 600 and 10.
        int zoom;
    } rows[] = {{VK_RIGHT, 15}, {VK_NEXT, 35}, {VK_LEFT, 30}, {VK_END, 600}, {VK_HOME, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        Press(row.key);
        EXPECT_EQ(preview->ZoomBar().Position(), row.zoom);
        EXPECT_EQ(preview->job.scale, row.zoom);
        EXPECT_EQ(Caption(preview->ZoomLabel()), std::to_string(row.zoom) + "%");
        // The list must leave its 10% item at the first key and stay on "Specified", even when
        // Home brings the zoom back to 10.
        EXPECT_EQ(Selected(preview->ZoomList()), YPreview::kZoomSpecified);
    }
}

// Every stop of both pages shows the focus: the page bar, the zoom bar and
// the detail text among them.
TEST_F(PreviewKeys, EveryStopShowsTheFocus) {
    YPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const std::vector<int> first = ExpectEveryStopShowsTheFocus(*preview);
    // The page bar is the last stop before Tab returns to the tab bar, and the zoom bar must have
    // been passed on the way.
    EXPECT_EQ(first.back(), YPreview::kPageBarId);
    EXPECT_NE(std::find(first.begin(), first.end(), YPreview::kZoomBarId), first.end());
    preview->Tabs().SelectPage(2);
    Pump();
    const std::vector<int> second = ExpectEveryStopShowsTheFocus(*preview);
    EXPECT_EQ(second.back(), YPreview::kDetailTextId);
    // The exact number is checked, so a control added to or dropped from the tab order of the
    // detail page has to be matched here.
    EXPECT_EQ(second.size(), 7u);
}

} // namespace
