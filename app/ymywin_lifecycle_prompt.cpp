// The save prompt that guards New, Open, Import, Close and the window's closing.
#include "app/ymywin.h"

#include "chart/ylangtext.h"
#include "frames/ymsgbox.h"

void YMyWin::ConfirmSaveChanges(bool* cancelled) {
    *cancelled = false;
    if (readOnly || lockedEditing) return;
    // A floating paste is part of the chart asked about.
    WriteBackFloating();
    const bool changed = (stitch.viewOptions & YDBase::kViewModified) != 0;
    if (!changed && !commentEdit.IsModified()) return;
    // One question at a time: a close asked for while it is open (a signal, the
    // close box) waits for its answer.
    if (askingToSave) {
        *cancelled = true;
        return;
    }
    askingToSave = true;
    const int answer =
        YMsgBox_Show(this, YDlgBase::kBarYesNoCancel,
                     YLangText("This file has been changed.\nDo you save this file?",
                               u"このファイルは変更後、保存されていません。\n保存しますか？"),
                     YLangText("File Save", u"ファイルの保存の確認"));
    // A box that could not be shown answers nothing: the chart is kept.
    *cancelled = answer != YDlgBase::kIdNo && (answer != YDlgBase::kIdYes || !SaveChart());
    askingToSave = false;
}

void YMyWin::AskSaveBeforeClose(bool* cancel) {
    ConfirmSaveChanges(cancel);
}
