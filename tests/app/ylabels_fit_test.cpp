// Every caption fits its control in both languages: the main window at its
// first size, without a chart and with one on each of its pages, the dialogs
// of the chart's commands, the print preview and the colour list's dialogs.
// The preview's option panels show every control whole.
// Buttons, labels, check boxes and radio buttons report whether their caption
// lay whole inside its room at their last paint, tab strips whether every
// caption fitted its tab, frames whether their caption fitted the top edge,
// editors whether their status line fitted.
#include "deskscript_fixture.h"
#include "mywin_create_fixture.h"

#include "app/ydlg_newimage.h"
#include "app/ydlg_selbackcolor2.h"
#include "app/ydlg_selcolor.h"
#include "app/ydlg_sellinepat.h"
#include "app/ydlg_selmark.h"
#include "chart/ystitch_marks.h"
#include "controls/ybutton.h"
#include "controls/ysedit.h"
#include "controls/ystatic.h"
#include "foundation/yosfile.h"
#include "frames/ytabbar.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mywintest {
namespace {

std::string Utf8(const YStr& text) {
    return std::filesystem::path(YOsPath_FromStr(text)).string();
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// The captions of the window's shown controls that did not fit, after a paint
// of the whole window, one a line.
std::string CutCaptions(YWin0* window) {
    RedrawWindow(window->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::vector<HWND> all;
    EnumChildWindows(window->Handle(), Collect, reinterpret_cast<LPARAM>(&all));
    std::string cut;
    for (HWND h : all) {
        YWin0* w = YWin0::FromHandle(h);
        if (!w || !IsWindowVisible(h)) continue;
        if (auto* b = dynamic_cast<YButton*>(w); b && b->GetCaption().Count() && !b->LabelFits())
            cut += "\n  button " + Utf8(b->GetCaption());
        if (auto* t = dynamic_cast<YTabBar*>(w); t && !t->CaptionsFit())
            cut += "\n  tabs " + Utf8(t->Tab(1)->caption);
        if (auto* f = dynamic_cast<YStaticFrame*>(w); f && !f->CaptionFits())
            cut += "\n  frame " + Utf8(f->GetCaption());
        if (auto* e = dynamic_cast<YSEdit*>(w); e && e->HasStatusLine() && !e->StatusLineFits())
            cut += "\n  status line of an editor";
    }
    return cut;
}

// The panel's controls that reach outside it, as their rectangles in it, one a line.
std::string OutsidePanel(YWin0& panel) {
    const YRect inside = panel.GetWindowRect();
    std::string outside;
    for (YListNode* n = panel.Children()->children.GetHead(); n; n = n->next) {
        const YRect r = static_cast<YWin0*>(n->item)->GetWindowRect();
        if (r.left < inside.left || r.top < inside.top || r.right > inside.right ||
            r.bottom > inside.bottom)
            outside += "\n  " + std::to_string(r.left - inside.left) + "," +
                       std::to_string(r.top - inside.top) + " to " +
                       std::to_string(r.bottom - inside.top);
    }
    return outside;
}

class LabelsFit : public CreateTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        desktest::DeskScript::Get().Stop();
        if (win_) YWinApp_DestroyWindow(win_);
        Pump();
        CreateTest::TearDown();
    }
    // Runs the main window's command; the dialog it shows is checked and closed.
    std::string DialogOf(int command, int result = YDlgBase::kIdCancel) {
        std::string cut = "(no dialog)";
        // The script answers the window; the fixture's message-box answerer waits.
        KillTimer(nullptr, timer_);
        desktest::DeskScript& script = desktest::DeskScript::Get();
        script.Start({[&](YDlgBase* d) {
            cut = CutCaptions(d);
            d->Close(result);
        }});
        win_->DoCommand(command);
        Pump();
        script.Stop();
        timer_ = SetTimer(nullptr, 1, 50, AnswerBox);
        return cut;
    }

    StartWin* win_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Languages, LabelsFit,
                         ::testing::Values(kUILanguageEnglish, kUILanguageJapanese));

TEST_P(LabelsFit, TheMainWindowItsDialogsAndThePreview) {
    win_ = Open(GetParam());
    ASSERT_NE(win_, nullptr);
    ASSERT_EQ(win_->GetWindowSize().width, 600);
    ASSERT_EQ(win_->GetWindowSize().height, 535);
    EXPECT_EQ(CutCaptions(win_), "") << "no chart";
    EXPECT_EQ(DialogOf(101, YDlgBase::kIdOk), "") << "New";
    ASSERT_TRUE(win_->hasChart);
    // Each stitch page as its tab shows it: the COMMENT page with its editor.
    for (int page : {1, 2, 3, 1}) {
        win_->stitchTabs.TabBar().SetCurrent(page);
        win_->stitchTabs.SelectPage(page);
        win_->OnStitchTabChanged();
        Pump();
        EXPECT_EQ(CutCaptions(win_), "") << "stitch page " << page;
    }
    for (int page : {2, 1}) {
        win_->paletteTabs.SelectPage(page);
        Pump();
        EXPECT_EQ(CutCaptions(win_), "") << "palette page " << page;
    }
    const struct {
        int command;
        const char* name;
    } dialogs[] = {{106, "Export"},     {309, "Sheet Color"},  {601, "Chart Information"},
                   {602, "Chart Size"}, {604, "Set Password"}, {981, "Options"}};
    for (const auto& d : dialogs)
        EXPECT_EQ(DialogOf(d.command), "") << d.name;
    win_->stitch.viewOptions |= YDBase::kViewModified;
    EXPECT_EQ(DialogOf(107), "") << "the save question";
    win_->DoCommand(109);
    Pump();
    YPreviewQXE* preview = win_->previewHolder.Get();
    ASSERT_NE(preview, nullptr);
    for (int page : {1, 2}) {
        preview->Tabs().SelectPage(page);
        Pump();
        EXPECT_EQ(CutCaptions(preview), "") << "preview page " << page;
    }
    preview->Tabs().SelectPage(1);
    Pump();
    EXPECT_EQ(OutsidePanel(preview->OptionPanel()), "") << "upper options";
    EXPECT_EQ(OutsidePanel(preview->SecondPanel()), "") << "chart options";
    EXPECT_GE(preview->GetWindowSize().height, 535) << "never shorter than the window it replaces";
    preview->BackButton().Notify(YButton::kCodeClicked);
    Pump();
}

// The dialogs the colour list and Import open, made as they make them.
TEST_P(LabelsFit, TheColourListsAndTheImportsDialogs) {
    win_ = Open(GetParam());
    ASSERT_NE(win_, nullptr);
    YStitch_MarkTable& marks = win_->stitch.markTable;
    for (int n : {1, 2, 4, 7})
        marks.Entry(n)->mark = YStitch_MarkTable::DefaultMark(n);
    const auto check = [&](auto& form, const char* name, auto prepare) {
        SCOPED_TRACE(name);
        ASSERT_NE(form.Get(), nullptr);
        prepare(*form.Get());
        form.Get()->Show();
        Pump();
        EXPECT_EQ(CutCaptions(form.Get()), "");
        form.Destroy();
        Pump();
    };
    YForm<YDlg_SelMark> mark;
    ASSERT_TRUE(mark.Create(win_, 11));
    check(mark, "mark", [&](YDlg_SelMark& d) {
        d.markTable = &marks;
        d.FillList();
    });
    YForm<YDlg_SelLinePat> line;
    ASSERT_TRUE(line.Create(win_, 11));
    check(line, "line pattern", [](YDlg_SelLinePat& d) { d.FillList(3); });
    YForm<YDlg_SelColor> colour;
    ASSERT_TRUE(colour.Create(win_, 11));
    check(colour, "thread colour", [&](YDlg_SelColor& d) { d.InitGrid(&win_->palette); });
    YForm<YDlg_SelBackColor2> fabric;
    ASSERT_TRUE(fabric.Create(win_, 11, win_->dataFilePath, 1));
    check(fabric, "fabric colour", [](YDlg_SelBackColor2& d) { d.SetColor(2, 0); });
    YNewImageSetup setup;
    setup.mode = YDlg_NewImage::kModeImport;
    setup.sourceWidth = 640;
    setup.sourceHeight = 480;
    YForm<YDlg_NewImage> import;
    ASSERT_TRUE(import.Create(win_, 11, setup));
    check(import, "import", [](YDlg_NewImage&) {});
}

} // namespace
} // namespace mywintest
