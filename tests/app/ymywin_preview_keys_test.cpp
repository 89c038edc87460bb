// The preview from the keyboard alone: opened by Ctrl+P, Tab and Shift+Tab walk
// every control of the page shown and its tab bar, Ctrl+Tab turns the page,
// Enter presses a button, and Esc and Alt+F4 go back as Back does.
#include "ymywin_command_fixture.h"

#include "app/ypreviewqxe.h"
#include "foundation/yinifile.h"
#include "platform/headless_services.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace commandtest {
namespace {

namespace hl = yplat::headless;
using P = YPreview;
using Q = YPreviewQXE;

constexpr int kBar = YTabWin::kTabBarId;
const std::vector<int> kPreviewPage = {kBar,
                                       P::kPrinterListId,
                                       P::kSetupId,
                                       P::kPaperListId,
                                       P::kOrientationListId,
                                       P::kColorId,
                                       P::kPrintId,
                                       P::kBackId,
                                       P::kAllPagesId,
                                       P::kCurrentPageId,
                                       P::kPageRangeRadioId,
                                       P::kPageRangeId,
                                       P::kZoomListId,
                                       P::kZoomBarId,
                                       P::kPageBarId,
                                       Q::kFillId,
                                       Q::kFillBackId,
                                       Q::kMeshId,
                                       Q::kMarkId,
                                       Q::kUnitCmId,
                                       Q::kUnitInchId,
                                       Q::kFinishedImageId,
                                       Q::kSeparateTableId,
                                       Q::kMeshBarId,
                                       Q::kRealSizeId};
const std::vector<int> kDetailPage = {kBar,
                                      P::kUnitMmId,
                                      P::kUnitInchId,
                                      P::kMarginTopId,
                                      P::kMarginLeftId,
                                      P::kMarginRightId,
                                      P::kMarginBottomId,
                                      P::kDetailTextId};

class PreviewKeysTest : public WithPrinting<CommandTest> {
protected:
    void SetUp() override {
        WithPrinting<CommandTest>::SetUp();
        language_ = YGetUILanguage();
        // The pages render at 10 percent: they are not what is tested.
        YIniFile ini;
        ini.OpenAppIni();
        ini.SetValue("[Print]", "ViewMode", Str("4"));
        ini.Save();
    }
    void TearDown() override {
        YSetUILanguage(language_);
        WithPrinting<CommandTest>::TearDown();
    }
    YPreviewQXE* OpenByKeys() {
        if (!Win().hasChart) Enter(kEditable);
        Win().stitch.SetFocus();
        Pump();
        Keys({VK_CONTROL}, 'P');
        YPreviewQXE* preview = Win().previewHolder.Get();
        return preview && preview->IsVisible() ? preview : nullptr;
    }
    // The member of the preview's tab order that holds the focus; -1 for none.
    static int FocusedId(YPreview& preview) {
        const HWND focus = GetFocus();
        const YChildList* list = preview.Children();
        for (YListNode* n = list ? list->members.GetHead() : nullptr; n; n = n->next) {
            const YWin0* member = static_cast<YWin0*>(n->item);
            if (member->Handle() == focus || (focus && IsChild(member->Handle(), focus)))
                return member->Id();
        }
        return -1;
    }
    // The focus after each of `count` presses of Tab (or Shift+Tab).
    std::vector<int> Walk(YPreview& preview, size_t count, bool back) {
        std::vector<int> seen;
        for (size_t i = 0; i < count; ++i) {
            Keys(back ? std::vector<UINT>{VK_SHIFT} : std::vector<UINT>{}, VK_TAB);
            seen.push_back(FocusedId(preview));
        }
        return seen;
    }
    // Tab from the tab bar once round the page and back again by Shift+Tab.
    void ExpectRound(YPreview& preview, const std::vector<int>& page) {
        preview.Tabs().TabBar().SetFocus();
        Pump();
        ASSERT_EQ(FocusedId(preview), kBar);
        std::vector<int> round(page.begin() + 1, page.end());
        round.push_back(kBar);
        EXPECT_EQ(Walk(preview, round.size(), false), round);
        std::vector<int> back(page.rbegin(), page.rend() - 1);
        back.push_back(kBar);
        EXPECT_EQ(Walk(preview, back.size(), true), back);
    }
    // The window's pixels as the desktop shows them, border included.
    static std::vector<COLORREF> Look(YWin0* w) {
        std::vector<COLORREF> pixels;
        const YRect r = w->GetWindowRect();
        for (int y = 0; y <= r.bottom - r.top; ++y)
            for (int x = 0; x <= r.right - r.left; ++x)
                pixels.push_back(hl::ReadPixel(w->Handle(), x, y, true));
        return pixels;
    }
    static YWin0* Member(YPreview& preview, int id) {
        for (YListNode* n = preview.Children()->members.GetHead(); n; n = n->next)
            if (static_cast<YWin0*>(n->item)->Id() == id) return static_cast<YWin0*>(n->item);
        return nullptr;
    }
    // Each stop of the page, reached by Tab, looks unlike itself once the
    // next Tab took the focus on.
    void ExpectFocusShown(YPreview& preview, const std::vector<int>& page) {
        preview.Tabs().TabBar().SetFocus();
        Pump();
        const size_t n = page.size();
        std::map<int, std::vector<COLORREF>> focused;
        for (size_t i = 1; i <= n; ++i) {
            Keys({}, VK_TAB);
            const int id = page[i % n];
            ASSERT_EQ(FocusedId(preview), id);
            focused[id] = Look(Member(preview, id));
        }
        for (size_t i = 1; i <= n; ++i) {
            const int left = page[(i - 1) % n];
            Keys({}, VK_TAB);
            EXPECT_NE(Look(Member(preview, left)), focused[left]) << "stop " << left;
        }
    }
    void ExpectClosed() {
        EXPECT_EQ(Win().previewHolder.Get(), nullptr);
        EXPECT_TRUE(Win().IsVisible()) << "the main window is back";
    }
    int language_ = kUILanguageEnglish;
};

const int kLanguages[] = {kUILanguageEnglish, kUILanguageJapanese};

TEST_F(PreviewKeysTest, TabAndShiftTabWalkEveryControlOfEachPage) {
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YPreviewQXE* preview = OpenByKeys();
        ASSERT_NE(preview, nullptr);
        EXPECT_NE(FocusedId(*preview), -1) << "the focus in the preview";
        ExpectRound(*preview, kPreviewPage);
        Keys({VK_CONTROL}, VK_TAB);
        EXPECT_EQ(preview->Tabs().CurrentPage(), 2);
        EXPECT_EQ(FocusedId(*preview), kBar) << "the bar keeps the focus";
        ExpectRound(*preview, kDetailPage);
        Keys({}, VK_ESCAPE);
        ExpectClosed();
    }
}

// Ctrl+Tab from a control of the page turns the page and focuses the new
// page's first control; Ctrl+Shift+Tab turns back.
TEST_F(PreviewKeysTest, CtrlTabTurnsThePage) {
    YPreviewQXE* preview = OpenByKeys();
    ASSERT_NE(preview, nullptr);
    preview->BackButton().SetFocus();
    Pump();
    Keys({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(preview->Tabs().CurrentPage(), 2);
    EXPECT_EQ(FocusedId(*preview), P::kUnitMmId);
    Keys({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(preview->Tabs().CurrentPage(), 1);
    EXPECT_EQ(FocusedId(*preview), P::kPrinterListId);
    Keys({VK_CONTROL, VK_SHIFT}, VK_TAB);
    EXPECT_EQ(preview->Tabs().CurrentPage(), 2);
    EXPECT_EQ(FocusedId(*preview), P::kUnitMmId);
}

// Esc and Alt+F4 with the focus on each kind of control close the preview as
// Back does; the settings of the closing preview are kept.
TEST_F(PreviewKeysTest, EscAndAltF4GoBack) {
    const struct {
        const char* name;
        std::vector<UINT> held;
        UINT key;
    } keys[] = {{"Esc", {}, VK_ESCAPE}, {"Alt+F4", {VK_MENU}, VK_F4}};
    for (const int language : kLanguages) {
        YSetUILanguage(language);
        for (const auto& k : keys) {
            for (const int id : {kBar, int{P::kPrinterListId}, int{P::kBackId},
                                 int{P::kPageRangeId}, int{P::kZoomBarId}, int{Q::kFillId}}) {
                SCOPED_TRACE(std::string(k.name) + " on " + std::to_string(id) + ", language " +
                             std::to_string(language));
                YPreviewQXE* preview = OpenByKeys();
                ASSERT_NE(preview, nullptr);
                preview->SeparateTableBox().SetCheck(true, false);
                for (YListNode* n = preview->Children()->members.GetHead(); n; n = n->next)
                    if (static_cast<YWin0*>(n->item)->Id() == id)
                        static_cast<YWin0*>(n->item)->SetFocus();
                Pump();
                ASSERT_EQ(FocusedId(*preview), id);
                Keys(k.held, k.key);
                ExpectClosed();
                EXPECT_EQ(Win().stitch.chartInfo.cloth.printOptions,
                          YStitch_ClothInfo::kPrintTableApart)
                    << "what Back keeps";
                Win().stitch.chartInfo.cloth.printOptions = 0;
            }
        }
    }
}

// Esc in an open list closes the list and leaves the preview up.
TEST_F(PreviewKeysTest, EscInAnOpenListClosesOnlyTheList) {
    YPreviewQXE* preview = OpenByKeys();
    ASSERT_NE(preview, nullptr);
    preview->ZoomList().SetFocus();
    Pump();
    Keys({}, VK_DOWN);
    ASSERT_TRUE(preview->ZoomList().IsDroppedDown());
    Keys({}, VK_ESCAPE);
    EXPECT_FALSE(preview->ZoomList().IsDroppedDown());
    EXPECT_EQ(Win().previewHolder.Get(), preview);
    EXPECT_TRUE(preview->IsVisible());
}

// Tab to the page bar, Right three times: the bar, the label and the page shown
// agree, and "Curent page" chosen and printed by keys prints that page.
TEST_F(PreviewKeysTest, ThePageBarTurnsThePageAndPrintsIt) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    MakeChart(60, 45);
    Win().stitch.chartInfo.cloth.meshSize = 100; // 10 mm a cell: many pages
    int n = 0;
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YPreviewQXE* preview = OpenByKeys();
        ASSERT_NE(preview, nullptr);
        const int pages = preview->job.pageCount;
        ASSERT_GE(pages, 5);
        const std::string of = "/" + std::to_string(pages);
        preview->Tabs().TabBar().SetFocus();
        Pump();
        Walk(*preview, 14, false);
        ASSERT_EQ(FocusedId(*preview), P::kPageBarId);
        for (int i = 0; i < 3; ++i)
            Keys({}, VK_RIGHT);
        EXPECT_EQ(preview->PageBar().Position(), 4);
        EXPECT_EQ(preview->PageLabel().GetCaption().CStr(), "4" + of);
        EXPECT_EQ(preview->job.currentPage, 4) << "the page shown";
        Walk(*preview, 5, true);
        ASSERT_EQ(FocusedId(*preview), P::kCurrentPageId);
        Keys({}, VK_SPACE);
        ASSERT_TRUE(preview->PagesRadio(1).IsChecked());
        Walk(*preview, 3, true);
        ASSERT_EQ(FocusedId(*preview), P::kPrintId);
        const std::string pdf = Path("page-" + std::to_string(++n) + ".pdf").string();
        hl::PushFileDialogChoice(pdf);
        Keys({}, VK_RETURN);
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        EXPECT_STREQ(preview->job.pageRange.CStr(), "4");
        EXPECT_EQ(printtest::PageCount(pdf), 1);
        EXPECT_EQ(preview->job.currentPage, 4) << "the page shown stays";
        Keys({}, VK_ESCAPE);
        ExpectClosed();
    }
}

// Keys on the Mesh Size bar set the mesh and lay the pages out again.
TEST_F(PreviewKeysTest, TheMeshBarSetsTheMesh) {
    MakeChart(60, 45);
    YPreviewQXE* preview = OpenByKeys();
    ASSERT_NE(preview, nullptr);
    preview->MeshBar().SetFocus();
    Pump();
    ASSERT_EQ(FocusedId(*preview), Q::kMeshBarId);
    const int pages = preview->job.pageCount;
    const std::string shown = preview->MeshValue().GetCaption().CStr();
    Keys({}, VK_END);
    EXPECT_DOUBLE_EQ(preview->Mesh(), 30.0);
    EXPECT_NE(preview->MeshValue().GetCaption().CStr(), shown);
    EXPECT_GT(preview->job.pageCount, pages) << "laid out again";
    Keys({}, VK_HOME);
    EXPECT_DOUBLE_EQ(preview->Mesh(), 0.1);
    Keys({}, VK_RIGHT);
    EXPECT_DOUBLE_EQ(preview->Mesh(), 0.2);
}

// Every stop of the preview, in both languages, shows the focus while it has
// it: the page bar, the Mesh Size bar and the detail text among them.
TEST_F(PreviewKeysTest, EveryStopShowsTheFocus) {
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YPreviewQXE* preview = OpenByKeys();
        ASSERT_NE(preview, nullptr);
        ExpectFocusShown(*preview, kPreviewPage);
        Keys({VK_CONTROL}, VK_TAB);
        ExpectFocusShown(*preview, kDetailPage);
        Keys({}, VK_ESCAPE);
        ExpectClosed();
    }
}

// Tab to Print and Enter (or Space) prints; Tab to Back and Enter goes back.
TEST_F(PreviewKeysTest, PrintAndBackByKeys) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    int n = 0;
    for (const int language : kLanguages) {
        YSetUILanguage(language);
        for (const UINT key : {UINT{VK_RETURN}, UINT{VK_SPACE}}) {
            SCOPED_TRACE(std::to_string(language) + (key == VK_RETURN ? " Enter" : " Space"));
            YPreviewQXE* preview = OpenByKeys();
            ASSERT_NE(preview, nullptr);
            preview->Tabs().TabBar().SetFocus();
            Pump();
            Walk(*preview, 6, false);
            ASSERT_EQ(FocusedId(*preview), P::kPrintId);
            const std::string pdf = Path("keys-" + std::to_string(++n) + ".pdf").string();
            hl::PushFileDialogChoice(pdf);
            Keys({}, key);
            EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
            EXPECT_EQ(printtest::PageCount(pdf), preview->job.pageCount);
            Walk(*preview, 1, false);
            ASSERT_EQ(FocusedId(*preview), P::kBackId);
            Keys({}, key);
            ExpectClosed();
        }
    }
}

} // namespace
} // namespace commandtest

namespace commandtest {
namespace {

// A click into each text field of each page, after Tab went elsewhere: Tab and
// Shift+Tab go on to its neighbours in the page's order, and a margin typed
// and left by Tab is the job's margin.
class PreviewClickTabTest : public PreviewKeysTest {
protected:
    static void ClickInto(YWin0* field) {
        const YRect r = field->GetClientRect();
        const YPoint p = field->ClientToScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        hl::AdvanceTime(1000); // no double click
        hl::Click(p.x, p.y);
        Pump();
    }
    void WalkTo(YPreview& preview, int id) {
        for (int i = 0; i < 40 && FocusedId(preview) != id; ++i)
            Keys({}, VK_TAB);
    }
    void ExpectClicksSetTheStop(YPreview& preview, const std::vector<int>& page,
                                const std::vector<int>& fields) {
        const size_t n = page.size();
        for (const int id : fields) {
            const size_t i =
                static_cast<size_t>(std::find(page.begin(), page.end(), id) - page.begin());
            ASSERT_LT(i, n);
            for (const bool back : {false, true}) {
                SCOPED_TRACE(std::to_string(id) + (back ? " Shift+Tab" : " Tab"));
                WalkTo(preview, page[(i + n / 2 + 1) % n]);
                ClickInto(Member(preview, id));
                ASSERT_EQ(FocusedId(preview), id) << "the click gives the focus";
                Keys(back ? std::vector<UINT>{VK_SHIFT} : std::vector<UINT>{}, VK_TAB);
                EXPECT_EQ(FocusedId(preview), page[(i + (back ? n - 1 : 1)) % n]);
            }
        }
    }
};

TEST_F(PreviewClickTabTest, AClickIntoAFieldIsWhereTabGoesOnFrom) {
    const std::vector<int> margins = {P::kMarginTopId, P::kMarginLeftId, P::kMarginRightId,
                                      P::kMarginBottomId};
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YPreviewQXE* preview = OpenByKeys();
        ASSERT_NE(preview, nullptr);
        ExpectClicksSetTheStop(*preview, kPreviewPage, {P::kPageRangeId});
        Keys({VK_CONTROL}, VK_TAB);
        ASSERT_EQ(preview->Tabs().CurrentPage(), 2);
        std::vector<int> fields = margins;
        fields.push_back(P::kDetailTextId);
        ExpectClicksSetTheStop(*preview, kDetailPage, fields);
        // In mm, each margin typed 7 more than it was.
        ClickInto(Member(*preview, P::kUnitMmId));
        ASSERT_TRUE(preview->UnitMm().IsChecked());
        const int order[] = {YPrintJob::kMarginTop, YPrintJob::kMarginLeft, YPrintJob::kMarginRight,
                             YPrintJob::kMarginBottom};
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(margins[k]);
            const double before = preview->job.margins[order[k]];
            WalkTo(*preview, kBar);
            WalkTo(*preview, P::kUnitMmId);
            ClickInto(Member(*preview, margins[k]));
            Keys({VK_CONTROL}, 'A');
            const int typed = static_cast<int>(before) + 7;
            const std::string value = std::to_string(typed);
            hl::TypeText(std::u16string(value.begin(), value.end()));
            Pump();
            EXPECT_DOUBLE_EQ(preview->job.margins[order[k]], before) << "not before it is left";
            Keys({}, VK_TAB);
            EXPECT_NE(FocusedId(*preview), margins[k]);
            EXPECT_DOUBLE_EQ(preview->job.margins[order[k]], typed);
        }
        Keys({}, VK_ESCAPE);
        ExpectClosed();
    }
}

} // namespace
} // namespace commandtest
