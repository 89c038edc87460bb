// A combo box in a dialog on a real display: its list opened with a click on
// the drop button, an item chosen with the pointer through xdotool, and the
// focus still in the dialog afterwards.
#include "controls/ycombobox.h"
#include "platform/screenshot.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "tests/controls/x11/x11apptest.h"
#include "tests/window/pngwrite.h"
#include "window/ywinapp.h"
#include "ytest_display.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Records the commands it receives as "id/code" text in order of arrival, so that one comparison
// at the end of the test shows both what was sent and that nothing else came.
class Dialog : public YWin {
public:
    std::vector<std::string> commands;
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND) override {
        commands.push_back(std::to_string(id) + "/" + std::to_string(code));
    }
};

// True when the shell command ends with status 0. The arguments reach the shell unquoted, so
// callers pass plain words and numbers.
bool Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

bool PointerTo(const YPoint& p) {
    return Xdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
}

class ComboX11 : public ctlx11::X11AppTest {
protected:
    void SetUp() override {
        // Comes before the base SetUp: if the set-up ends here no application object exists, and
        // TearDown returns at Started().
        Y_REQUIRE(std::system("command -v xdotool >/dev/null") == 0, "xdotool is missing");
        X11AppTest::SetUp();
    }
    // The combo box goes first, then the windows still registered, then a hook left behind by a
    // test that stopped with its list open; the application they run in ends last. Deleting a null
    // combo_ does nothing, so a test that failed before creating it can pass through here too.
    void TearDown() override {
        if (!Started()) return;
        delete combo_;
        DeleteWindows();
        if (YDropDownHook_Window()) YDropDownHook_Remove();
        StopApp();
    }

    YComboBox* combo_ = nullptr;
};

TEST_F(ComboX11, AChoiceWithTheMouseKeepsTheFocusInTheDialog) {
    auto* dialog = new Dialog;
    dialog->SetKind(YWin0::kSecondary);
    dialog->SetStyleBits(YWin0::kStyleHostsChildren, true);
    dialog->SetInitialRect(140, 140, 539, 439);
    ASSERT_EQ(YWinApp_CreateWindow(nullptr, 0, dialog), dialog);
    combo_ = new YComboBox;
    combo_->SetBorderStyle(YSEdit::kEditorBorderStyle);
    ASSERT_TRUE(combo_->Create(dialog, 300, 20, 40, 200));
    ASSERT_TRUE(combo_->CreateDropList());
    for (const char* name : {"Aida 14", "Aida 16", "Linen 28", "Linen 32"}) {
        YStr text, data;
        text.SetCStr(name);
        data.SetCStr(name);
        combo_->ListBox().AddItem(text, data);
    }
    dialog->Show();
    combo_->SetFocus();
    // Focus changes arrive as events, so the test pumps until they are in. The combo box hands the
    // focus to its text part, hence the comparison with the editor's handle and not its own.
    ASSERT_TRUE(ytest::PumpUntil([&] { return GetFocus() == combo_->Editor().Handle(); }))
        << "the text part has the focus";

    YDButton& button = combo_->DropButton();
    const YRect b = button.GetClientRect();
    // xdotool takes screen coordinates, so the middle of the button is converted first.
    ASSERT_TRUE(PointerTo(button.ClientToScreen((b.left + b.right) / 2, (b.top + b.bottom) / 2)));
    ASSERT_TRUE(Xdotool("click 1"));
    // The click comes from another process and shows only once its event has been pumped.
    ASSERT_TRUE(ytest::PumpUntil([&] { return combo_->IsDroppedDown(); })) << "the list opens";
    EXPECT_EQ(YDropDownHook_Window(), combo_);

    YLBClass* list = combo_->List();
    int y = 0;
    // Walks down the list to the first row that belongs to item 3. The limit of 200 ends the loop
    // if the item is not in view.
    while (y < 200 && list->HitTest(5, y) != 3)
        ++y;
    // Four pixels further down must still be item 3. This also stops the test when the loop above
    // ran out without finding it.
    ASSERT_EQ(list->HitTest(5, y + 4), 3);
    // HitTest counts from inside the margins and ClientToScreen from the client corner, so the
    // margins are added back here.
    ASSERT_TRUE(
        PointerTo(list->ClientToScreen(list->MarginLeft() + 20, list->MarginTop() + y + 4)));
    EXPECT_TRUE(ytest::PumpUntil([&] { return list->Current() == 3; })) << "hovered";
    const YRect d = dialog->GetWindowRect();
    // Reaches from the dialog's top left corner to 10 pixels below the popup, which may hang out
    // of the dialog. Edges are inclusive, so the picture size below adds 1: 140 to 539 is 400
    // pixels.
    const YRect shot{d.left, d.top, d.right, combo_->Popup().GetWindowRect().bottom + 10};
    EXPECT_TRUE(ytest::Settle()) << "the hovered list is painted";
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/combobox_open_x11.png",
                                  shot.right - shot.left + 1, shot.bottom - shot.top + 1,
                                  ytest::ScreenPixels(shot)));
    ASSERT_TRUE(Xdotool("click 1"));
    EXPECT_TRUE(ytest::PumpUntil([&] { return !combo_->IsDroppedDown(); })) << "chosen";
    // The combo box reports itself closed before the popup need be gone from the display. Waiting
    // for both, and then for the late focus events, keeps the focus checks below from passing too
    // early.
    EXPECT_TRUE(ytest::PumpUntil([&] { return !IsWindowVisible(combo_->Popup().Handle()); }));
    EXPECT_TRUE(ytest::Settle()) << "the focus events of the closing list are in";

    EXPECT_STREQ(combo_->GetCaption().CStr(), "Linen 28");
    // One command for the whole run: opening the list and hovering over it sent nothing, and the
    // choice sent code 3 under the combo box's id.
    EXPECT_EQ(dialog->commands, (std::vector<std::string>{"300/3"}));
    EXPECT_EQ(YDropDownHook_Window(), nullptr);
    EXPECT_EQ(GetActiveWindow(), dialog->Handle()) << "the dialog kept the activation";
    EXPECT_EQ(GetFocus(), combo_->Editor().Handle()) << "the focus stayed in the combo box";
}

} // namespace
