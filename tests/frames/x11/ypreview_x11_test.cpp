// The print preview on a real display: opened over a main frame with a body of
// three pages it takes the frame's place; clicks on the page bar turn the pages,
// "Whole" chosen in the zoom list with the keyboard fits the page into the view,
// and Back gives the frame back at the preview's rectangle. The preview's
// client area is written as a PNG.
#include "mainscene.h"

#include "tests/window/pngwrite.h"

#include "foundation/yapppaths.h"
#include "frames/ypreview.h"
#include "frames/yprintbody.h"
#include "frames/yprinterprops.h"
#include "platform/screenshot.h"
#include "window/yform.h"
#include "window/ygraphics.h"
#include "ytest_display.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using mainscene::SceneFrame;
using mainscene::Session;

// Three pages, each with a red square 30 to 70 mm from the left and 40 to 80 mm from the top.
class ThreePages : public YPrintBody {
public:
    bool Layout(YGraphics*, YPrinter*, YPrintJob* job) override {
        job->pageCount = 3;
        return true;
    }
    bool Draw(YGraphics* graphics, YDC*, YPrinter*, YPrintJob*) override {
        if (!graphics) return false;
        GpSolidFill* red = nullptr;
        GdipCreateSolidFill(0xFFFF0000, &red);
        graphics->Record(GdipFillRectangle(graphics->Native(), red, 3000, 4000, 4000, 4000));
        GdipDeleteBrush(red);
        return true;
    }
};

std::vector<COLORREF> PixelsOnScreen(const YRect& r) {
    return ytest::ScreenPixels(r);
}

COLORREF ScreenPixel(YWin0* w, int x, int y) {
    const YPoint p = w->ClientToScreen(x, y);
    return ytest::ScreenPixel(p.x, p.y);
}

bool RunShell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

bool ClickAt(YWin0* w, int x, int y) {
    const YPoint p = w->ClientToScreen(x, y);
    return RunShell("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) +
                    " click 1");
}

bool ClickPart(YScrollBar& bar, int part) {
    const YRect r = bar.PartRect(part);
    return ClickAt(&bar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

bool ClickMiddle(YWin0* w) {
    const YRect r = w->GetClientRect();
    return ClickAt(w, r.right / 2, r.bottom / 2);
}

// The properties dialog's part, run by a timer inside its modal loop: once it is
// painted, its client area is kept, Landscape chosen and OK clicked.
struct DialogRun {
    bool clicked = false;
    std::vector<COLORREF> shot;
    YSize size;
};
DialogRun dialogRun;

void CALLBACK ActInDialog(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    YPrinterProps* dialog = nullptr;
    for (YListNode* n = YWinApp_Registry()->windows.GetHead(); n && !dialog; n = n->next)
        dialog = dynamic_cast<YPrinterProps*>(static_cast<YWin0*>(n->item));
    if (!dialog || !IsWindowVisible(dialog->Handle())) return; // asked again on the next tick
    KillTimer(hwnd, id);
    YButton& ok = dialog->OkButton();
    if (!ytest::PumpUntil([&] { return ScreenPixel(&ok, 4, 4) != RGB(0, 0, 0); })) return;
    const YRect c = dialog->GetClientRect();
    const YPoint o = dialog->ClientToScreen(0, 0);
    dialogRun.size = {c.right + 1, c.bottom + 1};
    dialogRun.shot = PixelsOnScreen({o.x, o.y, o.x + c.right, o.y + c.bottom});
    dialog->OrientationList().SelectByData(mainscene::Text("2"));
    dialogRun.clicked = ClickMiddle(&ok);
}

TEST(PreviewX11, TurnsPagesFitsTheWholePageAndGivesTheFrameBack) {
    Y_REQUIRE_DISPLAY();
    Y_REQUIRE(RunShell("command -v xdotool > /dev/null"), "xdotool is not installed");
    YAppPaths_Init(YStr());
    ASSERT_TRUE(yplat::InstallDisplayBackend());
    Session session;
    SceneFrame* frame = session.Open({60, 50, 699, 609});
    ASSERT_NE(frame, nullptr);
    // A frame narrower than the preview, whatever placement was saved before.
    frame->SetRect(false, 60, 50, 699, 609);
    ASSERT_TRUE(ytest::PumpUntil(
        [&] { return frame->IsVisible() && frame->GetWindowSize().width == 640; }));
    ThreePages body;
    YForm<YPreview> form;
    ASSERT_TRUE(form.Create(frame, 500));
    YPreview* preview = form.Get();
    preview->job.body = &body;
    ASSERT_TRUE(preview->Open());
    ASSERT_TRUE(ytest::PumpUntil([&] { return preview->IsVisible() && !frame->IsVisible(); }))
        << "the preview takes the frame's place";
    EXPECT_EQ(preview->GetWindowSize().width, 781) << "the right edge 780 pixels right of the left";
    // Shown and painted: the option panel is not black.
    ASSERT_TRUE(ytest::PumpUntil([&] {
        return ScreenPixel(&preview->OptionPanel(), 2, 2) != RGB(0, 0, 0) &&
               ScreenPixel(&preview->PageBar(), 20, 8) != RGB(0, 0, 0);
    }));
    EXPECT_EQ(preview->job.pageCount, 3);

    // The page bar's next-line button turns the pages, up to the last.
    YScrollBar& pages = preview->PageBar();
    for (int expected : {2, 3, 3}) {
        ASSERT_TRUE(ClickPart(pages, YScrollBar::kNextLine));
        EXPECT_TRUE(ytest::PumpUntil([&] { return preview->job.currentPage == expected; }))
            << "page " << preview->job.currentPage;
    }
    ASSERT_TRUE(ClickPart(pages, YScrollBar::kPrevLine));
    EXPECT_TRUE(ytest::PumpUntil([&] { return preview->job.currentPage == 2; }));
    EXPECT_EQ(preview->PageLabel().GetCaption().CStr(), std::string("2/3"));

    // "Whole" from the zoom list: open it, two steps down, Enter.
    ASSERT_TRUE(ClickMiddle(&preview->ZoomList()));
    ASSERT_TRUE(ytest::PumpUntil([&] { return preview->ZoomList().IsDroppedDown(); }));
    ASSERT_TRUE(RunShell("xdotool key Down Down Return"));
    int item = 0;
    EXPECT_TRUE(ytest::PumpUntil([&] {
        return preview->ZoomList().GetCurSel(&item) && item == YPreview::kZoomWhole &&
               !preview->ZoomList().IsDroppedDown();
    })) << "item "
        << item;
    YPreview_Image& view = preview->PageView();
    const YRect inner = view.GetInnerRect();
    const int iw = inner.right - inner.left + 1, ih = inner.bottom - inner.top + 1;
    const YDSize paper = preview->job.PaperSizeMM();
    EXPECT_EQ(preview->job.scale, YPreview_FitZoom(paper.width, paper.height, iw, ih, true));
    const YDIB* picture = view.Record()->base.D();
    ASSERT_NE(picture, nullptr);
    EXPECT_LE(picture->Width(), iw);
    EXPECT_LE(picture->Height(), ih);
    EXPECT_EQ(view.VBar() && view.VBar()->IsVisible(), false) << "the whole page is in view";

    // The screen shows the page: white paper, the red square, grey around it.
    const double perMm = preview->job.previewPageSize.width / paper.width;
    const YPoint origin = view.pictureRect.left >= 0
                              ? YPoint{view.pictureRect.left, view.pictureRect.top}
                              : YPoint{0, 0};
    auto at = [&](double xMm, double yMm) {
        return ScreenPixel(&view, origin.x + 10 + static_cast<int>(xMm * perMm),
                           origin.y + 10 + static_cast<int>(yMm * perMm));
    };
    EXPECT_TRUE(ytest::PumpUntil([&] { return at(50, 60) == RGB(255, 0, 0); }))
        << std::hex << at(50, 60);
    EXPECT_EQ(at(paper.width / 2, paper.height - 5), RGB(255, 255, 255));
    const YRect client = preview->GetClientRect();
    const YPoint o = preview->ClientToScreen(0, 0);
    const std::vector<COLORREF> shot =
        PixelsOnScreen({o.x, o.y, o.x + client.right, o.y + client.bottom});
    ASSERT_EQ(shot.size(), static_cast<size_t>((client.right + 1) * (client.bottom + 1)));
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_preview_x11.png",
                                  client.right + 1, client.bottom + 1, shot));

    // A click on the second tab shows the printer detail text and the margins.
    YTabBar& tabBar = preview->Tabs().TabBar();
    const YRect detailTab = tabBar.Tab(2)->rect;
    ASSERT_TRUE(ClickAt(&tabBar, (detailTab.left + detailTab.right) / 2,
                        (detailTab.top + detailTab.bottom) / 2));
    EXPECT_TRUE(ytest::PumpUntil([&] {
        return preview->Tabs().CurrentPage() == 2 && preview->DetailText().IsVisible() &&
               ScreenPixel(&preview->DetailPanel(), 2, 2) != RGB(0, 0, 0);
    }));
    EXPECT_TRUE(ytest::Settle()) << "the detail page is painted";
    const std::vector<COLORREF> detail =
        PixelsOnScreen({o.x, o.y, o.x + client.right, o.y + client.bottom});
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_preview_detail_x11.png",
                                  client.right + 1, client.bottom + 1, detail));
    const YRect previewTab = tabBar.Tab(1)->rect;
    ASSERT_TRUE(ClickAt(&tabBar, (previewTab.left + previewTab.right) / 2,
                        (previewTab.top + previewTab.bottom) / 2));
    EXPECT_TRUE(ytest::PumpUntil([&] { return preview->PageView().IsVisible(); }));

    // Setup shows the printer's properties; OK there applies the landscape page.
    const yplat::PrinterPromptHook old = YPrinterProps_Install();
    SetTimer(nullptr, 7, 20, ActInDialog);
    ASSERT_TRUE(ClickMiddle(&preview->SetupButton()));
    EXPECT_TRUE(ytest::PumpUntil([&] {
        return preview->OrientationList().GetCaption().EqualsAnsi("Landscape");
    })) << "clicked "
        << dialogRun.clicked;
    yplat::SetPrinterPromptHook(old);
    EXPECT_GT(preview->job.PaperSizeMM().width, preview->job.PaperSizeMM().height);
    ASSERT_FALSE(dialogRun.shot.empty());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_printerprops_x11.png",
                                  dialogRun.size.width, dialogRun.size.height, dialogRun.shot));

    // Back restores the frame at the preview's rectangle.
    const YRect shown = preview->GetWindowRect();
    ASSERT_TRUE(ClickMiddle(&preview->BackButton()));
    EXPECT_TRUE(ytest::PumpUntil([&] { return frame->IsVisible() && !preview->IsVisible(); }));
    const YRect back = frame->GetWindowRect();
    EXPECT_EQ(back.left, shown.left);
    EXPECT_EQ(back.top, shown.top);
    EXPECT_EQ(back.right - back.left, shown.right - shown.left);
    form.Destroy();
}

} // namespace
