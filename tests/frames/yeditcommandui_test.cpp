/*
 * Checks that the edit commands of a menu and a tool bar are switched on and off together. The
 * fixture builds both bars with the same six command ids, hands them to a YEditCommandUI and
 * leaves the editor for each test to set. A test then changes the editor's history, the clipboard
 * or the notification code, calls the object and compares the text from States() with the expected
 * pairs. Both bars start with the six commands enabled, so a disabled state has to come from a
 * call.
 */
#include "mainframe.h"

#include "controls/ysedit.h"
#include "frames/yeditcommandui.h"
#include "frames/ytoolbar.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using frametest::FramesTest;
using frametest::Text;

constexpr char kEditMenu[] = "@<`1;&Edit`200`2;>;"
                             "@<`2;&Undo`201;&Redo`202;-;Cu&t`203;&Copy`204;&Paste`205;"
                             "&Delete`206;>;@>";
constexpr char kEditTools[] = "@<;Undo`201;Redo`202;Cut`203;Copy`204;Paste`205;Delete`206;@>";
// The order sets the columns of States() and has to match the expected texts: undo, redo, cut,
// copy, paste, delete.
constexpr std::uint16_t kIds[] = {201, 202, 203, 204, 205, 206};

class EditCommands : public FramesTest {
protected:
    void SetUp() override {
        FramesTest::SetUp();
        top_ = Top("top:");
        menu_->ParseMenuText(Text(kEditMenu));
        menu_->InitMenuBar();
        ASSERT_TRUE(menu_->Create({0, 0, 0, 22}, top_, 21002));
        tools_->ParseText(kEditTools);
        ASSERT_TRUE(tools_->Create({0, 23, 0, 51}, top_, 191));
        edit_.SetMode(YSEdit::kModeMultiLine);
        edit_.ResetView();
        ui_.menu = menu_.get();
        ui_.toolBar = tools_.get();
        ui_.undoId = 201;
        ui_.redoId = 202;
        ui_.cutId = 203;
        ui_.copyId = 204;
        ui_.pasteId = 205;
        ui_.deleteId = 206;
        // Paste follows the clipboard, which outlives a test, so text left by an earlier one would
        // change the expected states.
        EmptyTheClipboard();
    }
    void TearDown() override {
        // The bars go first; as members they would otherwise be destroyed only after
        // FramesTest::TearDown.
        tools_.reset();
        menu_.reset();
        FramesTest::TearDown();
    }
    void EmptyTheClipboard() {
        if (OpenClipboard(top_->Handle())) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    // "menu/tool bar" enabled states of the six ids: "1/1" enabled in both.
    std::string States() {
        std::string out;
        for (std::uint16_t id : kIds) {
            const bool inMenu = menu_->IsItemEnabled(id);
            const YButtonItem* b = tools_->Button(tools_->FindButton(id));
            // An id without a button counts as disabled.
            const bool onBar = b && (b->flags & YToolBar::kEnabled);
            out += std::string(out.empty() ? "" : " ") + (inMenu ? "1" : "0") + "/" +
                   (onBar ? "1" : "0");
        }
        return out;
    }

    ywintest::WinProbe* top_ = nullptr;
    std::unique_ptr<YMenu> menu_ = std::make_unique<YMenu>();
    std::unique_ptr<YToolBar> tools_ = std::make_unique<YToolBar>();
    YSEdit edit_;
    YEditCommandUI ui_;
};

TEST_F(EditCommands, WithAnEditorTheStatesFollowItsHistoryClipboardAndSelection) {
    ui_.editor = &edit_;
    ui_.DisableAll();
    //         undo  redo  cut   copy  paste delete
    EXPECT_EQ(States(), "0/0 0/0 0/0 0/0 0/0 0/0") << "empty history and clipboard";
    edit_.InsertChar('a', kCharsetBasic);
    edit_.InsertChar('b', kCharsetBasic);
    ui_.Update();
    EXPECT_EQ(States(), "1/1 0/0 0/0 0/0 0/0 0/0");
    // One of the two typed characters is undone, which leaves a step in each direction.
    edit_.Undo();
    ui_.Update();
    EXPECT_EQ(States(), "1/1 1/1 0/0 0/0 0/0 0/0");
    // The code alone switches Cut, Copy and Delete on: the test has selected nothing in the
    // editor.
    ui_.OnEditNotify(YEditCommandUI::kCodeSelection);
    EXPECT_EQ(States(), "1/1 1/1 1/1 1/1 0/0 1/1");
    ui_.OnEditNotify(YEditCommandUI::kCodeCopied);
    EXPECT_EQ(States(), "1/1 1/1 1/1 1/1 1/1 1/1");
    ui_.OnEditNotify(YEditCommandUI::kCodeNoSelection);
    EXPECT_EQ(States(), "1/1 1/1 0/0 0/0 1/1 0/0");
    ui_.OnEditNotify(999);
    EXPECT_EQ(States(), "1/1 1/1 0/0 0/0 1/1 0/0") << "other codes change nothing";
    ASSERT_TRUE(YClipboard_CopyText(top_, Text("text")));
    // With an editor, DisableAll still sets Undo and Redo by the history and Paste by the
    // clipboard; only the three selection commands are sure to go off.
    ui_.DisableAll();
    EXPECT_EQ(States(), "1/1 1/1 0/0 0/0 1/1 0/0") << "text on the clipboard enables Paste";
}

TEST_F(EditCommands, APasswordSelectionOffersNeitherCutNorCopy) {
    ui_.editor = &edit_;
    edit_.SetPasswordMode(true);
    ui_.DisableAll();
    // The selection code enables Delete alone here, since deleting puts nothing on the clipboard.
    ui_.OnEditNotify(YEditCommandUI::kCodeSelection);
    //         undo  redo  cut   copy  paste delete
    EXPECT_EQ(States(), "0/0 0/0 0/0 0/0 0/0 1/1");
}

TEST_F(EditCommands, WithoutAnEditorOnlyDisableAllActs) {
    ui_.Update();
    ui_.OnEditNotify(YEditCommandUI::kCodeSelection);
    ui_.OnEditNotify(YEditCommandUI::kCodeCopied);
    EXPECT_EQ(States(), "1/1 1/1 1/1 1/1 1/1 1/1");
    ASSERT_TRUE(YClipboard_CopyText(top_, Text("text")));
    // Paste goes off too although the clipboard holds text, because no editor is set.
    ui_.DisableAll();
    EXPECT_EQ(States(), "0/0 0/0 0/0 0/0 0/0 0/0");
    ui_.Update();
    EXPECT_EQ(States(), "0/0 0/0 0/0 0/0 0/0 0/0");
}

TEST_F(EditCommands, AMissingCommandOrBarIsLeftOut) {
    ui_.editor = &edit_;
    // An id of 0 and a null bar are skipped. Delete therefore keeps its initial 1/1, and the tool
    // bar keeps all six on while the menu loses Undo, Redo and Paste.
    ui_.deleteId = 0;
    ui_.toolBar = nullptr;
    ui_.DisableAll();
    ui_.OnEditNotify(YEditCommandUI::kCodeSelection);
    EXPECT_EQ(States(), "0/1 0/1 1/1 1/1 0/1 1/1") << "the bar untouched, Delete left alone";
}

} // namespace
