/*
 * Asks for a password in a small dialog and clears the chart's password when the typed one
 * matches. Ask only collects the text; Unlock compares it and passes a match on to Remove, which
 * empties the caller's string. After Ask in the set mode, storing the new password is left to the
 * caller.
 */
#include "app/ydlg_imagepwd.h"

#include "app/ydlg_common.h"
#include "chart/ylangtext.h"
#include "foundation/yapp.h"
#include "frames/ymsgbox.h"
#include "frames/ywin_center.h"
#include "window/yform.h"

namespace {

constexpr std::uint16_t kFormId = 11;

} // namespace

YDlg_ImagePWD::YDlg_ImagePWD(std::int32_t mode) : mode(mode) {}

void YDlg_ImagePWD::SetupFrame() {
    YDlg_SetupFrame(this, kWidth, kHeight);
}

void YDlg_ImagePWD::OnCreate(bool* cancel) {
    // The mode changes only the header and the prompt; the controls are the same in both modes.
    const bool setting = mode == kModeSet;
    DlgLayout().kind = kBarOkCancel;
    SetText(YApp::InstanceName());
    SetHeaderText(setting ? YLangText("Password Setting", u"図案パスワードの設定")
                          : YLangText("Password Deleting", u"図案パスワードの解除"));
    const int y = GetMessageRect().top + 30;
    edit.SetInputFlags(edit.InputFlags() | kInputTabStop);
    // The edit field is not attempted when the prompt fails. Either failure sets cancel and skips
    // the remaining setup, which needs both windows.
    if (!prompt.Create({10, y, 129, y + 24}, this, kIdPrompt) ||
        !edit.YWin0::Create({20, y + 30, 289, y + 59}, this, kIdEdit)) {
        *cancel = true;
        return;
    }
    prompt.SetCaption(setting ? YLangText("New Password:", u"新しいパスワード:")
                              : YLangText("Current Password:", u"現在のパスワード:"));
    edit.SetMode(YLEdit::kInputAny);
    edit.SetPasswordMode(true);
    TabOrder().Add(&edit);
    // The text 108 is kIdEdit, so the two must change together.
    SetTabOrder(YDlg_Text("108"));
    BuildButtonBar();
    YWin_CenterOver(Parent(), this, 0, 0);
}

void YDlg_ImagePWD::FocusDefaultButton() {
    if (!edit.Handle()) return;
    edit.SetFocus();
    SyncTabStop(&edit);
}

bool YDlg_ImagePWD::Ask(YWin0* owner, std::int32_t mode, YStr& typed) {
    YForm<YDlg_ImagePWD> form;
    if (!form.Create(owner, kFormId, mode)) return false;
    form.Show();
    // The result is read straight after Show, so Ask relies on Show returning once the dialog has
    // closed. Any result other than OK leaves typed untouched.
    if (form.Get()->GetResult() != kIdOk) return false;
    typed = form.Get()->Password();
    return true;
}

bool YDlg_ImagePWD::Unlock(YWin0* owner, YStr& password, const YStr& typed) {
    if (!YStr::Equals(password, typed)) {
        YMsgBox_Show(owner, kKindError,
                     YLangText("The password is invalid.", u"パスワードが不正です。"),
                     YLangText("Password Deleting", u"パスワードの解除"));
        return false;
    }
    Remove(owner, password);
    return true;
}

void YDlg_ImagePWD::Remove(YWin0* owner, YStr& password) {
    password.Clear();
    YMsgBox_Show(owner, 0, YLangText("The password is deleted.", u"パスワードを解除しました。"),
                 YLangText("Password Deleteing", u"パスワードの解除"));
}
