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
