/*
 * Builds a small form from statement text and carries out its two buttons, each of which acts at
 * once and reports the outcome in a message box. BuildForm parses what FormText writes, and the
 * ids given to the buttons there come back through OnFormCommand, which picks the action. Both
 * actions collect a cause code that YFileErrorAppend adds to the message when something fails.
 */
#include "app/ydlg_options.h"

#include "app/ydlg_common.h"
#include "app/ymywin.h"
#include "chart/ylangtext.h"
#include "controls/ybutton.h"
#include "foundation/ylangtext.h"
#include "frames/ymsgbox.h"

void YDlg_Options::GetFormSize(int* width, int* height) {
    *width = kWidth;
    *height = kHeight;
}

YStr YDlg_Options::FormText() {
    YStr f;
    YDlg_AddStatement(f, "@TYPE", "OK");
    YDlg_AddStatement(f, "@SETTAB", "170");
    YDlg_AddStatement(f, "@TITLE", YLangText("Options", u"オプションの設定"));
    YDlg_AddStatement(f, "@BODY");
    YDlg_AddStatement(f, "LABEL", YLangText("File association:", u"ファイルの関連付け:"));
    YDlg_AddStatement(f, "BUTTON", YLangText("Set", u"セット"), kIdSet);
    YDlg_AddStatement(f, "@BR");
    YDlg_AddStatement(f, "LABEL", YLangText("Recent Files:", u"最近使ったファイル一覧:"));
    YDlg_AddStatement(f, "BUTTON", YLangText("Clear", u"クリア"), kIdClear);
    YDlg_AddStatement(f, "@BR");
    // The numbers repeat kIdSet and kIdClear as text, so a changed id has to be changed here as
    // well.
    YDlg_AddStatement(f, "@TABORDER", "101,102");
    YDlg_AddStatement(f, "@FIRST", "150");
    return f;
}

void YDlg_Options::BuildForm() {
    Form().Parse(FormText());
    ResizeToForm();
}

void YDlg_Options::OnFormCommand(std::uint16_t id, std::uint16_t code) {
    // Lets only clicks through; any other notice from a button would otherwise run its action too.
    if (code != YButton::kCodeClicked) return;
    if (id == kIdSet) SetAssociation();
    if (id == kIdClear) ClearRecentFiles();
}

// Registration is the user's own, so a failure names what could not be
// written rather than asking for more rights.
void YDlg_Options::SetAssociation() {
    // Both are used only on the failure path, where the message gives the general sentence, then
    // the place that failed, then the cause.
    YStr failure;
    std::uint32_t cause = 0;
    const bool done = YMyWin::RegisterQxeFileType(&failure, &cause);
    const YStr header = YLangText("File Association", u"関連付け");
    if (done) {
        YMsgBox_Show(this, 0,
                     YLangText("The .qxe file has been associated with Tandrel.",
                               u".qxe ファイルがTandrelに関連付けされました。"),
                     header);
        return;
    }
    YStr text = YLangText("The .qxe file can NOT have been associated with Tandrel.\nFailed at: ",
                          u".qxe ファイルがTandrelに関連付けできませんでした。\n失敗した箇所: ");
    text.AppendStr(failure);
    YFileErrorAppend(cause, text);
    YMsgBox_Show(this, YDlgBase::kKindError, text, header);
}

// A list that could not be saved is not reported as cleared.
void YDlg_Options::ClearRecentFiles() {
    // The list belongs to the main window, so without an owner there is nothing to clear and no
    // message appears.
    if (!owner) return;
    const YStr header = YLangText("Recently Used File list", u"最近使ったファイル一覧");
    std::uint32_t cause = 0;
    // The result decides between the two messages, and the early return in the failure branch
    // keeps the success message from following the error.
    if (!owner->fileHist.Clear(&cause)) {
        YStr text = YLangText("The Recently Used File list could not be saved.",
                              u"最近使ったファイル一覧を保存できませんでした。");
        YFileErrorAppend(cause, text);
        YMsgBox_Show(this, YDlgBase::kKindError, text, header);
        return;
    }
    YMsgBox_Show(this, 0,
                 YLangText("The Recently Used File list has been cleared.",
                           u"最近使ったファイル一覧がクリアされました。"),
                 header);
}
