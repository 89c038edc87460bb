// The chart password dialog: its frame in both modes and languages, the
// password field (stars only, no Copy or Cut, focused first), setting a
// password through the dialog and unlocking with the right, a wrong and an
// empty text; the password reaches neither the log nor a message.
#include "app/ydlg_imagepwd.h"
#include "foundation/yerrorlog.h"
#include "platform/headless_services.h"
#include "tests/app/chartdlg_fixture.h"
#include "tests/chart/datafile_fixture.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace chartdlgtest {
namespace {

namespace hl = yplat::headless;

// The wrong tries further down are built from this text: one lacks its last letter, another has
// some letters in the other case. A change here has to be carried over to them.
constexpr const char* kSecret = "Zq7-s3cret";

// What a timer does to the dialog in the foreground while it runs modal.
std::function<void(YDlg_ImagePWD*)>& OnShown() {
    // A timer callback has no argument for data of the test's own, so the action is passed through
    // this one static object, which has to be set before the timer starts.
    static std::function<void(YDlg_ImagePWD*)> act;
    return act;
}

void CALLBACK ActOnDialog(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // The timer is stopped first, so the action runs once even if it lets further messages
    // through. When the foreground window is not a password dialog the cast gives null and nothing
    // is done.
    KillTimer(hwnd, id);
    if (auto* d = dynamic_cast<YDlg_ImagePWD*>(YWin0::FromHandle(GetForegroundWindow())))
        OnShown()(d);
}

void CtrlKey(UINT vk) {
    // Control goes down first and comes up last, so it is held for the whole press of the other
    // key.
    for (UINT k : {static_cast<UINT>(VK_CONTROL), vk})
        hl::KeyDown(k);
    for (UINT k : {vk, static_cast<UINT>(VK_CONTROL)})
        hl::KeyUp(k);
    hl::PumpMessages();
}

class PasswordDlgTest : public ChartDlgTest {
protected:
    void SetUp() override {
        ChartDlgTest::SetUp();
        // The clipboard is shared by the tests of this process, so it is reset before and after
        // each one.
        hl::ResetClipboard();
    }
    void TearDown() override {
        hl::ResetClipboard();
        ChartDlgTest::TearDown();
    }
    // Runs the dialog modal; the timer types the text and presses the button.
    bool AskTyping(std::int32_t mode, const char* text, std::uint16_t button, YStr& typed) {
        // The lambda copies the pointer, not the characters, so text has to last until the timer
        // has fired; the callers pass literals and kSecret.
        OnShown() = [=](YDlg_ImagePWD* d) {
            d->edit.SetText(Str(text), true);
            YWin0_PostCommand(d, 1, d->BarButton(button), d->BarButton(button)->Id());
        };
        // With no window SetTimer ignores the 1 and returns an id of its own, which is the one to
        // stop. The timer has to be set before Ask, which does not return until the dialog ends.
        const UINT_PTR timer = SetTimer(nullptr, 1, 50, ActOnDialog);
        const bool ok = YDlg_ImagePWD::Ask(dlg_, mode, typed);
        // The callback has normally stopped the timer already; this covers an Ask that returns
        // before the timer fires.
        KillTimer(nullptr, timer);
        return ok;
    }
    static std::string Log() {
        YStr path;
        YErrorLog_GetPath(path);
        std::ifstream in(Utf8(path));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string Clipboard(YWin0* owner) {
        YStr text;
        YClipboard_PasteTextACP(owner, text);
        // CStr may give null for an empty text, and a std::string must not be made from null.
        return text.CStr() ? text.CStr() : "";
    }
};

TEST_F(PasswordDlgTest, FrameOfEachModeAndLanguage) {
    struct Case {
        int language;
        std::int32_t mode;
        const char* header;
        const char* prompt;
    };
    const Case cases[] = {
        {kUILanguageEnglish, 0, "Password Setting", "New Password:"},
        {kUILanguageEnglish, 1, "Password Deleting", "Current Password:"},
        {kUILanguageJapanese, 0, "図案パスワードの設定", "新しいパスワード:"},
        {kUILanguageJapanese, 1, "図案パスワードの解除", "現在のパスワード:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        YSetUILanguage(c.language);
        YDlg_ImagePWD* d = Open<YDlg_ImagePWD>(c.mode);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetWindowSize().width, 320);
        EXPECT_EQ(d->GetWindowSize().height, 240);
        EXPECT_EQ(Utf8(d->DlgLayout().headerText), c.header);
        EXPECT_EQ(Utf8(d->prompt.GetCaption()), c.prompt);
        // The message area starts at 52 under the header band: the prompt 30 below it.
        EXPECT_EQ(RectOf(&d->prompt), "10,82,129,106");
        EXPECT_EQ(RectOf(&d->edit), "20,112,289,141");
        EXPECT_EQ(d->prompt.Id(), 107);
        EXPECT_EQ(d->edit.Id(), 108);
        EXPECT_TRUE(d->edit.IsPassword());
        // The password field comes first, then the two bar buttons, 1 for OK and 2 for Cancel.
        EXPECT_EQ(Utf8(d->Children()->tabOrder), "108,1,2");
        EXPECT_EQ(d->ButtonCount(), 2);
        EXPECT_EQ(GetFocus(), d->edit.Handle()) << "the field is focused first";
    }
}

TEST_F(PasswordDlgTest, TheFieldShowsOnlyStars) {
    YDlg_ImagePWD* a = Open<YDlg_ImagePWD>(0);
    YDlg_ImagePWD* b = Open<YDlg_ImagePWD>(0);
    // The two texts are equally long but made of narrow and of wide letters, so drawing the
    // letters themselves would give different pictures.
    a->edit.SetText(Str("illi"), true);
    b->edit.SetText(Str("WMWM"), true);
    // Neither field holds the focus, so neither shows a caret.
    a->BarButton(1)->SetFocus();
    Pump();
    a->edit.Redraw();
    b->edit.Redraw();
    Pump();
    const YRect r = a->edit.GetClientRect();
    int differing = 0, ink = 0;
    // The background is sampled two pixels in from the right edge at half height, away from the
    // short text at the left.
    const COLORREF paper = Pixel(&a->edit, r.right - 2, r.bottom / 2);
    for (int y = 0; y <= r.bottom; ++y)
        for (int x = 0; x <= r.right; ++x) {
            differing += Pixel(&a->edit, x, y) != Pixel(&b->edit, x, y);
            ink += Pixel(&a->edit, x, y) != paper;
        }
    EXPECT_EQ(differing, 0) << "two texts of four characters look the same";
    // Two blank fields would also look the same, so something must have been drawn. The caption
    // still gives the real text: only the drawing is masked.
    EXPECT_GT(ink, 0);
    EXPECT_STREQ(a->edit.GetCaption().CStr(), "illi");
}

TEST_F(PasswordDlgTest, CopyAndCutLeaveTheClipboardAlone) {
    YDlg_ImagePWD* d = Open<YDlg_ImagePWD>(0);
    // A known text is put on the clipboard first, so that a copy, or a cut that empties it, would
    // show.
    ASSERT_TRUE(YClipboard_CopyText(d, Str("before")));
    d->edit.SetText(Str(kSecret), true);
    d->edit.SetFocus();
    // Everything is selected, so Copy and Cut would have something to take.
    d->edit.SelectAll();
    Pump();
    CtrlKey('C');
    EXPECT_EQ(Clipboard(d), "before");
    CtrlKey('X');
    EXPECT_EQ(Clipboard(d), "before");
    EXPECT_STREQ(d->edit.GetCaption().CStr(), kSecret);
}

TEST_F(PasswordDlgTest, SettingTakesTheTypedTextOnOkOnly) {
    YStr typed;
    ASSERT_TRUE(AskTyping(0, kSecret, 1, typed));
    EXPECT_STREQ(typed.CStr(), kSecret);
    // The dialog is given "ignored" before Cancel is pressed, so the old value surviving shows
    // that the caller's string is written on OK alone.
    YStr other = Str("kept");
    EXPECT_FALSE(AskTyping(0, "ignored", 2, other)) << "Cancel";
    EXPECT_STREQ(other.CStr(), "kept");
}

TEST_F(PasswordDlgTest, UnlockWithTheRightAWrongAndAnEmptyText) {
    struct Case {
        int language;
        const char* typed;
        bool removed;
        const char* text;
        const char* header;
        std::uint32_t kind;
    };
    const Case cases[] = {
        {kUILanguageEnglish, kSecret, true, "The password is deleted.", "Password Deleteing", 0},
        {kUILanguageEnglish, "Zq7-s3cre", false, "The password is invalid.", "Password Deleting",
         0x400},
        {kUILanguageEnglish, "", false, "The password is invalid.", "Password Deleting", 0x400},
        {kUILanguageEnglish, "zq7-S3CRET", false, "The password is invalid.", "Password Deleting",
         0x400},
        {kUILanguageJapanese, kSecret, true, "パスワードを解除しました。", "パスワードの解除", 0},
        {kUILanguageJapanese, "x", false, "パスワードが不正です。", "パスワードの解除", 0x400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        YSetUILanguage(c.language);
        YStr password = Str(kSecret);
        // This starts as the opposite of what is expected, so the check passes only if Unlock has
        // really returned the right answer.
        bool removed = !c.removed;
        const datafiletest::ShownBox box = datafiletest::RunShowingBox(
            [&] { removed = YDlg_ImagePWD::Unlock(dlg_, password, Str(c.typed)); });
        EXPECT_EQ(removed, c.removed);
        // Success empties the caller's password, and a wrong text leaves it as it was.
        EXPECT_STREQ(password.CStr() ? password.CStr() : "", c.removed ? "" : kSecret);
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(Utf8(box.text), c.text);
        EXPECT_EQ(Utf8(box.header), c.header);
        EXPECT_EQ(box.kind, c.kind);
        EXPECT_EQ(Utf8(box.text).find(kSecret), std::string::npos);
    }
}

TEST_F(PasswordDlgTest, ThePasswordNeverReachesTheLog) {
    YStr typed;
    // Three ways the password could leak are taken in turn before the log is searched: typing it
    // in the dialog, a failed unlock and a successful one with the text the dialog gave back.
    ASSERT_TRUE(AskTyping(1, kSecret, 1, typed));
    YStr password = Str(kSecret);
    datafiletest::RunShowingBox([&] { YDlg_ImagePWD::Unlock(dlg_, password, Str("wrong")); });
    datafiletest::RunShowingBox([&] { YDlg_ImagePWD::Unlock(dlg_, password, typed); });
    EXPECT_EQ(Log().find(kSecret), std::string::npos);
}

} // namespace
} // namespace chartdlgtest
