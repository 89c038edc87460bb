// The password field: its text stays inside it (no Copy, no Cut, no copied
// notification) and it shows, and places its caret, as stars.
#include "controlsfixture.h"

#include "controls/yledit.h"
#include "controls/ymenu.h"
#include "platform/headless.h"
#include "platform/headless_ime.h"
#include "platform/headless_services.h"
#include "platform/winimm.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
namespace hl = yplat::headless;

// Tests real fields on the headless platform by contrast: a password field against a plain one,
// against one with other text, or against itself once the mode is off. Field builds a focused
// control; the tests then act on it by keys, mouse or direct calls, pump the queue, and read back
// the clipboard, recorded commands, pixels or input context. The clipboard is shared state, so it
// is reset before and after each test.
class Password : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        hl::ResetClipboard();
    }
    void TearDown() override {
        hl::ResetClipboard();
        ControlsTest::TearDown();
    }
    // A focused field at the rectangle holding the text, all of it selected.
    YLEdit* Field(std::uint16_t id, const char* text, bool password, YRect r = {10, 10, 209, 35}) {
        auto* edit = Keep(new YLEdit);
        EXPECT_TRUE(edit->YWin0::Create(r, dlg_, id));
        edit->SetPasswordMode(password);
        YStr caption;
        caption.AssignText(text);
        edit->SetText(caption, true);
        edit->SetFocus();
        Pump();
        edit->SelectAll();
        return edit;
    }
    // Pastes through the program's own clipboard function and returns a std::string, so the result
    // outlives the local YStr.
    static std::string Clipboard(YWin0* owner) {
        YStr text;
        YClipboard_PasteTextACP(owner, text);
        return text.CStr();
    }
    // A failed ASSERT leaves only this helper, which must therefore return void; the calling test
    // goes on.
    static void PutOnClipboard(YWin0* owner, const char* text) {
        YStr s;
        s.AssignText(text);
        ASSERT_TRUE(YClipboard_CopyText(owner, s));
    }
    // Client pixels that differ between two fields of the same size.
    static int Differing(YWin0* a, YWin0* b) {
        // Only the first field is measured, so both must have the same size. The edges are
        // inclusive, hence the <= in both loops.
        const YRect r = a->GetClientRect();
        int n = 0;
        for (int y = 0; y <= r.bottom; ++y)
            for (int x = 0; x <= r.right; ++x)
                n += Pixel(a, x, y) != Pixel(b, x, y);
        return n;
    }
    // True if the code occurs anywhere among the commands taken; their order and any others do not
    // matter.
    bool Notified(std::uint16_t id, std::uint16_t code) {
        const std::vector<std::string> commands = TakeCommands();
        return std::find(commands.begin(), commands.end(), Cmd(id, code)) != commands.end();
    }
};

// Control goes down first and comes up last, so the letter is pressed and released while it is
// held. The casts give both list elements one type. The keys go to whatever has the focus, and the
// pump handles them before the function returns.
void CtrlKey(UINT vk) {
    for (UINT k : {static_cast<UINT>(VK_CONTROL), vk})
        hl::KeyDown(k);
    for (UINT k : {vk, static_cast<UINT>(VK_CONTROL)})
        hl::KeyUp(k);
    hl::PumpMessages();
}

struct Way {
    const char* name;
    std::function<void(YLEdit*)> run;
    bool cuts; // removes the selection when the field is a plain one
};

// The direct calls hand their result to UpdateView here; the key and command rows make no such
// call. The key rows ignore the pointer and rely on Field having set the focus.
const Way kWays[] = {
    {"Ctrl+C", [](YLEdit*) { CtrlKey('C'); }, false},
    {"Ctrl+X", [](YLEdit*) { CtrlKey('X'); }, true},
    {"Copy", [](YLEdit* e) { e->UpdateView(e->Copy(), true); }, false},
    {"Cut", [](YLEdit* e) { e->UpdateView(e->Cut(), true); }, true},
    {"copy command", [](YLEdit* e) { e->ExecuteCommand(YSEdit::kCmdCopy, false); }, false},
    {"cut command", [](YLEdit* e) { e->ExecuteCommand(YSEdit::kCmdCut, false); }, true},
};

// Each way also runs in a plain field, which proves that it works there and that the refusal is
// not just a way that does nothing.
TEST_F(Password, CopyAndCutAreRefusedEveryWay) {
    for (const Way& way : kWays) {
        for (const bool password : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (password ? " in a password field" : ""));
            YLEdit* edit = Field(140, "s3cret", password);
            // A known text tells a refused copy, which leaves "before", from one that emptied or
            // replaced the clipboard.
            PutOnClipboard(edit, "before");
            // Drops whatever creating and filling the field sent, so that Notified sees only what
            // the way under test causes.
            TakeCommands();
            way.run(edit);
            Pump();
            EXPECT_EQ(Clipboard(edit), password ? "before" : "s3cret");
            EXPECT_EQ(Notified(140, YSEdit::kCodeCopied), !password);
            // Ctrl+X in a plain field gives true: empty caption, modified. Ctrl+C there, or either
            // key in a password field, gives false: "s3cret" stays and the field is unmodified.
            const bool removed = !password && way.cuts;
            EXPECT_STREQ(edit->GetCaption().CStr(), removed ? "" : "s3cret");
            EXPECT_EQ(edit->IsModified(), removed) << "a refused cut changes nothing";
        }
    }
}

TEST_F(Password, TheContextMenuOffersNeitherCutNorCopy) {
    YLEdit* edit = Field(141, "s3cret", true);
    PutOnClipboard(edit, "before");
    std::vector<int> disabled;
    // The item states are read from inside the opened notification, while the popup exists. Other
    // codes are still recorded as commands.
    dlg_->onCommand = [&](std::uint16_t id, std::uint16_t code, HWND) {
        if (code != YMenu::kCodeOpened) {
            commands_.push_back(Cmd(id, code));
            return;
        }
        YMenu* root = YMenu_PopupAt(1);
        // On failure this leaves only the lambda; the list then stays empty and the comparison
        // after the click fails too.
        ASSERT_NE(root, nullptr);
        for (std::uint16_t item : {22012, 22013, 22014, 22017})
            disabled.push_back(root->GetItemState(YMenu::kStateDisabled, item));
        // Escape dismisses the menu without choosing an item, so the clipboard check is not
        // disturbed.
        hl::KeyDown(VK_ESCAPE);
        hl::KeyUp(VK_ESCAPE);
    };
    MoveTo(edit, 30, 12);
    Press(1);
    Release(1);
    // Cut, Copy, Paste, Delete: only Paste and Delete are offered.
    EXPECT_EQ(disabled, (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(Clipboard(edit), "before");
}

TEST_F(Password, ShowsStarsAndPlacesTheCaretAfterThem) {
    // Two texts of very different widths look the same and put the caret at the same place.
    YLEdit* narrow = Field(142, "illi", true, {10, 10, 209, 35});
    // Both rectangles are 200 by 26 pixels, so the pictures can be compared pixel by pixel.
    YLEdit* wide = Field(143, "WMWM", true, {10, 60, 209, 85});
    // Columns count from 1, so 5 is the place after four characters. The selection goes first
    // because Field selects everything.
    const auto caretAtEnd = [&] {
        for (YLEdit* e : {narrow, wide}) {
            e->ClearSelection();
            e->caretColumn = 5;
            e->ClampCaretToLine(true);
            e->PlaceCaret();
        }
    };
    caretAtEnd();
    EXPECT_EQ(narrow->caret.X(), wide->caret.X());
    EXPECT_GT(narrow->caret.X(), narrow->leftMargin);
    // The way back from pixel to column must use the star widths too, or a click would land on the
    // wrong character.
    EXPECT_EQ(narrow->PixelToColumn(narrow->CurrentLineText(), narrow->caretX), 5);
    // Neither shows the focus while they are compared.
    Field(144, "", false, {10, 110, 209, 135});
    narrow->Redraw();
    wide->Redraw();
    Pump();
    EXPECT_EQ(Differing(narrow, wide), 0) << "the pictures of both fields are the same";

    // Leaving the mode shows the text and its own widths again.
    narrow->SetPasswordMode(false);
    wide->SetPasswordMode(false);
    EXPECT_FALSE(narrow->IsPassword());
    // The caret is placed anew so that its position comes from the real letters: "illi" now ends
    // left of "WMWM".
    caretAtEnd();
    EXPECT_LT(narrow->caret.X(), wide->caret.X());
    narrow->Redraw();
    wide->Redraw();
    Pump();
    EXPECT_GT(Differing(narrow, wide), 0);
}

TEST_F(Password, HasNoInputContextAndLeavingTheModeRestoresIt) {
    YLEdit* edit = Field(145, "", true);
    // The input context belongs to the field's own window, while the native input method state is
    // asked of the top-level window.
    HWND root = GetAncestor(edit->Handle(), GA_ROOT);
    EXPECT_EQ(ImmGetContext(edit->Handle()), nullptr);
    EXPECT_FALSE(hl::NativeImeEnabled(root)) << "its keys bypass the input method";
    // The commit still succeeds without a context; its text arrives as ordinary typing and no
    // composition starts.
    ASSERT_TRUE(hl::CommitImeText(u"pw"));
    Pump();
    EXPECT_FALSE(edit->stateFlags & YSEdit::kStateComposing);
    EXPECT_STREQ(edit->CurrentLineText()->CStr(), "pw") << "typed as plain characters";

    edit->SetPasswordMode(false);
    // Kept so that a second switch to plain mode can be shown to leave this very context in place.
    HIMC restored = ImmGetContext(edit->Handle());
    EXPECT_NE(restored, nullptr);
    EXPECT_TRUE(hl::NativeImeEnabled(root));
    edit->SetPasswordMode(false);
    EXPECT_EQ(ImmGetContext(edit->Handle()), restored) << "the same context, once";
    edit->SetPasswordMode(true);
    EXPECT_EQ(ImmGetContext(edit->Handle()), nullptr);
}

// Without a window there is no context to detach yet, so the mode has to be remembered and take
// effect at creation. The plain field shows that a context is otherwise present.
TEST_F(Password, SetBeforeTheWindowExistsItStartsWithoutContext) {
    auto* early = Keep(new YLEdit);
    early->SetPasswordMode(true);
    ASSERT_TRUE(early->YWin0::Create({10, 10, 209, 35}, dlg_, 146));
    auto* plain = Keep(new YLEdit);
    ASSERT_TRUE(plain->YWin0::Create({10, 60, 209, 85}, dlg_, 147));
    EXPECT_EQ(ImmGetContext(early->Handle()), nullptr);
    EXPECT_NE(ImmGetContext(plain->Handle()), nullptr);
}

} // namespace
